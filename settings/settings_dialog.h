// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog formSettei "設定": edits the four poster details. It
// shows them as the poster details hold them, and its save writes them to
// the settings file and then into the poster details, which tell the
// windows that read them.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/passwordentry.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "core/layout.h"
#include "core/poster_settings.h"

namespace mirune {

class SettingsDialog : public Gtk::Window {
 public:
  // `app_dir` is the application directory, where mirune.ini lies.
  SettingsDialog(std::string app_dir, std::shared_ptr<PosterSettings> poster);
  ~SettingsDialog() override;
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

  // Shows the poster details in the boxes.
  void Form_Load();
  // Saves the four boxes with the fifth line as the file holds it at this
  // moment, puts them into the poster details, then closes. A box
  // holding a character the file's code page cannot hold (or a failing
  // write) is reported in the dialog, which saves nothing and stays open.
  void cmdSetteiClose_Click();
  // Closes without touching the file.
  void Command1_Click();

  const std::string& Kpath() const { return Kpath_; }

 private:
  // Writes the four variables and the file's own fifth line; on failure
  // says why in the message line and returns false.
  bool WriteSettingsFile();
  void BuildControls();
  void Describe();

  std::string Path_Name_;
  std::string Kpath_;
  std::u16string handle_, pass_, mail_, homepage_;
  std::shared_ptr<PosterSettings> poster_;

  Gtk::Fixed layout_;
  Gtk::Frame Frame1_;
  Gtk::Label Label8_, Label9_, Label10_, Label11_;
  Gtk::Entry txtName_, txtMail_, txtURL_;
  Gtk::PasswordEntry txtPWD_;
  Gtk::Button cmdSetteiClose_, Command1_;
  Gtk::Label message_;
  // Lays the dialog out again when the desktop's text DPI changes.
  FollowDesktopDpi follow_dpi_{*this};
};

}  // namespace mirune
