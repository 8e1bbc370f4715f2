// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/curl_fetch.h"

#include <curl/curl.h>
#include <glib.h>

#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "common/cp932.h"
#include "common/utf.h"
#include "core/version.h"

namespace mirune {

// One transfer, shared between the main thread and its worker.
struct CurlFetch::Job {
  std::string url;
  Limits limits;
  // A local file that is not one of the reader's own: nothing is read.
  bool refused = false;
  // Set by the main thread when the answer is no longer wanted.
  std::atomic<bool> abort{false};
  // Set by the worker as its last act.
  std::atomic<bool> finished{false};
  // The multi handle while the transfer runs, so a stop can wake it.
  std::mutex mutex;
  CURLM* multi = nullptr;
  // Written by the worker before the answer is posted.
  std::optional<std::u16string> body;
  // Main thread only.
  std::weak_ptr<FetchHandle::Pending> pending;
  GMainContext* context = nullptr;

  ~Job() {
    if (context) g_main_context_unref(context);
  }
  void Stop() {
    abort = true;
    std::lock_guard<std::mutex> lock(mutex);
    if (multi) curl_multi_wakeup(multi);
  }
};

namespace {

struct Sink {
  std::string body;
  std::size_t cap = 0;
  bool overflow = false;
};

// Called by curl (C): nothing may be thrown through it. Returning less
// than was given makes curl fail the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* sink = static_cast<Sink*>(user);
  std::size_t n = size * count;
  if (sink->body.size() + n > sink->cap) {
    sink->overflow = true;
    return 0;
  }
  try {
    sink->body.append(data, n);
  } catch (const std::exception& e) {
    g_warning("fetch: the body could not be kept: %s", e.what());
    return 0;
  }
  return n;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// Runs the job's transfer on the calling thread (its worker); the main
// thread can stop it through the job.
std::optional<std::string> Transfer(CurlFetch::Job& job) {
  const std::string& address = job.url;
  const CurlFetch::Limits& limits = job.limits;
  const std::string url = EscapeFetchAddress(address);
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!curl || !multi) {
    g_warning("fetch of %s: libcurl could not start a transfer", url.c_str());
    return std::nullopt;
  }
  CURL* c = curl.get();
  Sink sink;
  sink.cap = limits.max_body_bytes;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.max_redirects);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A transfer stopped while its host name is still being looked up leaves
  // the lookup's thread to end on its own: without this, libcurl's threaded
  // resolver joins it on the way out, and a name that never resolves held
  // the stopped worker (and the window's close, which joins the workers)
  // for as long as the system's resolver tries.
  curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "mirune/" MIRUNE_VERSION);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // An error page (status 400 or more) is not the page asked for. Without
  // credentials set, curl fails 401 and 407 too.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);

  CURLM* m = multi.get();
  curl_multi_add_handle(m, c);
  {
    std::lock_guard<std::mutex> lock(job.mutex);
    job.multi = m;
  }
  CURLcode result = CURLE_OK;
  bool stopped = false;
  int running = 1;
  while (running > 0) {
    if (job.abort) {
      stopped = true;
      break;
    }
    if (curl_multi_perform(m, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // A stop wakes the poll at once; the timeouts are curl's own.
    if (running > 0 && curl_multi_poll(m, nullptr, 0, 1000, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  }
  {
    std::lock_guard<std::mutex> lock(job.mutex);
    job.multi = nullptr;
  }
  curl_multi_remove_handle(m, c);

  if (stopped) {
    g_debug("fetch of %s stopped", url.c_str());
    return std::nullopt;
  }
  if (sink.overflow) {
    g_debug("fetch of %s failed: the body is larger than %zu bytes", url.c_str(), sink.cap);
    return std::nullopt;
  }
  if (result != CURLE_OK) {
    g_debug("fetch of %s failed: %s", url.c_str(), curl_easy_strerror(result));
    return std::nullopt;
  }
  return std::move(sink.body);
}

// A GLib source callback (C): the handler's exception stops here, logged.
gboolean DeliverJob(gpointer data) noexcept {
  auto& job = *static_cast<std::shared_ptr<CurlFetch::Job>*>(data);
  try {
    if (std::shared_ptr<FetchHandle::Pending> pending = job->pending.lock()) {
      pending->Deliver(std::move(job->body));
    }
  } catch (const std::exception& e) {
    g_warning("fetch of %s: its handler failed: %s", job->url.c_str(), e.what());
  } catch (...) {
    g_warning("fetch of %s: its handler failed", job->url.c_str());
  }
  return G_SOURCE_REMOVE;
}

void DropJob(gpointer data) { delete static_cast<std::shared_ptr<CurlFetch::Job>*>(data); }

// The worker thread's body: nothing leaves it. A transfer or decoding that
// throws fails this one fetch (its handler gets no page), logged.
void RunJob(std::shared_ptr<CurlFetch::Job> job) noexcept {
  try {
    std::optional<std::string> bytes = job->refused ? std::nullopt : Transfer(*job);
    if (bytes) job->body = DecodeCp932(*bytes);
  } catch (const std::exception& e) {
    g_warning("fetch of %s failed: %s", job->url.c_str(), e.what());
    job->body.reset();
  }
  if (!job->abort) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, DeliverJob, new std::shared_ptr<CurlFetch::Job>(job), DropJob);
    g_source_attach(source, job->context);
    g_source_unref(source);
  }
  job->finished = true;
}

}  // namespace

