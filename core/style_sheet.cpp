// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/style_sheet.h"

#include <gdkmm/display.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

// The program's resources, compiled in (core/mirune.gresource.xml).
extern "C" GResource* mirune_get_resource(void);

namespace mirune {

void UseStyleSheet() {
  auto display = Gdk::Display::get_default();
  if (!display) return;
  // The display holds the provider for as long as it lives.
  constexpr char kKey[] = "mirune-style-sheet";
  if (g_object_get_data(G_OBJECT(display->gobj()), kKey)) return;
  auto css = Gtk::CssProvider::create();
  css->signal_parsing_error().connect(
      [](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
        g_warning("style.css line %lu: %s",
                  static_cast<unsigned long>(section->get_start_location().get_lines() + 1),
                  error.what());
      });
  // Referencing the resources keeps them linked in; they register
  // themselves when the program starts.
  if (!mirune_get_resource()) g_warning("the program's resources are missing");
  css->load_from_resource(kStyleSheetResource);
  Gtk::StyleContext::add_provider_for_display(display, css,
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_set_data_full(G_OBJECT(display->gobj()), kKey, g_object_ref(css->gobj()),
                         g_object_unref);
}

}  // namespace mirune
