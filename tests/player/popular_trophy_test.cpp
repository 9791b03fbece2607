// Popularity (icon choice, daily votes), trophies with their badge, and the unlockable frames.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "data/career_master_data_container.hpp"
#include "data/achievement_records.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_records.hpp"
#include "data/text_asset_loader.hpp"
#include "data/vip_data_container.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_social.hpp"
#include "player_fixture.hpp"
#include "social_fakes.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

using test::FakePresentation;
using test::FakeSocialServer;
using test::MetadataServer;

// Popularity steps at 10, 100 and 500 points.
class StepsLoader : public ITextAssetLoader {
 public:
  // The requested path is ignored, so while this loader is installed every text asset reads as the
  // same three steps.
  std::optional<std::string> LoadText(std::string_view) override {
    return std::string(R"([{"id": "pop_a", "point": 10}, {"id": "pop_b", "point": 100}, {"id": "pop_c", "point": 500}])");
  }
};

// Services, installed social objects, player server and navigator are static state that outlives a
// test, so they are reset both before and after each one. Tests drive the code through
// PlayerSocial and then read what the two fakes recorded.
class SocialFixture : public test::PlayerFixture {
 protected:
  // The base fixture goes first, then the resets, then the fakes, and only then Install and the
  // load of the steps. A derived fixture must call this before its own setup.
  void SetUp() override {
    PlayerFixture::SetUp();
    SocialServices::ResetForTests();
    PlayerSocial::ResetForTests();
    PlayerServer::ResetForTests();
    SceneNavigator::ResetForTests();
    server_ = std::make_shared<FakeSocialServer>();
    presentation_ = std::make_shared<FakePresentation>();
    SocialServices::SetServer(server_);
    PlayerSocial::Install();
    // The loader has to be in place before InitAsync below, because that load takes its step table
    // from it.
    TextAssets::SetLoader(std::make_shared<StepsLoader>());
    // The load is a task: its result may be read only after the loop has run it to completion,
    // which is why the completion is asserted first.
    auto load = GameDatabase::Instance().CharacterProfileDataContainer().InitAsync();
    ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, load));
    ASSERT_TRUE(load.GetResult());
  }

  // Undoes the setup from the outside in and leaves the base fixture for last, since the parts
  // built on it must go first.
  void TearDown() override {
    TextAssets::ResetForTests();
    ConfigStorage::SetReader(nullptr);
    Config::Reset();
    SocialServices::ResetForTests();
    PlayerSocial::ResetForTests();
    PlayerServer::ResetForTests();
    SceneNavigator::ResetForTests();
    PlayerFixture::TearDown();
  }

  // The server configuration with the given daily vote limit.
  void SetDailyLimit(int limit) {
    // Static because the reader lambda below captures nothing and may run after this function has
    // returned. A later call overwrites the text, so the reader serves the most recent limit.
    static std::string document;
    // The limit is spliced in as a bare number and the last two braces close "social" and the root
    // object; a limit of 5 ends the text with "popularDailyLimit": 5}}.
    document = R"({"player": {"staminaRegenDuration": "5m", "onsenStaminaRegenDuration": "1m",
                   "onsenStaminaRegenDurationVip": "30s", "bedStaminaRegenDuration": "2m"},
                   "social": {"popularDailyLimit": )" +
               std::to_string(limit) + "}}";
    ConfigStorage::SetReader([](std::string, std::string, std::string) {
      return lv::engine::FromResult(std::optional<std::string>(document));
    });
    // A failed ASSERT leaves only this helper, not the calling test, so the calling test would go
    // on with whatever configuration was there before.
    auto sync = Config::SyncServerConfig();
    ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, sync));
    ASSERT_TRUE(sync.GetResult());
    ASSERT_EQ(Config::PopularDailyLimit(), limit);
  }

  // Runs the loop until the task is done and hands out its result, rethrowing the task's error if
  // it has one. It uses EXPECT because ASSERT needs a void function. Tests that expect an error
  // call RunUntilCompleted themselves, so that GetResult can sit inside EXPECT_THROW.
  template <class T>
  T Run(lv::engine::Task<T>& task) {
    EXPECT_TRUE(lv::test::RunUntilCompleted(loop_, task));
    return task.GetResult();
  }

  // Shared with SocialServices, so a test can set the next answer here and afterwards read the
  // calls that arrived.
  std::shared_ptr<FakeSocialServer> server_;
  std::shared_ptr<FakePresentation> presentation_;
};

