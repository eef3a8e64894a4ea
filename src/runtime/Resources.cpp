#include "runtime/Resources.h"

namespace ludo {

void Resources::AddPicture(std::string name, PictureFactory factory) {
  pictures[std::move(name)] = PictureEntry{std::move(factory), nullptr};
}

void Resources::AddSound(std::string name, SoundFactory factory) {
  sounds[std::move(name)] = SoundEntry{std::move(factory), nullptr};
}

bool Resources::HasPicture(std::string_view name) const { return pictures.find(name) != pictures.end(); }

PicturePtr Resources::GetPicture(std::string_view name) {
  auto it = pictures.find(name);
  if (it == pictures.end()) return nullptr;
  if (!it->second.made && it->second.factory) it->second.made = it->second.factory();
  return it->second.made;
}

std::vector<PicturePtr> Resources::GetPicturesIn(std::string_view folder) {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<PicturePtr> out;
  for (auto it = pictures.lower_bound(prefix); it != pictures.end() && it->first.starts_with(prefix); ++it) {
    if (PicturePtr picture = GetPicture(it->first)) out.push_back(picture);
  }
  return out;
}

SoundPtr Resources::GetSound(std::string_view name) {
  auto it = sounds.find(name);
  if (it == sounds.end()) return nullptr;
  if (!it->second.made && it->second.factory) it->second.made = it->second.factory();
  return it->second.made;
}

}  // namespace ludo
