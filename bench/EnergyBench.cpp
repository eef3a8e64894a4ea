// Energy figures of the real `ludo` program: the share of one core it uses over 20 s in three
// states, each measured side by side with a naive program that redraws a Ludo frame 60 times a
// second over the same 20 s:
//   (a) idle on the home screen after guest sign-in (against the devserver),
//   (b) waiting for the user's roll in a four-seat practice match,
//   (c) during a four-seat practice match whose every seat the program plays (the user's by the
//       script's autoplay, the others by the computer).
// Both programs run on the real clock with the offscreen video driver, the software renderer and
// the dummy audio driver (which still mixes at the real rate). Each says how much CPU time all its
// threads have used at the start and at the end of its 20 s (getrusage), so that threads which end
// on the way are counted too; ludo does so at the `mark` steps of its script.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/SdlWindow.h"
#include "shared/NaiveBoard.h"
#include "support/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int WINDOW_SECONDS = 20;
constexpr const char* NAIVE_OPTION = "--naive-seconds";

long long CpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_usec; };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// The naive program, in a process of its own: 60 frames a second for `seconds`, each drawn whole,
// sleeping until the next one is due. Prints the share of a core it used.
int RunNaive(int seconds) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int status = 1;
  {
    ludo::SdlWindow::Options options;
    options.softwareRenderer = true;
    options.vsync = false;
    ludo::SdlWindow window(options);
    if (window.Ok()) {
      ludo::NaiveBoard board(window.Renderer());
      const auto period = std::chrono::microseconds(16'667);
      const auto start = Clock::now();
      const long long cpuStart = CpuMicros();
      auto next = start;
      for (int frame = 0; Clock::now() - start < std::chrono::seconds(seconds); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        board.DrawFrame(frame);
        next += period;
        std::this_thread::sleep_until(next);
      }
      const double wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      std::printf("%.6f\n", static_cast<double>(CpuMicros() - cpuStart) / wall);
      status = 0;
    }
  }
  SDL_Quit();
  return status;
}

// A child process whose standard output (or the descriptor given in place of "{fd}") is read back;
// its standard error goes to `logFile` when one is named.
class Child {
 public:
  static constexpr const char* FD = "{fd}";