// ---- the pop icon

struct IconCase {
  const char* name;
  bool gameMaster;
  bool customerService;
  const char* metadataPop;
  float points;
  const char* icon;   // expected CurrentPopSpriteName
  const char* popId;  // expected currentPopId
};

// The icon and the step id are settled separately: the id follows the points in every case, while
// the icon is overridden by a role first and by the own choice second. A game master with 500
// points therefore shows icon_pop_gm but still has pop_c.
TEST_F(SocialFixture, PopIconFollowsRoleThenOwnChoiceThenStep) {
  // Steps are inclusive and the highest one reached wins: 10 gives pop_a, 99.5 is still pop_a
  // because 100 is not reached, and 1e9 stays at pop_c. The customer service row also carries an
  // own icon, to show that the role beats it.
  const std::vector<IconCase> cases = {
      {"game master with 500 points", true, false, "", 500, "icon_pop_gm", "pop_c"},
      {"customer service", false, true, "icon_pop_x", 100, "icon_pop_cs", "pop_b"},
      {"own icon kept past a new step", false, false, "icon_pop_mine", 500, "icon_pop_mine", "pop_c"},
      {"exactly the first step", false, false, "", 10, "icon_pop_a", "pop_a"},
      {"just below the second step", false, false, "", 99.5f, "icon_pop_a", "pop_a"},
      {"exactly the last step", false, false, "", 500, "icon_pop_c", "pop_c"},
      {"far past the last step", false, false, "", 1e9f, "icon_pop_c", "pop_c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::PlayerInfo.IsGameMaster = c.gameMaster;
    PlayerData::PlayerInfo.IsCustomerService = c.customerService;
    PlayerData::PlayerInfo.Profile.PopularPoint = c.points;
    PlayerData::Metadata.Profile.Pop = c.metadataPop;
    // All rows share one presentation, so the record is emptied to let the last check see exactly
    // one image per refresh.
    presentation_->popImages.clear();
    Popular& popular = PlayerSocial::Popular();
    popular.RefreshPopSpriteName();
    EXPECT_EQ(popular.CurrentPopSpriteName, c.icon);
    EXPECT_EQ(popular.currentPopId, c.popId);
    EXPECT_EQ(presentation_->popImages, std::vector<std::string>{c.icon});
  }
}

TEST_F(SocialFixture, BelowTheFirstStepLeavesTheIconEmptyAndTheCharacterUntouched) {
  Popular& popular = PlayerSocial::Popular();
  // A stale name is planted so that the empty result proves the refresh overwrites it rather than
  // leaving it alone. At 9.9 points the first step, 10, is not reached.
  popular.CurrentPopSpriteName = "icon_old";
  PlayerData::PlayerInfo.Profile.PopularPoint = 9.9f;
  popular.RefreshPopSpriteName();
  EXPECT_EQ(popular.CurrentPopSpriteName, "");
  EXPECT_EQ(popular.currentPopId, "");
  EXPECT_TRUE(presentation_->popImages.empty());

  // Without a local character a found icon is kept but shown nowhere.
  presentation_->hasCharacter = false;
  PlayerData::PlayerInfo.Profile.PopularPoint = 100;
  popular.RefreshPopSpriteName();
  EXPECT_EQ(popular.CurrentPopSpriteName, "icon_pop_b");
  EXPECT_TRUE(presentation_->popImages.empty());

  // ClearData has to drop the name and the id together; both are filled at this point by the
  // refresh above.
  popular.ClearData();
  EXPECT_EQ(popular.CurrentPopSpriteName, "");
  EXPECT_EQ(popular.currentPopId, "");
}

// ---- daily votes

TEST_F(SocialFixture, DailyVotesAreTheConfiguredLimit) {
  // The limit must be configured before Init, which works out popCap from it.
  SetDailyLimit(5);
  Popular& popular = PlayerSocial::Popular();
  struct Case {
    std::int32_t given;
    bool canGive;
  };
  // A vote is allowed while the given count is below the cap: with a cap of 5, 4 still passes, 5
  // does not, and a count already beyond the cap, 9, is refused as well.
  for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{9, false}}) {
    SCOPED_TRACE(c.given);
    popular.Init(c.given);
    EXPECT_EQ(popular.popCap, 5);
    EXPECT_EQ(popular.CanGivePop, c.canGive);
  }
  // The loop ended with votes refused, so this call shows that a lower count opens them again
  // without another Init.
  popular.CheckPopReachCap(4);
  EXPECT_TRUE(popular.CanGivePop);
  popular.CheckPopReachCap(5);
  EXPECT_FALSE(popular.CanGivePop);
}

