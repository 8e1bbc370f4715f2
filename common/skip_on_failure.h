// Handlers whose failure policy is skip-and-continue (the list command after
// its first steps, the update check) run each step through here: a step that
// fails is skipped and nothing is reported.
#pragma once

#include <exception>
#include <utility>

namespace mirune {

template <typename Step>
void SkipOnFailure(Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const std::exception&) {  // Glib::Error included
  }
}

}  // namespace mirune
