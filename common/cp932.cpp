// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "common/utf.h"

namespace mirune {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  iconv_t get() const { return cd_; }
  void Reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

std::u16string DecodeCp932(std::string_view bytes) {
  thread_local Iconv conv("UTF-16LE", "CP932");
  conv.Reset();
  std::u16string out;
  out.reserve(bytes.size());
  std::array<char, 8192> buf;
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (in_left > 0) {
    char* o = buf.data();
    size_t o_left = buf.size();
    size_t r = iconv(conv.get(), &in, &in_left, &o, &o_left);
    const size_t produced = buf.size() - o_left;
    for (size_t i = 0; i + 1 < produced; i += 2) {
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(buf[i]) |
                                          (static_cast<unsigned char>(buf[i + 1]) << 8)));
    }
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ: an invalid sequence; EINVAL: a lead byte cut off at the end.
      out.push_back(kReplacement);
      ++in;
      --in_left;
      conv.Reset();
    }
  }
  return out;
}

namespace {

// CP932 bytes of every BMP character, worked out once: {0, 0} for a
// character CP932 does not hold, one byte {b, 0} or two {lead, trail}.
// iconv maps a few characters CP932 lacks to a look-alike (U+00A5 to 0x5C,
// which reads back as "\\"): only a round trip counts as held.
class EncodeTable {
 public:
  EncodeTable() : codes_(0x10000) {
    Iconv conv("CP932", "UTF-16LE");
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
      if (IsSurrogate(static_cast<char16_t>(c))) continue;  // a surrogate alone is no character
      if (c < 0x80) {
        codes_[c] = {static_cast<char>(c), 0};
        continue;
      }
      char in_bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      char buf[8];
      char* in = in_bytes;
      size_t in_len = sizeof(in_bytes);
      char* o = buf;
      size_t o_left = sizeof(buf);
      conv.Reset();
      const size_t r = iconv(conv.get(), &in, &in_len, &o, &o_left);
      const size_t n = sizeof(buf) - o_left;
      if (r == static_cast<size_t>(-1) || in_len != 0 || n == 0 || n > 2) continue;
      if (DecodeCp932(std::string_view(buf, n)) != std::u16string(1, static_cast<char16_t>(c))) {
        continue;
      }
      codes_[c] = {buf[0], n == 2 ? buf[1] : '\0'};
    }
  }
  // Appends the bytes of c; false when CP932 does not hold it.
  bool Append(char16_t c, std::string& out) const {
    if (c == 0) {
      out.push_back('\0');
      return true;
    }
    const auto& code = codes_[c];
    if (code[0] == 0) return false;
    out.push_back(code[0]);
    if (code[1] != 0) out.push_back(code[1]);
    return true;
  }

 private:
  std::vector<std::array<char, 2>> codes_;
};

}  // namespace

std::u16string UndecodableAsQuestionMark(std::u16string text) {
  std::replace(text.begin(), text.end(), kReplacement, u'?');
  return text;
}

EncodeResult EncodeCp932(std::u16string_view text) {
  static const EncodeTable table;
  EncodeResult result;
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!table.Append(text[i], out)) {
      result.bad_index = i;
      return result;
    }
  }
  result.ok = true;
  result.bytes = std::move(out);
  return result;
}

}  // namespace mirune

namespace mirune {

std::vector<std::u16string> UnencodableCharacters(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::u16string ch(text.substr(i, pair ? 2 : 1));
    i += ch.size();
    if (EncodeCp932(ch).ok) continue;
    if (std::find(out.begin(), out.end(), ch) == out.end()) out.push_back(ch);
  }
  return out;
}

}  // namespace mirune
