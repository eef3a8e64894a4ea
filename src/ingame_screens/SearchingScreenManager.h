#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/MatchDetails.h"
#include "contracts/MatchMakingScreen.h"
#include "contracts/PlayerDetails.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

class Node;
class Text;

// The matchmaking screen: the user's seat, one place per opponent still searched for, each
// opponent as the server reports them, the entry and win amounts, the countdown (the room code and
// its share button at a friends' table instead), and the players online. It offers leaving, and at
// a friends' table going back to look for join requests. It provides itself under
// MatchMakingScreen while it exists. Named children: "Seats2".."Seats4" (slots "0".."3" with
// "Name", "Loading" and "Mask/Photo", and "header/Heading"), "Message", "OnlinePlayers",
// "Entry_and_win_amount", "Time/RemainingTime", "RoomCode", "RoomCodeImage", "RoomCaption" and the
// buttons "back", "share" and "join_request".
class SearchingScreenManager : public Behaviour, public MatchMakingScreen {
 public:
  static constexpr int MAX_PLAYERS = 4;
  static constexpr const char* SEARCHING_TEXT = "Searching...";
  static constexpr double RUNNING_CHECK_SECONDS = 1;
  static constexpr double PENDING_QUERY_SECONDS = 4;
  static constexpr double ONLINE_LINE_SECONDS = 1;
  // How often the server is asked for the online counts while the screen is open.
  static constexpr double ONLINE_COUNT_ASK_SECONDS = 5;

  static inline SearchingScreenManager* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // ---- what the match asks ----
  void OnPlayerDataFound(const std::string& serverResponse) override;
  void SetMessage(std::string_view message) override { ShowMessage(message); }
  void SetRemainingTime(std::string_view remainingTime) override;
  void Close() override;

  void ShowMessage(std::string_view messageToShow);
  void ShowUserDetails();
  [[nodiscard]] const std::vector<PlayerDetails>& GetPlayerDetailsInMatch() const { return playersDetailsInMatch; }
  void OnClickOnButton(const std::string& eventName);
  void OnClickOnBackButton();
  void join_request_show();
  void shareroomcode();

 private:
  [[nodiscard]] static const ButtonTable<SearchingScreenManager>& Buttons();
  void ShowSeat(int slot, const std::string& name, bool searching, const PicturePtr& picture);
  void DownloadPicture(PlayerDetails& entry);
  void CheckRunningGame();
  void ShowOnlinePlayers();
  void LeaveTable();
  [[nodiscard]] bool IsUser(const PlayerDetails& entry) const;

  Text* remainingTime = nullptr;
  Text* messageField = nullptr;
  Text* onlinePlayersText = nullptr;
  Text* roomcode = nullptr;
  Text* Entry_and_win_amount_txt = nullptr;
  std::array<Node*, 3> searchingPlayerTransform{};
  Node* currentTransform = nullptr;
  MatchDetails matchDetails;
  std::vector<PlayerDetails> playersDetailsInMatch;
  bool isPlayWithFriends = false;
  CallId runningCheck = 0;
};

}  // namespace ludo
