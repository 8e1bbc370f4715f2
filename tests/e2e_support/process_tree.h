// SPDX-License-Identifier: GPL-3.0-or-later
// A process and its descendants as /proc shows them: for counting the web
// engine's processes and summing the memory of the whole tree.
//
// Header-only, Linux only.
//
//   std::vector<pid_t> tree = mirune::ProcessTree(getpid());  // self first
//   long kib = mirune::TreePssKiB(getpid());
//   int views = mirune::CountByName(tree, "WebKitWebProcess");
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mirune {

// The parent of `pid` from /proc/<pid>/stat (the field after the name, which
// is in parentheses and may itself hold blanks), or -1.
inline pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 1));
  std::string state;
  long parent = -1;
  rest >> state >> parent;
  return rest ? static_cast<pid_t>(parent) : -1;
}

// `root` and every process below it, root first, parents before children.
inline std::vector<pid_t> ProcessTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
    children.emplace(ParentOf(pid), pid);
  }
  std::vector<pid_t> tree = {root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) tree.push_back(it->second);
  }
  return tree;
}

// The program's file name (argv[0] without its folder), or "".
inline std::string ProgramName(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string argv0;
  std::getline(in, argv0, '\0');
  const std::size_t slash = argv0.rfind('/');
  return slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
}

inline int CountByName(const std::vector<pid_t>& pids, const std::string& program) {
  int n = 0;
  for (pid_t pid : pids) n += ProgramName(pid) == program;
  return n;
}

// The proportional set size of one process in KiB (the "Pss:" line of
// /proc/<pid>/smaps_rollup), 0 when it cannot be read.
inline long PssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  }
  return 0;
}

inline long TreePssKiB(pid_t root) {
  long sum = 0;
  for (pid_t pid : ProcessTree(root)) sum += PssKiB(pid);
  return sum;
}

}  // namespace mirune
