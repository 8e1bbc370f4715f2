// SPDX-License-Identifier: GPL-3.0-or-later
// A callback that GLib (or GTK, or the web engine) calls never lets an
// exception back into the C library's frames: it is logged in the "mirune"
// domain and the callback declines.
#include "platform/guarded_callback.h"

#include <glib-object.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mirune {
namespace {

std::vector<std::string>* g_logged = nullptr;

void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  if (g_logged) g_logged->push_back(message);
}

class GuardedCallbackTest : public ::testing::Test {
 protected:
  GuardedCallbackTest() {
    g_logged = &logged_;
    handler_ = g_log_set_handler("mirune", G_LOG_LEVEL_WARNING, Keep, nullptr);
  }
  ~GuardedCallbackTest() override {
    g_log_remove_handler("mirune", handler_);
    g_logged = nullptr;
  }
  std::vector<std::string> logged_;
  guint handler_ = 0;
};

int calls = 0;
gboolean Answers(gpointer) {
  ++calls;
  return TRUE;
}
gboolean ThrowsRuntimeError(gpointer) {
  ++calls;
  throw std::runtime_error("the handler broke");
}
gboolean ThrowsSomethingElse(gpointer) {
  ++calls;
  throw 42;
}
void NotifyThrows(GObject*, GParamSpec*, gpointer) {
  ++calls;
  throw std::length_error("too long");
}

TEST_F(GuardedCallbackTest, AnExceptionStopsAtTheCallbackLoggedAndDeclines) {
  struct Case {
    gboolean (*guarded)(gpointer);
    gboolean result;
    const char* logged;  // null: nothing
  };
  const Case cases[] = {
      {Guarded<&Answers>, TRUE, nullptr},
      {Guarded<&ThrowsRuntimeError>, FALSE,
       "a callback of the toolkit or the web engine failed: the handler broke"},
      {Guarded<&ThrowsSomethingElse>, FALSE, "a callback of the toolkit or the web engine failed"},
  };
  for (const Case& c : cases) {
    logged_.clear();
    calls = 0;
    // Through GLib's own main loop, as the reader's callbacks run.
    GMainContext* context = g_main_context_new();
    GSource* source = g_idle_source_new();
    gboolean result = -1;
    struct Call {
      gboolean (*f)(gpointer);
      gboolean* result;
    } call{c.guarded, &result};
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          auto* call = static_cast<Call*>(data);
          *call->result = call->f(nullptr);
          return G_SOURCE_REMOVE;
        },
        &call, nullptr);
    g_source_attach(source, context);
    g_source_unref(source);
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_unref(context);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.result);
    if (c.logged) {
      EXPECT_EQ(logged_, std::vector<std::string>{c.logged});
    } else {
      EXPECT_TRUE(logged_.empty());
    }
  }
}

// A signal handler of a GObject, emitted from C: the emission returns and
// the object is fine.
TEST_F(GuardedCallbackTest, AThrowingSignalHandlerLeavesTheEmissionWhole) {
  calls = 0;
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  g_signal_connect(object, "notify", G_CALLBACK(Guarded<&NotifyThrows>), nullptr);
  GParamSpec* spec = g_param_spec_int("n", "n", "n", 0, 1, 0, G_PARAM_READWRITE);
  g_object_notify_by_pspec(object, spec);
  g_object_notify_by_pspec(object, spec);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(logged_.size(), 2u);
  g_param_spec_unref(g_param_spec_ref_sink(spec));
  g_object_unref(object);
}

}  // namespace
}  // namespace mirune
