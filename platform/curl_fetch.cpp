#include "platform/curl_fetch.h"

#include <curl/curl.h>

#include <memory>

#include "common/cp932.h"
#include "common/utf.h"
#include "core/version.h"

namespace mirune {
namespace {

struct Sink {
  std::string body;
  std::size_t cap = 0;
  bool overflow = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t n = size * count;
  if (sink->body.size() + n > sink->cap) {
    sink->overflow = true;
    return 0;  // makes curl fail the transfer
  }
  sink->body.append(data, n);
  return n;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

std::optional<std::string> CurlFetch::FetchBytes(const std::string& url) const {
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return std::nullopt;
  CURL* c = curl.get();
  Sink sink;
  sink.cap = limits_.max_body_bytes;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits_.max_redirects);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_body_bytes));
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "mirune/" MIRUNE_VERSION);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // An error page (status 400 or more) is not the page asked for. Without
  // credentials set, curl fails 401 and 407 too.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  if (curl_easy_perform(c) != CURLE_OK || sink.overflow) return std::nullopt;
  return std::move(sink.body);
}

std::optional<std::u16string> CurlFetch::OpenURL(const std::u16string& address) {
  std::optional<std::string> bytes = FetchBytes(ToUtf8(address));
  if (!bytes) return std::nullopt;
  return DecodeCp932(*bytes);
}

}  // namespace mirune