TEST_F(SocialFixture, ThePopCapEffectOfTheSkillsRaisesTheDailyLimit) {
  SetDailyLimit(3);
  Data::PlayerWorkHooks hooks;
  // Only the PopCap effect answers 2. Asking for another effect type would give 40 and a cap of 43
  // instead of 3 + 2 = 5, so the cap check also proves which type is asked for.
  hooks.effectValueInt = [](SkillAndEffect::RawEffectValueType type) {
    return type == SkillAndEffect::RawEffectValueType::PopCap ? 2 : 40;
  };
  Data::PlayerDataUpdater::SetWorkHooks(hooks);
  Popular& popular = PlayerSocial::Popular();
  // Four votes are past the configured 3 but below the raised cap of 5, so one more is allowed.
  popular.Init(4);
  EXPECT_EQ(popular.popCap, 5);
  EXPECT_TRUE(popular.CanGivePop);
  popular.CheckPopReachCap(5);
  EXPECT_FALSE(popular.CanGivePop) << "after the fifth vote";
  // Clearing the hooks does not touch the cap already held; the Init that follows is what
  // recalculates it, back to 3.
  Data::PlayerDataUpdater::SetWorkHooks({});
  popular.Init(4);
  EXPECT_EQ(popular.popCap, 3) << "without skills only the configured limit";
}

TEST_F(SocialFixture, TheUpdatePipelineInitialisesTheInstalledPopular) {
  SetDailyLimit(3);
  PlayerData::PlayerInfo.Profile.PopularPoint = 0;
  // Nothing here calls Init or RefreshPopSpriteName directly: the update has to reach both. Three
  // votes given against a limit of 3 close voting, and 120 points land on the step at 100.
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(
      Parse<PlayerInfo>(R"({"resetTimer": "2025-01-15T08:00:00+07:00", "profile": {"popularPoint": 120},
                            "rewardCount": {"popular": 3}})")));
  EXPECT_EQ(PlayerSocial::Popular().popCap, 3);
  EXPECT_FALSE(PlayerSocial::Popular().CanGivePop);
  EXPECT_EQ(PlayerSocial::Popular().CurrentPopSpriteName, "icon_pop_b");
}

