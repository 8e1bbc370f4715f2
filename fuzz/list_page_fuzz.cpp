// SPDX-License-Identifier: GPL-3.0-or-later
// The linear list page rewrite gives what the plain loops give, and the page
// it writes can always be encoded back to CP932.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/cp932.h"
#include "listing/list_page.h"
#include "tests/listing/list_page_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The plain loops are quadratic; keep their pages small.
  if (size > 8192) return 0;
  const std::u16string base = u"http://127.0.0.1:8930/";
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string page = mirune::DecodeCp932(bytes);
  const std::optional<std::u16string> linear = mirune::RewriteListPage(page, base);
  if (!linear) std::abort();
  if (*linear != mirune::reference::RewriteListPage(page, base)) std::abort();
  if (!mirune::EncodeCp932(mirune::ListPageFileText(*linear)).ok) std::abort();
  // The cut-off header must not hide anything from the editing steps: run
  // them on the whole page too.
  const std::u16string whole =
      mirune::RemoveTargets(mirune::RemoveSmallPrint(mirune::RepairLinks(page, base).value()));
  std::u16string expected = *mirune::reference::Repeat(page, u"../", base, 0);
  expected = *mirune::reference::Repeat(expected, u"<small>", u"", 0);
  expected = *mirune::reference::Repeat(expected, u"target=", u"", 8);
  if (whole != expected) std::abort();
  return 0;
}
