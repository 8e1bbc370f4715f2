// SPDX-License-Identifier: GPL-3.0-or-later
// The one HTML escape of the reader and the demo BBS.
#include "common/html_escape.h"

#include <gtest/gtest.h>

namespace mirune {
namespace {

TEST(EscapeHtml, OnlyWhatEndsAnAttributeOrATag) {
  EXPECT_EQ(EscapeHtml(u"a&b\"c<d>e'f ～\\"), u"a&amp;b&quot;c&lt;d&gt;e'f ～\\");
  EXPECT_EQ(EscapeHtml(u""), u"");
}

}  // namespace
}  // namespace mirune
