// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's small state file, "state.ini" in the user's data folder: a
// UTF-8 key file of what the reader remembers between runs beside the
// settings file (the main pane's zoom). Never mirune.ini, which keeps its
// five lines.
#pragma once

#include <optional>
#include <string>

#include "core/app_files.h"

namespace mirune {

// The main pane's remembered zoom level in the state file of `data_dir`
// (which ends in "/"); nullopt when the file or the key is missing or
// unreadable.
std::optional<double> ReadMainPaneZoom(const std::string& data_dir);

// Writes the main pane's zoom level into the state file, keeping whatever
// else the file holds; the file is written whole. False on failure (logged).
bool WriteMainPaneZoom(const std::string& data_dir, double level);

}  // namespace mirune
