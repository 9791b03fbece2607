// Personality matching: ranks and rarities at their boundaries, the percent, and the effects handed
// over between characters as players arrive, leave and the local personality changes.
#include "social/community/psn_matching_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/game_object.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"
#include "world/i_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville::Psn {
namespace {

// A personality whose total and spread are set by one score.
PersonalityData Score(std::int32_t realistic, std::int32_t artistic = 0) {
  // The sum of the two scores is what ranks are read from, so Score(300, 149) counts as 449 while
  // its largest single attribute stays 300.
  PersonalityData psn;
  psn.realistic = realistic;
  psn.artistic = artistic;
  return psn.Process();
}

// The characters of a match as scene objects: the local one and others by id.
class FakeCharacters : public ICharacterManager {
 public:
  static PlayerCharacter* Make(const std::string& id) {
    // Only a raw pointer is handed out; the fake never destroys a character it made.
    auto* character = lv::engine::GameObject::Create("Character " + id)->AddComponent<PlayerCharacter>();
    character->UserId = id;
    character->CharacterName = id;
    return character;
  }
  // Must come before any EffectOf for the same id. A second arrival under one id replaces the
  // pointer kept for it.
  PlayerCharacter* Arrive(const std::string& id) { return others[id] = Make(id); }
  std::string EffectOf(const std::string& id) const {
    // An id that never arrived makes at() throw, so a mistyped id fails the test instead of
    // reading as "no effect". A character without an effect reads as an empty string.
    const auto& effect = id == "me" ? main->CurrentMatchingEffect() : others.at(id)->CurrentMatchingEffect();
    return effect ? effect->effectId : "";
  }

  PlayerCharacter* GetMainCharacter() const override { return main; }
  // Null for anyone who has not arrived, which is the case of "other" and "stranger" below: the
  // manager has to compute their pair without a character to put an effect on.
  PlayerCharacter* GetPlayerCharacter(const std::string& userId) const override {
    if (userId == "me") return main;
    auto it = others.find(userId);
    return it == others.end() ? nullptr : it->second;
  }
  // The spawning half of the interface does nothing here, since the tests place characters through
  // Arrive. The co_return bodies make these coroutines that finish without any work.
  lv::engine::Task<void> OnCreateAndInitlocalCharater() override { co_return; }
  lv::engine::Task<PlayerCharacter*> CreateOnlineCharacter(std::string, std::string) override {
    co_return nullptr;
  }
  void DespawnCharacter(const std::string&) override {}
  lv::engine::Task<void> DespawnCharacterAsync(std::string) override { co_return; }
  lv::engine::Task<void> ClearAllRemainCharacterAsync() override { co_return; }
  void AddAvatarDataToExecute(std::string, std::shared_ptr<AvatarData>) override {}

  PlayerCharacter* main = nullptr;
  std::map<std::string, PlayerCharacter*> others;
};

class Matching : public lv::test::EngineFixture {
 protected:
  Matching() {
    // The static player data outlives a test, so it is reset on both sides. The id is set after
    // the reset, and "me" is what the manager has to recognise as the local player.
    PlayerData::ResetForTests();
    PlayerData::UserId = "me";
    characters.main = FakeCharacters::Make("me");
  }
  ~Matching() override { PlayerData::ResetForTests(); }

  // The pair of the local personality `mine` with `theirs`, outside any match.
  std::shared_ptr<PSNMatchingData> Pair(const PersonalityData& mine, const PersonalityData& theirs) {
    // The own personality goes in first because the pair is computed against it. With false as the
    // last argument nothing is kept, so one test can call this repeatedly without earlier pairs
    // taking part.
    manager.RefreshMyMatchingData(mine);
    return manager.RegisterMatching("other", &theirs, false);
  }

