// The page fetch over libcurl: synchronous, bounded in time and size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/page_fetch.h"
#include "platform/local_pages.h"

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
  // `own_files`: the only local files a "file:" address may name (the
  // files the reader writes itself); with none, no local file is read.
  CurlFetch(Limits limits, LocalPages own_files)
      : limits_(limits), own_files_(std::move(own_files)) {}

  // The body decoded from CP932, or nullopt when the address cannot be
  // fetched: no connection within the connect timeout, no complete body
  // within the total timeout, a body larger than the cap, an HTTP status of
  // 400 or more, a bad certificate, a scheme other than http, https and
  // file, or a local file that is not one of the reader's own. The address
  // is sent as EscapeFetchAddress gives it. Runs no main loop.
  std::optional<std::u16string> OpenURL(const std::u16string& address) override;

  // The body's bytes, undecoded (same rules).
  std::optional<std::string> FetchBytes(const std::string& url) const;

 private:
  Limits limits_;
  LocalPages own_files_;
};

// The address as a browser sends it: everything from "#" on (the fragment)
// is left off; blanks, other control characters, DEL, '"', '<', '>' and
// every non-ASCII character (as its UTF-8 bytes) are percent-encoded, so
// the server decodes the same value; escapes already present ("%20") and
// everything else stay as they are.
std::string EscapeFetchAddress(std::string_view utf8_address);

}  // namespace mirune
