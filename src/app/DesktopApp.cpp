#include "app/DesktopApp.h"

#include <SDL.h>
#include <atomic>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <future>
#include <sys/resource.h>
#include <unistd.h>
#include <spdlog/spdlog.h>
#include <sstream>

#include "app/AssetPrefetch.h"
#include "app/GameParts.h"
#include "app/LoopWaiter.h"
#include "app/MainLoop.h"
#include "app/LeakCheckLibraries.h"
#include "app/NodeRenderer.h"
#include "app/Screenshot.h"
#include "app/ScriptRunner.h"
#include "app/SdlAudioOutput.h"
#include "app/SdlInput.h"
#include "app/SdlClipboard.h"
#include "app/SdlUrlOpener.h"
#include "app/SdlVibration.h"
#include "app/SdlWindow.h"
#include "app/ToastOverlay.h"
#include "app/art/ArtCatalog.h"
#include "app/audio/SoundCatalog.h"
#include "contracts/GameMode.h"
#include "contracts/GameState.h"
#include "contracts/MatchDetails.h"
#include "host/Analytics.h"
#include "host/AppPaths.h"
#include "host/AppConfig.h"
#include "host/BeastSocketIoClient.h"
#include "host/SideSocketIoClient.h"
#include "host/CredentialStore.h"
#include "host/ServerSession.h"
#include "host/SocketHttpClient.h"
#include "host/DeviceInfo.h"
#include "host/InterstitialAds.h"
#include "host/KeyValueStore.h"
#include "host/Logging.h"
#include "host/NetworkReachability.h"
#include "platform/SoundManager.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/World.h"

namespace ludo {

namespace {
std::atomic<bool> interrupted{false};
// The main loop's wake pipe, so that a signal ends its sleep.
std::atomic<int> interruptDescriptor{-1};

extern "C" void OnInterrupt(int) {
  interrupted = true;
  const char byte = 1;
  if (const int fd = interruptDescriptor.load(); fd >= 0) [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

// With a renderer that waits for the display's refresh, frames are paced a little faster than the
// refresh, so that waking up a moment late never makes a frame miss one.
constexpr Micros VSYNC_FRAME_PERIOD = 12'000;

// The pictures of the splash, the first screen shown; they are made while the program starts.
const std::vector<std::string> FIRST_PICTURES{"UI/Background/Splash", "UI/Logo"};

std::vector<std::string> AllSounds() {
  std::vector<std::string> names{std::string(SoundCatalog::MUSIC_RESOURCE)};
  for (std::string_view effect : SoundCatalog::EFFECTS) names.push_back(SoundManager::SOUND_FOLDER + std::string(effect));
  return names;
}

double ThreadCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Tells whoever waits on the descriptor that the program got somewhere; a reader that went away
// must not end the program with SIGPIPE.
void SignalDescriptor(int fd, std::string_view text) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    spdlog::warn("descriptor {} not written", fd);
  sigaction(SIGPIPE, &previous, nullptr);
}

// User and system time of every thread the process has had, in microseconds.
long long ProcessCpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_usec; };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}
}  // namespace

struct DesktopApp::Impl {
  explicit Impl(Options given)
      : options(std::move(given)),
        prefetch(FIRST_PICTURES, AllSounds()),
        config(AppConfig::Load(options.configFile)),
        storeOpening(std::async(std::launch::async,
                                [file = options.dataDir + "/prefs.db"] { return std::make_unique<KeyValueStore>(file); })),
        credentials(options.dataDir + "/credentials.json"),
        device(config.GetString("device.idSalt", "ludo")),
        network(config.ServersAreLocal()),
        analytics(options.dataDir + "/analytics.jsonl"),
        clock(options.manualClock ? static_cast<Clock&>(manualClock) : static_cast<Clock&>(realClock)),
        templates(options.assetDirectory + "/templates"),
        toast(world),
        world(clock, templates, registry, resources) {
    ServiceRegistry& services = world.Services();
    services.Provide(config);
    services.Provide(credentials);
    services.Provide<DeviceInfo>(device);
    services.Provide<NetworkReachability>(network);
    services.Provide<HttpClient>(http);
    services.Provide(session);
    services.Provide<SocketIoClient>(socket);
    services.Provide(sideSocket);
    services.Provide<Analytics>(analytics);
    services.Provide<InterstitialAds>(ads);
    services.Provide<UrlOpener>(urlOpener);
    services.Provide<Clipboard>(clipboard);
    services.Provide<Toast>(toast);
    RegisterGameParts(registry, resources, templates);
    // The drawn art comes last so that it replaces the plain placeholders a Part registered.
    RegisterArt(resources, [this] { return front ? front->window.DrawableBox().scale : 1.0f; });
    SoundCatalog::Register(resources);
    prefetch.Install(resources);
  }

