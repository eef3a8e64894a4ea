#pragma once

#include <functional>

namespace ludo {

class Resources;

// Registers every picture the program draws itself under the name the game loads it by:
//   "Boards/<COLOR>" (board with that colour in the bottom-left yard), "Board/SplashDot",
//   "Tokens/<COLOR>" (style 0), "Tokens/<style 0..2>/<COLOR>", "Tokens/ActiveTokenEffect",
//   "PlayerLeft/<COLOR>", "ScorePlate/<COLOR>", "InGame/LifeFilled", "InGame/LifeEmpty", "Dices/WhiteDice/<0..5>", "Dices/<COLOR>DiceAnimation/<0..7>", "Gift/<name>",
//   "user_icon/user", "user_icon/avatar_<1..8>", "UI/Background/{Menu,Game,Splash}",
//   "UI/Button/{Green,Orange,Blue,Red,Grey}", "UI/Panel", "UI/PopupPanel", "UI/Coin", "UI/Crown", "UI/Logo",
//   "UI/ChatButton", "UI/GiftButton", "Theme/NameBg<0..3>", "rank/<1..4>", "winner_profilebg_{orange,yellow}",
//   "Result/RankBadge/<1..4>", "Result/Row/{First,Other}", "Result/Panel", "Result/Ribbon/{Win,Lose}",
//   "Result/AvatarRing", "Result/StatPlate", "Result/MessagePlate", "Result/Rays", "Result/Confetti",
//   "Result/Sparkles".
// Pictures are drawn on first use, so registering costs nothing at start-up. `pixelScale`, when
// given, tells how many window pixels a logical pixel takes now: the board, the largest picture,
// is then made at the size it is drawn at, neither wasting memory on pixels the screen cannot show
// nor stretched into a blur.
void RegisterArt(Resources& resources, std::function<float()> pixelScale = {});

}  // namespace ludo
