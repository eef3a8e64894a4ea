#include "app/DesktopApp.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <fstream>
#include <spdlog/spdlog.h>
#include <sstream>

#include "app/NodeRenderer.h"
#include "app/Screenshot.h"
#include "app/ScriptRunner.h"
#include "app/SdlInput.h"
#include "app/SdlAudioOutput.h"
#include "app/SdlVibration.h"
#include "app/SdlWindow.h"
#include "app/art/ArtCatalog.h"
#include "app/audio/SoundCatalog.h"
#include "app/SdlUrlOpener.h"
#include "app/ToastOverlay.h"
#include "host/Analytics.h"
#include "host/AppConfig.h"
#include "host/AppPaths.h"
#include "host/BeastSocketIoClient.h"
#include "host/CredentialStore.h"
#include "host/CurlHttpClient.h"
#include "host/DeviceInfo.h"
#include "host/InterstitialAds.h"
#include "host/KeyValueStore.h"
#include "host/Logging.h"
#include "host/NetworkReachability.h"
#include "menu/GameParts.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/World.h"
#include "state/GlobalGameManager.h"

namespace ludo {

namespace {
std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted = true; }

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr Uint32 FRAME_MILLISECONDS = 16;
}  // namespace

struct DesktopApp::Impl {
  explicit Impl(Options given)
      : options(std::move(given)),
        config(AppConfig::Load(options.configFile)),
        store(options.dataDir + "/prefs.db"),
        credentials(options.dataDir + "/credentials.json"),
        device(config.GetString("device.idSalt", "ludo")),
        network(config.ServersAreLocal()),
        analytics(options.dataDir + "/analytics.jsonl"),
        clock(options.manualClock ? static_cast<Clock&>(manualClock) : static_cast<Clock&>(realClock)),
        templates(AssetDirectory() + "/templates"),
        toast(world),
        world(clock, templates, registry, resources) {
    ServiceRegistry& services = world.Services();
    services.Provide(config);
    services.Provide(store);
    services.Provide(credentials);
    services.Provide<DeviceInfo>(device);
    services.Provide<NetworkReachability>(network);
    services.Provide<HttpClient>(http);
    services.Provide<SocketIoClient>(socket);
    services.Provide<Analytics>(analytics);
    services.Provide<InterstitialAds>(ads);
    services.Provide<UrlOpener>(urlOpener);
    services.Provide<Toast>(toast);
    RegisterGameParts(registry, resources, templates);
    // The drawn art comes last so that it replaces the plain placeholders a Part registered.
    RegisterArt(resources);
    SoundCatalog::Register(resources);
  }

  // The SDL side, made once SDL runs and gone before it stops.
  struct Front {
    SdlWindow window;
    NodeRenderer renderer;
    explicit Front(const SdlWindow::Options& windowOptions)
        : window(windowOptions), renderer(window.Renderer()) {}
  };

