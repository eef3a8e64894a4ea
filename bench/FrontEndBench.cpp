// Front-end figures of the real `ludo` program against baselines run side by side, with the same
// SDL video driver, each set measured three times:
//   start-up: time from launch until the first frame is on screen (signalled through a pipe),
//     against a bare SDL program (baseline/bare_sdl.c, linked against SDL2 alone) that opens a
//     540 x 960 window and presents one frame; the same program linked against every library ludo
//     loads at launch shows what those libraries alone cost (the floor under ludo's figures, which
//     ludo's start-up and peak memory are also compared with);
//   peak RSS: of a four-seat practice match played for a minute of game time, against the same
//     bare program;
//   frame CPU: p99 of the match's CPU time per frame, against the mean of a naive renderer that
//     clears and redraws a whole board scene every frame.
// The offscreen driver is told not to load EGL: both programs draw with the software renderer,
// and a GL stack that neither uses would only add the same large constant to both figures.
#include <SDL.h>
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
#include <optional>
#include <string>
#include <vector>

#include "app/SdlWindow.h"
#include "shared/NaiveBoard.h"

namespace {

constexpr int SETS = 3;
constexpr int LAUNCHES = 5;
constexpr int NAIVE_FRAMES = 400;
constexpr const char* MATCH_SCRIPT = "autoplay 7\nwait 60\n";

double ThreadCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

struct Launch {
  double firstFrameMillis = 0;  // 0 when the program never signalled
  double peakKilobytes = 0;
  int status = 0;
};

// The argument that Run replaces with the write end of its pipe.
constexpr const char* SIGNAL_FD = "{fd}";

// Starts the program, and when one of its arguments is SIGNAL_FD times the launch until a byte
// arrives on that descriptor; then waits for it to end and takes its peak resident memory.
Launch Run(std::vector<std::string> args) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const bool signals = std::find(args.begin(), args.end(), SIGNAL_FD) != args.end();
  std::replace(args.begin(), args.end(), std::string(SIGNAL_FD), std::to_string(channel[1]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(channel[1]);
  Launch launch;
  char byte = 0;
  if (signals && read(channel[0], &byte, 1) == 1)
    launch.firstFrameMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  close(channel[0]);
  rusage usage{};
  wait4(pid, &launch.status, 0, &usage);
  launch.peakKilobytes = static_cast<double>(usage.ru_maxrss);
  return launch;
}

// The naive scene's CPU time per frame.
std::vector<double> NaiveFrames(SDL_Renderer* renderer) {
  ludo::NaiveBoard board(renderer);
  std::vector<double> frames;
  for (int f = 0; f < NAIVE_FRAMES; ++f) {
    const double start = ThreadCpuMillis();
    board.DrawFrame(f);
    frames.push_back(ThreadCpuMillis() - start);
  }
  return frames;
}

std::optional<std::vector<double>> NaiveProgram() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::nullopt;
  ludo::SdlWindow::Options options;
  options.softwareRenderer = true;
  options.vsync = false;
  std::vector<double> frames;
  {
    ludo::SdlWindow window(options);
    if (window.Ok()) frames = NaiveFrames(window.Renderer());
  }
  SDL_Quit();
  if (frames.empty()) return std::nullopt;
  return frames;
}

std::vector<double> ReadNumbers(const std::filesystem::path& file) {
  std::vector<double> values;
  std::ifstream in(file);
  for (double v = 0; in >> v;) values.push_back(v);
  return values;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path bareBinary = self.parent_path() / "baseline_bare_sdl";
  const std::filesystem::path floorBinary = self.parent_path() / "baseline_libraries_floor";
  const std::filesystem::path ludoBinary = self.parent_path().parent_path() / "ludo";
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("ludo_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  std::ofstream(work / "one_frame.txt") << "wait 0\n";
  std::ofstream(work / "match.txt") << MATCH_SCRIPT;
  const std::vector<std::string> ludoCommon{ludoBinary.string(), "--software-renderer", "--manual-clock"};
  auto ludoArgs = [&](const std::string& dataDir, const std::string& script) {
    std::vector<std::string> args = ludoCommon;
    args.insert(args.end(), {"--data-dir", (work / dataDir).string(), "--script", (work / script).string()});
    return args;
  };

  std::printf("video driver %s (EGL not loaded), software renderer; %d sets\n", std::getenv("SDL_VIDEODRIVER"), SETS);
  int failures = 0;
  for (int set = 1; set <= SETS; ++set) {
    std::vector<double> bareMillis, bareKilobytes, floorMillis, floorKilobytes, ludoMillis;
    // Launches alternate, so that a change of machine load falls on both programs alike.
    for (int i = 0; i < LAUNCHES; ++i) {
      const Launch bare = Run({bareBinary.string(), SIGNAL_FD});
      const Launch alone = Run({floorBinary.string(), SIGNAL_FD});
      std::vector<std::string> oneFrame = ludoArgs("start" + std::to_string(i), "one_frame.txt");
      oneFrame.insert(oneFrame.end(), {"--first-frame-fd", SIGNAL_FD});
      const Launch ours = Run(oneFrame);
      if (bare.firstFrameMillis <= 0 || alone.firstFrameMillis <= 0 || ours.firstFrameMillis <= 0) ++failures;
      bareMillis.push_back(bare.firstFrameMillis);
      bareKilobytes.push_back(bare.peakKilobytes);
      floorMillis.push_back(alone.firstFrameMillis);
      floorKilobytes.push_back(alone.peakKilobytes);
      ludoMillis.push_back(ours.firstFrameMillis);
    }
    std::vector<std::string> matchArgs = ludoArgs("match", "match.txt");
    matchArgs.insert(matchArgs.end(), {"--start-practice", "4", "--frame-times", (work / "frames.txt").string()});
    const Launch match = Run(matchArgs);
    const std::vector<double> matchFrames = ReadNumbers(work / "frames.txt");
    const std::optional<std::vector<double>> naive = NaiveProgram();
    if (match.status != 0 || matchFrames.empty() || !naive) ++failures;
    std::filesystem::remove_all(work / "match");

    const double bareStart = Percentile(bareMillis, 0.5), oursStart = Percentile(ludoMillis, 0.5);
    const double bareRss = Percentile(bareKilobytes, 0.5);
    const double floorStart = Percentile(floorMillis, 0.5), floorRss = Percentile(floorKilobytes, 0.5);
    const double naiveMean = naive ? Mean(*naive) : 0, oursP99 = Percentile(matchFrames, 0.99);
    std::printf("set %d\n", set);
    std::printf("  start-up to first frame: ludo %.1f ms, bare SDL %.1f ms, ratio %.2f (goal <= 1.5)\n", oursStart,
                bareStart, bareStart > 0 ? oursStart / bareStart : 0);
    std::printf("    libraries alone: %.1f ms, ratio %.2f; ludo against the libraries alone: ratio %.2f (goal <= 2)\n",
                floorStart, bareStart > 0 ? floorStart / bareStart : 0, floorStart > 0 ? oursStart / floorStart : 0);
    std::printf("  peak RSS in a 4-seat match: ludo %.0f KiB, bare SDL %.0f KiB, ratio %.2f (goal <= 1.5)\n",
                match.peakKilobytes, bareRss, bareRss > 0 ? match.peakKilobytes / bareRss : 0);
    std::printf("    libraries alone: %.0f KiB, ratio %.2f; ludo against the libraries alone: ratio %.2f (goal <= 2)\n",
                floorRss, bareRss > 0 ? floorRss / bareRss : 0, floorRss > 0 ? match.peakKilobytes / floorRss : 0);
    std::printf("  frame CPU in the match: ludo p99 %.3f ms (mean %.3f, %zu frames), naive mean %.3f ms, "
                "ratio %.2f (goal <= 0.5)\n",
                oursP99, Mean(matchFrames), matchFrames.size(), naiveMean, naiveMean > 0 ? oursP99 / naiveMean : 0);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(work);
  if (failures > 0) std::fprintf(stderr, "%d measurements failed (a program did not start, signal or finish)\n", failures);
  return failures == 0 ? 0 : 1;
}
