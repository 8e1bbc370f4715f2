#include "platform/engine_session.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <webkit/webkit.h>

#include <cerrno>

namespace mirune {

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
  webkit_web_context_set_cache_model(webkit_web_context_get_default(),
                                     WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  session_ = webkit_network_session_new(data_dir.c_str(), cache_dir.c_str());
}

EngineSession::~EngineSession() {
  if (session_) g_object_unref(session_);
}

}  // namespace mirune
