// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_lines.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "common/cp932.h"

namespace mirune {

namespace {

template <typename Char>
std::vector<std::basic_string<Char>> SplitAtLineEnds(std::basic_string_view<Char> text) {
  std::vector<std::basic_string<Char>> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR ends a line; an LF right after it is skipped by the step below, and a lone LF
    // stays inside the line, so "a\r\nb\rc\nd" gives "a", "b", "c\nd".
    if (text[i] == Char('\r')) {
      lines.emplace_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i + 1] == Char('\n')) ++i;
      start = i + 1;
    }
  }
  // A final piece without a line end still becomes a line; a text ending in CR or CR LF leaves
  // start at size, so no empty line follows.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace

std::vector<std::u16string> SplitLines(std::u16string_view text) { return SplitAtLineEnds(text); }

std::vector<std::string> SplitLineBytes(std::string_view bytes) { return SplitAtLineEnds(bytes); }

std::u16string JoinLinesCrLf(const std::vector<std::u16string>& lines) {
  std::u16string out;
  for (const auto& line : lines) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Only a read error on `in` counts as failure, so an empty file gives an empty string.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::vector<std::u16string>> ReadLinesCp932(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  // A file that cannot be read gives nullopt, while an empty file gives an empty vector.
  return SplitLines(DecodeCp932(*bytes));
}

}  // namespace mirune
