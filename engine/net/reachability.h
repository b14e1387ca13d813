#pragma once

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalNetwork };

// One network interface as the system reports it.
struct NetworkInterfaceState {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

// Reachable when some interface other than loopback is up and running with an address. A desktop
// has no carrier network, so reachability is always through the local network.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceState>& interfaces);

// The system's interfaces (getifaddrs), one entry per interface.
std::vector<NetworkInterfaceState> NetworkInterfaces();

NetworkReachability CurrentReachability();

}  // namespace engine
