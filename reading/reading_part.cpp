// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/reading_part.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>

#include <cstdlib>
#include <string>

#include "common/file_write.h"
#include "common/utf.h"
#include "core/app_files.h"
#include "core/commands.h"
#include "core/gtk_text.h"
#include "core/layout.h"
#include "reading/read_log.h"
#include "reading/reply_form.h"
#include "reading/thread_address.h"

namespace mirune {

ReadingPart::~ReadingPart() {
  check_timer_.disconnect();
  ctx_.waits.Remove(close_listener_);
}

void ReadingPart::Build(Gtk::Fixed& fixed) {
  close_listener_ = ctx_.waits.OnClose([this] { DropCheck(); });
  commandMSGNoClear_.set_name("commandMSGNoClear");
  cmdShowSled_.set_name("cmdShowSled");
  // Small captions, so that each button keeps within its narrow place.
  commandMSGNoClear_.add_css_class("band");
  cmdShowSled_.add_css_class("band");
  cmdPost_.set_name("cmdPost");
  // Right of the thread-number box in the band between the panes.
  Place(fixed, commandMSGNoClear_, 10935, 7335, 480, 240);
  Place(fixed, cmdShowSled_, 11430, 7335, 465, 240);
  Place(fixed, cmdPost_, 12000, 3120, 1335, 375);
  BindCommand(ctx_.controls, cmdShowSled_, "show-thread", [this] { cmdShowSled_Click(); });
  BindCommand(ctx_.controls, commandMSGNoClear_, "clear-thread-number",
              [this] { commandMSGNoClear_Click(); });
  BindCommand(ctx_.controls, cmdPost_, "new-post", [this] { cmdPost_Click(); });
  if (ctx_.controls.WB1) {
    ctx_.controls.WB1->signal_title_change().connect([this] { WB1_TitleChange(); });
  }
  ConnectFormAnswers();
  // 「新着 N」 after まで既読です: the comments the reading aids marked new.
  lblNewComments_.set_name("lblNewComments");
  lblNewComments_.set_xalign(0);
  lblNewComments_.add_css_class("band");
  Place(fixed, lblNewComments_, 13620, 7575, 1035, 240);
  if (ctx_.controls.WB1) {
    ctx_.controls.WB1->signal_new_comments().connect([this](int n) { ShowNewCount(n); });
  }
  if (Gtk::Entry* box = ctx_.controls.textMSGNo) {
    auto keys = Gtk::EventControllerKey::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint, guint, Gdk::ModifierType) {
          textMSGNo_KeyPress();
          return false;  // the box edits as usual
        },
        false);
    box->add_controller(keys);
  }
}

void ReadingPart::WB1_NavigateComplete2() {
  if (ctx_.waits.ListWaits()) {
    g_debug("WB1 arrived at %s while the list waits; left to the list page's arrival",
            ToUtf8(ctx_.controls.WB1->LocationURL()).c_str());
    return;
  }
  title_follows_ = false;
  // A check still waiting belongs to the page WB1 has left.
  DropCheck();
  ShowNewCount(0);
  ctx_.controls.WB1->SetPreviousReadUpTo(0);
  TrackThread();
  DispatchLowerPane();
}

void ReadingPart::TrackThread() {
  MainState& s = ctx_.state;
  MainControls& c = ctx_.controls;
  const std::u16string url = c.WB1->LocationURL();
  if (url.find(ctx_.addresses.BbsBaseUrl) == std::u16string::npos) return;

  const ThreadAddress cut = CutThreadAddress(url);
  s.bbs_number = cut.thread_number;
  SetText(*c.textMSGNo, cut.thread_number);
  SetText(*c.txtAllComment, FromUtf8(std::to_string(cut.comment_count)));

  // A log that cannot be stored still shows the lookup's outcome.
  const ReadLogVisit visit =
      RecordThreadVisit(ReadLogPath(s.Path_Name, s.para0), cut.thread_number, cut.read_up_to);
  const LookupOutcome& out = visit.outcome;
  SetText(*c.txtLastCommentNo, out.read_before);
  // The reading aids mark what came after the previous visit's number.
  c.WB1->SetPreviousReadUpTo(std::atoi(ToUtf8(out.read_before).c_str()));
  if (out.kind != LookupOutcome::Kind::kFull) {
    SetText(*c.Text5, out.message);
    SetText(*c.Text6, FromUtf8(std::to_string(out.slot)));
    SetText(*c.Text7, out.slot_thread_before);
    SetText(*c.Text8, out.slot_count_before);
  }
}

