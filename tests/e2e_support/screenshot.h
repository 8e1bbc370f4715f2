// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of a shown window for a person to look at.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace mirune::testing {

// Renders a shown window into a PNG file; true when written.
inline bool SaveWindowPng(GtkWidget* window, const std::string& path) {
  int w = gtk_widget_get_width(window), h = gtk_widget_get_height(window);
  if (w <= 0 || h <= 0) return false;
  GdkPaintable* paintable = gtk_widget_paintable_new(window);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), w, h);
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  bool ok = false;
  if (node) {
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window));
    if (!renderer) {
      gsk_render_node_unref(node);
      g_object_unref(paintable);
      return false;
    }
    graphene_rect_t viewport;
    graphene_rect_init(&viewport, 0, 0, static_cast<float>(w), static_cast<float>(h));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    ok = texture && gdk_texture_save_to_png(texture, path.c_str());
    if (texture) g_object_unref(texture);
    gsk_render_node_unref(node);
  }
  g_object_unref(paintable);
  return ok;
}

}  // namespace mirune::testing
