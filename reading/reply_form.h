// SPDX-License-Identifier: GPL-3.0-or-later
// The reply form page comment.htm and the lower pane's dispatch after WB1
// has arrived somewhere.
#pragma once

#include <string>

#include "core/app_files.h"  // kReplyFormFileName
#include "core/page_origin.h"

namespace mirune {

// The text on a thread page that can be answered.
inline constexpr char16_t kReplyMarker[] = u"投稿番号";

// What the reply form says while a poster field has not been set.
inline constexpr char16_t kWhereToSetDetails[] =
    u"<P>名前・削除PWD・メールアドレス・URLは、右上の「設定」で保存すると"
    u"ここに入ります。</P>";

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
// U+FFFD in them (an undecodable byte) becomes "?". A poster field holding
// its placeholder gets the empty value with the placeholder as its hint,
// and the page then says where the details are set.
std::u16string BuildReplyForm(const ReplyFormValues& v);

// What the lower pane does after WB1's arrival, decided in this order.
enum class LowerPaneRule {
  kHelpPage,    // no thread known: the help page index2.htm
  kAfterList,   // the list page arrived: nothing
  kAfterRadio,  // a "rolling" radio button: the other station's programme
  kReplyForm,   // otherwise: the reply form when the page can be answered
};
LowerPaneRule ChooseLowerPaneRule(const std::u16string& bbs_number, PageOrigin status);

// The title box shows the page's title, but nothing for the reader's own
// pages "wb1.htm" and "default.htm".
std::u16string TitleForUrlBox(const std::u16string& location_name);

}  // namespace mirune
