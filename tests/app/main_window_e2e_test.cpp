// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on real WebKit panes: start-up shows the help pages, the
// main pane's notifications arrive, and a screenshot is saved.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/utf.h"
#include "core/config.h"
#include "core/gtk_text.h"
#include "platform/webkit_pane.h"
#include "tests/app/app_fixture.h"
#include "tests/app/e2e_util.h"
#include "tests/e2e_support/process_tree.h"

namespace mirune::testing {
namespace {

class MainWindowE2E : public AppTest {
 protected:
  MainWindow& StartReal() {
    addresses_.HomeBaseUrl = FileUri(MIRUNE_HELP_DIR);
    // The radio corner's captions as built, for the screenshot.
    const Addresses built = DefaultAddresses(app_dir());
    addresses_.ProgrammeNames = built.ProgrammeNames;
    addresses_.OtherProgrammeName = built.OtherProgrammeName;
    addresses_.HostName = built.HostName;
    addresses_.HostProgrammeTitle = built.HostProgrammeTitle;
    WriteStandardSettings();
    CreateReadLog();
    MainWindowOptions o;
    o.app_dir = dir_.string();
    o.addresses = addresses_;
    o.fetch = &fetch_;
    o.clock = &clock_;
    o.clipboard = &clipboard_;
    window_ = std::make_unique<MainWindow>(o);
    return *window_;
  }
};

TEST_F(MainWindowE2E, StartUpShowsTheHelpPagesInBothPanes) {
  MainWindow& w = StartReal();
  int completes = 0, best = 0;
  w.controls().WB1->signal_navigate_complete2().connect([&] { ++completes; });
  w.controls().WB1->signal_progress_change().connect([&](int32_t, int32_t) {
    best = std::max<int>(best, std::lround(w.controls().ProgressBar1->get_fraction() * 100));
  });
  w.present();
  BrowserPane& wb1 = *w.controls().WB1;
  BrowserPane& wb2 = *w.controls().WB2;
  ASSERT_TRUE(WaitFor([&] {
    return wb1.LocationName() == u"みるねの使い方" && wb2.LocationName() == u"みるね";
  })) << ToUtf8(wb1.LocationName())
      << " / " << ToUtf8(wb2.LocationName());
  EXPECT_EQ(wb1.LocationURL(), HelpPage("index.htm"));
  EXPECT_EQ(wb2.LocationURL(), HelpPage("index2.htm"));
  EXPECT_EQ(completes, 1);
  EXPECT_GT(best, 0);
  EXPECT_LE(best, 99);
  EXPECT_FALSE(w.controls().WBtmp->Visible());

  Pump(std::chrono::milliseconds(1500));  // let the pages paint
  std::string png = std::string(MIRUNE_SCREENSHOT_DIR) + "main_window.png";
  ASSERT_TRUE(SaveWindowPng(GTK_WIDGET(w.gobj()), png));
  std::printf("screenshot: %s\n", png.c_str());

  // The settings dialog as it opens.
  Click(w.button("cmdOpenSettei"));
  SettingsDialog* dialog = w.settings().dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitFor([&] { return dialog->get_width() > 0; }));
  Pump(std::chrono::milliseconds(500));
  const std::string dialog_png = std::string(MIRUNE_SCREENSHOT_DIR) + "settings_dialog.png";
  ASSERT_TRUE(SaveWindowPng(GTK_WIDGET(dialog->gobj()), dialog_png));
  std::printf("screenshot: %s\n", dialog_png.c_str());
  dialog->close();

  // The how-to command, a fixed-page button and back across the panes'
  // real histories (the lower pane also follows the main pane's arrivals).
  Click(w.button("commandHowtouse"));
  EXPECT_TRUE(WaitFor([&] { return wb2.LocationURL() == HelpPage("index.htm"); }));
  Click(w.button("commandChat2"));
  ASSERT_TRUE(WaitFor([&] { return completes == 2; }));
  EXPECT_EQ(wb1.LocationURL(), HelpPage("chat.htm"));
  Click(w.button("commandBack"));
  ASSERT_TRUE(WaitFor([&] { return completes == 3; }));
  EXPECT_EQ(wb1.LocationURL(), HelpPage("index.htm"));
}

// The light footprint: no accelerated compositing in any pane, and the three
// panes in one web process.
// A thread page of a BBS that is down: the main pane shows the reader's page
// saying so, and the band between the panes keeps what it showed (no thread
// number, counts or read-log entry from the failed address).
TEST_F(MainWindowE2E, FailedLoadShowsTheReadersPageAndTheBandKeepsItsTexts) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);  // nothing listens on this port now
  addresses_.BbsBaseUrl = FromUtf8("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/");
  MainWindow& w = StartReal();
  w.present();
  BrowserPane& wb1 = *w.controls().WB1;
  ASSERT_TRUE(WaitFor([&] { return wb1.LocationURL() == HelpPage("index.htm"); }));
  SetText(*w.controls().textMSGNo, u"123456");
  SetText(*w.controls().txtAllComment, u"7");
  SetText(*w.controls().txtLastCommentNo, u"5");
  const std::string log_before = ReadBytes("log/hikoshima.log");

  const std::u16string thread = addresses_.BbsBaseUrl + u"hikoshima/654321_9.html";
  wb1.Navigate(thread);
  ASSERT_TRUE(
      WaitFor([&] { return wb1.LocationName() == u"接続できません"; }, std::chrono::seconds(20)))
      << ToUtf8(wb1.LocationName());
  Pump(std::chrono::milliseconds(300));
  EXPECT_EQ(wb1.LocationURL(), thread);
  EXPECT_EQ(GetText(*w.controls().textMSGNo), u"123456");
  EXPECT_EQ(GetText(*w.controls().txtAllComment), u"7");
  EXPECT_EQ(GetText(*w.controls().txtLastCommentNo), u"5");
  EXPECT_EQ(w.state().bbs_number, u"");
  EXPECT_EQ(ReadBytes("log/hikoshima.log"), log_before);
  SaveWindowPng(GTK_WIDGET(w.gobj()),
                std::string(MIRUNE_SCREENSHOT_DIR) + "main_window_failed_load.png");
}

TEST_F(MainWindowE2E, PanesShareOneWebProcessWithoutCompositing) {
  MainWindow& w = StartReal();
  w.present();
  ASSERT_TRUE(WaitFor([&] {
    return w.controls().WB1->LocationName() == u"みるねの使い方" &&
           w.controls().WB2->LocationName() == u"みるね";
  }));
  w.controls().WBtmp->Navigate(HelpPage("white.htm"));
  Pump(std::chrono::milliseconds(500));
  for (BrowserPane* pane : {w.controls().WB1, w.controls().WB2, w.controls().WBtmp}) {
    auto* webkit = dynamic_cast<WebKitPane*>(pane);
    ASSERT_NE(webkit, nullptr);
    EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(
                  webkit_web_view_get_settings(webkit->view())),
              WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER)
        << webkit->name();
  }
  const std::vector<pid_t> tree = ProcessTree(getpid());
  EXPECT_EQ(CountByName(tree, "WebKitWebProcess"), 1);
  EXPECT_GT(TreePssKiB(getpid()), PssKiB(getpid()));
}

}  // namespace
}  // namespace mirune::testing