TEST_F(SocialFixture, AVoteAppliesTheAnswerAndCountsTheAchievement) {
  SetDailyLimit(3);
  // Starts at two votes of three, with an achievement record that holds only an unrelated counter,
  // so the daily vote counter has to be created by the vote.
  ASSERT_TRUE(PlayerData::UpdatePlayerInfoDataAll(Parse<PlayerInfo>(
      R"({"resetTimer": "2025-01-15T08:00:00+07:00", "quest": {"achievementStats": {"other": 2}},
          "rewardCount": {"popular": 2}})")));
  ASSERT_TRUE(PlayerSocial::Popular().CanGivePop);
  // The answer carries the new vote count but no quest record. The counters already held must
  // survive it, because the achievement is counted on them afterwards.
  server_->popularAnswer = Parse<PlayerInfo>(
      R"({"resetTimer": "2025-01-15T08:00:00+07:00", "profile": {"popularPoint": 20}, "rewardCount": {"popular": 3}})");
  auto vote = PlayerSocial::Popular().GivePopular("user-7");
  EXPECT_TRUE(Run(vote));
  EXPECT_EQ(server_->calls, std::vector<std::string>{"add_popular:user-7"});
  EXPECT_FALSE(PlayerSocial::Popular().CanGivePop) << "the third vote of three";
  ASSERT_TRUE(PlayerData::Quest() && PlayerData::Quest()->AchievementStats);
  // The counter was absent before, so a single vote brings it to 1.
  EXPECT_EQ(PlayerData::Quest()->AchievementStats->At("popular.daily_vote"), 1);
  EXPECT_EQ(presentation_->events, std::vector<std::string>{"Pop"});
  EXPECT_TRUE(server_->overlayDuringCall) << "input blocked while the vote runs";
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
}

TEST_F(SocialFixture, AFailedVoteChangesNothingAndAnErrorStillUnblocksInput) {
  SetDailyLimit(3);
  PlayerSocial::Popular().Init(1);
  // No answer was prepared, so the fake returns an empty record. That is reported as false rather
  // than as an error, and the one vote already given still leaves room under the limit of 3.
  auto refused = PlayerSocial::Popular().GivePopular("user-7");
  EXPECT_FALSE(Run(refused)) << "the empty record of a failed request";
  EXPECT_TRUE(PlayerSocial::Popular().CanGivePop);
  EXPECT_TRUE(presentation_->events.empty());
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());

  server_->fail = true;
  auto broken = PlayerSocial::Popular().GivePopular("user-7");
  // Completion is awaited without Run, because Run would rethrow the error outside EXPECT_THROW.
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, broken));
  EXPECT_THROW(broken.GetResult(), std::runtime_error);
  EXPECT_TRUE(server_->overlayDuringCall);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown()) << "the overlay is hidden on an error too";
  EXPECT_TRUE(PlayerSocial::Popular().CanGivePop);
}

TEST_F(SocialFixture, VotesWithoutAnInstalledServerFaultClearly) {
  SocialServices::SetServer(nullptr);
  // The missing server does not throw from the call itself; the error is kept in the task and
  // comes out of GetResult.
  auto vote = PlayerSocial::Popular().GivePopular("user-7");
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, vote));
  EXPECT_THROW(vote.GetResult(), std::logic_error);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
}

// ---- trophies

class TrophyTest : public SocialFixture {
 protected:
  // The save settings must be set before Initialize, since they name the file it opens. That file
  // lies in this test's own directory, so no badges carry over from another test.
  void SetUp() override {
    SocialFixture::SetUp();
    LocalSaveSettings save;
    save.iterations = 1000;
    save.file = dir_.Path() / "saves.db";
    LocalSaveManager::SetSettings(save);
    LocalSaveManager::Instance().Initialize();

    // Common personal achievements (growth) and one of an event, which names a trophy of its own.
    AchievementStorageData data;
    // ach_1 and ach_2 share tro_gold to exercise duplicates, ach_plain names no trophy, and
    // ach_event differs from the others by its category.
    data.RawAchievementMasterDatas = std::vector<AchievementPrototypeData>{
        Achievement("ach_1", "growth", "tro_gold"), Achievement("ach_2", "growth", "tro_gold"),
        Achievement("ach_3", "growth", "tro_silver"), Achievement("ach_plain", "growth", ""),
        Achievement("ach_event", "eventTreasurehunt2506", "tro_event")};
    GameDatabase::Instance().AchievementDataContainer().InitializeMasterdatas(data);

    LocalizationSystem::ResetForTests();
    // Filling every supported language keeps the expected texts independent of the one currently
    // selected. ach_2 is left out of the descriptions on purpose, to exercise a missing text.
    for (const auto language : LocalizationSystem::supportLanguages) {
      LocalizationSystem::SetTable(language, LocalizationType::TrophyTitle,
                                   {{"tro_gold", "Gold Cup"}, {"tro_silver", "Silver Cup"}});
      LocalizationSystem::SetTable(language, LocalizationType::AchievementDescription,
                                   {{"ach_1", "Reach level 10"}, {"ach_3", "Make a friend"}});
    }
  }

  // The save manager is reset while the directory still exists: dir_ is destroyed with the fixture
  // object, after TearDown.
  void TearDown() override {
    LocalizationSystem::ResetForTests();
    LocalSaveManager::ResetForTests();
    LocalSaveManager::ResetSettings();
    SocialFixture::TearDown();
  }

