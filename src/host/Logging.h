#pragma once

#include <string>

namespace ludo {

// Sends the log to stderr and, when a data directory is given, to "<dir>/ludo.log" as well.
void InitLogging(const std::string& dataDir, bool verbose = false);

}  // namespace ludo
