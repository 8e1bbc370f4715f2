// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/local_ip.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace mirune {

std::string PickLocalIpv4(const std::vector<InterfaceAddress>& addresses) {
  for (const InterfaceAddress& a : addresses) {
    // Both the loopback flag and a 127. prefix are checked; an empty address text is skipped too.
    if (!a.loopback && a.address.rfind("127.", 0) != 0 && !a.address.empty()) return a.address;
  }
  return "127.0.0.1";
}

std::vector<InterfaceAddress> InterfaceAddresses() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  // A failed listing gives an empty list, so LocalIpv4 falls back to 127.0.0.1.
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // Only IPv4 entries of interfaces that are up are kept; entries without an address are
    // skipped.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
    out.push_back({i->ifa_name ? i->ifa_name : "", text, (i->ifa_flags & IFF_LOOPBACK) != 0});
  }
  freeifaddrs(list);
  return out;
}

}  // namespace mirune
