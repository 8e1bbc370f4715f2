// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a pane hands its navigations to the web engine: a
// request behind a local page's load waits for that load; nothing else
// waits; only the latest request's commit is reported.
#include "platform/pane_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirune {
namespace {

// One step of a pane's life: a request, or an event of the engine.
struct Step {
  enum Kind { kNavigate, kBack, kStop, kStarted, kCommitted, kFinished } kind;
  std::string uri;      // kNavigate: the address
  bool local = false;   // kNavigate: a local page
  bool loading = true;  // kNavigate: the engine has a load under way
};

Step Go(const char* uri, bool local, bool loading = true) {
  return Step{Step::kNavigate, uri, local, loading};
}
Step E(Step::Kind kind) { return Step{kind, "", false, true}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> handed;  // addresses handed to the engine, in order
  std::vector<bool> commits;        // per commit: reported or not
};

TEST(PaneRequests, HandsNavigationsInAnOrderTheEngineKeeps) {
  using S = Step;
  const std::vector<Case> cases = {
      {"the list page waits for the waiting page's commit",
       {Go("wait", true, false), Go("list", true), E(S::kStarted), E(S::kCommitted),
        E(S::kFinished), E(S::kStarted), E(S::kCommitted), E(S::kFinished)},
       {"wait", "list"},
       {false, true}},
      {"the finish of the thread page the waiting page replaced does not release the list",
       {Go("thread", false, false), E(S::kStarted), E(S::kCommitted), Go("wait", true),
        Go("list", true), E(S::kFinished), E(S::kStarted), E(S::kCommitted), E(S::kStarted),
        E(S::kCommitted)},
       {"thread", "wait", "list"},
       {true, false, true}},
      {"behind a web page nothing waits (it may never answer)",
       {Go("thread", false, false), E(S::kStarted), Go("wait", true), E(S::kStarted),
        E(S::kCommitted)},
       {"thread", "wait"},
       {true}},
      {"a later request replaces the held one",
       {Go("wait", true, false), Go("a", false), Go("b", false), E(S::kStarted), E(S::kCommitted),
        E(S::kStarted), E(S::kCommitted)},
       {"wait", "b"},
       {false, true}},
      {"a step back drops the held request",
       {Go("wait", true, false), Go("list", true), E(S::kBack), E(S::kStarted), E(S::kCommitted)},
       {"wait"},
       {true}},
      {"stop drops the held request",
       {Go("wait", true, false), Go("list", true), E(S::kStop), E(S::kStarted), E(S::kFinished)},
       {"wait"},
       {}},
      {"a local load that ended without a commit releases the next one",
       {Go("wait", true, false), E(S::kStarted), E(S::kFinished), Go("list", true), E(S::kStarted),
        E(S::kCommitted)},
       {"wait", "list"},
       {true}},
      {"an engine with no load under way holds nothing",
       {Go("wait", true, false), Go("list", true, false)},
       {"wait", "list"},
       {}},
  };
  for (const Case& c : cases) {
    PaneRequests r;
    std::vector<std::string> handed;
    std::vector<bool> commits;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kNavigate:
          if (auto now = r.Navigate(s.uri, s.local, s.loading)) handed.push_back(*now);
          break;
        case Step::kBack:
          r.HistoryStep();
          break;
        case Step::kStop:
          r.Stop();
          break;
        case Step::kStarted:
          r.Started();
          break;
        case Step::kCommitted:
          commits.push_back(r.CommitIsCurrent());
          if (auto next = r.LoadEnded(true)) handed.push_back(*next);
          break;
        case Step::kFinished:
          if (auto next = r.LoadEnded(false)) handed.push_back(*next);
          break;
      }
    }
    EXPECT_EQ(handed, c.handed) << c.name;
    EXPECT_EQ(commits, c.commits) << c.name;
  }
}

}  // namespace
}  // namespace mirune
