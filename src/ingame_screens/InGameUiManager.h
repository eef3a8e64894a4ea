#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/ButtonLock.h"
#include "contracts/InGameScreens.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchUi.h"
#include "contracts/ScreenParameters.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/Math.h"
#include "screenkit/ButtonWiring.h"
#include "screenkit/SceneButtonLock.h"
#include "screenkit/ScreenStack.h"

namespace ludo {

class MatchController;
class Node;
class Text;

// The in-game scene's screen shell: overlay screens in four stacked layers, the messages, the
// top-bar buttons of the table, the balance and prize texts, the board cover, and whether taps
// may reach the tokens. Named children it works with: "Layer1".."Layer4", "GameHidePanel",
// "LeaveRoom", "DiceGlow", "Balance", "WinnerText", "TrophyPopUp", "InfoPopUp" and the buttons
// "TopBar/<event name>". It provides itself under MatchUi, InGameShell, ButtonLock and its own type.
class InGameUiManager : public Behaviour, public MatchUi, public InGameShell, public ButtonLock {
 public:
  static constexpr int LAYERS = 4;
  static constexpr const char* GIFT_OBJECT_TEMPLATE = "GiftObject";

  static InGameUiManager* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void ShowScreen(InGameScreens screen, std::optional<ScreenParameters> parameters = std::nullopt) override;
  void ShowMessage(std::string text, std::function<void()> action, std::string buttonText = "OK") override;
  void ShowMessage(std::string text, std::function<void()> yesAction, std::function<void()> noAction,
                   std::string yesText, std::string noText) override;
  void Show_JoinRequest_Message(std::string text, std::function<void()> yesAction, std::function<void()> noAction,
                                std::string yesText, std::string noText);
  void DestroyOldScreen(InGameScreens screen) override;
  void DestroyAllScreen();
  [[nodiscard]] bool IsScreenActive(InGameScreens screen) const override;
  [[nodiscard]] InGameScreens GetDestroyableScreen() const override;
  [[nodiscard]] static int GetScreenLayer(InGameScreens screen);
  [[nodiscard]] Node* GetScreen(InGameScreens screen) const override;

  void ToggleButtonLock(bool isLockButtons) override;
  [[nodiscard]] bool ISButtonLock() const override { return buttonLock.IsLocked(); }
  void ToggleDiceGlowEffect(bool show);
  void showGameHidePanel();
  void DestroyGameHidePanel();
  void WaitAndDestroyGameHidePanel(double seconds);
  // The top bar's buttons, each named by the event it sends.
  void OnClickOnButton(const std::string& eventName);
  void ShowPopUp(Node& messagePopUp, std::string desc);

  [[nodiscard]] Node* GetLayer(int layer) const override;
  [[nodiscard]] std::string_view GetGiftObject() const override { return GIFT_OBJECT_TEMPLATE; }

  // ---- what the match asks of the screens ----
  [[nodiscard]] bool CanClickOnToken() const override;
  void ShowWinnerScreen() override;
  [[nodiscard]] bool IsWinnerScreenOpen() const override { return IsScreenActive(InGameScreens::WinnerScreen); }
  void ToggleLeaveRoomButton(bool show) override;
  void RemoveBoardCover(double delaySeconds) override { WaitAndDestroyGameHidePanel(delaySeconds); }
  void ShowLoadingScreen() override { ShowScreen(InGameScreens::LoadingScreen); }
  void HideSharedDiceGlow() override { ToggleDiceGlowEffect(false); }
  void PlaySound(std::string_view soundName) override;

  Node* gameHidePanel = nullptr;
  std::array<Node*, LAYERS> screenLayers{};
  Node* leaveRoomButton = nullptr;
  Node* diceGlowEffect = nullptr;
  Text* Balance = nullptr;
  Node* trophyPopUp = nullptr;
  Node* infoPopup = nullptr;
  Text* winner_text = nullptr;

 private:
  [[nodiscard]] static const ButtonTable<InGameUiManager>& Buttons();
  void OnClickOnInfo();
  void OnClickOnTrophy();
  void OnClickOnEmoji();
  void OnClickOnChat();
  void OnClickOnSettings();
  void OnClickOnBack();
  void OnClickOnLeaveRoom();
  void OnClickOnAddCash();
  void LeaveTo(int mainMenuScreen);

  Task AnimatePopUp(Node* popUp, std::string desc, Vec2 normal);
  void FillScreen(Node& screen, InGameScreens type, const std::optional<ScreenParameters>& parameters);
  static void SetScreenText(Node& screen, const std::string& text);
  [[nodiscard]] std::string TrophyText() const;

  ScreenStack stack{*this, ScreenStack::SameType::Reopen};
  SceneButtonLock buttonLock{*this};
  CallId hidePanelCall = 0;
  // A pop-up shown again while it animates restarts from its normal scale.
  struct PopUpState {
    TaskHandle task;
    Vec2 normalScale;
  };
  std::map<Node*, PopUpState> popUps;
};

}  // namespace ludo
