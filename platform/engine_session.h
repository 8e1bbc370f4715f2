// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine's network session and web context of the main window's
// panes: its data (site storage, HSTS) and its cache in folders the reader
// chooses, created owner-only; the cache model of a document viewer and a
// small memory limit for the web process (the BBS's pages are small and
// plain; the engine keeps little in memory for them).
#pragma once

#include <string>

typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _WebKitWebContext WebKitWebContext;

namespace mirune {

class EngineSession {
 public:
  EngineSession(const std::string& data_dir, const std::string& cache_dir);
  ~EngineSession();
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  WebKitNetworkSession* session() const { return session_; }
  WebKitWebContext* context() const { return context_; }

 private:
  WebKitNetworkSession* session_ = nullptr;
  WebKitWebContext* context_ = nullptr;
};

// Creates `path` and its missing parents owner-only (0700), and makes
// `path` itself owner-only if it was there already; false (and a warning)
// when it cannot.
bool MakePrivateFolder(const std::string& path);

}  // namespace mirune
