// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's reply form with its aids, in the real window: the
// characters the BBS cannot store named before sending, drafts kept per
// thread (through a kill -9) and dropped once posted, and a hostile BBS page
// that tries to reach the reader.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/reading/aids_e2e_fixture.h"

extern char** environ;

namespace mirune::aids_e2e {
namespace {

TEST_F(ReadingAidsE2e, UnencodableCharactersAreNamedBeforeSending) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  Type("絵文字😀と①と𠮷");
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  const std::string alert = "document.querySelector('[role=alert]')";
  ASSERT_TRUE(WaitFor([&] { return EvalOr(wb2_, alert + " !== null") == "true"; }, kTimeout));
  const std::string said = EvalOr(wb2_, alert + ".textContent");
  EXPECT_NE(said.find("😀"), std::string::npos) << said;
  EXPECT_NE(said.find("𠮷"), std::string::npos) << said;
  EXPECT_EQ(said.find("①"), std::string::npos) << said;  // CP932 holds it
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(bbs_.posts(), 0);
  // 修正する: nothing sent, the text stays for editing.
  ASSERT_TRUE(Eval(wb2_,
                   "[...document.querySelectorAll('[role=alert] button')].find(b => "
                   "b.textContent === '修正する').click(); 1"));
  EXPECT_EQ(EvalOr(wb2_, alert + " === null"), "true");
  EXPECT_EQ(bbs_.posts(), 0);
  // このまま送信: sent as the engine sends it.
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  ASSERT_TRUE(WaitFor([&] { return EvalOr(wb2_, alert + " !== null") == "true"; }, kTimeout));
  ASSERT_TRUE(Eval(wb2_,
                   "[...document.querySelectorAll('[role=alert] button')].find(b => "
                   "b.textContent === 'このまま送信').click(); 1"));
  EXPECT_TRUE(WaitFor([&] { return bbs_.posts() == 1; }, kTimeout));
  // The answer came: the main pane shows the thread again, the lower pane
  // its form.
  ASSERT_TRUE(
      WaitFor([&] { return Idle(wb1_, "200001_30.html") && Idle(wb2_, "comment.htm"); }, kTimeout));
  // A text CP932 holds goes without a word.
  OpenThread("/hikoshima/200002_4.html");
  Type("普通の文①");
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  EXPECT_TRUE(WaitFor([&] { return bbs_.posts() == 2; }, kTimeout));
}

TEST_F(ReadingAidsE2e, DraftsAreKeptPerThreadAndDroppedWhenPosted) {
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  const auto typed = std::chrono::steady_clock::now();
  Type("書きかけの返信");
  const fs::path drafts = dir_ / "drafts.ini";
  ASSERT_TRUE(WaitFor([&] { return FileText(drafts).find("書きかけの返信") != std::string::npos; },
                      std::chrono::seconds(5)));
  EXPECT_LE(std::chrono::steady_clock::now() - typed, std::chrono::seconds(1));
  struct stat st {};
  ASSERT_EQ(stat(drafts.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Another thread's form is empty; back to the first, the text is there.
  OpenThread("/hikoshima/200002_4.html");
  testing::Pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(FormHolds(""));
  OpenThread("/hikoshima/200001_30.html");
  EXPECT_TRUE(WaitFor([&] { return FormHolds("書きかけの返信"); }, kTimeout));

  // Posted and answered with a page: the draft is gone.
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  ASSERT_TRUE(WaitFor([&] { return bbs_.posts() == 1; }, kTimeout));
  EXPECT_TRUE(
      WaitFor([&] { return FileText(drafts).find("書きかけ") == std::string::npos; }, kTimeout));
  ASSERT_TRUE(WaitFor([&] { return Idle(wb2_, "comment.htm"); }, kTimeout));
  testing::Pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(FormHolds(""));
}

TEST_F(ReadingAidsE2e, ADraftStaysWhenTheBbsRefusesTheReply) {
  bbs_.set_post_status(500);
  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  Type("断られる返信");
  const fs::path drafts = dir_ / "drafts.ini";
  ASSERT_TRUE(WaitFor([&] { return FileText(drafts).find("断られる返信") != std::string::npos; },
                      std::chrono::seconds(5)));
  ASSERT_TRUE(Eval(wb2_, "document.querySelector('input[type=submit]').click(); 1"));
  ASSERT_TRUE(WaitFor([&] { return bbs_.posts() == 1 && Idle(wb2_, "comment.php3"); }, kTimeout));
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_NE(FileText(drafts).find("断られる返信"), std::string::npos);
  // The main pane stays: nothing was posted.
  EXPECT_TRUE(Idle(wb2_, "comment.php3"));
}

// The child of the next test: types a draft and waits to be killed.
TEST_F(ReadingAidsE2e, DraftChild) {
  if (!getenv(kChildDirVar)) GTEST_SKIP() << "run by DraftsSurviveAKill only";
  base_override_ = FromUtf8(getenv(kChildBaseVar));
  Open(base_override_);
  OpenThread("/hikoshima/200001_30.html");
  Type("強制終了の前に書いた文");
  testing::Pump(std::chrono::seconds(60));
}

TEST_F(ReadingAidsE2e, DraftsSurviveAKill) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string dir_var = std::string(kChildDirVar) + "=" + dir_.string();
  const std::string base_var = std::string(kChildBaseVar) + "=" + ToUtf8(bbs_.base());
  std::vector<std::string> env_text = {dir_var, base_var};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string filter = "--gtest_filter=ReadingAidsE2e.DraftChild";
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execve(self.c_str(), argv, env.data());
    _exit(127);
  }
  const fs::path drafts = dir_ / "drafts.ini";
  const bool written =
      WaitFor([&] { return FileText(drafts).find("強制終了の前に書いた文") != std::string::npos; },
              std::chrono::seconds(60));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(written);
  EXPECT_TRUE(WIFSIGNALED(status));

  Open(bbs_.base());
  OpenThread("/hikoshima/200001_30.html");
  EXPECT_TRUE(WaitFor([&] { return FormHolds("強制終了の前に書いた文"); }, kTimeout));
}

TEST_F(ReadingAidsE2e, AHostilePageCannotReachTheReader) {
  Open(bbs_.base());
  ReadingAidsHome* home = window_->aids_home();
  ASSERT_TRUE(home->mute().Add("既存の語"));
  home->drafts().Put("hikoshima", "200001", "守られる下書き", 1);
  const std::string mute_before = FileText(dir_ / "mute.ini");
  const std::string drafts_before = FileText(dir_ / "drafts.ini");
  bbs_.set_hostile_page(
      u"<html><head><title>hostile</title></head><body><p>投稿番号 1 攻撃</p><p>投稿番号 2 "
      u">>1</p><form id=\"f\" method=\"POST\" action=\"program/comment.php3\">"
      u"<input name=\"room_name\" value=\"hikoshima\"><input name=\"num\" value=\"200001\">"
      u"</form><script>"
      u"const r = [typeof window.miruneAids, typeof MIRUNE_AIDS_CONFIG];"
      u"const h = window.webkit && window.webkit.messageHandlers;"
      u"r.push(h && h.miruneAids ? 'handler' : 'nohandler');"
      u"for (const m of [{kind:'draftPut', room:'hikoshima', thread:'200001', text:'forged'},"
      u" {kind:'submit', room:'hikoshima', thread:'200001'}, {kind:'draftGet', room:'hikoshima',"
      u" thread:'200001'}]) { try { h.miruneAids.postMessage(m); r.push('sent'); }"
      u" catch (e) { r.push('threw'); } }"
      u"document.title = 'hostile:' + r.join(',');"
      u"window.addEventListener('load', () => setTimeout(() => document.getElementById('f')"
      u".submit(), 300));"
      u"</script></body></html>");
  window_->controls().WB1->Navigate(bbs_.url("/hostile.html"));
  ASSERT_TRUE(
      WaitFor([&] { return EvalOr(wb1_, "document.title").rfind("hostile:", 0) == 0; }, kTimeout));
  EXPECT_EQ(EvalOr(wb1_, "document.title"),
            "hostile:undefined,undefined,nohandler,threw,threw,threw");
  // The page then posts a form itself, as if a reply had been sent: the
  // answer comes, and no draft is dropped.
  ASSERT_TRUE(WaitFor([&] { return bbs_.posts() == 1; }, kTimeout));
  ASSERT_TRUE(WaitFor([&] { return Idle(wb1_, "comment.php3"); }, kTimeout));
  testing::Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(FileText(dir_ / "mute.ini"), mute_before);
  EXPECT_EQ(FileText(dir_ / "drafts.ini"), drafts_before);
  EXPECT_EQ(home->drafts().Get("hikoshima", "200001"), "守られる下書き");
}

}  // namespace
}  // namespace mirune::aids_e2e
