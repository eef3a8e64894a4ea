/*
 * A catalogue that makes pictures and sounds through registered factories when they are first
 * asked for. Pictures are remembered by weak pointer and sounds by owning pointer, so only sounds
 * stay alive through the catalogue. ReleasePixels and RestorePixels work as a pair: the first
 * drops the pixels of a living picture, and the second runs its factory again to refill the same
 * object.
 */
#include "runtime/Resources.h"

namespace ludo {

namespace {
// Pictures are made as ordinary objects and handed out read-only; only their maker, which knows
// how to make the pixels again, may change them.
Picture& Writable(const PicturePtr& picture) { return const_cast<Picture&>(*picture); }

bool HasPixels(const Picture& picture) {
  // The cast makes the product std::size_t arithmetic, so large dimensions do not overflow int.
  return !picture.Empty() && picture.rgba.size() >= static_cast<std::size_t>(picture.width) * picture.height * 4;
}
}  // namespace

void Resources::AddPicture(std::string name, PictureFactory factory) {
  // Registering a name again also forgets the picture made before; holders keep it, but MakerOf no
  // longer finds an entry for it.
  pictures[std::move(name)] = PictureEntry{std::move(factory), {}};
}

void Resources::AddSound(std::string name, SoundFactory factory, std::function<bool()> ready) {
  sounds[std::move(name)] = SoundEntry{std::move(factory), nullptr, std::move(ready)};
}

bool Resources::HasPicture(std::string_view name) const { return pictures.find(name) != pictures.end(); }

PicturePtr Resources::GetPicture(std::string_view name) {
  auto it = pictures.find(name);
  if (it == pictures.end()) return nullptr;
  // Everyone asking while the picture lives shares one object.
  if (PicturePtr alive = it->second.made.lock()) return alive;
  if (!it->second.factory) return nullptr;
  PicturePtr made = it->second.factory();
  it->second.made = made;
  return made;
}

PicturePtr Resources::GetMadePicture(std::string_view name) const {
  auto it = pictures.find(name);
  return it == pictures.end() ? nullptr : it->second.made.lock();
}

std::vector<PicturePtr> Resources::GetPicturesIn(std::string_view folder) {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<PicturePtr> out;
  // Names are sorted, so those with the prefix lie side by side. The added slash keeps "Gift" from
  // matching "Gifts/x"; an empty folder matches every name.
  for (auto it = pictures.lower_bound(prefix); it != pictures.end() && it->first.starts_with(prefix); ++it) {
    if (PicturePtr picture = GetPicture(it->first)) out.push_back(picture);
  }
  return out;
}

SoundPtr Resources::GetSound(std::string_view name) {
  auto it = sounds.find(name);
  if (it == sounds.end()) return nullptr;
  // A factory that returned nullptr is asked again on the next call.
  if (!it->second.made && it->second.factory) it->second.made = it->second.factory();
  return it->second.made;
}

bool Resources::SoundReady(std::string_view name) const {
  auto it = sounds.find(name);
  if (it == sounds.end() || it->second.made || !it->second.ready) return true;
  return it->second.ready();
}

// The name alone proves nothing, since another picture may carry it; the entry must still point to
// this very object.
Resources::PictureEntry* Resources::MakerOf(const PicturePtr& picture) {
  if (!picture) return nullptr;
  auto it = pictures.find(picture->name);
  if (it == pictures.end() || it->second.made.lock() != picture || !it->second.factory) return nullptr;
  return &it->second;
}

bool Resources::ReleasePixels(const PicturePtr& picture) {
  if (!MakerOf(picture) || picture->rgba.empty()) return false;
  // Swapping with an empty vector frees the memory, whereas clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(Writable(picture).rgba);
  return true;
}

bool Resources::RestorePixels(const PicturePtr& picture) {
  if (!picture) return false;
  if (HasPixels(*picture)) return true;
  PictureEntry* entry = MakerOf(picture);
  if (!entry) return false;
  // A factory that hands out one kept picture gives this same one back, pixels gone.
  const PicturePtr again = entry->factory();
  // Pixels of another size would not fit the width and height that holders of the picture already
  // rely on.
  if (!again || again == picture || !HasPixels(*again) || again->width != picture->width ||
      again->height != picture->height)
    return false;
  Writable(picture).rgba = again->rgba;
  return true;
}

}  // namespace ludo
