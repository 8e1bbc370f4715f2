// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pane_failure.h"

#include <gio/gio.h>
#include <webkit/webkit.h>

#include <memory>
#include <utility>

#include "common/utf.h"
#include "platform/local_pages.h"
#include "platform/pane_uri.h"

namespace mirune {

namespace {

// g_markup_escape_text turns &, <, > and quotes into entities. The address can then stand both in
// element text and inside the double-quoted href. The GLib buffer is freed when the unique_ptr
// goes, after being copied into the returned string.
std::string Escaped(const std::string& text) {
  std::unique_ptr<gchar, decltype(&g_free)> escaped(g_markup_escape_text(text.c_str(), -1),
                                                    &g_free);
  return escaped.get();
}

struct FailureText {
  const char* title;
  const char* explanation;
};

// kOther and kNotShown fall out of the switch to the general text below, as does any value outside
// the enum.
FailureText TextOf(PaneFailure failure) {
  switch (failure) {
    case PaneFailure::kCannotConnect:
      return {"接続できません",
              "相手のサーバーに接続できませんでした。サーバーが止まっているか、"
              "ネットワークにつながっていないようです。"};
    case PaneFailure::kNameNotFound:
      return {"サーバーが見つかりません",
              "アドレスのサーバー名が見つかりませんでした。アドレスが正しいか確かめてください。"};
    case PaneFailure::kCertificate:
      return {"証明書を確認できません",
              "サーバーの証明書が正しくないため、安全に接続できませんでした。"};
    case PaneFailure::kTimedOut:
      return {"時間切れです", "サーバーからの返事が時間内に届きませんでした。"};
    case PaneFailure::kStopped:
      return {"読み込みを中止しました", "ページが届く前に読み込みを中止しました。"};
    case PaneFailure::kOther:
    case PaneFailure::kNotShown:
      break;
  }
  return {"ページを読み込めません", "ページを読み込めませんでした。"};
}

}  // namespace

// Policy and download errors are tested first, because they end a load without the page having
// failed. WebKit's own cancel code and GIO's cancel code both lead to kStopped. A null error
// counts as kOther.
PaneFailure ClassifyLoadError(const GError* error) {
  if (!error) return PaneFailure::kOther;
  if (error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR) {
    return PaneFailure::kNotShown;
  }
  if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) {
    return PaneFailure::kStopped;
  }
  if (error->domain == G_RESOLVER_ERROR) return PaneFailure::kNameNotFound;
  if (error->domain == G_TLS_ERROR) return PaneFailure::kCertificate;
  // Only the GIO codes listed are told apart. Any other GIO code, and any domain not tested above,
  // ends as kOther.
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_TIMED_OUT:
        return PaneFailure::kTimedOut;
      case G_IO_ERROR_CANCELLED:
        return PaneFailure::kStopped;
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE:
      case G_IO_ERROR_CONNECTION_CLOSED:
      case G_IO_ERROR_NOT_CONNECTED:
        return PaneFailure::kCannotConnect;
      case G_IO_ERROR_HOST_NOT_FOUND:
        return PaneFailure::kNameNotFound;
      default:
        break;
    }
  }
  return PaneFailure::kOther;
}

// The title and explanation are fixed text and go in unescaped. Only the address is escaped, once,
// and that one escaped form serves as both the visible address and the retry link's target.
std::string FailurePageHtml(PaneFailure failure, const std::string& uri) {
  const FailureText text = TextOf(failure);
  const std::string address = Escaped(uri);
  std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
  page += text.title;
  page +=
      "</title><style>body{font-family:sans-serif;margin:12px 16px;color:#202020}"
      "h1{font-size:1.2em;color:#a02000}.address{word-break:break-all;color:#404040}"
      "</style></head><body><h1>";
  page += text.title;
  page += "</h1><p>";
  page += text.explanation;
  page += "</p><p class=\"address\">";
  page += address;
  page += "</p>";
  // The test looks at the raw uri, not the escaped one. An address such as "about:blank" or
  // "javascript:..." gets no retry link.
  if (IsWebAddress(uri.c_str()) || IsFileUri(uri)) {
    page += "<p><a href=\"";
    page += address;
    page += "\">もう一度読み込む</a></p>";
  }
  page += "</body></html>";
  return page;
}

// An empty mime means no web browser was found. Otherwise the playlist's type is named in the
// parentheses.
std::string LaunchFailureText(const std::string& uri, const std::string& mime) {
  if (!mime.empty()) {
    return "再生するアプリケーションが見つかりません（" + mime + "）: " + uri;
  }
  return "ウェブブラウザーが見つからないため開けませんでした: " + uri;
}

// An unset or empty download directory falls back to the home folder.
std::string DownloadFolder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder && *folder ? folder : g_get_home_dir();
}

