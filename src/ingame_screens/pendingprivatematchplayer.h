#pragma once

#include <string>
#include <vector>

#include "contracts/PrivateRoomData.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

class Node;
class ScrollList;

// The list of open friends' tables the user may ask to join: one row ("Row<n>") per waiting player
// of each table ("no", "bootamt", "winamt", "players" and the button "Button" with its label "Text"),
// filters by table size and sorts by entry fee. Named children: "List" (the rows), "Notice" (shown
// when a request was already sent), the filter buttons "Filters/2p", "4p", "lth", "htl" and the
// button "back".
class pendingprivatematchplayer : public Behaviour {
 public:
  static constexpr const char* ROW_TEMPLATE = "PendingRow";
  static constexpr const char* CONNECTING = "Connecting";

  void Awake() override;
  void Start() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void SpawnHistoryData(const std::vector<pending_private_room_data>& tables);
  void Filter_list(const std::string& type);
  void send_request_btn(Node& button, double tableId, const std::string& senderSocketId, long long userId,
                        const std::string& userName, const pending_player_data& receiver);
  void OnClickOnButton(const std::string& eventName);

 private:
  [[nodiscard]] static const ButtonTable<pendingprivatematchplayer>& Buttons();
  void OnClickOnBack();
  void ShowRows(const std::vector<const pending_private_room_data*>& tables);
  void AddRow(const pending_private_room_data& table, const pending_player_data& player, int index);

  ScrollList* list = nullptr;
  Node* notice = nullptr;
  std::vector<pending_private_room_data> listed;
};

}  // namespace ludo
