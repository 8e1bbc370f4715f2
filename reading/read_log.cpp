// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/read_log.h"

#include <filesystem>
#include <system_error>

#include "common/cp932.h"
#include "common/datetime.h"
#include "common/file_write.h"
#include "common/text_lines.h"
#include "common/utf.h"

namespace mirune {
namespace {

// Only thread numbers below this can become the candidate by value, so the free-slot text "100000"
// never does; if no slot qualifies, the candidate stays slot 0.
constexpr long kEvictionFloorStart = 30000;

bool AllDigits(const std::u16string& text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// Callers pass only all-digit text of at most six characters, so the value stays at most 999999.
long DigitsValue(const std::u16string& text) {  // at most six digits
  long value = 0;
  for (char16_t c : text) value = value * 10 + (c - u'0');
  return value;
}

std::u16string Decimal(int n) { return FromUtf8(std::to_string(n)); }

}  // namespace

ReadLog ParseReadLog(const std::vector<std::u16string>& lines) {
  ReadLog log;
  long floor = kEvictionFloorStart;  // fits 16 bits: it only ever goes down
  for (int k = 0; k < kReadLogSlots; ++k) {
    if (static_cast<std::size_t>(k) < lines.size()) {
      // By the header's positions, the line "123456,78" gives the thread "123456" and the count
      // "78".
      log.thread[k] = Mid(lines[k], 1, 6);
      log.count[k] = Mid(lines[k], 8, 3);
    } else {
      log.thread[k] = kFreeSlotThread;
      log.count[k] = u"0";
    }
    // Example: "12000", "25000", "abc" makes slot 0 the candidate with floor 12000; slot 1 is not
    // below it; slot 2 is not digits, so the candidate ends as 2.
    if (AllDigits(log.thread[k])) {
      const long value = DigitsValue(log.thread[k]);
      if (value < floor) {
        log.candidate = k;
        floor = value;
      }
    } else {
      log.candidate = k;
    }
  }
  return log;
}

std::u16string SerializeReadLog(const ReadLog& log) {
  std::u16string out;
  for (int k = 0; k < kReadLogSlots; ++k) {
    out += log.thread[k];
    out += u',';
    out += log.count[k];
    out += u"\r\n";
  }
  return out;
}

LookupOutcome LookUpThread(ReadLog& log, const std::u16string& thread_number, int read_up_to) {
  LookupOutcome out;
  for (int k = 0; k < kReadLogSlots; ++k) {
    // Slots are checked in order and the first free slot ends the search, so a thread recorded
    // after a free slot is reported as a first read there.
    if (log.thread[k] == thread_number) {
      out.kind = LookupOutcome::Kind::kReadBefore;
      out.slot = k;
      out.message = kReadBeforeMessage;
      out.slot_thread_before = log.thread[k];
      out.slot_count_before = log.count[k];
      out.read_before = log.count[k];
      log.count[k] = Decimal(read_up_to);
      return out;
    }
    if (log.thread[k] == kFreeSlotThread) {
      out.kind = LookupOutcome::Kind::kFirstRead;
      out.slot = k;
      out.message = kFirstReadMessage;
      out.slot_thread_before = kFreeSlotThread;
      out.slot_count_before = log.count[k];
      log.thread[k] = thread_number;
      log.count[k] = Decimal(read_up_to);
      return out;
    }
  }
  // For a full log, message and the before texts stay empty and read_before keeps "0".
  out.kind = LookupOutcome::Kind::kFull;
  out.slot = log.candidate;
  log.thread[log.candidate] = thread_number;
  log.count[log.candidate] = Decimal(read_up_to);
  return out;
}

ReadLogVisit RecordThreadVisit(const std::string& log_path, const std::u16string& thread_number,
                               int read_up_to) {
  std::optional<std::vector<std::u16string>> lines = ReadLinesCp932(log_path);
  std::error_code ec;
  // A log that is there but cannot be read is not replaced by a fresh one.
  const bool may_store = lines.has_value() || !std::filesystem::exists(log_path, ec);
  // An unreadable log parses as all free slots, but it is only looked up, never stored.
  ReadLog log = ParseReadLog(lines.value_or(std::vector<std::u16string>{}));
  ReadLogVisit visit;
  visit.outcome = LookUpThread(log, thread_number, read_up_to);
  if (!may_store) return visit;
  const std::string folder = std::filesystem::path(log_path).parent_path().string();
  // An empty folder means a bare file name, so no folder is created.
  if (!folder.empty() && !EnsureDirectory(folder)) return visit;
  // A byte of the log that did not decode goes back as "?", or that room's
  // log could never be written again.
  const std::u16string text = UndecodableAsQuestionMark(SerializeReadLog(log));
  visit.stored = WriteTextCp932(log_path, text) == TextWriteResult::kOk;
  return visit;
}

}  // namespace mirune
