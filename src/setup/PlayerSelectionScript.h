#pragma once

#include <array>
#include <string>


#include "contracts/MatchDetails.h"
#include "contracts/RequestType.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"
#include "setup/RoomLists.h"

namespace ludo {

class Node;
class Text;

// The table choice before a match: player count, colour, variant and, for server modes, a room
// from the server's room list; the balance check; then the match record is stored and the in-game
// scene loaded. The practice setup is the same screen in the offline mode, without rooms.
//
// Named children: "TopBar/back", "TopBar/Header", "TopBar/PlayerLogo", "Choices/PlayerCount/
// player2|player3|player4" (each with "tick"), "Choices/Colors/Color0..Color3" (each with "token"
// and "highlight"), "Choices/Classic", "Choices/Quick" (each with "tick"), "Choices/TeamUp" (with
// "tick"), "RoomPanel" with "Prev", "Next", "Fee", "Prize", "Play" and the room containers
// "OnlineList", "TimerList", "FriendList" (scroll lists), and "Footer/Play", "Footer/CreateRoom",
// "Footer/JoinRoom". Room buttons are the template "menu/RoomButton".
class PlayerSelectionScript : public Behaviour {
 public:
  static constexpr const char* ROOM_BUTTON_TEMPLATE = "menu/RoomButton";
  static constexpr const char* INSUFFICIENT_BALANCE =
      "You don't have sufficient balance please add balance to continue";
  static constexpr const char* NO_RESPONSE = "Server response not found";
  static constexpr const char* INVALID_RESPONSE = "Serevr response not valid.";

  void Awake() override;
  void Start() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // ---- the screen's controls ----
  // 0, 1, 2 for tables of 2, 3 and 4 players.
  void OnSelectPlayer(int playerCount);
  void OnSelectColor(int colorIndex);
  // 1 is the quick variant, anything else classic.
  void SelectMode(int Index);
  void OnSelectTeamUp();
  void OnChangeRoom(bool isClickOnNextButton);
  void play_button_click(int index);
  void menu_request_room_create();
  void OnClickOnButton(const std::string& eventName);

  // ---- the room list ----
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);
  // False when the answer listed no usable room although it had rows, or had no list at all.
  bool OnRoomDataFound(DataView result);
  void UpdateRoomDetails();

  [[nodiscard]] int TableSize() const { return tableSize; }
  [[nodiscard]] const RoomLists& Rooms() const { return rooms; }
  [[nodiscard]] const MatchDetails& Match() const { return matchDetails; }

  int currentRoomIndex = 0;
  std::string friendRoom;
  bool isQuickMode = false;
  bool isTeamUp = false;

 private:
  [[nodiscard]] static const ButtonTable<PlayerSelectionScript>& Buttons();
  void OnClickOnPlay();
  void OnClickOnJoinRoom();
  void OnClickOnBack();
  [[nodiscard]] const RoomData* CurrentRoom() const;
  // Plays the room (or, offline, the free match); fromRoomButton also takes the room's timing.
  void PlayRoom(const RoomData* room, bool fromRoomButton);
  void ShowFailure(const std::string& message);
  void ClearRoomButtons();
  void AddRoomButton(Node& container, const RoomData& room, int index);
  void ApplyModeLayout();
  void Wire(const char* path, std::function<void()> action);

  MatchDetails matchDetails;
  RoomLists rooms;
  int tableSize = 2;

  Text* header = nullptr;
  Text* playerLogo = nullptr;
  Text* feeText = nullptr;
  Text* prizeText = nullptr;
  Node* roomPanel = nullptr;
  Node* teamUp = nullptr;
  std::array<Node*, 3> playerTicks{};
  std::array<Node*, 4> colorHighlights{};
  std::array<Node*, 2> variantTicks{};
  std::array<Node*, 3> roomContainers{};  // online, timed, friends
};

}  // namespace ludo
