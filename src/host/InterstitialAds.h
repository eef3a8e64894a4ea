#pragma once

namespace ludo {

// The full-screen advertisement shown before some game modes. The mode starts whether or not an
// advertisement was shown.
class InterstitialAds {
 public:
  virtual ~InterstitialAds() = default;
  [[nodiscard]] virtual bool IsInterstitialLoaded() const = 0;
  // Shows the loaded advertisement (over the game, which goes on); nothing when none is loaded.
  virtual void ShowInterstitial() = 0;
};

// The desktop has no advertising network, so no advertisement is ever loaded.
class DesktopInterstitialAds : public InterstitialAds {
 public:
  [[nodiscard]] bool IsInterstitialLoaded() const override { return false; }
  void ShowInterstitial() override {}
};

}  // namespace ludo
