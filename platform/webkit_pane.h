// A browser pane on WebKitGTK: WB1, WB2, and the hidden WBtmp that hands
// what it is sent to the desktop's application for the address's type.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/browser_pane.h"
#include "platform/local_pages.h"
#include "platform/pane_failure.h"

typedef struct _WebKitWebView WebKitWebView;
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

  WebKitWebView* view() { return view_; }
  const std::string& name() const { return options_.name; }

  // The desktop's default handlers (what an empty Launcher means). Returns
  // what to tell the user when nothing could open the address, else "".
  static std::string LaunchExternally(const std::string& uri, const std::string& mime);

 private:
  struct Handlers;  // the engine's signal handlers
  friend struct Handlers;
  struct ResourceRead;  // one MainResourceData under way
  void Launch(const std::string& uri, const std::string& mime);

  Options options_;
  WebKitWebView* view_ = nullptr;
  // Every navigation request raises `requested_`; a load that starts takes
  // the current value. A commit of a load that started before the latest
  // request belongs to a navigation that was replaced and is not reported.
  std::uint64_t requested_ = 0;
  std::uint64_t started_ = 0;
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
  // What the status bar is told; downloads still under way hold it weakly.
  std::shared_ptr<StatusSay> status_;
  std::unique_ptr<DownloadWatch> downloads_;
};

}  // namespace mirune
