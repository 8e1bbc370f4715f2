// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace {

void Check(const mirune::demo_bbs::HttpResponse& r) {
  if (r.status != 200 && r.status != 301 && r.status != 404) std::abort();
  if (r.content_type == mirune::demo_bbs::kHtmlType) {
    const std::u16string text = mirune::DecodeCp932(r.body);
    if (text.find(u'\uFFFD') != std::u16string::npos) std::abort();
    if (mirune::EncodeCp932(text).bytes != r.body) std::abort();
  }
}

}  // namespace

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

  static const mirune::DateTime now{2001, 1, 20, 12, 0, 0};
  static const BbsStore seeded = [] {
    BbsStore store;
    SeedStore(store, now);
    return store;
  }();
  FixedClock clock(now);
  BbsSite site(seeded, clock);  // a fresh copy of the seed board per input
  Check(site.Handle(request));
  // After a post, a thread page shows what may have been stored (the answer
  // to a new thread shows its title).
  if (request.method == "POST") {
    Check(site.Handle(HttpRequest{"GET", "/hikoshima/200021.html", "", ""}));
  }
  return 0;
}
