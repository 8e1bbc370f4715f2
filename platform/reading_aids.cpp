// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/reading_aids.h"

#include <gio/gio.h>
#include <webkit/webkit.h>

#include "common/cp932.h"
#include "common/utf.h"
#include "core/draft_store.h"
#include "core/mute_list.h"

// Provided by the compiled resource bundle; Resource looks files up in it under kResourceDir.
extern "C" GResource* mirune_aids_get_resource(void);

namespace mirune {
namespace {

// The message handler, scripts, style sheets and both evaluate calls all use this one named script
// world, apart from the page's own scripts.
constexpr char kWorld[] = "mirune";
constexpr char kHandler[] = "miruneAids";
constexpr char kResourceDir[] = "/io/github/mirune/aids/";

// When the resource is missing, this logs and returns the empty string, and the caller goes on
// with what it has.
std::string Resource(const char* name) {
  GError* error = nullptr;
  GBytes* bytes =
      g_resource_lookup_data(mirune_aids_get_resource(), (std::string(kResourceDir) + name).c_str(),
                             G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
  if (!bytes) {
    g_warning("the reading aids' %s is missing: %s", name, error->message);
    g_error_free(error);
    return {};
  }
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data, size);
  g_bytes_unref(bytes);
  return text;
}

// A JavaScript string literal of UTF-8 text (JSON's rules).
std::string JsString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      g_snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Example: {"a","b"} gives ["a","b"] with each item quoted by JsString; an empty list gives [].
std::string JsArray(const std::vector<std::string>& items) {
  std::string out = "[";
  // A size above 1 means an item already follows the "[", so a comma is needed.
  for (const std::string& s : items) out += (out.size() > 1 ? "," : "") + JsString(s);
  return out + "]";
}

std::string WithoutFragment(const std::string& uri) { return uri.substr(0, uri.find('#')); }

// The engine's pattern for the pages under `base`: its scheme, host and path
// (the engine's patterns take no port; the script checks the whole address).
std::string PatternOf(const std::string& base) {
  // A base that does not parse gives an empty pattern.
  GUri* uri = g_uri_parse(base.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return {};
  std::string pattern = std::string(g_uri_get_scheme(uri)) + "://" +
                        (g_uri_get_host(uri) ? g_uri_get_host(uri) : "") + g_uri_get_path(uri) +
                        "*";
  g_uri_unref(uri);
  return pattern;
}

// A missing, undefined or null property gives "". Any other value is turned into its JavaScript
// string form, so a number comes back as text.
std::string Prop(JSCValue* value, const char* name) {
  JSCValue* v = jsc_value_object_get_property(value, name);
  std::string out;
  if (v && !jsc_value_is_undefined(v) && !jsc_value_is_null(v)) {
    char* s = jsc_value_to_string(v);
    out = s ? s : "";
    g_free(s);
  }
  if (v) g_object_unref(v);
  return out;
}

// Anything that is not a number, including a missing property, reads as 0.
double NumberProp(JSCValue* value, const char* name) {
  JSCValue* v = jsc_value_object_get_property(value, name);
  const double n = v && jsc_value_is_number(v) ? jsc_value_to_double(v) : 0;
  if (v) g_object_unref(v);
  return n;
}

}  // namespace

struct ReadingAids::Handlers {
  // A plain prefix test on the whole current address against bbs_base. An empty base never
  // matches.
  static bool OnBbsPage(ReadingAids* aids) {
    const char* uri = aids->view_ ? webkit_web_view_get_uri(aids->view_) : nullptr;
    return uri && !aids->options_.bbs_base.empty() &&
           g_str_has_prefix(uri, aids->options_.bbs_base.c_str());
  }
  // The current address must be a "file:" address whose decoded path equals the form's path
  // exactly. Any other address gives no path and is not the form.
  static bool OnReplyForm(ReadingAids* aids) {
    const char* uri = aids->view_ ? webkit_web_view_get_uri(aids->view_) : nullptr;
    if (!uri || aids->options_.reply_form_path.empty()) return false;
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    const bool mine = path && aids->options_.reply_form_path == path;
    g_free(path);
    return mine;
  }

