#include "ingame_screens/InGameUiManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MatchController.h"
#include "contracts/SoundPlayer.h"
#include "screenkit/Join_request_msg.h"
#include "screenkit/MessageScript.h"
#include "screenkit/ScreenScript.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"

namespace ludo {

InGameUiManager* InGameUiManager::instance = nullptr;

namespace {

constexpr std::array<int, IN_GAME_SCREENS_COUNT> SCREEN_LAYER = {0, 0, 3, 0, 2, 2, 0, 0, 2, 0, 0};
constexpr std::array<const char*, IN_GAME_SCREENS_COUNT> SCREEN_TEMPLATE = {
    "SocketMessage", "SearchingScreen", "LoadingScreen", "WinnerScreen", "JoinRequest_msg", "Message",
    "Gift",          "Chat",            "pending",       "PlayWithFriends", "Settings"};
constexpr const char* TOP_BAR_EVENTS[] = {"info", "trophy", "emoji", "chat", "settings", "back", "leaveRoom", "addcash"};

std::size_t Index(InGameScreens screen) { return static_cast<std::size_t>(screen); }

bool IsMessageScreen(InGameScreens screen) {
  return screen == InGameScreens::Message || screen == InGameScreens::JoinRequest_msg;
}

// A bet or prize as the table shows it: whole amounts without decimals, others with up to two.
std::string FormatAmount(double value) {
  char text[64];
  if (std::fabs(value - std::round(value)) < 0.005) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string result = text;
  while (result.back() == '0') result.pop_back();
  return result;
}

}  // namespace

void InGameUiManager::Awake() {
  instance = this;
  ServiceRegistry& services = Services();
  services.Provide<InGameUiManager>(*this);
  services.Provide<MatchUi>(*this);
  services.Provide<InGameShell>(*this);
  services.Provide<ButtonLock>(*this);
  Node& root = GetNode();
  for (int i = 0; i < LAYERS; ++i) {
    const std::string name = "Layer" + std::to_string(i + 1);
    Node* layer = root.FindDeep(name);
    // Layers are drawn in order above everything else of the scene's canvas.
    if (!layer) layer = &root.AddChild(name);
    screenLayers[static_cast<std::size_t>(i)] = layer;
  }
  gameHidePanel = root.FindDeep("GameHidePanel");
  leaveRoomButton = root.FindDeep("LeaveRoom");
  diceGlowEffect = root.FindDeep("DiceGlow");
  trophyPopUp = root.FindDeep("TrophyPopUp");
  infoPopup = root.FindDeep("InfoPopUp");
  if (Node* n = root.FindDeep("Balance")) Balance = n->Get<Text>();
  if (Node* n = root.FindDeep("WinnerText")) winner_text = n->Get<Text>();
  for (const char* eventName : TOP_BAR_EVENTS) {
    Node* buttonNode = root.Find(std::string("TopBar/") + eventName);
    if (Button* button = buttonNode ? buttonNode->Get<Button>() : nullptr)
      Listen(button->onClick, [this, name = std::string(eventName)] { OnClickOnButton(name); });
  }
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
  if (!game || !game->isPreviousMatchTableFound) {
    if (match.gameMode == GameMode::ONLINE || match.gameMode == GameMode::TOURNAMENT) {
      ShowScreen(InGameScreens::SearchingScreen);
    } else if (match.gameMode == GameMode::PlAY_WITH_FRIENDS) {
      ShowScreen(InGameScreens::LoadingScreen);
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
  if (instance == this) instance = nullptr;
}

int InGameUiManager::GetScreenLayer(InGameScreens screen) {
  const auto index = Index(screen);
  return index < SCREEN_LAYER.size() ? SCREEN_LAYER[index] : 0;
}

Node* InGameUiManager::GetLayer(int layer) const {
  return layer >= 0 && layer < LAYERS ? screenLayers[static_cast<std::size_t>(layer)] : nullptr;
}

int InGameUiManager::TypeOf(const Node& screen) {
  const ScreenScript* script = screen.Get<ScreenScript>();
  return script ? script->ScreenType() : -1;
}

std::vector<Node*> InGameUiManager::OpenScreens(int layer) const {
  std::vector<Node*> open;
  if (Node* parent = GetLayer(layer))
    for (const auto& child : parent->Children())
      if (!child->IsDestroyed()) open.push_back(child.get());
  return open;
}

void InGameUiManager::ShowScreen(InGameScreens screen, std::optional<ScreenParameters> parameters) {
  if (Index(screen) >= SCREEN_TEMPLATE.size()) {
    spdlog::error("unknown in-game screen {}", static_cast<int>(screen));
    return;
  }
  ToggleButtonLock(true);
  const int layer = GetScreenLayer(screen);
  bool sameWasOpen = false;
  for (Node* open : OpenScreens(layer)) {
    if (TypeOf(*open) == static_cast<int>(screen)) {
      sameWasOpen = true;
      if (screen == InGameScreens::SocketMessage && parameters)
        if (Node* text = open->Find("Text"); text && text->Get<Text>()) text->Get<Text>()->text = parameters->message;
    }
    if (ScreenScript* script = open->Get<ScreenScript>()) {
      script->ToggleScreen(false);
    } else {
      open->Destroy();
    }
  }
  if (sameWasOpen) {
    // The old screen goes at the end of this frame; the new one opens fresh after it.
    StartTask(ShowScreenNextFrame(screen, std::move(parameters)));
    return;
  }
  Node* created = GetWorld().Instantiate(SCREEN_TEMPLATE[Index(screen)], *GetLayer(layer));
  if (!created) return;
  if (ScreenScript* script = created->Get<ScreenScript>()) script->ToggleScreen(true);
  FillScreen(*created, screen, parameters);
}

Task InGameUiManager::ShowScreenNextFrame(InGameScreens screen, std::optional<ScreenParameters> parameters) {
  co_await WaitForSeconds(0);
  ShowScreen(screen, std::move(parameters));
}

void InGameUiManager::FillScreen(Node& screen, InGameScreens type, const std::optional<ScreenParameters>& parameters) {
  if (!parameters) return;
  if (type == InGameScreens::SocketMessage) {
    if (Node* text = screen.Find("Text"); text && text->Get<Text>()) text->Get<Text>()->text = parameters->message;
    return;
  }
  if (!IsMessageScreen(type)) return;
  MessagePopUp* popUp = screen.Get<MessagePopUp>();
  if (!popUp) {
    spdlog::error("message screen has no message behaviour");
    return;
  }
  if (parameters->isSingleButton) {
    popUp->ShowSingleButtonPopUp(parameters->message, parameters->yesAction, parameters->yesText);
  } else {
    popUp->ShowDualButtonPopUp(parameters->message, parameters->yesAction, parameters->noAction, parameters->yesText,
                               parameters->noText);
  }
}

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

void InGameUiManager::DestroyOldScreen(InGameScreens screen) {
  for (Node* open : OpenScreens(GetScreenLayer(screen))) {
    if (TypeOf(*open) != static_cast<int>(screen)) continue;
    if (ScreenScript* script = open->Get<ScreenScript>()) {
      script->ToggleScreen(false);
    } else {
      open->Destroy();
    }
  }
}

void InGameUiManager::DestroyAllScreen() {
  for (int layer = 0; layer < LAYERS; ++layer)
    for (Node* open : OpenScreens(layer)) open->Destroy();
}

bool InGameUiManager::IsScreenActive(InGameScreens screen) const { return GetScreen(screen) != nullptr; }

Node* InGameUiManager::GetScreen(InGameScreens screen) const {
  for (Node* open : OpenScreens(GetScreenLayer(screen)))
    if (TypeOf(*open) == static_cast<int>(screen)) return open;
  return nullptr;
}

InGameScreens InGameUiManager::GetDestroyableScreen() const {
  for (int layer = LAYERS - 1; layer >= 0; --layer) {
    const std::vector<Node*> open = OpenScreens(layer);
    if (!open.empty()) {
      const int type = TypeOf(*open.front());
      if (type >= 0 && type < IN_GAME_SCREENS_COUNT) return static_cast<InGameScreens>(type);
    }
  }
  return InGameScreens::LoadingScreen;
}

bool InGameUiManager::CanClickOnToken() const {
  for (int layer = 0; layer < 3; ++layer) {
    const std::vector<Node*> open = OpenScreens(layer);
    if (!open.empty() && TypeOf(*open.front()) != static_cast<int>(InGameScreens::Settings)) return false;
  }
  return true;
}

void InGameUiManager::ShowWinnerScreen() {
  if (!IsWinnerScreenOpen()) ShowScreen(InGameScreens::WinnerScreen);
}

void InGameUiManager::ToggleButtonLock(bool isLockButtons) {
  CancelInvoke(unlockCall);
  unlockCall = 0;
  isButtonLock = isLockButtons;
  if (isLockButtons) unlockCall = Invoke(BUTTON_LOCK_SECONDS, [this] { isButtonLock = false; });
}

void InGameUiManager::ToggleLeaveRoomButton(bool show) {
  if (leaveRoomButton) leaveRoomButton->SetActive(show);
}

void InGameUiManager::ToggleDiceGlowEffect(bool show) {
  if (diceGlowEffect) diceGlowEffect->SetActive(show);
}

void InGameUiManager::showGameHidePanel() {
  if (gameHidePanel) gameHidePanel->SetActive(true);
}

void InGameUiManager::DestroyGameHidePanel() { WaitAndDestroyGameHidePanel(1.0); }

void InGameUiManager::WaitAndDestroyGameHidePanel(double seconds) {
  CancelInvoke(hidePanelCall);
  hidePanelCall = Invoke(seconds, [this] {
    if (gameHidePanel) gameHidePanel->SetActive(false);
  });
}

void InGameUiManager::PlaySound(std::string_view soundName) {
  SoundPlayer* sound = Services().Lookup<SoundPlayer>();
  if (!sound) return;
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
  const bool readable = end && *end == '\0' && !match.entryAmount.empty() && std::isfinite(fee);
  if (!readable) spdlog::warn("entry amount '{}' is not a number", match.entryAmount);
  return "bet:" + FormatAmount((readable ? fee : 0.0) * match.numberOfPlayers) + " prize:" + match.winnigAmount;
}

void InGameUiManager::OnClickOnButton(const std::string& eventName) {
  if (SoundPlayer* sound = Services().Lookup<SoundPlayer>()) sound->PlaySound(Sounds::Click);
  if (isButtonLock) {
    spdlog::debug("Button is lock");
    return;
  }
  ToggleButtonLock(true);
  const GameState* game = Services().Lookup<GameState>();
  const bool quick = game && game->matchDetails.isQuickMode;
  if (eventName == "info") {
    if (infoPopup) ShowPopUp(*infoPopup, std::string("variation: ") + (quick ? "Quick" : "Classic"));
  } else if (eventName == "trophy") {
    if (trophyPopUp) ShowPopUp(*trophyPopUp, TrophyText());
  } else if (eventName == "emoji") {
    ShowScreen(InGameScreens::Gift);
  } else if (eventName == "chat") {
    ShowScreen(InGameScreens::Chat);
  } else if (eventName == "settings") {
    ShowScreen(InGameScreens::Settings);
  } else if (eventName == "back") {
    ShowMessage(
        "Are you sure you wants to exit?",
        Owned([this] {
          if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(LUDO_MENU_SCREEN);
        }),
        {}, "Yes", "No");
  } else if (eventName == "leaveRoom") {
    ShowMessage(
        "Do you want to leave this game ?",
        Owned([this] {
          if (MatchController* match = Services().Lookup<MatchController>()) match->ShowWinnerScreen();
        }),
        {}, "Yes", "No");
  } else if (eventName == "addcash") {
    ShowMessage(
        "Are you sure you wants to leave game and add cash?",
        Owned([this] {
          if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(PAYOUT_MANAGEMENT_SCREEN);
        }),
        {}, "Yes", "No");
  } else {
    spdlog::warn("UnHandlled Event found in InGameUiManager = {}", eventName);
  }
}

void InGameUiManager::ShowPopUp(Node& messagePopUp, std::string desc) {
  auto [it, added] = popUps.try_emplace(&messagePopUp, PopUpState{{}, messagePopUp.localScale});
  StopTask(it->second.task);
  KillTweens(messagePopUp);
  it->second.task = StartTask(AnimatePopUp(&messagePopUp, std::move(desc), it->second.normalScale));
}

Task InGameUiManager::AnimatePopUp(Node* popUp, std::string desc, Vec2 normal) {
  if (Node* first = popUp->Child(0); first && first->Get<Text>()) first->Get<Text>()->text = desc;
  popUp->localScale = {0, 0};
  popUp->SetActive(true);
  TweenScale(*popUp, normal, 0.4);
  co_await WaitForSeconds(3);
  TweenScale(*popUp, {0, 0}, 0.5);
  co_await WaitForSeconds(0.6);
  popUp->SetActive(false);
  popUp->localScale = normal;
}

}  // namespace ludo
