/*
 * Checks step scripts that drive the game: how text and JSON lines are parsed into steps, and how
 * those steps run against a world. Parse fills a vector of steps or gives one error with its line
 * number; Run then works through the vector and reaches frames, time and screenshots through the
 * callbacks of a Host. The session fixture sets up such a host over a small one-screen app and
 * records frames, clicks and shots, and some tests swap a callback before they run a script. The
 * last test starts the game itself and lets autoplay finish a match.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/ScriptRunner.h"
#include "engine/InGameManager.h"
#include "ingame_screens/InGameUiManager.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Resources.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

using Kind = ScriptRunner::Step::Kind;

// The error is compared as a whole, so a change of wording fails here as well as a change of rule.
struct BadLine {
  const char* script;
  const char* error;
};

class ScriptRunnerRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptRunnerRejects, NamesTheLineAndTheFault) {
  std::vector<ScriptRunner::Step> steps;
  const ScriptRunner::Result result = ScriptRunner::Parse(GetParam().script, steps);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, GetParam().error);
  // Steps read before the fault are not handed out either: in "tap A\njump B" the tap is good, yet
  // the vector must stay empty.
  EXPECT_TRUE(steps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptRunnerRejects,
    ::testing::Values(BadLine{"tap A\njump B", "line 2: unknown step \"jump\""},
                      BadLine{"wait soon", "line 1: wait needs seconds"},
                      BadLine{"wait 2s", "line 1: wait needs seconds"},
                      BadLine{"wait -1", "line 1: wait needs seconds between 0 and 3600"},
                      BadLine{"# note\n\nwait 1e9", "line 3: wait needs seconds between 0 and 3600"},
                      BadLine{"tap", "line 1: a node path is needed"},
                      BadLine{"shot", "line 1: a file name is needed"},
                      BadLine{"back now", "line 1: back takes nothing"},
                      BadLine{"{\"do\": \"wait\", \"seconds\": \"2\"}", "line 1: wait needs seconds"},
                      BadLine{"{\"do\": 3}", "line 1: unknown step \"\""},
                      BadLine{"{not json", "line 1: not a JSON object"},
                      BadLine{"waitfor Screen/Play", "line 1: waitfor needs a node path and seconds"},
                      BadLine{"waitfor 5", "line 1: waitfor needs a node path and seconds"},
                      BadLine{"waitfor A/B 4000", "line 1: wait needs seconds between 0 and 3600"},
                      BadLine{"autoplay soon", "line 1: autoplay takes a whole seed or off"},
                      BadLine{"autoplay -2", "line 1: autoplay takes a whole seed or off"},
                      BadLine{"autoplay 1.5", "line 1: autoplay takes a whole seed or off"},
                      BadLine{"{\"do\": \"autoplay\", \"seed\": \"7\"}", "line 1: autoplay takes a whole seed or off"},
                      BadLine{"{\"do\": \"waitfor\", \"path\": \"A\"}", "line 1: wait needs seconds"}));

TEST(ScriptRunner, ParsesAutoplayAndWaitFor) {
  std::vector<ScriptRunner::Step> steps;
  const auto result = ScriptRunner::Parse(
      "autoplay\nautoplay 42\nautoplay off\nwaitfor InGame/Ui/Winner Screen 600\n"
      "{\"do\": \"autoplay\", \"seed\": 9}\n{\"do\": \"autoplay\", \"off\": true}\n"
      "{\"do\": \"waitfor\", \"path\": \"A/B\", \"seconds\": 2.5}\n",
      steps);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, Kind::Autoplay);
  EXPECT_TRUE(steps[0].on);
  // A bare autoplay turns play on with seed 1.
  EXPECT_EQ(steps[0].seed, 1u);
  EXPECT_EQ(steps[1].seed, 42u);
  EXPECT_FALSE(steps[2].on);
  EXPECT_EQ(steps[3].kind, Kind::WaitFor);
  // The path may contain spaces, so the last word of a waitfor line is the seconds and all between
  // is the path.
  EXPECT_EQ(steps[3].path, "InGame/Ui/Winner Screen");
  EXPECT_DOUBLE_EQ(steps[3].seconds, 600);
  EXPECT_TRUE(steps[4].on);
  EXPECT_EQ(steps[4].seed, 9u);
  EXPECT_FALSE(steps[5].on);
  EXPECT_EQ(steps[6].path, "A/B");
  EXPECT_DOUBLE_EQ(steps[6].seconds, 2.5);
}

TEST(ScriptRunner, ParsesTextAndJsonLinesAlike) {
  std::vector<ScriptRunner::Step> steps;
  const auto result = ScriptRunner::Parse(
      "# login\ntap Menu/Play\ntype Login/Mobile 98765 43210\n  wait 1.5\nback\nshot out.png\n"
      "{\"do\": \"type\", \"path\": \"Login/Name\", \"text\": \"Asha Rao\"}\n{\"do\": \"shot\", \"file\": \"b.png\"}\n",
      steps);
  ASSERT_TRUE(result.ok) << result.error;
  // Eight lines give seven steps, as the comment line makes none.
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, Kind::Tap);
  EXPECT_EQ(steps[0].path, "Menu/Play");
  // A step keeps its line in the script, not its index, so that errors from Run can name it.
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].path, "Login/Mobile");
  // Here the path ends at the first space and the rest is the text, spaces included; waitfor
  // splits at its last word instead.
  EXPECT_EQ(steps[1].text, "98765 43210");
  EXPECT_DOUBLE_EQ(steps[2].seconds, 1.5);
  EXPECT_EQ(steps[3].kind, Kind::Back);
  // A shot has no field of its own for the file name: it is kept in path.
  EXPECT_EQ(steps[4].path, "out.png");
  EXPECT_EQ(steps[5].text, "Asha Rao");
  EXPECT_EQ(steps[6].path, "b.png");
}

class ScriptRunnerSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shield has the same centre as Hidden, is larger (300 by 200 against 100 by 50) and comes
    // later among the children, so it takes a tap aimed at Hidden.
    ASSERT_TRUE(app.templates.Add("Screen", R"({"name": "Screen", "pos": [270, 480], "size": [540, 960], "children": [
      {"name": "Play", "pos": [0, -200], "size": [200, 80], "image": {}, "button": {}},
      {"name": "Mobile", "pos": [0, 0], "size": [300, 60], "image": {}, "input": {"contentType": "integer"}},
      {"name": "Hidden", "pos": [0, 300], "size": [100, 50], "image": {}, "button": {}},
      {"name": "Shield", "pos": [0, 300], "size": [300, 200], "image": {}}]})"));
    app.world.Instantiate("Screen", app.world.SceneRoot());
    playTaps = app.Find("Screen/Play")->Get<Button>()->onClick.Subscribe([this] { ++clicks; });
    // Returning true lets the script go on; false ends the run with "stopped".
    host.runFrame = [this](double latest) {
      ++frames;
      // The limit comes in seconds. One that is not finite has no count of microseconds, so it
      // becomes NEVER.
      app.RunFrame(std::isfinite(latest) ? SecondsToMicros(latest) : Scheduler::NEVER);
      return true;
    };
    host.now = [this] { return app.Now(); };
    host.screenshot = [this](const std::string& file, std::string&) {
      shots.push_back(file);
      return true;
    };
  }

  // Parse errors and run errors come back in the same form. Each call starts with new steps, so
  // its line numbers begin at 1 again.
  ScriptRunner::Result RunScript(const std::string& script) {
    std::vector<ScriptRunner::Step> steps;
    ScriptRunner::Result parsed = ScriptRunner::Parse(script, steps);
    if (!parsed.ok) return parsed;
    return ScriptRunner::Run(steps, app.world, host);
  }

  // Members are destroyed in reverse order, so app must stay first: the host's callbacks and the
  // button subscription refer to it.
  TestApp app;
  ScriptRunner::Host host;
  int clicks = 0;
  // Counts only frames run by the callback from SetUp; a test that replaces runFrame leaves it
  // unchanged.
  int frames = 0;
  Subscription playTaps;
  std::vector<std::string> shots;
};

TEST_F(ScriptRunnerSession, TapsWaitsTypesAndShootsInOrder) {
  const double start = app.Now();
  const auto result = RunScript("tap Screen/Play\nwait 2\ntap Screen/Play\ntype Screen/Mobile 98a76\nshot one.png\n");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(clicks, 2);
  EXPECT_GE(app.Now() - start, 2.0);
  // The half second of slack covers frames that the other steps need besides the wait of 2.
  EXPECT_LT(app.Now() - start, 2.5);
  // The field's integer content type drops the letter, so 98a76 becomes 9876.
  EXPECT_EQ(app.Find("Screen/Mobile")->Get<InputField>()->GetText(), "9876");
  EXPECT_EQ(shots, std::vector<std::string>{"one.png"});
}

TEST_F(ScriptRunnerSession, WaitZeroStillRunsAFrame) {
  ASSERT_TRUE(RunScript("wait 0").ok);
  EXPECT_EQ(frames, 1);
}

TEST_F(ScriptRunnerSession, StopsAtTheFirstStepThatCannotBeDone) {
  auto missing = RunScript("tap Screen/Play\ntap Screen/Nothing\ntap Screen/Play");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "line 2: no active node at Screen/Nothing");
  // The first tap was made before the fault, and the third was not reached.
  EXPECT_EQ(clicks, 1);

  auto covered = RunScript("tap Screen/Hidden");
  EXPECT_FALSE(covered.ok) << "a tap on something behind another graphic would hit that one";
  EXPECT_NE(covered.error.find("line 1: Screen/Hidden is covered by"), std::string::npos) << covered.error;

  app.Find("Screen/Play")->SetActive(false);
  // An inactive node gives the same error as one that does not exist.
  EXPECT_EQ(RunScript("tap Screen/Play").error, "line 1: no active node at Screen/Play");
  EXPECT_EQ(RunScript("type Screen/Play 1").error, "line 1: no input field at Screen/Play");

  host.screenshot = [](const std::string&, std::string& error) {
    error = "disk full";
    return false;
  };
  // The text the callback puts into error becomes the end of the step's message.
  EXPECT_EQ(RunScript("shot x.png").error, "line 1: screenshot not written: disk full");
}

TEST_F(ScriptRunnerSession, WaitForEndsWhenTheNodeShowsOrFailsAtItsLimit) {
  // The bounds below leave only 0.2 and 0.1 seconds of slack, so idle time has to pass frame by
  // frame, not in one jump.
  app.skipIdleFrames = false;
  Node* hidden = app.Find("Screen/Hidden");
  hidden->SetActive(false);
  const double start = app.Now();
  // The node is shown from inside the frame callback because Run does not return while it waits.
  // The wait must then end near 1.5 seconds, well before its limit of 10.
  host.runFrame = [this, hidden, start](double) {
    app.RunFrame();
    if (app.Now() - start >= 1.5) hidden->SetActive(true);
    return true;
  };
  const auto shown = RunScript("waitfor Screen/Hidden 10");
  ASSERT_TRUE(shown.ok) << shown.error;
  EXPECT_GE(app.Now() - start, 1.5);
  EXPECT_LT(app.Now() - start, 1.7);

  const double again = app.Now();
  EXPECT_EQ(RunScript("waitfor Screen/Nothing 2").error, "line 1: Screen/Nothing did not appear within 2 seconds");
  EXPECT_GE(app.Now() - again, 2.0);
  EXPECT_LT(app.Now() - again, 2.1);
}

// Only shown pictures whose names have no art are reported, each with where it is.
TEST_F(ScriptRunnerSession, NamesShownPicturesThatHaveNoArt) {
  // The maker returns a null picture, yet the name is not reported: being registered is what
  // counts.
  app.resources.AddPicture("Art/Here", [] { return PicturePtr{}; });
  app.Find("Screen/Play")->Get<Image>()->SetSprite("Art/Missing");
  app.Find("Screen/Mobile")->Get<Image>()->SetSprite("Art/Here");
  // This name has no art either, but the node is switched off below and so must not be listed.
  app.Find("Screen/Hidden")->Get<Image>()->SetSprite("Art/Gone");
  app.Find("Screen/Hidden")->SetActive(false);
  EXPECT_EQ(ScriptRunner::MissingPictures(app.world), std::vector<std::string>{"Art/Missing at Screen/Play"});
}

TEST_F(ScriptRunnerSession, EndsWhenTheProgramIsAskedToQuit) {
  host.runFrame = [](double) { return false; };
  EXPECT_EQ(RunScript("wait 5").error, "line 1: stopped");
}

// The autoplayer plays the user's seat of a practice match with the same taps a player makes:
// the user's die is rolled by its button, never by the match's own calls, and the match runs on
// to its result screen; with autoplay off again the die is left alone.
TEST(ScriptAutoplay, PlaysTheUsersSeatByTapsToTheResultScreen) {
  TestApp app;
  app.skipIdleFrames = false;
  RegisterGameParts(app.registry, app.resources, app.templates);
  StartGame(app.world);
  app.RunFrame();
  ASSERT_NE(app.Service<GlobalGameManager>(), nullptr);
  app.Service<GlobalGameManager>()->matchDetails.gameMode = GameMode::OFFLINE;
  app.Service<GlobalGameManager>()->matchDetails.numberOfPlayers = 2;
  app.Service<GlobalGameManager>()->LoadScene(GameScenes::InGame);
  // The scene's manager is not there at once, and the die can be looked up only when the match's
  // nodes exist.
  ASSERT_TRUE(app.RunUntil([&] { return app.Service<InGameManager>() != nullptr; }, 5));
  Node* die = app.Find("InGame/PlayerBoards/PlayerBoard0/dice/Image");
  ASSERT_NE(die, nullptr);
  int rolls = 0;
  const Subscription taps = die->Get<Button>()->onClick.Subscribe([&rolls] { ++rolls; });
  ScriptRunner::Host host{[&app](double) {
                            app.RunFrame();
                            return true;
                          },
                          [&app] { return app.Now(); }, [](const std::string&, std::string&) { return true; }};
  std::vector<ScriptRunner::Step> steps;
  // These 12 seconds are the control: without them, rolls counted later could come from something
  // other than autoplay.
  ASSERT_TRUE(ScriptRunner::Parse("autoplay off\nwait 12", steps).ok);
  ASSERT_TRUE(ScriptRunner::Run(steps, app.world, host).ok);
  EXPECT_EQ(rolls, 0) << "nothing taps the die while autoplay is off";

  ASSERT_TRUE(ScriptRunner::Parse("autoplay 11\nwaitfor InGame/InGameUi/Layers/Layer1/WinnerScreen 3000", steps).ok);
  const ScriptRunner::Result played = ScriptRunner::Run(steps, app.world, host);
  ASSERT_TRUE(played.ok) << played.error;
  EXPECT_GT(rolls, 5);
  // The screen alone is not enough: the match must also have recorded at least one winner.
  ASSERT_TRUE(app.Service<GlobalGameManager>()->matchDetails.winnersList.has_value());
  EXPECT_FALSE(app.Service<GlobalGameManager>()->matchDetails.winnersList->empty());
}

}  // namespace
}  // namespace ludo