// libcurl's global state is set up once per process, on the first fetcher
// (on the main thread, before any transfer), and kept until the process
// ends: a fetcher going away never tears it down under another one.
void CurlFetch::InitLibcurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) g_warning("libcurl could not start");
  });
}

CurlFetch::CurlFetch(Limits limits, LocalPages own_files)
    : limits_(limits), own_files_(std::move(own_files)) {
  InitLibcurlOnce();
}

std::string EscapeFetchAddress(std::string_view utf8_address) {
  // Everything printable in ASCII stays (the reserved characters, "%" of the
  // escapes already there, and the few that browsers leave too); blanks,
  // controls, DEL, '"', '<', '>' and every non-ASCII byte are escaped.
  static const char kKept[] = "!#$%&'()*+,/:;=?@[\\]^`{|}~";
  const std::string address(utf8_address.substr(0, utf8_address.find('#')));
  std::unique_ptr<char, decltype(&g_free)> escaped(
      g_uri_escape_string(address.c_str(), kKept, FALSE), &g_free);
  return escaped ? std::string(escaped.get()) : std::string();
}

bool CurlFetch::Refuses(const std::string& address) const {
  if (!IsFileUri(address) || own_files_.HoldsUri(address)) return false;
  g_warning("the fetch reads no local file but its own: %s", address.c_str());
  return true;
}

CurlFetch::~CurlFetch() {
  for (Worker& w : workers_) w.job->Stop();
  for (Worker& w : workers_) {
    if (w.thread.joinable()) w.thread.join();
  }
}

void CurlFetch::Reap() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->job->finished) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

FetchHandle CurlFetch::Start(const std::u16string& address, FetchHandle::Done done) {
  Reap();
  std::shared_ptr<FetchHandle::Pending> pending;
  FetchHandle handle = FetchHandle::Create(std::move(done), &pending);
  auto job = std::make_shared<Job>();
  job->url = ToUtf8(address);
  job->refused = Refuses(job->url);
  job->limits = limits_;
  job->pending = pending;
  job->context = g_main_context_ref_thread_default();
  // The worker's place in the list is made before its thread starts, so
  // a running thread is always in the list (and joined by the destructor).
  try {
    workers_.push_back(Worker{job, std::thread()});
    workers_.back().thread = std::thread(RunJob, job);
  } catch (const std::exception& e) {
    if (!workers_.empty() && workers_.back().job == job) workers_.pop_back();
    g_warning("fetch of %s: no worker thread: %s", job->url.c_str(), e.what());
    pending->Deliver(std::nullopt);
    return handle;
  }
  pending->on_cancel = [job] { job->Stop(); };
  return handle;
}

}  // namespace mirune
