// SPDX-License-Identifier: GPL-3.0-or-later
// The chat's messages as they travel: each message is one UDP datagram
// holding the text in CP932, with no header and no terminator. Also the
// ports of the two roles and the texts the chat window shows for failures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/chat_error.h"

namespace mirune {

// 74 hyphen-minus characters.
inline constexpr char16_t kSeparatorLine[] =
    u"--------------------------------------------------------------------------";

// `handle` + "があなたの「みるねチャット」に接続しました　" + date-time text.
std::u16string JoinNotice(std::u16string_view handle, std::u16string_view datetime);
// `handle` + "が「みるねチャット」を終了しました　" + date-time text.
std::u16string LeaveNotice(std::u16string_view handle, std::u16string_view datetime);
// "（" + `handle` + "）　" + the typed text.
std::u16string ChatLine(std::u16string_view handle, std::u16string_view text);

// What a row of the message list shows of an item: its first kRowChars
// characters on one line (a surrogate pair is never cut), "…" after a cut,
// and a NUL as the visible symbol ␀ (a label would end the text there). The
// item itself is kept whole for copying; no row lays out a 60 KB line.
inline constexpr std::size_t kRowChars = 1000;
std::u16string RowText(std::u16string_view item);

// The calling side (OSvr selected) binds 1001 and sends to 1002; the
// answering side binds 1002 and sends to 1001.
inline constexpr int kCallingPort = 1001;
inline constexpr int kAnsweringPort = 1002;
struct ChatPorts {
  int local = 0;
  int remote = 0;
};
inline ChatPorts PortsFor(bool calling) {
  return calling ? ChatPorts{kCallingPort, kAnsweringPort}
                 : ChatPorts{kAnsweringPort, kCallingPort};
}

// The description the window shows in its status bar. `program_path` is the
// port helper, named in the advice for a refused port (the capability goes
// on the helper, never on the reader itself).
std::u16string ChatErrorText(const ChatError& error, std::u16string_view program_path);

// A message as one datagram: its CP932 bytes, or why it cannot be sent
// (a character CP932 cannot hold, or more bytes than one datagram holds).
struct Datagram {
  ChatError error;
  std::string bytes;
  bool ok() const { return error.ok(); }
};
Datagram DatagramOf(std::u16string_view text);

}  // namespace mirune
