#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/AppConfig.h"
#include "host/CredentialStore.h"
#include "host/DeviceInfo.h"
#include "host/FakeHttpClient.h"
#include "host/FakeSocketIoClient.h"
#include "host/HostRecorder.h"
#include "host/KeyValueStore.h"
#include "host/NetworkReachability.h"
#include "host/RecordingAudioOutput.h"
#include "host/RecordingClipboard.h"
#include "host/RecordingToast.h"
#include "host/ServerSession.h"
#include "host/SideSocketIoClient.h"
#include "host/RecordingVibration.h"
// Menu host doubles: analytics, advertisements, browser and quitting.
#include "host/RecordingAnalytics.h"
#include "host/RecordingApplicationControl.h"
#include "host/RecordingInterstitialAds.h"
#include "host/RecordingUrlOpener.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/World.h"

namespace ludo {

// The whole runtime, headless, on a manual clock: tests run frames, tap nodes by path, type into
// fields and press the back key, and read what the host doubles were asked to do.
class TestApp {
 public:
  // `storePath` names a preference-store file, so that a second TestApp on it plays a restart.
  explicit TestApp(std::string templateDirectory = std::string(LUDO_SOURCE_DIR) + "/assets/templates",
                   std::string storePath = ":memory:");

  static constexpr double FRAME_SECONDS = 1.0 / 60.0;

  // One frame, FRAME_SECONDS after the last (or later, up to `limit`, when nothing can happen
  // before and idle frames are skipped).
  void RunFrame(Micros limit = Scheduler::NEVER);
  void RunFor(double seconds);
  // Runs frames until the predicate holds (checked after each frame); false on time-out.
  bool RunUntil(const std::function<bool()>& predicate, double timeoutSeconds);

  // Presses and releases the pointer at the centre of the node (two frames). Returns whether the
  // topmost graphic there belongs to the node, i.e. the tap was not blocked by something above.
  bool Tap(std::string_view path);
  bool TapAt(Vec2 point);
  // Taps the input field to focus it and types the text; false when there is no such field.
  bool Type(std::string_view path, std::string_view text);
  void PressBack();

  [[nodiscard]] Node* Find(std::string_view path) const { return world.Find(path); }
  // What this world's parts provide of that type (their contracts, or themselves), or nullptr.
  template <typename T>
  [[nodiscard]] T* Service() const {
    return world.Services().Find<T>();
  }
  [[nodiscard]] double Now() const { return MicrosToSeconds(clock.Now()); }

  // Host doubles come before the world: behaviours may still use them while the world is torn
  // down (a game state saving on quit, a request cancelled in OnDestroy).
  ManualClock clock;
  HostRecorder recorder;
  // Provided as the HttpClient and polled before every frame.
  FakeHttpClient http{clock};
  // Provided as the SocketIoClient and polled before every frame, after the HTTP client.
  FakeSocketIoClient socket;
  // Provided as the SideSocketIoClient (the menu's own short checks), polled after `socket`.
  FakeSocketIoClient sideSocket;
  SideSocketIoClient side{sideSocket};
  KeyValueStore store;
  CredentialStore credentials{""};
  FakeNetworkReachability network;
  FixedDeviceInfo device{DeviceDetails{"test-device-id", "test-device", "TestOS 1", "test-model", "test-cpu", 4096}};
  // Speaker, toast and vibration doubles; each writes what it was asked to the recorder.
  RecordingAudioOutput audio{recorder};
  RecordingToast toast{recorder};
  RecordingVibration vibration{recorder};
  // The menu's host services: "analytics: <event> / <Parameter>", "ad: interstitial" (only once a
  // test loads one), "url: <address>", "quit".
  RecordingAnalytics analytics{recorder};
  RecordingInterstitialAds ads{recorder};
  RecordingUrlOpener urls{recorder};
  // "clipboard: <text>".
  RecordingClipboard clipboard{recorder};
  RecordingApplicationControl application{recorder};
  // The shipped settings, so that addresses and ids are those the program would use.
  AppConfig config = AppConfig::Load(std::string(LUDO_SOURCE_DIR) + "/config/default.json");
  // Provided; keeps its token in `credentials` and reads the server addresses from `config`.
  ServerSession session{credentials, config};
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  World world;
  // Called before every frame, as the main loop polls the host's network clients.
  std::vector<std::function<void()>> beforeFrame;
  // Jumping over frames in which nothing can happen keeps long simulated waits fast.
  bool skipIdleFrames = true;
};

}  // namespace ludo
