#include "app/AssetPrefetch.h"

#include <chrono>
#include <future>
#include <memory>
#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <system_error>
#include <utility>

#include "app/art/ArtCatalog.h"
#include "app/audio/SoundCatalog.h"
#include "runtime/Resources.h"

namespace ludo {

namespace {
// A catalogue of the program's own art and sounds; one per thread, since a catalogue keeps what
// it made and is not shared between threads.
PicturePtr MakePicture(const std::string& name) {
  Resources own;
  RegisterArt(own);
  return own.GetPicture(name);
}

SoundPtr MakeSound(const std::string& name) {
  Resources own;
  SoundCatalog::Register(own);
  return own.GetSound(name);
}

// Sounds are first needed after the first frame, pictures for it: sound workers run at a lower
// priority so that on a machine with few cores they do not hold up the splash.
constexpr int PICTURE_NICENESS = 0;
constexpr int SOUND_NICENESS = 10;

// Starts a worker that makes the names in order; the futures come back in the same order, and
// are empty (so the asset is made where it is needed) when no thread could be started.
template <typename Result>
std::vector<std::future<Result>> Launch(Result (*make)(const std::string&), const std::vector<std::string>& names,
                                        int niceness, std::vector<std::thread>& workers) {
  std::vector<std::promise<Result>> promises(names.size());
  std::vector<std::future<Result>> made;
  for (std::promise<Result>& promise : promises) made.push_back(promise.get_future());
  try {
    workers.emplace_back([make, names, niceness, promises = std::move(promises)]() mutable {
      // On Linux the nice value belongs to the calling thread alone.
      if (niceness > 0 && setpriority(PRIO_PROCESS, 0, niceness) != 0) spdlog::debug("assets made at normal priority");
      for (std::size_t i = 0; i < names.size(); ++i) {
        try {
          promises[i].set_value(make(names[i]));
        } catch (const std::exception& error) {
          spdlog::warn("{} not made ahead: {}", names[i], error.what());
          promises[i].set_value(nullptr);
        }
      }
    });
  } catch (const std::system_error& error) {
    spdlog::warn("no worker for the first assets: {}", error.what());
    return std::vector<std::future<Result>>(names.size());
  }
  return made;
}

SoundPtr AwaitSound(const std::shared_future<SoundPtr>& made, const std::string& name) {
  if (made.valid()) {
    if (SoundPtr result = made.get()) return result;
  }
  return MakeSound(name);
}
}  // namespace

AssetPrefetch::AssetPrefetch(const std::vector<std::string>& pictureNames, const std::vector<std::string>& soundNames) {
  // The first frame waits for its few pictures, so each has a worker of its own.
  for (const std::string& name : pictureNames)
    pictures.emplace_back(name, std::move(Launch(&MakePicture, {name}, PICTURE_NICENESS, workers).front()));
  auto madeSounds = Launch(&MakeSound, soundNames, SOUND_NICENESS, workers);
  for (std::size_t i = 0; i < soundNames.size(); ++i)
    sounds.emplace_back(soundNames[i], madeSounds[i].valid() ? madeSounds[i].share() : std::shared_future<SoundPtr>());
}

AssetPrefetch::~AssetPrefetch() {
  for (std::thread& worker : workers) worker.join();
}

void AssetPrefetch::Install(Resources& resources) {
  for (auto& [name, made] : pictures) {
    if (!resources.HasPicture(name)) continue;
    // The worker's picture is handed out once: it may give its pixels to a texture, so a later
    // request makes a new one. Taking it out of the future moves it out of the state the worker's
    // promise still shares, so nothing of the prefetch holds it after it is handed out and the
    // splash's pictures and their textures go once no screen shows them.
    resources.AddPicture(name, [made = std::make_shared<std::future<PicturePtr>>(std::move(made)), name] {
      if (made->valid()) {
        if (PicturePtr picture = made->get()) return picture;
      }
      return MakePicture(name);
    });
  }
  pictures.clear();
  for (const auto& [name, made] : sounds)
    resources.AddSound(name, [made, name] { return AwaitSound(made, name); },
                       [made] { return !made.valid() || made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace ludo
