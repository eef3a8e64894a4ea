/*
 * Shows who sits at the table while the match waits for players. Start copies the match details,
 * picks the seat layout for the number of players and sets the timers going; each server report
 * then rewrites the player entries, and ShowUserDetails redraws the opponents' seats from them.
 * Pictures arrive later through a callback that finds its entry again by user and address. At a
 * friends' table a repeated check closes the screen once the socket reports a running game. The
 * buttons run through one table, and two of them leave for the main menu.
 */
#include "ingame_screens/SearchingScreenManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "contracts/MatchUi.h"
#include "contracts/PrivateRoomSocket.h"
#include "contracts/RestPipeline.h"
#include "contracts/SoundPlayer.h"
#include "net/EventArguments.h"
#include "platform/NativeFunctionalityIntegration.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"
#include "screenkit/ButtonTap.h"

namespace ludo {


namespace {

Text* TextAt(Node& root, std::string_view path) {
  Node* node = root.Find(path);
  return node ? node->Get<Text>() : nullptr;
}

void SetActive(Node& root, std::string_view path, bool active) {
  if (Node* node = root.Find(path)) node->SetActive(active);
}

constexpr const char* PICTURE_TAG = "searching_seat";

}  // namespace

void SearchingScreenManager::Awake() {
  instance = this;
  Node& root = GetNode();
  remainingTime = TextAt(root, "Time/RemainingTime");
  messageField = TextAt(root, "Message");
  onlinePlayersText = TextAt(root, "OnlinePlayers");
  roomcode = TextAt(root, "RoomCode");
  Entry_and_win_amount_txt = TextAt(root, "Entry_and_win_amount");
  // The index is the number of players less two, so "Seats2" lands at 0 and "Seats4" at 2. A
  // layout that isn't found stays null and is skipped in Start.
  for (int players = 2; players <= MAX_PLAYERS; ++players)
    searchingPlayerTransform[static_cast<std::size_t>(players - 2)] = root.Find("Seats" + std::to_string(players));
  BindButtonsByName(*this, root, [this](const std::string& eventName) { OnClickOnButton(eventName); });
  Services().Provide<MatchMakingScreen>(*this);
}

void SearchingScreenManager::OnDestroy() {
  Services().Withdraw<MatchMakingScreen>(*this);
  // Cleared only while it still points here, so that destroying an old screen does not wipe the
  // pointer of a newer one.
  if (instance == this) instance = nullptr;
}

void SearchingScreenManager::Start() {
  GameState* game = Services().Lookup<GameState>();
  if (!game) {
    spdlog::error("matchmaking screen opened without the game state");
    return;
  }
  matchDetails = game->matchDetails;
  isPlayWithFriends = matchDetails.gameMode == GameMode::PlAY_WITH_FRIENDS;
  Node& root = GetNode();
  SetActive(root, "Time", !isPlayWithFriends);
  for (const char* path : {"RoomCode", "RoomCodeImage", "join_request", "RoomCaption", "share"})
    SetActive(root, path, isPlayWithFriends);
  if (roomcode) roomcode->text = game->roomCode;
  if (Entry_and_win_amount_txt)
    Entry_and_win_amount_txt->text =
        "Entry Amount : " + matchDetails.entryAmount + " > Win Amount " + matchDetails.winnigAmount;
  if (onlinePlayersText) onlinePlayersText->text.clear();

  // Keeps the count within the layouts that exist: 1 becomes 2 and 6 becomes 4, so players - 2 is
  // 0, 1 or 2.
  const int players = std::clamp(matchDetails.numberOfPlayers, 2, MAX_PLAYERS);
  // One entry per seat, and an empty user id marks a seat still free. Until this line has run the
  // list is empty, so a server report that comes earlier changes nothing.
  playersDetailsInMatch.assign(static_cast<std::size_t>(players), PlayerDetails{});
  for (std::size_t i = 0; i < searchingPlayerTransform.size(); ++i) {
    Node* layout = searchingPlayerTransform[i];
    if (!layout) continue;
    // Just one layout stays visible; with 3 players it is index 1, "Seats3".
    const bool used = static_cast<int>(i) == players - 2;
    layout->SetActive(used);
    if (used) currentTransform = layout;
  }
  if (currentTransform) {
    if (Text* heading = TextAt(*currentTransform, "header/Heading"))
      heading->text = isPlayWithFriends ? "FREINDS MULTIPLAYER" : "RANDOM MULTIPLAYER";
  }
  ShowUserDetails();
  // Slot 0 is filled here alone, because ShowUserDetails starts at slot 1. Later reports therefore
  // leave the user's own seat as it is.
  ShowSeat(0, game->playerPersonalDetails.userName, false, game->userProfileSprite);

  const bool announced = matchDetails.gameMode == GameMode::ONLINE || matchDetails.gameMode == GameMode::TOURNAMENT;
  ShowMessage(announced ? "Connecting...." : "We are searching an opponent to join");
  SetRemainingTime("00:00");
  if (MatchUi* ui = Services().Lookup<MatchUi>()) ui->RemoveBoardCover(0);

  if (isPlayWithFriends) {
    // The handle is kept because CheckRunningGame has to cancel its own repetition.
    runningCheck = InvokeRepeating(RUNNING_CHECK_SECONDS, RUNNING_CHECK_SECONDS, [this] { CheckRunningGame(); });
    if (!matchDetails.isRoomCreator)
      Invoke(PENDING_QUERY_SECONDS, [this] {
        if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>())
          socket->getPendingMatches_send_emit_from_playwithfriend();
      });
  }
  InvokeRepeating(ONLINE_LINE_SECONDS, ONLINE_LINE_SECONDS, [this] { ShowOnlinePlayers(); });
  // The counts the line shows are the server's; they are asked for again while the screen waits.
  InvokeRepeating(0, ONLINE_COUNT_ASK_SECONDS, [this] {
    if (PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>()) socket->AskOnlinePlayerCount();
  });
}