  // Each kind is honoured only on its own page: hello, arrived and selection on board pages, and
  // the form kinds on the reply form. Anything else, including a right kind on the wrong page, is
  // logged and answered with null. Every message is replied to once, and TRUE is returned.
  static gboolean Message(WebKitUserContentManager*, JSCValue* value,
                          WebKitScriptMessageReply* reply, gpointer data) {
    auto* aids = static_cast<ReadingAids*>(data);
    JSCContext* context = jsc_value_get_context(value);
    JSCValue* answer = nullptr;
    const std::string kind = jsc_value_is_object(value) ? Prop(value, "kind") : std::string();
    const bool bbs = OnBbsPage(aids), form = OnReplyForm(aids);
    if (kind == "hello" && bbs) {
      answer = jsc_value_new_object(context, nullptr, nullptr);
      // readUpTo is the stored count only when the page's address without its fragment equals the
      // one SetPreviousReadUpTo stored; otherwise it is 0.
      const bool same = WithoutFragment(Prop(value, "url")) == aids->read_url_;
      JSCValue* n = jsc_value_new_number(context, same ? aids->read_up_to_ : 0);
      jsc_value_object_set_property(answer, "readUpTo", n);
      g_object_unref(n);
      // The strv must end in null. Its pointers borrow the mute list's strings, which must stay
      // unchanged until the array is built.
      std::vector<const char*> entries;
      if (aids->options_.mute) {
        for (const std::string& e : aids->options_.mute->entries()) entries.push_back(e.c_str());
      }
      entries.push_back(nullptr);
      JSCValue* list = jsc_value_new_array_from_strv(context, const_cast<char**>(entries.data()));
      jsc_value_object_set_property(answer, "mute", list);
      g_object_unref(list);
    } else if (kind == "arrived" && bbs) {
      PageArrival a;
      a.url = Prop(value, "url");
      // Numbers from the script are truncated toward zero when stored as ints; missing ones become
      // 0.
      a.comments = static_cast<int>(NumberProp(value, "comments"));
      a.fresh = static_cast<int>(NumberProp(value, "fresh"));
      a.muted = static_cast<int>(NumberProp(value, "muted"));
      a.ms = NumberProp(value, "ms");
      a.scroll_ms = NumberProp(value, "scrollMs");
      a.later_ms = NumberProp(value, "laterMs");
      aids->arrived_.emit(a);
    } else if (kind == "selection" && bbs) {
      // Keeps the page's latest selection for the context menu; LoadChanged clears it when a new
      // load starts.
      aids->selection_ = Prop(value, "text");
    } else if (kind == "unencodable" && form) {
      std::vector<std::string> chars = UnencodableChars(Prop(value, "text"));
      std::vector<const char*> list;
      for (const std::string& c : chars) list.push_back(c.c_str());
      list.push_back(nullptr);
      answer = jsc_value_new_array_from_strv(context, const_cast<char**>(list.data()));
    } else if (kind == "draftGet" && form) {
      // Without a draft store, the form gets the empty string.
      const std::string text =
          aids->options_.drafts
              ? aids->options_.drafts->Get(Prop(value, "room"), Prop(value, "thread"))
              : std::string();
      answer = jsc_value_new_string(context, text.c_str());
    } else if (kind == "draftPut" && form) {
      if (aids->options_.drafts) {
        aids->options_.drafts->Put(Prop(value, "room"), Prop(value, "thread"), Prop(value, "text"),
                                   aids->Now());
      }
    } else if (kind == "submit" && form) {
      // Remembers which draft to drop. FormAnswered decides once the post's answer status is
      // known.
      aids->sent_room_ = Prop(value, "room");
      aids->sent_thread_ = Prop(value, "thread");
      aids->sent_ = true;
    } else {
      g_debug("the reading aids ignore a message \"%s\" from %s", kind.c_str(),
              aids->view_ ? webkit_web_view_get_uri(aids->view_) : "?");
    }
    // A kind with no answer of its own is answered with null.
    if (!answer) answer = jsc_value_new_null(context);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
  }

  static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_STARTED) static_cast<ReadingAids*>(data)->selection_.clear();
  }

  static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*,
                              gpointer data) {
    auto* aids = static_cast<ReadingAids*>(data);
    // Returning FALSE lets the menu show. On pages off the board the menu is left as the engine
    // built it.
    if (!OnBbsPage(aids)) return FALSE;
    // The selection is copied when the menu opens, so the add item uses the text selected at that
    // moment, even if the page's selection changes before the item is chosen.
    aids->menu_selection_ = aids->selection_;
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    if (!aids->menu_selection_.empty() && aids->options_.mute) {
      webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(
                                           G_ACTION(aids->add_mute_), "NGワードに追加", nullptr));
    }
    if (aids->options_.open_mute_list) {
      webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(
                                           G_ACTION(aids->show_mute_), "NGワードの一覧…", nullptr));
    }
    return FALSE;
  }

  static void AddMute(GSimpleAction*, GVariant*, gpointer data) {
    auto* aids = static_cast<ReadingAids*>(data);
    if (aids->options_.mute) aids->options_.mute->Add(aids->menu_selection_);
  }
  static void ShowMute(GSimpleAction*, GVariant*, gpointer data) {
    auto* aids = static_cast<ReadingAids*>(data);
    if (aids->options_.open_mute_list) aids->options_.open_mute_list();
  }
};

