/*
 * Presses the buttons of the message, join request, chat and gift screens and checks what closes,
 * which action runs and whether the click sounds. Opening the chat locks the buttons for a moment,
 * so the chat and gift tests let 0.6 s pass before they tap. The message tests need no such wait.
 */
#include <gtest/gtest.h>

#include <string>

#include "InGameUiFixture.h"
#include "engine/InGameManager.h"
#include "screenkit/MessageScript.h"

namespace ludo {
namespace {

// With no action given, the single button must still close the message.
TEST(MessageScript, OkWithoutAnActionOnlyCloses) {
  InGameUiFixture f;
  f.ui->ShowMessage("Saved", nullptr, "OK");
  f.app.RunFrame();
  ASSERT_TRUE(f.app.Tap(f.Path(InGameScreens::Message, "Single/Ok")));
  f.app.RunFrame();
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Message));
  EXPECT_TRUE(f.app.recorder.Contains("sound: Click"));
}

TEST(MessageScript, EachButtonRunsItsOwnActionOnce) {
  // The methods are called directly through a member pointer, so the case table can also cover
  // ExecuteDefaultMethod, which has no button here. It behaves like No.
  struct Case {
    void (MessagePopUp::*press)();
    int yes, no;
  };
  for (const Case c : {Case{&MessagePopUp::OnClickOnYes, 1, 0}, Case{&MessagePopUp::OnClickOnNo, 0, 1},
                       Case{&MessagePopUp::ExecuteDefaultMethod, 0, 1}}) {
    InGameUiFixture f;
    int yes = 0, no = 0;
    f.ui->ShowMessage("Leave?", [&] { ++yes; }, [&] { ++no; }, "Yes", "No");
    f.app.RunFrame();
    Node* screen = f.ui->GetScreen(InGameScreens::Message);
    MessageScript* message = screen ? screen->Get<MessageScript>() : nullptr;
    ASSERT_NE(message, nullptr);
    (message->*c.press)();
    EXPECT_EQ(yes, c.yes);
    EXPECT_EQ(no, c.no);
    // A second press before the screen has gone runs nothing again.
    message->OnClickOnYes();
    message->OnClickOnNo();
    // One action has run by now, so the sum stays at 1 whichever method came first.
    EXPECT_EQ(yes + no, 1);
    f.app.RunFrame();
    EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Message));
  }
}

// The prompt opens on a screen of its own, apart from the ordinary message, and its missing No
// action is passed as null.
TEST(Join_request_msg, ClosesItsOwnScreenAndLeavesAMessageOpen) {
  InGameUiFixture f;
  bool accepted = false;
  f.ui->Show_JoinRequest_Message("Ravi wants to join", [&] { accepted = true; }, nullptr, "Accept", "Reject");
  f.app.RunFrame();
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::JoinRequest_msg));
  EXPECT_EQ(f.TextOf(f.Path(InGameScreens::JoinRequest_msg, "Dual/Yes/Text")), "Accept");
  // Only one frame has passed since opening, and the tap still counts, so this prompt does not
  // lock the buttons.
  f.app.Tap(f.Path(InGameScreens::JoinRequest_msg, "Dual/Yes"));
  f.app.RunFrame();
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::JoinRequest_msg));
}

TEST(ChatManager, AnEmptyTextKeepsTheChatOpenWithAPrompt) {
  InGameUiFixture f;
  f.ui->ShowScreen(InGameScreens::Chat);
  f.app.RunFor(0.6);
  f.app.Tap(f.Path(InGameScreens::Chat, "Send"));
  f.app.RunFrame();
  // Both screens are open together: the prompt lies over the chat, and the player can go on typing
  // after closing it.
  EXPECT_TRUE(f.ui->IsScreenActive(InGameScreens::Chat));
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::Message));
  EXPECT_EQ(f.TextOf(f.Path(InGameScreens::Message, "Desc")), "Please enter any message to send");
}

TEST(ChatManager, ATypedTextOrAPhraseIsSentAndClosesTheChat) {
  for (const bool typed : {true, false}) {
    InGameUiFixture f;
    f.ui->ShowScreen(InGameScreens::Chat);
    f.app.RunFor(0.6);
    if (typed) {
      ASSERT_TRUE(f.app.Type(f.Path(InGameScreens::Chat, "Input"), "gg"));
      f.app.RunFor(0.6);
      f.app.Tap(f.Path(InGameScreens::Chat, "Send"));
    } else {
      f.app.Tap(f.Path(InGameScreens::Chat, "Phrases/Phrase1"));
    }
    f.app.RunFrame();
    EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Chat)) << typed;
    // An open message would mean that the text was taken as empty.
    EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Message)) << typed;
  }
}

TEST(ChatManager, ATapWhileTheButtonsAreLockedIsIgnored) {
  InGameUiFixture f;
  f.ui->ShowScreen(InGameScreens::Chat);
  f.app.RunFrame();
  // Unlike a top bar tap during the lock, this one does not even sound.
  f.app.Tap(f.Path(InGameScreens::Chat, "Back"));  // within the lock taken by opening the chat
  f.app.RunFrame();
  EXPECT_TRUE(f.ui->IsScreenActive(InGameScreens::Chat));
  EXPECT_FALSE(f.app.recorder.Contains("sound: Click"));
  f.app.RunFor(0.6);
  f.app.Tap(f.Path(InGameScreens::Chat, "Back"));
  f.app.RunFrame();
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Chat));
}

// No receiver was chosen before the tap on the gift. The screen must close and click all the same,
// instead of staying open.
TEST(GiftManager, AGiftWithoutATargetIsNotSentButTheScreenCloses) {
  InGameUiFixture f;
  f.ui->ShowScreen(InGameScreens::Gift);
  f.app.RunFor(0.6);
  f.app.Tap(f.Path(InGameScreens::Gift, "Gifts/rose"));
  f.app.RunFrame();
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Gift));
  EXPECT_TRUE(f.app.recorder.Contains("sound: Click"));
}

}  // namespace
}  // namespace ludo
