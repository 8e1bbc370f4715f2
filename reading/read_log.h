// SPDX-License-Identifier: GPL-3.0-or-later
// The per-room read log log/<room>.log: 100 slots, one line each, in CP932
// with CR LF. A line is the slot's thread number text, "," and its
// read-up-to count text; it is read back by position (characters 1-6 and up
// to three from character 8). A free slot holds the thread number "100000".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/app_files.h"  // ReadLogPath

namespace mirune {

inline constexpr int kReadLogSlots = 100;
inline constexpr char16_t kFreeSlotThread[] = u"100000";
inline constexpr char16_t kReadBeforeMessage[] = u"すでに読んだことのあるスレッドです";
inline constexpr char16_t kFirstReadMessage[] = u"初めて読むスレッドです";

struct ReadLog {
  std::array<std::u16string, kReadLogSlots> thread;  // thread number texts
  std::array<std::u16string, kReadLogSlots> count;   // read-up-to count texts
  // The slot a new thread takes when no slot is free (the eviction scan).
  int candidate = 0;
};

// The slots from the log's lines; only the first 100 count, and missing
// lines are free slots with the count "0". Runs the eviction scan: the
// floor starts at 30000; a slot whose thread number text is all digits and
// below the floor lowers it and becomes the candidate, a slot whose text is
// not all digits (or empty) becomes the candidate without touching the
// floor.
ReadLog ParseReadLog(const std::vector<std::u16string>& lines);

// The 100 lines, each "thread,count" and CR LF.
std::u16string SerializeReadLog(const ReadLog& log);

// What a lookup found. For a full log (kFull) the window's status boxes
// keep their texts.
struct LookupOutcome {
  enum class Kind { kReadBefore, kFirstRead, kFull } kind = Kind::kFull;
  int slot = 0;  // the slot that was written
  // kReadBeforeMessage or kFirstReadMessage; empty for kFull.
  std::u16string message;
  // The slot's thread number and count texts before this visit; empty for
  // kFull.
  std::u16string slot_thread_before, slot_count_before;
  // The count read up to on the previous visit: the slot's count text when
  // the thread was read before, "0" otherwise.
  std::u16string read_before = u"0";
};

// Looks the thread up slot by slot (a: same thread number, b: a free slot;
// slot 99 decides in any case, c: the candidate is overwritten) and records
// the new read-up-to number in the slot.
LookupOutcome LookUpThread(ReadLog& log, const std::u16string& thread_number, int read_up_to);

struct ReadLogVisit {
  LookupOutcome outcome;
  // False when the log could not be stored: an existing log that could not
  // be read (left untouched), a thread number CP932 cannot hold, or a
  // failed write.
  bool stored = false;
};

// The whole lookup on the file: reads the log (a missing log counts as all
// free), looks the thread up and rewrites all 100 lines, creating the log
// folder when needed.
ReadLogVisit RecordThreadVisit(const std::string& log_path, const std::u16string& thread_number,
                               int read_up_to);

}  // namespace mirune