// The content manager is created even when the aids are off, and nothing else is set up then. The
// actions stay null, which the destructor allows for.
ReadingAids::ReadingAids(ReadingAidsOptions options) : options_(std::move(options)) {
  manager_ = webkit_user_content_manager_new();
  if (!options_.enabled()) return;
  // The "::miruneAids" detail in the signal name must match the handler name registered here.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, kHandler,
                                                                         kWorld);
  g_signal_connect(manager_, "script-message-with-reply-received::miruneAids",
                   G_CALLBACK(Handlers::Message), this);
  if (!options_.bbs_base.empty()) {
    const std::string pattern = PatternOf(options_.bbs_base);
    const char* allow[] = {pattern.c_str(), nullptr};
    // The base goes to the script as a constant placed before the bundled code, quoted by
    // JsString.
    const std::string script = "const MIRUNE_AIDS_CONFIG = {base: " + JsString(options_.bbs_base) +
                               "};\n" + Resource("reading_aids.js");
    // Injected only into the top frame, at document end, and only for addresses matching the
    // pattern. OnBbsPage repeats the test on the whole address, port included.
    WebKitUserScript* s = webkit_user_script_new_for_world(
        script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, kWorld, allow, nullptr);
    webkit_user_content_manager_add_script(manager_, s);
    webkit_user_script_unref(s);
    WebKitUserStyleSheet* css = webkit_user_style_sheet_new_for_world(
        Resource("reading_aids.css").c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_STYLE_LEVEL_USER, kWorld, allow, nullptr);
    webkit_user_content_manager_add_style_sheet(manager_, css);
    webkit_user_style_sheet_unref(css);
  }
  if (!options_.reply_form_path.empty()) {
    // The reply form's script is allowed only on the form's own file address.
    gchar* uri = g_filename_to_uri(options_.reply_form_path.c_str(), nullptr, nullptr);
    const char* allow[] = {uri, nullptr};
    WebKitUserScript* s = webkit_user_script_new_for_world(
        Resource("reply_form.js").c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, kWorld, allow, nullptr);
    webkit_user_content_manager_add_script(manager_, s);
    webkit_user_script_unref(s);
    g_free(uri);
  }
  add_mute_ = g_simple_action_new("mirune-add-mute", nullptr);
  g_signal_connect(add_mute_, "activate", G_CALLBACK(Handlers::AddMute), this);
  show_mute_ = g_simple_action_new("mirune-show-mute", nullptr);
  g_signal_connect(show_mute_, "activate", G_CALLBACK(Handlers::ShowMute), this);
  // The listener is kept so the destructor can remove it. Each change of the list sends the whole
  // list to the page again.
  if (options_.mute) mute_listener_ = options_.mute->OnChange([this] { ApplyMute(); });
}

// Every handler that holds `this` (the mute listener, view, manager and actions) is disconnected
// before the object goes, and the manager last.
ReadingAids::~ReadingAids() {
  if (options_.mute && mute_listener_) options_.mute->RemoveListener(mute_listener_);
  if (view_) g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(manager_, this);
  for (GSimpleAction* a : {add_mute_, show_mute_}) {
    if (!a) continue;
    g_signal_handlers_disconnect_by_data(a, this);
    g_object_unref(a);
  }
  g_object_unref(manager_);
}

// The view is remembered even when the aids are off, for the address lookups; signals are
// connected only when they are on.
void ReadingAids::Attach(WebKitWebView* view) {
  view_ = view;
  if (!options_.enabled()) return;
  g_signal_connect(view_, "context-menu", G_CALLBACK(Handlers::ContextMenu), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(Handlers::LoadChanged), this);
}

// Ties the count to the current address without its fragment. A hello from any other address gets
// 0.
void ReadingAids::SetPreviousReadUpTo(int n) {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  read_url_ = uri ? WithoutFragment(uri) : std::string();
  read_up_to_ = n;
}

// Only the first answer after a submit counts. Statuses 1 to 399 drop the draft; 0 or below, and
// 400 and up, keep it. Example: 302 drops it, while 500 keeps it.
void ReadingAids::FormAnswered(int status) {
  if (!sent_) return;
  sent_ = false;
  if (status <= 0 || status >= 400 || !options_.drafts) return;
  options_.drafts->Drop(sent_room_, sent_thread_);
}

// Sends the whole current list. The script's guard makes the call do nothing on a page where the
// aids' script has not defined miruneAids.
void ReadingAids::ApplyMute() {
  if (!view_ || !Handlers::OnBbsPage(this)) return;
  const std::string script =
      "window.miruneAids && window.miruneAids.applyMute(" + JsArray(options_.mute->entries()) + ")";
  // Runs in the aids' world, where window.miruneAids is visible. No callback is given, so the
  // result is ignored.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, kWorld, nullptr, nullptr, nullptr,
                                      nullptr);
}

void ReadingAids::ClosePopups() {
  if (!view_ || !Handlers::OnBbsPage(this)) return;
  webkit_web_view_evaluate_javascript(view_, "window.miruneAids && window.miruneAids.closePopups()",
                                      -1, kWorld, nullptr, nullptr, nullptr, nullptr);
}

// options_.now replaces the clock when given; otherwise whole seconds since the epoch.
std::int64_t ReadingAids::Now() const {
  return options_.now ? options_.now() : g_get_real_time() / G_USEC_PER_SEC;
}

// Goes through UTF-16 for UnencodableCharacters; each character it reports comes back as its own
// UTF-8 string.
std::vector<std::string> ReadingAids::UnencodableChars(const std::string& text) {
  std::vector<std::string> out;
  for (const std::u16string& c : UnencodableCharacters(FromUtf8(text))) out.push_back(ToUtf8(c));
  return out;
}

}  // namespace mirune
