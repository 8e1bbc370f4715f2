// SPDX-License-Identifier: GPL-3.0-or-later
// A script run in a web view's page, for the end-to-end tests.
#pragma once

#include <webkit/webkit.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/fakes/gtk_test_util.h"

namespace mirune::testing {

// The script's result as text, run in the page's own world; nullopt when it
// fails or gives no answer within `timeout`.
inline std::optional<std::string> PageScriptText(
    WebKitWebView* view, const std::string& script,
    std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  struct Done {
    bool finished = false;
    std::optional<std::string> text;
  };
  auto done = std::make_shared<Done>();  // outlives a timed-out wait
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* d = static_cast<std::shared_ptr<Done>*>(data);
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        if (value) {
          char* text = jsc_value_to_string(value);
          (*d)->text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        (*d)->finished = true;
        delete d;
      },
      new std::shared_ptr<Done>(done));
  WaitFor([&] { return done->finished; }, timeout);
  return done->finished ? done->text : std::nullopt;
}

}  // namespace mirune::testing
