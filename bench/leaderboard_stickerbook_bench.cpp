// The leaderboard panel's rows built from a board of 100 records with their metadata (names, the
// second line, the icon's name, the value by unit, the player's own row), and the sticker book's
// summary of an album of 40 pictures of 16 pieces (every reward once, highest tier first) with the
// album's claim share.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/game_database.hpp"
#include "data/sticker_book_data_container.hpp"
#include "event/leaderboard/leaderboard_panel.hpp"
#include "event/stickerbook/sticker_book_panel.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"

namespace {

using namespace Lumaville;

void BM_LeaderboardPanelBuildRows(benchmark::State& state) {
  std::vector<lv::services::gameserver::LeaderboardRecord> records(100);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].OwnerId = "user-" + std::to_string(i);
    records[i].Username = "Player" + std::to_string(i);
    // Scores fall by 997 per place, from 1,000,000 for rank 1 to 901,297 for rank 100, so the
    // records are already in rank order without ties.
    records[i].Score = 1'000'000 - static_cast<std::int64_t>(i) * 997;
    records[i].Rank = static_cast<std::int64_t>(i) + 1;
    // The gender is written as a bare number from 0 to 2; record 4 gets 1.
    records[i].Metadata = R"({"career":"career_chef","gender":)" + std::to_string(i % 3) + "}";
  }
  LeaderboardPanel::OwnerContext owner;
  // This is the owner id of records[57], rank 58 with score 943,171, so the board contains the
  // player's own row.
  owner.userId = "user-57";
  owner.displayName = "Me";
  const NakamaLeaderboard board{"rank_level", "Levels", "The highest levels", "Score", 1};
  const LeaderboardItem::ProfileCallback onProfile = [](const std::string&, const std::string&) {};
  for (auto _ : state) {
    // Declared inside the loop so that no index from the previous pass remains.
    std::optional<std::size_t> mine;
    std::vector<LeaderboardItemData> rows = LeaderboardPanel::BuildRows(records, board, owner, mine, onProfile);
    // The pointer goes into rows, so rows must stay alive and unchanged during the call; when no
    // own row was found, null is passed instead.
    LeaderboardItemData own = LeaderboardPanel::OwnerRow(mine ? &rows[*mine] : nullptr, board, owner, false);
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(own);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_LeaderboardPanelBuildRows);

// An album "big" of 40 pictures, each of 16 pieces with a normal and a premium reward.
std::string BigAlbum() {
  namespace json = boost::json;
  json::object images;
  json::object pieces;
  for (int p = 0; p < 40; ++p) {
    const std::string imageId = "img" + std::to_string(p);
    // The normal reward is the same for each picture, while the premium item differs, from it0 to
    // it39.
    images[imageId] = json::object{{"bookId", "big"},
                                   {"imageId", imageId},
                                   {"normalRewards", json::array{json::object{{"rewardClass", "currency"}, {"itemId", "currency01"}, {"amount", 10}}}},
                                   {"premiumRewards", json::array{json::object{{"rewardClass", "item"}, {"itemId", "it" + std::to_string(p)}, {"amount", 1}}}}};
    for (int q = 0; q < 16; ++q) {
      const std::string pieceId = imageId + "_" + std::to_string(q);
      // Normal items pc0 to pc15 recur in each picture, but p * 16 + q makes premium items unique:
      // picture 2, piece 3 gives pp35. With the picture rewards, the album lists 1,360 rewards, of
      // which 697 are distinct, so the summary has many repeats to merge. pieceNo counts from 1
      // although the id suffix counts from 0.
      pieces[pieceId] = json::object{
          {"imageId", imageId}, {"pieceId", pieceId}, {"pieceNo", q + 1},
          {"normalRewards", json::array{json::object{{"rewardClass", "item"}, {"itemId", "pc" + std::to_string(q)}, {"amount", 1}}}},
          {"premiumRewards", json::array{json::object{{"rewardClass", "item"}, {"itemId", "pp" + std::to_string(p * 16 + q)}, {"amount", 1}}}},
          {"requestId", "it"}, {"requestType", "item"}, {"requestAmount", 5}};
    }
  }
  // The key and bookId must match the "big" that the pictures name and the benchmark asks for.
  json::object books{{"big", json::object{{"bookId", "big"}, {"coverImageId", "img0"}, {"startAt", "2024-01-01T00:00:00+07:00"},
                                          {"endAt", "2099-12-31T23:59:59+07:00"}}}};
  return json::serialize(json::object{{"books", books}, {"images", images}, {"pieces", pieces}});
}

void BM_StickerBookSummary(benchmark::State& state) {
  StickerBookDataContainer& books = GameDatabase::Instance().StickerBookDataContainer();
  // Building and parsing the album happen once, outside the timing. This must come before the
  // loop, since RewardPreview receives nothing but the album's id.
  books.ReadStorageData(lv::json::Parse<StickerBookStorageData>(BigAlbum()));
  // Left as constructed, so the claim share is computed for a player with no progress filled in.
  StickerBookActivityInfo progress;
  for (auto _ : state) {
    std::vector<BaseReward> rewards = StickerBookSummarySubPanel::RewardPreview("big");
    const std::int32_t share = StickerBookRules::GetClaimProgression("big", books, progress);
    benchmark::DoNotOptimize(rewards.data());
    benchmark::DoNotOptimize(share);
  }
  // Counts pieces, 640 per pass; the factors must follow the loop limits in BigAlbum.
  state.SetItemsProcessed(state.iterations() * 40 * 16);
}
BENCHMARK(BM_StickerBookSummary);

}  // namespace
