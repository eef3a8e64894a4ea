#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

#include "SdlFixture.h"
#include "app/GameParts.h"
#include "app/NodeRenderer.h"
#include "app/Screenshot.h"
#include "app/SdlWindow.h"
#include "app/SeatAutoplay.h"
#include "app/art/ArtCatalog.h"
#include "app/art/Palette.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "engine/DiceVerifier.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "host/Digest.h"
#include "ingame_screens/MatchResult.h"
#include "ingame_screens/InGameUiManager.h"
#include "menu/MainMenuController.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

constexpr const char* MENU = "MainMenu/Canvas/Layer1/";
constexpr const char* SUB_SCREENS = "MainMenu/Canvas/Layer1/Registration/Layer/";
constexpr const char* GUEST_LOGIN_OK = R"({"status":1,"message":"Login successfully","result":{"userId":"41",
  "name":"Guest512","mainWallet":"100.00","lastSpinDate":"0000-00-00 00:00:00","totalWin":0}})";

Vec2 MinOf(const Rect& r) { return {r.center.x - r.size.x / 2, r.center.y - r.size.y / 2}; }
Vec2 MaxOf(const Rect& r) { return {r.center.x + r.size.x / 2, r.center.y + r.size.y / 2}; }

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float SLACK = 1;
  return MinOf(inner).x >= MinOf(outer).x - SLACK && MinOf(inner).y >= MinOf(outer).y - SLACK &&
         MaxOf(inner).x <= MaxOf(outer).x + SLACK && MaxOf(inner).y <= MaxOf(outer).y + SLACK;
}

// A preference-store file of the test's own, gone again afterwards.
struct TempStore {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("ludo-screens-" + std::to_string(::getpid()) + ".db");
  TempStore() { std::filesystem::remove(path); }
  ~TempStore() { std::filesystem::remove(path); }
};

// The whole game as the program starts it, on the real store and the manual clock, with the
// server's answers programmed per path; drawn by the real renderer under the offscreen driver
// and read back from a PNG screenshot.
class GameScreenshot : public SdlCanvas {
 protected:
  void SetUp() override {
    SdlCanvas::SetUp();
    for (const char* path : {"/getMaintainance", "/getSettings", "/getGameVersion", "/getplayerProgress"})
      app.http.AnswerAfter(path, 0, 200, R"({"status":1,"success":1,"result":[]})");
    app.http.AnswerAfter("/login", 0, 200, GUEST_LOGIN_OK);
    app.http.AnswerAfter("/getsociallink", 0, 200, R"({"status":true,"result":{"youtube_url":"https://yt.example"}})");
    RegisterGameParts(app.registry, app.resources, app.templates);
    RegisterArt(app.resources);
    StartGame(app.world);
  }

  std::unique_ptr<PngImage> Shot() {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("ludo-screen-" + std::to_string(::getpid()) + ".png")).string();
    const Letterbox box = window->DrawableBox();
    renderer->Draw(app.world, box, true);
    std::string error;
    EXPECT_TRUE(SaveScreenshot(window->Renderer(), box, file, error)) << error;
    auto image = std::make_unique<PngImage>(file);
    std::filesystem::remove(file);
    return image;
  }

  // The pixel under a point of the 540 x 960 logical screen.
  static SDL_Color At(const PngImage& image, float x, float y) {
    const float scale = static_cast<float>(image.Width()) / World::SCREEN_WIDTH;
    return image.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
  }

  // The text node exists, is shown with the expected string inside its container's rectangle,
  // and its glyphs were drawn: inside its rectangle some pixels carry the text's colour and
  // others the ground between the letters.
  static void ExpectTextShown(const PngImage& image, const Node* node, const std::string& expected,
                              const Node& container) {
    ASSERT_NE(node, nullptr) << expected;
    const Text* text = node->Get<Text>();
    ASSERT_NE(text, nullptr) << node->Path();
    EXPECT_EQ(text->text, expected) << node->Path();
    EXPECT_TRUE(node->ActiveInHierarchy()) << node->Path();
    const Rect rect = node->WorldRect();
    EXPECT_TRUE(Inside(rect, container.WorldRect())) << node->Path() << " lies outside " << container.Path();
    int ink = 0;
    int ground = 0;
    for (float y = MinOf(rect).y; y < MaxOf(rect).y; y += 1)
      for (float x = MinOf(rect).x; x < MaxOf(rect).x; x += 1) {
        const bool isInk = Near(At(image, x, y), static_cast<int>(text->color.r * 255), static_cast<int>(text->color.g * 255),
                                static_cast<int>(text->color.b * 255), 40);
        (isInk ? ink : ground) += 1;
      }
    EXPECT_GE(ink, 15) << "the glyphs of \"" << expected << "\" at " << node->Path() << " were not drawn";
    EXPECT_GT(ground, ink) << node->Path() << " is a block of its text colour, not letters";
  }

  // Pixels of the text's colour in the bands just above and below its rectangle, where a line
  // that wrapped or overflowed would spill.
  static int InkJustOutside(const PngImage& image, const Node& node, float band) {
    const Text* text = node.Get<Text>();
    const Rect rect = node.WorldRect();
    int ink = 0;
    for (float y : {MinOf(rect).y - band, MaxOf(rect).y}) {
      for (float dy = 0; dy < band; dy += 1)
        for (float x = MinOf(rect).x; x < MaxOf(rect).x; x += 1)
          ink += Near(At(image, x, y + dy), static_cast<int>(text->color.r * 255), static_cast<int>(text->color.g * 255),
                      static_cast<int>(text->color.b * 255), 40) ? 1 : 0;
    }
    return ink;
  }

