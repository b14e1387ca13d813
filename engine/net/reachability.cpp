/*
 * Lists the system's network interfaces and reduces them to a single answer about reachability. It
 * judges interface state alone and sends nothing, so a positive answer does not prove that a
 * remote host responds.
 */
#include "engine/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace engine {

// One interface must meet all four conditions itself; an empty list gives NotReachable.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceState>& interfaces) {
  const bool any = std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterfaceState& i) {
    return i.up && i.running && !i.loopback && i.hasAddress;
  });
  return any ? NetworkReachability::ViaLocalNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceState> NetworkInterfaces() {
  std::vector<NetworkInterfaceState> out;
  ifaddrs* list = nullptr;
  // A failed query returns an empty list, which CurrentReachability reports as NotReachable.
  if (getifaddrs(&list) != 0) return out;
  // getifaddrs lists an interface once per address (and once for its link layer): merge by name.
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& i) { return i.name == a->ifa_name; });
    if (it == out.end()) it = out.insert(out.end(), NetworkInterfaceState{a->ifa_name});
    // Flags are combined with OR, so an entry without an IP address cannot undo what another entry
    // of the same interface established.
    it->up = it->up || (a->ifa_flags & IFF_UP);
    it->running = it->running || (a->ifa_flags & IFF_RUNNING);
    it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
    // ifa_addr may be null, so it is tested before its family is read.
    const bool ip = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    it->hasAddress = it->hasAddress || ip;
  }
  freeifaddrs(list);
  return out;
}

NetworkReachability CurrentReachability() { return ReachabilityOf(NetworkInterfaces()); }

}  // namespace engine
