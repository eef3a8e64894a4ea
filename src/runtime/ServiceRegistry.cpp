/*
 * Logs a missing service once per slot, under a readable type name where the mangled one can be
 * decoded.
 */
#include "runtime/ServiceRegistry.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>

namespace ludo {

void ServiceRegistry::ReportMissing(std::size_t slot, const char* mangledName) const {
  if (slot < reported.size() && reported[slot]) return;
  if (slot >= reported.size()) reported.resize(slot + 1, false);
  reported[slot] = true;
  int status = 0;
  // The demangler returns a buffer from malloc, so it must be released with free rather than
  // delete.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                   std::free);
  spdlog::info("no {} in this world; what needs it is skipped", status == 0 && name ? name.get() : mangledName);
}

}  // namespace ludo
