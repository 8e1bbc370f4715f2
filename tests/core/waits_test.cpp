// SPDX-License-Identifier: GPL-3.0-or-later
// The bookkeeping behind every wait of the main window: fetch handles that
// drop their answer once cancelled, and the tokens that put ticks off.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/main_waits.h"
#include "core/page_fetch.h"

namespace mirune {
namespace {

TEST(FetchHandleTest, AnswerComesOnceAndNeverAfterACancel) {
  const struct {
    const char* name;
    void (*drop)(FetchHandle&);
  } drops[] = {
      {"Cancel", [](FetchHandle& h) { h.Cancel(); }},
      {"handle replaced", [](FetchHandle& h) { h = FetchHandle(); }},
      {"handle gone", [](FetchHandle& h) { FetchHandle gone = std::move(h); }},
  };
  for (const auto& d : drops) {
    SCOPED_TRACE(d.name);
    int answers = 0, stops = 0;
    std::shared_ptr<FetchHandle::Pending> pending;
    FetchHandle handle =
        FetchHandle::Create([&](std::optional<std::u16string>) { ++answers; }, &pending);
    pending->on_cancel = [&] { ++stops; };
    EXPECT_TRUE(handle.Waiting());
    d.drop(handle);
    EXPECT_FALSE(handle.Waiting());
    EXPECT_EQ(stops, 1) << "the transfer is told to stop";
    pending->Deliver(u"late");
    EXPECT_EQ(answers, 0);
    handle.Cancel();
    EXPECT_EQ(stops, 1) << "once";
  }

  std::vector<std::u16string> bodies;
  int stops = 0;
  std::shared_ptr<FetchHandle::Pending> pending;
  FetchHandle handle = FetchHandle::Create(
      [&](std::optional<std::u16string> b) { bodies.push_back(b.value_or(u"-")); }, &pending);
  pending->on_cancel = [&] { ++stops; };
  pending->Deliver(u"body");
  pending->Deliver(u"again");
  EXPECT_EQ(bodies, std::vector<std::u16string>{u"body"});
  EXPECT_FALSE(handle.Waiting());
  handle.Cancel();
  EXPECT_EQ(stops, 0) << "an answered fetch has nothing to stop";
}

TEST(MainWaitsTest, IdleListenersRunWhenTheLastWaitEnds) {
  MainWaits waits;
  std::vector<std::string> ran;
  waits.OnIdle([&] { ran.push_back("a"); });
  const int b = waits.OnIdle([&] { ran.push_back("b"); });

  MainWaits::Token first = waits.Begin();
  MainWaits::Token second = waits.Begin();
  EXPECT_TRUE(waits.Busy());
  first.Release();
  first.Release();  // a released token counts once
  EXPECT_TRUE(waits.Busy());
  EXPECT_TRUE(ran.empty());
  MainWaits::Token moved = std::move(second);
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(waits.Busy());
  moved = MainWaits::Token();  // replacing a token releases it
  EXPECT_FALSE(waits.Busy());
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

  waits.Remove(b);
  { MainWaits::Token t = waits.Begin(); }
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a"}));
}

// A listener that starts a new wait keeps the others waiting for it.
TEST(MainWaitsTest, AListenerThatWaitsAgainHoldsTheRest) {
  MainWaits waits;
  MainWaits::Token again;
  std::vector<std::string> ran;
  waits.OnIdle([&] {
    ran.push_back("first");
    if (ran.size() == 1) again = waits.Begin();
  });
  waits.OnIdle([&] { ran.push_back("second"); });
  waits.Begin().Release();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_TRUE(waits.Busy());
  again.Release();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "second"}));
}

TEST(MainWaitsTest, CloseTellsEveryPartOnceAndEndsIdleRuns) {
  MainWaits waits;
  int closes = 0, idles = 0;
  waits.OnClose([&] { ++closes; });
  waits.OnIdle([&] { ++idles; });
  MainWaits::Token t = waits.Begin();
  waits.Close();
  waits.Close();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(waits.Closed());
  t.Release();
  EXPECT_EQ(idles, 0);
}

}  // namespace
}  // namespace mirune
