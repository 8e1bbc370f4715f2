// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids a pane adds to the BBS's pages and to the reader's own
// reply form through the web engine's user content: scripts and a style
// sheet in a script world of their own ("mirune"), which talk to the reader
// through one message handler registered in that world only. A page's own
// scripts can neither call the handler nor see the aids' functions.
#pragma once

#include <sigc++/signal.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _GSimpleAction GSimpleAction;

namespace mirune {

class MuteList;
class DraftStore;

struct ReadingAidsOptions {
  std::string bbs_base;                  // pages under this address get the aids; empty: none
  std::string reply_form_path;           // the local path of the reader's reply form; empty: none
  MuteList* mute = nullptr;              // the mute list (may be null: nothing muted)
  DraftStore* drafts = nullptr;          // the drafts (may be null: none kept)
  std::function<void()> open_mute_list;  // the mute list's dialog (context menu)
  std::function<std::int64_t()> now;     // seconds since the epoch; empty: the system clock
  bool enabled() const { return !bbs_base.empty() || !reply_form_path.empty(); }
};

// What a thread page reported once the aids had done their work on it.
struct PageArrival {
  std::string url;
  int comments = 0;      // comments found on the page
  int fresh = 0;         // comments marked as new
  int muted = 0;         // comments collapsed
  double ms = 0;         // time the aids' work took in the page
  double scroll_ms = 0;  // time the scroll to the first new comment took
  double later_ms = 0;   // the work left for a task later (marks, anchors)
};

class ReadingAids {
 public:
  explicit ReadingAids(ReadingAidsOptions options);
  ~ReadingAids();
  ReadingAids(const ReadingAids&) = delete;
  ReadingAids& operator=(const ReadingAids&) = delete;

  // The manager to create the view with.
  WebKitUserContentManager* manager() { return manager_; }
  // Connects to the view created with manager(); the view outlives the aids.
  void Attach(WebKitWebView* view);

  // The thread page now arriving was read up to `n` on the previous visit.
  void SetPreviousReadUpTo(int n);
  // The page that answers a form arrived with its HTTP status: a reply
  // posted from the reader's form that the BBS answered with a page (status
  // below 400) leaves no draft.
  void FormAnswered(int status);
  void ClosePopups();

  sigc::signal<void(const PageArrival&)>& signal_arrived() { return arrived_; }

  // The characters of `text` (UTF-8) that CP932 cannot hold, each once, in
  // the order they first appear.
  static std::vector<std::string> UnencodableChars(const std::string& text);

 private:
  struct Handlers;
  friend struct Handlers;
  void ApplyMute();
  std::int64_t Now() const;

  ReadingAidsOptions options_;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GSimpleAction* add_mute_ = nullptr;
  GSimpleAction* show_mute_ = nullptr;
  int mute_listener_ = 0;
  // The read-up-to number for the page of this address (no fragment).
  std::string read_url_;
  int read_up_to_ = 0;
  std::string selection_;  // selected when the context menu opened
  std::string menu_selection_;
  // The room and thread of the reply form sent last, until its answer.
  std::string sent_room_, sent_thread_;
  bool sent_ = false;
  sigc::signal<void(const PageArrival&)> arrived_;
};

}  // namespace mirune
