// SPDX-License-Identifier: GPL-3.0-or-later
// The two posting programs' forms: a comment (comment.php3: room_name, num,
// msg, name, passwd, mail, url) and a new thread (new_sl.php3: room_name,
// title, msg, name, passwd, mail, url), checked before anything is stored.
#pragma once

#include <cstddef>
#include <string>

#include "tools/demo_bbs/bbs_store.h"
#include "tools/demo_bbs/form_fields.h"

namespace mirune::demo_bbs {

// Field limits, in characters.
inline constexpr std::size_t kMaxMessage = 4000;
inline constexpr std::size_t kMaxName = 40;
inline constexpr std::size_t kMaxTitle = 60;
inline constexpr std::size_t kMaxMail = 100;
inline constexpr std::size_t kMaxUrl = 200;
inline constexpr std::size_t kMaxPasswd = 16;

inline constexpr char16_t kAnonymous[] = u"名無しさん";

struct PostRequest {
  std::string room;
  int thread_number = 0;  // comments only
  std::u16string title;   // new threads only
  PostInput input;        // line breaks in the message become LF
};

struct PostCheck {
  bool ok = false;
  PostRequest request;
  std::u16string error;  // the error page's message when not ok
};

PostCheck CheckCommentForm(const FormFields& form);
PostCheck CheckThreadForm(const FormFields& form);

}  // namespace mirune::demo_bbs