void ReadingPart::DispatchLowerPane() {
  MainState& s = ctx_.state;
  BrowserPane& wb2 = *ctx_.controls.WB2;
  switch (ChooseLowerPaneRule(s.bbs_number, s.status)) {
    case LowerPaneRule::kHelpPage:
      wb2.Stop();
      s.status = PageOrigin::kOther;
      wb2.Navigate(ctx_.addresses.HomeBaseUrl + kHelpLowerPage);
      return;
    case LowerPaneRule::kAfterList:
      s.status = PageOrigin::kOther;
      return;
    case LowerPaneRule::kAfterRadio:
      wb2.Stop();
      s.status = PageOrigin::kOther;
      wb2.Navigate(ctx_.addresses.OtherProgrammeUrl);
      return;
    case LowerPaneRule::kReplyForm:
      StartReplyCheck();
      return;
  }
}

void ReadingPart::ShowTitle() {
  title_shown_ = TitleForUrlBox(ctx_.controls.WB1->LocationName());
  SetText(*ctx_.controls.textURL, title_shown_);
  title_follows_ = true;
}

// Only while nobody else (the list command's progress texts, say) has
// written the box since.
void ReadingPart::WB1_TitleChange() {
  if (title_follows_ && GetText(*ctx_.controls.textURL) == title_shown_) ShowTitle();
}

// The reply form's rule: the page's text, from the engine when it can give
// it, else fetched; then the reply form and the title.
void ReadingPart::StartReplyCheck() {
  const std::u16string url = ctx_.controls.WB1->LocationURL();
  check_token_ = ctx_.waits.Begin();
  const unsigned generation = ++generation_;
  std::weak_ptr<bool> alive = alive_;
  // The engine answers once the page has arrived whole; a page that never
  // does ends the check as a failed fetch would.
  check_timer_.disconnect();
  check_timer_ = Glib::signal_timeout().connect(
      [this, generation, url] {
        if (generation == generation_) {
          g_warning("reply form: %s has not finished loading in %lld ms; no reply form",
                    ToUtf8(url).c_str(), static_cast<long long>(check_limit_.count()));
          ++generation_;  // the engine's late answer is dropped
          FinishReplyCheck(url, std::nullopt);
        }
        return false;
      },
      static_cast<unsigned>(check_limit_.count()));
  ctx_.controls.WB1->MainResourceData(
      [this, alive, generation, url](std::optional<std::u16string> text) {
        if (alive.expired() || generation != generation_) return;
        check_timer_.disconnect();
        if (text || ctx_.controls.WB1->LocationURL() != url) {
          FinishReplyCheck(url, text);  // dropped there when WB1 has left
        } else {
          g_debug("reply form: the engine cannot give %s; fetching it", ToUtf8(url).c_str());
          FetchForCheck(generation, url);
        }
      });
}

void ReadingPart::FetchForCheck(unsigned generation, const std::u16string& url) {
  FetchHandle fetch =
      ctx_.fetch.Start(url, [this, generation, url](std::optional<std::u16string> page) {
        if (generation != generation_) return;
        if (!page) g_debug("reply form: the fetch of %s failed", ToUtf8(url).c_str());
        FinishReplyCheck(url, page);
      });
  if (fetch.Waiting()) fetch_ = std::move(fetch);
}

void ReadingPart::FinishReplyCheck(const std::u16string& url,
                                   const std::optional<std::u16string>& page) {
  if (ctx_.controls.WB1->LocationURL() != url) {
    g_debug("reply form: WB1 has left %s; its check is dropped", ToUtf8(url).c_str());
  } else {
    ShowReplyForm(page);
    ShowTitle();
  }
  check_token_.Release();
}

