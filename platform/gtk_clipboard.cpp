// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gtk_clipboard.h"

#include <gdkmm/display.h>
#include <giomm/error.h>

#include "common/utf.h"

namespace mirune {

GtkClipboard::GtkClipboard()
    : clipboard_(Gdk::Display::get_default()->get_clipboard()),
      cancellable_(Gio::Cancellable::create()) {}

GtkClipboard::~GtkClipboard() { cancellable_->cancel(); }

void GtkClipboard::GetText(std::function<void(std::u16string)> done) {
  Glib::RefPtr<Gdk::Clipboard> clipboard = clipboard_;
  Glib::RefPtr<Gio::Cancellable> cancellable = cancellable_;
  clipboard_->read_text_async(
      [clipboard, cancellable, done](Glib::RefPtr<Gio::AsyncResult>& result) {
        std::u16string text;
        try {
          text = FromUtf8(clipboard->read_text_finish(result).raw());
        } catch (const Glib::Error& e) {
          // No text on the clipboard (or nothing at all): the empty text,
          // unless the read was given up because its owner went away.
          if (cancellable->is_cancelled()) return;
          g_debug("clipboard: no text read: %s", e.what());
        }
        if (cancellable->is_cancelled()) return;
        done(text);
      },
      cancellable_);
}

void GtkClipboard::Clear() { clipboard_->unset_content(); }

void GtkClipboard::SetText(const std::u16string& text) { clipboard_->set_text(ToUtf8(text)); }

}  // namespace mirune
