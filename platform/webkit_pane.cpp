// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/webkit_pane.h"

#include <gdkmm/display.h>
#include <giomm/appinfo.h>
#include <gtkmm/widget.h>
#include <webkit/webkit.h>

#include <cmath>
#include <utility>

#include "common/cp932.h"
#include "common/utf.h"
#include "core/config.h"
#include "platform/guarded_callback.h"
#include "platform/pane_failure.h"
#include "platform/pane_uri.h"

namespace mirune {

struct WebKitPane::ResourceRead {
  WebKitPane* pane = nullptr;
  ResourceDone done;
  WebKitWebResource* resource = nullptr;  // a reference of its own
  gulong finished_id = 0, failed_id = 0, load_id = 0;

  ~ResourceRead() {
    Disconnect();
    if (resource) g_object_unref(resource);
  }
  void Disconnect() {
    if (finished_id) g_signal_handler_disconnect(resource, finished_id);
    if (failed_id) g_signal_handler_disconnect(resource, failed_id);
    if (load_id) g_signal_handler_disconnect(pane->view_, load_id);
    finished_id = failed_id = load_id = 0;
  }
};

struct WebKitPane::Handlers {
  // A new window's address goes to the default web browser; an address
  // that is not a web address is not handed to the desktop.
  static void OpenInBrowser(WebKitPane* pane, const char* uri) {
    if (!uri || !IsWebAddress(uri)) {
      if (uri && *uri && std::string(uri) != "about:blank") {
        g_warning("%s: a page's new window for %s is not opened", pane->name().c_str(), uri);
      }
      return;
    }
    pane->Launch(uri, "");
  }

  // The engine's process for the pages went away (a crash, or out of
  // memory): the pane shows nothing until its next navigation.
  static void ProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                gpointer data) {
    auto* pane = static_cast<WebKitPane*>(data);
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit"
                                                                           : "ended by the reader";
    g_warning("%s: the web process ended (%s)", pane->name().c_str(), why);
  }

