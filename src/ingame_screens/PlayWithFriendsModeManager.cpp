/*
 * Runs the friends' table flow over three sub-screens, of which ShowScreen keeps one active. A
 * creator waits in CreateRoom for the socket and then asks for a room; a joiner loads the room
 * list and submits a typed code. Both ways meet in OnRoomDataFound, which checks the table's
 * details and fills the match, the room code and the entry fee. OnClickOnPlay relies on those
 * values, so the details have to arrive before a seat is requested.
 */
#include "ingame_screens/PlayWithFriendsModeManager.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "contracts/PrivateRoomSocket.h"
#include "contracts/RestPipeline.h"
#include "ingame_screens/InGameUiManager.h"
#include "net/DataRules.h"
#include "net/EventArguments.h"
#include "net/ServerAnswer.h"
#include "platform/NativeFunctionalityIntegration.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"
#include "screenkit/ButtonTap.h"
#include "state/Utility.h"

namespace ludo {


namespace {

// The order must match the values of PlayWithFriendsScreens, because Screen and GetActiveScreen
// convert between the enum and the index in this list.
constexpr std::array<const char*, 3> SCREEN_NAMES = {"RoomCode", "JoinRoom", "RoomDetails"};
// A table id longer than this is no code of ours; it is neither shown nor sent back.
constexpr std::size_t TABLE_ID_MAX = 32;

void SetText(Node* root, std::string_view path, const std::string& value) {
  Node* node = root ? root->Find(path) : nullptr;
  if (Text* text = node ? node->Get<Text>() : nullptr) text->text = value;
}

}  // namespace

void PlayWithFriendsModeManager::Awake() {
  instance = this;
  Node& root = GetNode();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    screens[i] = root.Find(SCREEN_NAMES[i]);
    // A sub-screen missing from the scene stays null in the array; ShowScreen and GetActiveScreen
    // both allow for that.
    if (!screens[i]) continue;
    if (Node* buttons = screens[i]->Find("Buttons"))
      BindButtonsByName(*this, *buttons, [this](const std::string& eventName) { OnClickOnButton(eventName); });
  }
  if (Node* field = root.Find("JoinRoom/RoomCode")) OTP = field->Get<InputField>();
  if (Node* keypad = root.Find("JoinRoom/Keypad")) {
    for (int digit = 0; digit <= 9; ++digit) {
      Node* key = keypad->Find(std::to_string(digit));
      // The digit is captured by value, so each key keeps its own number after the loop has moved
      // on.
      if (Button* button = key ? key->Get<Button>() : nullptr)
        Listen(button->onClick, [this, digit] { onnumber_click(std::to_string(digit)); });
    }
    Node* del = keypad->Find("del");
    if (Button* button = del ? del->Get<Button>() : nullptr) Listen(button->onClick, [this] { OnClickOnBack_number(); });
  }
  Services().Provide<PlayWithFriendsModeManager>(*this);
}

void PlayWithFriendsModeManager::OnDestroy() {
  Services().Withdraw<PlayWithFriendsModeManager>(*this);
  // Cleared only while it still points here, so a newer screen that has already registered itself
  // is not wiped out by the old one's end.
  if (instance == this) instance = nullptr;
}

void PlayWithFriendsModeManager::Start() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) {
    spdlog::error("friends' table screen opened without the game state");
    return;
  }
  // Shown before any request goes out, so the user has a screen while the answers are pending.
  ShowScreen(PlayWithFriendsScreens::JoinRoom);
  if (game->join_create_match_menu) {
    ShowLoading(true);
    if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->GetRoomDetails(game->rejoinroomtable_id);
    // The request is used up here, so opening the screen again does not ask for the same table
    // twice. The flag set next tells OnServerResponseFound to leave the loading screen up for the
    // table's details, should the room list answer first.
    game->join_create_match_menu = false;
    myjoinmetchfrommenurequest = true;
  }
  // A creator needs no room list; others fetch it, and its answer arrives in
  // OnServerResponseFound.
  if (game->matchDetails.isRoomCreator) {
    StartCreating();
  } else if (RestPipeline* web = Services().Lookup<RestPipeline>()) {
    web->SendRequest(Life(), RequestType::GetRoomDetails, "{}", true, true,
                     [this](RequestType type, const std::string& answer, bool show, const std::string& error) {
                       OnServerResponseFound(type, answer, show, error);
                     });
  }
  commission = game->commisionFriend;
}

// ---------------------------------------------------------------- creating the room

void PlayWithFriendsModeManager::StartCreating() {
  // A retry from the message comes through here too. Stopping the earlier task keeps two loops
  // from each asking for a room.
  StopTask(createTask);
  createTask = StartTask(CreateRoom());
}