void SearchingScreenManager::OnPlayerDataFound(const std::string& serverResponse) {
  const EventArguments args(serverResponse);
  const std::vector<DataView> entries = args.First().Elements();
  // Extra entries are ignored and missing ones free their seats: with 4 seats and 2 reported
  // players, entries 0 and 1 are updated and 2 and 3 are reset below.
  const std::size_t count = std::min(entries.size(), playersDetailsInMatch.size());
  for (std::size_t i = 0; i < count; ++i) {
    PlayerDetails& entry = playersDetailsInMatch[i];
    const DataView reported = entries[i];
    // A report without a usable id gives an empty one, which the drawing code treats as a free
    // seat.
    const std::string userId = reported["userId"].Id().value_or("");
    const std::string profileUrl = reported["image"].TextOr();
    // A seat that keeps its player keeps the picture already fetched for them.
    if (entry.userId != userId || entry.profileUrl != profileUrl) entry.profileImage.reset();
    entry.userId = userId;
    entry.userName = reported["userName"].TextOr();
    entry.profileUrl = profileUrl;
    if (!entry.profileImage && !entry.userId.empty()) DownloadPicture(entry);
  }
  // Players the server no longer lists are searched for again.
  for (std::size_t i = count; i < playersDetailsInMatch.size(); ++i) playersDetailsInMatch[i] = PlayerDetails{};
  ShowUserDetails();
}

void SearchingScreenManager::DownloadPicture(PlayerDetails& entry) {
  // The user's own picture comes from the game state in Start, so it is not fetched here.
  if (entry.profileUrl.empty() || IsUser(entry)) return;
  RestPipeline* web = Services().Lookup<RestPipeline>();
  if (!web) return;
  // The id and address are captured by value, since the entry may hold another player by the time
  // the picture arrives. The callback compares both, so a late picture is dropped if its player
  // has left or changed picture. A null picture leaves the entries untouched.
  web->DownloadImage(Life(), entry.profileUrl, PICTURE_TAG,
                     [this, userId = entry.userId, url = entry.profileUrl](PicturePtr picture, const std::string&) {
                       if (!picture) return;
                       for (PlayerDetails& player : playersDetailsInMatch)
                         if (player.userId == userId && player.profileUrl == url) player.profileImage = picture;
                       ShowUserDetails();
                     });
}

// An empty id never counts as the user, even if the game state holds an empty one too; otherwise
// free seats would match.
bool SearchingScreenManager::IsUser(const PlayerDetails& entry) const {
  const GameState* game = Services().Lookup<GameState>();
  return game && !entry.userId.empty() && entry.userId == game->playerPersonalDetails.userId;
}

