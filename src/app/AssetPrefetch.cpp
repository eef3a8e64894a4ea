#include "app/AssetPrefetch.h"

#include <chrono>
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

template <typename Result>
std::shared_future<Result> Launch(Result (*make)(const std::string&), const std::string& name, int niceness) {
  try {
    return std::async(std::launch::async, [make, name, niceness]() -> Result {
             // On Linux the nice value belongs to the calling thread alone.
             if (niceness > 0 && setpriority(PRIO_PROCESS, 0, niceness) != 0)
               spdlog::debug("{} made at normal priority", name);
             try {
               return make(name);
             } catch (const std::exception& error) {
               spdlog::warn("{} not made ahead: {}", name, error.what());
               return nullptr;
             }
           }).share();
  } catch (const std::system_error& error) {
    spdlog::warn("no worker for {}: {}", name, error.what());
    return {};
  }
}

template <typename Result>
Result Await(const std::shared_future<Result>& made, Result (*make)(const std::string&), const std::string& name) {
  if (made.valid()) {
    if (Result result = made.get()) return result;
  }
  return make(name);
}
}  // namespace

AssetPrefetch::AssetPrefetch(const std::vector<std::string>& pictureNames, const std::vector<std::string>& soundNames) {
  for (const std::string& name : pictureNames) pictures.emplace_back(name, Launch(&MakePicture, name, PICTURE_NICENESS));
  for (const std::string& name : soundNames) sounds.emplace_back(name, Launch(&MakeSound, name, SOUND_NICENESS));
}

void AssetPrefetch::Install(Resources& resources) {
  for (const auto& [name, made] : pictures) {
    if (!resources.HasPicture(name)) continue;
    // The worker's picture is handed out once: it may give its pixels to a texture, so a later
    // request makes a new one, and the worker's result is not held after it is handed out.
    resources.AddPicture(name, [made = std::shared_future<PicturePtr>(made), name]() mutable {
      const std::shared_future<PicturePtr> once = std::exchange(made, {});
      return Await(once, &MakePicture, name);
    });
  }
  for (const auto& [name, made] : sounds)
    resources.AddSound(name, [made, name] { return Await(made, &MakeSound, name); },
                       [made] { return !made.valid() || made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace ludo
