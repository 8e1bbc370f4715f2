// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/static_pages.h"

#include <glib.h>

#include "tools/demo_bbs/pages.h"

namespace mirune::demo_bbs {

namespace {

// Wraps title and body in a complete HTML document whose meta tag declares Shift_JIS; both are
// inserted as given, without escaping.
std::u16string Page(std::u16string_view title, std::u16string_view body) {
  return u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
         u"charset=Shift_JIS\"><title>" +
         std::u16string(title) + u"</title></head>\n<body bgcolor=\"#f0f8ff\">\n" +
         std::u16string(body) + u"</body></html>\n";
}

// Lists programmes for the digits 0 to 9 except 5, nine items in all; each relative link resolves
// under /radio/ to /radio/ram/N.ram, which Playlist answers.
std::u16string RadioTop() {
  std::u16string list;
  for (char16_t d = u'0'; d <= u'9'; ++d) {
    if (d == u'5') continue;
    list += u"<li><a href=\"ram/" + std::u16string(1, d) + u".ram\">番組 " + std::u16string(1, d) +
            u"</a></li>\n";
  }
  return Page(
      u"インターネットラジオ「ぬくらぼ」",
      u"<h1>インターネットラジオ「ぬくらぼ」</h1>\n<p>ラジオを聴きながら掲示板をお楽しみ下さい。"
      u"（デモ用のページです）</p>\n<ul>\n" +
          list + u"</ul>\n<p><a href=\"programme/\">番組のページ</a></p>\n");
}

std::u16string SearchForm() {
  std::u16string rooms;
  for (std::string_view room : kRooms) {
    // The room key is widened byte by byte, one code unit per byte, and forms the checkbox name
    // room_name_ followed by the key.
    const std::u16string key(room.begin(), room.end());
    rooms += u"<input type=\"checkbox\" name=\"room_name_" + key + u"\" value=\"ON\">" +
             RoomCaption(room) + u"\n";
  }
  // Seen from /search/search.htm, the relative action goes to /program/search_exec.php3, and
  // target _top replaces the whole window rather than one frame.
  return Page(
      u"キーワード検索",
      u"<h2>キーワード検索</h2>\n<form method=\"GET\" action=\"../program/search_exec.php3\" "
      u"target=\"_top\">\n<input type=\"hidden\" name=\"room_name\" value=\"hikoshima\">\n" +
          rooms +
          u"<br>\n<input type=\"hidden\" name=\"all_text\" value=\"\">\n"
          u"キーワード <input type=\"text\" name=\"kwd\" size=\"30\">\n"
          u"<select name=\"method\"><option value=\"AND\">すべて含む</option>"
          u"<option value=\"OR\">どれかを含む</option></select>\n"
          u"最近 <select name=\"days\"><option value=\"3\">3日</option>"
          u"<option value=\"7\">7日</option><option value=\"31\">31日</option></select>\n"
          u"<input type=\"submit\" value=\"検索\">\n</form>\n");
}

}  // namespace

// Paths must match exactly, so /radio without its trailing slash, or any other spelling, gives
// nothing.
std::optional<std::u16string> FixedPage(std::string_view path) {
  if (path == "/radio/") return RadioTop();
  if (path == "/radio/programme/") {
    return Page(u"番組のページ", u"<h2>朝のひとこと</h2>\n<p>毎週の放送をお楽しみに。</p>\n");
  }
  if (path == "/radio/other/") {
    return Page(u"海峡ローリングラジオ",
                u"<h2>海峡ローリングラジオ</h2>\n<p><a href=\"listen.html\">番組を聴く</a></p>\n");
  }
  if (path == "/radio/other/listen.html") {
    return Page(u"番組を聴く",
                u"<h2>海峡ローリングラジオ　番組を聴く</h2>\n"
                u"<p>放送時間になると、ここから番組が聴けます。</p>\n");
  }
  if (path == "/radio/host/") {
    return Page(u"ルモさんのページ",
                u"<h2>ルモさんのページ</h2>\n<p><a href=\"show.ram\">ルモの夜話</a></p>\n");
  }
  if (path == "/search/search.htm") return SearchForm();
  // Answers with a blank page that has an empty title and an empty body.
  if (path == "/search/white.htm") return Page(u"", u"");
  return std::nullopt;
}

// The stream address is built first and shared by both forms, with the port put in as given.
std::optional<std::string> Playlist(std::string_view path, int port) {
  const std::string stream = "http://127.0.0.1:" + std::to_string(port) + "/radio/stream/";
  if (path == "/radio/host/show.ram") return stream + "host.rm\r\n";
  const std::string_view prefix = "/radio/ram/";
  if (path.size() == prefix.size() + 5 && path.substr(0, prefix.size()) == prefix &&
      g_ascii_isdigit(path[prefix.size()]) && path.substr(prefix.size() + 1) == ".ram") {
    return stream + path[prefix.size()] + ".rm\r\n";
  }
  return std::nullopt;
}

}  // namespace mirune::demo_bbs
