// SPDX-License-Identifier: GPL-3.0-or-later
// A C library (GLib, GTK, WebKit) calling back into the reader must never
// see an exception come back through its own frames. Guarded<&F> has F's
// signature: it runs F, and an exception F lets out stops there, logged in
// the "mirune" domain; the callback then returns `fallback` (the value that
// declines, e.g. FALSE: "not handled", or null: "no new view").
#pragma once

#include <glib.h>

#include <exception>
#include <type_traits>

namespace mirune {

namespace guarded_detail {

template <auto F>
struct Wrap;

template <class R, class... A, R (*F)(A...)>
struct Wrap<F> {
  static R Call(A... args) noexcept {
    try {
      return F(args...);
    } catch (const std::exception& e) {
      g_log("mirune", G_LOG_LEVEL_WARNING, "a callback of the toolkit or the web engine failed: %s",
            e.what());
    } catch (...) {
      g_log("mirune", G_LOG_LEVEL_WARNING, "a callback of the toolkit or the web engine failed");
    }
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

}  // namespace guarded_detail

// The guarded form of the plain function (or static member function) F.
template <auto F>
constexpr auto Guarded = &guarded_detail::Wrap<F>::Call;

}  // namespace mirune
