#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Picture.h"
#include "runtime/Sound.h"

namespace ludo {

// Named pictures and sounds ("Dices/WhiteDice", "Gift/rose"), made on first use by the factory
// registered under the name. A picture is kept only while someone holds it: one that nothing shows
// any more goes, and the next request makes it again. Sounds are kept once made.
class Resources {
 public:
  using PictureFactory = std::function<PicturePtr()>;
  using SoundFactory = std::function<SoundPtr()>;

  void AddPicture(std::string name, PictureFactory factory);
  // `ready`, when given, tells without waiting whether the factory can answer at once (a clip
  // still being made elsewhere says false), so that a caller can wait instead of stalling a frame.
  void AddSound(std::string name, SoundFactory factory, std::function<bool()> ready = {});

  [[nodiscard]] bool HasPicture(std::string_view name) const;
  // nullptr when nothing is registered under the name.
  [[nodiscard]] PicturePtr GetPicture(std::string_view name);
  // The picture made under the name if it still lives, else nullptr; never makes one.
  [[nodiscard]] PicturePtr GetMadePicture(std::string_view name) const;
  // Every picture whose name starts with "folder/", in name order.
  [[nodiscard]] std::vector<PicturePtr> GetPicturesIn(std::string_view folder);
  [[nodiscard]] SoundPtr GetSound(std::string_view name);
  // True when GetSound would answer without waiting (also for a name nothing is registered under).
  [[nodiscard]] bool SoundReady(std::string_view name) const;

  // A front end that keeps a picture's pixels in a texture calls this after uploading it, so the
  // pixels are not held twice: a picture this catalogue made (and can make again) gives up its
  // pixels; any other picture keeps them. The picture keeps its name and size. True when released.
  bool ReleasePixels(const PicturePtr& picture);
  // Gives a released picture its pixels back, made again by its factory, for a texture that has
  // to be made anew. True when the picture has its pixels afterwards.
  bool RestorePixels(const PicturePtr& picture);

 private:
  struct PictureEntry {
    PictureFactory factory;
    std::weak_ptr<const Picture> made;
  };
  struct SoundEntry {
    SoundFactory factory;
    SoundPtr made;
    std::function<bool()> ready;
  };
  // The entry that made this very picture, or nullptr.
  [[nodiscard]] PictureEntry* MakerOf(const PicturePtr& picture);

  std::map<std::string, PictureEntry, std::less<>> pictures;
  std::map<std::string, SoundEntry, std::less<>> sounds;
};

}  // namespace ludo
