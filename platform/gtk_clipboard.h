// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard of the default display, plain text only.
#pragma once

#include <gdkmm/clipboard.h>
#include <giomm/cancellable.h>

#include "core/clipboard.h"

namespace mirune {

class GtkClipboard : public Clipboard {
 public:
  GtkClipboard();
  ~GtkClipboard() override;
  GtkClipboard(const GtkClipboard&) = delete;
  GtkClipboard& operator=(const GtkClipboard&) = delete;

  // The text arrives later on the UI thread; a clipboard without text gives
  // the empty text. A read still pending when this object goes is dropped.
  void GetText(std::function<void(std::u16string)> done) override;
  void Clear() override;
  void SetText(const std::u16string& text) override;

 private:
  Glib::RefPtr<Gdk::Clipboard> clipboard_;
  Glib::RefPtr<Gio::Cancellable> cancellable_;
};

}  // namespace mirune