void SearchingScreenManager::ShowUserDetails() {
  // Slot 0 is the user; the opponents fill the next slots in the server's order, and every seat
  // still free shows that it is searched for.
  const int seats = static_cast<int>(playersDetailsInMatch.size());
  // The slot moves on only for an opponent who is shown. With 4 seats and the entries A, user, B,
  // empty, A takes slot 1, B slot 2, and slot 3 shows the searching text. If the user is missing
  // from a full list, the slot limit leaves out the last player.
  int slot = 1;
  for (const PlayerDetails& entry : playersDetailsInMatch) {
    if (entry.userId.empty() || IsUser(entry) || slot >= seats) continue;
    ShowSeat(slot++, entry.userName, false, entry.profileImage);
  }
  for (; slot < seats; ++slot) ShowSeat(slot, SEARCHING_TEXT, true, nullptr);
}

void SearchingScreenManager::ShowSeat(int slot, const std::string& name, bool searching, const PicturePtr& picture) {
  if (!currentTransform) return;
  Node* seat = currentTransform->Find(std::to_string(slot));
  if (!seat) return;
  if (Text* text = TextAt(*seat, "Name")) text->text = name;
  SetActive(*seat, "Loading", searching);
  Node* photo = seat->Find("Mask/Photo");
  if (photo) photo->SetActive(!searching);
  // Without a picture the image keeps what it already shows, so a name can appear before its
  // picture has been downloaded.
  if (Image* image = photo ? photo->Get<Image>() : nullptr; image && picture) image->SetPicture(picture);
}

void SearchingScreenManager::ShowMessage(std::string_view messageToShow) {
  if (messageField) messageField->text = messageToShow;
}

void SearchingScreenManager::SetRemainingTime(std::string_view text) {
  if (remainingTime) remainingTime->text = text;
}

void SearchingScreenManager::Close() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::SearchingScreen);
}

void SearchingScreenManager::CheckRunningGame() {
  const PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>();
  // With no socket yet, or any other state, the check simply waits for its next turn.
  if (!socket || socket->GetSocketState() != SocketState::Game_Running) return;
  // The repetition is cancelled before closing, so that no further check can close the screen or
  // switch the sounds a second time.
  CancelInvoke(runningCheck);
  runningCheck = 0;
  if (SoundPlayer* sound = Services().Lookup<SoundPlayer>()) sound->UpdateSounds(true);
  Close();
}

void SearchingScreenManager::ShowOnlinePlayers() {
  const GameState* game = Services().Lookup<GameState>();
  if (!game || !onlinePlayersText) return;
  // Friends' tables have a count of their own. The line reads whatever the game state holds now,
  // apart from the slower request that asks the server for new counts.
  const int count = isPlayWithFriends ? game->PRIVATE_TABLE_ONLINE_PLAYERS : game->ONLINE_PLAYERS;
  onlinePlayersText->text = "Online Players : " + std::to_string(count);
}

// Built once on first use and shared by all later taps. The keys must match the event names that
// BindButtonsByName passes on.
const ButtonTable<SearchingScreenManager>& SearchingScreenManager::Buttons() {
  static const ButtonTable<SearchingScreenManager> table{"SearchingScreenManager",
                                                         {{"back", &SearchingScreenManager::OnClickOnBackButton},
                                                          {"join_request", &SearchingScreenManager::join_request_show},
                                                          {"share", &SearchingScreenManager::shareroomcode}}};
  return table;
}

void SearchingScreenManager::OnClickOnButton(const std::string& eventName) {
  // The tap has to be granted first; a refused one is dropped before any handler runs.
  if (TakeButtonTap(Services(), LockedTap::Clicks)) Buttons().Dispatch(*this, eventName);
}

void SearchingScreenManager::OnClickOnBackButton() { LeaveTable(); }

void SearchingScreenManager::join_request_show() {
  // Set before leaving, because PrivateRoomFlow reads it when an approval comes and then takes the
  // way through the main menu instead of asking for the details in place.
  if (GameState* game = Services().Lookup<GameState>()) game->joinrequiestfromsearch = true;
  LeaveTable();
}

void SearchingScreenManager::shareroomcode() {
  const GameState* game = Services().Lookup<GameState>();
  NativeFunctionalityIntegration::Instance(GetWorld()).ShareRoomCode(game ? game->roomCode : std::string());
}

void SearchingScreenManager::LeaveTable() {
  if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
}

}  // namespace ludo
