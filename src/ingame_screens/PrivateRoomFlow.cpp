/*
 * Takes the game server's private-room notices and turns each into a screen change, a prompt or a
 * request back over the socket. Awake decides once, from the game mode, whether this object
 * receives the notices at all, and OnDestroy undoes just that. A join request becomes a prompt
 * whose two buttons both end in Answer. An approval either leaves its table code in the game state
 * and goes through the main menu, or asks the socket for the table's details directly.
 */
#include "ingame_screens/PrivateRoomFlow.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "contracts/PrivateRoomSocket.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/PlayWithFriendsModeManager.h"
#include "runtime/Utf8.h"
#include "runtime/World.h"

namespace ludo {
namespace {

// A code is the table id the server made: digits only, and never longer than an id can be.
bool IsTableCode(const std::string& text) {
  // The empty text needs its own test, because all_of is true for an empty range. So "0042"
  // passes, while "", "-5", "12a" and a text of 21 digits do not.
  constexpr std::size_t CODE_MAX = 20;
  return !text.empty() && text.size() <= CODE_MAX && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::string Shortened(const std::string& name, std::size_t limit) {
  // The limit counts code points, not bytes, so the cut can't fall inside a multi-byte character
  // and leave broken UTF-8.
  std::vector<char32_t> codePoints = DecodeUtf8(name);
  if (codePoints.size() > limit) codePoints.resize(limit);
  return EncodeUtf8(codePoints);
}

}  // namespace

void PrivateRoomFlow::Awake() {
  const GameState* game = Services().Lookup<GameState>();
  if (!game || game->matchDetails.gameMode != GameMode::PlAY_WITH_FRIENDS) return;
  // Remembers that the registration was made, so that OnDestroy withdraws it without reading the
  // game mode again.
  serving = true;
  Services().Provide<PrivateRoomEvents>(*this);
}

void PrivateRoomFlow::OnDestroy() {
  if (serving) Services().Withdraw<PrivateRoomEvents>(*this);
}

void PrivateRoomFlow::OnRoomDataFound(const std::string& serverResponse) {
  if (PlayWithFriendsModeManager* screen = Services().Find<PlayWithFriendsModeManager>()) {
    screen->OnRoomDataFound(serverResponse);
  } else {
    spdlog::info("friends' table: table details came with no friends' table screen open; dropped");
  }
}

void PrivateRoomFlow::OnPendingMatchesFound(const std::vector<pending_private_room_data>& tables) {
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  if (game->playwithfrindnotification) {
    // Asked for by the matchmaking screen of a user who already sits at the table: the list names
    // other tables only, under listing ids that are no room codes, so there is nobody to ask.
    game->playwithfrindnotification = false;
    spdlog::info("friends' table: {} other open tables listed while seated; no request sent", tables.size());
    return;
  }
  game->Request_show_window = false;
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowScreen(InGameScreens::pending);
}

void PrivateRoomFlow::OnJoinRequestFound(const Join_request_msg_data& request) {
  const std::optional<long long> table = ListedTableId(request.tableIdTOJoin);
  if (!table || request.senderSocketId.empty()) {
    spdlog::warn("friends' table: join request without a table or a sender; dropped");
    return;
  }
  InGameUiManager* ui = Services().Find<InGameUiManager>();
  if (!ui) return;
  // Both callbacks hold their own copy of the answer, since they run on a later tap, when the
  // request passed by reference may be gone.
  const apporuve_Join_data answer{std::to_string(*table), request.senderSocketId};
  ui->Show_JoinRequest_Message(
      Shortened(request.senderUserName, SENDER_NAME_MAX) + JOIN_REQUEST_TEXT, Owned([this, answer] {
        spdlog::info("yess button call");
        Answer(answer, true);
      }),
      // The one who asked waits for the answer, so a refusal is sent too rather than kept silent.
      Owned([this, answer] { Answer(answer, false); }), "Accept", "Reject");
}

// The prompt is closed even when there is no socket to carry the answer, so it never stays up
// after a tap.
void PrivateRoomFlow::Answer(const apporuve_Join_data& answer, bool accept) {
  if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->AnswerJoinRequest(answer, accept);
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::JoinRequest_msg);
}

void PrivateRoomFlow::OnJoinRequestApproved(const onapporuve_success& approval) {
  if (!IsTableCode(approval.tableId)) {
    spdlog::warn("friends' table: approval without a usable table code; dropped");
    return;
  }
  GameState* game = Services().Lookup<GameState>();
  if (!game) return;
  // This flag is set when the user leaves the matchmaking screen through its join_request button.
  // The approved code is stored before the menu is loaded, so that it is already in the game state
  // when the scene changes.
  if (game->joinrequiestfromsearch) {
    game->rejoinroompending = true;
    game->rejoinroomtable_id = approval.tableId;
    if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
    return;
  }
  if (InGameShell* ui = Services().Lookup<InGameShell>()) {
    ui->DestroyOldScreen(InGameScreens::pending);
    ui->ShowScreen(InGameScreens::LoadingScreen);
  }
  if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->GetRoomDetails(approval.tableId);
}

}  // namespace ludo
