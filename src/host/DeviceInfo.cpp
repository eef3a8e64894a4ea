/*
 * Reads the details of the machine once, in the constructor, from system files and calls. The id
 * hashes the first source that is not empty, the two machine id files and then the host name,
 * joined to the salt.
 */
#include "host/DeviceInfo.h"

#include "host/Digest.h"

#include <array>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace ludo {

namespace {
std::string FirstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string ProcessorName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}
}  // namespace

SystemDeviceInfo::SystemDeviceInfo(const std::string& idSalt) {
  std::string machineId = FirstLine("/etc/machine-id");
  if (machineId.empty()) machineId = FirstLine("/var/lib/dbus/machine-id");
  // Zero-filled and passed one byte short, so the name stays terminated even when it is cut.
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
  if (machineId.empty()) machineId = host.data();
  details.id = Digest::Hex(Digest::Sha256(machineId + ":" + idSalt));
  details.name = host[0] ? host.data() : "desktop";

  utsname uts{};
  if (uname(&uts) == 0) {
    details.operatingSystem = std::string(uts.sysname) + " " + uts.release;
    details.model = uts.machine;
  }
  details.processor = ProcessorName();
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // Dividing by 1024 first keeps the product small: 4194304 pages of 4096 bytes give 4096 * 4096 /
  // 1024 = 16384.
  if (pages > 0 && pageSize > 0) details.ramMegabytes = static_cast<int>((pages / 1024) * pageSize / 1024);
}

}  // namespace ludo