  static AchievementPrototypeData Achievement(std::string id, std::string categoryId, std::string trophyId) {
    AchievementPrototypeData data;
    data.id = std::move(id);
    data.categoryId = std::move(categoryId);
    data.trophyId = std::move(trophyId);
    return data;
  }

  // Replaces the whole quest record and enters the ids in the given order. All get the same time,
  // so an expected order can only come from the map and not from the finish times.
  void Finish(const std::vector<std::string>& ids) {
    PlayerData::PlayerInfo.Quest = std::make_shared<PlayerQuestInfo>();
    PlayerData::PlayerInfo.Quest->AchievementFinishes = std::make_shared<TextMap<lv::DateTimeOffset>>();
    for (const auto& id : ids) (*PlayerData::PlayerInfo.Quest->AchievementFinishes)[id] = test::TestNow();
  }

  // Keeps order and duplicates, so a comparison checks both.
  static std::vector<std::string> Ids(const std::vector<TrophyData>& list) {
    std::vector<std::string> ids;
    for (const auto& t : list) ids.push_back(t.id);
    return ids;
  }

  // The badge store's saved text (nothing when nothing is saved).
  static std::optional<std::string> SavedBadges() {
    return LocalSaveManager::Instance().LoadString(Trophy::BadgeSaveKey);
  }

  lv::test::TempDataDir dir_;
};

// Six finishes shrink to three: ach_3 gives silver, ach_1 and ach_2 each give gold, and the other
// three fall out. The finishes are entered unsorted to show that map order is kept.
TEST_F(TrophyTest, FinishedAchievementsNamingATrophyBecomeTrophiesInMapOrder) {
  Finish({"ach_3", "ach_unknown", "ach_1", "ach_plain", "ach_event", "ach_2"});
  // False asks for a plain list: nothing is marked new and the badge store is not written.
  const auto list = PlayerSocial::Trophy().GetMyTrophies(false);
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"tro_silver", "tro_gold", "tro_gold"}))
      << "unknown, trophy-less and event achievements skipped; a shared trophy listed twice";
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Silver Cup");
  EXPECT_EQ(list[0].desc, "Make a friend");
  EXPECT_EQ(list[1].name, "Gold Cup");
  EXPECT_EQ(list[1].desc, "Reach level 10");
  EXPECT_EQ(list[1].achievementId, "ach_1");
  EXPECT_EQ(list[2].desc, "[ach_2]") << "a missing text shows its key";
  EXPECT_FALSE(list[1].isNew);
  // TrophyList keeps the ids of the last list built, duplicates included.
  EXPECT_EQ(PlayerSocial::Trophy().TrophyList(), (std::vector<std::string>{"tro_silver", "tro_gold", "tro_gold"}));
  EXPECT_FALSE(SavedBadges().has_value()) << "without new marks nothing is saved";
}

TEST_F(TrophyTest, NoQuestRecordOrNoFinishesGiveNoTrophies) {
  // Two kinds of absence are covered: no quest record at all, and further down a record whose
  // finishes are not set. Even with new marks requested, neither writes a save.
  PlayerData::PlayerInfo.Quest.reset();
  EXPECT_TRUE(PlayerSocial::Trophy().GetMyTrophies(true).empty());
  EXPECT_TRUE(PlayerSocial::Trophy().TrophyList().empty());
  PlayerData::PlayerInfo.Quest = std::make_shared<PlayerQuestInfo>();
  EXPECT_TRUE(PlayerSocial::Trophy().GetMyTrophies(true).empty());
  EXPECT_FALSE(PlayerSocial::Trophy().CheckHasNewTrophyNoti());
  EXPECT_FALSE(SavedBadges().has_value());
}