  explicit Child(std::vector<std::string> args, const std::string& logFile = {}) {
    int channel[2];
    if (pipe(channel) != 0) return;
    const bool own = std::find(args.begin(), args.end(), FD) != args.end();
    std::replace(args.begin(), args.end(), std::string(FD), std::to_string(channel[1]));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      close(channel[0]);
      if (!own) dup2(channel[1], STDOUT_FILENO);
      if (!logFile.empty()) freopen(logFile.c_str(), "w", stderr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(channel[1]);
    input = fdopen(channel[0], "r");
  }
  ~Child() {
    if (input) std::fclose(input);
    Wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The next line the child writes, or nothing once it closed its end.
  std::optional<std::string> ReadLine() {
    char line[256];
    if (!input || !std::fgets(line, sizeof line, input)) return std::nullopt;
    return std::string(line);
  }

  // The exit status (-1 when it did not start or was killed).
  int Wait() {
    if (pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid = -1;
    }
    return exitStatus;
  }

 private:
  pid_t pid = -1;
  FILE* input = nullptr;
  int exitStatus = -1;
};

struct Scenario {
  const char* label;
  std::vector<std::string> extraArgs;
  std::string script;  // marks the start and the end of the measured stretch
  double goal;
};

struct Figures {
  double ludo = 0;
  double naive = 0;
  bool ok = false;
};

Figures Measure(const Scenario& scenario, const fs::path& work, const fs::path& config, int index) {
  const fs::path script = work / ("scenario" + std::to_string(index) + ".txt");
  std::ofstream(script) << scenario.script;
  std::vector<std::string> args{LUDO_BINARY,        "--software-renderer", "--data-dir",
                                (work / ("data" + std::to_string(index))).string(), "--config", config.string(),
                                "--script",         script.string(),       "--mark-fd", Child::FD};
  args.insert(args.end(), scenario.extraArgs.begin(), scenario.extraArgs.end());
  Figures figures;
  Child ludo(args, (work / ("ludo" + std::to_string(index) + ".log")).string());
  const std::optional<std::string> first = ludo.ReadLine();
  const auto started = Clock::now();
  if (!first) return figures;
  // The naive program runs over the same 20 s, so that both meet the same load of the machine.
  Child naive({fs::canonical("/proc/self/exe").string(), NAIVE_OPTION, std::to_string(WINDOW_SECONDS)});
  const std::optional<std::string> last = ludo.ReadLine();
  const double wall = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
  const std::optional<std::string> naiveShare = naive.ReadLine();
  if (!last || !naiveShare) return figures;
  figures.ludo = static_cast<double>(std::stoll(*last) - std::stoll(*first)) / wall;
  figures.naive = std::stod(*naiveShare);
  figures.ok = naive.Wait() == 0 && ludo.Wait() == 0;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 3 && std::strcmp(argv[1], NAIVE_OPTION) == 0) return RunNaive(std::atoi(argv[2]));

  const fs::path work = fs::temp_directory_path() / ("ludo_energy_" + std::to_string(getpid()));
  fs::create_directories(work);
  // The devserver logs every request on the standard error it inherits; the figures stay readable.
  const fs::path serverLog = work / "devserver.log";
  if (!std::freopen(serverLog.c_str(), "w", stderr)) std::perror("devserver log");
  ludo::DevServer server;
  if (!server.Start()) {
    std::printf("devserver: %s (log in %s)\n", server.Error().c_str(), serverLog.c_str());
    return 1;
  }
  const fs::path config = work / "config.json";
  std::ofstream(config) << server.ConfigText();

  const std::string window = "mark\nwait " + std::to_string(WINDOW_SECONDS) + "\nmark\n";
  const std::string glow = "InGame/PlayerBoards/PlayerBoard0/dice/DiceGlowEffect";
  const std::vector<Scenario> scenarios{
      {"(a) idle on the home screen after guest sign-in",
       {},
       "waitfor MainMenu/Canvas/Layer1/Registration/Layer/Login 30\nwait 1\n"
       "tap MainMenu/Canvas/Layer1/Registration/Layer/Login/Google\n"
       "waitfor MainMenu/Canvas/Layer1/MainMenu 30\nwait 2\n" +
           window + "waitfor MainMenu/Canvas/Layer1/MainMenu 0\n",
       0.1},
      {"(b) waiting for the user's roll in a practice match",
       {"--start-practice", "4"},
       "waitfor " + glow + " 30\nwait 1\n" + window + "waitfor " + glow + " 0\n",
       0.1},
      {"(c) a four-seat practice match played by the computer",
       {"--start-practice", "4"},
       "waitfor InGame/Board 30\nautoplay 7\nwait 2\n" + window + "waitfor InGame/Board 0\n",
       0.3},
  };

  std::printf("share of one core over %d s, ludo against a naive program redrawing a Ludo frame 60 times a "
              "second, side by side (offscreen driver, software renderer, dummy audio, real clock)\n",
              WINDOW_SECONDS);
  int failures = 0;
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Scenario& s = scenarios[i];
    const Figures f = Measure(s, work, config, static_cast<int>(i));
    if (!f.ok || f.naive <= 0) {
      ++failures;
      std::printf("  %s: not measured (a program failed; its log is ludo%zu.log in %s)\n", s.label, i,
                  work.c_str());
      continue;
    }
    std::printf("  %s: ludo %.2f %%, naive %.2f %%, ratio %.3f (goal <= %.1f)\n", s.label, f.ludo * 100,
                f.naive * 100, f.ludo / f.naive, s.goal);
    std::fflush(stdout);
  }
  if (failures == 0) fs::remove_all(work);
  return failures == 0 ? 0 : 1;
}