  // The leftmost and rightmost columns inside the node's rectangle that hold the text's colour.
  static std::pair<float, float> InkColumns(const PngImage& image, const Node& node) {
    const Text* text = node.Get<Text>();
    const Rect rect = node.WorldRect();
    float left = MaxOf(rect).x;
    float right = MinOf(rect).x;
    for (float y = MinOf(rect).y; y < MaxOf(rect).y; y += 1)
      for (float x = MinOf(rect).x; x < MaxOf(rect).x; x += 1)
        if (Near(At(image, x, y), static_cast<int>(text->color.r * 255), static_cast<int>(text->color.g * 255),
                 static_cast<int>(text->color.b * 255), 40)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return {left, right};
  }

  // The contrast ratio of two colours as the web's accessibility rules define it (1 to 21).
  static double Contrast(SDL_Color a, SDL_Color b) {
    auto luminance = [](SDL_Color c) {
      auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }

  // The seat colour closest to the pixel, so that shading over a yard does not matter.
  static int NearestSeatColor(SDL_Color c) {
    int best = -1;
    float bestDistance = 1e9f;
    for (int s = 0; s < 4; ++s) {
      const Color seat = palette::SEAT_COLORS[static_cast<std::size_t>(s)];
      const float dr = static_cast<float>(c.r) - seat.r * 255;
      const float dg = static_cast<float>(c.g) - seat.g * 255;
      const float db = static_cast<float>(c.b) - seat.b * 255;
      if (const float distance = dr * dr + dg * dg + db * db; distance < bestDistance) {
        bestDistance = distance;
        best = s;
      }
    }
    return best;
  }

  // Taps the node and lets its screen change and tweens finish.
  void TapAndSettle(const std::string& path) {
    ASSERT_TRUE(app.Tap(path)) << path;
    app.RunFor(0.8);
  }

  void SignInAsGuest() {
    ASSERT_TRUE(app.RunUntil([this] { return app.Find(std::string(SUB_SCREENS) + "Login") != nullptr; }, 10));
    app.RunFor(0.8);
    TapAndSettle(std::string(SUB_SCREENS) + "Login/Google");
    ASSERT_TRUE(app.RunUntil([this] {
      const MainMenuController* menu = app.Service<MainMenuController>();
      return menu && menu->IsScreenActive(MainMenuScreens::MainMenu);
    }, 10));
    app.RunFor(1);
  }

  // From the home screen to a four-player practice board in the chosen colour, by taps.
  void OpenPractice(int color) {
    SignInAsGuest();
    StartPractice(color);
  }

  void StartPractice(int color) {
    TapAndSettle(std::string(MENU) + "MainMenu/offline");
    const std::string setup = std::string(MENU) + "OfflineColorSelection/";
    TapAndSettle(setup + "Choices/PlayerCount/player4");
    TapAndSettle(setup + "Choices/Colors/Color" + std::to_string(color));
    TapAndSettle(setup + "Footer/Play");
    ASSERT_TRUE(app.RunUntil([&] { return app.Service<InGameManager>() != nullptr; }, 10));
    app.RunFor(1.5);
  }

  // Plays on, the user's seat through the autoplayer's taps, the others by the computer.
  void PlayFor(double seconds) {
    SeatAutoplay autoplay(5);
    app.skipIdleFrames = false;
    const double end = app.Now() + seconds;
    while (app.Now() < end || autoplay.IsPressing()) {
      autoplay.BeforeFrame(app.world);
      app.RunFrame();
    }
  }

  // Mean colour and the share of grey pixels inside the circle inscribed in the rectangle.
  struct Disc {
    float r = 0, g = 0, b = 0;
    float greyShare = 0;
  };
  static Disc SampleDisc(const PngImage& image, const Rect& rect) {
    Disc disc;
    int samples = 0;
    int grey = 0;
    const float radius = std::min(rect.size.x, rect.size.y) * 0.42f;
    for (float dy = -radius; dy <= radius; dy += 1)
      for (float dx = -radius; dx <= radius; dx += 1) {
        if (dx * dx + dy * dy > radius * radius) continue;
        const SDL_Color c = At(image, rect.center.x + dx, rect.center.y + dy);
        disc.r += c.r;
        disc.g += c.g;
        disc.b += c.b;
        grey += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 20 ? 1 : 0;
        ++samples;
      }
    if (samples == 0) return disc;
    disc.r /= static_cast<float>(samples);
    disc.g /= static_cast<float>(samples);
    disc.b /= static_cast<float>(samples);
    disc.greyShare = static_cast<float>(grey) / static_cast<float>(samples);
    return disc;
  }

  // Opens the result screen of the practice match as if the seats had finished in this order.
  Node* ShowResult(const std::array<std::size_t, 4>& order) {
    const auto& seats = app.Service<InGameManager>()->GetAllPlayers();
    std::vector<std::string> winners;
    for (std::size_t s : order) winners.push_back(seats[s]->playerDetails.userId);
    app.Service<GlobalGameManager>()->matchDetails.winnersList = winners;
    app.Service<InGameManager>()->ShowWinnerScreen();
    auto resultScreen = [this] {
      const InGameUiManager* ui = app.Service<InGameUiManager>();
      return ui ? ui->GetScreen(InGameScreens::WinnerScreen) : nullptr;
    };
    EXPECT_TRUE(app.RunUntil([&] { return resultScreen() != nullptr; }, 5));
    app.RunFor(1);
    return resultScreen();
  }

  TempStore store;
  TestApp app{std::string(LUDO_SOURCE_DIR) + "/assets/templates", store.path.string()};
};

struct ModeButton {
  const char* node;
  const char* text;
};

struct SmallPrint {
  const char* node;
  const char* text;
};

// The sign-in form's small print: each line's letters stay inside their own place with clear
// ground above and below, so no line wraps into or touches the next.
TEST_F(GameScreenshot, SignInFormLinesDoNotTouch) {
  ASSERT_TRUE(app.RunUntil([this] { return app.Find(std::string(SUB_SCREENS) + "Login") != nullptr; }, 10));
  app.RunFor(0.8);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* group = app.Find(std::string(SUB_SCREENS) + "Login/or");
  ASSERT_NE(group, nullptr);
  for (const SmallPrint& line : {SmallPrint{"tp", "I accept the Terms and Conditions"}, SmallPrint{"ua", "User Agreement"},
                                 SmallPrint{"p", "Privacy"}}) {
    Node* button = group->Find(line.node);
    ASSERT_NE(button, nullptr) << line.node;
    Node* text = button->Find("Text");
    ExpectTextShown(*image, text, line.text, *button);
    EXPECT_EQ(InkJustOutside(*image, *text, 3), 0) << "\"" << line.text << "\" spills out of its line";
  }
}

// The terms box shows a tick exactly while the terms count as accepted: ticked at first, so the
// sign-up goes on to the field checks; one tap empties the box, and then the sign-up is refused.
TEST_F(GameScreenshot, TheTermsBoxShowsATickWhileTheTermsAreAccepted) {
  ASSERT_TRUE(app.RunUntil([this] { return app.Find(std::string(SUB_SCREENS) + "Login") != nullptr; }, 10));
  app.RunFor(0.8);
  TapAndSettle(std::string(SUB_SCREENS) + "Login/Register");
  const std::string form = std::string(SUB_SCREENS) + "Registration/";
  Node* box = app.Find(form + "or/Terms");
  ASSERT_NE(box, nullptr);
  auto message = [this] {
    Node* shown = app.Service<MainMenuController>()->GetScreen(MainMenuScreens::Message);
    Node* desc = shown ? shown->Find("Desc") : nullptr;
    return desc ? desc->Get<Text>()->text : std::string();
  };
  auto ticked = [&](const PngImage& image) {
    const Rect rect = box->WorldRect();
    int green = 0;
    for (float y = MinOf(rect).y + 8; y < MaxOf(rect).y - 8; y += 1)
      for (float x = MinOf(rect).x + 8; x < MaxOf(rect).x - 8; x += 1) {
        const SDL_Color c = At(image, x, y);
        green += c.g > c.r + 60 && c.g > c.b + 60 ? 1 : 0;
      }
    return green > 100;
  };
  auto first = Shot();
  ASSERT_TRUE(first->Ok());
  EXPECT_TRUE(ticked(*first)) << "accepted at first, so the box shows its tick";
  TapAndSettle(form + "Submit");
  EXPECT_EQ(message(), "Please enter user name") << "accepted terms pass their check";
  app.Service<MainMenuController>()->DestroyScreen(MainMenuScreens::Message);
  app.RunFor(0.6);

  TapAndSettle(form + "or/Terms");
  auto second = Shot();
  ASSERT_TRUE(second->Ok());
  EXPECT_FALSE(ticked(*second)) << "refused terms show an empty box";
  TapAndSettle(form + "Submit");
  EXPECT_EQ(message(), "Please accept Terms and Conditions");
}

// The sign-in, sign-up and OTP screens wear the home screen's look: its background round a panel,
// every control drawn from the game's art rather than a flat patch, the title in the header.
TEST_F(GameScreenshot, AccountScreensWearTheHomeLook) {
  app.http.AnswerAfter("/sendotp", 0, 200, R"({"success":1})");
  ASSERT_TRUE(app.RunUntil([this] { return app.Find(std::string(SUB_SCREENS) + "Login") != nullptr; }, 10));
  app.RunFor(0.8);
  struct Screen {
    const char* name;
    const char* title;
  };
  for (const Screen screen : {Screen{"Login", "Log In"}, Screen{"Registration", "Sign Up"}, Screen{"OTP_Verification", "Verify OTP"}}) {
    SCOPED_TRACE(screen.name);
    if (std::string(screen.name) == "Registration") TapAndSettle(std::string(SUB_SCREENS) + "Login/Register");
    if (std::string(screen.name) == "OTP_Verification") {
      TapAndSettle(std::string(SUB_SCREENS) + "Registration/Login");
      ASSERT_TRUE(app.Type(std::string(SUB_SCREENS) + "Login/Bg/Mobile", "9876543210"));
      app.RunFor(0.6);
      TapAndSettle(std::string(SUB_SCREENS) + "Login/Submit");
      app.RunFor(1);
    }
    Node* root = app.Find(std::string(SUB_SCREENS) + screen.name);
    ASSERT_NE(root, nullptr);
    auto image = Shot();
    ASSERT_TRUE(image->Ok());
    ExpectTextShown(*image, root->Find("Title"), screen.title, *root);
    const SDL_Color ground = At(*image, 20, 700);
    EXPECT_GT(ground.b, ground.g + 30) << "the menu's night-blue ground, not a plain page";
    std::vector<Node*> controls;
    std::function<void(Node&)> collect = [&](Node& node) {
      if (node.Get<Button>() || node.Get<InputField>()) controls.push_back(&node);
      for (const auto& child : node.Children()) collect(*child);
    };
    collect(*root);
    ASSERT_GT(controls.size(), 3u);
    for (Node* control : controls) {
      // The code field the keypad fills is no control of its own.
      if (control->WorldRect().size.x < 20) continue;
      const Image* look = control->Get<Image>();
      ASSERT_NE(look, nullptr) << control->Path();
      // Links are letters on the ground; every other control is drawn from a picture.
      if (look->color.a == 0) continue;
      EXPECT_TRUE(look->picture || !look->spriteName.empty()) << control->Path() << " is a flat patch of colour";
    }
  }
}

TEST_F(GameScreenshot, HomeAfterGuestSignInShowsTheModeButtonsTexts) {
  SignInAsGuest();
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* home = app.Find(std::string(MENU) + "MainMenu");
  ASSERT_NE(home, nullptr);
  for (const ModeButton& button : {ModeButton{"online2", "PLAY ONLINE"}, ModeButton{"play_with_friends", "PLAY WITH FRIENDS"},
                                   ModeButton{"offline", "PRACTICE VS COMPUTER"}, ModeButton{"localplayer", "PASS AND PLAY"}}) {
    Node* node = home->Find(button.node);
    ASSERT_NE(node, nullptr) << button.node;
    EXPECT_TRUE(Inside(node->WorldRect(), home->WorldRect())) << button.node << " is off the screen";
    ExpectTextShown(*image, node->Find("Text"), button.text, *node);
    const auto [left, right] = InkColumns(*image, *node->Find("Text"));
    EXPECT_GE(left - MinOf(node->WorldRect()).x, 24) << button.node << " runs to its button's left edge";
    EXPECT_GE(MaxOf(node->WorldRect()).x - right, 24) << button.node << " runs to its button's right edge";
  }
  ExpectTextShown(*image, home->Find("TopBar/UserName"), "Guest512", *home->Find("TopBar"));
  // The spin label sits at the height of the labels beside it.
  const float spin = home->Find("BottomBar/spin/Text")->WorldPosition().y;
  for (const char* name : {"tournament", "leaderboard", "notification", "LudoMenu"})
    EXPECT_NEAR(home->Find(std::string("BottomBar/") + name + "/Text")->WorldPosition().y, spin, 1) << name;
}

// The online table choice names the table size the home screen chose beside its one-line title,
// and the timed rooms show their captions and durations legibly inside their rows.
TEST_F(GameScreenshot, OnlineSetupTitleSizeAndRoomRowsAreReadable) {
  app.http.AnswerAfter("/getRoomDetails", 0, 200, R"({"status":1,"result":[
      {"roomId":"t2","roomTitle":"Timed","entryFee":10,"commision":10,"playerCount":1,"RoomTime":"300","RoomType":"timer",
       "isPrivate":"No","players":2}]})");
  SignInAsGuest();
  TapAndSettle(std::string(MENU) + "MainMenu/BottomBar/LudoMenu");
  TapAndSettle(std::string(MENU) + "LudoMenu/timer_game2");
  app.RunFor(1);
  Node* setup = app.Find(std::string(MENU) + "ColorSelection");
  ASSERT_NE(setup, nullptr);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* bar = setup->Find("TopBar");
  Node* header = bar->Find("Header");
  Node* size = bar->Find("PlayerLogo");
  ExpectTextShown(*image, header, "Online Tournament", *bar);
  ExpectTextShown(*image, size, "2 PLAYERS", *bar);
  EXPECT_EQ(InkJustOutside(*image, *header, 4), 0) << "the title wraps onto a second line";
  const auto [titleLeft, titleRight] = InkColumns(*image, *header);
  const auto [sizeLeft, sizeRight] = InkColumns(*image, *size);
  const bool apartSideways = titleRight < sizeLeft || sizeRight < titleLeft;
  const bool apartUpDown = MaxOf(header->WorldRect()).y <= MinOf(size->WorldRect()).y ||
                           MaxOf(size->WorldRect()).y <= MinOf(header->WorldRect()).y;
  EXPECT_TRUE(apartSideways || apartUpDown) << "the title and the table size overlap";
  EXPECT_FALSE(setup->Find("Choices/PlayerCount/player3")->ActiveInHierarchy());

