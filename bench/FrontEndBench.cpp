// Front-end figures against two baselines: a bare SDL program that presents one frame, and a
// naive renderer that clears and redraws a whole board scene every frame.
//   start-up: wall time of `ludo` running one scripted frame, over the bare SDL program's;
//   peak RSS: of the same two processes;
//   frame CPU: p99 of our renderer's CPU time per frame (one token moving), over the naive mean.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "app/FontCache.h"
#include "app/NodeRenderer.h"
#include "app/SdlWindow.h"
#include "app/art/ArtCatalog.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Image.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace {

constexpr int FRAMES = 400;
constexpr int RUNS = 5;

double ThreadCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double Mean(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

int BareProgram() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("baseline", 0, 0, 540, 960, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawColor(renderer, 18, 24, 48, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

struct ProcessFigures {
  double seconds = 0;
  double peakKilobytes = 0;
};

// Runs a program to its end; wall time and peak resident memory, the median of a few runs.
ProcessFigures Measure(std::vector<std::string> args) {
  std::vector<double> times, peaks;
  for (int run = 0; run < RUNS; ++run) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peaks.push_back(static_cast<double>(usage.ru_maxrss));
  }
  return {Percentile(times, 0.5), Percentile(peaks, 0.5)};
}

// The naive scene: every cell, token, panel and glyph drawn again each frame.
std::vector<double> NaiveFrames(SDL_Renderer* renderer) {
  TTF_Init();
  TTF_Font* font = TTF_OpenFont(ludo::FontCache::FindFontFile(false).c_str(), 22);
  std::vector<SDL_Texture*> glyphs;
  for (char c = 'A'; c < 'A' + 40 && font; ++c) {
    const char text[2] = {c, 0};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    glyphs.push_back(SDL_CreateTextureFromSurface(renderer, s));
    SDL_FreeSurface(s);
  }
  SDL_Surface* tokenSurface = SDL_CreateRGBSurfaceWithFormat(0, 32, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(tokenSurface, nullptr, SDL_MapRGBA(tokenSurface->format, 200, 40, 40, 255));
  SDL_Texture* token = SDL_CreateTextureFromSurface(renderer, tokenSurface);
  SDL_FreeSurface(tokenSurface);
  std::vector<double> frames;
  for (int f = 0; f < FRAMES; ++f) {
    const double start = ThreadCpuMillis();
    SDL_SetRenderDrawColor(renderer, 18, 24, 48, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 225; ++i) {
      const SDL_Rect cell{10 + (i % 15) * 34, 200 + (i / 15) * 34, 34, 34};
      SDL_SetRenderDrawColor(renderer, 150, 150, 160, 255);
      SDL_RenderFillRect(renderer, &cell);
      const SDL_Rect inner{cell.x + 1, cell.y + 1, 32, 32};
      SDL_SetRenderDrawColor(renderer, (i * 37) % 255, 200, 255 - (i * 11) % 255, 255);
      SDL_RenderFillRect(renderer, &inner);
    }
    for (int t = 0; t < 16; ++t) {
      const SDL_Rect at{40 + (t * 31 + f) % 460, 220 + t * 30, 32, 40};
      SDL_RenderCopy(renderer, token, nullptr, &at);
    }
    for (int p = 0; p < 4; ++p) {
      const SDL_Rect panel{20 + p * 130, 760, 120, 140};
      SDL_SetRenderDrawColor(renderer, 90, 40, 160, 255);
      SDL_RenderFillRect(renderer, &panel);
    }
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      int w = 0, h = 0;
      SDL_QueryTexture(glyphs[g], nullptr, nullptr, &w, &h);
      const SDL_Rect at{20 + static_cast<int>(g % 20) * 24, 60 + static_cast<int>(g / 20) * 40, w, h};
      SDL_RenderCopy(renderer, glyphs[g], nullptr, &at);
    }
    SDL_RenderPresent(renderer);
    frames.push_back(ThreadCpuMillis() - start);
  }
  for (SDL_Texture* g : glyphs) SDL_DestroyTexture(g);
  SDL_DestroyTexture(token);
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  return frames;
}

// The same scene as a node tree through our renderer; one token moves every frame when `moving`.
std::vector<double> OurFrames(ludo::SdlWindow& window, bool moving) {
  using namespace ludo;
  ManualClock clock;
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  RegisterArt(resources);
  World world(clock, templates, registry, resources);
  Node& root = world.SceneRoot();
  Node& board = root.AddChild("Board");
  board.localPosition = {270, 455};
  board.size = {520, 520};
  board.Add<Image>().SetSprite("Boards/BLUE");
  std::vector<Node*> tokens;
  for (int t = 0; t < 16; ++t) {
    Node& token = root.AddChild("Token" + std::to_string(t));
    token.localPosition = {60.0f + static_cast<float>(t % 4) * 30, 250.0f + static_cast<float>(t) * 25};
    token.size = {32, 40};
    token.Add<Image>().SetSprite("Tokens/" + std::to_string(t % 3) + "/RED");
    tokens.push_back(&token);
  }
  for (int p = 0; p < 4; ++p) {
    Node& panel = root.AddChild("Panel" + std::to_string(p));
    panel.localPosition = {80.0f + static_cast<float>(p) * 128, 830};
    panel.size = {120, 140};
    auto& image = panel.Add<Image>();
    image.color = Color::FromRgba(90, 40, 160);
    image.cornerRadius = 16;
    Node& label = panel.AddChild("Label");
    label.size = {120, 40};
    auto& text = label.Add<Text>();
    text.text = "Player " + std::to_string(p) + " \xe2\x82\xb9";  // ten glyphs a panel
    text.fontSize = 18;
  }
  NodeRenderer renderer(window.Renderer());
  std::vector<double> frames;
  for (int f = 0; f < FRAMES; ++f) {
    const double start = ThreadCpuMillis();
    clock.AdvanceSeconds(1.0 / 60);
    if (moving) tokens[static_cast<std::size_t>(f) % tokens.size()]->localPosition.x += (f % 2 == 0 ? 3.0f : -3.0f);
    world.Frame();
    if (renderer.Draw(world, window.DrawableBox())) SDL_RenderPresent(window.Renderer());
    frames.push_back(ThreadCpuMillis() - start);
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc > 1 && std::string(argv[1]) == "--bare") return BareProgram();

  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path ludoBinary = self.parent_path().parent_path() / "ludo";
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("ludo_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  std::ofstream(work / "one_frame.txt") << "wait 0\n";

  const ProcessFigures bare = Measure({self.string(), "--bare"});
  const ProcessFigures ours = Measure({ludoBinary.string(), "--software-renderer", "--manual-clock", "--data-dir",
                                       (work / "data").string(), "--script", (work / "one_frame.txt").string()});
  std::filesystem::remove_all(work);

  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  ludo::SdlWindow::Options options;
  options.softwareRenderer = true;
  options.vsync = false;
  std::vector<double> naive, moving, idle;
  {
    ludo::SdlWindow window(options);
    naive = NaiveFrames(window.Renderer());
    moving = OurFrames(window, true);
    idle = OurFrames(window, false);
  }
  SDL_Quit();

  std::printf("start-up to first frame: ludo %.1f ms, bare SDL %.1f ms, ratio %.2f\n", ours.seconds * 1e3,
              bare.seconds * 1e3, ours.seconds / bare.seconds);
  std::printf("peak RSS: ludo %.0f KiB, bare SDL %.0f KiB, ratio %.2f\n", ours.peakKilobytes, bare.peakKilobytes,
              ours.peakKilobytes / bare.peakKilobytes);
  std::printf("frame CPU: naive mean %.3f ms; ours p99 %.3f ms (mean %.3f) with a token moving, ratio %.2f\n",
              Mean(naive), Percentile(moving, 0.99), Mean(moving), Percentile(moving, 0.99) / Mean(naive));
  std::printf("frame CPU when nothing changes: ours p99 %.3f ms, ratio %.2f\n", Percentile(idle, 0.99),
              Percentile(idle, 0.99) / Mean(naive));
  return 0;
}
