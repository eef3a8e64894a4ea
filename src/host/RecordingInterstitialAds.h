#pragma once

#include "host/HostRecorder.h"
#include "host/InterstitialAds.h"

namespace ludo {

// Test double: an advertisement is loaded when the test says so; showing one records
// "ad: interstitial" and uses it up.
class RecordingInterstitialAds : public InterstitialAds {
 public:
  explicit RecordingInterstitialAds(HostRecorder& hostRecorder) : recorder(hostRecorder) {}
  [[nodiscard]] bool IsInterstitialLoaded() const override { return loaded; }
  void ShowInterstitial() override {
    if (!loaded) return;
    loaded = false;
    recorder.Record("ad: interstitial");
  }

  bool loaded = false;

 private:
  HostRecorder& recorder;
};

}  // namespace ludo
