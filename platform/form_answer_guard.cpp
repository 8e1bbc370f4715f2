// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/form_answer_guard.h"

#include <webkit/webkit.h>

#include <cstring>

namespace mirune {
namespace {

// Set on a history item whose page answered a POST.
constexpr char kFormAnswerKey[] = "mirune-form-answer";

}  // namespace

// Static callbacks that the view calls with the guard as user data; as a friend they read and
// write its private state and signals.
struct FormAnswerGuard::Handlers {
  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, gpointer data) {
    auto* guard = static_cast<FormAnswerGuard*>(data);
    // Only a navigation of the type "form resubmitted" is stopped; every other navigation, and
    // every decision type except responses, is left to WebKit's default by returning FALSE.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
      if (webkit_navigation_action_get_navigation_type(action) ==
          WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        g_message("a form's second submission to %s is refused",
                  request ? webkit_uri_request_get_uri(request) : "?");
        // The decision is ignored before TRUE is returned, so no later handler or the default
        // policy can still let the POST go out again.
        webkit_policy_decision_ignore(decision);
        guard->resend_refused_.emit();
        return TRUE;
      }
      return FALSE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* rd = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      // Only the main frame's own page counts: a subresource or subframe response must not
      // overwrite the method and status of the page being loaded.
      if (!webkit_response_policy_decision_is_main_frame_main_resource(rd)) return FALSE;
      WebKitURIRequest* request = webkit_response_policy_decision_get_request(rd);
      const char* method = request ? webkit_uri_request_get_http_method(request) : nullptr;
      WebKitURIResponse* response = webkit_response_policy_decision_get_response(rd);
      guard->pending_post_ = method && std::strcmp(method, "POST") == 0;
      guard->pending_status_ =
          response ? static_cast<int>(webkit_uri_response_get_status_code(response)) : 0;
    }
    return FALSE;
  }

  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* guard = static_cast<FormAnswerGuard*>(data);
    // Each new load starts from "not a POST", so a state left by a load that never committed
    // cannot mark the next page.
    if (event == WEBKIT_LOAD_STARTED) {
      guard->pending_post_ = false;
      guard->pending_status_ = 0;
      return;
    }
    if (event != WEBKIT_LOAD_COMMITTED) return;
    const bool post = guard->pending_post_;
    guard->pending_post_ = false;
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
    // Only a POST answer is marked; a GET page's item keeps no mark, so returning to it later
    // reads as no form answer.
    if (!post) return;
    // The mark stays on the history item, so stepping back to this page later still reads as a
    // form answer.
    if (item) g_object_set_data(G_OBJECT(item), kFormAnswerKey, GINT_TO_POINTER(1));
    // The status is the one the response decision recorded for this load, or 0 when the response
    // carried none.
    guard->form_answered_.emit(guard->pending_status_);
  }
};

FormAnswerGuard::FormAnswerGuard(WebKitWebView* view) : view_(view) {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Handlers::DecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Handlers::LoadChanged), this);
}

// Both handlers were connected with this guard as data, so this removes them and no callback
// reaches a destroyed guard.
FormAnswerGuard::~FormAnswerGuard() { g_signal_handlers_disconnect_by_data(view_, this); }

bool FormAnswerGuard::ShowsFormAnswer() const {
  WebKitBackForwardListItem* item =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view_));
  return item && g_object_get_data(G_OBJECT(item), kFormAnswerKey) != nullptr;
}

}  // namespace mirune
