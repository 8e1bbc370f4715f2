// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/local_ip.h"
#include "app/progress.h"
#include "common/utf.h"
#include "core/config.h"
#include "core/room_table.h"
#include "platform/pane_uri.h"

namespace mirune {
namespace {

// One row: the reported progress, its maximum, and the percent the bar must show.
struct ProgressCase {
  std::int32_t progress, max;
  int percent;
};

TEST(ProgressPercent, RoundsHalfToEvenCapsAt99AndClampsBelowZero) {
  // The extremes of int32 check that the ratio survives values no 16-bit counter could hold:
  // INT32_MAX over 1 is capped at 99 and INT32_MIN over 1 clamps to 0; with a maximum of -1 the
  // signs cancel, so -1 over -1 is 100 and is capped.
  const ProgressCase cases[] = {
      {50, 200, 25},            // a quarter
      {1, 8, 12},               // 12.5: the even neighbour below
      {3, 8, 38},               // 37.5: the even neighbour above
      {5, 200, 2},              // 2.5 -> 2
      {7, 200, 4},              // 3.5 -> 4
      {1, 3, 33},               // 33.33
      {2, 3, 67},               // 66.67
      {200, 200, 99},           // a finished load never shows 100
      {199, 200, 99},           // 99.5 -> 100 -> capped
      {197, 200, 98},           // 98.5 -> 98
      {0, 0, 0},                // no maximum empties the bar
      {5000, 0, 0},             //
      {0, 10000, 0},            //
      {-1, 10000, 0},           // the engine's end-of-load report
      {-10000, 10000, 0},       //
      {2147483647, 1, 99},      // beyond any 16-bit value
      {-2147483647 - 1, 1, 0},  //
      {1, -1, 0},               // -100
      {-1, -1, 99},             // 100
  };
  // Each failure names its row as progress/max.
  for (const ProgressCase& c : cases) {
    EXPECT_EQ(ProgressPercent(c.progress, c.max), c.percent) << c.progress << "/" << c.max;
  }
}

// The room table's eight rows in the order of the room buttons, each with its key, caption and
// banner.
TEST(RoomTable, RowsInButtonOrderWithBaseAddresses) {
  const char16_t* keys[] = {u"mono", u"ube",       u"shimonoseki", u"korea",
                            u"rail", u"hikoshima", u"heike",       u"hofu"};
  const char* captions[] = {"mono熱", "宇部熱", "下熱",     "韓熱",
                            "鉄分",   "彦熱",   "平家物語", "防府熱"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(std::u16string(kRoomTable[i].key), keys[i]);
    EXPECT_STREQ(kRoomTable[i].caption, captions[i]);
    EXPECT_EQ(RoomBaseUrl(u"http://bbs.test/", i),
              std::u16string(u"http://bbs.test/") + keys[i] + u"/");
  }
  // Only the first and last buttons' left edges are pinned.
  EXPECT_EQ(RoomButtonLeft(0), 2880);
  EXPECT_EQ(RoomButtonLeft(7), 9600);
  // Banners move in the order heike, mono, ube, shimonoseki, korea, rail,
  // hikoshima, hofu.
  EXPECT_STREQ(kRoomTable[kBannerMoveOrder[0]].banner, "imgHeike");
  EXPECT_STREQ(kRoomTable[kBannerMoveOrder[7]].banner, "imgHofu");
}

// The first address in list order that is not loopback wins; with none, including an empty list,
// the answer is 127.0.0.1.
TEST(PickLocalIpv4, FirstNonLoopbackElseLoopback) {
  EXPECT_EQ(PickLocalIpv4({}), "127.0.0.1");
  EXPECT_EQ(PickLocalIpv4({{"lo", "127.0.0.1", true}}), "127.0.0.1");
  EXPECT_EQ(PickLocalIpv4({{"lo", "127.0.0.1", true},
                           {"eth0", "192.168.1.20", false},
                           {"eth1", "10.0.0.5", false}}),
            "192.168.1.20");
  // A 127.x address on another interface is still a loopback address.
  EXPECT_EQ(PickLocalIpv4({{"dummy", "127.0.1.1", false}, {"wlan0", "10.1.2.3", false}}),
            "10.1.2.3");
}

// Only file: addresses give a name, percent-decoded (so escaped UTF-8 comes back as UTF-8 bytes);
// the scheme is matched without regard to case, query and fragment are dropped, and a path ending
// in a slash gives an empty name.
TEST(PaneUri, FileNameOfFileAddresses) {
  EXPECT_EQ(FileNameOfUri("file:///home/u/mirune/wb1.htm"), "wb1.htm");
  EXPECT_EQ(FileNameOfUri("FILE:///a/default.htm?x=1#top"), "default.htm");
  EXPECT_EQ(FileNameOfUri("file:///a/%E3%81%BF.htm"), "\xE3\x81\xBF.htm");
  EXPECT_EQ(FileNameOfUri("file:///a/dir/"), "");
  EXPECT_EQ(FileNameOfUri("http://bbs.test/wb1.htm"), "");
}

// The type follows the path's extension, case-insensitively and with the query ignored; a dot in a
// folder name does not count, and an unknown extension gives an empty string.
TEST(PaneUri, PlaylistTypesByExtension) {
  EXPECT_EQ(PlaylistMimeOfUri("http://radio.test/ram/1.ram"), "audio/x-pn-realaudio");
  EXPECT_EQ(PlaylistMimeOfUri("http://radio.test/ram/1.RAM?x=1"), "audio/x-pn-realaudio");
  EXPECT_EQ(PlaylistMimeOfUri("http://radio.test/list.m3u"), "audio/x-mpegurl");
  EXPECT_EQ(PlaylistMimeOfUri("http://radio.test/"), "");
  EXPECT_EQ(PlaylistMimeOfUri("http://radio.test/a.b/play"), "");
  EXPECT_EQ(PlaylistMimeOfUri("http://radio.test/page.html"), "");
}

// Only http and https, in any case, count as web addresses; a longer scheme, a bare word and the
// empty string do not.
TEST(PaneUri, OnlyWebAddressesLeaveTheReader) {
  const std::pair<const char*, bool> cases[] = {
      {"http://bbs.test/a.html", true},
      {"HTTPS://bbs.test/", true},
      {"file:///etc/passwd", false},
      {"about:blank", false},
      {"ghelp:gnome-help", false},
      {"httpx://bbs.test/", false},
      {"http", false},
      {"", false},
  };
  for (const auto& [uri, web] : cases) EXPECT_EQ(IsWebAddress(uri), web) << uri;
}

// Where GLib's rules could differ from the hand-written ones they replace:
// escapes (broken ones give no name), query and fragment, a playlist name
// in the query.
TEST(PaneUri, EscapesQueriesAndFragments) {
  // %2523 gives %23 and stays so, since decoding happens once; a broken escape in the path (%zz,
  // or %2 at the end) gives no name, while one in the fragment is dropped with it.
  const std::pair<const char*, const char*> names[] = {
      {"file:///a/a%20b.htm", "a b.htm"}, {"file:///a/%2523.htm", "%23.htm"},  // decoded once
      {"file:///a%2Fb/c.htm", ""},  // an escaped "/" is no path
      {"file:///a/b.htm#%zz", "b.htm"},   {"file:///a/a%20b%2", ""},
      {"file:///a/%zz%41", ""},           {"file://", ""},
      {"file:relative.htm", ""},
  };
  for (const auto& [uri, name] : names) EXPECT_EQ(FileNameOfUri(uri), name) << uri;
  // A playlist extension only counts in the path: one in the query is ignored, and a page name in
  // the query does not hide the path's extension.
  const std::pair<const char*, const char*> playlists[] = {
      {"http://radio.test/1.ram#t", "audio/x-pn-realaudio"},
      {"http://radio.test/play?file=1.ram", ""},
      {"http://radio.test/1.asx?x=a.html", "video/x-ms-asf"},
      {"http://radio.test/1.Pls", "audio/x-scpls"},
  };
  for (const auto& [uri, mime] : playlists) EXPECT_EQ(PlaylistMimeOfUri(uri), mime) << uri;
}

// FileUri escapes characters a path may hold but an address cannot (blank, non-ASCII bytes, #, ?,
// %, ;); a relative path gives an empty address.
TEST(FileUri, EscapesWhatAnAddressCannotCarry) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"/home/u/mirune/help/", u"file:///home/u/mirune/help/"},
      {"/tmp/a b/み.htm", u"file:///tmp/a%20b/%E3%81%BF.htm"},
      {"/tmp/#?%;.htm", u"file:///tmp/%23%3F%25%3B.htm"},
      {"relative/help/", u""},
  };
  for (const auto& [path, uri] : cases) {
    EXPECT_EQ(FileUri(path), uri) << path;
    // Round trip: the file name decoded from the address must equal the path's own name; for a
    // folder path ending in a slash both are empty.
    if (!uri.empty()) {
      EXPECT_EQ(FileNameOfUri(ToUtf8(uri)), std::filesystem::path(path).filename());
    }
  }
}

}  // namespace
}  // namespace mirune
