// The demo BBS's programs on any request: the input's first byte picks the
// method, the rest up to the first line break is the target and the
// remainder the body. Every answer is one of the expected statuses, and
// every page is CP932 that decodes without a replacement character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/cp932.h"
#include "tools/demo_bbs/bbs_site.h"
#include "tools/demo_bbs/civil_time.h"
#include "tools/demo_bbs/seed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirune::demo_bbs;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t line_end = input.find('\n');
  HttpRequest request;
  request.method = data[0] % 2 ? "POST" : "GET";
  request.target = std::string(input.substr(0, line_end));
  if (line_end != std::string_view::npos) request.body = std::string(input.substr(line_end + 1));
  request.content_type = "application/x-www-form-urlencoded";

  const mirune::DateTime now{2001, 1, 20, 12, 0, 0};
  FixedClock clock(now);
  BbsStore store;
  SeedStore(store, now);
  BbsSite site(std::move(store), clock);
  // Twice, so a stored post is also read back.
  for (int round = 0; round < 2; ++round) {
    const HttpResponse r = site.Handle(request);
    if (r.status != 200 && r.status != 301 && r.status != 404) std::abort();
    if (r.content_type == kHtmlType) {
      const std::u16string text = mirune::DecodeCp932(r.body);
      if (text.find(u'\uFFFD') != std::u16string::npos) std::abort();
      if (mirune::EncodeCp932(text).bytes != r.body) std::abort();
    }
    request.method = "GET";
  }
  return 0;
}
