#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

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
  std::vector<char> buf(8192);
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

EncodeResult EncodeCp932(std::u16string_view text) {
  EncodeResult result;
  thread_local Iconv conv("CP932", "UTF-16LE");
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {  // ASCII maps to itself, "\" and "~" included.
      out.push_back(static_cast<char>(c));
      continue;
    }
    // CP932 holds no character outside the BMP, and a surrogate alone is no
    // character at all.
    if (c >= 0xD800 && c <= 0xDFFF) {
      result.bad_index = i;
      return result;
    }
    char in_bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char buf[8];
    char* in = in_bytes;
    size_t in_len = sizeof(in_bytes);
    char* o = buf;
    size_t o_left = sizeof(buf);
    conv.Reset();
    const size_t r = iconv(conv.get(), &in, &in_len, &o, &o_left);
    const std::string_view encoded(buf, sizeof(buf) - o_left);
    // iconv maps a few characters CP932 lacks to a look-alike (U+00A5 to
    // 0x5C, which reads back as "\"): only a round trip counts as held.
    if (r == static_cast<size_t>(-1) || in_len != 0 ||
        DecodeCp932(encoded) != std::u16string(1, c)) {
      result.bad_index = i;
      return result;
    }
    out.append(encoded);
  }
  result.ok = true;
  result.bytes = std::move(out);
  return result;
}

}  // namespace mirune
