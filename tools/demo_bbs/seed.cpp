// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/seed.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/demo_bbs/civil_time.h"

namespace mirune::demo_bbs {

namespace {

// Titles are taken by thread index, lines by a formula over room, thread and comment index.
struct RoomSeed {
  const char16_t* titles[4];
  const char16_t* lines[6];
};

// Entry r seeds room r of kRooms, so the order here follows kRooms.
const RoomSeed kSeeds[] = {
    {{u"雑談スレッド その１", u"おすすめの本", u"今日の晩ごはん", u"週末の予定"},
     {u"こんにちは。雑談はこちらへどうぞ。", u"最近読んだ本がとても良かったです。",
      u"肉じゃがを作りました～", u"雨が降りそうですね。", u"①洗濯 ②買い物 ③昼寝",
      u"それはいいですね！"}},
    {{u"宇部の公園", u"ときわ公園の桜", u"新しいパン屋さん", u"宇部線のダイヤ"},
     {u"公園の池に白鳥がいました。", u"桜が満開です。", u"駅前にパン屋ができたそうです。",
      u"カレーパンがおいしい。", u"電車が少し遅れていました。", u"また行ってみます。"}},
    {{u"唐戸市場の話", u"関門トンネル人道", u"海峡の花火", u"ふぐの季節"},
     {u"朝の市場はにぎやかです。", u"歩いて九州へ渡りました。", u"今年の花火は何日でしたっけ？",
      u"ふく刺しが食べたい。", u"寒くなってきましたね。", u"私も行きたいです。"}},
    {{u"韓国語の勉強", u"釜山への船旅", u"おいしい韓国料理", u"ハングルの読み方"},
     {u"アンニョンハセヨ。", u"フェリーで一晩で着きます。", u"チヂミを焼きました。",
      u"文字の形が面白いですね。", u"少しずつ読めるようになりました。", u"がんばりましょう！"}},
    {{u"山陰本線の旅", u"ＳＬやまぐち号", u"駅弁の話", u"新しい車両"},
     {u"海沿いの景色がきれいです。", u"汽笛の音がいいですね。", u"ふく寿司の駅弁を買いました。",
      u"新型車両に乗りました。", u"時刻表を見るのが好きです。", u"写真を撮りに行きます。"}},
    {{u"彦島の天気", u"釣りの情報", u"彦島大橋", u"地元のお祭り"},
     {u"今日は晴れています。", u"アジがよく釣れました。", u"橋から見る夕日がきれいです。",
      u"お祭りの準備が始まりました。", u"風が強いので気をつけて。",
      u"「彦島」の歴史を調べています。"}},
    {{u"壇ノ浦の戦い", u"赤間神宮", u"平家の落人伝説", u"琵琶の音色"},
     {u"潮の流れが勝敗を分けたそうです。", u"先帝祭に行ってきました。",
      u"山奥の村に伝説が残っています。", u"「祇園精舎の鐘の声」", u"琵琶の演奏を聴きました。",
      u"もっと知りたいです。"}},
    {{u"防府天満宮", u"防府のおいしいもの", u"三田尻の港", u"自転車で散歩"},
     {u"受験の合格祈願に行きました。", u"天神鱧がおいしい季節です。", u"港の朝はすがすがしい。",
      u"自転車で海まで行きました。", u"梅が咲き始めました。", u"今度ご一緒しましょう。"}},
};

// Names are picked modulo 5, so this list's length matters.
const char16_t* const kNames[] = {u"ひこにゃん", u"もも", u"山口太郎", u"かもめ", u"名無しさん"};

// Day offsets of the comments of the four threads; heike's last two threads
// end yesterday.
const std::vector<int> kDays[4] = {{-9, -7, -3}, {-2, -1, -1}, {-1, 0, 0}, {0, 0}};
// Used for heike's third and fourth threads, so that room has nothing dated today.
const std::vector<int> kQuietDays[2] = {{-2, -1, -1}, {-2, -1}};

}  // namespace

void SeedStore(BbsStore& store, const DateTime& now) {
  const DateTime midnight{now.year, now.month, now.day, 0, 0, 0};
  const long long since_midnight = ToSeconds(now) - ToSeconds(midnight);
  int today_index = 0;  // today's comments are spread evenly before now
  // 28 comments fall on today: two each in the third and fourth threads of every room but heike.
  const int today_total = 2 * 7 + 2 * 7;
  for (std::size_t r = 0; r < kRooms.size(); ++r) {
    const bool quiet = kRooms[r] == "heike";
    for (int t = 0; t < 4; ++t) {
      const std::vector<int>& days = quiet && t >= 2 ? kQuietDays[t - 2] : kDays[t];
      std::optional<int> number;
      for (std::size_t c = 0; c < days.size(); ++c) {
        DateTime posted;
        if (days[c] == 0) {
          ++today_index;
          // Spacing today's comments by since_midnight/29 keeps them after midnight and before
          // now, in order; at 14:30 the gap is 1800 s, so the first lands at 00:30 and the 28th at
          // 14:00.
          posted = AddSeconds(midnight, since_midnight * today_index / (today_total + 1));
        } else {
          // Earlier comments get hour 9 + 3c + t and minute 7r + t: room 1, thread 0, comment 2 at
          // day -3 lands at 15:07 three days ago.
          const long long hour = 9 + 3 * static_cast<long long>(c) + t;
          posted = AddSeconds(midnight, 86400LL * days[c] + hour * 3600 + 60 * (7 * r + t));
        }
        // Mail and URL stay empty; names and lines cycle with room, thread and comment index.
        const PostInput input{kNames[(r + t + c) % 5], u"", u"",
                              kSeeds[r].lines[(t + 2 * c + r) % 6]};
        if (c == 0) {
          number = store.CreateThread(kRooms[r], kSeeds[r].titles[t], input, posted);
        } else if (number) {
          store.AddComment(kRooms[r], *number, input, posted);
        }
      }
    }
  }
}

namespace {

std::u16string Num16(int n) {
  std::u16string out;
  for (char c : std::to_string(n)) out += static_cast<char16_t>(c);
  return out;
}

// Comment i (from 1) of a long thread: three in ten answer an earlier
// comment, one in a hundred of those a run of five; one in fifty holds the
// mute word.
std::u16string LongComment(int i) {
  // Every long-thread comment draws on kSeeds[5]'s lines in turn.
  const RoomSeed& seed = kSeeds[5];
  std::u16string text = seed.lines[i % 6];
  const int tens = i % 10;
  if (tens == 3 || tens == 6 || tens == 9) {
    // Range replies fall on 53, 153 and so on: i=53 gives ">>47-51".
    if (i % 100 == 53) {
      text = u">>" + Num16(i - 6) + u"-" + Num16(i - 2) + u" まとめて返信します。\n" + text;
    } else {
      // Otherwise the reply points a few comments back, clamped to 1: i=3 gives ">>1", i=16 gives
      // ">>14".
      text = u">>" + Num16(std::max(1, i - 1 - i % 5)) + u" " + text;
    }
  }
  // Comments 25, 75, 125 and so on carry the mute word, twenty in a thousand.
  if (i % 50 == 25) text += u"（" + std::u16string(kLongThreadMuteWord) + u"）";
  return text;
}

void LongThread(BbsStore& store, const std::u16string& title, int comments, const DateTime& start) {
  std::optional<int> number;
  for (int i = 1; i <= comments; ++i) {
    // Comments are two minutes apart, the first two minutes after start, so 1000 of them span
    // about 33 hours.
    const DateTime posted = AddSeconds(start, 120LL * i);
    const PostInput input{kNames[i % 5], u"", u"", LongComment(i)};
    if (i == 1) {
      number = store.CreateThread("hikoshima", title, input, posted);
      // If the thread cannot be created, no comments are added.
      if (!number) return;
    } else {
      store.AddComment("hikoshima", *number, input, posted);
    }
  }
}

}  // namespace

void SeedLongThreads(BbsStore& store, const DateTime& now) {
  const DateTime midnight{now.year, now.month, now.day, 0, 0, 0};
  // Starts twelve days before today's midnight and, at two minutes a comment, ends some 33 hours
  // later.
  LongThread(store, u"長いスレッド（1000コメント）", 1000, AddSeconds(midnight, -12LL * 86400));
  // Thirty comments two minutes apart cover one hour, ten days before today's midnight.
  LongThread(store, u"30コメントのスレッド", 30, AddSeconds(midnight, -10LL * 86400));
}

}  // namespace mirune::demo_bbs
