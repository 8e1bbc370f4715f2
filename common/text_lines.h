// SPDX-License-Identifier: GPL-3.0-or-later
// Line-based text files: CP932 on disk, UTF-16 in memory. A line ends at
// CR LF or at a lone CR; a lone LF stays inside the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirune {

// Splits text into lines. A last line without a line end still counts; an
// empty text has no lines, and a text ending in a line end has no empty
// line after it.
std::vector<std::u16string> SplitLines(std::u16string_view text);
// The same on CP932 bytes: CR and LF are never part of a double-byte
// character, so the bytes split where the decoded text does.
std::vector<std::string> SplitLineBytes(std::string_view bytes);

// Joins lines, each followed by CR LF.
std::u16string JoinLinesCrLf(const std::vector<std::u16string>& lines);

// The whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// The file decoded from CP932 and split into lines; nullopt when the file
// cannot be read.
std::optional<std::vector<std::u16string>> ReadLinesCp932(const std::string& path);

}  // namespace mirune
