/*
 * Runs the in-game scene's screens, pop-ups and top bar. Awake publishes the object under its
 * interfaces and finds its nodes, Start opens the first screens for the game mode, and OnDestroy
 * withdraws it. Screen requests meet in ShowScreen, which looks up layer and template by enum
 * value and leaves the creation to the ScreenStack; FillScreen then adds the text. Top bar taps go
 * from OnClickOnButton through the Buttons table to a handler that opens a screen, a pop-up, or a
 * question whose yes action leaves the game.
 */
#include "ingame_screens/InGameUiManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "contracts/SoundPlayer.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ButtonWiring.h"
#include "screenkit/MessagePopUp.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"

namespace ludo {

InGameUiManager* InGameUiManager::instance = nullptr;

namespace {

// This table and the next are indexed by the InGameScreens value, so their order must follow the
// enum. A new screen needs an entry in both: a missing one is silently filled with layer 0 or a
// null template name. Index 2, for example, gives layer 3 and "LoadingScreen".
constexpr std::array<int, IN_GAME_SCREENS_COUNT> SCREEN_LAYER = {0, 0, 3, 0, 2, 2, 0, 0, 2, 0, 0};
constexpr std::array<const char*, IN_GAME_SCREENS_COUNT> SCREEN_TEMPLATE = {
    "SocketMessage", "SearchingScreen", "LoadingScreen", "WinnerScreen", "JoinRequest_msg", "Message",
    "Gift",          "Chat",            "pending",       "PlayWithFriends", "Settings"};

// A negative value turns into a huge index, so one upper-bound test catches bad values on both
// sides.
std::size_t Index(InGameScreens screen) { return static_cast<std::size_t>(screen); }

bool IsMessageScreen(InGameScreens screen) {
  return screen == InGameScreens::Message || screen == InGameScreens::JoinRequest_msg;
}

// A bet or prize as the table shows it: whole amounts without decimals, others with up to two.
std::string FormatAmount(double value) {
  char text[64];
  // This close to a whole number two decimals would only add ".00", so 99.996 becomes "100".
  if (std::fabs(value - std::round(value)) < 0.005) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  std::snprintf(text, sizeof text, "%.2f", value);
  // 12.5 prints as "12.50" and ends as "12.5". The trimming stops at a decimal digit, since whole
  // amounts have already returned above.
  std::string result = text;
  while (result.back() == '0') result.pop_back();
  return result;
}

}  // namespace

void InGameUiManager::Awake() {
  instance = this;
  ServiceRegistry& services = Services();
  // Each interface is its own registry entry for this one object, so callers can look up just the
  // part they need. OnDestroy must withdraw the same four.
  services.Provide<InGameUiManager>(*this);
  services.Provide<MatchUi>(*this);
  services.Provide<InGameShell>(*this);
  services.Provide<ButtonLock>(*this);
  Node& root = GetNode();
  // Layers are drawn in order above everything else of the scene's canvas.
  stack.MakeLayers(root, LAYERS);
  for (int i = 0; i < LAYERS; ++i) screenLayers[static_cast<std::size_t>(i)] = stack.Layer(i);
  // Nodes and labels that are not found stay null, and their later uses test for that.
  gameHidePanel = root.FindDeep("GameHidePanel");
  leaveRoomButton = root.FindDeep("LeaveRoom");
  diceGlowEffect = root.FindDeep("DiceGlow");
  trophyPopUp = root.FindDeep("TrophyPopUp");
  infoPopup = root.FindDeep("InfoPopUp");
  if (Node* n = root.FindDeep("Balance")) Balance = n->Get<Text>();
  if (Node* n = root.FindDeep("WinnerText")) winner_text = n->Get<Text>();
  // The table's top bar is optional: a practice table has fewer of these buttons.
  if (Node* topBar = root.Find("TopBar"))
    BindButtonsByName(*this, *topBar, [this](const std::string& eventName) { OnClickOnButton(eventName); });
}

void InGameUiManager::Start() {
  const GameState* game = Services().Lookup<GameState>();
  const MatchDetails match = game ? game->matchDetails : MatchDetails{};
  if (winner_text) winner_text->text = match.winnigAmount;
  if (MatchController* controller = Services().Lookup<MatchController>())
    Listen(controller->UpdateBalanceEvent, [this](const std::string& balance) {
      if (Balance) Balance->text = balance;
    });
  if (SoundPlayer* sound = Services().Lookup<SoundPlayer>()) sound->UpdateSounds(false);
  ToggleDiceGlowEffect(false);
  if (match.gameMode != GameMode::PlAY_WITH_FRIENDS) showGameHidePanel();
  // With no GameState the match counts as a new one; a table found from a previous match opens no
  // screen here.
  if (!game || !game->isPreviousMatchTableFound) {
    if (match.gameMode == GameMode::ONLINE || match.gameMode == GameMode::TOURNAMENT) {
      ShowScreen(InGameScreens::SearchingScreen);
    } else if (match.gameMode == GameMode::PlAY_WITH_FRIENDS) {
      ShowScreen(InGameScreens::LoadingScreen);
      // LoadingScreen lies in layer 3 and PlayWithFriends in layer 0, so the loading screen is
      // drawn on top although it is opened first.
      if (!game || !game->Request_show_window) ShowScreen(InGameScreens::PlayWithFriends);
    }
  }
  ToggleLeaveRoomButton(false);
}

void InGameUiManager::OnDestroy() {
  ServiceRegistry& services = Services();
  services.Withdraw<ButtonLock>(*this);
  services.Withdraw<InGameShell>(*this);
  services.Withdraw<MatchUi>(*this);
  services.Withdraw<InGameUiManager>(*this);
  // Another manager may have taken `instance` in its own Awake by now; then it is left alone.
  if (instance == this) instance = nullptr;
}

int InGameUiManager::GetScreenLayer(InGameScreens screen) {
  const auto index = Index(screen);
  return index < SCREEN_LAYER.size() ? SCREEN_LAYER[index] : 0;
}

Node* InGameUiManager::GetLayer(int layer) const { return stack.Layer(layer); }

void InGameUiManager::ShowScreen(InGameScreens screen, std::optional<ScreenParameters> parameters) {
  if (Index(screen) >= SCREEN_TEMPLATE.size()) {
    spdlog::error("unknown in-game screen {}", static_cast<int>(screen));
    return;
  }
  ToggleButtonLock(true);
  const int layer = GetScreenLayer(screen);
  const int type = static_cast<int>(screen);
  // A connection message asked for again shows its new text at once, before it reopens.
  if (screen == InGameScreens::SocketMessage && parameters)
    if (Node* open = stack.Find(layer, type)) SetScreenText(*open, parameters->message);
  // The callback holds copies of the screen and its parameters, so it can run after this call has
  // returned. Running it repeats the whole request, button lock included.
  const ScreenStack::Shown shown = stack.Show(layer, type, SCREEN_TEMPLATE[Index(screen)],
                                              [this, screen, parameters] { ShowScreen(screen, parameters); });
  // Only a newly created screen is filled; other outcomes leave the content as it is.
  if (shown.outcome == ScreenStack::Outcome::Created) FillScreen(*shown.screen, screen, parameters);
}

void InGameUiManager::SetScreenText(Node& screen, const std::string& text) {
  if (Node* label = screen.Find("Text"); label && label->Get<Text>()) label->Get<Text>()->text = text;
}

void InGameUiManager::FillScreen(Node& screen, InGameScreens type, const std::optional<ScreenParameters>& parameters) {
  // Only SocketMessage and the two message screens use parameters; for other screens they are
  // ignored.
  if (!parameters) return;
  if (type == InGameScreens::SocketMessage) {
    SetScreenText(screen, parameters->message);
    return;
  }
  if (!IsMessageScreen(type)) return;
  MessagePopUp* popUp = screen.Get<MessagePopUp>();
  if (!popUp) {
    spdlog::error("message screen has no message behaviour");
    return;
  }
  popUp->Show(*parameters);
}

// The one-action form passes true first and leaves the second action and label empty; the yes/no
// form below passes false and fills both.
void InGameUiManager::ShowMessage(std::string text, std::function<void()> action, std::string buttonText) {
  ShowScreen(InGameScreens::Message, ScreenParameters{true, std::move(text), std::move(action), {}, std::move(buttonText), {}});
}

void InGameUiManager::ShowMessage(std::string text, std::function<void()> yesAction, std::function<void()> noAction,
                                  std::string yesText, std::string noText) {
  ShowScreen(InGameScreens::Message, ScreenParameters{false, std::move(text), std::move(yesAction), std::move(noAction),
                                                      std::move(yesText), std::move(noText)});
}

void InGameUiManager::Show_JoinRequest_Message(std::string text, std::function<void()> yesAction,
                                               std::function<void()> noAction, std::string yesText,
                                               std::string noText) {
  ShowScreen(InGameScreens::JoinRequest_msg,
             ScreenParameters{false, std::move(text), std::move(yesAction), std::move(noAction), std::move(yesText),
                              std::move(noText)});
}

// The layer comes from the same table that ShowScreen uses, so the screen is looked for where it
// was put.
void InGameUiManager::DestroyOldScreen(InGameScreens screen) {
  stack.Close(GetScreenLayer(screen), static_cast<int>(screen));
}

void InGameUiManager::DestroyAllScreen() { stack.DestroyAll(); }

bool InGameUiManager::IsScreenActive(InGameScreens screen) const { return GetScreen(screen) != nullptr; }

Node* InGameUiManager::GetScreen(InGameScreens screen) const {
  return stack.Find(GetScreenLayer(screen), static_cast<int>(screen));
}

// LoadingScreen is also the answer for an empty stack or a type out of range, so a caller cannot
// tell those from a loading screen on top.
InGameScreens InGameUiManager::GetDestroyableScreen() const {
  const std::optional<int> type = stack.TopType();
  return type && *type < IN_GAME_SCREENS_COUNT ? static_cast<InGameScreens>(*type) : InGameScreens::LoadingScreen;
}

bool InGameUiManager::CanClickOnToken() const {
  // Looks at the first open screen of layers 0 to 2: Chat in layer 0 blocks the tokens, Settings
  // there does not. Layer 3, where LoadingScreen goes, is not tested.
  for (int layer = 0; layer < 3; ++layer) {
    const std::vector<Node*> open = stack.Open(layer);
    if (!open.empty() && ScreenStack::TypeOf(*open.front()) != static_cast<int>(InGameScreens::Settings)) return false;
  }
  return true;
}

void InGameUiManager::ShowWinnerScreen() {
  if (!IsWinnerScreenOpen()) ShowScreen(InGameScreens::WinnerScreen);
}

void InGameUiManager::ToggleButtonLock(bool isLockButtons) { buttonLock.Toggle(isLockButtons); }

void InGameUiManager::ToggleLeaveRoomButton(bool show) {
  if (leaveRoomButton) leaveRoomButton->SetActive(show);
}

void InGameUiManager::ToggleDiceGlowEffect(bool show) {
  if (diceGlowEffect) diceGlowEffect->SetActive(show);
}

void InGameUiManager::showGameHidePanel() {
  if (gameHidePanel) gameHidePanel->SetActive(true);
}

// The panel is switched off after one second and stays in the scene, so showGameHidePanel can
// bring it back.
void InGameUiManager::DestroyGameHidePanel() { WaitAndDestroyGameHidePanel(1.0); }

void InGameUiManager::WaitAndDestroyGameHidePanel(double seconds) {
  // A second call restarts the wait: with calls at 0 and 0.5 seconds the panel goes at 1.5, not at
  // 1.
  CancelInvoke(hidePanelCall);
  hidePanelCall = Invoke(seconds, [this] {
    if (gameHidePanel) gameHidePanel->SetActive(false);
  });
}

void InGameUiManager::PlaySound(std::string_view soundName) {
  SoundPlayer* sound = Services().Lookup<SoundPlayer>();
  if (!sound) return;
  // The name is compared with the SoundName of each enum value in turn, and the first match plays.
  for (int i = 0; i < SOUNDS_COUNT; ++i) {
    if (SoundName(static_cast<Sounds>(i)) == soundName) {
      sound->PlaySound(static_cast<Sounds>(i));
      return;
    }
  }
  spdlog::warn("unknown sound '{}'", soundName);
}

std::string InGameUiManager::TrophyText() const {
  const GameState* game = Services().Lookup<GameState>();
  const MatchDetails match = game ? game->matchDetails : MatchDetails{};
  char* end = nullptr;
  const double fee = std::strtod(match.entryAmount.c_str(), &end);
  // strtod stops at the first character it cannot use, so "50x" fails the end test. An empty text
  // would pass that test and needs its own, and "inf" is turned down by isfinite.
  const bool readable = end && *end == '\0' && !match.entryAmount.empty() && std::isfinite(fee);
  if (!readable) spdlog::warn("entry amount '{}' is not a number", match.entryAmount);
  // The bet is the fee times the players: "2.5" with 4 players gives "bet:10". An unreadable fee
  // counts as 0, and the prize is shown as stored.
  return "bet:" + FormatAmount((readable ? fee : 0.0) * match.numberOfPlayers) + " prize:" + match.winnigAmount;
}

const ButtonTable<InGameUiManager>& InGameUiManager::Buttons() {
  // Built on first use and then kept; a key must equal the event name that the top bar's button
  // passes in.
  static const ButtonTable<InGameUiManager> table{"InGameUiManager",
                                                  {{"info", &InGameUiManager::OnClickOnInfo},
                                                   {"trophy", &InGameUiManager::OnClickOnTrophy},
                                                   {"emoji", &InGameUiManager::OnClickOnEmoji},
                                                   {"chat", &InGameUiManager::OnClickOnChat},
                                                   {"settings", &InGameUiManager::OnClickOnSettings},
                                                   {"back", &InGameUiManager::OnClickOnBack},
                                                   {"leaveRoom", &InGameUiManager::OnClickOnLeaveRoom},
                                                   {"addcash", &InGameUiManager::OnClickOnAddCash}}};
  return table;
}

void InGameUiManager::OnClickOnButton(const std::string& eventName) {
  if (TakeButtonTap(Services(), LockedTap::Clicks)) Buttons().Dispatch(*this, eventName);
}

void InGameUiManager::OnClickOnInfo() {
  const GameState* game = Services().Lookup<GameState>();
  const bool quick = game && game->matchDetails.isQuickMode;
  if (infoPopup) ShowPopUp(*infoPopup, std::string("variation: ") + (quick ? "Quick" : "Classic"));
}

void InGameUiManager::OnClickOnTrophy() {
  if (trophyPopUp) ShowPopUp(*trophyPopUp, TrophyText());
}

void InGameUiManager::OnClickOnEmoji() { ShowScreen(InGameScreens::Gift); }

void InGameUiManager::OnClickOnChat() { ShowScreen(InGameScreens::Chat); }

void InGameUiManager::OnClickOnSettings() { ShowScreen(InGameScreens::Settings); }

void InGameUiManager::OnClickOnBack() {
  // The empty second action means that answering no runs nothing of this class.
  ShowMessage("Are you sure you wants to exit?", Owned([this] { LeaveTo(LUDO_MENU_SCREEN); }), {}, "Yes", "No");
}

// Yes goes to the match's winner screen, where OnClickOnBack loads the main menu.
void InGameUiManager::OnClickOnLeaveRoom() {
  ShowMessage(
      "Do you want to leave this game ?",
      Owned([this] {
        if (MatchController* match = Services().Lookup<MatchController>()) match->ShowWinnerScreen();
      }),
      {}, "Yes", "No");
}

void InGameUiManager::OnClickOnAddCash() {
  ShowMessage("Are you sure you wants to leave game and add cash?", Owned([this] { LeaveTo(PAYOUT_MANAGEMENT_SCREEN); }),
              {}, "Yes", "No");
}

void InGameUiManager::LeaveTo(int mainMenuScreen) {
  if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(mainMenuScreen);
}

void InGameUiManager::ShowPopUp(Node& messagePopUp, std::string desc) {
  // try_emplace stores the scale only the first time a node is seen, before ShowPopUp has animated
  // it. Taking it on each tap could catch a half-grown pop-up, say at 0.3, and make that its
  // normal size.
  auto [it, added] = popUps.try_emplace(&messagePopUp, PopUpState{{}, messagePopUp.localScale});
  // The previous run has to stop first; otherwise its pending shrink and hide would cut the new
  // showing short.
  StopTask(it->second.task);
  KillTweens(messagePopUp);
  it->second.task = StartTask(AnimatePopUp(&messagePopUp, std::move(desc), it->second.normalScale));
}

// The text is taken by value so that it lives in the coroutine across the waits; the node is only
// pointed to and must outlive the task.
Task InGameUiManager::AnimatePopUp(Node* popUp, std::string desc, Vec2 normal) {
  if (Node* first = popUp->Child(0); first && first->Get<Text>()) first->Get<Text>()->text = desc;
  popUp->localScale = {0, 0};
  popUp->SetActive(true);
  TweenScale(*popUp, normal, 0.4);
  co_await WaitForSeconds(3);
  TweenScale(*popUp, {0, 0}, 0.5);
  // Slightly longer than the 0.5 second shrink, so that it can finish; the pop-up is hidden about
  // 3.6 seconds after it appeared.
  co_await WaitForSeconds(0.6);
  popUp->SetActive(false);
  // Restored while hidden, so the node rests at its normal size instead of zero.
  popUp->localScale = normal;
}

}  // namespace ludo