  // Declared before the manager so that it is destroyed after it: the manager's callback hands out
  // this member's address each time it is asked.
  FakeCharacters characters;
  PSNMatchingManager manager{[this]() -> ICharacterManager* { return &characters; }};
};

TEST_F(Matching, RanksStartAtTheirCombinedScores) {
  struct Case {
    std::int32_t mine, theirs;
    eMatchingRank rank;
    const char* rareEffect;
  };
  // The sums sit on the edges: 899 gives no rank, 900 BestFriend, 1000 Dating, 1400 Couple, 1900
  // Soulmate and 2900 Miracle, while 2899 is still Soulmate. Both sides differ by at most 1, so
  // every ranked pair is also Rare.
  const Case cases[] = {
      {450, 449, eMatchingRank::None, ""},         {450, 450, eMatchingRank::BestFriend, "023_psn_01_03"},
      {500, 500, eMatchingRank::Dating, "026_psn_02_03"}, {700, 700, eMatchingRank::Couple, "029_psn_03_03"},
      {950, 950, eMatchingRank::Soulmate, "032_psn_04_03"}, {1450, 1450, eMatchingRank::Miracle, "035_psn_05_03"},
      {1449, 1450, eMatchingRank::Soulmate, "032_psn_04_03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mine) + " + " + std::to_string(c.theirs));
    auto pair = Pair(Score(c.mine), Score(c.theirs));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->totalPSN, c.mine + c.theirs);
    EXPECT_EQ(pair->rank, c.rank);
    EXPECT_EQ(pair->effectId, c.rareEffect);
    // The first character of the effect id is tested: an empty id is the row without a rank, which
    // has no rarity either.
    EXPECT_EQ(pair->matchRarity, *c.rareEffect ? eRarity::Rare : eRarity::None);
  }
  EXPECT_EQ(Pair(Score(300, 149), Score(450))->rank, eMatchingRank::None) << "899 whatever the closeness";
}

TEST_F(Matching, RarityLimitsAreReachedExactly) {
  // Total 1000 (Dating): a difference of 150 is exactly 30 %, 100 is 20 %, 50 is 10 %.
  struct Case {
    std::int32_t mine, theirs;
    eRarity rarity;
    const char* effect;
    std::int32_t priority;
  };
  // The share is the difference over half the total: 575 and 425 give 150 / 500 = 30 %, still
  // Normal, while 576 and 424 give 152 / 500 = 30.4 %, nothing. The limit is a share, not a fixed
  // distance: 5750 and 4250 differ by 1500 and are Normal as well. Rarity outweighs rank in the
  // priority, so a common Dating (7) beats a normal Miracle (5).
  const Case cases[] = {
      {575, 425, eRarity::Normal, "024_psn_02_01", 2},  {576, 424, eRarity::None, "", 0},
      {550, 450, eRarity::Common, "025_psn_02_02", 7},  {551, 449, eRarity::Normal, "024_psn_02_01", 2},
      {525, 475, eRarity::Rare, "026_psn_02_03", 12},   {526, 474, eRarity::Common, "025_psn_02_02", 7},
      {5750, 4250, eRarity::Normal, "033_psn_05_01", 5}, {5751, 4249, eRarity::None, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mine) + " vs " + std::to_string(c.theirs));
    auto pair = Pair(Score(c.mine), Score(c.theirs));
    EXPECT_EQ(pair->matchRarity, c.rarity);
    EXPECT_EQ(pair->effectId, c.effect);
    EXPECT_EQ(pair->effectPriority, c.priority);
  }
}

TEST_F(Matching, PercentFollowsTheDifference) {
  EXPECT_FLOAT_EQ(Pair(Score(500), Score(500))->percent, 100.0f) << "identical";
  // 150 over half the total of 1000 is 30 % off, which leaves 70.
  EXPECT_NEAR(Pair(Score(575), Score(425))->percent, 70.0f, 1e-3);
  // 1000 over 500 is 200 % off, so the plain subtraction would give -100.
  EXPECT_FLOAT_EQ(Pair(Score(1000), Score(0))->percent, 0.0f) << "never below 0";
  // Half of the total is 0 here, so the share cannot be formed by division; two empty
  // personalities count as identical.
  EXPECT_FLOAT_EQ(Pair(Score(0), Score(0))->percent, 100.0f) << "nothing to compare";
  auto pair = Pair(Score(300, 700), Score(800, 100));
  // The largest single attribute of either side, here 800 out of 300, 700, 800 and 100, and not a
  // sum.
  EXPECT_EQ(pair->rawMaxAttrValue, 800);
}

TEST_F(Matching, TheLocalPlayerNoIdAndNoPersonalityHaveNoPair) {
  const PersonalityData psn = Score(500);
  // All three calls ask for the pair to be kept, so the empty dictionary at the end shows that a
  // refused pair leaves no entry behind.
  EXPECT_FALSE(manager.RegisterMatching("me", &psn, true));
  EXPECT_FALSE(manager.RegisterMatching("", &psn, true));
  EXPECT_FALSE(manager.RegisterMatching("other", nullptr, true));
  EXPECT_TRUE(manager.MatchingDict().empty());
}

TEST_F(Matching, PairsOutsideTheMatchAreReturnedButNotKept) {
  manager.RefreshMyMatchingData(Score(500));
  const PersonalityData psn = Score(500);
  EXPECT_TRUE(manager.RegisterMatching("stranger", &psn, false));
  EXPECT_TRUE(manager.MatchingDict().empty());
  EXPECT_EQ(characters.EffectOf("me"), "");
}

