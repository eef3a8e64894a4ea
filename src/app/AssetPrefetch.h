#pragma once

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Picture.h"
#include "runtime/Sound.h"

namespace ludo {

class Resources;

// Makes the pictures and sounds the first screens need on worker threads while the program
// starts, so that the first frame does not wait for them: a worker for each of the first screen's
// few pictures, and one, at a lower priority, that makes every sound in order. A thread for every
// sound would start a dozen threads at once, which on a small machine takes time from the main
// thread and leaves each thread's memory arena behind. Each asset is drawn into a catalogue of its own;
// Install hands the results to the program's resources under the same names.
class AssetPrefetch {
 public:
  AssetPrefetch(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds);
  // Waits for the workers.
  ~AssetPrefetch();
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  // Replaces the factories of the prefetched names with ones that wait for the worker's result
  // (and make the asset in place should the worker have failed).
  void Install(Resources& resources);

 private:
  std::vector<std::pair<std::string, std::future<PicturePtr>>> pictures;
  std::vector<std::pair<std::string, std::shared_future<SoundPtr>>> sounds;
  std::vector<std::thread> workers;
};

}  // namespace ludo
