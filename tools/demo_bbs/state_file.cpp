// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/state_file.h"

#include <cstdlib>
#include <vector>

#include "common/utf.h"
#include "tools/demo_bbs/civil_time.h"

namespace mirune::demo_bbs {

namespace {

// LoadState rejects any text whose first line is not exactly this.
const char kMagic[] = "demo-bbs-state 1";

// Works on UTF-8 bytes; bytes inside multi-byte sequences never equal these four ASCII characters,
// so only those four characters change.
std::string Escape(std::u16string_view text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Reverses Escape: a backslash takes the next character, mapping t, r and n to tab, CR and LF and
// any other character to itself; a backslash that ends the text is kept as it is.
std::u16string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char n = text[++i];
    out += n == 't' ? '\t' : n == 'r' ? '\r' : n == 'n' ? '\n' : n;
  }
  return FromUtf8(out);
}

// Always gives at least one part: an empty line gives one empty part, and a trailing tab adds an
// empty last part.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

}  // namespace

// Comment lines follow their own thread line, which is the order LoadState uses to attach them.
std::string SaveState(const BbsStore& store) {
  std::string out = std::string(kMagic) + "\n";
  for (const Thread& t : store.threads()) {
    out += "T\t" + t.room + "\t" + std::to_string(t.number) + "\t" + Escape(t.title) + "\n";
    for (const Comment& c : t.comments) {
      out += "C\t" + ToUtf8(FormatDateTime(c.posted)) + "\t" + Escape(c.name) + "\t" +
             Escape(c.mail) + "\t" + Escape(c.url) + "\t" + Escape(c.msg) + "\n";
    }
  }
  return out;
}

std::optional<BbsStore> LoadState(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final newline adds no empty line, but an empty line anywhere else splits into one field and
  // makes the load fail.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty() || lines[0] != kMagic) return std::nullopt;
  BbsStore store;
  std::optional<Thread> pending;
  // True when no thread is being collected yet; a store that refuses a thread fails the whole
  // load.
  auto flush = [&]() { return !pending || store.RestoreThread(std::move(*pending)); };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> f = SplitTabs(lines[i]);
    if (f.size() == 4 && f[0] == "T") {
      if (!flush()) return std::nullopt;
      // atoi turns a number field it cannot read into 0.
      pending = Thread{std::string(f[1]), std::atoi(std::string(f[2]).c_str()), Unescape(f[3]), {}};
    } else if (f.size() == 6 && f[0] == "C" && pending) {
      const std::optional<DateTime> posted = ParseDateTime(f[1]);
      if (!posted) return std::nullopt;
      pending->comments.push_back(
          Comment{0, *posted, Unescape(f[2]), Unescape(f[3]), Unescape(f[4]), Unescape(f[5])});
    } else {
      return std::nullopt;
    }
  }
  if (!flush()) return std::nullopt;
  return store;
}

}  // namespace mirune::demo_bbs