TEST_F(TrophyTest, OpeningWithNewMarksSavesThemSeenAtOnce) {
  Finish({"ach_1", "ach_2", "ach_3"});
  // Only silver is seen beforehand, so the two gold entries are the new ones.
  Trophy::SaveSeenTrophyIds({"tro_silver"});
  EXPECT_TRUE(PlayerSocial::Trophy().CheckHasNewTrophyNoti());
  // Marks are judged against the ids seen before this call, and the new ids are saved afterwards.
  // That is why both gold entries are new although gold is stored only once, behind silver.
  const auto list = PlayerSocial::Trophy().GetMyTrophies(true);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].isNew);
  EXPECT_TRUE(list[1].isNew);
  EXPECT_FALSE(list[2].isNew) << "seen before";
  EXPECT_EQ(Trophy::GetSeenTrophyIds(), (std::vector<std::string>{"tro_silver", "tro_gold"})) << "each new id saved once";
  EXPECT_FALSE(PlayerSocial::Trophy().CheckHasNewTrophyNoti());
  EXPECT_FALSE(PlayerSocial::Trophy().GetMyTrophies(true)[0].isNew);
  EXPECT_EQ(Trophy::GetSeenTrophyIds(), (std::vector<std::string>{"tro_silver", "tro_gold"}))
      << "nothing new, nothing added";

  // The seen ids outlive the run: a store opened anew reads them.
  LocalSaveManager::Instance().Initialize();
  EXPECT_FALSE(PlayerSocial::Trophy().CheckHasNewTrophyNoti());
}

TEST_F(TrophyTest, SeenIdsKeepTheBadgeStoresOtherCategoriesAndSurviveADamagedSave) {
  // The save maps a category to its ids, and trophies are just one key of it. Saving must read the
  // existing map and append to "trophy", or the "bag" entry would be lost.
  LocalSaveManager::Instance().Save(Trophy::BadgeSaveKey, std::string(R"({"bag": ["cos00001__"], "trophy": ["tro_x"]})"));
  Trophy::SaveSeenTrophyIds({"tro_gold"});
  EXPECT_EQ(Trophy::GetSeenTrophyIds(), (std::vector<std::string>{"tro_x", "tro_gold"}));
  const auto saved = lv::json::Parse<TextMap<std::vector<std::string>>>(SavedBadges().value());
  ASSERT_NE(saved.Find(std::string("bag")), nullptr);
  EXPECT_EQ(*saved.Find(std::string("bag")), std::vector<std::string>{"cos00001__"});

  // Overwrites the save with text that does not parse; reading it must give an empty list instead
  // of throwing.
  LocalSaveManager::Instance().Save(Trophy::BadgeSaveKey, std::string("not json"));
  EXPECT_TRUE(Trophy::GetSeenTrophyIds().empty()) << "an unreadable save counts as nothing seen";
  Finish({"ach_1"});
  EXPECT_TRUE(PlayerSocial::Trophy().CheckHasNewTrophyNoti());
  // Called for its side effect, the saving of seen ids; the list itself is not needed.
  PlayerSocial::Trophy().GetMyTrophies(true);
  EXPECT_EQ(Trophy::GetSeenTrophyIds(), std::vector<std::string>{"tro_gold"}) << "and is written anew";
}

TEST_F(TrophyTest, AnotherPlayersTrophiesComeSortedFromItsMetadata) {
  auto server = std::make_shared<MetadataServer>();
  PlayerServer::Set(server);
  // Another player's finishes arrive as a plain array without times. They are listed as ach_3
  // before ach_1, yet gold must come out first, and the id without master data is dropped.
  server->metadata = R"({"quest": {"achievementFinishes": ["ach_3", "ach_1", "ach_missing"]}})";
  auto read = PlayerSocial::Trophy().GetTrophiesByUserId("user-9");
  const auto list = Run(read);
  EXPECT_EQ(server->readUserIds, std::vector<std::string>{"user-9"});
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"tro_gold", "tro_silver"}));
  EXPECT_FALSE(list[0].isNew) << "never marked new";
  EXPECT_EQ(list[0].name, "Gold Cup");
  EXPECT_EQ(PlayerSocial::Trophy().TrophyList(), (std::vector<std::string>{"tro_gold", "tro_silver"}))
      << "the list holds the viewed player's trophies until the next rebuild";
  EXPECT_FALSE(SavedBadges().has_value());

  // Metadata without a quest is a normal case and gives an empty list.
  server->metadata = R"({"profile": {}})";
  auto none = PlayerSocial::Trophy().GetTrophiesByUserId("user-9");
  EXPECT_TRUE(Run(none).empty());

  // Unreadable metadata, in contrast, is an error that reaches the caller through the task, as
  // does a failing request below.
  server->metadata = "not json";
  auto bad = PlayerSocial::Trophy().GetTrophiesByUserId("user-9");
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, bad));
  EXPECT_ANY_THROW(bad.GetResult());

  server->fail = true;
  auto failed = PlayerSocial::Trophy().GetTrophiesByUserId("user-9");
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, failed));
  EXPECT_THROW(failed.GetResult(), std::runtime_error);
}