  // One turn of the main loop; false once the program should end.
  bool Step() {
    const Uint32 started = SDL_GetTicks();
    SDL_Event event;
    bool quit = interrupted;
    while (SDL_PollEvent(&event)) {
      if (SdlInput::Feed(event, world.GetInput(), front->window.WindowBox()) == SdlInput::Outcome::Quit) quit = true;
      if (event.type == SDL_WINDOWEVENT) front->renderer.Invalidate();
      if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED) vibration->OnDevicesChanged();
    }
    if (quit) return false;
    if (options.manualClock) manualClock.AdvanceSeconds(FRAME_SECONDS);
    http.Poll();
    socket.Poll();
    world.Frame();
    SdlInput::SyncTextInput(world);
    if (front->renderer.Draw(world, front->window.DrawableBox())) SDL_RenderPresent(front->window.Renderer());
    if (!options.manualClock) {
      const Uint32 spent = SDL_GetTicks() - started;
      if (spent < FRAME_MILLISECONDS) SDL_WaitEventTimeout(nullptr, static_cast<int>(FRAME_MILLISECONDS - spent));
    }
    return !interrupted;
  }

  bool Shot(const std::string& file, std::string& error) {
    const Letterbox box = front->window.DrawableBox();
    front->renderer.Draw(world, box, true);
    const bool ok = SaveScreenshot(front->window.Renderer(), box, file, error);
    SDL_RenderPresent(front->window.Renderer());
    if (ok) spdlog::info("screenshot written to {}", file);
    return ok;
  }

  int RunScript() {
    std::vector<ScriptRunner::Step> steps;
    if (!options.scriptFile.empty()) {
      std::ifstream in(options.scriptFile);
      if (!in) {
        spdlog::error("script {} cannot be read", options.scriptFile);
        return 1;
      }
      std::stringstream text;
      text << in.rdbuf();
      if (ScriptRunner::Result parsed = ScriptRunner::Parse(text.str(), steps); !parsed.ok) {
        spdlog::error("script {}: {}", options.scriptFile, parsed.error);
        return 1;
      }
    }
    ScriptRunner::Host host{[&] { return Step(); }, [&] { return MicrosToSeconds(clock.Now()); },
                            [&](const std::string& file, std::string& error) { return Shot(file, error); }};
    // The first frame builds the starting scene before any step looks for nodes.
    if (!Step()) return 0;
    ScriptRunner::Result result = ScriptRunner::Run(steps, world, host);
    if (result.ok && !options.screenshotFile.empty()) {
      std::string error;
      if (!Shot(options.screenshotFile, error)) result = {false, "screenshot not written: " + error};
    }
    if (!result.ok) spdlog::error("script {}: {}", options.scriptFile, result.error);
    return result.ok ? 0 : 1;
  }

  Options options;
  AppConfig config;
  KeyValueStore store;
  CredentialStore credentials;
  SystemDeviceInfo device;
  SystemNetworkReachability network;
  CurlHttpClient http;
  BeastSocketIoClient socket;
  JsonLinesAnalytics analytics;
  DesktopInterstitialAds ads;
  SdlUrlOpener urlOpener;
  RealClock realClock;
  ManualClock manualClock;
  Clock& clock;
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  ToastOverlay toast;
  // Made once SDL runs; they outlive the world, whose behaviours may still use them when it ends.
  std::unique_ptr<Front> front;
  std::unique_ptr<SdlAudioOutput> audio;
  std::unique_ptr<SdlVibration> vibration;
  World world;
};

DesktopApp::DesktopApp(Options options) {
  EnsureDirectory(options.dataDir);
  InitLogging(options.dataDir);
  spdlog::info("data directory {}", options.dataDir);
  impl = std::make_unique<Impl>(std::move(options));
}

DesktopApp::~DesktopApp() {
  // The world and every SDL object go before SDL itself stops.
  impl.reset();
  if (sdlStarted) SDL_Quit();
}

World& DesktopApp::GetWorld() { return impl->world; }

int DesktopApp::Run() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    spdlog::error("SDL could not start: {}", SDL_GetError());
    return 1;
  }
  sdlStarted = true;
  const bool scripted = !impl->options.scriptFile.empty() || !impl->options.screenshotFile.empty();
  SdlWindow::Options windowOptions;
  windowOptions.softwareRenderer = impl->options.softwareRenderer;
  windowOptions.vsync = !scripted;
  impl->front = std::make_unique<Impl::Front>(windowOptions);
  if (!impl->front->window.Ok()) return 1;
  impl->audio = std::make_unique<SdlAudioOutput>();
  impl->vibration = std::make_unique<SdlVibration>();
  impl->world.Services().Provide<AudioOutput>(*impl->audio);
  impl->world.Services().Provide<Vibration>(*impl->vibration);
  // The game starts once every host service is there: the sound manager asks for the speaker.
  StartGame(impl->world);

  int status = 0;
  if (scripted) {
    status = impl->RunScript();
  } else {
    while (impl->Step()) {
    }
  }
  spdlog::info(interrupted ? "interrupted; closing" : "closing");
  // The game stops its match and keeps its records while the world still runs.
  if (GlobalGameManager::instance) GlobalGameManager::instance->OnApplicationQuit();
  onQuit.Invoke();
  return status;
}

}  // namespace ludo