  Node* row = setup->Find("RoomPanel/TimerList/Content/Room0");
  ASSERT_NE(row, nullptr);
  ExpectTextShown(*image, row->Find("time"), "5m 0s", *row);
  const auto [timeLeft, timeRight] = InkColumns(*image, *row->Find("time"));
  // The row's rounded end lies inside its rectangle.
  EXPECT_LE(timeRight, MaxOf(row->WorldRect()).x - 16) << "the duration runs past its row";
  EXPECT_GE(timeLeft, MaxOf(row->Find("time_img")->WorldRect()).x + 3) << "the duration runs into its clock";
  for (const char* caption : {"EntryCaption", "WinCaption"}) {
    Node* node = row->Find(caption);
    const Text* text = node->Get<Text>();
    const SDL_Color ink{static_cast<Uint8>(text->color.r * 255), static_cast<Uint8>(text->color.g * 255),
                        static_cast<Uint8>(text->color.b * 255), 255};
    // The ground just left of the letters, inside the row.
    const auto [left, right] = InkColumns(*image, *node);
    const SDL_Color ground = At(*image, left - 6, node->WorldPosition().y);
    EXPECT_GE(Contrast(ink, ground), 3.0) << caption << " is hard to read on its row";
  }
}

struct CornerCase {
  int chosen;
  std::array<int, 4> corners;  // colour seen at the bottom-left, top-left, top-right, bottom-right
};

