// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's own IPv4 address, as the main window shows it in textIP.
#pragma once

#include <string>
#include <vector>

namespace mirune {

struct InterfaceAddress {
  std::string name;     // interface name, e.g. "eth0"
  std::string address;  // dotted IPv4 text
  bool loopback = false;
};

// The first address that is not a loopback one, else "127.0.0.1".
std::string PickLocalIpv4(const std::vector<InterfaceAddress>& addresses);

// The IPv4 addresses of the machine's interfaces that are up, in the
// system's order.
std::vector<InterfaceAddress> InterfaceAddresses();

inline std::string LocalIpv4() { return PickLocalIpv4(InterfaceAddresses()); }

}  // namespace mirune
