// SPDX-License-Identifier: GPL-3.0-or-later
// The demo BBS's pages and programs behind one entry point, independent of
// the HTTP library: a request in, a CP932 page out. Safe to call from
// several threads at once; one lock guards the board.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "tools/demo_bbs/bbs_store.h"
#include "tools/demo_bbs/form_fields.h"

namespace mirune::demo_bbs {

struct HttpRequest {
  std::string method;        // "GET", "POST", ...
  std::string target;        // path and query as sent: "/program/search_exec.php3?..."
  std::string content_type;  // of a POST body
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string content_type;
  std::string body;      // bytes as sent
  std::string location;  // for redirects
};

inline constexpr char kHtmlType[] = "text/html; charset=Shift_JIS";

// Bytes of one posted form or query.
inline constexpr std::size_t kMaxBody = 32768;

class BbsSite {
 public:
  // `save` receives the board after every stored post (may be empty).
  BbsSite(BbsStore store, const Clock& clock, std::function<void(const BbsStore&)> save = {});

  // The port stream playlists point at.
  void set_port(int port) { port_ = port; }

  HttpResponse Handle(const HttpRequest& request);

 private:
  HttpResponse Get(std::string_view path, std::string_view query);
  HttpResponse Post(std::string_view path, const HttpRequest& request);
  HttpResponse RoomOrThread(std::string_view path);
  HttpResponse Search(std::string_view query);
  HttpResponse NewThreadPage(std::string_view query);
  HttpResponse PostComment(const FormFields& form);
  HttpResponse PostThread(const FormFields& form);
  void Saved();

  BbsStore store_;
  const Clock& clock_;
  std::function<void(const BbsStore&)> save_;
  int port_ = 0;
  std::mutex mutex_;
};

}  // namespace mirune::demo_bbs
