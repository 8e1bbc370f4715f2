// SPDX-License-Identifier: GPL-3.0-or-later
// The one home of the poster details while the program runs. The
// application owns it; the main window, the reply form, the settings dialog
// and the chat window read it, and whoever changes it (start-up, the main
// window's re-read, the dialog's save) tells the others through its changed
// signal. Main thread only.
#pragma once

#include <sigc++/signal.h>

#include <utility>

#include "core/poster_details.h"

namespace mirune {

class PosterSettings {
 public:
  const PosterFields& fields() const { return fields_; }
  // Emits changed when the details differ from those held.
  void Set(PosterFields fields) {
    if (fields == fields_) return;
    fields_ = std::move(fields);
    changed_.emit();
  }
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  PosterFields fields_;
  sigc::signal<void()> changed_;
};

}  // namespace mirune