  static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* pane = static_cast<WebKitPane*>(data);
    switch (event) {
      case WEBKIT_LOAD_STARTED:
        pane->requests_.Started();
        pane->committed_ = false;
        break;
      case WEBKIT_LOAD_COMMITTED:
        pane->committed_ = true;
        // The reader's page for a failed load is not an arrival: the band
        // is not filled from its address.
        if (std::exchange(pane->failure_page_, false)) break;
        if (pane->requests_.CommitIsCurrent()) pane->navigate_complete2_.emit();
        break;
      case WEBKIT_LOAD_FINISHED:
        pane->progress_change_.emit(0, 0);
        break;
      case WEBKIT_LOAD_REDIRECTED:
        return;
    }
    // A navigation held behind this load goes to the engine now.
    if (event != WEBKIT_LOAD_STARTED) {
      if (std::optional<std::string> next =
              pane->requests_.LoadEnded(event == WEBKIT_LOAD_COMMITTED)) {
        pane->Load(*next);
      }
    }
  }

  static void Progress(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* pane = static_cast<WebKitPane*>(data);
    double p = webkit_web_view_get_estimated_load_progress(view);
    pane->progress_change_.emit(static_cast<int32_t>(std::lround(p * 10000.0)), 10000);
  }

  // Takes a waiting read out of the pane's list.
  static std::unique_ptr<ResourceRead> TakeRead(ResourceRead* read) {
    auto& reads = read->pane->waiting_reads_;
    for (auto it = reads.begin(); it != reads.end(); ++it) {
      if (it->get() == read) {
        std::unique_ptr<ResourceRead> owned = std::move(*it);
        reads.erase(it);
        owned->Disconnect();
        return owned;
      }
    }
    return nullptr;
  }

  static void ResourceFinished(WebKitWebResource*, gpointer data) {
    if (auto read = TakeRead(static_cast<ResourceRead*>(data))) ReadData(std::move(read));
  }

  static void ResourceFailed(WebKitWebResource*, GError* error, gpointer data) {
    if (auto read = TakeRead(static_cast<ResourceRead*>(data))) {
      g_debug("%s: the page did not arrive: %s", read->pane->name().c_str(),
              error ? error->message : "unknown");
      ResourceDone done = std::move(read->done);
      read.reset();
      done(std::nullopt);
    }
  }

  // Backstop: the whole load has ended, so the main resource has too.
  static void ReadLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    if (auto read = TakeRead(static_cast<ResourceRead*>(data))) ReadData(std::move(read));
  }

  // An error page (HTTP status 400 or more) is not the page asked for: it
  // gives an empty text.
  static void ReadData(std::unique_ptr<ResourceRead> read) {
    WebKitURIResponse* response = webkit_web_resource_get_response(read->resource);
    if (response && webkit_uri_response_get_status_code(response) >= 400) {
      ResourceDone done = std::move(read->done);
      read.reset();
      done(std::u16string());
      return;
    }
    WebKitWebResource* resource = read->resource;
    GCancellable* cancellable = read->pane->cancellable_;
    webkit_web_resource_get_data(resource, cancellable, Guarded<&DataReady>, read.release());
  }

  static void DataReady(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ResourceRead> read(static_cast<ResourceRead*>(data));
    GError* error = nullptr;
    gsize length = 0;
    guchar* bytes =
        webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, &error);
    if (error) {
      const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
      if (!cancelled) g_debug("the page's data cannot be read: %s", error->message);
      g_error_free(error);
      if (cancelled) return;  // the pane has gone: nobody to answer
      ResourceDone done = std::move(read->done);
      read.reset();
      done(std::nullopt);
      return;
    }
    std::u16string text = DecodeCp932(std::string(reinterpret_cast<const char*>(bytes), length));
    g_free(bytes);
    ResourceDone done = std::move(read->done);
    read.reset();
    done(std::move(text));
  }

  // A load that fails before its page arrived shows the reader's page
  // saying what failed; not a load a newer one replaced, nor one a policy
  // ended (a hand-over, a download), nor a stopped page of the reader's own,
  // nor a local page a page may not be sent to (the reader's page would be
  // refused under its address).
  static gboolean ShowFailurePage(WebKitPane* pane, const char* uri, PaneFailure failure,
                                  const char* why) {
    if (!uri || failure == PaneFailure::kNotShown || pane->options_.hand_over || pane->committed_ ||
        !pane->requests_.CommitIsCurrent() ||
        (IsFileUri(uri) &&
         (failure == PaneFailure::kStopped || !pane->options_.own_pages.HoldsUri(uri)))) {
      return FALSE;
    }
    g_debug("%s: %s failed (%s); the reader's page says so", pane->name().c_str(), uri, why);
    pane->failure_page_ = true;
    webkit_web_view_load_alternate_html(pane->view_, FailurePageHtml(failure, uri).c_str(), uri,
                                        nullptr);
    return TRUE;
  }

  static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                             gpointer data) {
    auto* pane = static_cast<WebKitPane*>(data);
    return ShowFailurePage(pane, uri, ClassifyLoadError(error), error ? error->message : "");
  }

  static gboolean LoadFailedTls(WebKitWebView*, const char* uri, GTlsCertificate*,
                                GTlsCertificateFlags, gpointer data) {
    return ShowFailurePage(static_cast<WebKitPane*>(data), uri, PaneFailure::kCertificate,
                           "certificate");
  }

  static void Title(WebKitWebView*, GParamSpec*, gpointer data) {
    static_cast<WebKitPane*>(data)->title_change_.emit();
  }

  // A page that asks for a new window (target=_blank, window.open): the
  // address goes to the default web browser; the reader opens no window.
  static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* pane = static_cast<WebKitPane*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    OpenInBrowser(pane, uri);
    return nullptr;
  }

  // A navigation to a local file that a page asked for (a link, a form, a
  // script, a frame) goes ahead only to one of the reader's own pages; the
  // reader's own Navigate and the history's steps go anywhere they went.
  static bool RefusesLocalNavigation(WebKitPane* pane, WebKitNavigationAction* action) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!uri || !IsFileUri(uri)) return false;
    const std::string path = LocalPathOfUri(uri);
    if (!pane->own_request_.empty() && path == pane->own_request_) {
      pane->own_request_.clear();
      return false;
    }
    switch (webkit_navigation_action_get_navigation_type(action)) {
      case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
      case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return false;
      default:
        break;
    }
    if (pane->options_.own_pages.HoldsUri(uri)) return false;
    g_warning("%s: a page's navigation to %s is refused", pane->options_.name.c_str(), uri);
    return true;
  }

  // A request whose check failed is refused, never left to the engine's
  // default.
  static gboolean DecidePolicyOrIgnore(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer data) noexcept {
    try {
      return DecidePolicy(view, decision, type, data);
    } catch (const std::exception& e) {
      g_warning("a page's request is refused: its check failed: %s", e.what());
    } catch (...) {
      g_warning("a page's request is refused: its check failed");
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, gpointer data) {
    auto* pane = static_cast<WebKitPane*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      if (RefusesLocalNavigation(pane,
                                 webkit_navigation_policy_decision_get_navigation_action(nav))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // A link or script asking for a new window: the default web browser
      // opens the address; the reader opens no window of its own.
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitURIRequest* request = webkit_navigation_action_get_request(
          webkit_navigation_policy_decision_get_navigation_action(nav));
      const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
      webkit_policy_decision_ignore(decision);
      OpenInBrowser(pane, uri);
      return TRUE;
    }
    if (!pane->options_.hand_over) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitURIRequest* request = webkit_navigation_action_get_request(
          webkit_navigation_policy_decision_get_navigation_action(nav));
      std::string uri = webkit_uri_request_get_uri(request);
      std::string mime = PlaylistMimeOfUri(uri);
      if (mime.empty()) return FALSE;  // the server's answer will tell its type
      webkit_policy_decision_ignore(decision);
      pane->Launch(uri, mime);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* rd = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(rd)) return FALSE;
      WebKitURIResponse* response = webkit_response_policy_decision_get_response(rd);
      const char* mime = webkit_uri_response_get_mime_type(response);
      std::string uri = webkit_uri_response_get_uri(response);
      webkit_policy_decision_ignore(decision);
      pane->Launch(uri, mime ? mime : "");
      return TRUE;
    }
    return FALSE;
  }
};

