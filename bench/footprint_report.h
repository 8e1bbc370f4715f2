// SPDX-License-Identifier: GPL-3.0-or-later
// What each side of footprint_bench prints: the whole process tree's PSS
// and one line per process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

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

}  // namespace mirune
