// SPDX-License-Identifier: GPL-3.0-or-later
// A pane never sends a form twice: the answer to a POST is not reloaded by
// Refresh, by the engine's own reload (what the page's context menu runs) or
// by a step back to it through the history; a GET page still reloads.
#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <atomic>
#include <memory>

#include "common/utf.h"
#include "platform/webkit_pane.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {
namespace {

class FormResendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get("/form.html", [this](const httplib::Request&, httplib::Response& res) {
      ++gets_;
      res.set_content(
          "<html><body><form method=\"POST\" action=\"/answer\">"
          "<input name=\"msg\" value=\"x\"><input type=\"submit\" id=\"go\"></form></body></html>",
          "text/html");
    });
    server_.server().Post("/answer", [this](const httplib::Request&, httplib::Response& res) {
      ++posts_;
      res.status = status_;
      res.set_content("<html><body>answered</body></html>", "text/html");
    });
    ASSERT_TRUE(server_.Start());
    pane_ = std::make_unique<WebKitPane>(WebKitPane::Options{"WB2", nullptr, false, {}, {}, {}});
    pane_->signal_navigate_complete2().connect([this] { ++completes_; });
    pane_->signal_form_answered().connect([this](int status) { answers_.push_back(status); });
    pane_->signal_resend_refused().connect([this] { ++refused_; });
    window_.set_child(*pane_->widget());
    window_.set_default_size(600, 400);
    window_.present();
  }
  void TearDown() override {
    window_.unset_child();
    pane_.reset();
    window_.destroy();
    server_.Stop();
  }
  WebKitWebView* view() { return WEBKIT_WEB_VIEW(pane_->widget()->gobj()); }
  bool Idle() {
    return WaitFor([&] { return !webkit_web_view_is_loading(view()); }, std::chrono::seconds(10));
  }
  // Opens the form and submits it; true when the answer has arrived.
  bool Submit() {
    const int before = completes_;
    pane_->Navigate(FromUtf8(server_.url("/form.html")));
    if (!WaitFor([&] { return completes_ > before; }, std::chrono::seconds(10)) || !Idle()) {
      return false;
    }
    webkit_web_view_evaluate_javascript(view(), "document.getElementById('go').click()", -1,
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
    return WaitFor([&] { return completes_ > before + 1; }, std::chrono::seconds(10)) && Idle();
  }

  LoopbackServer server_;
  std::atomic<int> gets_{0}, posts_{0};
  int status_ = 200;
  Gtk::Window window_;
  std::unique_ptr<WebKitPane> pane_;
  int completes_ = 0, refused_ = 0;
  std::vector<int> answers_;
};

TEST_F(FormResendTest, TheAnswerToAPostIsNeverReloaded) {
  ASSERT_TRUE(Submit());
  EXPECT_EQ(posts_, 1);
  EXPECT_EQ(answers_, std::vector<int>{200});

  // The reader's command, then the engine's own reload.
  pane_->Refresh();
  webkit_web_view_reload(view());
  Pump(std::chrono::milliseconds(1500));
  EXPECT_EQ(posts_, 1);
  EXPECT_EQ(refused_, 2);
  EXPECT_NE(ToUtf8(pane_->LocationURL()).find("/answer"), std::string::npos);

  // Back to the form (a GET page: it reloads), forward to the answer: no
  // POST on the way, and the answer still is not reloaded.
  ASSERT_TRUE(pane_->GoBack());
  ASSERT_TRUE(Idle());
  const int gets = gets_;
  pane_->Refresh();
  ASSERT_TRUE(WaitFor([&] { return gets_ > gets; }, std::chrono::seconds(10)));
  ASSERT_TRUE(Idle());
  if (pane_->GoForward()) {
    Pump(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Idle());
    pane_->Refresh();
    Pump(std::chrono::milliseconds(1000));
  }
  EXPECT_EQ(posts_, 1);
}

TEST_F(FormResendTest, TheAnswersStatusIsReported) {
  status_ = 500;
  ASSERT_TRUE(Submit());
  EXPECT_EQ(answers_, std::vector<int>{500});
  pane_->Refresh();
  Pump(std::chrono::milliseconds(1000));
  EXPECT_EQ(posts_, 1);
}

}  // namespace
}  // namespace mirune::testing
