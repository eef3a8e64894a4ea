/*
 * Starts a node script with its stdout on a pipe, collects its lines on a thread and ends its
 * whole process group. Start forks and learns over a second pipe whether exec worked; only then
 * does the reader thread begin to fill the queue that ReadLine empties. The queue and the closed
 * flag are guarded by the mutex, while the atomic stop flag ends the reader. Each Start needs a
 * Stop before the next one, even when the child has exited by itself.
 */
#include "support/NodeProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>

extern char** environ;

namespace ludo {

namespace {

constexpr const char* NODE = "node";

// Looked up before fork, so the child only has to call exec.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH means the current directory.
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Overridden entries are left out rather than followed by a second one, because which of two equal
// keys a program sees depends on how it looks them up.
std::vector<std::string> MergedEnvironment(const NodeProcess::Environment& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view key = text.substr(0, text.find('='));
    const bool overridden =
        std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == key; });
    if (!overridden) merged.emplace_back(text);
  }
  for (const auto& [key, value] : overrides) merged.push_back(key + "=" + value);
  return merged;
}

// The pointers refer into the given strings, which must outlive them and stay unchanged until
// exec. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

bool NodeProcess::Start(const std::string& script, const std::vector<std::string>& args,
                        const Environment& environment) {
  if (Running()) {
    error = "already running";
    return false;
  }
  error.clear();
  const std::string node = FindOnPath(NODE);
  if (node.empty()) {
    error = "node not found on PATH";
    return false;
  }
  std::vector<std::string> argvTexts{node, script};
  argvTexts.insert(argvTexts.end(), args.begin(), args.end());
  std::vector<std::string> envTexts = MergedEnvironment(environment);
  std::vector<char*> argv = Pointers(argvTexts);
  std::vector<char*> envp = Pointers(envTexts);

  int output[2];
  int execStatus[2];  // closed by a successful exec, carries errno when exec fails
  // Close-on-exec drops the original descriptors in the child; the copy that dup2 makes as stdout
  // does not inherit the flag and stays open.
  if (pipe2(output, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(execStatus, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    close(output[0]);
    close(output[1]);
    return false;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    for (int fd : {output[0], output[1], execStatus[0], execStatus[1]}) close(fd);
    return false;
  }
  if (child == 0) {
    setpgid(0, 0);
    // A test that dies without tearing down must not leave its server running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Covers a parent that died before the death signal was set: the child then has another parent
    // already and would never be signalled.
    if (getppid() != parent) _exit(127);
    dup2(output[1], STDOUT_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    execve(node.c_str(), argv.data(), envp.data());
    const int failure = errno;
    [[maybe_unused]] const ssize_t written = write(execStatus[1], &failure, sizeof failure);
    _exit(127);
  }
  // Set on both sides of the fork, so the group exists whichever process runs first and a group
  // kill finds it.
  setpgid(child, child);
  // While the parent held these write ends, neither pipe could report its end: the read below
  // would hang after a successful exec.
  close(output[1]);
  close(execStatus[1]);
  int failure = 0;
  ssize_t got = 0;
  do {
    got = read(execStatus[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(execStatus[0]);
  // A successful exec closes the pipe and the read gives 0; a whole int means exec failed, and the
  // child is reaped here because Stop will not know its pid.
  if (got == static_cast<ssize_t>(sizeof failure)) {
    waitpid(child, nullptr, 0);
    close(output[0]);
    error = "exec " + node + ": " + std::strerror(failure);
    return false;
  }

  pid = child;
  stopping = false;
  {
    std::lock_guard lock(mutex);
    lines.clear();
    outputClosed = false;
  }
  // The thread takes over the descriptor and closes it when it finishes.
  reader = std::thread([this, fd = output[0]] { ReadOutput(fd); });
  return true;
}

void NodeProcess::ReadOutput(int fd) {
  std::string partial;
  char buffer[4096];
  while (!stopping) {
    pollfd entry{fd, POLLIN, 0};
    // The 100 ms limit lets the loop notice the stop flag even when a surviving descendant holds
    // the pipe open in silence.
    const int ready = poll(&entry, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    partial.append(buffer, static_cast<std::size_t>(got));
    std::size_t end = 0;
    std::lock_guard lock(mutex);
    // A read may end in mid-line: "ab\ncd" queues "ab" and keeps "cd" for the next one.
    while ((end = partial.find('\n')) != std::string::npos) {
      std::string line = partial.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      partial.erase(0, end + 1);
    }
    lineArrived.notify_all();
  }
  close(fd);
  std::lock_guard lock(mutex);
  if (!partial.empty()) lines.push_back(partial);
  outputClosed = true;
  lineArrived.notify_all();
}

std::optional<std::string> NodeProcess::ReadLine(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex);
  // Queued lines are still handed out after the stream has closed; nothing is returned only once
  // the queue is empty.
  lineArrived.wait_for(lock, timeout, [this] { return !lines.empty() || outputClosed; });
  if (lines.empty()) return std::nullopt;
  std::string line = std::move(lines.front());
  lines.pop_front();
  return line;
}

void NodeProcess::Stop(std::chrono::milliseconds grace) {
  if (pid > 0) {
    kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // Waited for without reaping: while the exited child is a zombie its id cannot be reused, so
    // the group kill below can only reach what the script spawned.
    auto hasExited = [this] {
      // Zeroed first, because with WNOHANG waitid also returns 0 for a child still running, and
      // only si_pid tells the two apart.
      siginfo_t info{};
      return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    };
    bool exited = hasExited();
    while (!exited && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      exited = hasExited();
    }
    // Sent even after a timely exit, for descendants that ignored SIGTERM.
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  stopping = true;
  if (reader.joinable()) reader.join();
}

}  // namespace ludo
