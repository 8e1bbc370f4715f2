// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/list_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/cp932.h"

namespace mirune {
namespace {

constexpr std::u16string_view kParentLink = u"../";
constexpr std::u16string_view kSmallTag = u"<small>";
constexpr std::u16string_view kTargetAttr = u"target=";
constexpr std::size_t kTargetValueLength = 8;

bool EndsWith(const std::u16string& text, std::u16string_view tail) {
  return text.size() >= tail.size() &&
         std::u16string_view(text).substr(text.size() - tail.size()) == tail;
}

// Drops up to `count` characters from the front of the pending text, which
// is a stack of pieces whose front piece is at the back of the vector.
void DropPending(std::vector<std::u16string_view>& pending, std::size_t count) {
  while (count > 0 && !pending.empty()) {
    std::u16string_view& front = pending.back();
    const std::size_t k = std::min(count, front.size());
    front.remove_prefix(k);
    count -= k;
    if (front.empty()) pending.pop_back();
  }
}

// The common case: the replacement never takes part in an occurrence (or is
// empty), so the output never has to be searched across it. The output
// holds no occurrence at any time; an occurrence can only complete when a
// character equal to the pattern's last one is appended.
std::u16string ApplyWithInertReplacement(std::u16string_view text, const RepeatedEdit& edit) {
  const std::u16string_view pattern = edit.pattern;
  const char16_t last = pattern.back();
  std::u16string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t j = text.find(last, i);
    if (j == std::u16string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, j + 1 - i));
    i = j + 1;
    if (EndsWith(out, pattern)) {
      out.resize(out.size() - pattern.size());
      out.append(edit.replacement);
      i += std::min(edit.extra, text.size() - i);
    }
  }
  return out;
}

// Any other replacement: its characters are fed back through the search one
// by one, as the plain loop would meet them. A replacement holding the
// pattern itself never lets the loop end once it has edited once.
std::optional<std::u16string> ApplyWithActiveReplacement(std::u16string_view text,
                                                         const RepeatedEdit& edit) {
  const std::u16string_view pattern = edit.pattern;
  const bool endless = edit.replacement.find(pattern) != std::u16string_view::npos;
  // A finishing loop feeds through at most the text plus one replacement
  // per edit; the bound is generous beyond that.
  const std::size_t budget =
      64 * (text.size() + 16) * (edit.replacement.size() + edit.extra + pattern.size());
  std::size_t work = 0;
  std::u16string out;
  out.reserve(text.size());
  std::vector<std::u16string_view> pending{text};
  while (!pending.empty()) {
    std::u16string_view& front = pending.back();
    if (front.empty()) {
      pending.pop_back();
      continue;
    }
    out.push_back(front.front());
    front.remove_prefix(1);
    if (++work > budget) return std::nullopt;
    if (out.back() == pattern.back() && EndsWith(out, pattern)) {
      if (endless) return std::nullopt;
      out.resize(out.size() - pattern.size());
      DropPending(pending, edit.extra);
      pending.push_back(edit.replacement);
    }
  }
  return out;
}

}  // namespace

std::u16string CutHeader(std::u16string_view page) {
  const std::size_t e = page.find(kHeaderMark);
  // 0-based index of character e + 246 (1-based), e = 0 when absent.
  const std::size_t start =
      e == std::u16string_view::npos ? kHeaderDistance - 1 : e + kHeaderDistance;
  std::u16string out = u"<html>";
  if (start < page.size()) out.append(page.substr(start));
  return out;
}

bool IsInertReplacement(std::u16string_view pattern, std::u16string_view replacement) {
  if (replacement.empty() || pattern.empty()) return false;
  if (replacement.find(pattern) != std::u16string_view::npos) return false;
  const std::size_t m = pattern.size();
  const std::size_t r = replacement.size();
  // An occurrence starting k characters before the replacement and reaching
  // into it (or across it).
  for (std::size_t k = 1; k < m; ++k) {
    const std::size_t len = std::min(m - k, r);
    if (pattern.substr(k, len) == replacement.substr(0, len)) return false;
  }
  // An occurrence starting inside the replacement and reaching past its end.
  for (std::size_t k = 1; k < m && k <= r; ++k) {
    if (replacement.substr(r - k) == pattern.substr(0, k)) return false;
  }
  return true;
}

std::optional<std::u16string> ApplyRepeatedly(std::u16string_view text, const RepeatedEdit& edit) {
  if (edit.pattern.empty()) return std::nullopt;
  if (edit.replacement.empty() || IsInertReplacement(edit.pattern, edit.replacement)) {
    return ApplyWithInertReplacement(text, edit);
  }
  return ApplyWithActiveReplacement(text, edit);
}

std::optional<std::u16string> RepairLinks(std::u16string_view page,
                                          std::u16string_view bbs_base_url) {
  return ApplyRepeatedly(page, RepeatedEdit{kParentLink, bbs_base_url, 0});
}

std::u16string RemoveSmallPrint(std::u16string_view page) {
  return ApplyWithInertReplacement(page, RepeatedEdit{kSmallTag, u"", 0});
}

std::u16string RemoveTargets(std::u16string_view page) {
  return ApplyWithInertReplacement(page, RepeatedEdit{kTargetAttr, u"", kTargetValueLength});
}

namespace {

struct RewriteStep {
  const char16_t* progress;
  std::optional<std::u16string> (*run)(std::u16string_view page, std::u16string_view base);
};

const RewriteStep kRewriteSteps[] = {
    {u"ヘッダ修正",
     [](std::u16string_view page, std::u16string_view) -> std::optional<std::u16string> {
       return CutHeader(page);
     }},
    {u"HTML修正",
     [](std::u16string_view page, std::u16string_view base) { return RepairLinks(page, base); }},
    {u"フォント修正",
     [](std::u16string_view page, std::u16string_view) -> std::optional<std::u16string> {
       return RemoveSmallPrint(page);
     }},
    {u"ターゲット修正",
     [](std::u16string_view page, std::u16string_view) -> std::optional<std::u16string> {
       return RemoveTargets(page);
     }},
};
constexpr std::size_t kRewriteStepCount = sizeof kRewriteSteps / sizeof kRewriteSteps[0];

}  // namespace

ListRewrite::ListRewrite(std::u16string answer, std::u16string bbs_base_url)
    : page_(std::move(answer)), bbs_base_url_(std::move(bbs_base_url)) {}

bool ListRewrite::Done() const { return next_ >= kRewriteStepCount; }

const char16_t* ListRewrite::NextProgress() const { return kRewriteSteps[next_].progress; }

bool ListRewrite::Step() {
  std::optional<std::u16string> out = kRewriteSteps[next_].run(page_, bbs_base_url_);
  if (!out) return false;
  page_ = std::move(*out);
  ++next_;
  return true;
}

std::optional<std::u16string> RewriteListPage(std::u16string_view page,
                                              std::u16string_view bbs_base_url) {
  ListRewrite rewrite{std::u16string(page), std::u16string(bbs_base_url)};
  while (!rewrite.Done()) {
    if (!rewrite.Step()) return std::nullopt;
  }
  return rewrite.page();
}

std::u16string ListPageFileText(std::u16string_view page) {
  return UndecodableAsQuestionMark(std::u16string(page)) + u"\r\n";
}

}  // namespace mirune