Task PlayWithFriendsModeManager::CreateRoom() {
  // The server has to be there first; the waits grow, and every fifth miss opens a new connection.
  for (int failed = 1;; ++failed) {
    // Looked up again on every pass, so no socket pointer is carried across the wait below.
    PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>();
    if (socket && socket->GetSocketState() == SocketState::WaitingForOpponent) {
      socket->SendCreateRoomRequest();
      co_return;
    }
    // Tested before the wait, so the last miss leads straight to the message instead of pausing
    // once more.
    if (failed == CREATE_CHECKS) break;
    if (failed % RECONNECT_EVERY == 0 && socket) socket->ReConnect();
    // The number of misses is the wait in seconds: 1, 2, then 3, so the fourth check comes 6
    // seconds after the first.
    co_await WaitForSeconds(failed);
  }
  ShowLoading(false);
  if (InGameShell* ui = Services().Lookup<InGameShell>())
    ui->ShowMessage(NO_CONNECTION, Owned([this] { StartCreating(); }), Owned([this] { LeaveToMenu(); }), "Yes", "No");
}

// ---------------------------------------------------------------- sub-screens

Node* PlayWithFriendsModeManager::Screen(PlayWithFriendsScreens screen) const {
  return screens[static_cast<std::size_t>(screen)];
}

void PlayWithFriendsModeManager::ShowScreen(PlayWithFriendsScreens screen) {
  // Everything is hidden first, because GetActiveScreen reports the first active entry. If the
  // wanted sub-screen is missing, none stays visible and GetActiveScreen falls back to JoinRoom.
  for (Node* subScreen : screens)
    if (subScreen) subScreen->SetActive(false);
  Node* shown = Screen(screen);
  if (!shown) return;
  shown->SetActive(true);
  const MatchDetails* match = Match();
  switch (screen) {
    case PlayWithFriendsScreens::RoomCode:
      SetText(shown, "RoomCode/Text", roomCode);
      // Without a game state the text is emptied, so no figure from earlier remains.
      SetText(shown, "Entry/Text", match ? match->entryAmount : std::string());
      break;
    case PlayWithFriendsScreens::JoinRoom:
      // The code starts empty each time this sub-screen is shown, including on the way back from
      // the details.
      if (OTP) OTP->SetText("");
      break;
    case PlayWithFriendsScreens::RoomDetails: {
      const GameState* game = Services().Lookup<GameState>();
      SetText(shown, "Coin/Text", game ? game->playerPersonalDetails.coins : std::string());
      SetText(shown, "Winning/Text", match ? match->winnigAmount : std::string());
      SetText(shown, "Entry/Text", match ? match->entryAmount : std::string());
      break;
    }
  }
}

PlayWithFriendsScreens PlayWithFriendsModeManager::GetActiveScreen() const {
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (screens[i] && screens[i]->ActiveSelf()) return static_cast<PlayWithFriendsScreens>(i);
  return PlayWithFriendsScreens::JoinRoom;
}

// ---------------------------------------------------------------- buttons

const ButtonTable<PlayWithFriendsModeManager>& PlayWithFriendsModeManager::Buttons() {
  // Built once, on first use, and shared by all instances; that works because it holds member
  // pointers and Dispatch is given the object.
  static const ButtonTable<PlayWithFriendsModeManager> table{
      "PlayWithFriendsModeManager",
      {{"back", &PlayWithFriendsModeManager::OnClickOnBackKey},
       {"join_room", &PlayWithFriendsModeManager::OnClickOnJoinRoom},
       {"share_room_code", &PlayWithFriendsModeManager::OnClickOnShare},
       {"submit_room_code", &PlayWithFriendsModeManager::OnClickOnSubmitCode},
       {"play_room_code", &PlayWithFriendsModeManager::OnClickOnPlay},
       {"play_details", &PlayWithFriendsModeManager::OnClickOnPlay}}};
  return table;
}

