#pragma once

#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

namespace ludo {

// The addresses of a host name, looked up without blocking the main thread: an address written as
// such is taken at once; a name is resolved by the system on a thread of its own, which signals a
// descriptor the main loop can wait on. A lookup dropped before it ends is left to finish alone.
class HostLookup {
 public:
  struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
  };

  HostLookup(const std::string& host, int port);
  ~HostLookup();
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  // True once the addresses or the error are there.
  [[nodiscard]] bool Done() const;
  // Readable when the lookup ends; -1 when it ended at once.
  [[nodiscard]] int Descriptor() const;
  // The addresses in the system's order of preference; empty on failure.
  [[nodiscard]] std::vector<Address> Addresses() const;
  [[nodiscard]] std::string Error() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared;
};

}  // namespace ludo
