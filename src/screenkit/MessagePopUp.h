#pragma once

#include <functional>
#include <string>

#include "contracts/InGameScreens.h"
#include "contracts/ScreenParameters.h"
#include "runtime/Behaviour.h"

namespace ludo {

class Node;
class Text;

// A message with one button or two, used in both scenes. A button closes the message, then runs
// its action once. The template has "Desc" (text), "Single/Ok" and "Dual/Yes", "Dual/No"
// (buttons, each with a "Text" child).
class MessagePopUp : public Behaviour {
 public:
  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void ShowSingleButtonPopUp(std::string message, std::function<void()> callBackMethod,
                             std::string okButtonMessageText);
  void ShowDualButtonPopUp(std::string message, std::function<void()> clickYes, std::function<void()> clickNo,
                           std::string yesText, std::string noText);
  // One button or two, as the screen parameters of a message say.
  void Show(const ScreenParameters& parameters);
  void OnClickOnOk();
  void OnClickOnYes();
  void OnClickOnNo();
  // The device back key: OK on a one-button message, No on a two-button one.
  void ExecuteDefaultMethod();
  [[nodiscard]] bool IsSinglePopUpShowing() const { return isSinglePopUpShowing; }

  Text* descText = nullptr;
  Text* yesButtonText = nullptr;
  Text* noButtonText = nullptr;
  Text* okButtonText = nullptr;
  Node* singleButtonPopUp = nullptr;
  Node* dualbuttonPopUp = nullptr;
  std::function<void()> okButtonCallBackMethod;
  std::function<void()> yesButtonCallBackMethod;
  std::function<void()> noButtonCallBackMethod;
  bool isSinglePopUpShowing = false;

 protected:
  // The in-game screen this message is shown as.
  [[nodiscard]] virtual InGameScreens ScreenType() const = 0;

 private:
  void Close();
  void Run(std::function<void()>& action);
};

}  // namespace ludo
