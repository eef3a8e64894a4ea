#pragma once

#include <string_view>

namespace ludo {

// What the match needs of the in-game screen manager; it provides itself under this type in the
// world's services, so the match runs (and is tested) without the real screens.
class MatchUi {
 public:
  virtual ~MatchUi() = default;
  // No in-game screen other than the settings screen is open.
  [[nodiscard]] virtual bool CanClickOnToken() const = 0;
  // Opens the result screen unless it is already open.
  virtual void ShowWinnerScreen() = 0;
  [[nodiscard]] virtual bool IsWinnerScreenOpen() const = 0;
  virtual void ToggleLeaveRoomButton(bool show) = 0;
  // Removes the panel that hides the board while it is built, after the delay.
  virtual void RemoveBoardCover(double delaySeconds) = 0;
  virtual void ShowLoadingScreen() = 0;
  virtual void HideSharedDiceGlow() = 0;
  virtual void PlaySound(std::string_view soundName) = 0;
};

}  // namespace ludo
