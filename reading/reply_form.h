// The reply form page comment.htm and the lower pane's dispatch after WB1
// has arrived somewhere.
#pragma once

#include <string>

#include "core/app_files.h"  // kReplyFormFileName

namespace mirune {

// The text on a thread page that can be answered.
inline constexpr char16_t kReplyMarker[] = u"投稿番号";

struct ReplyFormValues {
  std::u16string bbs_base;  // the BBS's base address
  std::u16string room;      // room key
  std::u16string thread;    // thread number
  std::u16string handle;    // poster name
  std::u16string pass;      // deletion password
  std::u16string mail;      // mail address
  std::u16string homepage;  // home-page address
};

// The page as one line followed by CR LF. The form posts to the BBS's
// comment program with the fields room_name, num, msg, name, passwd, mail
// and url; the inserted values are escaped for their attributes, and a
// U+FFFD in them (an undecodable byte) becomes "?".
std::u16string BuildReplyForm(const ReplyFormValues& v);

// What the lower pane does after WB1's arrival, decided in this order.
enum class LowerPaneRule {
  kHelpPage,    // no thread known: the help page index2.htm
  kAfterList,   // the list page arrived: nothing
  kAfterRadio,  // a "rolling" radio button: the other station's programme
  kReplyForm,   // otherwise: the reply form when the page can be answered
};
LowerPaneRule ChooseLowerPaneRule(const std::u16string& bbs_number, const std::u16string& status);

// The title box shows the page's title, but nothing for the reader's own
// pages "wb1.htm" and "default.htm".
std::u16string TitleForUrlBox(const std::u16string& location_name);

}  // namespace mirune
