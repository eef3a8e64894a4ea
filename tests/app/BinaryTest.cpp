/*
 * Runs the built program as a child process and judges it from outside, by its exit status, its
 * standard output and the files it leaves. SetUp makes a folder and sets the driver variables,
 * Start launches the program with them, and WaitFor collects the exit status or kills the child at
 * the time limit. Scripts are written to the folder before the start, and screenshots and logs are
 * read only after the end.
 */
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SdlFixture.h"
#include "runtime/Version.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child the
// driver variables set in SetUp.
extern char** environ;

namespace ludo {
namespace {

// The real program on the offscreen video and dummy audio drivers, in a fresh data folder.
class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() / ("ludo_binary_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The program draws as it would for a player, graphics libraries and all: under the sanitizer
    // build its exit status then also says that it ended without a leak report.
    unsetenv("SDL_VIDEO_EGL_DRIVER");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Returns the child's process id, or -1 if it could not be started. The caller has to pass the
  // id to WaitFor, or the ended child stays behind as a zombie.
  pid_t Start(std::vector<std::string> args, const std::string& outputFile) {
    args.insert(args.begin(), {LUDO_BINARY, "--data-dir", (dir / "data").string(), "--config",
                               std::string(LUDO_SOURCE_DIR) + "/config/default.json"});
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to the file, which is emptied first; error output stays with the
    // test's own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, with 0 for success, and does not report through
    // errno.
    const int rc = posix_spawn(&pid, LUDO_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }

  // The exit status, or -1 when the program did not end in time (it is then killed).
  static int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // With WNOHANG the call returns 0 while the child still runs. A child ended by a signal
      // gives 128 plus its number, so an abort (6) reads as 134 and cannot be taken for a normal
      // exit with 0.
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // The killed child still has to be collected, this time with a blocking wait.
    waitpid(pid, nullptr, 0);
    return -1;
  }

  // A file that cannot be opened reads as an empty string.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir;
};

TEST_F(Binary, PrintsItsVersion) {
  const pid_t pid = Start({"--version"}, (dir / "out.txt").string());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 0);
  EXPECT_EQ(Read(dir / "out.txt"), std::string("ludo ") + VERSION + "\n");
}

TEST_F(Binary, EndsCleanlyOnAnInterrupt) {
  const pid_t pid = Start({}, (dir / "out.txt").string());
  ASSERT_GT(pid, 0);
  // The log file appears once the program runs; the interrupt must then end the main loop.
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "data"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The folder only shows that startup has begun; the pause gives the program time to reach its
  // main loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(kill(pid, SIGINT), 0);
  // A program that did not handle the interrupt would die from signal 2 and give 130 here.
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 0);
}

TEST_F(Binary, ScriptedSessionWritesScreenshotsAndEnds) {
  {
    // The inner block closes the stream, so the whole script is on disk before the child reads it.
    std::ofstream script(dir / "session.txt");
    script << "wait 0.5\nshot " << (dir / "middle.png").string() << "\nwait 0.1\n";
  }
  const pid_t pid = Start({"--manual-clock", "--script", (dir / "session.txt").string(), "--screenshot",
                           (dir / "end.png").string()},
                          (dir / "out.txt").string());
  ASSERT_GT(pid, 0);
  ASSERT_EQ(WaitFor(pid, std::chrono::seconds(60)), 0);
  for (const char* name : {"middle.png", "end.png"}) {
    // Starts SDL without any subsystem, which is enough for reading a picture.
    ASSERT_EQ(SDL_Init(0), 0);
    PngImage png((dir / name).string());
    ASSERT_TRUE(png.Ok()) << name;
    EXPECT_EQ(png.Width(), 540);
    EXPECT_EQ(png.Height(), 960);
    SDL_Quit();
  }
}

