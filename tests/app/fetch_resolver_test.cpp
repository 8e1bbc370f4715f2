// SPDX-License-Identifier: GPL-3.0-or-later
// A fetch whose host name never resolves: stopping it (the window closes,
// the list is stopped) must not wait for the name lookup. The test's own
// getaddrinfo stands in for a resolver that never answers for one name
// (it gives up after kLookupSeconds); every other name goes to the C
// library's.
#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/curl_fetch.h"

namespace {

constexpr char kSilentName[] = "silent-resolver.test";
constexpr int kLookupSeconds = 8;
std::atomic<int> lookups_waiting{0};

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
  if (node && std::strcmp(node, kSilentName) == 0) {
    ++lookups_waiting;
    sleep(kLookupSeconds);
    --lookups_waiting;
    return EAI_AGAIN;
  }
  using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, res);
}

namespace mirune {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool WaitUntil(const std::function<bool()>& done, milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

// Both ways a waiting fetch ends early: its handle is dropped (the list is
// stopped), or the whole fetch goes (the window closes).
TEST(FetchResolver, StoppingAFetchDoesNotWaitForItsNameLookup) {
  for (const bool drop_handle_first : {true, false}) {
    SCOPED_TRACE(drop_handle_first ? "handle dropped, then the fetch" : "the fetch goes");
    auto fetch = std::make_unique<CurlFetch>();
    bool answered = false;
    FetchHandle handle = fetch->Start(u"http://silent-resolver.test/hikoshima/",
                                      [&](std::optional<std::u16string>) { answered = true; });
    ASSERT_TRUE(WaitUntil([] { return lookups_waiting > 0; }, milliseconds(3000)))
        << "the lookup has started";
    const Clock::time_point start = Clock::now();
    if (drop_handle_first) handle.Cancel();
    fetch.reset();  // stops every transfer and waits for its worker
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_LT(took.count(), 1000) << "the worker waited for the name lookup";
    EXPECT_FALSE(answered);
    handle.Cancel();
  }
}

}  // namespace
}  // namespace mirune
