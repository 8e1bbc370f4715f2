// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite that turns the BBS's answer (search result or room top page)
// into the local list page wb1.htm.
//
// Each editing step behaves exactly like the plain loop "as long as the page
// contains the pattern, edit its first occurrence and search again from the
// first character", including the occurrences that an edit itself creates
// ("<sm<small>all>" loses both), but runs in time linear in the page: the
// text left of an edit never holds the pattern, so only an occurrence that
// ends after the edit point can be the next one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirune {

// The mark behind which the list itself begins, and the distance from it.
inline constexpr char16_t kHeaderMark[] = u"防熱";
inline constexpr std::size_t kHeaderDistance = 246;

// "<html>" followed by the page from character e + 246 on (first character
// = 1), where e is the position of the first "防熱" (0 when absent). A page
// too short for that start gives "<html>" alone.
std::u16string CutHeader(std::u16string_view page);

// One repeated edit: as long as the text contains `pattern`, its first
// occurrence and the `extra` characters after it (fewer at the end of the
// text) are replaced by `replacement`.
struct RepeatedEdit {
  std::u16string_view pattern;
  std::u16string_view replacement;
  std::size_t extra = 0;
};

// Applies `edit` until no occurrence is left. Same result as the plain
// loop. nullopt when the plain loop would not end: an empty pattern, a
// replacement holding the pattern (once a first edit is made), or a
// replacement that keeps forming new occurrences with its neighbours
// ("ba" -> "aabb"), which is told by a budget of characters fed through
// the search far beyond what a finishing loop needs.
std::optional<std::u16string> ApplyRepeatedly(std::u16string_view text, const RepeatedEdit& edit);

// True when no occurrence of `pattern` can ever involve a character of
// `replacement`, whatever surrounds it (then the replacement can be copied
// as a block). An empty replacement counts as not inert: the text around a
// deletion joins up.
bool IsInertReplacement(std::u16string_view pattern, std::u16string_view replacement);

// Link repair: every "../" becomes the BBS's base address (ending in "/").
// nullopt only for a base address that would make the repair run for ever
// (one holding "../" itself).
std::optional<std::u16string> RepairLinks(std::u16string_view page,
                                          std::u16string_view bbs_base_url);

// Small-print removal: every "<small>" (exact case) is deleted; closing tags
// stay.
std::u16string RemoveSmallPrint(std::u16string_view page);

// Target removal: every "target=" is deleted together with the eight
// characters after it.
std::u16string RemoveTargets(std::u16string_view page);

// The rewrite one step at a time, so that the list command can show each
// step's progress text before it runs: header cut ("ヘッダ修正"), link
// repair ("HTML修正"), small-print removal ("フォント修正"), target removal
// ("ターゲット修正").
class ListRewrite {
 public:
  ListRewrite(std::u16string answer, std::u16string bbs_base_url);
  bool Done() const;
  // The progress text of the step that runs next (Done() must be false).
  const char16_t* NextProgress() const;
  // Runs the next step; false when it fails (the rewrite cannot go on).
  bool Step();
  // The page as rewritten so far.
  const std::u16string& page() const { return page_; }

 private:
  std::u16string page_;
  std::u16string bbs_base_url_;
  std::size_t next_ = 0;
};

// The four steps in order; nullopt when a step fails.
std::optional<std::u16string> RewriteListPage(std::u16string_view page,
                                              std::u16string_view bbs_base_url);

// The text that goes into wb1.htm: the page and one CR LF. The page was
// decoded from CP932, so the only character CP932 cannot take back is the
// replacement character U+FFFD left by an invalid byte; it is written as
// "?" so one bad byte in the BBS's answer does not stop the list.
std::u16string ListPageFileText(std::u16string_view page);

}  // namespace mirune