TEST_F(Matching, TheBestPairsEffectGoesOnTheLocalCharacterAndEachPairsOnItsPlayer) {
  manager.RefreshMyMatchingData(Score(500));
  characters.Arrive("a");
  characters.Arrive("b");
  characters.Arrive("c");
  characters.Arrive("d");
  // Against the own 500: 500 is 0 % off; 600 is 100 / 550 = 18 %, common; 650 is 150 / 575 = 26 %,
  // normal; 100 gives a total of 600, below the first rank.
  const PersonalityData rare = Score(500), common = Score(600), normal = Score(650), none = Score(100);

  manager.RegisterMatching("a", &common, true);  // Dating common, priority 7
  EXPECT_EQ(characters.EffectOf("me"), "025_psn_02_02");
  EXPECT_EQ(characters.EffectOf("a"), "025_psn_02_02");

  manager.RegisterMatching("b", &normal, true);  // lower: the local effect stays
  EXPECT_EQ(characters.EffectOf("me"), "025_psn_02_02");
  EXPECT_EQ(characters.EffectOf("b"), "024_psn_02_01");

  const PersonalityData sameAsA = Score(600);
  manager.RegisterMatching("c", &sameAsA, true);  // equal priority takes over
  // The pairs of a and c share one effect id, so only the target shows that the later one took
  // over.
  EXPECT_EQ(manager.MostMatchingInMatch()->targetUserId, "c");

  manager.RegisterMatching("d", &none, true);  // no rank: no effect anywhere
  EXPECT_EQ(characters.EffectOf("d"), "");
  // The pair of d is kept although it has no effect.
  EXPECT_EQ(manager.MatchingDict().size(), 4u);

  // The best leaves: the first pair of the highest priority left takes over (a before b).
  manager.ClearMatchingData("c", characters.others["c"]);
  EXPECT_EQ(manager.MostMatchingInMatch()->targetUserId, "a");
  EXPECT_EQ(characters.EffectOf("me"), "025_psn_02_02");
  // The leaving character loses its own effect too, apart from the change on the local one.
  EXPECT_EQ(characters.EffectOf("c"), "");
  manager.ClearMatchingData("a", characters.others["a"]);
  EXPECT_EQ(characters.EffectOf("me"), "024_psn_02_01");
  manager.ClearMatchingData("b", characters.others["b"]);
  EXPECT_EQ(characters.EffectOf("me"), "") << "no pair with an effect is left";
  // The pair of d is still in the dictionary, but a pair without an effect is never the best one.
  EXPECT_FALSE(manager.MostMatchingInMatch());

  // A known user whose personality did not change is not computed again.
  manager.RegisterMatching("a", &rare, true);
  // The pair of a was cleared above, so this one is computed anew: total 1000, no difference,
  // priority 12.
  EXPECT_EQ(characters.EffectOf("me"), "026_psn_02_03");
  const auto effect = characters.main->CurrentMatchingEffect();
  EXPECT_FLOAT_EQ(effect->offset.y, 3.8f);
  EXPECT_FLOAT_EQ(effect->scale.x, 2.0f);
}

TEST_F(Matching, ChangingTheOwnPersonalityMovesTheEffects) {
  manager.RefreshMyMatchingData(Score(500));
  characters.Arrive("a");
  characters.Arrive("b");
  const PersonalityData a = Score(500), b = Score(700);
  manager.RegisterMatching("a", &a, true);  // Dating rare
  manager.RegisterMatching("b", &b, true);  // total 1200, difference 200: 33 %, none
  EXPECT_EQ(characters.EffectOf("me"), "026_psn_02_03");
  EXPECT_EQ(characters.EffectOf("b"), "");

  manager.RefreshMyMatchingData(Score(700));  // now b is identical (Couple rare), a 33 % off
  // No RegisterMatching was needed: refreshing the own personality recomputes the kept pairs and
  // redistributes the effects on both sides.
  EXPECT_EQ(characters.EffectOf("b"), "029_psn_03_03");
  EXPECT_EQ(characters.EffectOf("a"), "");
  EXPECT_EQ(characters.EffectOf("me"), "029_psn_03_03");
  EXPECT_EQ(manager.Find("b")->rank, eMatchingRank::Couple);

  // Copied before the refresh. It is about 66.7: a difference of 200 over half of 1200 is 33.3 %
  // off.
  const float before = manager.Find("a")->percent;
  manager.RefreshMyMatchingData(Score(700));  // unchanged: nothing is recomputed
  EXPECT_EQ(manager.Find("a")->percent, before);
}

TEST_F(Matching, LeavingTheMatchForgetsEveryPair) {
  manager.RefreshMyMatchingData(Score(500));
  characters.Arrive("a");
  const PersonalityData a = Score(500);
  manager.RegisterMatching("a", &a, true);
  // The overload that takes just the local character ends the whole match; the one with an id ends
  // a single pair.
  manager.ClearMatchingData(characters.main);
  EXPECT_TRUE(manager.MatchingDict().empty());
  EXPECT_FALSE(manager.MostMatchingInMatch());
  EXPECT_EQ(characters.EffectOf("me"), "");
}

TEST_F(Matching, InitTakesTheLoadedPersonality) {
  PlayerData::PlayerInfo.EquipmentPersonality = std::make_shared<PersonalityData>(Score(300));
  PlayerData::PlayerInfo.MyRoomPersonality = std::make_shared<PersonalityData>(Score(0, 200));
  manager.Init();
  // The own personality is the sum of both sources: 300 from the equipment and 200 from the room.
  EXPECT_EQ(manager.MyPSN().summary(), 500);
  EXPECT_TRUE(manager.MatchingDict().empty());
}

}  // namespace
}  // namespace Lumaville::Psn