void PlayWithFriendsModeManager::OnClickOnButton(const std::string& eventName) {
  // A tap that TakeButtonTap turns down never reaches the table.
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void PlayWithFriendsModeManager::OnClickOnJoinRoom() { ShowScreen(PlayWithFriendsScreens::JoinRoom); }

void PlayWithFriendsModeManager::OnClickOnShare() {
  NativeFunctionalityIntegration::Instance(GetWorld()).ShareRoomCode(roomCode);
}

void PlayWithFriendsModeManager::OnClickOnSubmitCode() {
  const std::string typed = OTP ? OTP->GetText() : std::string();
  InGameShell* ui = Services().Lookup<InGameShell>();
  if (typed.empty()) {
    if (ui) ui->ShowMessage("Please enter room code", [] {}, "OK");
    return;
  }
  // Provisional: OnRoomDataFound replaces it with the table id from the server's answer. The
  // loading screen raised next stays until that answer is handled.
  roomCode = typed;
  ShowLoading(true);
  if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->GetRoomDetails(roomCode);
}

bool PlayWithFriendsModeManager::CoversEntry() {
  const GameState* game = Services().Lookup<GameState>();
  // The balance is kept as text. A missing game state or unreadable text counts as 0, which covers
  // only a table without a fee.
  const double coins = game ? DataRules::NumberOfText(game->playerPersonalDetails.coins).value_or(0) : 0;
  // An exact match is enough: with a fee of 50, a balance of 50 passes and 49 brings up the
  // message.
  if (coins >= entryAmount) return true;
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowMessage(INSUFFICIENT_BALANCE, [] {}, "OK");
  return false;
}

// Both ways in ("play_room_code" for the creator, "play_details" for a joiner) seat the user at
// the table of the code, once the balance covers its fee.
void PlayWithFriendsModeManager::OnClickOnPlay() {
  // The balance is checked before the code, so a user who cannot pay sees the message and nothing
  // else changes.
  if (!CoversEntry()) return;
  if (roomCode.empty()) {
    spdlog::warn("friends' table: play without a table");
    return;
  }
  if (InGameUiManager* ui = Services().Find<InGameUiManager>()) {
    ui->showGameHidePanel();
    // The matchmaking screen shares this screen's layer, so showing it closes this one.
    ui->ShowScreen(InGameScreens::SearchingScreen);
  }
  if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->SendPrivateRoomJoiningRequst(roomCode);
}

void PlayWithFriendsModeManager::OnClickOnBackKey() {
  const MatchDetails* match = Match();
  if (GetActiveScreen() == PlayWithFriendsScreens::RoomDetails) {
    // From the details, back goes one step inside this screen. From the other sub-screens it
    // leaves for the menu.
    ShowScreen(match && match->isRoomCreator ? PlayWithFriendsScreens::RoomCode : PlayWithFriendsScreens::JoinRoom);
    return;
  }
  LeaveToMenu();
}

void PlayWithFriendsModeManager::onnumber_click(const std::string& number) {
  // Further digits are ignored once the code is full. The limit applies to the keypad; text
  // entered into the field another way is not cut here.
  if (!OTP || OTP->GetText().size() >= CODE_LENGTH) return;
  OTP->SetText(OTP->GetText() + number);
}

void PlayWithFriendsModeManager::OnClickOnBack_number() {
  // Calling pop_back on an empty string is undefined, so an empty field has to return first.
  if (!OTP || OTP->GetText().empty()) return;
  std::string text = OTP->GetText();
  text.pop_back();
  OTP->SetText(text);
}

// ---------------------------------------------------------------- answers

void PlayWithFriendsModeManager::OnRoomDataFound(const std::string& serverResponse) {
  // Taken down before the answer is judged, so a refusal does not leave the loading screen up.
  ShowLoading(false);
  const EventArguments args(serverResponse);
  const DataView details = args.First();
  const std::string tableId = details["tableId"].Id().value_or("");
  const std::optional<int> players = details["players"].IntegerIn(2, 4);
  const std::optional<double> bet = details["betValue"].Number();
  // An entry fee beyond a crore is no fee of a friends' table.
  constexpr double FEE_MAX = 1e7;
  // All checks come before the first write, so a refused answer leaves the match and the room code
  // as they were. Players and bet are dereferenced only after they are known to hold a value;
  // three players with a bet of 50 pass, a negative bet does not.
  const bool usable = details["success"].TextOr().find('1') != std::string::npos && !tableId.empty() &&
                      tableId.size() <= TABLE_ID_MAX && players && bet && *bet >= 0 && *bet <= FEE_MAX;
  MatchDetails* match = Match();
  GameState* game = Services().Lookup<GameState>();
  if (!usable || !match || !game) {
    spdlog::info("friends' table: details refused or unusable: {}", details["reason"].TextOr());
    if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowMessage(ROOM_NOT_FOUND, [] {}, "OK");
    return;
  }
  match->roomId = details["roomId"].TextOr();
  match->entryAmount = details["betValue"].TextOr();
  match->numberOfPlayers = *players;
  // Any mode text without "Classic" counts as quick, an empty one included. MatchResult::Count
  // later picks its columns by this flag.
  match->isQuickMode = details["gameMode"].TextOr().find("Classic") == std::string::npos;
  // The screen, the game state and the socket each hold the table id; update them together, or
  // sharing and joining could refer to different tables.
  roomCode = tableId;
  game->roomCode = tableId;
  if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->SetTableId(tableId);
  entryAmount = static_cast<int>(*bet);
  commission = game->commisionFriend;
  // The server pays the prize, so its figure is the one shown; the commission only stands in for
  // an answer without one (the commission is unknown on a table reached without the room list).
  const double pot = static_cast<double>(entryAmount) * *players;
  const std::optional<double> prize = details["winAmount"].Number();
  // A server prize is taken only between 0 and the pot. With a fee of 50 and 4 players the pot is
  // 200: 180 is shown as sent, while 250 falls back to the computed prize. PrizeOf takes the
  // commission in percent and the field holds a fraction, so 0.1 is passed as 10.
  match->winnigAmount =
      Utility::ParseFloatIntoString(prize && *prize >= 0 && *prize <= pot ? *prize : RoomData::PrizeOf(entryAmount, *players, commission * 100));
  // The creator gets the code to pass on; a joiner sees the fee and prize before playing.
  ShowScreen(match->isRoomCreator ? PlayWithFriendsScreens::RoomCode : PlayWithFriendsScreens::RoomDetails);
}

void PlayWithFriendsModeManager::OnServerResponseFound(RequestType requestType, const std::string& serverResponse,
                                                       bool, const std::string& errorMessage) {
  if (requestType != RequestType::GetRoomDetails) {
    spdlog::info("UnHandled response type found in PlayWithFriendsModeManager = {}", RequestTypeName(requestType));
    return;
  }
  // The transport error goes first, then an empty answer, then the status. Each ends in a message
  // whose button leads to the menu.
  if (!errorMessage.empty()) return ShowFailure(errorMessage);
  if (serverResponse.empty()) return ShowFailure("Server response not found");
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne() && !answer["status"].IsTrue()) return ShowFailure("Serever response not valid.");
  // Cleared only once the answer is accepted, so a failed request keeps the earlier list and a
  // repeated one adds no duplicates.
  roomsList.clear();
  for (const DataView row : answer.Result().Elements()) {
    // Only rows whose "isPrivate" contains "No" are kept; a row without that text is skipped.
    if (row["isPrivate"].TextOr().find("No") == std::string::npos) continue;
    RoomData room;
    room.roomId = row["roomId"].TextOr();
    room.roomName = row["roomTitle"].TextOr();
    room.entryAmount = row["entryFee"].Number().value_or(0);
    room.commission = row["commision"].Number().value_or(0);
    // A player count that is missing or outside 2 to 4 is taken as 2 for the prize.
    const int players = row["numberOfPlayers"].IntegerIn(2, 4).value_or(2);
    room.winningAmount = RoomData::PrizeOf(room.entryAmount, players, room.commission);
    roomsList.push_back(std::move(room));
  }
  const GameState* game = Services().Lookup<GameState>();
  // The list is already stored at this point; only the change of screen and the loading screen are
  // left alone.
  if (game && game->Request_show_window) return;
  // A table's details that came first stay on the screen.
  if (GetActiveScreen() == PlayWithFriendsScreens::RoomDetails) return;
  // Good for one answer: the loading screen stays up for the details requested in Start, and the
  // next list answer closes it as usual.
  if (myjoinmetchfrommenurequest) {
    myjoinmetchfrommenurequest = false;
  } else {
    ShowLoading(false);
  }
  ShowScreen(PlayWithFriendsScreens::JoinRoom);
}

