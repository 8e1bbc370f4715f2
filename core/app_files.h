// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the reader's own files and pages, each written here once:
// the files it keeps in its folder (the settings file, the list page, the
// reply form, the log folder with the read logs and the update log) and the
// help pages it opens. Paths are built from the folder (Path_Name, ending in
// "/") by the functions below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/utf.h"
#include "core/room_table.h"

namespace mirune {

// Files in the reader's folder. The UTF-16 forms are the same names as
// pane addresses and page names carry them.
inline constexpr char kSettingsFileName[] = "mirune.ini";
inline constexpr char kListPageFileName[] = "wb1.htm";
inline constexpr char16_t kListPageName[] = u"wb1.htm";
inline constexpr char kReplyFormFileName[] = "comment.htm";
inline constexpr char kLogFolderName[] = "log";
inline constexpr char kUpdateLogFileName[] = "update.log";
inline constexpr char kReadLogSuffix[] = ".log";  // log/<room>.log
// What the reader remembers beside the settings (the main pane's zoom), the
// mute list and the reply drafts: UTF-8 key files.
inline constexpr char kStateFileName[] = "state.ini";
inline constexpr char kMuteListFileName[] = "mute.ini";
inline constexpr char kDraftsFileName[] = "drafts.ini";
// The help pages' folder beside a portable copy's executable.
inline constexpr char kHelpFolderName[] = "help/";

// The help pages (under the configured HomeBaseUrl) and the search helper's
// pages (under SearchHelperUrl).
inline constexpr char16_t kHelpIndexPage[] = u"index.htm";
inline constexpr char16_t kHelpLowerPage[] = u"index2.htm";
inline constexpr char16_t kHelpFirstRunPage[] = u"firstrun.htm";  // a first start's lower pane
inline constexpr char16_t kHelpAfterListPage[] = u"wb2_default.htm";
inline constexpr char16_t kHelpWaitingPage[] = u"wait_hiko.htm";
inline constexpr char16_t kHelpChatPage[] = u"chat.htm";
inline constexpr char16_t kBlankPage[] = u"white.htm";
inline constexpr char16_t kSearchPage[] = u"search.htm";

namespace app_files_detail {
constexpr bool SameAscii(const char* a, const char16_t* b) {
  for (; *a || *b; ++a, ++b) {
    if (static_cast<char16_t>(*a) != *b) return false;
  }
  return true;
}
}  // namespace app_files_detail
static_assert(app_files_detail::SameAscii(kListPageFileName, kListPageName));

inline std::string SettingsFilePath(const std::string& path_name) {
  return path_name + kSettingsFileName;
}
inline std::string ListPagePath(const std::string& path_name) {
  return path_name + kListPageFileName;
}
inline std::string ReplyFormPath(const std::string& path_name) {
  return path_name + kReplyFormFileName;
}
inline std::string LogFolderPath(const std::string& path_name) {
  return path_name + kLogFolderName;
}
// log/<room>.log: the read log of one room.
inline std::string ReadLogPath(const std::string& path_name, std::u16string_view room) {
  return LogFolderPath(path_name) + "/" + ToUtf8(room) + kReadLogSuffix;
}
// log/update.log: the update watch's memory.
inline std::string UpdateLogPath(const std::string& path_name) {
  return LogFolderPath(path_name) + "/" + kUpdateLogFileName;
}

// Every file the reader writes in its folder.
inline std::vector<std::string> OwnFilePaths(const std::string& path_name) {
  std::vector<std::string> files = {SettingsFilePath(path_name), ReplyFormPath(path_name),
                                    ListPagePath(path_name),     UpdateLogPath(path_name),
                                    path_name + kStateFileName,  path_name + kMuteListFileName,
                                    path_name + kDraftsFileName};
  for (const RoomRow& room : kRoomTable) files.push_back(ReadLogPath(path_name, room.key));
  return files;
}

}  // namespace mirune
