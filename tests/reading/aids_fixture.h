// SPDX-License-Identifier: GPL-3.0-or-later
// A small BBS of the tests' own for the reading aids, with markup unlike the
// demo BBS's: each comment is two table rows, the first holding
// "［投稿番号：N］", so the aids must find comments by their text. Pages
// are served in CP932 at the root; /program/comment.php3 takes a reply.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "common/cp932.h"
#include "common/utf.h"
#include "tests/app/e2e_util.h"

namespace mirune::testing {

class AidsFixtureBbs {
 public:
  // Comment texts: 3 holds markup-looking text, 5 refers to 3 and 4, 7 to
  // 5-6 and to a comment not on the page; every comment is tall.
  static std::u16string CommentText(int n) {
    std::u16string text = u"コメント" + Ascii16(std::to_string(n)) + u"の本文です。";
    if (n == 3) text += u" <b>太字ではない</b> &amp;";
    if (n == 5) text += u" >>3 と ＞＞4 に返信";
    if (n == 7) text += u" >>5-6 まとめて、>>99 もどうぞ";
    if (n == 8) text += u" 禁句を含むコメント";
    return text;
  }

  static std::u16string ThreadPage(int comments) {
    std::u16string page =
        u"<html><head><meta charset=\"Shift_JIS\"><title>テストのスレッド</title></head><body>"
        u"<h3>テストのスレッド</h3><table border=\"1\">";
    for (int n = 1; n <= comments; ++n) {
      page += u"<tr><th>［投稿番号：" + Ascii16(std::to_string(n)) + u"］</th><td>名無し" +
              Ascii16(std::to_string(n)) +
              u"</td></tr><tr><td colspan=\"2\" style=\"height:120px\">" +
              EscapeText(CommentText(n)) + u"</td></tr>";
    }
    return page + u"</table></body></html>";
  }

  static std::u16string EscapeText(const std::u16string& t) {
    std::u16string out;
    for (char16_t c : t) {
      if (c == u'<')
        out += u"&lt;";
      else if (c == u'>')
        out += u"&gt;";
      else if (c == u'&')
        out += u"&amp;";
      else
        out += c;
    }
    return out;
  }

  bool Start() {
    auto& s = server_.server();
    // /hikoshima/200001_<count>.html: the thread with <count> comments.
    s.Get(R"(/hikoshima/200001_(\d+)\.html)",
          [](const httplib::Request& req, httplib::Response& res) {
            Send(res, ThreadPage(std::stoi(req.matches[1])));
          });
    s.Get(R"(/hikoshima/200002_(\d+)\.html)",
          [](const httplib::Request&, httplib::Response& res) { Send(res, ThreadPage(8)); });
    // /hikoshima/200003_<count>.html: four comments whose markup looks
    // regular at first (one <p> each, as many as the markers) but is not:
    // the third <p> holds comments 3 and 4, the fourth none.
    s.Get(R"(/hikoshima/200003_(\d+)\.html)", [](const httplib::Request&, httplib::Response& res) {
      Send(res,
           u"<html><body><div><p>投稿番号：1 一つ目 &gt;&gt;2</p><p>投稿番号：2 二つ目</p>"
           u"<p>投稿番号：3 三つ目<br>投稿番号：4 四つ目</p><p>まとめ</p></div></body></html>");
    });
    s.Get("/plain.html", [](const httplib::Request&, httplib::Response& res) {
      Send(res, u"<html><body><p>番号のないページ &gt;&gt;1</p></body></html>");
    });
    s.Get("/other/200001_30.html",
          [](const httplib::Request&, httplib::Response& res) { Send(res, ThreadPage(30)); });
    s.Get("/hostile.html",
          [this](const httplib::Request&, httplib::Response& res) { Send(res, hostile_page_); });
    s.Post("/program/comment.php3", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++posts_;
      last_post_ = req.body;
      res.status = post_status_;
      Send(res, post_status_ < 400 ? u"<html><body>書き込みました。</body></html>"
                                   : u"<html><body>エラー</body></html>");
    });
    return server_.Start();
  }

  std::u16string base() const { return FromUtf8(server_.url("/")); }
  std::u16string url(const std::string& path) const { return FromUtf8(server_.url(path)); }
  int posts() const { return posts_; }
  std::string last_post() {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_post_;
  }
  void set_hostile_page(const std::u16string& page) { hostile_page_ = page; }
  // The status the comment program answers with (200 unless set).
  void set_post_status(int status) { post_status_ = status; }

 private:
  static void Send(httplib::Response& res, const std::u16string& page) {
    std::u16string text = page;
    for (;;) {
      EncodeResult enc = EncodeCp932(text);
      if (enc.ok) {
        res.set_content(enc.bytes, "text/html; charset=Shift_JIS");
        return;
      }
      text[enc.bad_index] = u'?';
    }
  }

  LoopbackServer server_;
  std::atomic<int> posts_{0};
  std::atomic<int> post_status_{200};
  std::mutex mutex_;
  std::string last_post_;
  std::u16string hostile_page_;
};

}  // namespace mirune::testing
