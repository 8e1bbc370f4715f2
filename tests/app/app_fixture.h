// SPDX-License-Identifier: GPL-3.0-or-later
// A main window on fake panes, fetch, clock and clipboard, in a fresh
// application directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "common/cp932.h"
#include "tests/fakes/fakes.h"

namespace mirune::testing {

// Each test gets its own empty application directory under the system temp folder; Start builds
// the main window on the fixture's fakes, so a test writes the files it needs (settings, logs)
// before calling Start.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a counter raised by every SetUp keep the directories of parallel test
    // processes and of successive tests apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_app_" + std::to_string(getpid()) + "_" + std::to_string(++counter_));
    // Clearing first means a leftover folder from an earlier run with the same pid and counter
    // cannot leak files into this test.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    addresses_.BbsBaseUrl = u"http://bbs.test/";
    addresses_.HomeBaseUrl = u"file:///help/";
    addresses_.SearchHelperUrl = u"http://search.test/";
  }
  void TearDown() override {
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  MainWindow& Start() {
    // The window is destroyed before its directory is removed, and the error_code overload keeps a
    // failed removal from throwing out of TearDown.
    MainWindowOptions o;
    o.app_dir = dir_.string();
    o.addresses = addresses_;
    o.fetch = &fetch_;
    o.clock = &clock_;
    o.clipboard = &clipboard_;
    // Each pane the window asks for is a FakePane; the window receives the unique_ptr, and the
    // fixture keeps only a pointer under the pane's name for WB1 and WB2.
    o.make_pane = [this](const std::string& name) {
      auto pane = std::make_unique<FakePane>();
      panes_[name] = pane.get();
      return pane;
    };
    o.app = app_;
    o.notifications = notifications_;
    window_ = std::make_unique<MainWindow>(o);
    return *window_;
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Unlike path, this is the directory itself with the slash appended as text.
  std::string app_dir() const { return dir_.string() + "/"; }

  // Writes the settings file: the lines in CP932, each ended by CR LF.
  void WriteSettings(std::initializer_list<std::u16string> lines) {
    std::ofstream f(path("mirune.ini"), std::ios::binary | std::ios::trunc);
    for (const std::u16string& l : lines) f << EncodeCp932(l).bytes << "\r\n";
  }
  void WriteStandardSettings() {
    WriteSettings(
        {u"太郎", u"pw", u"taro@example.jp", u"http://taro.test/", u"2001/01/10 21:05:33"});
  }
  void CreateReadLog() {
    std::filesystem::create_directories(dir_ / "log");
    // Creates the log folder and an empty hikoshima.log in it.
    std::ofstream(path("log/hikoshima.log"), std::ios::binary) << "";
  }
  std::string ReadBytes(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  // at() throws when the window never asked for that pane, so a test fails loudly instead of using
  // a null pointer.
  FakePane& WB1() { return *panes_.at("WB1"); }
  FakePane& WB2() { return *panes_.at("WB2"); }

  std::filesystem::path dir_;
  Addresses addresses_;
  FakeFetch fetch_;
  // A fixed moment, later than the last access the standard settings hold.
  FakeClock clock_{DateTime{2001, 1, 20, 9, 5, 3}};
  FakeClipboard clipboard_;
  std::map<std::string, FakePane*> panes_;
  Glib::RefPtr<Gtk::Application> app_;
  NotificationSink* notifications_ = nullptr;  // null: the desktop's
  std::unique_ptr<MainWindow> window_;

 private:
  // Static, so each SetUp in the process draws a new number.
  static inline int counter_ = 0;
};

}  // namespace mirune::testing
