// SPDX-License-Identifier: GPL-3.0-or-later
// What each side of the memory benchmarks prints (the whole process tree's
// PSS and one line per process), and how the benchmark runs a side and
// reads it.
#pragma once

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support/process_tree.h"

namespace mirune {

// "pss_kib <sum>" first (the line footprint_bench reads), then
// "  <program> <pid> <KiB>" for each process of the tree.
inline void PrintTreePss(int width, int height) {
  const std::vector<pid_t> tree = ProcessTree(getpid());
  long sum = 0;
  for (pid_t pid : tree) sum += PssKiB(pid);
  std::printf("pss_kib %ld\n", sum);
  std::printf("window %d x %d\n", width, height);
  for (pid_t pid : tree) {
    std::printf("  %-22s %7d %8ld KiB\n", ProgramName(pid).c_str(), static_cast<int>(pid),
                PssKiB(pid));
  }
  std::fflush(stdout);
}

struct MemorySide {
  long pss_kib = 0;
  int width = 0, height = 0;
};

// Runs `argv` (without GSK_RENDERER in its environment when
// `default_renderer`), echoes its output indented, and reads its figures.
inline bool RunMemorySide(std::vector<std::string> argv, bool default_renderer, MemorySide& side) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  gchar** env = g_get_environ();
  if (default_renderer) env = g_environ_unsetenv(env, "GSK_RENDERER");
  gchar* out = nullptr;
  gint wait_status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(nullptr, args.data(), env, G_SPAWN_CHILD_INHERITS_STDERR, nullptr,
                                nullptr, &out, nullptr, &wait_status, &error);
  g_strfreev(env);
  if (!ran) {
    std::fprintf(stderr, "%s: %s\n", argv[0].c_str(), error->message);
    g_error_free(error);
    return false;
  }
  std::istringstream lines(out ? out : "");
  g_free(out);
  for (std::string line; std::getline(lines, line);) {
    std::printf("    %s\n", line.c_str());
    std::sscanf(line.c_str(), "pss_kib %ld", &side.pss_kib);
    std::sscanf(line.c_str(), "window %d x %d", &side.width, &side.height);
  }
  std::fflush(stdout);
  return g_spawn_check_wait_status(wait_status, nullptr) && side.pss_kib > 0;
}

template <typename T>
double MedianOf(std::vector<T> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? static_cast<double>(v[n / 2]) : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace mirune
