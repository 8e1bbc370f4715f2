// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/engine_session.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <webkit/webkit.h>

#include <cerrno>

namespace mirune {
namespace {

// The BBS's pages are small: a web process that serves them needs far less.
constexpr guint kMemoryLimitMiB = 64;
constexpr double kPollSeconds = 2;

}  // namespace

bool MakePrivateFolder(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0 || g_chmod(path.c_str(), 0700) != 0) {
    g_warning("cannot make the folder %s owner-only: %s", path.c_str(), g_strerror(errno));
    return false;
  }
  return true;
}

EngineSession::EngineSession(const std::string& data_dir, const std::string& cache_dir) {
  MakePrivateFolder(data_dir);
  MakePrivateFolder(cache_dir);
  // The web process gives its caches back once it holds more than the
  // thresholds of kMemoryLimitMiB (checked every kPollSeconds); it is
  // never ended for its size.
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, kMemoryLimitMiB);
  webkit_memory_pressure_settings_set_strict_threshold(pressure, 0.75);
  webkit_memory_pressure_settings_set_conservative_threshold(pressure, 0.5);
  webkit_memory_pressure_settings_set_kill_threshold(pressure, 0);
  webkit_memory_pressure_settings_set_poll_interval(pressure, kPollSeconds);
  context_ = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  session_ = webkit_network_session_new(data_dir.c_str(), cache_dir.c_str());
}

EngineSession::~EngineSession() {
  if (session_) g_object_unref(session_);
  if (context_) g_object_unref(context_);
}

}  // namespace mirune
