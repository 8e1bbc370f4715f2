// The synchronous page fetch: the whole body decoded from CP932, or nothing.
#pragma once

#include <optional>
#include <string>

namespace mirune {

class PageFetch {
 public:
  virtual ~PageFetch() = default;
  // Blocks until the body has been read or the fetch has failed (bounded by
  // the fetch's timeouts). nullopt means the fetch failed.
  virtual std::optional<std::u16string> OpenURL(const std::u16string& address) = 0;
};

}  // namespace mirune
