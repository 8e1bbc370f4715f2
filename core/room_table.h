// SPDX-License-Identifier: GPL-3.0-or-later
// The eight rooms of the BBS: key, caption, the update check's message and
// the names of their controls in the main window. The order of the table is
// the order of the room buttons and of the update check.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mirune {

struct RoomRow {
  const char16_t* key;
  const char* caption;            // the room button's caption (UTF-8)
  const char16_t* check_message;  // what the update check says after the room
  const char* button;             // cmdRoom...
  const char* bar;                // selection bar Shape1-Shape8
  const char* indicator;          // shpChk...
  const char* banner;             // img...
  std::array<unsigned char, 3> banner_colour;
};

inline constexpr int kRoomCount = 8;
inline constexpr int kHikoshima = 5;  // the room the window starts in

inline constexpr std::array<RoomRow, kRoomCount> kRoomTable = {{
    {u"mono",
     "mono熱",
     u"ｍｏｎｏ熱チェックしました",
     "cmdRoomMono",
     "Shape1",
     "shpChkMono",
     "imgMono",
     {96, 64, 160}},
    {u"ube",
     "宇部熱",
     u"宇部チェックしました",
     "cmdRoomUbe",
     "Shape2",
     "shpChkUbe",
     "imgUbe",
     {0, 128, 96}},
    {u"shimonoseki",
     "下熱",
     u"下熱チェックしました",
     "cmdRoomShimo",
     "Shape3",
     "shpChkShimonoseki",
     "imgShimonoseki",
     {0, 96, 160}},
    {u"korea",
     "韓熱",
     u"韓国熱チェックしました",
     "cmdRoomKorea",
     "Shape4",
     "shpChkKorea",
     "imgKorea",
     {176, 48, 64}},
    {u"rail",
     "鉄分",
     u"鉄分チェックしました",
     "cmdRoomRail",
     "Shape5",
     "shpChkRail",
     "imgRail",
     {96, 96, 96}},
    {u"hikoshima",
     "彦熱",
     u"彦熱チェックしました",
     "cmdRoomHiko",
     "Shape6",
     "shpChkHikoshima",
     "imgHikoshima",
     {0, 112, 176}},
    {u"heike",
     "平家物語",
     u"平家物語チェックしました",
     "cmdRoomHeike",
     "Shape7",
     "shpChkHeike",
     "imgHeike",
     {128, 32, 32}},
    {u"hofu",
     "防府熱",
     u"防府熱チェックしました",
     "cmdRoomHofu",
     "Shape8",
     "shpChkHofu",
     "imgHofu",
     {176, 112, 0}},
}};

// Index of a room key in kRoomTable, or -1 (exact, case-sensitive).
inline int RoomIndex(std::u16string_view key) {
  for (int i = 0; i < kRoomCount; ++i) {
    if (key == kRoomTable[i].key) return i;
  }
  return -1;
}

// The order in which a room button moves the banners.
inline constexpr std::array<int, kRoomCount> kBannerMoveOrder = {6, 0, 1, 2, 3, 4, 5, 7};

// The base address of room `index`: the BBS base, the room key and "/".
std::u16string RoomBaseUrl(const std::u16string& bbs_base, int index);

// Room layout in twips.
inline constexpr int kRoomButtonLeft0 = 2880;
inline constexpr int kRoomButtonStep = 960;
inline constexpr int kRoomButtonWidth = 975;
inline constexpr int kRoomButtonHeight = 255;
inline constexpr int kRoomMarkTop = 240;
inline constexpr int kRoomMarkHeight = 135;
inline constexpr int kIndicatorWidth = 255;
inline constexpr int kBarOffset = 240;
inline constexpr int kBarWidth = 735;
inline constexpr int kBannerShownLeft = 12000;
inline constexpr int kBannerTop = 360;
inline constexpr int kBannerAwayLeft = 15000;     // where a room button puts the others
inline constexpr int kBannerInitialAway = 14880;  // where the window starts them
inline constexpr int kBannerWidth = 2700;         // 180 x 66 pixels at 96 DPI
inline constexpr int kBannerHeight = 990;

inline constexpr int RoomButtonLeft(int index) {
  return kRoomButtonLeft0 + kRoomButtonStep * index;
}

}  // namespace mirune