// ---- frames

class FrameTest : public SocialFixture {
 protected:
  // car_frm1 mixes frames with an ordinary item, car_frm2 has a single frame, and car_frm3 is the
  // one with an active skill, which keeps its frame out of the result.
  void SetUp() override {
    SocialFixture::SetUp();
    CareerMasterDataContainer::CareerMap careers;
    careers["car_frm1"] = MakeCareer("car_frm1", {"frame_job1", "frame_shared", "itm00001"}, "");
    careers["car_frm2"] = MakeCareer("car_frm2", {"frame_job2"}, "");
    careers["car_frm3"] = MakeCareer("car_frm3", {"frame_job3"}, "skl00001");
    ASSERT_TRUE(GameDatabase::Instance().CareerMasterDataContainer().ReadStorageData(std::move(careers)));
  }

  static CareerSkillData MakeCareer(std::string id, std::vector<std::string> items, std::string activeSkill) {
    CareerSkillData data;
    data.careerId = std::move(id);
    data.activeItemIds = std::move(items);
    data.activeSkillId = std::move(activeSkill);
    return data;
  }

  // Makes a fresh activity record. Without ids its unlocked list stays unset, which is a different
  // state from an empty list; the tests need both.
  static void Unlock(std::optional<std::vector<std::string>> ids) {
    PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    if (ids) PlayerData::PlayerInfo.Activity->Unlocked = std::make_shared<std::vector<std::string>>(*ids);
  }

  // Replaces all career levels at once. The level is narrowed to eight bits, so values passed here
  // must stay within 0 to 255.
  static void Jobs(std::vector<std::pair<std::string, int>> levels) {
    auto map = std::make_shared<TextMap<ExpData>>();
    for (const auto& [id, level] : levels) {
      ExpData data;
      data.Level = static_cast<std::uint8_t>(level);
      (*map)[id] = data;
    }
    PlayerData::LevelAndExp.Init(ExpData(), map);
  }
};

// The unlocked frames come first in their own order, with itm00002 dropped. The active car_frm2
// follows although it is only at 19, then car_frm1 at 20 adds frame_job1; its frame_shared is
// already listed and itm00001 is no frame. car_frm3 is at 20 too but has an active skill.
TEST_F(FrameTest, UnlockedFramesThenActiveAndFullyLevelledCareers) {
  PlayerData::PlayerInfo.Career = "car_frm2";
  Jobs({{"car_frm3", 20}, {"car_frm1", 20}, {"car_frm2", 19}});
  Unlock(std::vector<std::string>{"frame_shared", "itm00002", "frame_own", "frame_own"});
  EXPECT_EQ(PlayerSocial::UnlockableManager().GetFrames(),
            (std::vector<std::string>{"frame_shared", "frame_own", "frame_own", "frame_job2", "frame_job1"}))
      << "duplicates of the unlocked list kept; a career frame already listed is not added again; a career "
         "with an active skill adds none";
}

