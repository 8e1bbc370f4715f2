// The page fetch over libcurl: synchronous, bounded in time and size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/page_fetch.h"

namespace mirune {

class CurlFetch : public PageFetch {
 public:
  struct Limits {
    long connect_timeout_ms = 10000;
    long total_timeout_ms = 30000;
    long max_redirects = 5;
    std::size_t max_body_bytes = 8 * 1024 * 1024;
  };

  CurlFetch() = default;
  explicit CurlFetch(Limits limits) : limits_(limits) {}

  // The body decoded from CP932, or nullopt when the address cannot be
  // fetched: no connection within the connect timeout, no complete body
  // within the total timeout, a body larger than the cap, an HTTP status of
  // 400 or more, a bad certificate, or a scheme other than http, https and
  // file. Runs no main loop.
  std::optional<std::u16string> OpenURL(const std::u16string& address) override;

  // The body's bytes, undecoded (same rules).
  std::optional<std::string> FetchBytes(const std::string& url) const;

 private:
  Limits limits_;
};

}  // namespace mirune
