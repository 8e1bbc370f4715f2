// SPDX-License-Identifier: GPL-3.0-or-later
// What a pane shows when a page cannot be loaded: the reader's own short
// page in Japanese saying what failed, with the address and a link that
// tries again; and where a download is saved.
#pragma once

#include <glib.h>

#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace mirune {

enum class PaneFailure {
  kCannotConnect,  // refused, unreachable, reset
  kNameNotFound,   // the host name did not resolve
  kCertificate,    // the server's certificate was not accepted
  kTimedOut,
  kStopped,  // the load was stopped before the page arrived
  kOther,
  kNotShown,  // not a failure of the page: a policy ended the load (a
              // hand-over to another application, a download)
};

// The kind of failure a load error stands for.
PaneFailure ClassifyLoadError(const GError* error);

// The page (UTF-8 HTML) for a failed load of `uri`. The address is outside
// input: it is escaped wherever it appears, and the retry link is given only
// for a web or file address.
std::string FailurePageHtml(PaneFailure failure, const std::string& uri);

// What the status bar says when nothing on the desktop opens `uri`: no
// player for a playlist's type (`mime`), or no web browser.
std::string LaunchFailureText(const std::string& uri, const std::string& mime);

// Where a download called `suggested_name` is saved: the desktop's download
// folder (the home folder when the desktop names none), under the name's
// last component; a name that exists already gets " (2)", " (3)", ... before
// its extension. `exists` tells whether a path is taken.
std::string DownloadPath(const std::string& suggested_name, const std::string& folder,
                         bool (*exists)(const std::string& path));

// The desktop's download folder (XDG), else the home folder.
std::string DownloadFolder();

using StatusSay = std::function<void(const std::u16string& text)>;

// While it lives, the view's downloads are saved in the download folder
// and `say` (held weakly: a download may outlive its pane) is told where,
// and when one has been saved or has failed. Downloads of other views
// sharing the network session are not touched.
class DownloadWatch {
 public:
  virtual ~DownloadWatch() = default;
};
std::unique_ptr<DownloadWatch> SaveDownloadsInDownloadFolder(WebKitWebView* view,
                                                             std::weak_ptr<StatusSay> say);

}  // namespace mirune
