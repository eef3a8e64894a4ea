/*
 * Lets the player choose table size, colour, variant and room, and starts the match with them.
 * Awake finds the nodes and wires the buttons; Start copies the match details from the game state,
 * applies default choices and, unless the mode is offline, requests the room list. The answer goes
 * through OnServerResponseFound into rooms, from which UpdateRoomDetails rebuilds the visible
 * list. The table size and currentRoomIndex together name the current room. PlayRoom checks the
 * balance, completes the local details, stores them in the game state and loads the in-game scene.
 */
#include "setup/PlayerSelectionScript.h"

#include <cmath>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "contracts/ButtonLock.h"
#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "contracts/RestPipeline.h"
#include "screenkit/ButtonTap.h"
#include "net/RequestTexts.h"
#include "net/ServerAnswer.h"
#include "net/WebServices.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/ScrollList.h"
#include "runtime/Text.h"
#include "runtime/World.h"
#include "setup/RoomTexts.h"
#include "state/Utility.h"

namespace ludo {

namespace {

Text* TextAt(Node& root, std::string_view path) {
  Node* node = root.Find(path);
  return node ? node->Get<Text>() : nullptr;
}

void SetText(Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

void SetChildText(Node& root, std::string_view path, std::string value) { SetText(TextAt(root, path), std::move(value)); }

// The balance as the device knows it; text that is not a number counts as nothing.
double Balance(const std::string& coins) {
  char* end = nullptr;
  const double value = std::strtod(coins.c_str(), &end);
  // strtod leaves end at the start when it reads no number, so "abc" gives 0, while "12.5 coins"
  // gives 12.5. Infinite and not-a-number values also become 0, so they cannot pass the fee
  // comparison in PlayRoom.
  return end != coins.c_str() && std::isfinite(value) ? value : 0;
}

}  // namespace

void PlayerSelectionScript::Awake() {
  Node& root = GetNode();
  header = TextAt(root, "TopBar/Header");
  playerLogo = TextAt(root, "TopBar/PlayerLogo");
  feeText = TextAt(root, "RoomPanel/Fee");
  prizeText = TextAt(root, "RoomPanel/Prize");
  roomPanel = root.Find("RoomPanel");
  teamUp = root.Find("Choices/TeamUp");
  const std::array<const char*, 3> players{"player2", "player3", "player4"};
  // The index i stands for the table sizes in rising order, and OnSelectPlayer turns it into the
  // number of players.
  for (int i = 0; i < 3; ++i) {
    playerTicks[static_cast<std::size_t>(i)] = root.Find(std::string("Choices/PlayerCount/") + players[i] + "/tick");
    Wire((std::string("Choices/PlayerCount/") + players[i]).c_str(), [this, i] {
      PlayClick(Services());
      OnSelectPlayer(i);
    });
  }
  for (int c = 0; c < 4; ++c) {
    const std::string path = "Choices/Colors/Color" + std::to_string(c);
    colorHighlights[static_cast<std::size_t>(c)] = root.Find(path + "/highlight");
    Wire(path.c_str(), [this, c] {
      PlayClick(Services());
      OnSelectColor(c);
    });
  }
  // Classic is at 0 and quick at 1, the same numbers SelectMode takes.
  variantTicks = {root.Find("Choices/Classic/tick"), root.Find("Choices/Quick/tick")};
  Wire("Choices/Classic", [this] {
    PlayClick(Services());
    SelectMode(0);
  });
  Wire("Choices/Quick", [this] {
    PlayClick(Services());
    SelectMode(1);
  });
  Wire("Choices/TeamUp", [this] {
    PlayClick(Services());
    OnSelectTeamUp();
  });
  Wire("RoomPanel/Prev", [this] {
    PlayClick(Services());
    OnChangeRoom(false);
  });
  Wire("RoomPanel/Next", [this] {
    PlayClick(Services());
    OnChangeRoom(true);
  });
  // Both play buttons raise the same event; ApplyModeLayout decides whether they are visible.
  Wire("RoomPanel/Play", [this] { OnClickOnButton("play"); });
  Wire("Footer/Play", [this] { OnClickOnButton("play"); });
  Wire("Footer/CreateRoom", [this] {
    PlayClick(Services());
    menu_request_room_create();
  });
  Wire("Footer/JoinRoom", [this] { OnClickOnButton("joinRoom"); });
  Wire("TopBar/back", [this] { OnClickOnButton("back"); });
  // The order is fixed by UpdateRoomDetails, which picks 0 for online rooms, 1 for timed ones and
  // 2 for friends.
  roomContainers = {root.Find("RoomPanel/OnlineList"), root.Find("RoomPanel/TimerList"),
                    root.Find("RoomPanel/FriendList")};
}

// Unlike the wiring of the local player screen, this takes no tap lock: an action that needs it
// goes through OnClickOnButton.
void PlayerSelectionScript::Wire(const char* path, std::function<void()> action) {
  Node* found = GetNode().Find(path);
  if (Button* button = found ? found->Get<Button>() : nullptr) {
    Listen(button->onClick, std::move(action));
  } else {
    spdlog::warn("table selection: no button '{}'", path);
  }
}

// Brings the screen to its first state. The match details must be copied before the selections,
// because those write into the copy and the mode decides the table size.
void PlayerSelectionScript::Start() {
  GameState* game = Services().Lookup<GameState>();
  // Releases the scene's button lock, so that the tap which led here does not block this screen.
  if (ButtonLock* lock = Services().Lookup<ButtonLock>()) lock->ToggleButtonLock(false);
  // Token pictures are replaced only when there is one for each of the four colours; otherwise the
  // template's own stay.
  if (game && game->tokenType4.size() >= 4)
    for (int c = 0; c < 4; ++c)
      if (Node* token = GetNode().Find("Choices/Colors/Color" + std::to_string(c) + "/token"))
        if (Image* image = token->Get<Image>()) image->SetPicture(game->tokenType4[static_cast<std::size_t>(c)]);
  if (game) matchDetails = game->GetMatchDetails();

  for (Node* tick : playerTicks) SetActive(tick, false);
  for (Node* highlight : colorHighlights) SetActive(highlight, false);
  OnSelectPlayer(0);
  OnSelectColor(static_cast<int>(BoardColors::BLUE));
  // Only an online match can start with four players here, when noplayer is set; other modes start
  // at the smallest size.
  const bool fourPlayers = matchDetails.gameMode == GameMode::ONLINE && game && game->noplayer;
  OnSelectPlayer(fourPlayers ? 2 : 0);
  // The variant chosen on the way here (the quick-play button, the variant chooser) stays chosen.
  SelectMode(matchDetails.isQuickMode ? 1 : 0);
  isTeamUp = false;
  SetActive(teamUp ? teamUp->Find("tick") : nullptr, false);

  // An offline match needs no room, so the panel is hidden and no request is sent.
  if (matchDetails.gameMode == GameMode::OFFLINE) {
    SetActive(roomPanel, false);
  } else if (MenuShell* menu = Services().Lookup<MenuShell>()) {
    // The loading screen goes up before the request, and OnServerResponseFound takes it down. Any
    // path that shows it must therefore end in the handler.
    menu->ShowScreen(MainMenuScreens::LoadingScreen);
    const char* body = game && game->istimer_game ? TIMED_ROOMS_TEXT : EMPTY_REQUEST_TEXT;
    auto handler = [this](RequestType type, const std::string& response, bool show, const std::string& error) {
      OnServerResponseFound(type, response, show, error);
    };
    if (RestPipeline* web = Services().Lookup<RestPipeline>()) {
      web->SendRequest(Life(), RequestType::GetRoomDetails, body, true, true, std::move(handler));
    } else {
      // Without a pipeline no answer would come, so the handler is called directly with an error;
      // that removes the loading screen and shows the failure.
      handler(RequestType::GetRoomDetails, "", true, WebServices::SERVER_NOT_REACHABLE);
    }
  }
  ApplyModeLayout();
}

// Shows the buttons that fit the game mode. It runs last in Start, and the table size stays
// selected even where its buttons are hidden.
void PlayerSelectionScript::ApplyModeLayout() {
  Node& root = GetNode();
  Node* play1 = root.Find("RoomPanel/Play");
  Node* play2 = root.Find("Footer/Play");
  Node* create = root.Find("Footer/CreateRoom");
  Node* join = root.Find("Footer/JoinRoom");
  switch (matchDetails.gameMode) {
    case GameMode::ONLINE:
      // The home screen chose the table size; the header names it, and no button may change it.
      SetActive(root.Find("Choices/PlayerCount/player2"), false);
      SetActive(root.Find("Choices/PlayerCount/player3"), false);
      SetActive(root.Find("Choices/PlayerCount/player4"), false);
      SetActive(root.Find("Choices/PlayersTitle"), false);
      // With no play button left, an online match is started by tapping a room in the list, which
      // leads to play_button_click.
      for (Node* hidden : {play1, play2, create, join}) SetActive(hidden, false);
      SetText(header, "Online Tournament");
      break;
    case GameMode::PlAY_WITH_FRIENDS:
      // Friends matches are created or joined, so those two buttons replace the play buttons.
      SetActive(play1, false);
      SetActive(play2, false);
      SetActive(join, true);
      SetActive(create, true);
      SetText(header, "Play With Friends");
      break;
    default:
      SetActive(play1, true);
      SetActive(play2, true);
      SetActive(create, false);
      SetActive(join, false);
      break;
  }
}

// Changes the table size and everything that depends on it. Values outside 0 to 2 are logged and
// leave the current choice untouched.
void PlayerSelectionScript::OnSelectPlayer(int playerCount) {
  if (playerCount < 0 || playerCount > 2) {
    spdlog::warn("table selection: player choice {} unknown", playerCount);
    return;
  }
  tableSize = playerCount + RoomLists::MIN_TABLE_SIZE;
  matchDetails.numberOfPlayers = tableSize;
  // Rooms are listed per table size, so an index from the old list could point past the end of the
  // new one.
  currentRoomIndex = 0;
  for (int i = 0; i < 3; ++i) SetActive(playerTicks[static_cast<std::size_t>(i)], i == playerCount);
  SetText(playerLogo, std::to_string(tableSize) + " PLAYERS");
  // Teams need more than two players, so a mark set at a larger table is removed and the button
  // disabled.
  if (tableSize == 2) {
    isTeamUp = false;
    SetActive(teamUp ? teamUp->Find("tick") : nullptr, false);
  }
  if (Button* button = teamUp ? teamUp->Get<Button>() : nullptr) button->interactable = tableSize != 2;
  UpdateRoomDetails();
}

// The index is the numeric value of the colour, so the range check must come before the cast.
void PlayerSelectionScript::OnSelectColor(int colorIndex) {
  if (colorIndex < 0 || colorIndex > 3) {
    spdlog::warn("table selection: colour {} unknown", colorIndex);
    return;
  }
  matchDetails.userChoosenColor = static_cast<BoardColors>(colorIndex);
  for (int c = 0; c < 4; ++c) SetActive(colorHighlights[static_cast<std::size_t>(c)], c == colorIndex);
}

// Any index other than 1 means classic. The choice is held in isQuickMode, and PlayRoom copies it
// into the match details for a room match.
void PlayerSelectionScript::SelectMode(int Index) {
  isQuickMode = Index == 1;
  SetActive(variantTicks[0], !isQuickMode);
  SetActive(variantTicks[1], isQuickMode);
}

void PlayerSelectionScript::OnSelectTeamUp() {
  // Repeats the rule of OnSelectPlayer for calls that do not come from the disabled button.
  if (tableSize == 2) return;
  isTeamUp = !isTeamUp;
  SetActive(teamUp ? teamUp->Find("tick") : nullptr, isTeamUp);
}

void PlayerSelectionScript::OnChangeRoom(bool isClickOnNextButton) {
  const int count = static_cast<int>(rooms.Of(tableSize).size());
  // An empty list would otherwise lead to a remainder by zero.
  if (count == 0) return;
  // Going back adds count - 1 instead of subtracting 1, which keeps the sum from turning negative.
  // With 3 rooms, back from 0 gives 2 % 3 = 2, and next from 2 gives 3 % 3 = 0.
  currentRoomIndex = (currentRoomIndex + (isClickOnNextButton ? 1 : count - 1)) % count;
  UpdateRoomDetails();
}

// Gives null while the list for this size is empty, as before the answer arrives, so callers must
// test it. The pointer leads into the list held by rooms and must not be kept across a change of
// that list.
const RoomData* PlayerSelectionScript::CurrentRoom() const {
  const std::vector<RoomData>& list = rooms.Of(tableSize);
  if (currentRoomIndex < 0 || currentRoomIndex >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(currentRoomIndex)];
}

// Starts the room whose list button was tapped. The index counts within the list of the current
// table size; it stays in step because a change of size rebuilds the buttons.
void PlayerSelectionScript::play_button_click(int index) {
  const std::vector<RoomData>& list = rooms.Of(tableSize);
  if (index < 0 || index >= static_cast<int>(list.size())) {
    spdlog::warn("table selection: no room at {}", index);
    return;
  }
  currentRoomIndex = index;
  // Passing true makes PlayRoom take over the room's time and type as well.
  PlayRoom(&list[static_cast<std::size_t>(index)], true);
}

// Creating a room uses the same path as play; the friends branch in PlayRoom is what marks the
// player as creator.
void PlayerSelectionScript::menu_request_room_create() { PlayRoom(CurrentRoom(), false); }

const ButtonTable<PlayerSelectionScript>& PlayerSelectionScript::Buttons() {
  static const ButtonTable<PlayerSelectionScript> table{"PlayerSelectionScript",
                                                        {{"play", &PlayerSelectionScript::OnClickOnPlay},
                                                         {"joinRoom", &PlayerSelectionScript::OnClickOnJoinRoom},
                                                         {"back", &PlayerSelectionScript::OnClickOnBack}}};
  return table;
}

void PlayerSelectionScript::OnClickOnButton(const std::string& eventName) {
  // Dispatch happens only when the lock is granted, so repeated taps cannot load the scene twice.
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void PlayerSelectionScript::OnClickOnPlay() { PlayRoom(CurrentRoom(), false); }

void PlayerSelectionScript::OnClickOnJoinRoom() {
  // Joining depends on no listed room, so PlayRoom is bypassed and the details say only that this
  // player did not create it.
  matchDetails.isRoomCreator = false;
  GameState* game = Services().Lookup<GameState>();
  MenuShell* menu = Services().Lookup<MenuShell>();
  if (!game || !menu) return;
  game->SetMatchDetails(matchDetails);
  // The friends' table screen of the in-game scene asks for the room code.
  menu->LoadInGameScene();
}

void PlayerSelectionScript::OnClickOnBack() {
  if (MenuShell* menu = Services().Lookup<MenuShell>()) menu->ShowScreen(MainMenuScreens::LudoMenu);
}

// Starts a match in the given room, which may be null only in offline mode. Each early return
// comes before the game state is written and the scene loaded, so a refused start leaves the
// player on this screen.
void PlayerSelectionScript::PlayRoom(const RoomData* room, bool fromRoomButton) {
  GameState* game = Services().Lookup<GameState>();
  MenuShell* menu = Services().Lookup<MenuShell>();
  if (!game || !menu) {
    spdlog::error("table selection: no game state or menu to start the match");
    return;
  }
  const bool friends = matchDetails.gameMode == GameMode::PlAY_WITH_FRIENDS;
  if (matchDetails.gameMode == GameMode::OFFLINE) {
    // The details were copied from the game state, so a room id or amounts from an earlier match
    // have to be cleared.
    matchDetails.roomId.clear();
    matchDetails.entryAmount = "0";
    matchDetails.winnigAmount = "0";
  } else {
    if (!room) {
      spdlog::warn("table selection: no room to play for {} players", tableSize);
      return;
    }
    // The comparison is strict: a balance of 50 is enough for a fee of 50, but not for 50.5. The
    // offer to add balance leads to the payout screen, and cancelling does nothing.
    if (room->entryAmount > Balance(game->GetPlayerPersonalDetails().coins)) {
      menu->ShowMessage(
          INSUFFICIENT_BALANCE,
          [menu] { menu->ShowScreen(MainMenuScreens::PayoutManagement); },
          [] {}, "Add Balance", "Cancel");
      return;
    }
    if (friends) {
      // A friends match takes its id from friendRoom, not from the listed room, which supplies
      // only the fee and the commission.
      matchDetails.isRoomCreator = true;
      matchDetails.roomId = friendRoom;
    } else {
      matchDetails.roomId = room->roomId;
    }
    matchDetails.entryAmount = Utility::ParseFloatIntoString(room->entryAmount);
    // Computed from the same fee, size and commission as the prize on display, so the player gets
    // into the match with the amount shown.
    matchDetails.winnigAmount = Utility::ParseFloatIntoString(RoomData::PrizeOf(room->entryAmount, tableSize, room->commission));
    matchDetails.isQuickMode = isQuickMode;
    // Started in another way, the match keeps the time and type already in the details.
    if (fromRoomButton) {
      matchDetails.RoomTime = room->RoomTime;
      matchDetails.RoomType = room->RoomType;
    }
  }
  // Stored before the scene loads, so the in-game scene can find the finished details.
  game->SetMatchDetails(matchDetails);
  menu->LoadInGameScene();
}

// Confirming the message leads to the main menu, since this screen has no usable room list after a
// failed request.
void PlayerSelectionScript::ShowFailure(const std::string& message) {
  MenuShell* menu = Services().Lookup<MenuShell>();
  if (!menu) return;
  menu->ShowMessage(message, [menu] { menu->ShowScreen(MainMenuScreens::MainMenu); });
}

// Checks the answer from the outside in: transport error, empty text, status, then the rooms
// themselves. The first check that fails ends the work, and isShowErrorMessage decides whether the
// player is told.
void PlayerSelectionScript::OnServerResponseFound(RequestType requestType, const std::string& serverResponse,
                                                  bool isShowErrorMessage, const std::string& errorMessage) {
  // Done before the checks, so the loading screen is gone whichever of the returns below is taken.
  if (MenuShell* menu = Services().Lookup<MenuShell>()) menu->DestroyScreen(MainMenuScreens::LoadingScreen);
  if (requestType != RequestType::GetRoomDetails) {
    spdlog::info("UnHandled response type found in RoomSelectopnScript = {}", RequestTypeName(requestType));
    return;
  }
  if (!errorMessage.empty()) {
    if (isShowErrorMessage) ShowFailure(errorMessage);
    return;
  }
  if (serverResponse.empty()) {
    if (isShowErrorMessage) ShowFailure(NO_RESPONSE);
    return;
  }
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) {
    spdlog::warn("room list answer refused or unreadable");
    if (isShowErrorMessage) ShowFailure(INVALID_RESPONSE);
    return;
  }
  // An accepted status is not enough: when the rooms cannot be listed, the player gets the same
  // message as for an unreadable answer.
  if (!OnRoomDataFound(answer.Result()) && isShowErrorMessage) ShowFailure(INVALID_RESPONSE);
}

bool PlayerSelectionScript::OnRoomDataFound(DataView result) {
  GameState* game = Services().Lookup<GameState>();
  double fallbackCommission = 0;
  const bool listed =
      rooms.Read(result, matchDetails.gameMode, friendRoom, game ? game->commisionFriend : fallbackCommission);
  // Refreshed even when the reading failed, so the buttons match whatever the lists hold now.
  UpdateRoomDetails();
  return listed;
}

void PlayerSelectionScript::ClearRoomButtons() {
  // Clears the three lists and not just the visible one, so no old buttons remain in a list that
  // is shown later.
  for (Node* container : roomContainers) {
    ScrollList* list = container ? container->Get<ScrollList>() : nullptr;
    if (list) list->Clear();
  }
}

// Redraws the fee, the prize and the room buttons for the current size and index. It has to run
// after any change to either of them or to rooms.
void PlayerSelectionScript::UpdateRoomDetails() {
  if (const RoomData* room = CurrentRoom()) {
    SetText(feeText, Utility::ParseFloatIntoString(room->entryAmount));
    SetText(prizeText, Utility::ParseFloatIntoString(RoomData::PrizeOf(room->entryAmount, tableSize, room->commission)));
  }
  // The buttons are rebuilt from nothing; without clearing first, each refresh would add the same
  // rooms again.
  ClearRoomButtons();
  const GameState* game = Services().Lookup<GameState>();
  // Friends mode is tested first, so it takes list 2 even while istimer_game is set.
  const std::size_t which = matchDetails.gameMode == GameMode::PlAY_WITH_FRIENDS ? 2
                            : game && game->istimer_game                         ? 1
                                                                                 : 0;
  for (std::size_t i = 0; i < roomContainers.size(); ++i) SetActive(roomContainers[i], i == which);
  Node* container = roomContainers[which];
  ScrollList* list = container ? container->Get<ScrollList>() : nullptr;
  if (!list) return;
  const std::vector<RoomData>& shown = rooms.Of(tableSize);
  for (std::size_t j = 0; j < shown.size(); ++j) AddRoomButton(list->Content(), shown[j], static_cast<int>(j));
  // One layout pass after the loop is enough, as the positions matter only once the last button is
  // in.
  list->Relayout();
}

// Fills one list button from its room. If the template gives no node, that room is left out and
// the others still appear.
void PlayerSelectionScript::AddRoomButton(Node& content, const RoomData& room, int index) {
  Node* button = GetWorld().Instantiate(ROOM_BUTTON_TEMPLATE, content);
  if (!button) return;
  button->SetName("Room" + std::to_string(index));
  const std::string prize = RoomTexts::Amount(RoomData::PrizeOf(room.entryAmount, tableSize, room.commission));
  const std::string fee = RoomTexts::Amount(room.entryAmount);
  const GameState* game = Services().Lookup<GameState>();
  // The same order of precedence as in UpdateRoomDetails: a friends room is never drawn as timed.
  const bool timed = game && game->istimer_game && matchDetails.gameMode != GameMode::PlAY_WITH_FRIENDS;
  SetActive(button->Find("time_img"), timed);
  SetActive(button->Find("time"), timed);
  if (timed) {
    SetChildText(*button, "time", RoomTexts::Duration(room.RoomTime));
    SetChildText(*button, "Player", std::to_string(tableSize) + " Player");
    SetChildText(*button, "winamt", "₹" + prize);
    SetChildText(*button, "Entry", "₹" + fee);
    SetChildText(*button, "playercount", std::to_string(room.playercount) + " Joined");
  } else {
    SetChildText(*button, "winamt", prize);
    SetChildText(*button, "Entry", fee);
    SetChildText(*button, "playercount", "Player : " + std::to_string(room.playercount));
  }
  // Only the index is captured, not the room, whose reference might not outlive the next answer.
  // play_button_click looks the room up again and checks the range.
  if (Button* tap = button->Get<Button>()) Listen(tap->onClick, [this, index] {
    PlayClick(Services());
    play_button_click(index);
  });
}

}  // namespace ludo
