// SPDX-License-Identifier: GPL-3.0-or-later
// A browser pane as the reader uses it: WB1, WB2 and the hidden WBtmp.
#pragma once

#include <sigc++/signal.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Widget;
}

namespace mirune {

class BrowserPane {
 public:
  virtual ~BrowserPane() = default;

  // Starts loading a web address or the full path of a local file (a text
  // starting with "/") and returns at once. A later Navigate replaces a load
  // still under way.
  virtual void Navigate(const std::u16string& address) = 0;
  // One step in the pane's own history; false when there is no such step.
  virtual bool GoBack() = 0;
  virtual bool GoForward() = 0;
  virtual void Stop() = 0;
  // Reloads the page, except a page that answers a form submission, which
  // stays as it is (signal_resend_refused tells).
  virtual void Refresh() = 0;
  // The full address of the page shown.
  virtual std::u16string LocationURL() const = 0;
  // The page's title; for a local page without a title, its file name.
  virtual std::u16string LocationName() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // The page on screen as the engine received it (its main resource),
  // decoded from CP932, once it has arrived whole: `done` gets the text, an
  // empty text for an error page (HTTP status 400 or more), or nullopt when
  // the engine cannot give it. `done` runs on the main thread (a fake may
  // run it at once) and never after the pane is gone.
  using ResourceDone = std::function<void(std::optional<std::u16string> text)>;
  virtual void MainResourceData(ResourceDone done) = 0;
  // The widget to place in the window; nullptr for a pane that has none.
  virtual Gtk::Widget* widget() = 0;
  // The thread page just committed was read up to `n` on the previous
  // visit (0: never): the reading aids mark the comments after it as new.
  // A pane without reading aids ignores it.
  virtual void SetPreviousReadUpTo(int n) { (void)n; }

  // A top-level navigation was committed (the address is final). One
  // handler's navigations end in one notification, for the last one.
  sigc::signal<void()>& signal_navigate_complete2() { return navigate_complete2_; }
  // Progress and ProgressMax of the load under way (ProgressMax may be 0).
  sigc::signal<void(int32_t, int32_t)>& signal_progress_change() { return progress_change_; }
  // The page's title changed; it often arrives after the navigation was
  // committed.
  sigc::signal<void()>& signal_title_change() { return title_change_; }
  // Something the user should read in the window's status bar: a download
  // saved, no application to open what the pane was sent to.
  sigc::signal<void(const std::u16string&)>& signal_status_text() { return status_text_; }
  // The page that answers a form submission (a POST) was committed, with
  // its HTTP status.
  sigc::signal<void(int)>& signal_form_answered() { return form_answered_; }
  // The pane refused to send a form again (Refresh, or a reload or history
  // step asked for by the page or its menu, of a page that answers a POST):
  // the page stays as it is.
  sigc::signal<void()>& signal_resend_refused() { return resend_refused_; }
  // The reading aids have marked a thread page: how many comments are new.
  sigc::signal<void(int)>& signal_new_comments() { return new_comments_; }

 protected:
  sigc::signal<void()> navigate_complete2_;
  sigc::signal<void(int32_t, int32_t)> progress_change_;
  sigc::signal<void()> title_change_;
  sigc::signal<void(const std::u16string&)> status_text_;
  sigc::signal<void(int)> form_answered_;
  sigc::signal<void()> resend_refused_;
  sigc::signal<void(int)> new_comments_;
};

}  // namespace mirune
