/*
 * Answers from the system's interface list, so it tells that an interface is up, not that a server
 * can be reached.
 */
#include "host/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ludo {

Reachability SystemNetworkReachability::Current() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  Reachability result = Reachability::NotReachable;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
    if ((flags & IFF_LOOPBACK) && !countLoopback) continue;
    result = Reachability::ViaLocalArea;
    // One match settles it; leaving the loop rather than returning lets the list be freed below.
    break;
  }
  freeifaddrs(list);
  return result;
}

}  // namespace ludo
