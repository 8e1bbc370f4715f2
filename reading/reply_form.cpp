// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/reply_form.h"

#include "common/cp932.h"
#include "common/html_escape.h"
#include "core/poster_details.h"

namespace mirune {

namespace {

// A poster field's VALUE: the value, escaped. A field still holding its
// placeholder (nobody has set it) is sent empty, the placeholder showing
// only as a hint.
std::u16string FieldValue(const std::u16string& value, const char16_t* placeholder) {
  if (value != placeholder) return EscapeHtml(value);
  return u"\" placeholder=\"" + EscapeHtml(placeholder);
}

bool AnyPlaceholder(const ReplyFormValues& v) {
  return v.handle == kPlaceholderHandle || v.pass == kPlaceholderPass ||
         v.mail == kPlaceholderMail || v.homepage == kPlaceholderHomepage;
}

}  // namespace

std::u16string BuildReplyForm(const ReplyFormValues& v) {
  std::u16string page;
  page += u"<html>";
  page += u"<FORM METHOD=\"POST\" ACTION=\"";
  page += EscapeHtml(v.bbs_base);
  page += u"program/comment.php3\">";
  page += u"<INPUT TYPE=\"hidden\" NAME=\"room_name\" VALUE=\"";
  page += EscapeHtml(v.room);
  page += u"\" > ";
  page += u"<INPUT TYPE=\"hidden\" NAME=\"num\" VALUE=\"";
  page += EscapeHtml(v.thread);
  page += u"\" > ";
  page += u"<TABLE border=\"0\" cellpadding=\"2\" cellspacing=\"0\"><TBODY>";
  page += u"<TR></TABLE>";
  page +=
      u"<TABLE><TD><TEXTAREA NAME=\"msg\" cols=\"90\" rows=\"7\" "
      u"wrap='virtual'></TEXTAREA></TD>";
  page += u"</TR></table>";
  page += u"<table><TR>";
  page += u"<TD><INPUT TYPE=\"text\" NAME=\"name\" VALUE=\"";
  page += FieldValue(v.handle, kPlaceholderHandle);
  page += u"\"></TD>";
  page += u"<TD><INPUT TYPE=\"password\" NAME=\"passwd\" VALUE=\"";
  page += FieldValue(v.pass, kPlaceholderPass);
  page += u"\"></TD>";
  page += u"<TD><INPUT TYPE=\"text\" NAME=\"mail\" VALUE=\"";
  page += FieldValue(v.mail, kPlaceholderMail);
  page += u"\"></TD>";
  page += u"<TD><INPUT TYPE=\"text\" NAME=\"url\" VALUE=\"";
  page += FieldValue(v.homepage, kPlaceholderHomepage);
  page += u"\"></TD></TR>";
  page += u"<TR><TD colspan=\"2\" align=\"center\"><INPUT TYPE=\"submit\" VALUE=\"";
  page += EscapeHtml(v.room);
  page += u"に発言する\"> <INPUT TYPE=\"reset\" VALUE=\"リセット\"></TD>";
  page += u"</TR></FORM></TBODY></TABLE>";
  if (AnyPlaceholder(v)) page += kWhereToSetDetails;
  page += u"</html>";
  page += u"\r\n";
  // A poster value read from a settings file with a byte that did not decode
  // goes as "?", or the page could not be written and WB2 would show the
  // form written for an earlier thread.
  return UndecodableAsQuestionMark(std::move(page));
}

LowerPaneRule ChooseLowerPaneRule(const std::u16string& bbs_number, PageOrigin status) {
  if (bbs_number.empty()) return LowerPaneRule::kHelpPage;
  if (status == PageOrigin::kList) return LowerPaneRule::kAfterList;
  if (status == PageOrigin::kRolling) return LowerPaneRule::kAfterRadio;
  return LowerPaneRule::kReplyForm;
}

std::u16string TitleForUrlBox(const std::u16string& location_name) {
  if (location_name == kListPageName || location_name == u"default.htm") return {};
  return location_name;
}

}  // namespace mirune
