// SPDX-License-Identifier: GPL-3.0-or-later
// The board the demo BBS starts with: four threads in every room, numbered
// from 200001 room by room in the order of kRooms (mono 200001-200004,
// ube 200005-200008, ..., hikoshima 200021-200024, heike 200025-200028,
// hofu 200029-200032), with dates relative to `now`:
//   1st thread: comments 9, 7 and 3 days ago
//   2nd thread: comments 2 days ago and twice yesterday
//   3rd thread: a comment yesterday and two today
//   4th thread: two comments today
// except heike, which has nothing today (its 3rd and 4th threads end
// yesterday). Today's comments lie between midnight and `now`.
#pragma once

#include "common/datetime.h"
#include "tools/demo_bbs/bbs_store.h"

namespace mirune::demo_bbs {

void SeedStore(BbsStore& store, const DateTime& now);

// Long threads for trying the reading aids (demo_bbs --long-threads), added
// after the seed board, in hikoshima, with comments from twelve to ten days
// before `now`: "長いスレッド（1000コメント）" of 1,000 comments, 300 of
// them answering an earlier one with ">>N" (a few with ">>N-M"), and 20
// holding the word kLongThreadMuteWord; and "30コメントのスレッド" of 30.
inline constexpr char16_t kLongThreadMuteWord[] = u"見本のNGワード";
void SeedLongThreads(BbsStore& store, const DateTime& now);

}  // namespace mirune::demo_bbs
