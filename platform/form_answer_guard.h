// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a pane from sending a form a second time. WebKit's own reload of a
// page that answered a POST sends the POST again without asking; the guard
// knows which pages of the pane's history answer a form and refuses every
// navigation that would submit a form again (a reload, a step through the
// history, the page's context menu), whoever asks for it.
#pragma once

#include <sigc++/signal.h>

typedef struct _WebKitWebView WebKitWebView;

namespace mirune {

class FormAnswerGuard {
 public:
  // Watches `view` until the guard goes; the view must outlive it.
  explicit FormAnswerGuard(WebKitWebView* view);
  ~FormAnswerGuard();
  FormAnswerGuard(const FormAnswerGuard&) = delete;
  FormAnswerGuard& operator=(const FormAnswerGuard&) = delete;

  // True while the page on screen is the answer to a POST.
  bool ShowsFormAnswer() const;

  // The answer to a POST was committed, with its HTTP status.
  sigc::signal<void(int)>& signal_form_answered() { return form_answered_; }
  // A navigation that would have sent a form again was refused.
  sigc::signal<void()>& signal_resend_refused() { return resend_refused_; }

 private:
  struct Handlers;
  friend struct Handlers;

  WebKitWebView* view_;
  // The main resource's answer under way: its request's method was POST,
  // and its status.
  bool pending_post_ = false;
  int pending_status_ = 0;
  sigc::signal<void(int)> form_answered_;
  sigc::signal<void()> resend_refused_;
};

}  // namespace mirune
