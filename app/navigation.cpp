// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/navigation.h"

#include "app/progress.h"
#include "core/app_files.h"
#include "core/gtk_text.h"

namespace mirune {
namespace {

// The thread boxes are blanked with one blank, not emptied.
constexpr char16_t kBlank[] = u" ";

}  // namespace

void NavigationCommands::commandBack_Click() {
  MainControls& c = ctx_.controls;
  // WB2 is moved only after WB1 has moved, and the boxes are blanked only when both panes moved.
  // If WB1 moved but WB2 could not, the boxes keep their text.
  if (!c.WB1->GoBack()) return;
  if (!c.WB2->GoBack()) return;
  SetText(*c.textMSGNo, kBlank);
  SetText(*c.txtLastCommentNo, kBlank);
  SetText(*c.txtAllComment, kBlank);
}

void NavigationCommands::commandForward_Click() {
  MainControls& c = ctx_.controls;
  if (!c.WB1->GoForward()) return;
  if (!c.WB2->GoForward()) return;
  // Forward blanks only the comment-count box; the thread-number and read-up-to boxes keep their
  // values.
  SetText(*c.txtAllComment, kBlank);
}

void NavigationCommands::commandUpdate_Click() {
  MainControls& c = ctx_.controls;
  // Refresh has no result checked, so both panes always reload and the count box is always
  // blanked.
  c.WB1->Refresh();
  c.WB2->Refresh();
  SetText(*c.txtAllComment, kBlank);
}

void NavigationCommands::commandStop_Click() {
  ctx_.controls.WB1->Stop();
  ctx_.controls.WB2->Stop();
}

void NavigationCommands::commandCT_Click() {
  ctx_.controls.WB1->Navigate(ctx_.addresses.BbsBaseUrl);
  ctx_.controls.WB2->Navigate(ctx_.addresses.HomeBaseUrl + kHelpLowerPage);
}

void NavigationCommands::commandHowtouse_Click() {
  // WB2 is made visible before the help index loads into it.
  ctx_.controls.WB2->SetVisible(true);
  ctx_.controls.WB2->Navigate(ctx_.addresses.HomeBaseUrl + kHelpIndexPage);
}

void NavigationCommands::commandChat2_Click() {
  ctx_.controls.WB1->Navigate(ctx_.addresses.HomeBaseUrl + kHelpChatPage);
  ctx_.controls.WB2->Navigate(ctx_.addresses.HomeBaseUrl + kBlankPage);
}

void NavigationCommands::commandSearch_Click() {
  ctx_.controls.WB1->Navigate(ctx_.addresses.SearchHelperUrl + kSearchPage);
  ctx_.controls.WB2->Navigate(ctx_.addresses.SearchHelperUrl + kBlankPage);
}

void NavigationCommands::WB1_ProgressChange(std::int32_t progress, std::int32_t progress_max) {
  // ProgressPercent gives 0 to 99, so the bar never fills completely. For example, 50 of 200 gives
  // 25, which becomes a fraction of 0.25.
  ctx_.controls.ProgressBar1->set_fraction(ProgressPercent(progress, progress_max) / 100.0);
}

}  // namespace mirune
