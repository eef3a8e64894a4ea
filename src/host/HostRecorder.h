#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// What the host was asked to do by the test doubles ("toast: Saved", "vibrate"), in order, so a
// test can check the effects a player would see or feel.
class HostRecorder {
 public:
  void Record(std::string entry) { entries.push_back(std::move(entry)); }
  [[nodiscard]] const std::vector<std::string>& Entries() const { return entries; }
  [[nodiscard]] std::size_t Count(std::string_view prefix) const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                   [prefix](const std::string& e) { return e.starts_with(prefix); }));
  }
  [[nodiscard]] bool Contains(std::string_view entry) const {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  }
  void Clear() { entries.clear(); }

 private:
  std::vector<std::string> entries;
};

}  // namespace ludo
