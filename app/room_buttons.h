// SPDX-License-Identifier: GPL-3.0-or-later
// The eight room buttons with their selection bars, indicators and banners.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>

#include <array>
#include <memory>

#include "app/banner.h"
#include "core/main_state.h"

namespace mirune {

class RoomButtons {
 public:
  explicit RoomButtons(PartContext ctx) : ctx_(ctx) {}

  // Builds the buttons, bars, indicators and banners (into the shared
  // controls) in the window's initial state: hikoshima's bar lit and its
  // banner shown.
  void Build(Gtk::Fixed& fixed);

  // Makes room `index` (in button order) the current room.
  void Select(int index);

  void cmdRoomMono_Click() { Select(0); }
  void cmdRoomUbe_Click() { Select(1); }
  void cmdRoomShimo_Click() { Select(2); }
  void cmdRoomKorea_Click() { Select(3); }
  void cmdRoomRail_Click() { Select(4); }
  void cmdRoomHiko_Click() { Select(5); }
  void cmdRoomHeike_Click() { Select(6); }
  void cmdRoomHofu_Click() { Select(7); }

  // Where banner `index` stands, in twips.
  int banner_left(int index) const { return banner_left_[index]; }
  int banner_top(int index) const { return banner_top_[index]; }

 private:
  void MoveBanner(int index, int left, int top);

  PartContext ctx_;
  Gtk::Fixed* fixed_ = nullptr;
  std::array<Gtk::Button, kRoomCount> buttons_;
  std::array<std::unique_ptr<ColorBox>, kRoomCount> indicators_;
  std::array<std::unique_ptr<ColorBox>, kRoomCount> bars_;
  std::array<std::unique_ptr<Banner>, kRoomCount> banners_;
  std::array<int, kRoomCount> banner_left_{};
  std::array<int, kRoomCount> banner_top_{};
};

}  // namespace mirune
