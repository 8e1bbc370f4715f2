// SPDX-License-Identifier: GPL-3.0-or-later
// The page fetch over libcurl, bounded in time and size. Each transfer runs
// on a worker thread of its own; the answer is handed to the main thread
// through the main context that called Start.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/page_fetch.h"
#include "platform/local_pages.h"

namespace mirune {

class CurlFetch : public PageFetch {
 public:
  struct Limits {
    long connect_timeout_ms = 10000;
    long total_timeout_ms = 30000;
    long max_redirects = 5;
    std::size_t max_body_bytes = 8 * 1024 * 1024;
  };

  CurlFetch() : CurlFetch(Limits{}) {}
  explicit CurlFetch(Limits limits) : CurlFetch(limits, LocalPages{}) {}
  // `own_files`: the only local files a "file:" address may name (the
  // files the reader writes itself); with none, no local file is read.
  CurlFetch(Limits limits, LocalPages own_files);
  // Stops every transfer still under way and waits for its worker (a
  // stopped transfer ends within milliseconds).
  ~CurlFetch() override;
  CurlFetch(const CurlFetch&) = delete;
  CurlFetch& operator=(const CurlFetch&) = delete;

  // The body decoded from CP932, or nullopt when the address cannot be
  // fetched: no connection within the connect timeout, no complete body
  // within the total timeout, a body larger than the cap, an HTTP status of
  // 400 or more, a bad certificate, a scheme other than http, https and
  // file, or a local file that is not one of the reader's own. The address
  // is sent as EscapeFetchAddress gives it. `done` runs from the main loop
  // of the thread that called Start.
  FetchHandle Start(const std::u16string& address, FetchHandle::Done done) override;

  // Transfers whose worker has not been joined yet.
  std::size_t Workers() const { return workers_.size(); }

  struct Job;

 private:
  static void InitLibcurlOnce();
  void Reap();
  // True (and logged) for a local file that is not one of the reader's own.
  bool Refuses(const std::string& address) const;

  Limits limits_;
  LocalPages own_files_;
  struct Worker {
    std::shared_ptr<Job> job;
    std::thread thread;
  };
  std::vector<Worker> workers_;
};

// The address as a browser sends it: everything from "#" on (the fragment)
// is left off; blanks, other control characters, DEL, '"', '<', '>' and
// every non-ASCII character (as its UTF-8 bytes) are percent-encoded, so
// the server decodes the same value; escapes already present ("%20") and
// everything else stay as they are.
std::string EscapeFetchAddress(std::string_view utf8_address);

}  // namespace mirune
