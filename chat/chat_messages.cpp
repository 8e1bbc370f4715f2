// SPDX-License-Identifier: GPL-3.0-or-later
#include "chat/chat_messages.h"

#include <algorithm>

#include "common/cp932.h"
#include "common/utf.h"

namespace mirune {

namespace {

// Joins the views in order into one new string; an empty list gives an empty string.
std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
  std::u16string out;
  for (auto p : parts) out += p;
  return out;
}

// Port digits are ASCII, so widening each byte gives the UTF-16 text; for example, 1001 becomes
// u"1001".
std::u16string PortText(int port) {
  std::string digits = std::to_string(port);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string JoinNotice(std::u16string_view handle, std::u16string_view datetime) {
  return Concat({handle, u"があなたの「みるねチャット」に接続しました\u3000", datetime});
}

std::u16string LeaveNotice(std::u16string_view handle, std::u16string_view datetime) {
  return Concat({handle, u"が「みるねチャット」を終了しました\u3000", datetime});
}

std::u16string ChatLine(std::u16string_view handle, std::u16string_view text) {
  return Concat({u"\uFF08", handle, u"\uFF09\u3000", text});
}

// Each kind maps to its status text. Only kHostNotFound, kUnencodable and kOther use the detail,
// and only the two port kinds use the port; kNone gives an empty text.
std::u16string ChatErrorText(const ChatError& error, std::u16string_view program_path) {
  using Kind = ChatError::Kind;
  switch (error.kind) {
    case Kind::kNone:
      return u"";
    case Kind::kEmptyHost:
      return u"相手のIPアドレスを入力してから「接続」を押してください";
    case Kind::kHostNotFound:
      return Concat(
          {u"相手のアドレス「", error.detail,
           u"」が見つかりません。IPアドレスを確かめて、もう一度「接続」を押してください"});
    case Kind::kAddressInUse:
      return Concat({u"ポート", PortText(error.port),
                     u"はほかのプログラムが使用中です。そちらを終えてから、もう一度「接続」を押して"
                     u"ください"});
    case Kind::kPermissionDenied:
      return Concat(
          {u"ポート", PortText(error.port),
           u"を使う権限がありません。端末で「sudo adduser $USER "
           u"mirune」を実行してログインし直すか、"
           u"「sudo setcap cap_net_bind_service=+ep ",
           program_path,
           u"」を実行するか、すべての利用者に許すなら「sudo sysctl "
           u"net.ipv4.ip_unprivileged_port_start=1001」を実行してから、もう一度「接続」を押"
           u"してください"});
    case Kind::kNotBound:
      return u"まだ接続していません。先に「接続」を押してください";
    case Kind::kMessageTooLarge:
      return u"メッセージが長すぎて送れません（一度に送れるのは65507バイトまでです）";
    case Kind::kUnencodable:
      return Concat({u"送れない文字「", error.detail, u"」が含まれています。何も送っていません"});
    case Kind::kOther:
      return Concat({u"通信エラー：", error.detail});
  }
  // Answers a kind value that no case lists.
  return u"";
}

// The encoding is checked before the size, so a text that is both too long and unencodable reports
// the bad character.
Datagram DatagramOf(std::u16string_view text) {
  Datagram d;
  EncodeResult enc = EncodeCp932(text);
  if (!enc.ok) {
    std::size_t i = enc.bad_index;
    // Reports the units CharacterUnitsAt counts at the failing index, so the message names that
    // character rather than a lone unit.
    const std::size_t n = CharacterUnitsAt(text, i);
    d.error = {ChatError::Kind::kUnencodable, 0, std::u16string(text.substr(i, n))};
    return d;
  }
  // The limit counts CP932 bytes, not characters; a text of exactly kMaxDatagramBytes bytes still
  // goes out.
  if (enc.bytes.size() > kMaxDatagramBytes) {
    d.error = {ChatError::Kind::kMessageTooLarge, 0, u""};
    return d;
  }
  d.bytes = std::move(enc.bytes);
  return d;
}

std::u16string RowText(std::u16string_view item) {
  // For 1,001 units with a high surrogate at index 999, n is 1000, the cut drops it to 999, and
  // the row is 999 units plus "…". For exactly 1,000 units there is no cut, so nothing is dropped
  // or added.
  std::size_t n = std::min(item.size(), kRowChars);
  const bool cut = n < item.size();
  // Keep a pair whole: a high surrogate at the cut goes with its partner.
  if (cut && n > 0 && item[n - 1] >= 0xD800 && item[n - 1] <= 0xDBFF) --n;
  std::u16string row(item.substr(0, n));
  for (char16_t& c : row) {
    // The replacement is one unit per unit, so the row's length does not change.
    if (c == u'\0') c = u'\u2400';
  }
  if (cut) row += u'…';
  return row;
}

}  // namespace mirune