double PlayWithFriendsModeManager::GetRoomCommision(const std::string& roomId) const {
  for (const RoomData& room : roomsList)
    if (room.roomId == roomId) return room.commission / 100;
  return DEFAULT_COMMISSION;
}

// ---------------------------------------------------------------- helpers

void PlayWithFriendsModeManager::ShowFailure(const std::string& text) {
  // Closed first, so the loading screen does not stay up along with the message.
  ShowLoading(false);
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->ShowMessage(text, Owned([this] { LeaveToMenu(); }), "OK");
}

void PlayWithFriendsModeManager::LeaveToMenu() {
  ShowLoading(true);
  if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
}

void PlayWithFriendsModeManager::ShowLoading(bool show) {
  // Without a shell the call does nothing, so callers need no check of their own.
  InGameShell* ui = Services().Lookup<InGameShell>();
  if (!ui) return;
  if (show) {
    ui->ShowScreen(InGameScreens::LoadingScreen);
  } else {
    ui->DestroyOldScreen(InGameScreens::LoadingScreen);
  }
}

MatchDetails* PlayWithFriendsModeManager::Match() const {
  GameState* game = Services().Lookup<GameState>();
  // Points into the shared game state, so writes through it are seen by the rest of the match. It
  // is null without a game state, which callers must check.
  return game ? &game->matchDetails : nullptr;
}

}  // namespace ludo
