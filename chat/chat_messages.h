// The chat's messages as they travel: each message is one UDP datagram
// holding the text in CP932, with no header and no terminator. Also the
// ports of the two roles and the texts the chat window shows for failures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirune {

// 74 hyphen-minus characters.
inline constexpr char16_t kSeparatorLine[] =
    u"--------------------------------------------------------------------------";

// The largest payload of one UDP datagram over IPv4.
inline constexpr std::size_t kMaxDatagramBytes = 65507;

// `handle` + "があなたの「みるねチャット」に接続しました　" + date-time text.
std::u16string JoinNotice(std::u16string_view handle, std::u16string_view datetime);
// `handle` + "が「みるねチャット」を終了しました　" + date-time text.
std::u16string LeaveNotice(std::u16string_view handle, std::u16string_view datetime);
// "（" + `handle` + "）　" + the typed text.
std::u16string ChatLine(std::u16string_view handle, std::u16string_view text);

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

// What went wrong with the chat socket or with a message.
struct ChatError {
  enum class Kind {
    kNone,
    kEmptyHost,         // no peer address typed
    kHostNotFound,      // detail: the peer name that does not resolve
    kAddressInUse,      // port: the local port
    kPermissionDenied,  // port: the local port
    kNotBound,          // a line sent before "接続"
    kMessageTooLarge,   // more than one datagram holds
    kUnencodable,       // detail: the character CP932 cannot hold
    kOther,             // detail: the system's description
  };
  Kind kind = Kind::kNone;
  int port = 0;
  std::u16string detail;
  bool ok() const { return kind == Kind::kNone; }
};

// The description the window shows in its status bar. `program_path` is the
// running executable, named in the advice for a refused port.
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
