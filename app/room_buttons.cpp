// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/room_buttons.h"

#include "common/utf.h"
#include "core/commands.h"
#include "core/layout.h"
#include "core/room_table.h"

namespace mirune {

static_assert(kRoomTable.size() == kRoomCount, "one row per room");

// Build must run before Select, which reads the controls it fills; it keeps `fixed` for later
// banner moves. Room i's button, indicator and bar stand at RoomButtonLeft(i): room 2 is at 2880 +
// 960 × 2 = 4800 twips, with its bar 240 twips further right.
void RoomButtons::Build(Gtk::Fixed& fixed) {
  fixed_ = &fixed;
  MainControls& c = ctx_.controls;
  for (int i = 0; i < kRoomCount; ++i) {
    const RoomRow& row = kRoomTable[i];
    int left = RoomButtonLeft(i);
    buttons_[i].set_label(row.caption);
    buttons_[i].set_name(row.button);
    buttons_[i].set_focus_on_click(false);
    buttons_[i].add_css_class("room");  // the caption clears the bars under it
    // The action is "room-" plus the row's key, so row 1 binds "room-ube"; running it selects that
    // room.
    BindCommand(c, buttons_[i], ("room-" + ToUtf8(row.key)).c_str(), [this, i] { Select(i); });
    Place(fixed, buttons_[i], left, 0, kRoomButtonWidth, kRoomButtonHeight);

    indicators_[i] = std::make_unique<ColorBox>(kDarkBlue);
    indicators_[i]->set_name(row.indicator);
    Place(fixed, *indicators_[i], left, kRoomMarkTop, kIndicatorWidth, kRoomMarkHeight);
    c.shpChk[i] = indicators_[i].get();

    // Only hikoshima starts lit, matching its banner, which is the only one placed at
    // kBannerShownLeft.
    bars_[i] = std::make_unique<ColorBox>(i == kHikoshima ? kLightCyan : kDarkBlue);
    bars_[i]->set_name(row.bar);
    Place(fixed, *bars_[i], left + kBarOffset, kRoomMarkTop, kBarWidth, kRoomMarkHeight);
    c.Shape[i] = bars_[i].get();

    banners_[i] = std::make_unique<Banner>(row.caption, row.banner_colour);
    banners_[i]->set_name(row.banner);
    banner_left_[i] = i == kHikoshima ? kBannerShownLeft : kBannerInitialAway;
    banner_top_[i] = kBannerTop;
    PlaceAt(fixed, *banners_[i], banner_left_[i], banner_top_[i]);
    c.img[i] = banners_[i].get();
  }
}

void RoomButtons::MoveBanner(int index, int left, int top) {
  banner_left_[index] = left;
  banner_top_[index] = top;
  // The position is recorded even when fixed_ is still null, so banner_left and banner_top stay
  // right.
  if (fixed_) PlaceAt(*fixed_, *banners_[index], left, top);
}

void RoomButtons::Select(int room) {
  MainControls& c = ctx_.controls;
  // Exactly one bar is lit, and the chosen room's indicator is set to dark blue.
  for (int i = 0; i < kRoomCount; ++i) c.Shape[i]->set_fill(i == room ? kLightCyan : kDarkBlue);
  c.shpChk[room]->set_fill(kDarkBlue);
  MoveBanner(room, banner_left_[room], kBannerTop);
  // Banners move in kBannerMoveOrder; every unchosen one goes to kBannerAwayLeft (15000), not the
  // starting 14880.
  for (int i : kBannerMoveOrder) {
    MoveBanner(i, i == room ? kBannerShownLeft : kBannerAwayLeft, banner_top_[i]);
  }
  ctx_.state.para0 = kRoomTable[room].key;
  ctx_.state.para2 = RoomBaseUrl(ctx_.addresses.BbsBaseUrl, room);
}

}  // namespace mirune