class PracticeBoardScreenshot : public GameScreenshot, public ::testing::WithParamInterface<CornerCase> {};

// The chosen colour sits at the bottom left; seats 1 and 3 own the top-left and bottom-right
// yards, so the colours follow clockwise. The yard each seat's tokens wait in has their colour,
// and every seat's panel shows its player's name.
TEST_P(PracticeBoardScreenshot, MidMatchShowsTheSeatColoursInTheirCornersAndTheNames) {
  OpenPractice(GetParam().chosen);
  ASSERT_NE(app.Service<InGameManager>(), nullptr);
  PlayFor(20);
  ASSERT_NE(app.Service<InGameManager>(), nullptr);
  ASSERT_FALSE(app.Service<InGameManager>()->IsGameEnded());
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* board = app.Find("InGame/Board");
  ASSERT_NE(board, nullptr);
  const Rect rect = board->WorldRect();
  const float side = MaxOf(rect).x - MinOf(rect).x;
  // Near each outer corner of the board, where no token, glow or panel covers a yard.
  const std::array<Vec2, 4> fractions{{{0.03f, 0.97f}, {0.03f, 0.03f}, {0.97f, 0.03f}, {0.97f, 0.97f}}};
  for (std::size_t q = 0; q < 4; ++q) {
    const SDL_Color c = At(*image, MinOf(rect).x + fractions[q].x * side, MinOf(rect).y + fractions[q].y * side);
    EXPECT_EQ(NearestSeatColor(c), GetParam().corners[q])
        << "corner " << q << " is " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  const auto& seats = app.Service<InGameManager>()->GetAllPlayers();
  for (std::size_t s = 0; s < seats.size(); ++s) {
    ASSERT_NE(seats[s], nullptr) << "seat " << s;
    const std::string panel = "InGame/PlayerBoards/PlayerBoard" + std::to_string(s);
    ExpectTextShown(*image, app.Find(panel + "/UserName"), seats[s]->playerDetails.userName, *app.Find(panel + "/Bg"));
  }
}

INSTANTIATE_TEST_SUITE_P(Colors, PracticeBoardScreenshot,
                         ::testing::Values(CornerCase{0, {0, 1, 2, 3}}, CornerCase{2, {2, 3, 0, 1}}));

TEST_F(GameScreenshot, LeaveQuestionPopsUpOverTheBoardWithYesAndNo) {
  OpenPractice(0);
  TapAndSettle("InGame/InGameUi/TopBar/back");
  const InGameUiManager* ui = app.Service<InGameUiManager>();
  Node* message = ui ? ui->GetScreen(InGameScreens::Message) : nullptr;
  ASSERT_NE(message, nullptr);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* panel = message->Find("Panel");
  ASSERT_NE(panel, nullptr);
  ExpectTextShown(*image, message->Find("Desc"), "Are you sure you wants to exit?", *panel);
  ExpectTextShown(*image, message->Find("Dual/Yes/Text"), "Yes", *message->Find("Dual/Yes"));
  ExpectTextShown(*image, message->Find("Dual/No/Text"), "No", *message->Find("Dual/No"));
  EXPECT_TRUE(Inside(message->Find("Dual/Yes")->WorldRect(), panel->WorldRect()));
  EXPECT_TRUE(Inside(message->Find("Dual/No")->WorldRect(), panel->WorldRect()));
  // Over the board: the panel's own colour shows where the board lies beneath it.
  Node* board = app.Find("InGame/Board");
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(Inside(panel->WorldRect(), board->WorldRect()));
  const Vec2 corner = MinOf(panel->WorldRect());
  EXPECT_TRUE(Near(At(*image, corner.x + 30, corner.y + 30), 0xFF, 0xF8, 0xE1, 24));
}

// A chat line pops up over its sender's seat in letters that stand out from the bubble.
TEST_F(GameScreenshot, ChatBubbleShowsItsTextOverTheSendersSeat) {
  OpenPractice(0);
  InGameManager* match = app.Service<InGameManager>();
  ASSERT_NE(match, nullptr);
  const std::string sender = match->GetAllPlayers()[2]->playerDetails.userId;
  match->ShowMessageAndChat(sender, sender, "m", "Well played!");
  app.RunFor(0.6);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* bubble = app.Find("InGame/PlayerBoards/PlayerBoard2/Message");
  ASSERT_NE(bubble, nullptr);
  ASSERT_TRUE(bubble->ActiveInHierarchy());
  ExpectTextShown(*image, bubble->Find("Text"), "Well played!", *bubble);
}

TEST_F(GameScreenshot, ResultScreenListsTheFinishersInRankOrder) {
  OpenPractice(0);
  ASSERT_NE(app.Service<InGameManager>(), nullptr);
  const auto& seats = app.Service<InGameManager>()->GetAllPlayers();
  // The finishing order of a match the user came third in.
  const std::array<std::size_t, 4> order{2, 1, 0, 3};
  Node* screen = ShowResult(order);
  ASSERT_NE(screen, nullptr);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  ExpectTextShown(*image, screen->Find("Heading"), "Better Luck", *screen->Find("Panel"));
  for (std::size_t i = 0; i < order.size(); ++i) {
    Node* row = screen->Find("OfflinePanel/Rows/Row" + std::to_string(i));
    ASSERT_NE(row, nullptr);
    ExpectTextShown(*image, row->Find("Rank"), std::to_string(i + 1), *row);
    ExpectTextShown(*image, row->Find("Name"), seats[order[i]]->playerDetails.userName, *row);
  }
}

// The user's seat shows the user's own picture, every computer seat a friendly avatar of its
// own: colourful rather than a grey disc, none the user's, and no two alike.
TEST_F(GameScreenshot, PracticeSeatsShowTheUsersPictureAndDistinctAvatars) {
  SignInAsGuest();
  const PicturePtr own = app.resources.GetPicture("user_icon/avatar_5");
  ASSERT_NE(own, nullptr);
  app.Service<GlobalGameManager>()->userProfileSprite = own;
  StartPractice(0);
  ASSERT_NE(app.Service<InGameManager>(), nullptr);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  const auto& seats = app.Service<InGameManager>()->GetAllPlayers();
  std::vector<Disc> computers;
  for (std::size_t s = 0; s < seats.size(); ++s) {
    ASSERT_NE(seats[s], nullptr) << "seat " << s;
    Node* photo = app.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(s) + "/PhotoBG/Photo");
    ASSERT_NE(photo, nullptr) << "seat " << s;
    const Disc disc = SampleDisc(*image, photo->WorldRect());
    EXPECT_LT(disc.greyShare, 0.5f) << "seat " << s << " shows a grey disc";
    const PicturePtr shown = photo->Get<Image>()->picture;
    ASSERT_NE(shown, nullptr) << "seat " << s;
    if (seats[s]->IsMe()) {
      EXPECT_EQ(shown, own) << "the user's seat shows the user's picture";
    } else {
      EXPECT_NE(shown->name, own->name) << "computer seat " << s << " wears the user's avatar";
      computers.push_back(disc);
    }
  }
  ASSERT_EQ(computers.size(), 3u);
  for (std::size_t a = 0; a < computers.size(); ++a)
    for (std::size_t b = a + 1; b < computers.size(); ++b) {
      const float distance = std::abs(computers[a].r - computers[b].r) + std::abs(computers[a].g - computers[b].g) +
                             std::abs(computers[a].b - computers[b].b);
      EXPECT_GT(distance, 30) << "computer seats " << a << " and " << b << " look alike";
    }
}

