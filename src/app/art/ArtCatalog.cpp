/*
 * Fills the resources with named pictures, each given as a small function that draws it, so
 * nothing is drawn by the lambdas until they are called. The names are the contract with whatever
 * looks a picture up. Families of pictures are registered in loops that build the name from a
 * colour, style, frame or rank and capture the same index for the drawing. Only the boards depend
 * on the pixel scale; the rest take no size from here.
 */
#include "app/art/ArtCatalog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/art/AvatarArt.h"
#include "app/art/BoardArt.h"
#include "app/art/CelebrationArt.h"
#include "app/art/DiceArt.h"
#include "app/art/Palette.h"
#include "app/art/ResultArt.h"
#include "app/art/TokenArt.h"
#include "app/art/UiArt.h"
#include "engine/BoardGeometry.h"
#include "runtime/Resources.h"

namespace ludo {

namespace {
// Past this a window is larger than any screen the game is played on.
constexpr int MAX_BOARD_SIDE = 4096;

// Side of the square board in pixels: the logical side times the scale, so a scale of 2 doubles
// it. A missing function or a scale that is zero, negative or not a number counts as 1. The clamp
// comes before the conversion to int, because converting a float too large for an int is
// undefined.
int BoardSide(const std::function<float()>& pixelScale) {
  const float scale = pixelScale ? pixelScale() : 1.0f;
  const float side = std::round(static_cast<float>(board::SIDE) * (scale > 0 ? scale : 1.0f));
  return static_cast<int>(std::clamp(side, 1.0f, static_cast<float>(MAX_BOARD_SIDE)));
}
}  // namespace

// The scale function is copied into the board makers, so whatever it refers to must outlive them.
void RegisterArt(Resources& resources, std::function<float()> pixelScale) {
  // The index picks both the name and the colour to draw, so the order of COLOR_NAMES must agree
  // with the order the art classes use.
  for (int c = 0; c < 4; ++c) {
    const std::string color(palette::COLOR_NAMES[c]);
    // The scale is asked for inside the maker, so a board drawn again later takes the scale of
    // that moment, not that of registration.
    resources.AddPicture("Boards/" + color, [c, pixelScale] { return BoardArt::Board(c, BoardSide(pixelScale)); });
    // The plain token name is style 0, passed its own name explicitly; the loop below registers
    // the styles under numbered names.
    resources.AddPicture("Tokens/" + color, [c, color] { return TokenArt::Token(0, c, "Tokens/" + color); });
    resources.AddPicture("PlayerLeft/" + color, [c] { return TokenArt::PlayerLeft(c); });
    resources.AddPicture("ScorePlate/" + color, [c] { return TokenArt::ScorePlate(c); });
    for (int style = 0; style < TokenArt::STYLES; ++style)
      resources.AddPicture("Tokens/" + std::to_string(style) + "/" + color, [style, c] { return TokenArt::Token(style, c); });
    // Frames count from 0 in both the name and the drawing.
    for (int frame = 0; frame < DiceArt::ANIMATION_FRAMES; ++frame)
      resources.AddPicture("Dices/" + color + "DiceAnimation/" + std::to_string(frame),
                           [c, frame] { return DiceArt::AnimationFrame(c, frame); });
  }
  resources.AddPicture("Board/SplashDot", [] { return BoardArt::SplashDot(); });
  resources.AddPicture("Tokens/ActiveTokenEffect", [] { return TokenArt::ActiveTokenEffect(); });
  resources.AddPicture("InGame/LifeFilled", [] { return TokenArt::Life(true); });
  resources.AddPicture("InGame/LifeEmpty", [] { return TokenArt::Life(false); });
  // Faces are drawn by their value, 1 to 6, but named from 0: the face with six is
  // "Dices/WhiteDice/5".
  for (int face = 1; face <= 6; ++face)
    resources.AddPicture("Dices/WhiteDice/" + std::to_string(face - 1), [face] { return DiceArt::Face(face); });
  // The maker copies the view and not its characters, so the text behind GIFTS must outlive it.
  for (std::string_view gift : UiArt::GIFTS)
    resources.AddPicture("Gift/" + std::string(gift), [gift] { return UiArt::Gift(gift); });
  // Avatar 0 is the plain user picture; the numbered ones start at 1 and include AVATARS itself.
  resources.AddPicture("user_icon/user", [] { return AvatarArt::Avatar(0); });
  for (int i = 1; i <= AvatarArt::AVATARS; ++i)
    resources.AddPicture("user_icon/avatar_" + std::to_string(i), [i] { return AvatarArt::Avatar(i); });
  resources.AddPicture("UI/Background/Menu", [] { return UiArt::BackgroundPicture(UiArt::Background::Menu); });
  resources.AddPicture("UI/Background/Game", [] { return UiArt::BackgroundPicture(UiArt::Background::Game); });
  resources.AddPicture("UI/Background/Splash", [] { return UiArt::BackgroundPicture(UiArt::Background::Splash); });
  // The style is captured as a view here too, under the same condition as the gifts.
  for (std::string_view style : UiArt::BUTTON_STYLES)
    resources.AddPicture("UI/Button/" + std::string(style), [style] { return UiArt::Button(style); });
  resources.AddPicture("UI/Panel", [] { return UiArt::Panel(false); });
  resources.AddPicture("UI/PopupPanel", [] { return UiArt::Panel(true); });
  resources.AddPicture("UI/Coin", [] { return UiArt::Coin(); });
  resources.AddPicture("UI/Crown", [] { return UiArt::Crown(); });
  resources.AddPicture("UI/Logo", [] { return UiArt::Logo(); });
  resources.AddPicture("UI/ChatButton", [] { return UiArt::ChatButton(); });
  resources.AddPicture("UI/GiftButton", [] { return UiArt::GiftButton(); });
  resources.AddPicture("UI/Field", [] { return UiArt::Field(); });
  resources.AddPicture("UI/CheckBox/On", [] { return UiArt::CheckBox(true); });
  resources.AddPicture("UI/CheckBox/Off", [] { return UiArt::CheckBox(false); });
  // Themes count from 0, so the first plate is "Theme/NameBg0".
  for (int theme = 0; theme < UiArt::THEMES; ++theme)
    resources.AddPicture("Theme/NameBg" + std::to_string(theme), [theme] { return UiArt::NamePlate(theme); });
  // Ranks count from 1 in both the name and the drawing, unlike the dice faces.
  for (int rank = 1; rank <= ResultArt::RANKS; ++rank)
    resources.AddPicture("rank/" + std::to_string(rank), [rank] { return ResultArt::RankMedal(rank); });
  // The flag chooses the plate's variant: true goes with the orange name, false with the yellow.
  resources.AddPicture("winner_profilebg_orange", [] { return ResultArt::RowPlate(true); });
  resources.AddPicture("winner_profilebg_yellow", [] { return ResultArt::RowPlate(false); });
  // The same ranks again under other names, drawn as badges instead of medals.
  for (int rank = 1; rank <= ResultArt::RANKS; ++rank)
    resources.AddPicture("Result/RankBadge/" + std::to_string(rank), [rank] { return ResultArt::RankBadge(rank); });
  resources.AddPicture("Result/Row/First", [] { return ResultArt::PanelRow(true); });
  resources.AddPicture("Result/Row/Other", [] { return ResultArt::PanelRow(false); });
  resources.AddPicture("Result/Panel", [] { return ResultArt::Panel(); });
  resources.AddPicture("Result/Ribbon/Win", [] { return ResultArt::Ribbon(true); });
  resources.AddPicture("Result/Ribbon/Lose", [] { return ResultArt::Ribbon(false); });
  resources.AddPicture("Result/AvatarRing", [] { return ResultArt::AvatarRing(); });
  resources.AddPicture("Result/StatPlate", [] { return ResultArt::StatPlate(); });
  resources.AddPicture("Result/MessagePlate", [] { return ResultArt::MessagePlate(); });
  resources.AddPicture("Result/Rays", [] { return CelebrationArt::Rays(); });
  resources.AddPicture("Result/Confetti", [] { return CelebrationArt::Confetti(); });
  resources.AddPicture("Result/Sparkles", [] { return CelebrationArt::Sparkles(); });
}

}  // namespace ludo
