#pragma once

#include <string>

namespace ludo {

// A record read from the store: the record (its defaults when the read failed) and why it failed.
template <typename T>
struct PrefsResult {
  T record;
  std::string error;  // empty when the read succeeded

  [[nodiscard]] bool Ok() const { return error.empty(); }
};

}  // namespace ludo
