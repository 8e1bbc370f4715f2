// SPDX-License-Identifier: GPL-3.0-or-later
// A main window's shared controls and state, built from real GTK widgets and
// fake seams, for testing one part of the window on its own.
#pragma once

#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/app_dir.h"
#include "common/utf.h"
#include "core/config.h"
#include "core/main_state.h"
#include "tests/fakes/fakes.h"

namespace mirune::testing {

// Builds a main window's shared state out of real widgets and fakes; context() bundles the members
// into a PartContext, building a new one from the same members on each call.
class MainFixture {
 public:
  // `app_dir` is created fresh (and removed again) when not empty.
  explicit MainFixture(const std::string& tag = "part") {
    // The tag, the process id and a process-wide counter make each fixture's directory distinct,
    // e.g. mirune_part_4242_1 and then mirune_part_4242_2 within one run.
    dir_ = std::filesystem::temp_directory_path() /
           ("mirune_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter()));
    // Clears anything left at that path by an earlier run with the same process id and count, so
    // the test starts from an empty directory.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // path() joins names onto Path_Name by plain concatenation, so it relies on the trailing slash
    // added here.
    state.Path_Name = WithTrailingSlash(dir_.string());

    addresses.BbsBaseUrl = u"http://bbs.test/";
    addresses.HomeBaseUrl = u"file:///help/";
    addresses.SearchHelperUrl = u"http://search.test/";
    addresses.RadioBaseUrl = u"http://radio.test/";
    for (int d = 0; d < 10; ++d) {
      addresses.StationPlaylistUrl[d] =
          u"http://radio.test/ram/" + std::u16string(1, u'0' + d) + u".ram";
      addresses.ProgrammeNames[d] = u"番組" + std::u16string(1, u'0' + d);
    }
    addresses.ProgrammeSiteUrl = u"http://radio.test/programme/";
    addresses.OtherStationTopUrl = u"http://other.test/";
    addresses.OtherProgrammeUrl = u"http://other.test/listen.html";
    addresses.HostTopUrl = u"http://host.test/";
    addresses.HostPlaylistUrl = u"http://host.test/show.ram";
    addresses.OtherProgrammeName = u"よその番組";
    addresses.HostName = u"ホストさん";
    addresses.HostProgrammeTitle = u"ホストの番組";

    window.set_child(fixed);
    controls.actions = Gio::SimpleActionGroup::create();
    window.insert_action_group("win", controls.actions);
    controls.window = &window;
    controls.fixed = &fixed;
    controls.WB1 = &WB1;
    controls.WB2 = &WB2;
    controls.WBtmp = &WBtmp;
    // Each control slot receives a new Entry owned by entries_, so the control pointers stay valid
    // for the fixture's lifetime.
    Gtk::Entry** entries[] = {&controls.textURL,       &controls.textMSGNo,
                              &controls.txtAllComment, &controls.txtLastCommentNo,
                              &controls.textIP,        &controls.textLast_Access,
                              &controls.Text5,         &controls.Text6,
                              &controls.Text7,         &controls.Text8,
                              &controls.txtTmp};
    for (Gtk::Entry** e : entries) {
      entries_.push_back(std::make_unique<Gtk::Entry>());
      *e = entries_.back().get();
      fixed.put(**e, 0, 0);
    }
    controls.ProgressBar1 = &progress;
    fixed.put(progress, 0, 0);
    // Each room gets two boxes, shpChk and Shape; only the kHikoshima Shape starts light cyan, and
    // para0 below also names hikoshima.
    for (int i = 0; i < kRoomCount; ++i) {
      boxes_.push_back(std::make_unique<ColorBox>(kDarkBlue));
      controls.shpChk[i] = boxes_.back().get();
      boxes_.push_back(std::make_unique<ColorBox>(i == kHikoshima ? kLightCyan : kDarkBlue));
      controls.Shape[i] = boxes_.back().get();
      fixed.put(*controls.shpChk[i], 0, 0);
      fixed.put(*controls.Shape[i], 0, 0);
    }
    state.para0 = u"hikoshima";
    state.para2 = addresses.BbsBaseUrl + u"hikoshima/";
  }
  ~MainFixture() {
    window.close();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }

  PartContext context() {
    return PartContext{state, controls, addresses, fetch, waits, clock, clipboard, {}};
  }
  std::string path(const std::string& name) const { return state.Path_Name + name; }

  MainState state;
  MainControls controls;
  Addresses addresses;
  FakePane WB1, WB2, WBtmp;
  FakeFetch fetch;
  MainWaits waits;
  FakeClock clock;
  FakeClipboard clipboard;
  Gtk::Window window;
  Gtk::Fixed fixed;
  Gtk::ProgressBar progress;

 private:
  // The static counter is shared by every fixture in the process, and the pre-increment makes the
  // first one 1.
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_;
  std::vector<std::unique_ptr<Gtk::Entry>> entries_;
  std::vector<std::unique_ptr<ColorBox>> boxes_;
};

}  // namespace mirune::testing