  // The SDL side, made once SDL runs and gone before it stops.
  struct Front {
    SdlWindow window;
    NodeRenderer renderer;
    LoopWaiter waiter;
    explicit Front(const SdlWindow::Options& windowOptions)
        : window(windowOptions), renderer(window.Renderer()), waiter(LoopWaiter::SourceOf(VideoDriver())) {}
    static std::string_view VideoDriver() {
      const char* name = SDL_GetCurrentVideoDriver();
      return name ? name : "";
    }
  };

  // The main loop's view of the window.
  struct LoopScreen final : MainLoop::Screen {
    explicit LoopScreen(Impl& owner) : app(owner) {}
    bool PumpEvents() override { return app.PumpEvents(); }
    void Present() override { app.Present(); }
    [[nodiscard]] Micros NextRepaintTime() const override { return app.front->renderer.NextRepaintTime(app.world); }
    Impl& app;
  };

  bool PumpEvents() {
    SDL_Event event;
    bool quit = interrupted;
    while (SDL_PollEvent(&event)) {
      if (SdlInput::Feed(event, world.GetInput(), front->window.WindowBox()) == SdlInput::Outcome::Quit) quit = true;
      if (event.type == SDL_WINDOWEVENT) front->renderer.Invalidate();
      if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED) vibration->OnDevicesChanged();
    }
    return !quit && !interrupted;
  }

  void Present() {
    SdlInput::SyncTextInput(world);
    if (front->renderer.Draw(world, front->window.DrawableBox())) {
      SDL_RenderPresent(front->window.Renderer());
      if (!firstFramePresented) OnFirstFrame();
    }
  }

  // One turn of the main loop: a frame once something is due, or nothing once the clock reaches
  // `latest`; false once the program should end.
  bool Step(Micros latest = Scheduler::NEVER) {
    const double cpuStarted = ThreadCpuMillis();
    const std::uint64_t framesBefore = loop->Frames();
    const bool running = loop->Step(latest);
    if (!options.frameTimesFile.empty() && loop->Frames() != framesBefore)
      frameMillis.push_back(ThreadCpuMillis() - cpuStarted);
    return running && !interrupted;
  }

  void StartLoop() {
    loop = std::make_unique<MainLoop>(world, screen, front->waiter, std::vector<PolledClient*>{&http, &socket, &checkSocket},
                                      options.manualClock ? &manualClock : nullptr);
    SDL_RendererInfo info{};
    const bool vsync = SDL_GetRendererInfo(front->window.Renderer(), &info) == 0 &&
                       (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (vsync && !options.manualClock) loop->SetFramePeriod(VSYNC_FRAME_PERIOD);
    interruptDescriptor = front->waiter.InterruptDescriptor();
  }

  // What waited for the first frame to be on screen: the start-up benchmark's signal, the game
  // controllers and the practice match asked for on the command line.
  void OnFirstFrame() {
    firstFramePresented = true;
    if (options.firstFrameFd >= 0) SignalDescriptor(options.firstFrameFd, std::string_view("\1", 1));
    vibration->StartControllers();
    if (options.startPractice > 0) StartPractice();
  }

  void StartPractice() {
    GameState* game = world.Services().Find<GameState>();
    if (!game) return;
    MatchDetails details;
    details.gameMode = GameMode::OFFLINE;
    details.numberOfPlayers = options.startPractice;
    game->SetMatchDetails(details);
    game->LoadScene(GameScenes::InGame);
  }

  void WriteFrameTimes() const {
    if (options.frameTimesFile.empty()) return;
    std::ofstream out(options.frameTimesFile);
    for (double millis : frameMillis) out << millis << '\n';
    if (!out) spdlog::error("frame times not written to {}", options.frameTimesFile);
  }

  bool Shot(const std::string& file, std::string& error) {
    const Letterbox box = front->window.DrawableBox();
    front->renderer.Draw(world, box, true);
    const bool ok = SaveScreenshot(front->window.Renderer(), box, file, error);
    SDL_RenderPresent(front->window.Renderer());
    if (ok) spdlog::info("screenshot written to {}", file);
    return ok;
  }

  void Mark() const {
    const long long cpu = ProcessCpuMicros();
    spdlog::info("mark: {} ms of CPU time so far", cpu / 1000);
    if (options.markFd >= 0) SignalDescriptor(options.markFd, std::to_string(cpu) + "\n");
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
    ScriptRunner::Host host{[&](double latest) {
                              return Step(std::isfinite(latest) ? SecondsToMicros(latest) : Scheduler::NEVER);
                            },
                            [&] { return MicrosToSeconds(clock.Now()); },
                            [&](const std::string& file, std::string& error) { return Shot(file, error); },
                            [&] { Mark(); }};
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
  // Started first, so that its workers run while everything else starts.
  AssetPrefetch prefetch;
  AppConfig config;
  // Opening the preference store (and on a first start creating it, which waits for the disk)
  // takes a worker while the rest of the program starts; the game gets it when it starts.
  std::future<std::unique_ptr<KeyValueStore>> storeOpening;
  std::unique_ptr<KeyValueStore> store;
  CredentialStore credentials;
  SystemDeviceInfo device;
  SystemNetworkReachability network;
  SocketHttpClient http;
  // The servers' session token, kept with the other secrets.
  ServerSession session{credentials, config};
  BeastSocketIoClient socket;
  BeastSocketIoClient checkSocket;
  SideSocketIoClient sideSocket{checkSocket};
  JsonLinesAnalytics analytics;
  DesktopInterstitialAds ads;
  SdlUrlOpener urlOpener;
  SdlClipboard clipboard;
  RealClock realClock;
  ManualClock manualClock;
  Clock& clock;
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  ToastOverlay toast;
  // Made once SDL runs; they outlive the world, whose behaviours may still use them when it ends.
  std::unique_ptr<Front> front;
  LoopScreen screen{*this};
  std::unique_ptr<MainLoop> loop;
  std::unique_ptr<SdlAudioOutput> audio;
  std::unique_ptr<SdlVibration> vibration;
  World world;
  bool firstFramePresented = false;
  std::vector<double> frameMillis;
};

DesktopApp::DesktopApp(Options options) {
  EnsureDirectory(options.dataDir);
  InitLogging(options.dataDir);
  spdlog::info("data directory {}", options.dataDir);
  impl = std::make_unique<Impl>(std::move(options));
}

DesktopApp::~DesktopApp() {
  LeakCheckLibraries::KeepOpen();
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
  impl->StartLoop();
  impl->audio = std::make_unique<SdlAudioOutput>();
  impl->vibration = std::make_unique<SdlVibration>();
  impl->world.Services().Provide<AudioOutput>(*impl->audio);
  impl->world.Services().Provide<Vibration>(*impl->vibration);
  impl->store = impl->storeOpening.get();
  impl->world.Services().Provide(*impl->store);
  // The game starts once every host service is there: the sound manager asks for the speaker.
  StartGame(impl->world);

  int status = 0;
  if (scripted) {
    status = impl->RunScript();
  } else {
    while (impl->Step()) {
    }
  }
  interruptDescriptor = -1;
  spdlog::info(interrupted ? "interrupted; closing" : "closing");
  // The game stops its match and keeps its records while the world still runs.
  if (GameState* game = impl->world.Services().Find<GameState>()) game->OnApplicationQuit();
  onQuit.Invoke();
  impl->WriteFrameTimes();
  return status;
}

}  // namespace ludo
