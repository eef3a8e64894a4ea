/*
 * Shows a message with one or two buttons and runs the action of the chosen one. Awake looks up
 * the parts of the template and binds the buttons, a Show call fills in texts and stores the
 * actions, and a tap closes the message before its action runs. Parts the template lacks are
 * skipped, so Awake has to come before Show for anything to appear.
 */
#include "screenkit/MessagePopUp.h"

#include "contracts/InGameShell.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/ScreenScript.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Text.h"

namespace ludo {

namespace {
Text* FindText(Node& root, std::string_view path) {
  Node* node = root.Find(path);
  return node ? node->Get<Text>() : nullptr;
}
}  // namespace

void MessagePopUp::Awake() {
  Node& root = GetNode();
  descText = FindText(root, "Desc");
  singleButtonPopUp = root.Find("Single");
  dualbuttonPopUp = root.Find("Dual");
  okButtonText = FindText(root, "Single/Ok/Text");
  yesButtonText = FindText(root, "Dual/Yes/Text");
  noButtonText = FindText(root, "Dual/No/Text");
  for (const auto& [path, handler] : {std::pair{"Single/Ok", &MessagePopUp::OnClickOnOk},
                                      std::pair{"Dual/Yes", &MessagePopUp::OnClickOnYes},
                                      std::pair{"Dual/No", &MessagePopUp::OnClickOnNo}}) {
    Node* found = root.Find(path);
    if (Button* button = found ? found->Get<Button>() : nullptr) Listen(button->onClick, [this, h = handler] { (this->*h)(); });
  }
}

void MessagePopUp::ShowSingleButtonPopUp(std::string message, std::function<void()> callBackMethod,
                                         std::string okButtonMessageText) {
  // Remembered for ExecuteDefaultMethod, which picks its button by it.
  isSinglePopUpShowing = true;
  if (singleButtonPopUp) singleButtonPopUp->SetActive(true);
  if (dualbuttonPopUp) dualbuttonPopUp->SetActive(false);
  if (descText) descText->text = std::move(message);
  if (okButtonText) okButtonText->text = std::move(okButtonMessageText);
  okButtonCallBackMethod = std::move(callBackMethod);
}

void MessagePopUp::ShowDualButtonPopUp(std::string message, std::function<void()> clickYes,
                                       std::function<void()> clickNo, std::string yesText, std::string noText) {
  isSinglePopUpShowing = false;
  if (singleButtonPopUp) singleButtonPopUp->SetActive(false);
  if (dualbuttonPopUp) dualbuttonPopUp->SetActive(true);
  if (descText) descText->text = std::move(message);
  if (yesButtonText) yesButtonText->text = std::move(yesText);
  if (noButtonText) noButtonText->text = std::move(noText);
  yesButtonCallBackMethod = std::move(clickYes);
  noButtonCallBackMethod = std::move(clickNo);
}

void MessagePopUp::Show(const ScreenParameters& parameters) {
  if (parameters.isSingleButton) {
    // The single button takes the yes action and the yes text; the no fields are ignored.
    ShowSingleButtonPopUp(parameters.message, parameters.yesAction, parameters.yesText);
  } else {
    ShowDualButtonPopUp(parameters.message, parameters.yesAction, parameters.noAction, parameters.yesText,
                        parameters.noText);
  }
}

// Plays the click without asking the button lock, so a message can be answered while other buttons
// are locked. The in-game shell, when there is one, removes the screen itself; otherwise the
// screen is hidden, or destroyed if it has no ScreenScript.
void MessagePopUp::Close() {
  PlayClick(Services());
  if (InGameShell* ui = Services().Find<InGameShell>()) {
    ui->DestroyOldScreen(ScreenType());
  } else if (ScreenScript* screen = GetNode().Get<ScreenScript>()) {
    screen->ToggleScreen(false);
  } else {
    GetNode().Destroy();
  }
}

void MessagePopUp::Run(std::function<void()>& action) {
  // Taken out first, so the action runs at most once even if it opens another message.
  std::function<void()> toRun = std::move(action);
  // A moved-from function has no specified content, so it is emptied explicitly.
  action = nullptr;
  if (toRun) toRun();
}

void MessagePopUp::OnClickOnOk() {
  // The action is read after closing, so closing must not free this object at once.
  Close();
  Run(okButtonCallBackMethod);
}

void MessagePopUp::OnClickOnYes() {
  Close();
  // The action not chosen is dropped too, so a later tap on the other button runs nothing.
  noButtonCallBackMethod = nullptr;
  Run(yesButtonCallBackMethod);
}

void MessagePopUp::OnClickOnNo() {
  Close();
  yesButtonCallBackMethod = nullptr;
  Run(noButtonCallBackMethod);
}

void MessagePopUp::ExecuteDefaultMethod() {
  if (isSinglePopUpShowing) {
    OnClickOnOk();
  } else {
    OnClickOnNo();
  }
}

}  // namespace ludo