TEST_F(Binary, ABrokenScriptFailsWithoutRunningIt) {
  {
    std::ofstream script(dir / "bad.txt");
    // The first line is valid and the second is not, so the missing screenshot and status 1 show
    // that one bad line fails the session.
    script << "wait 0.1\nfly away\n";
  }
  const pid_t pid = Start({"--manual-clock", "--script", (dir / "bad.txt").string(), "--screenshot",
                           (dir / "never.png").string()},
                          (dir / "out.txt").string());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(60)), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
}

TEST_F(Binary, StartsAPracticeMatchSignalsTheFirstFrameAndWritesFrameTimes) {
  {
    std::ofstream script(dir / "match.txt");
    script << "waitfor InGame/Board 30\nautoplay 3\nwait 3\nshot " << (dir / "board.png").string() << "\n";
  }
  int channel[2];
  // Neither end is marked close-on-exec, so the child inherits the writing end under the same
  // number that it gets as its argument.
  ASSERT_EQ(pipe(channel), 0);
  const pid_t pid = Start({"--manual-clock", "--software-renderer", "--start-practice", "4", "--first-frame-fd",
                           std::to_string(channel[1]), "--frame-times", (dir / "frames.txt").string(), "--script",
                           (dir / "match.txt").string()},
                          (dir / "out.txt").string());
  // The parent has to give up its copy of the writing end. Otherwise a child that died without
  // writing would never cause an end of file, and the poll would wait out its full 30 seconds.
  close(channel[1]);
  ASSERT_GT(pid, 0);
  pollfd ready{channel[0], POLLIN, 0};
  char byte = 0;
  // A closed pipe also wakes the poll, but then read returns 0, so only a real byte counts as the
  // signal.
  const bool signalled = poll(&ready, 1, 30'000) == 1 && read(channel[0], &byte, 1) == 1;
  close(channel[0]);
  EXPECT_TRUE(signalled) << "no byte on the first-frame descriptor";
  ASSERT_EQ(WaitFor(pid, std::chrono::seconds(120)), 0) << Read(dir / "data" / "ludo.log");

  // Three seconds of play on the manual clock are at least 180 frames, each with its CPU time.
  std::ifstream frames(dir / "frames.txt");
  std::vector<double> millis;
  // The loop stops at the first thing that is not a number. Only at the true end of the file is
  // eof set, which tells the two apart.
  for (double v = 0; frames >> v;) millis.push_back(v);
  EXPECT_TRUE(frames.eof()) << "a line is not a number";
  // Three seconds at 60 frames each make 180; frames drawn before play starts may add more.
  EXPECT_GE(millis.size(), 180u);
  for (double v : millis) EXPECT_GE(v, 0);

  // The board is uncovered: its centre is not the cover's colour.
  ASSERT_EQ(SDL_Init(0), 0);
  PngImage png((dir / "board.png").string());
  ASSERT_TRUE(png.Ok());
  // The point (270, 480) is the centre of the 540 by 960 picture.
  EXPECT_FALSE(Near(png.At(270, 480), 0x1B, 0x2A, 0x49, 4));
  SDL_Quit();
}

TEST_F(Binary, RejectsBenchmarkOptionsOutOfRange) {
  // The counts 1 and 5 lie just outside what is accepted, the third value is no number, and the
  // last is a negative descriptor.
  const std::vector<std::vector<std::string>> cases{
      {"--start-practice", "1"}, {"--start-practice", "5"}, {"--start-practice", "four"}, {"--first-frame-fd", "-3"}};
  for (const std::vector<std::string>& args : cases) {
    const pid_t pid = Start(args, (dir / "out.txt").string());
    ASSERT_GT(pid, 0);
    const int status = WaitFor(pid, std::chrono::seconds(30));
    EXPECT_NE(status, 0) << args[0] << " " << args[1];
    // WaitFor gives -1 for a timeout, which would pass as a failure status above, so it is ruled
    // out separately.
    EXPECT_NE(status, -1) << args[0] << " " << args[1] << " did not end";
  }
}

}  // namespace
}  // namespace ludo
