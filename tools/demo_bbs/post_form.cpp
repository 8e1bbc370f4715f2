// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/post_form.h"

#include <optional>

#include "common/utf.h"

namespace mirune::demo_bbs {

namespace {

// One form field's rule: its key in the form, a limit compared with the value's size in UTF-16
// units, whether line breaks and tabs are allowed, and the label that starts its error message.
struct FieldRule {
  const char* name;
  std::size_t max;
  bool multiline;
  const char16_t* label;
};

const FieldRule kName{"name", kMaxName, false, u"名前"};
const FieldRule kMail{"mail", kMaxMail, false, u"メール"};
const FieldRule kUrl{"url", kMaxUrl, false, u"ホームページ"};
const FieldRule kPasswd{"passwd", kMaxPasswd, false, u"削除キー"};
const FieldRule kMsg{"msg", kMaxMessage, true, u"本文"};
const FieldRule kTitle{"title", kMaxTitle, false, u"題名"};

bool Allowed(char16_t c, bool multiline) {
  if (c == u'\uFFFD') return false;  // bytes that are no CP932 character
  // Control characters and DEL are refused, except LF, CR and tab in a multiline field.
  if (c < 0x20 || c == 0x7F) return multiline && (c == u'\n' || c == u'\r' || c == u'\t');
  return true;
}

// CR LF and lone CR become LF.
std::u16string NormalizeBreaks(const std::u16string& text) {
  // Example: "a\r\nb\rc" becomes "a\nb\nc".
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u'\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

bool Blank(const std::u16string& text) {
  // An empty text counts as blank, as does one of only ideographic spaces.
  return text.find_first_not_of(u" \t\r\n\u3000") == std::u16string::npos;
}

// The field's value (empty when absent), or an error text in `error`.
std::u16string Take(const FormFields& form, const FieldRule& rule, std::u16string* error) {
  // The first fault found is the one reported.
  auto fail = [&](std::u16string_view what) {
    if (error->empty()) *error = std::u16string(rule.label) + std::u16string(what);
  };
  // A duplicated field is an error, but the value Get returns is still checked and returned.
  if (form.Count(rule.name) > 1) fail(u"が二度送られました。");
  std::u16string value = form.Get(rule.name).value_or(u"");
  // The limit applies before breaks are normalized, so a CR LF counts as two.
  if (value.size() > rule.max) {
    fail(u"が長すぎます（" + Ascii16(std::to_string(rule.max)) + u"文字まで）。");
  }
  for (char16_t c : value) {
    if (!Allowed(c, rule.multiline)) {
      fail(u"に使えない文字が含まれています。");
      break;
    }
  }
  // The value is returned even when a fault was found; callers decide by the error text.
  return rule.multiline ? NormalizeBreaks(value) : value;
}

// The room, the poster fields and the message, shared by both forms.
PostCheck CheckCommon(const FormFields& form) {
  PostCheck check;
  std::u16string& error = check.error;
  const std::optional<std::u16string> room = form.Get("room_name");
  // The room must be sent exactly once and name a known room; otherwise no other field is read.
  if (form.Count("room_name") != 1 || !room || !IsRoom(ToUtf8(*room))) {
    error = u"部屋の指定が正しくありません。";
    return check;
  }
  check.request.room = ToUtf8(*room);
  PostInput& in = check.request.input;
  // The order of these calls sets which field's fault is reported when several are wrong.
  in.name = Take(form, kName, &error);
  in.mail = Take(form, kMail, &error);
  in.url = Take(form, kUrl, &error);
  Take(form, kPasswd, &error);  // accepted, not kept: there is no deleting here
  in.msg = Take(form, kMsg, &error);
  // A blank message is reported only when no field fault came first.
  if (error.empty() && Blank(in.msg)) error = u"本文が書かれていません。";
  // A blank name, including an absent one, is stored as kAnonymous.
  if (Blank(in.name)) in.name = kAnonymous;
  check.ok = error.empty();
  return check;
}

std::optional<int> ThreadNumber(const std::optional<std::u16string>& text) {
  // Exactly six ASCII digits: "200001" passes, "20001" and "2000a1" are refused, and six digits
  // cannot overflow an int.
  if (!text || text->size() != 6) return std::nullopt;
  int value = 0;
  for (char16_t c : *text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

PostCheck CheckCommentForm(const FormFields& form) {
  PostCheck check = CheckCommon(form);
  // The thread number is read only after the common fields have passed.
  if (!check.ok) return check;
  const std::optional<int> number = ThreadNumber(form.Get("num"));
  if (form.Count("num") != 1 || !number) {
    check.ok = false;
    check.error = u"スレッド番号が正しくありません。";
    return check;
  }
  check.request.thread_number = *number;
  return check;
}

PostCheck CheckThreadForm(const FormFields& form) {
  PostCheck check = CheckCommon(form);
  if (!check.ok) return check;
  // The title is checked only once the common fields passed, so its fault is never hidden behind
  // an earlier one.
  check.request.title = Take(form, kTitle, &check.error);
  if (check.error.empty() && Blank(check.request.title)) check.error = u"題名が書かれていません。";
  check.ok = check.error.empty();
  return check;
}

}  // namespace mirune::demo_bbs
