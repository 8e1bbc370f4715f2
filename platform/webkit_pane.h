// SPDX-License-Identifier: GPL-3.0-or-later
// A browser pane on WebKitGTK: WB1, WB2, and the hidden WBtmp that hands
// what it is sent to the desktop's application for the address's type.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/browser_pane.h"
#include "platform/form_answer_guard.h"
#include "platform/local_pages.h"
#include "platform/pane_failure.h"
#include "platform/pane_requests.h"
#include "platform/reading_aids.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GCancellable GCancellable;

namespace mirune {

class WebKitPane : public BrowserPane {
 public:
  // Opens `uri` outside the reader. `mime` is empty for a page that asked
  // for a new window (the default web browser opens it), else the media
  // type of what a hand-over pane was sent to (the application registered
  // for that type opens it).
  using Launcher = std::function<void(const std::string& uri, const std::string& mime)>;

  struct Options {
    std::string name;               // "WB1", "WB2", "WBtmp"
    WebKitPane* related = nullptr;  // share this pane's web process
    bool hand_over = false;         // WBtmp: show nothing, hand everything over
    Launcher launch;                // empty: the desktop's default handlers
    // The only "file:" pages a page (its links, forms, scripts, frames) may
    // send this pane to; Navigate itself may open any address.
    LocalPages own_pages;
    // Pages a step back or forward never lands on (the list's waiting
    // page): the step goes on to the next page of the history.
    std::vector<std::string> step_over = {};
    // The network session of a pane without `related` (null: the
    // engine's default); a related pane shares its related pane's.
    WebKitNetworkSession* session = nullptr;
    WebKitWebContext* context = nullptr;
    ReadingAidsOptions aids = {};  // the reading aids (none by default)
  };

  explicit WebKitPane(Options options);
  ~WebKitPane() override;
  WebKitPane(const WebKitPane&) = delete;
  WebKitPane& operator=(const WebKitPane&) = delete;

  void Navigate(const std::u16string& address) override;
  bool GoBack() override;
  bool GoForward() override;
  void Stop() override;
  void Refresh() override;
  std::u16string LocationURL() const override;
  std::u16string LocationName() const override;
  void SetVisible(bool visible) override;
  bool Visible() const override;
  Gtk::Widget* widget() override;
  // Waits until the main resource has arrived whole, then reads its bytes
  // from the engine (no second request to the server).
  void MainResourceData(ResourceDone done) override;
  void SetPreviousReadUpTo(int n) override;

  WebKitWebView* view() { return view_; }
  const std::string& name() const { return options_.name; }
  ReadingAids* aids() { return aids_.get(); }

  // The desktop's default handlers (what an empty Launcher means). Returns
  // what to tell the user when nothing could open the address, else "".
  static std::string LaunchExternally(const std::string& uri, const std::string& mime);

 private:
  struct Handlers;  // the engine's signal handlers
  friend struct Handlers;
  struct ResourceRead;  // one MainResourceData under way
  void Launch(const std::string& uri, const std::string& mime);
  // One step in the history (-1 back, +1 forward) over the pages to step
  // over; false when there is no page to land on.
  bool HistoryStep(int direction);

  Options options_;
  WebKitWebView* view_ = nullptr;
  // Which navigation the engine is handed when, and whose commit counts.
  PaneRequests requests_;
  void Load(const std::string& uri);
  // The local path of the last "file:" address Navigate was given, until
  // its navigation has been allowed.
  std::string own_request_;
  // Reads still waiting for their resource to arrive whole; a read whose
  // data is being fetched belongs to its callback, which finds the
  // cancellable cancelled once the pane has gone.
  std::list<std::unique_ptr<ResourceRead>> waiting_reads_;
  GCancellable* cancellable_ = nullptr;
  // The load under way shows the reader's page for a failed load: its
  // arrival is not reported.
  bool failure_page_ = false;
  bool committed_ = false;  // the load under way has been committed
  std::unique_ptr<FormAnswerGuard> form_guard_;
  std::unique_ptr<ReadingAids> aids_;
  // What the status bar is told; downloads still under way hold it weakly.
  std::shared_ptr<StatusSay> status_;
  std::unique_ptr<DownloadWatch> downloads_;
};

}  // namespace mirune
