// The settings dialog formSettei "設定": edits the four poster details of
// the settings file. It keeps its own copies of the five lines and talks to
// the main window only through the file.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

#include "core/layout.h"
#include "settings/settings_file.h"

namespace mirune {

class SettingsDialog : public Gtk::Window {
 public:
  // `app_dir` is the application directory, where mirune.ini lies.
  explicit SettingsDialog(std::string app_dir);
  ~SettingsDialog() override;
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

  // Reads the settings file into the dialog's variables and boxes. Lines
  // the file lacks show the start-up placeholders; a missing fifth line is
  // kept as the empty text.
  void Form_Load();
  // Saves the four boxes with the fifth line as read, then closes. A box
  // holding a character the file's code page cannot hold (or a failing
  // write) is reported in the dialog, which saves nothing and stays open.
  void cmdSetteiClose_Click();
  // Closes without touching the file.
  void Command1_Click();

  const std::string& Kpath() const { return Kpath_; }

 private:
  // Writes the five variables; on failure says why in the message line and
  // returns false.
  bool WriteSettingsFile();
  void BuildControls();

  std::string Path_Name_;
  std::string Kpath_;
  std::u16string handle_, pass_, mail_, homepage_, last_access_;
  // The file as the dialog read it: lines left as read are saved back byte
  // for byte.
  SettingsRead read_;

  Gtk::Fixed layout_;
  Gtk::Frame Frame1_;
  Gtk::Label Label8_, Label9_, Label10_, Label11_;
  Gtk::Entry txtName_, txtPWD_, txtMail_, txtURL_;
  Gtk::Button cmdSetteiClose_, Command1_;
  Gtk::Label message_;
  // Lays the dialog out again when the desktop's text DPI changes.
  FollowDesktopDpi follow_dpi_{*this};
};

}  // namespace mirune
