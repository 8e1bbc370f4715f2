// SPDX-License-Identifier: GPL-3.0-or-later
// The configured addresses and the radio programme list. Defaults come from
// the build (CMake cache variables MIRUNE_*); tests pass their own.
#pragma once

#include <array>
#include <string>

namespace mirune {

struct Addresses {
  std::u16string BbsBaseUrl;       // scheme, host and a final "/"
  std::u16string HomeBaseUrl;      // the help pages, final "/"
  std::u16string SearchHelperUrl;  // search.htm and white.htm, final "/"

  // Radio corner.
  std::u16string RadioBaseUrl;
  std::array<std::u16string, 10> StationPlaylistUrl;  // by digit; 5 is unused
  std::u16string ProgrammeSiteUrl;
  std::u16string OtherStationTopUrl;
  std::u16string OtherProgrammeUrl;
  std::u16string HostTopUrl;
  std::u16string HostPlaylistUrl;

  // Programme names that go with the addresses.
  std::array<std::u16string, 10> ProgrammeNames;  // label beside button n; 5 unused
  std::u16string OtherProgrammeName;              // caption of Frame1
  std::u16string HostName;                        // caption of Frame2
  std::u16string HostProgrammeTitle;              // caption of cmdRadioLumo2
};

// The build's defaults; an empty home base means the help pages in
// `help_dir` (when empty: `app_dir` + "help/") as a file address.
Addresses DefaultAddresses(const std::string& app_dir, const std::string& help_dir = {});

// "file://" address of an absolute local path, percent-encoded as needed;
// empty (and a warning logged) for a relative one.
std::u16string FileUri(const std::string& path);

}  // namespace mirune
