// SPDX-License-Identifier: GPL-3.0-or-later
// Finding text in a web pane through the engine's find controller: the
// matches are counted, the search goes forward or back from match to
// match and wraps around at either end; case is ignored.
#pragma once

#include <glibmm/ustring.h>
#include <sigc++/signal.h>

typedef struct _WebKitFindController WebKitFindController;

namespace Gtk {
class Widget;
}

namespace mirune {

class PaneFind {
 public:
  // `pane` must be a web pane (IsWebPane) and outlive this object.
  explicit PaneFind(Gtk::Widget& pane);
  ~PaneFind();
  PaneFind(const PaneFind&) = delete;
  PaneFind& operator=(const PaneFind&) = delete;

  // Searches for `text` from the top: counts its matches and goes to the
  // first. An empty text ends the search.
  void Search(const Glib::ustring& text);
  void Next();
  void Previous();
  // Ends the search and takes the highlights away.
  void Finish();

  // After each step: how many matches the page holds (0: none) and which of
  // them is current (1 for the first, 0 while none is).
  sigc::signal<void(unsigned total, unsigned current)>& signal_result() { return result_; }

 private:
  struct Handlers;
  void Report();

  WebKitFindController* controller_ = nullptr;
  Glib::ustring text_;
  unsigned total_ = 0, current_ = 0;
  // The direction of the step still waiting for the engine's answer.
  int step_ = 0;
  sigc::signal<void(unsigned, unsigned)> result_;
};

}  // namespace mirune
