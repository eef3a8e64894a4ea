#include "app/AssetPrefetch.h"

#include <chrono>
#include <spdlog/spdlog.h>
#include <system_error>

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

template <typename Result>
std::shared_future<Result> Launch(Result (*make)(const std::string&), const std::string& name) {
  try {
    return std::async(std::launch::async, [make, name]() -> Result {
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
  for (const std::string& name : soundNames) sounds.emplace_back(name, Launch(&MakeSound, name));
  for (const std::string& name : pictureNames) pictures.emplace_back(name, Launch(&MakePicture, name));
}

void AssetPrefetch::Install(Resources& resources) {
  for (const auto& [name, made] : pictures) {
    if (!resources.HasPicture(name)) continue;
    resources.AddPicture(name, [made, name] { return Await(made, &MakePicture, name); });
  }
  for (const auto& [name, made] : sounds)
    resources.AddSound(name, [made, name] { return Await(made, &MakeSound, name); },
                       [made] { return !made.valid() || made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace ludo