void ReadingPart::DropCheck() {
  ++generation_;
  check_timer_.disconnect();
  fetch_.Cancel();
  check_token_.Release();
}

// No text, or a page without the marker, leaves WB2 as it is.
void ReadingPart::ShowReplyForm(const std::optional<std::u16string>& page) {
  MainState& s = ctx_.state;
  if (!page || page->find(kReplyMarker) == std::u16string::npos) return;
  const std::string path = s.Path_Name + kReplyFormFileName;
  const PosterFields& poster = s.poster->fields();
  const ReplyFormValues values{ctx_.addresses.BbsBaseUrl,
                               s.para0,
                               s.bbs_number,
                               poster.handle,
                               poster.pass,
                               poster.mail,
                               poster.homepage};
  // The page holds the deletion password: owner-only. When it cannot be
  // written, WB2 still goes to the file and shows what it held before.
  const TextWriteResult written =
      WriteTextCp932(path, BuildReplyForm(values), FileMode::kOwnerOnly);
  if (written != TextWriteResult::kOk) {
    g_warning("reply form: %s is not rewritten (%s); WB2 shows what it held before", path.c_str(),
              WriteFailureText(written));
  }
  ctx_.controls.WB2->Navigate(FromUtf8(path));
}

// A pane that shows the answer to a form is never reloaded (that would post
// the form again); the band says so. A reply the BBS answered with a page
// is shown in place: the main pane fetches the thread again.
void ReadingPart::ConnectFormAnswers() {
  MainControls& c = ctx_.controls;
  for (BrowserPane* pane : {c.WB1, c.WB2}) {
    if (pane) pane->signal_resend_refused().connect([this] { SayNotResent(); });
  }
  if (c.WB2)
    c.WB2->signal_form_answered().connect([this](int status) { WB2_FormAnswered(status); });
}

void ReadingPart::SayNotResent() {
  if (!ctx_.controls.textURL) return;
  title_follows_ = false;
  SetText(*ctx_.controls.textURL, kNotResentText);
}

void ReadingPart::WB2_FormAnswered(int status) {
  if (status <= 0 || status >= 400) {
    g_debug("the BBS answered the form with status %d; the main pane stays", status);
    return;
  }
  BrowserPane& wb1 = *ctx_.controls.WB1;
  const std::u16string url = wb1.LocationURL();
  if (url.find(ctx_.addresses.BbsBaseUrl) == std::u16string::npos) return;
  // The user may have gone on to another page meanwhile (the address of a
  // load under way is already the new one): that navigation is not undone.
  if (CutThreadAddress(url).thread_number != ctx_.state.bbs_number) {
    g_debug("WB1 has gone on to %s; it is not reloaded", ToUtf8(url).c_str());
    return;
  }
  wb1.Refresh();
}

void ReadingPart::ShowNewCount(int n) {
  lblNewComments_.set_text(n > 0 ? "新着 " + std::to_string(n) : std::string());
}

void ReadingPart::cmdShowSled_Click() {
  ctx_.controls.WB1->Navigate(ctx_.addresses.BbsBaseUrl + u"hikoshima/" +
                              GetText(*ctx_.controls.textMSGNo) + u".html");
}

void ReadingPart::commandMSGNoClear_Click() { SetText(*ctx_.controls.textMSGNo, u""); }

void ReadingPart::textMSGNo_KeyPress() {}

void ReadingPart::cmdPost_Click() {
  MainControls& c = ctx_.controls;
  c.WB1->Navigate(ctx_.addresses.BbsBaseUrl + u"program/new_sl.php3?room_name=" + ctx_.state.para0);
  c.WB2->Navigate(ctx_.addresses.HomeBaseUrl + kHelpLowerPage);
  SetText(*c.txtAllComment, u"　");
  SetText(*c.txtLastCommentNo, u"　");
}

}  // namespace mirune