// A non-empty unlocked list is the condition for the career frames. No activity record, an unset
// list and an empty list each give nothing; a single item then opens the way, even though it is
// not a frame itself.
TEST_F(FrameTest, NoUnlockedItemsMeansNoFramesEvenAtMaximumLevel) {
  PlayerData::PlayerInfo.Career = "car_frm1";
  Jobs({{"car_frm1", 20}});
  PlayerData::PlayerInfo.Activity.reset();
  EXPECT_TRUE(PlayerSocial::UnlockableManager().GetFrames().empty());
  Unlock(std::nullopt);
  EXPECT_TRUE(PlayerSocial::UnlockableManager().GetFrames().empty());
  Unlock(std::vector<std::string>{});
  EXPECT_TRUE(PlayerSocial::UnlockableManager().GetFrames().empty());
  Unlock(std::vector<std::string>{"itm00002"});
  EXPECT_EQ(PlayerSocial::UnlockableManager().GetFrames(),
            (std::vector<std::string>{"frame_job1", "frame_shared"}))
      << "the active career counted once although it is also fully levelled";
}

// Both the active career and the levelled one are missing from the master data, so each is skipped
// and the unlocked frame still comes through.
TEST_F(FrameTest, UnknownCareersAddNothing) {
  PlayerData::PlayerInfo.Career = "car_none";
  Jobs({{"car_none2", 20}});
  Unlock(std::vector<std::string>{"frame_a"});
  EXPECT_EQ(PlayerSocial::UnlockableManager().GetFrames(), std::vector<std::string>{"frame_a"});
  EXPECT_TRUE(UnlockableManager::IsFrameItem("frame_x"));
  // The prefix must stand at the start: containing it further in is not enough, and an empty id is
  // no frame either.
  EXPECT_FALSE(UnlockableManager::IsFrameItem("xframe_"));
  EXPECT_FALSE(UnlockableManager::IsFrameItem(""));
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// ---- VIP tiers as the master data carries them

TEST(VipTierDataTest, TiersReadByFieldNameAndWalkToTheReachedTier) {
  // The later tiers leave out skills and rewards, and the last has a field the type does not know;
  // neither may stop the reading. The ids are plain numbers that become enum values, so 16 reads
  // as vip016.
  const auto tiers = lv::json::Parse<std::vector<VipTierData>>(
      R"([{"vipId": 1, "name": "Bronze", "point": 100, "skill1": "skl00001", "skill2": "",
           "rewards": [{"rewardClass": "currency", "itemId": "currency01", "amount": 5}]},
          {"vipId": 2, "name": "Silver", "point": 500},
          {"vipId": 16, "name": "Top", "point": 9000, "unknown": true}])");
  ASSERT_EQ(tiers.size(), 3u);
  EXPECT_EQ(tiers[0].vipId, VipType::vip001);
  EXPECT_EQ(tiers[0].skill1, "skl00001");
  ASSERT_EQ(tiers[0].rewards.size(), 1u);
  EXPECT_EQ(tiers[0].rewards[0].amount, 5);
  EXPECT_EQ(tiers[2].vipId, VipType::vip016);

  // A container of its own keeps these tiers out of the shared game database, so no reset is
  // needed.
  VipDataContainer container;
  container.SetVipTierDatas(tiers);
  struct Case {
    std::int32_t points;
    VipType type;
    const char* name;
  };
  // The highest tier whose points are reached applies, its threshold included: 99 is still vip000
  // with an empty name, 100 is Bronze, and 499 stays Bronze because Silver starts at 500. Beyond
  // the last threshold the top tier holds.
  for (const Case c : {Case{0, VipType::vip000, ""}, Case{99, VipType::vip000, ""}, Case{100, VipType::vip001, "Bronze"},
                       Case{499, VipType::vip001, "Bronze"}, Case{9000, VipType::vip016, "Top"},
                       Case{2000000000, VipType::vip016, "Top"}}) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(container.GetVipType(c.points), c.type);
    EXPECT_EQ(container.GetVipName(c.points), c.name);
  }
}

// Runs without the fixture, so it resets the installed objects itself: first to start with nothing
// installed, and at the end to leave nothing behind.
TEST(PlayerSocialTest, TheCommunityExistsOnlyOnceInstalled) {
  PlayerSocial::ResetForTests();
  EXPECT_THROW(PlayerSocial::Community(), std::logic_error) << "nothing is made on first use";
  PlayerSocial::Install();
  Community& community = PlayerSocial::Community();
  // Comparing addresses shows that repeated access returns the one installed object and not a new
  // one.
  EXPECT_EQ(&PlayerSocial::Community(), &community);
  PlayerSocial::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
