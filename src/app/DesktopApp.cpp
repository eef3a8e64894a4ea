#include "app/DesktopApp.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <spdlog/spdlog.h>

#include "host/AppConfig.h"
#include "host/AppPaths.h"
#include "host/CredentialStore.h"
#include "host/DeviceInfo.h"
#include "host/KeyValueStore.h"
#include "host/Logging.h"
#include "host/NetworkReachability.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/World.h"

namespace ludo {

namespace {
std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted = true; }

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
        templates(AssetDirectory() + "/templates"),
        world(clock, templates, registry, resources) {
    ServiceRegistry& services = world.Services();
    services.Provide(config);
    services.Provide(store);
    services.Provide(credentials);
    services.Provide<DeviceInfo>(device);
    services.Provide<NetworkReachability>(network);
  }

  Options options;
  AppConfig config;
  KeyValueStore store;
  CredentialStore credentials;
  SystemDeviceInfo device;
  SystemNetworkReachability network;
  RealClock clock;
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  World world;
};

DesktopApp::DesktopApp(Options options) {
  EnsureDirectory(options.dataDir);
  InitLogging(options.dataDir);
  spdlog::info("data directory {}", options.dataDir);
  impl = std::make_unique<Impl>(std::move(options));
}

DesktopApp::~DesktopApp() = default;

int DesktopApp::Run() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    spdlog::error("SDL could not start: {}", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Ludo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(World::SCREEN_WIDTH), static_cast<int>(World::SCREEN_HEIGHT),
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    spdlog::error("window could not be opened: {}", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer) {
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(World::SCREEN_WIDTH), static_cast<int>(World::SCREEN_HEIGHT));
  }

  bool running = true;
  while (running && !interrupted) {
    const Uint32 frameStart = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) impl->world.GetInput().QueueKeyDown(Key::Back);
    }
    impl->world.Frame();
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 18, 60, 40, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    const Uint32 spent = SDL_GetTicks() - frameStart;
    if (spent < FRAME_MILLISECONDS) SDL_Delay(FRAME_MILLISECONDS - spent);
  }
  spdlog::info(interrupted ? "interrupted; closing" : "window closed; closing");
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace ludo
