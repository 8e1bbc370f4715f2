// The eight rooms of the BBS with the names of their controls in the main
// window, in button order (the order of kRoomKeys in app/main_state.h).
#pragma once

#include <array>
#include <string>

namespace mirune {

struct RoomRow {
  const char16_t* key;
  const char* caption;    // the room button's caption (UTF-8)
  const char* button;     // cmdRoom...
  const char* bar;        // selection bar Shape1-Shape8
  const char* indicator;  // shpChk...
  const char* banner;     // img...
  std::array<unsigned char, 3> banner_colour;
};

inline constexpr std::array<RoomRow, 8> kRoomTable = {{
    {u"mono", "mono熱", "cmdRoomMono", "Shape1", "shpChkMono", "imgMono", {96, 64, 160}},
    {u"ube", "宇部熱", "cmdRoomUbe", "Shape2", "shpChkUbe", "imgUbe", {0, 128, 96}},
    {u"shimonoseki",
     "下熱",
     "cmdRoomShimo",
     "Shape3",
     "shpChkShimonoseki",
     "imgShimonoseki",
     {0, 96, 160}},
    {u"korea", "韓熱", "cmdRoomKorea", "Shape4", "shpChkKorea", "imgKorea", {176, 48, 64}},
    {u"rail", "鉄分", "cmdRoomRail", "Shape5", "shpChkRail", "imgRail", {96, 96, 96}},
    {u"hikoshima",
     "彦熱",
     "cmdRoomHiko",
     "Shape6",
     "shpChkHikoshima",
     "imgHikoshima",
     {0, 112, 176}},
    {u"heike", "平家物語", "cmdRoomHeike", "Shape7", "shpChkHeike", "imgHeike", {128, 32, 32}},
    {u"hofu", "防府熱", "cmdRoomHofu", "Shape8", "shpChkHofu", "imgHofu", {176, 112, 0}},
}};

// The order in which a room button moves the banners.
inline constexpr std::array<int, 8> kBannerMoveOrder = {6, 0, 1, 2, 3, 4, 5, 7};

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
inline constexpr int kBannerWidthPx = 180;
inline constexpr int kBannerHeightPx = 66;

inline constexpr int RoomButtonLeft(int index) {
  return kRoomButtonLeft0 + kRoomButtonStep * index;
}

}  // namespace mirune