WebKitPane::WebKitPane(Options options) : options_(std::move(options)) {
  // Pages that declare no character set (the reader's own pages among them)
  // are read, and post their forms, in the BBS's code page. Plain BBS pages
  // need no accelerated compositing; without it the panes paint in software
  // and the web process stays much smaller. Both are given at construction:
  // changing the policy of a view whose web process already serves another
  // view makes that process crash.
  // Scripts of local pages (the list page comes from the BBS) read no
  // other local file.
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "default-charset", "Shift_JIS", "hardware-acceleration-policy",
      WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, "allow-file-access-from-file-urls", FALSE,
      "allow-universal-access-from-file-urls", FALSE, nullptr);
  WebKitWebView* related = options_.related ? options_.related->view() : nullptr;
  if (options_.aids.enabled()) aids_ = std::make_unique<ReadingAids>(options_.aids);
  WebKitUserContentManager* content = aids_ ? aids_->manager() : nullptr;
  if (related || !options_.session) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "related-view",
                                         related, "user-content-manager", content, nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "settings", settings, "network-session", options_.session,
        "web-context", options_.context, "user-content-manager", content, nullptr));
  }
  g_object_unref(settings);
  g_object_ref_sink(view_);
  gtk_widget_set_name(GTK_WIDGET(view_), options_.name.c_str());
  g_signal_connect(view_, "load-changed", G_CALLBACK(Guarded<&Handlers::LoadChanged>), this);
  g_signal_connect(view_, "notify::estimated-load-progress",
                   G_CALLBACK(Guarded<&Handlers::Progress>), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(Guarded<&Handlers::Title>), this);
  g_signal_connect(view_, "create", G_CALLBACK(Guarded<&Handlers::Create>), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Handlers::DecidePolicyOrIgnore), this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(Guarded<&Handlers::ProcessTerminated>), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(Guarded<&Handlers::LoadFailed>), this);
  g_signal_connect(view_, "load-failed-with-tls-errors",
                   G_CALLBACK(Guarded<&Handlers::LoadFailedTls>), this);
  status_ =
      std::make_shared<StatusSay>([this](const std::u16string& text) { status_text_.emit(text); });
  downloads_ = SaveDownloadsInDownloadFolder(view_, status_);
  if (options_.hand_over) gtk_widget_set_visible(GTK_WIDGET(view_), FALSE);
  cancellable_ = g_cancellable_new();
  form_guard_ = std::make_unique<FormAnswerGuard>(view_);
  form_guard_->signal_form_answered().connect([this](int status) {
    if (aids_) aids_->FormAnswered(status);
    form_answered_.emit(status);
  });
  if (aids_) {
    aids_->Attach(view_);
    aids_->signal_arrived().connect([this](const PageArrival& a) { new_comments_.emit(a.fresh); });
  }
  form_guard_->signal_resend_refused().connect([this] { resend_refused_.emit(); });
}

WebKitPane::~WebKitPane() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  waiting_reads_.clear();
  g_signal_handlers_disconnect_by_data(view_, this);
  form_guard_.reset();
  aids_.reset();
  downloads_.reset();
  webkit_web_view_stop_loading(view_);
  g_object_unref(view_);
}

