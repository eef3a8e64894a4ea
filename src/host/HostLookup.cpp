/*
 * Turns a host and port into socket addresses. A numeric address is finished inside the
 * constructor; a name goes to a detached thread that runs the blocking system lookup. Both ways
 * end in Finish(), which publishes the result under the mutex that the getters take. The object
 * and the thread share ownership of that state, so either may go first.
 */
#include "host/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace ludo {

struct HostLookup::Shared {
  mutable std::mutex guard;
  bool done = false;
  std::vector<Address> addresses;
  std::string error;
  int signal = -1;

  // Runs when the last owner lets go, so the thread cannot write to a descriptor number that was
  // closed and reused.
  ~Shared() {
    if (signal >= 0) close(signal);
  }

  void Finish(std::vector<Address> found, std::string failure) {
    const std::lock_guard<std::mutex> lock(guard);
    addresses = std::move(found);
    error = std::move(failure);
    done = true;
    // Signalled after `done` is set and under the lock, so a loop woken by the descriptor finds
    // Done() true.
    if (signal >= 0) {
      // Written once, so the counter cannot overflow; the flag above is what the reader trusts.
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = write(signal, &one, sizeof one);
    }
  }
};

namespace {

template <typename SocketAddress>
bool Store(const SocketAddress& address, HostLookup::Address& out) {
  std::memcpy(&out.storage, &address, sizeof address);
  // The exact size of the family's structure, not of the larger storage; connect() is given this
  // length.
  out.length = sizeof address;
  return true;
}

// An address written as such ("127.0.0.1", "::1"), which needs no lookup.
bool ParseAddress(const std::string& host, int port, HostLookup::Address& out) {
  const auto portBytes = htons(static_cast<std::uint16_t>(port));
  sockaddr_in v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = portBytes;
    return Store(v4, out);
  }
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) != 1) return false;
  v6.sin6_family = AF_INET6;
  v6.sin6_port = portBytes;
  return Store(v6, out);
}

std::vector<HostLookup::Address> Resolve(const std::string& host, int port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  std::vector<HostLookup::Address> addresses;
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
    error = "Could not resolve host: " + host;
    return addresses;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
    HostLookup::Address address;
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    addresses.push_back(address);
  }
  // Frees the system's list; the entries above are copies, so they stay valid.
  freeaddrinfo(found);
  return addresses;
}

}  // namespace

HostLookup::HostLookup(const std::string& host, int port) : shared(std::make_shared<Shared>()) {
  Address address;
  if (ParseAddress(host, port, address)) {
    shared->Finish({address}, "");
    return;
  }
  // Opened before the thread starts and not changed afterwards, which is why Descriptor() can read
  // it without the lock.
  shared->signal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (shared->signal < 0) {
    shared->Finish({}, "Could not resolve host: " + host + " (no descriptor to wait on)");
    return;
  }
  try {
    // Captures copies and the shared state, not `this`, because the HostLookup may be gone before
    // the lookup ends.
    std::thread([state = shared, host, port] {
      std::string error;
      std::vector<Address> addresses = Resolve(host, port, error);
      state->Finish(std::move(addresses), std::move(error));
    }).detach();
  } catch (const std::system_error&) {
    // The descriptor is already open here, so Finish() also makes it readable and a waiting loop
    // wakes.
    shared->Finish({}, "Could not resolve host: " + host + " (no thread to resolve it on)");
  }
}

HostLookup::~HostLookup() = default;

bool HostLookup::Done() const {
  const std::lock_guard<std::mutex> lock(shared->guard);
  return shared->done;
}

int HostLookup::Descriptor() const { return shared->signal; }

std::vector<HostLookup::Address> HostLookup::Addresses() const {
  const std::lock_guard<std::mutex> lock(shared->guard);
  return shared->addresses;
}

std::string HostLookup::Error() const {
  const std::lock_guard<std::mutex> lock(shared->guard);
  return shared->error;
}

}  // namespace ludo