struct OutcomeCase {
  const char* what;
  std::array<std::size_t, 4> order;  // seats in finishing order; seat 0 is the user's
  const char* heading;
  const char* result;
  bool won;
};

class ResultScreenScreenshot : public GameScreenshot, public ::testing::WithParamInterface<OutcomeCase> {};

// The result panel of a practice match: a ribbon coloured by the outcome under the heading,
// confetti round the panel only for a win, rays glowing behind a gold crown, and the finishing
// order on plates (orange for first place) with rank medals and the players' pictures.
TEST_P(ResultScreenScreenshot, DressesTheOutcomeAroundReadableRows) {
  const OutcomeCase& c = GetParam();
  OpenPractice(0);
  ASSERT_NE(app.Service<InGameManager>(), nullptr);
  const auto seats = app.Service<InGameManager>()->GetAllPlayers();
  Node* screen = ShowResult(c.order);
  ASSERT_NE(screen, nullptr);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* panel = screen->Find("Panel");
  ASSERT_NE(panel, nullptr);
  ExpectTextShown(*image, screen->Find("Heading"), c.heading, *panel);
  ExpectTextShown(*image, screen->Find("Result"), c.result, *panel);

  Node* ribbon = screen->Find("Ribbon");
  ASSERT_NE(ribbon, nullptr);
  const Vec2 band = MinOf(ribbon->WorldRect()) + Vec2{50, 60};  // the band's left end, clear of the heading
  const SDL_Color cloth = At(*image, band.x, band.y);
  if (c.won) {
    EXPECT_GT(cloth.r, cloth.b + 80) << "a win's ribbon is red";
  } else {
    EXPECT_GT(cloth.b, cloth.r + 80) << "a loss's ribbon is blue";
  }

  int confetti = 0;
  for (float y = 4; y < MinOf(ribbon->WorldRect()).y - 4; y += 2)
    for (float x = 0; x < World::SCREEN_WIDTH; x += 2) {
      const SDL_Color p = At(*image, x, y);
      confetti += std::max({p.r, p.g, p.b}) > 170 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 90 ? 1 : 0;
    }
  if (c.won) {
    EXPECT_GE(confetti, 30) << "no confetti over the dimmed table";
  } else {
    EXPECT_LE(confetti, 2) << "confetti for a loss";
  }

  Node* crown = screen->Find("OfflinePanel/Crown");
  ASSERT_NE(crown, nullptr);
  const Vec2 top = crown->WorldRect().center;
  const SDL_Color gold = At(*image, top.x - 18, top.y + 17);
  EXPECT_TRUE(gold.r > 200 && gold.b < 120) << "crown " << int(gold.r) << "," << int(gold.g) << "," << int(gold.b);
  // The rays warm the cream panel round the crown: on arcs beside it, which cross two rays
  // however far the rays have turned, some pixels are clearly less blue than the panel at the
  // same height far to the side.
  const Vec2 middle{top.x, top.y + 4};
  const SDL_Color body = At(*image, middle.x - 180, middle.y);
  int warm = 0;
  for (float degrees = -25; degrees <= 25; degrees += 1)
    for (float side : {0.0f, 180.0f}) {
      const float a = (degrees + side) * std::numbers::pi_v<float> / 180;
      warm += At(*image, middle.x + 75 * std::cos(a), middle.y + 75 * std::sin(a)).b + 15 < body.b ? 1 : 0;
    }
  EXPECT_GE(warm, 10) << "no glow behind the crown";

  for (std::size_t i = 0; i < c.order.size(); ++i) {
    Node* row = screen->Find("OfflinePanel/Rows/Row" + std::to_string(i));
    ASSERT_NE(row, nullptr);
    ExpectTextShown(*image, row->Find("Rank"), std::to_string(i + 1), *row);
    ExpectTextShown(*image, row->Find("Name"), seats[c.order[i]]->playerDetails.userName, *row);
    const SDL_Color plate = At(*image, MinOf(row->WorldRect()).x + 300, MinOf(row->WorldRect()).y + 67);
    if (i == 0) {
      EXPECT_TRUE(plate.r > 200 && plate.b < 110) << "first place's plate is orange";
    } else {
      EXPECT_TRUE(plate.r > 200 && plate.b > 120) << "row " << i << "'s plate is cream";
    }
    Node* photo = row->Find("Photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->Get<Image>()->picture, seats[c.order[i]]->playerDetails.profileImage) << "row " << i;
    EXPECT_LT(SampleDisc(*image, photo->WorldRect()).greyShare, 0.5f) << "row " << i << " shows a grey disc";
  }
  Node* medal = screen->Find("OfflinePanel/Rows/Row0/Medal");
  ASSERT_NE(medal, nullptr);
  const SDL_Color metal = At(*image, medal->WorldRect().center.x + 14, medal->WorldRect().center.y - 16);
  EXPECT_TRUE(metal.r > 180 && metal.r > metal.b + 90) << "first place's medal is gold";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ResultScreenScreenshot,
                         ::testing::Values(OutcomeCase{"Win", {0, 2, 1, 3}, "Congratulations", "You win", true},
                                           OutcomeCase{"Loss", {2, 1, 0, 3}, "Better Luck", "You Lose", false}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.what); });