void WebKitPane::Navigate(const std::u16string& address) {
  std::string uri =
      !address.empty() && address[0] == u'/' ? ToUtf8(FileUri(ToUtf8(address))) : ToUtf8(address);
  if (uri.empty()) uri = "about:blank";
  if (std::optional<std::string> now =
          requests_.Navigate(uri, IsFileUri(uri), webkit_web_view_is_loading(view_)))
    Load(*now);
}

void WebKitPane::Load(const std::string& uri) {
  own_request_ = IsFileUri(uri) ? LocalPathOfUri(uri) : std::string();
  failure_page_ = false;
  webkit_web_view_load_uri(view_, uri.c_str());
}

bool WebKitPane::GoBack() { return HistoryStep(-1); }

bool WebKitPane::GoForward() { return HistoryStep(+1); }

bool WebKitPane::HistoryStep(int direction) {
  WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view_);
  for (int n = direction;; n += direction) {
    WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(list, n);
    if (!item) return false;
    const std::string uri = webkit_back_forward_list_item_get_uri(item);
    bool over = false;
    for (const std::string& page : options_.step_over) over = over || page == uri;
    if (over) continue;
    requests_.HistoryStep();
    failure_page_ = false;
    webkit_web_view_go_to_back_forward_list_item(view_, item);
    return true;
  }
}

void WebKitPane::Stop() {
  requests_.Stop();
  webkit_web_view_stop_loading(view_);
  if (aids_) aids_->ClosePopups();  // Esc closes the anchors' pop-ups too
}

void WebKitPane::SetPreviousReadUpTo(int n) {
  if (aids_) aids_->SetPreviousReadUpTo(n);
}

void WebKitPane::Refresh() {
  if (form_guard_->ShowsFormAnswer()) {
    resend_refused_.emit();
    return;
  }
  requests_.HistoryStep();
  failure_page_ = false;
  webkit_web_view_reload(view_);
}

std::u16string WebKitPane::LocationURL() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri ? FromUtf8(uri) : std::u16string();
}

std::u16string WebKitPane::LocationName() const {
  const char* title = webkit_web_view_get_title(view_);
  if (title && *title) return FromUtf8(title);
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri) return {};
  std::string file = FileNameOfUri(uri);
  return FromUtf8(file.empty() ? std::string(uri) : file);
}

void WebKitPane::SetVisible(bool visible) {
  if (!options_.hand_over) gtk_widget_set_visible(GTK_WIDGET(view_), visible);
}

bool WebKitPane::Visible() const { return gtk_widget_get_visible(GTK_WIDGET(view_)); }

Gtk::Widget* WebKitPane::widget() { return Glib::wrap(GTK_WIDGET(view_)); }

void WebKitPane::MainResourceData(ResourceDone done) {
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view_);
  if (!resource) {
    done(std::nullopt);
    return;
  }
  auto read = std::make_unique<ResourceRead>();
  read->pane = this;
  read->done = std::move(done);
  read->resource = WEBKIT_WEB_RESOURCE(g_object_ref(resource));
  if (!webkit_web_view_is_loading(view_)) {
    Handlers::ReadData(std::move(read));
    return;
  }
  ResourceRead* r = read.get();
  r->finished_id =
      g_signal_connect(resource, "finished", G_CALLBACK(Guarded<&Handlers::ResourceFinished>), r);
  r->failed_id =
      g_signal_connect(resource, "failed", G_CALLBACK(Guarded<&Handlers::ResourceFailed>), r);
  r->load_id =
      g_signal_connect(view_, "load-changed", G_CALLBACK(Guarded<&Handlers::ReadLoadChanged>), r);
  waiting_reads_.push_back(std::move(read));
}

void WebKitPane::Launch(const std::string& uri, const std::string& mime) {
  if (options_.launch) {
    options_.launch(uri, mime);
    return;
  }
  const std::string said = LaunchExternally(uri, mime);
  if (!said.empty()) status_text_.emit(FromUtf8(said));
}

std::string WebKitPane::LaunchExternally(const std::string& uri, const std::string& mime) {
  Glib::RefPtr<Gio::AppLaunchContext> context;
  if (auto display = Gdk::Display::get_default()) context = display->get_app_launch_context();
  try {
    if (!mime.empty()) {
      if (auto app = Gio::AppInfo::get_default_for_type(mime, true)) {
        app->launch_uri(uri, context);
        return {};
      }
    }
    // No application for the type: the web browser at least shows it.
    Gio::AppInfo::launch_default_for_uri(uri, context);
    return {};
  } catch (const Glib::Error& e) {
    g_warning("cannot open %s: %s", uri.c_str(), e.what());
  }
  return LaunchFailureText(uri, mime);
}

}  // namespace mirune
