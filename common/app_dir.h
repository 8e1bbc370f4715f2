// SPDX-License-Identifier: GPL-3.0-or-later
// The application directory: the folder of the executable, ending in "/".
#pragma once

#include <string>

namespace mirune {

// Appends "/" unless the text already ends in one (the root "/" stays "/").
std::string WithTrailingSlash(std::string dir);

// The directory of the running executable, ending in "/".
std::string ExecutableDir();

}  // namespace mirune