std::string DownloadPath(const std::string& suggested_name, const std::string& folder,
                         bool (*exists)(const std::string& path)) {
  std::unique_ptr<gchar, decltype(&g_free)> base(g_path_get_basename(suggested_name.c_str()),
                                                 &g_free);
  // g_path_get_basename keeps only the last component, so "../../x.txt" becomes "x.txt". An empty
  // name comes back as ".", which the next line replaces.
  std::string name = base.get();
  // No name, or one that climbs out of the folder: a plain one.
  if (name.empty() || name == "." || name == ".." || name == G_DIR_SEPARATOR_S) name = "download";
  // A dot at position 0 (".bashrc") is no extension, so the stem is the whole name. Example:
  // "a.tar.gz" gives stem "a.tar" and extension ".gz"; "notes" gives extension "".
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = stem.size() == name.size() ? "" : name.substr(stem.size());
  std::string path = std::string(folder) + G_DIR_SEPARATOR_S + name;
  // Counting starts at 2. With "a.txt" and "a (2).txt" taken, the loop tries "a (2).txt", then "a
  // (3).txt", and returns that. It ends only when `exists` answers false.
  for (int n = 2; exists(path); ++n) {
    path =
        std::string(folder) + G_DIR_SEPARATOR_S + stem + " (" + std::to_string(n) + ")" + extension;
  }
  return path;
}

namespace {

// Lets download callbacks reach the status bar only while the pane's StatusSay still lives. Once
// it is gone, each message is dropped without a sound.
struct DownloadSay {
  std::weak_ptr<StatusSay> say;
  void operator()(const std::string& text) const {
    if (auto s = say.lock()) (*s)(FromUtf8(text));
  }
};

// Destroy notify for g_signal_connect_data: each handler's own DownloadSay is deleted when that
// handler is disconnected or the download is finalized.
void FreeSay(gpointer data, GClosure*) { delete static_cast<DownloadSay*>(data); }

// Returning TRUE tells WebKit the destination is chosen. A missing suggested name becomes "" and
// then "download".
gboolean DecideDestination(WebKitDownload* download, const char* suggested, gpointer data) {
  const std::string path = DownloadPath(
      suggested ? suggested : "", DownloadFolder(),
      [](const std::string& p) { return g_file_test(p.c_str(), G_FILE_TEST_EXISTS) != FALSE; });
  webkit_download_set_destination(download, path.c_str());
  (*static_cast<DownloadSay*>(data))("保存しています: " + path);
  return TRUE;
}

// Reports the destination that DecideDestination set; an unset one shows as an empty path.
void Finished(WebKitDownload* download, gpointer data) {
  const char* path = webkit_download_get_destination(download);
  (*static_cast<DownloadSay*>(data))(std::string("保存しました: ") + (path ? path : ""));
}

// A failure before any destination was chosen logs "(none)" and reports an empty path.
void Failed(WebKitDownload* download, GError* error, gpointer data) {
  const char* path = webkit_download_get_destination(download);
  g_warning("download to %s failed: %s", path ? path : "(none)", error ? error->message : "");
  (*static_cast<DownloadSay*>(data))(std::string("保存できませんでした: ") + (path ? path : ""));
}

// Keeps its own reference on the view's network session while the watch lives, so the destructor
// can still disconnect from it. The view is not referenced; it is only compared by pointer.
class SessionDownloads : public DownloadWatch {
 public:
  SessionDownloads(WebKitWebView* view, std::weak_ptr<StatusSay> say)
      : view_(view),
        session_(WEBKIT_NETWORK_SESSION(g_object_ref(webkit_web_view_get_network_session(view)))),
        say_(std::move(say)) {
    id_ = g_signal_connect(session_, "download-started", G_CALLBACK(Started), this);
  }
  ~SessionDownloads() override {
    g_signal_handler_disconnect(session_, id_);
    g_object_unref(session_);
  }

 private:
  // The network session is shared between views, so a download started by another view is left
  // without handlers.
  static void Started(WebKitNetworkSession*, WebKitDownload* download, gpointer data) {
    auto* self = static_cast<SessionDownloads*>(data);
    if (webkit_download_get_web_view(download) != self->view_) return;
    // Each handler owns its own copy; the download frees them when it goes.
    const struct {
      const char* signal;
      GCallback callback;
    } handlers[] = {{"decide-destination", G_CALLBACK(DecideDestination)},
                    {"finished", G_CALLBACK(Finished)},
                    {"failed", G_CALLBACK(Failed)}};
    // Each of the three handlers gets its own DownloadSay, so that each destroy notify frees
    // exactly one copy.
    for (const auto& h : handlers) {
      g_signal_connect_data(download, h.signal, h.callback, new DownloadSay{self->say_}, FreeSay,
                            GConnectFlags(0));
    }
  }

  WebKitWebView* view_;
  WebKitNetworkSession* session_;
  std::weak_ptr<StatusSay> say_;
  gulong id_ = 0;
};

}  // namespace

// The caller owns the watch. Destroying it disconnects only the session handler; downloads already
// started keep their handlers and their weak `say`.
std::unique_ptr<DownloadWatch> SaveDownloadsInDownloadFolder(WebKitWebView* view,
                                                             std::weak_ptr<StatusSay> say) {
  return std::make_unique<SessionDownloads>(view, std::move(say));
}

}  // namespace mirune
