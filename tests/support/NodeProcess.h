#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ludo {

// A `node <script> <args...>` child process for tests, e.g. a fixture server that prints its port.
// Its stdout is read line by line; stderr and stdin are inherited and /dev/null. The child runs in
// a process group of its own, so Stop() also ends anything it spawned.
class NodeProcess {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;

  NodeProcess() = default;
  ~NodeProcess() { Stop(); }
  NodeProcess(const NodeProcess&) = delete;
  NodeProcess& operator=(const NodeProcess&) = delete;

  // Starts the script with the current environment plus `environment` (which overrides). False,
  // with Error() saying why, when the process could not be started.
  [[nodiscard]] bool Start(const std::string& script, const std::vector<std::string>& args = {},
                           const Environment& environment = {});

  // The next line of stdout without its line end, or nothing when none came within `timeout` or
  // the process closed its stdout.
  [[nodiscard]] std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);

  // SIGTERM, then SIGKILL when the process has not exited within `grace`; waits for it either way.
  void Stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

  [[nodiscard]] bool Running() const { return pid > 0; }
  [[nodiscard]] pid_t Pid() const { return pid; }
  [[nodiscard]] const std::string& Error() const { return error; }

 private:
  void ReadOutput(int fd);

  pid_t pid = -1;
  std::string error;
  std::thread reader;  // keeps the pipe drained, so a chatty child never blocks on a full pipe
  std::atomic<bool> stopping = false;
  std::mutex mutex;
  std::condition_variable lineArrived;
  std::deque<std::string> lines;
  bool outputClosed = false;
};

}  // namespace ludo