// The ranking-list layout wears the same dress: the win's red ribbon over the title, confetti round
// the panel, and the winner's row on the orange plate with a gold ring round the photo.
TEST_F(GameScreenshot, RankingListLayoutIsDressedForAWinToo) {
  app.templates.Add("WinnerScreen", R"({"template": "WinnerScreenRanking"})");
  OpenPractice(0);
  ASSERT_NE(app.Service<InGameManager>(), nullptr);
  Node* screen = ShowResult({0, 2, 1, 3});
  ASSERT_NE(screen, nullptr);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  ExpectTextShown(*image, screen->Find("Title"), "Result", *screen->Find("Panel"));
  Node* ribbon = screen->Find("Ribbon");
  ASSERT_NE(ribbon, nullptr);
  const SDL_Color cloth = At(*image, MinOf(ribbon->WorldRect()).x + 50, MinOf(ribbon->WorldRect()).y + 60);
  EXPECT_GT(cloth.r, cloth.b + 80) << "a win's ribbon is red";
  EXPECT_TRUE(screen->Find("Confetti")->ActiveInHierarchy());
  Node* content = screen->Find("List/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->Children().size(), 4u);
  Node& first = *content->Children().front();
  ExpectTextShown(*image, first.Find("Name"), "You", first);
  const SDL_Color plate = At(*image, MinOf(first.WorldRect()).x + 250, MaxOf(first.WorldRect()).y - 14);
  EXPECT_TRUE(plate.r > 200 && plate.b < 110) << "the winner's plate is orange";
  const Rect ring = first.Find("Profile/Mask")->WorldRect();
  const SDL_Color gold = At(*image, ring.center.x, ring.center.y - ring.size.y * 0.47f);
  EXPECT_TRUE(gold.r > 180 && gold.r > gold.b + 90) << "no gold ring round the photo";
}

struct ServerDiceShotCase {
  const char* what;
  bool honest;
  const char* line;
  bool rankingList;
};

class ServerDiceScreenshot : public GameScreenshot, public ::testing::WithParamInterface<ServerDiceShotCase> {};

// An online table against a computer player under server dice: the computer's seat panel says
// "Computer" where a person's masked number would be (so does its row of the ranking list), and
// the result screen's dice line fits above the buttons, whether every roll was verified or one was
// false.
TEST_P(ServerDiceScreenshot, TheComputerSeatIsMarkedAndTheResultSaysWhatTheDiceCheckFound) {
  const ServerDiceShotCase& c = GetParam();
  if (c.rankingList) app.templates.Add("WinnerScreen", R"({"template": "WinnerScreenRanking"})");
  SignInAsGuest();
  GlobalGameManager* game = app.Service<GlobalGameManager>();
  ASSERT_NE(game, nullptr);
  MatchDetails match;
  match.gameMode = GameMode::ONLINE;
  match.roomId = "2p-free";
  match.numberOfPlayers = 2;
  match.entryAmount = "0.00";
  match.winnigAmount = "0.00";
  game->SetMatchDetails(match);
  game->LoadScene(GameScenes::InGame);
  ASSERT_TRUE(app.RunUntil([&] { return app.Service<InGameManager>() != nullptr; }, 10));
  app.RunFor(0.5);
  app.socket.MakeConnect("sid-1");
  app.RunFor(1);

  // The server's side: a seed, its hash at the start, two rolls and the reveal.
  const std::string seed(32, '\x21');
  std::string seedHex;
  for (std::size_t i = 0; i < seed.size(); ++i) seedHex += "21";
  nlohmann::json user = {{"userId", game->UserId()}, {"userName", "Guest512"}, {"image", ""}, {"totalLifes", 3},
                         {"Score", "0"}, {"status", "Active"}, {"isturn", true}, {"isWin", false},
                         {"fourToken", nlohmann::json::array()}, {"isBot", false}, {"isStart", true}, {"tableId", "5"},
                         {"diceHash", Digest::Hex(Digest::Sha256(seed))}};
  nlohmann::json computer = {{"userId", "-1"}, {"userName", "Kabir"}, {"image", ""}, {"totalLifes", 3},
                             {"Score", "0"}, {"status", "Active"}, {"isturn", false}, {"isWin", false},
                             {"fourToken", nlohmann::json::array()}, {"isBot", true}};
  app.socket.Deliver("playerObject", nlohmann::json::array({nlohmann::json::array({user, computer})}).dump());
  app.RunFor(2);
  InGameManager* manager = app.Service<InGameManager>();
  ASSERT_TRUE(manager && manager->IsBoardInitialised());
  PlayerScript* seat = manager->GetPlayerObject("-1");
  ASSERT_NE(seat, nullptr);
  Node* panel = app.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(manager->SeatIndexOf(seat)));
  ASSERT_NE(panel, nullptr);
  {
    auto image = Shot();
    ASSERT_TRUE(image->Ok());
    ExpectTextShown(*image, panel->Find("UserName"), "Kabir", *panel);
    ExpectTextShown(*image, panel->Find("mobile"), "Computer", *panel);
  }

  nlohmann::json rolls = nlohmann::json::array();
  for (int i = 0; i < 2; ++i) {
    const int face = DiceVerifier::Face(seed, "5", i, false);
    const int shown = c.honest || i == 0 ? face : (face == 6 ? 1 : 6);
    rolls.push_back({{"rollIndex", i}, {"userId", "-1"}, {"diceNumber", shown}});
    app.socket.Deliver("diceResult", nlohmann::json::array({rolls.back()}).dump());
    app.RunFor(1);
  }
  user["isturn"] = false;
  computer["isWin"] = true;
  user["diceSeed"] = seedHex;
  user["diceRolls"] = rolls;
  app.socket.Deliver("playerObject", nlohmann::json::array({nlohmann::json::array({user, computer})}).dump());
  const InGameUiManager* ui = app.Service<InGameUiManager>();
  ASSERT_TRUE(app.RunUntil([&] { return ui->GetScreen(InGameScreens::WinnerScreen) != nullptr; }, 5));
  app.RunFor(1);
  Node* screen = ui->GetScreen(InGameScreens::WinnerScreen);
  auto image = Shot();
  ASSERT_TRUE(image->Ok());
  Node* line = screen->Find(MatchResult::DICE_CHECK);
  ASSERT_NE(line, nullptr);
  ExpectTextShown(*image, line, c.line, *screen->Find("Panel"));
  EXPECT_EQ(InkJustOutside(*image, *line, 8), 0) << "the line spills out of its place";
  const auto [left, right] = InkColumns(*image, *line);
  EXPECT_GT(left, MinOf(line->WorldRect()).x + 2) << "the line is cut at its left";
  EXPECT_LT(right, MaxOf(line->WorldRect()).x - 2) << "the line is cut at its right";
  if (!c.rankingList) return;
  Node* content = screen->Find("List/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->Children().size(), 2u);
  Node& winnerRow = *content->Children().front();
  ExpectTextShown(*image, winnerRow.Find("Name"), "Kabir", winnerRow);
  ExpectTextShown(*image, winnerRow.Find("Computer"), "Computer", winnerRow);
  EXPECT_FALSE(content->Children().back()->Find("Computer")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ServerDiceScreenshot,
    ::testing::Values(ServerDiceShotCase{"Verified", true, "All 2 rolls verified", false},
                      ServerDiceShotCase{"Warning", false, MatchResult::DICE_NOT_VERIFIED, false},
                      ServerDiceShotCase{"RankingList", true, "All 2 rolls verified", true}),
    [](const ::testing::TestParamInfo<ServerDiceShotCase>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace ludo
