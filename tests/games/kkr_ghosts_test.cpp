// VuduvAdido's ghosts on one client: a body easing to its target, settling in the room of a
// roaming move and facing by its turned direction; the ghost manager's pushes (spawns, roaming
// and chasing, strikes, the boss's skills by its ghost id, shadows, removal), the frozen aura, the
// nightmare and its generator, and pushes that name an unknown ghost or player. The look: its
// animator following the body and the second form's skeleton and controller swapped and given back;
// the disguise's player avatar following the look's states, its name over it, and the trail.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/camera_extension.hpp"
#include "data/default_animation.hpp"
#include "data/records/avatar_data.hpp"
#include "data/sfx_data.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/mesh.hpp"
#include "engine/particle_system.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/test_gpu.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/transform.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "games/vuduvadido/kkr_ghost_animator.hpp"
#include "games/vuduvadido/kkr_ghost_view.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/rect_transform.hpp"
#include "support/scene_fixture.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {
namespace {

TEST(KKRGhostCharacter, ABodyEasesToItsTargetAndSettlesInTheRoomOnlyWhenNearIt) {
  KKRGhostCharacter body;
  body.Initialize(0, "", "VuduvAdido_GhostBoss");
  EXPECT_EQ(body.avatarId(), "ghost_001");
  // At 60 frames a second a third of the way; a tenth of a second reaches it.
  body.MoveToPosition(KKRPoint{3, 0});
  body.Follow(1.0f / 60);
  EXPECT_NEAR(body.position().x, 1.0f, 1e-4);
  EXPECT_TRUE(body.GetBool("Movement"));
  body.Follow(0.1f);
  EXPECT_FLOAT_EQ(body.position().x, 3);
  body.Follow(0.1f);
  EXPECT_FALSE(body.GetBool("Movement"));
  // A move 30 units away hides the aura and trail until the body is within 2 of it.
  body.ChangeOrSetRoom(KKRPoint{33, 0}, "4");
  EXPECT_FALSE(body.EffectsShown());
  body.Follow(1.0f / 60);
  EXPECT_FALSE(body.EffectsShown());
  EXPECT_EQ(body.arriveRoomId(), "");
  for (int i = 0; i < 20; ++i) body.Follow(1.0f / 60);
  EXPECT_TRUE(body.EffectsShown());
  EXPECT_EQ(body.arriveRoomId(), "4");
  EXPECT_EQ(body.TakeSettledRoom(), std::optional<std::string>("4"));
  EXPECT_EQ(body.TakeSettledRoom(), std::nullopt);
  // A baby other than the clone keeps no room and never sets "Movement".
  KKRGhostCharacter baby;
  baby.Initialize(2, "ghost_001", "VuduvAdido_GhostBaby");
  baby.ChangeOrSetRoom(KKRPoint{1, 0}, "3");
  baby.Follow(0.1f);
  EXPECT_EQ(baby.arriveRoomId(), "");
  EXPECT_FALSE(baby.GetBool("Movement"));
  EXPECT_FALSE(baby.PlaysAttack());
  KKRGhostCharacter clone;
  clone.Initialize(3, "ghost_024", "VuduvAdido_GhostBaby");
  clone.ChangeOrSetRoom(KKRPoint{1, 0}, "3");
  clone.Follow(0.1f);
  EXPECT_EQ(clone.arriveRoomId(), "3");
  EXPECT_TRUE(clone.PlaysAttack());
}

TEST(KKRGhostCharacter, TheLookFacesByTheDirectionTurnedFortyFiveDegrees) {
  struct Case {
    KKRPoint target;
    bool startLeft;
    bool left;
  };
  // From the origin: turned x = (dx + dz) / sqrt 2, z = (dz - dx) / sqrt 2.
  const Case cases[] = {
      {{1, 1}, false, true},    // x > 0: left
      {{2, 0}, false, true},    // x > 0, z < 0: left
      {{-1, -1}, true, true},   // x < 0, z = 0: kept
      {{-1, -1}, false, false}, // kept
      {{-2, 0}, true, false},   // x < 0, z > 0: right
      {{0, -2}, true, false},   // x < 0, z < 0: right
      {{1, -1}, false, true},   // x = 0, z < 0: left
      {{-1, 1}, true, true},    // x = 0, z > 0: kept
      {{-1, 1}, false, false},  // kept
  };
  for (const Case& c : cases) {
    KKRGhostCharacter body;
    body.Initialize(0, "ghost_030", "VuduvAdido_GhostBoss");
    // The starting facing: left from a target ahead on the right, right from one behind.
    body.SetLookAt(c.startLeft ? KKRPoint{1, 1} : KKRPoint{-2, 0});
    body.SetLookAt(c.target);
    EXPECT_EQ(body.FacingLeft(), c.left) << c.target.x << ", " << c.target.z << (c.startLeft ? " from left" : " from right");
  }
}

TEST(KKRGhostCharacter, TheNameColourIsWhiteWhenEmptyAndKeptForAShortCode) {
  KKRGhostCharacter body;
  body.Initialize(0, "ghost_010", "VuduvAdido_GhostBoss");
  body.SetNameTextColor("#a1b2c3");
  EXPECT_EQ(body.nameColour(), "#a1b2c3");
  body.SetNameTextColor("#abc");
  EXPECT_EQ(body.nameColour(), "#a1b2c3");
  body.SetNameTextColor("");
  EXPECT_EQ(body.nameColour(), "");
}

class KKRGhostManagerTest : public ::testing::Test {
 public:
  KKRGhostManagerTest() {
    KKRGhostManager::Hooks hooks;
    hooks.localId = [] { return std::string("me"); };
    hooks.localRoomId = [this] { return localRoom; };
    hooks.nameOf = [](const std::string& id) { return id == "me" ? std::string("Albina") : id == "you" ? std::string("Bruno") : id; };
    hooks.placeOf = [](const std::string& id) -> std::optional<KKRPoint> {
      if (id == "me") return KKRPoint{21, 1};
      if (id == "you") return KKRPoint{19, -1};
      return std::nullopt;
    };
    hooks.buffsOf = [this](const std::string& id) -> KKRBuffController* {
      if (id == "me") return static_cast<KKRBuffController*>(&mine);
      return id == "you" ? static_cast<KKRBuffController*>(&yours) : nullptr;
    };
    // Zone i of the row at x = 20 i.
    hooks.roomAt = [](KKRPoint at) {
      const int zone = static_cast<int>((at.x + 8) / 20);
      return at.x < -8 || zone > 2 ? std::string() : std::to_string(zone + 1);
    };
    hooks.touchOf = [](std::string_view ghostId) -> std::optional<GhostActiveSkillMessage> {
      GhostActiveSkillMessage touch;
      touch.duration = 3;
      if (ghostId == "ghost_001") touch.reduceId = "BabyGhostTouch";
      else if (ghostId == "ghost_021") touch.reduceId = "VisionBlind";
      else if (ghostId == "ghost_014") touch.reduceAmount = 0.25f;
      else return std::nullopt;
      return touch;
    };
    hooks.line = [this](std::string line) { lines.push_back(std::move(line)); };
    hooks.generatorActive = [this] { return generator; };
    hooks.shake = [this](float intensity, float) { shaken = intensity; };
    hooks.skillLooksOf = [](const std::string& id) {
      return id == "you" ? KKRGhostManager::Hooks::SkillLooks{"aura_gold", "#FFD700"} : KKRGhostManager::Hooks::SkillLooks{};
    };
    // The rooms of the row have doors to the ones beside them.
    hooks.isNearRoom = [](const std::string& a, const std::string& b) {
      return !a.empty() && !b.empty() && std::abs(std::stoi(a) - std::stoi(b)) == 1;
    };
    hooks.doorKnock = [this](bool on) { knocks.push_back(on); };
    hooks.generatorWorking = [this](bool on) { generatorLooks.push_back(on); };
    hooks.effect = [this](const std::string& effect, KKRPoint at, std::int32_t delayMs) {
      effects.push_back(effect + " at " + std::to_string(static_cast<int>(at.x)) + " after " + std::to_string(delayMs));
    };
    hooks.sound = [this](SfxEnum sfx, const std::string& roomId) { sounds.push_back(SfxData::GetSfxName(sfx) + " in " + roomId); };
    hooks.avatarOf = [this](const std::string& id) { return id == "you" ? yourAvatar : nullptr; };
    hooks.slowingWithAura = [this] { return &slowing; };
    ghosts.SetHooks(hooks);
    mine.isDead = [] { return false; };
    yours.isDead = [] { return false; };
  }
  void SpawnBoss(const std::string& id, float x = 20) {
    GhostSpawnMessage spawn;
    spawn.bossId = id;
    spawn.posX = x;
    ghosts.ExecuteSpawnGhostServerPushMsg(spawn, true);
    ghosts.Update(0.1f);
  }
  GhostActiveSkillMessage Skill(const std::string& skillId, const std::string& target, float duration = 5) {
    GhostActiveSkillMessage skill;
    skill.skillId = skillId;
    skill.targetId = target;
    skill.duration = duration;
    return skill;
  }
  // Whether the player's buffs run the buff a status makes ("MS" slows, "SS,PU" lengthens searches).
  bool Has(const std::string& userId, const std::string& status) const {
    const KKRBuffController& buffs = userId == "me" ? static_cast<const KKRBuffController&>(mine) : yours;
    return buffs.Has(status == "MS" ? "ReduceMoveSpeed" : status == "SS,PU" ? "ReduceSearch" : status);
  }
  bool NoStatus() const { return mine.runtimeBuff.empty() && yours.runtimeBuff.empty(); }

  KKRGhostManager ghosts;
  // The players' buffs, bound to no round: they run their time and change no character.
  KKRBuffLocalCharacterController mine;
  KKRBuffOnlineCharacterController yours;
  bool slowing = false;
  std::string localRoom = "2";
  bool generator = true;
  float shaken = 0;
  std::vector<std::string> lines;
  std::vector<bool> knocks;
  std::vector<bool> generatorLooks;
  std::vector<std::string> effects;
  std::vector<std::string> sounds;
  std::shared_ptr<const AvatarData> yourAvatar = std::make_shared<AvatarData>();
};

TEST_F(KKRGhostManagerTest, ARoamingMoveSettlesTheBossInTheRoomOfItsTargetAndAChaseKeepsItsRoom) {
  SpawnBoss("ghost_030", 0);
  EXPECT_EQ(ghosts.PlayingGhostId(), "ghost_030");
  EXPECT_EQ(ghosts.GhostBoss()->arriveRoomId(), "1");
  GhostMoveMessage move;
  move.ghostId = 0;
  move.posX = 40;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  for (int i = 0; i < 10; ++i) ghosts.Update(0.1f);
  EXPECT_EQ(ghosts.GhostBoss()->arriveRoomId(), "3");
  EXPECT_EQ(lines.back(), "ghost_030 went to room 3");
  // Chasing Bruno towards the middle room: the body moves, its room stays, it faces him.
  move.targetingPlayerId = "you";
  move.posX = 20;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  for (int i = 0; i < 10; ++i) ghosts.Update(0.1f);
  EXPECT_FLOAT_EQ(ghosts.GhostBoss()->position().x, 20);
  EXPECT_EQ(ghosts.GhostBoss()->arriveRoomId(), "3");
  EXPECT_EQ(ghosts.GhostBoss()->state, "chasing Bruno");
  EXPECT_EQ(ghosts.Describe(), "0 ghost_030 in 3 chasing Bruno");
}

TEST_F(KKRGhostManagerTest, PushesNamingAnUnknownGhostOrPlayerChangeNothing) {
  SpawnBoss("ghost_030");
  GhostMoveMessage move;
  move.ghostId = 7;
  move.posX = 40;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  ghosts.ExecuteGhostBeginAttackServerPushMsg(7, "me");
  ghosts.ExecuteGhostBeginAttackServerPushMsg(0, "nobody");
  ghosts.ExecuteGhostDealDamageServerPushMsg(7, "me");
  ghosts.ExecuteGhostDealDamageServerPushMsg(0, "nobody");
  ghosts.ExecuteDespawnBabyGhostServerPushMsg(7);
  ghosts.ExecuteDespawnBabyGhostServerPushMsg(0);
  ghosts.Update(0.1f);
  EXPECT_EQ(ghosts.Count(), 1u);
  EXPECT_EQ(ghosts.GhostBoss()->state, "roaming");
  EXPECT_FLOAT_EQ(ghosts.GhostBoss()->targetMovePosition().x, 20);
  EXPECT_TRUE(NoStatus());
  // A baby whose ghost has no touch in the master data applies nothing.
  GhostSpawnMessage baby;
  baby.babyId = 4;
  baby.babyAvatarId = "ghost_024";
  ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  ghosts.ExecuteGhostDealDamageServerPushMsg(4, "me");
  EXPECT_TRUE(NoStatus());
}

TEST_F(KKRGhostManagerTest, TheBabiesTouchesAndTheSnowGhostsFreezeAndThawReachTheHitPlayer) {
  SpawnBoss("ghost_014");
  for (const auto& [index, id] : std::vector<std::pair<int, std::string>>{{1, "ghost_001"}, {2, "ghost_021"}}) {
    GhostSpawnMessage baby;
    baby.babyId = index;
    baby.babyAvatarId = id;
    ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  }
  ghosts.ExecuteGhostDealDamageServerPushMsg(1, "you");
  ghosts.ExecuteGhostDealDamageServerPushMsg(2, "me");
  EXPECT_TRUE(Has("you", "BabyGhostTouch"));
  EXPECT_TRUE(Has("me", "VisionBlind"));
  EXPECT_EQ(yours.Find("BabyGhostTouch")->Data.targetId, "you");
  // The freeze on Bruno (whatever the record said), then the boss's own hit thaws him.
  GhostActiveSkillMessage freeze = Skill("skill_009", "you");
  freeze.reduceId = "Slow";
  freeze.reduceAmount = 0.5f;
  ghosts.ExecuteGhostActiveSkillServerPushMsg(freeze);
  ASSERT_TRUE(Has("you", "Freeze"));
  EXPECT_EQ(yours.Find("Freeze")->Data.amount, 0);
  ghosts.ExecuteGhostDealDamageServerPushMsg(0, "you");
  EXPECT_FALSE(Has("you", "Freeze"));
  ghosts.ExecuteDespawnBabyGhostServerPushMsg(1);
  EXPECT_EQ(ghosts.Ghost(1), nullptr);
}

// The snow ghost's hit thaws only a freeze that still runs: one that ran out, ended with the
// player's fall or was thawed already leaves the hit with nothing to end and nothing to tell.
TEST_F(KKRGhostManagerTest, TheSnowGhostsHitThawsOnlyAFreezeThatStillRuns) {
  struct Case {
    const char* what;
    std::function<void(KKRGhostManagerTest&)> before;
    bool thawed;
  };
  const std::vector<Case> cases{
      {"frozen", [](KKRGhostManagerTest&) {}, true},
      {"the freeze ran out", [](KKRGhostManagerTest& t) { t.yours.Update(3.5f); }, false},
      {"he went down", [](KKRGhostManagerTest& t) { t.yours.ClearAllBuff(); }, false},
      {"thawed by an earlier hit", [](KKRGhostManagerTest& t) { t.ghosts.ExecuteGhostDealDamageServerPushMsg(0, "you"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ghosts.Clear();
    yours.ClearAllBuff();
    SpawnBoss("ghost_014");
    ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_009", "you", 3));
    ASSERT_TRUE(Has("you", "Freeze"));
    c.before(*this);
    lines.clear();
    ghosts.ExecuteGhostDealDamageServerPushMsg(0, "you");
    EXPECT_FALSE(Has("you", "Freeze"));
    const bool told = std::find(lines.begin(), lines.end(), "Bruno is free of Freeze") != lines.end();
    EXPECT_EQ(told, c.thawed);
  }
}

// Each boss's skill, by the round's boss id whatever the message's ghost index.
TEST_F(KKRGhostManagerTest, EachBossSkillActsByThePlayingGhostId) {
  struct Case {
    std::string ghost;
    std::string skill;
    std::string target;
    std::function<void(KKRGhostManagerTest&)> check;
  };
  const std::vector<Case> cases{
      {"ghost_002", "skill_004", "you", [](KKRGhostManagerTest& t) { EXPECT_TRUE(t.NoStatus()) << "another player's status is his client's"; }},
      {"ghost_026", "skill_005", "me", [](KKRGhostManagerTest& t) { EXPECT_TRUE(t.Has("me", "SS,PU")); }},
      {"ghost_003", "skill_006", "", [](KKRGhostManagerTest& t) {
         EXPECT_FALSE(t.ghosts.GhostBoss()->Visible());
         t.ghosts.ExecuteGhostDealDamageServerPushMsg(0, "me");
         EXPECT_TRUE(t.ghosts.GhostBoss()->Visible()) << "its hit shows it again";
         EXPECT_TRUE(t.ghosts.GhostBoss()->Aura());
       }},
      {"ghost_010", "skill_008", "you", [](KKRGhostManagerTest& t) {
         EXPECT_EQ(t.ghosts.GhostBoss()->disguisedAs(), "you");
         EXPECT_EQ(t.ghosts.GhostBoss()->displayName(), "Bruno");
         EXPECT_EQ(t.ghosts.GhostBoss()->floorAura(), "aura_gold") << "his skills' looks on the disguise";
         EXPECT_EQ(t.ghosts.GhostBoss()->nameColour(), "#FFD700");
         t.ghosts.Update(4.0f);
         EXPECT_EQ(t.ghosts.GhostBoss()->disguisedAs(), "you");
         t.ghosts.Update(1.5f);
         EXPECT_EQ(t.ghosts.GhostBoss()->disguisedAs(), "") << "its own look when the time is out";
         EXPECT_TRUE(t.ghosts.GhostBoss()->Visible());
       }},
      {"ghost_022", "skill_017", "", [](KKRGhostManagerTest& t) {
         EXPECT_TRUE(t.ghosts.GhostBoss()->isTransform);
         t.ghosts.Update(5.5f);
         EXPECT_FALSE(t.ghosts.GhostBoss()->isTransform);
         EXPECT_EQ(t.lines.back(), "ghost_022 is back in its first form");
       }},
      {"ghost_022", "skill_018", "me", [](KKRGhostManagerTest& t) {
         EXPECT_EQ(t.shaken, 4);
         EXPECT_EQ(t.lines.back(), "The house shakes");
       }},
      {"ghost_022", "skill_019", "you", [](KKRGhostManagerTest& t) { EXPECT_TRUE(t.Has("you", "Charm")); }},
      {"ghost_030", "skill_004", "me", [](KKRGhostManagerTest& t) { EXPECT_TRUE(t.NoStatus()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ghost + " " + c.skill);
    ghosts.Clear();
    mine.ClearAllBuff();
    yours.ClearAllBuff();
    shaken = 0;
    SpawnBoss(c.ghost);
    GhostActiveSkillMessage skill = Skill(c.skill, c.target);
    skill.ghostId = 3;
    skill.reduceId = c.skill == "skill_005" ? "SS,PU" : "MS";
    ghosts.ExecuteGhostActiveSkillServerPushMsg(skill);
    c.check(*this);
  }
  // The charm reaches nobody while the local player is out of the boss's room.
  ghosts.Clear();
  yours.ClearAllBuff();
  SpawnBoss("ghost_022");
  localRoom = "1";
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_019", "you"));
  EXPECT_FALSE(Has("you", "Charm"));
}

TEST_F(KKRGhostManagerTest, TheFrozenAuraSlowsTheLocalPlayerExactlyWhileHeSharesTheSnowGhostsRoom) {
  SpawnBoss("ghost_014");
  localRoom = "1";
  ghosts.SlowLocalPlayerInTheSameYukiRoom();
  EXPECT_FALSE(ghosts.CoolFilter());
  EXPECT_FALSE(Has("me", "FrozenAura"));
  localRoom = "2";
  ghosts.SlowLocalPlayerInTheSameYukiRoom();
  ghosts.SlowLocalPlayerInTheSameYukiRoom();
  EXPECT_TRUE(ghosts.CoolFilter());
  ASSERT_TRUE(Has("me", "FrozenAura"));
  EXPECT_FLOAT_EQ(mine.Find("FrozenAura")->Data.amount, 0.25f);
  EXPECT_FLOAT_EQ(mine.Find("FrozenAura")->Data.duration, 10000);
  EXPECT_TRUE(mine.Find("FrozenAura")->IsInfiny);
  EXPECT_TRUE(slowing);
  // The boss walks off: the slow and the filter go.
  GhostMoveMessage move;
  move.posX = 40;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  for (int i = 0; i < 10; ++i) ghosts.Update(0.1f);
  EXPECT_FALSE(ghosts.CoolFilter());
  EXPECT_FALSE(Has("me", "FrozenAura"));
  EXPECT_FALSE(ghosts.SlowingWithAura());
  // The watched room's filter follows the boss there; another boss shows none.
  ghosts.ShowCoolfilterOtherPlayerInTheSamePreviewRoom("3");
  EXPECT_TRUE(ghosts.CoolFilter());
  ghosts.Clear();
  SpawnBoss("ghost_030");
  ghosts.ShowCoolfilterOtherPlayerInTheSamePreviewRoom("2");
  EXPECT_FALSE(ghosts.CoolFilter());
}

TEST_F(KKRGhostManagerTest, TheNightmareRestartsOnASecondCastAndEndsWithTheGeneratorsLook) {
  SpawnBoss("ghost_005");
  generator = false;
  ghosts.ExecuteOnGeneratorStatusUpdate(false);
  EXPECT_TRUE(ghosts.GhostBoss()->GetBool("NightmareMode")) << "enraged while the generator is broken";
  ghosts.ExecuteOnGeneratorStatusUpdate(true);
  EXPECT_FALSE(ghosts.GhostBoss()->GetBool("NightmareMode"));
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_007", "", 4));
  EXPECT_TRUE(ghosts.IsOnNightmareMode());
  ghosts.Update(3);
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_007", "", 4));
  ghosts.Update(3);
  EXPECT_TRUE(ghosts.IsOnNightmareMode()) << "the second cast's four seconds";
  ghosts.Update(1.5f);
  EXPECT_FALSE(ghosts.IsOnNightmareMode());
  EXPECT_TRUE(ghosts.GhostBoss()->GetBool("NightmareMode")) << "the generator is still broken";
  // Another boss's generator changes nothing.
  ghosts.Clear();
  SpawnBoss("ghost_030");
  ghosts.ExecuteOnGeneratorStatusUpdate(false);
  EXPECT_FALSE(ghosts.GhostBoss()->GetBool("NightmareMode"));
}

TEST_F(KKRGhostManagerTest, TheNightmareDarkensTheGeneratorsLookAndItsEndLightsItOnlyWhenTheGeneratorRuns) {
  SpawnBoss("ghost_028");
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_007", "", 4));
  EXPECT_EQ(generatorLooks, std::vector<bool>{false});
  ghosts.Update(4.5f);
  EXPECT_EQ(generatorLooks, (std::vector<bool>{false, true})) << "the generator runs: its lamps glow again";
  generator = false;
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_007", "", 4));
  ghosts.Update(4.5f);
  EXPECT_EQ(generatorLooks, (std::vector<bool>{false, true, false})) << "a broken generator stays dark";
}

TEST_F(KKRGhostManagerTest, TheDoorKnocksWhileTheBossOrAWhiteLadysCloneIsInTheRoomNextToTheLocalPlayers) {
  struct Step {
    const char* what;
    float bossX;         // where the boss roams to (room 1 at 0, 2 at 20, 3 at 40)
    std::string local;   // the local player's room
    std::vector<bool> knocks;
  };
  SpawnBoss("ghost_030", 0);
  localRoom = "2";
  const std::vector<Step> steps{
      {"next door", 0, "2", {true}},
      {"the same room: no knock", 20, "2", {true, false}},
      {"two rooms away", 40, "1", {true, false}},
      {"the player comes next door", 40, "2", {true, false, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    localRoom = step.local;
    GhostMoveMessage move;
    move.posX = step.bossX;
    ghosts.ExecuteGhostMoveServerPushMsg(move);
    for (int i = 0; i < 10; ++i) ghosts.Update(0.1f);
    ghosts.CheckActiveGhostNearySound();
    EXPECT_EQ(knocks, step.knocks);
  }
  EXPECT_TRUE(ghosts.Knocking());
  EXPECT_EQ(lines.back(), "A ghost knocks at the door");
  // Its death stops the knocking.
  UnspawnGhostBossMessage gone;
  gone.type = SendGhostOption::SendToHell;
  ghosts.ExecuteDespawnGhostBossServerPushMsg(gone);
  EXPECT_EQ(knocks.back(), false);
  EXPECT_FALSE(ghosts.Knocking());

  // The white lady far away, one of her clones next door: the knocking plays.
  ghosts.Clear();
  knocks.clear();
  localRoom = "1";
  SpawnBoss("ghost_023", 40);
  EXPECT_TRUE(knocks.empty());
  GhostSpawnMessage clone;
  clone.babyId = 4;
  clone.babyAvatarId = "ghost_024";
  clone.posX = 20;
  ghosts.ExecuteSpawnGhostServerPushMsg(clone, false);
  ghosts.Update(0.1f);
  EXPECT_EQ(knocks, std::vector<bool>{true});
  // Another baby next door does not knock.
  ghosts.Clear();
  knocks.clear();
  SpawnBoss("ghost_030", 40);
  GhostSpawnMessage baby = clone;
  baby.babyAvatarId = "ghost_001";
  ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  ghosts.Update(0.1f);
  ghosts.CheckActiveGhostNearySound();
  EXPECT_TRUE(knocks.empty());
  // No room for the local player: nothing decided.
  localRoom.clear();
  GhostMoveMessage move;
  move.posX = 20;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  for (int i = 0; i < 10; ++i) ghosts.Update(0.1f);
  EXPECT_TRUE(knocks.empty());
}

TEST(KKRGhostLook, EveryGhostIdHasALookAndOnlyTheShapeShifterASecondForm) {
  for (const char* id : {"ghost_001", "ghost_002", "ghost_003", "ghost_005", "ghost_010", "ghost_014", "ghost_021",
                         "ghost_022", "ghost_023", "ghost_024", "ghost_026", "ghost_027", "ghost_028", "ghost_029", "ghost_030"}) {
    SCOPED_TRACE(id);
    const KKRGhostLook* look = KKRGhostLook::Of(id);
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->skeleton.empty());
    EXPECT_FALSE(look->controller.empty());
    EXPECT_FALSE(look->auraEffect.empty());
    EXPECT_EQ(look->transformSkeleton.empty(), std::string(id) != "ghost_022");
    const bool boss = std::string(id) != "ghost_001" && std::string(id) != "ghost_021" && std::string(id) != "ghost_024";
    EXPECT_EQ(look->sendToHeavenEffect.empty(), !boss);
    EXPECT_EQ(look->skillEffect.empty(), !boss);
  }
  EXPECT_EQ(KKRGhostLook::Of("ghost_099"), nullptr);
  KKRGhostCharacter body;
  body.Initialize(0, "ghost_099", "VuduvAdido_GhostBoss");
  EXPECT_EQ(body.lookTemplate(), nullptr) << "an id without a look";
  EXPECT_EQ(body.AttackEffect(), "");
}

TEST_F(KKRGhostManagerTest, AStrikeShowsTheGhostsAttackEffectAndIsHeardOnlyFromItsRoom) {
  struct Case {
    std::string ghost;
    std::int32_t index;
    std::vector<std::string> effects;
    std::vector<std::string> sounds;
  };
  const std::vector<Case> cases{
      {"ghost_030", 0, {"VFX_ghost_030_Attack at 21 after 0"}, {"gunfire in 2"}},
      {"ghost_002", 0, {"VFX_ghost_002_Attack at 21 after 0"}, {SfxData::GetSfxName(SfxEnum::swordSlash) + " in 2"}},
      {"ghost_024", 5, {"VFX_ghost_024_Attack at 21 after 0"}, {SfxData::GetSfxName(SfxEnum::swordSlash) + " in 2"}},
      {"ghost_001", 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ghost);
    ghosts.Clear();
    effects.clear();
    sounds.clear();
    if (c.index == 0) {
      SpawnBoss(c.ghost);
    } else {
      SpawnBoss("ghost_023");
      GhostSpawnMessage baby;
      baby.babyId = c.index;
      baby.babyAvatarId = c.ghost;
      baby.posX = 20;
      ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
      ghosts.Update(0.1f);
      // Its coming is heard everywhere.
      EXPECT_EQ(sounds, std::vector<std::string>{"babyGhostSpawn in "});
      sounds.clear();
    }
    ghosts.ExecuteGhostDealDamageServerPushMsg(c.index, "me");
    EXPECT_EQ(effects, c.effects);
    EXPECT_EQ(sounds, c.sounds);
  }
  // The second form strikes with its own effect.
  ghosts.Clear();
  effects.clear();
  SpawnBoss("ghost_022");
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_017", ""));
  EXPECT_EQ(effects, std::vector<std::string>{"VFX_ghost_022_Transform at 20 after 0"});
  ghosts.ExecuteGhostDealDamageServerPushMsg(0, "me");
  EXPECT_EQ(effects.back(), "VFX_ghost_022_Form2_Attack at 21 after 0");
  // A boss that has not settled in a room yet is heard nowhere.
  ghosts.Clear();
  sounds.clear();
  GhostSpawnMessage far;
  far.bossId = "ghost_030";
  far.posX = 80;
  ghosts.ExecuteSpawnGhostServerPushMsg(far, true);
  ghosts.ExecuteGhostDealDamageServerPushMsg(0, "me");
  EXPECT_TRUE(sounds.empty());
}

TEST_F(KKRGhostManagerTest, SkillsShowTheBossSkillEffectAndItsEndTheHeavenOrHellEffect) {
  SpawnBoss("ghost_014");
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_009", "me"));
  EXPECT_EQ(effects, std::vector<std::string>{"VFX_ghost_014_Skill at 20 after 300"});
  UnspawnGhostBossMessage gone;
  gone.type = SendGhostOption::SendToHell;
  ghosts.ExecuteDespawnGhostBossServerPushMsg(gone);
  EXPECT_EQ(effects.back(), "VFX_Ghost_SendToHell at 20 after 0");
  ghosts.Clear();
  effects.clear();
  SpawnBoss("ghost_003");
  gone.type = SendGhostOption::SendToHeaven;
  ghosts.ExecuteDespawnGhostBossServerPushMsg(gone);
  EXPECT_EQ(effects, std::vector<std::string>{"VFX_Ghost_SendToHeaven at 20 after 0"});
}

TEST_F(KKRGhostManagerTest, TheDisguiseWearsTheTargetsAvatarUntilItEnds) {
  SpawnBoss("ghost_029");
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "you", 2));
  EXPECT_EQ(ghosts.GhostBoss()->disguiseSkin(), yourAvatar);
  ghosts.Update(2.5f);
  EXPECT_EQ(ghosts.GhostBoss()->disguiseSkin(), nullptr);
  // A player whose avatar is not known here: the name without the skin.
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "me", 2));
  EXPECT_EQ(ghosts.GhostBoss()->disguisedAs(), "me");
  EXPECT_EQ(ghosts.GhostBoss()->disguiseSkin(), nullptr);
}

// A player with no character here: his look is asked of the world, and the boss takes it when it
// comes, unless its disguise has ended or a newer one began meanwhile; no account, no look.
TEST_F(KKRGhostManagerTest, TheDisguiseAsAPlayerWithoutACharacterTakesTheLookOfHisAccountWhenItComes) {
  KKRGhostManager::Hooks hooks = ghosts.hooks();
  std::vector<std::pair<std::string, std::function<void(std::optional<KKRDisguiseLook>)>>> asked;
  hooks.fetchLook = [&asked](const std::string& userId, std::function<void(std::optional<KKRDisguiseLook>)> done) {
    asked.emplace_back(userId, std::move(done));
  };
  ghosts.SetHooks(hooks);
  const auto strangersLook = [] {
    KKRDisguiseLook look;
    look.displayName = "Cleona";
    look.skin = std::make_shared<AvatarData>();
    look.popIcon = "icon_pop_gm";
    look.floorAura = "aura_frost";
    look.nameColour = "#00BFFF";
    return look;
  };
  SpawnBoss("ghost_010");
  const KKRGhostCharacter& boss = *ghosts.GhostBoss();

  // A player whose character is here is not asked for.
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "you", 2));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(boss.disguiseSkin(), yourAvatar);
  ghosts.Update(2.5f);

  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "stranger", 5));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "stranger");
  EXPECT_EQ(boss.disguisedAs(), "") << "its own look until the account is in";
  ghosts.Update(1);
  const KKRDisguiseLook look = strangersLook();
  asked[0].second(look);
  EXPECT_EQ(boss.disguisedAs(), "stranger");
  EXPECT_EQ(boss.displayName(), "Cleona");
  EXPECT_EQ(boss.disguiseSkin(), look.skin);
  EXPECT_EQ(boss.popImage(), "icon_pop_gm");
  EXPECT_EQ(boss.floorAura(), "aura_frost");
  EXPECT_EQ(boss.nameColour(), "#00BFFF");
  EXPECT_FALSE(boss.Aura());
  EXPECT_EQ(lines.back(), "ghost_010 looks like Cleona");
  ghosts.Update(4.5f);
  EXPECT_EQ(boss.disguisedAs(), "") << "the countdown ends it";

  // An account that comes after its disguise ended, or after a newer disguise began, is not worn.
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "stranger", 2));
  ghosts.Update(2.5f);
  asked[1].second(strangersLook());
  EXPECT_EQ(boss.disguisedAs(), "");
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "stranger", 5));
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "you", 5));
  asked[2].second(strangersLook());
  EXPECT_EQ(boss.disguisedAs(), "you");
  ghosts.Update(5.5f);

  // No account: the boss keeps its own look and the countdown still runs out.
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_008", "stranger", 2));
  asked[3].second(std::nullopt);
  EXPECT_EQ(boss.disguisedAs(), "");
  EXPECT_EQ(boss.displayName(), "");
  ghosts.Update(2.5f);
  EXPECT_EQ(boss.disguisedAs(), "");
  EXPECT_TRUE(boss.Aura());
}

TEST_F(KKRGhostManagerTest, ShadowsWaitForTheBossAndTheBossGoesToHeavenAfterItsDeath) {
  ghosts.ExecuteShadowForDarksideServerPushMsg({DarkSideGirlShadowsMessage{1, 2}, DarkSideGirlShadowsMessage{3, 4}});
  EXPECT_TRUE(ghosts.Shadows().empty());
  SpawnBoss("ghost_028");
  ASSERT_EQ(ghosts.Shadows().size(), 2u);
  EXPECT_FLOAT_EQ(ghosts.Shadows()[1].z, 4);
  ghosts.ExecuteGhostActiveSkillServerPushMsg(Skill("skill_007", "", 10));
  EXPECT_TRUE(ghosts.Shadows().empty()) << "the nightmare takes the shadows";
  UnspawnGhostBossMessage gone;
  gone.type = SendGhostOption::SendToHeaven;
  ghosts.ExecuteDespawnGhostBossServerPushMsg(gone);
  EXPECT_FALSE(ghosts.IsOnNightmareMode());
  ASSERT_TRUE(ghosts.HasBoss());
  EXPECT_EQ(ghosts.GhostBoss()->state, "gone to heaven");
  EXPECT_EQ(ghosts.GhostBoss()->arriveRoomId(), "");
  EXPECT_EQ(lines.back(), "The nightmare ends");
  ghosts.Update(2.0f);
  EXPECT_TRUE(ghosts.HasBoss());
  ghosts.Update(1.0f);
  EXPECT_FALSE(ghosts.HasBoss()) << "removed 2.8 s after";
}

class KKRGhostLookTest : public lv::test::SceneFixture {};

TEST_F(KKRGhostLookTest, TheSecondFormSwapsTheSkeletonAndControllerAndTheFirstComesBack) {
  using namespace lv::engine;
  using namespace lv::engine::skeleton;
  const auto rig = [](const char* bone) {
    return SkeletonData::Parse(std::string(R"({"bones":[{"name":")") + bone +
                               R"("}],"slots":[{"name":"body","bone":")" + bone +
                               R"(","attachment":"body"}],"skins":[{"name":"default","attachments":[{"slot":"body","name":"body"}]}],"animations":[{"name":"idle","duration":1}]})");
  };
  const auto controller = [](const char* name) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddState("Idle", 1, true).AddState("Attack", 0.5f, false);
    c->AddInt("Movement").AddBool("NightmareMode").AddTrigger("Attack").AddTrigger("Dead").AddTrigger("Skill");
    return c;
  };
  GameObject* object = GameObject::Create("ghost_022");
  auto* skeleton = object->AddComponent<SkeletonAnimation>();
  skeleton->Initialize(rig("first"));
  auto* animator = object->AddComponent<Animator>();
  const auto first = controller("First");
  animator->SetRuntimeAnimatorController(first);
  KKRGhostAnimator look;
  look.animator = animator;
  look.skeletonMecanim = skeleton;
  look.attackEffectPrefab = "slash";
  look.transformAttackEffectPrefab = "claw";
  look.transformSkeletonDataAsset = rig("second");
  look.transformController = controller("Second");
  KKRGhostCharacter body;
  body.Initialize(0, "ghost_022", "VuduvAdido_GhostBoss");
  body.look = &look;
  look.Initialize(&body);

  body.MoveToPosition(KKRPoint{5, 0});
  body.Follow(1.0f / 60);
  EXPECT_EQ(animator->GetInteger("Movement"), 1);
  body.SetBool("NightmareMode", true);
  EXPECT_TRUE(animator->GetBool("NightmareMode"));
  body.TransformToNewForm();
  EXPECT_EQ(skeleton->skeletonData(), look.transformSkeletonDataAsset);
  EXPECT_EQ(animator->runtimeAnimatorController(), look.transformController);
  EXPECT_EQ(look.attackEffectPrefab, "claw");
  EXPECT_FALSE(animator->GetBool("NightmareMode")) << "a new controller starts from its defaults";
  body.TransformToDefualtForm();
  EXPECT_EQ(skeleton->skeletonData(), look.skeletonDataAssetDefault);
  EXPECT_EQ(animator->runtimeAnimatorController(), first);
  EXPECT_EQ(look.attackEffectPrefab, "slash");
  EXPECT_EQ(look.TransformEffectPlays(), 2);
  // A look without a second form stays as it is.
  KKRGhostAnimator plain;
  plain.animator = animator;
  plain.Initialize(&body);
  plain.TransformToNewForm();
  EXPECT_EQ(animator->runtimeAnimatorController(), first);
  EXPECT_EQ(plain.TransformEffectPlays(), 0);
  // The disguise's state behaviour finds no player avatar in this look: it does nothing.
  auto spine = std::make_shared<SpineStateBehaviour>();
  spine->animationName = "attack_01";
  first->AddStateMachineBehaviour("Attack", spine);
  animator->Play("Attack");
  EXPECT_EQ(spine->characterAnimator, nullptr);
}

TEST_F(KKRGhostLookTest, EveryBodyGetsTheLookOfItsTemplateThatFollowsItAndGoesWithIt) {
  KKRGhostManager ghosts;
  lv::engine::GameObject* root = lv::engine::GameObject::Create("root");
  KKRGhostLooks looks;
  GhostSpawnMessage boss;
  boss.bossId = "ghost_022";
  boss.posX = 4;
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  GhostSpawnMessage baby;
  baby.babyId = 3;
  baby.babyAvatarId = "ghost_001";
  ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  looks.Sync(ghosts, root->transform());
  ASSERT_EQ(looks.Count(), 2u);
  EXPECT_EQ(looks.Describe(), "0 ghost_022_SkeletonData Idle; 3 ghost_001_SkeletonData Idle");
  const KKRGhostCharacter* body = ghosts.GhostBoss();
  ASSERT_NE(body->look, nullptr);
  // The boss moves: its animator walks, its look stands where it is, flipped by its facing.
  GhostMoveMessage move;
  move.posX = 10;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  ghosts.Update(1.0f / 60);
  looks.Sync(ghosts, root->transform());
  Tick();
  EXPECT_EQ(looks.Describe().substr(0, 31), "0 ghost_022_SkeletonData Move; ");
  const lv::engine::Transform* shown = body->look->animator->transform();
  EXPECT_NEAR(shown->position().x, body->position().x, 1e-4);
  EXPECT_EQ(shown->localScale().x < 0, body->FacingLeft());
  // The second form's rig; the strike's trigger plays the attack.
  GhostActiveSkillMessage evolve;
  evolve.skillId = "skill_017";
  evolve.duration = 5;
  ghosts.ExecuteGhostActiveSkillServerPushMsg(evolve);
  ghosts.ExecuteGhostBeginAttackServerPushMsg(0, "nobody");
  body->look->PlayAttackAnimation();
  Tick();
  EXPECT_EQ(looks.Describe().substr(0, 38), "0 ghost_022_Form2_SkeletonData Attack;");
  // The baby goes, and its look with it; a new body under the boss's index gets a new look.
  ghosts.ExecuteDespawnBabyGhostServerPushMsg(3);
  looks.Sync(ghosts, root->transform());
  EXPECT_EQ(looks.Count(), 1u);
  ghosts.DespawnGhostBoss();
  boss.bossId = "ghost_030";
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  looks.Sync(ghosts, root->transform());
  EXPECT_EQ(looks.Describe(), "0 ghost_030_SkeletonData Idle");
  ASSERT_NE(ghosts.GhostBoss()->look, nullptr);
  looks.Clear(ghosts);
  EXPECT_EQ(ghosts.GhostBoss()->look, nullptr) << "a body without its look drives none";
  EXPECT_EQ(looks.Count(), 0u);
}

// The aura and the trail of a look: hidden while its body jumps to a far room, shown again once it
// has settled; the aura stops while the ghost is unseen. The looks stand at their ghost's height.
TEST_F(KKRGhostLookTest, TheAuraAndTrailHideForALongJumpAndEachLookStandsAtItsGhostsHeight) {
  KKRGhostManager ghosts;
  lv::engine::GameObject* root = lv::engine::GameObject::Create("root");
  KKRGhostLooks looks;
  GhostSpawnMessage boss;
  boss.bossId = "ghost_014";
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  GhostSpawnMessage baby;
  baby.babyId = 4;
  baby.babyAvatarId = "ghost_001";
  baby.posX = 3;
  ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  ghosts.Update(1.0f / 60);
  looks.Sync(ghosts, root->transform());
  KKRGhostAnimator* look = ghosts.Bodies().at(0).look;
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->auraEffect, nullptr);
  ASSERT_NE(look->trailEffect, nullptr);
  EXPECT_TRUE(look->auraEffect->isEmitting());
  EXPECT_TRUE(look->trailEffect->activeSelf());
  EXPECT_FLOAT_EQ(look->animator->transform()->position().y, 0.5f);
  EXPECT_FLOAT_EQ(ghosts.Bodies().at(4).look->animator->transform()->position().y, 0.0f) << "a listed look stands on its body's place";
  // A roaming move 30 units away: a frame later the body is still far, its effects hidden.
  GhostMoveMessage move;
  move.posX = 30;
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  ghosts.Update(1.0f / 600);
  looks.Sync(ghosts, root->transform());
  EXPECT_FALSE(look->auraEffect->isEmitting());
  EXPECT_FALSE(look->trailEffect->activeSelf());
  // Arrived (a tenth of a second covers the whole way): both again.
  ghosts.Update(0.1f);
  looks.Sync(ghosts, root->transform());
  EXPECT_TRUE(look->auraEffect->isEmitting());
  EXPECT_TRUE(look->trailEffect->activeSelf());
  // Invisible: the aura stops, the trail stays.
  ghosts.Bodies().at(0).SetActiveMeshRenderer(false);
  ghosts.Bodies().at(0).StopAuraEffect();
  looks.Sync(ghosts, root->transform());
  EXPECT_FALSE(look->auraEffect->isEmitting());
  EXPECT_TRUE(look->trailEffect->activeSelf());
  ghosts.Bodies().at(0).SetActiveMeshRenderer(true);
  ghosts.Bodies().at(0).PlayAuraEffect();
  looks.Sync(ghosts, root->transform());
  EXPECT_TRUE(look->auraEffect->isEmitting());
  looks.Clear(ghosts);
}

// The scene's renderer draws each look: the snow ghost's pale blue sheet where it stands, the
// dark-side ghost's dark one, a baby's smaller than a boss's, and nothing of a ghost unseen.
TEST_F(KKRGhostLookTest, TheRendererDrawsEachGhostInItsTintAndNothingOfAnUnseenOne) {
  using namespace lv::engine;
  constexpr int kWide = 160;
  constexpr int kHigh = 120;
  Screen::SetResolution(kWide, kHigh);
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->transform()->SetPosition(Vector3{0, 0.5f, -6});
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color(0, 0, 0, 1));
  render::SceneRenderer scene;
  ASSERT_TRUE(scene.UseGpu(lv::test::TestGpu())) << "no GPU context without a display";
  std::vector<std::uint32_t> pixels;
  const auto draw = [&] {
    pixels.assign(static_cast<std::size_t>(kWide) * kHigh, 0);
    scene.DrawScreen(reinterpret_cast<std::uint8_t*>(pixels.data()), kWide * 4, kWide, kHigh);
  };
  struct Rgb {
    int r, g, b;
  };
  const auto at = [&](Vector3 world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    const std::uint32_t v = pixels[static_cast<std::size_t>(kHigh - 1 - static_cast<int>(p.y)) * kWide + static_cast<std::size_t>(p.x)];
    return Rgb{static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
  };
  KKRGhostManager ghosts;
  GameObject* root = GameObject::Create("ghosts");
  KKRGhostLooks looks;
  GhostSpawnMessage boss;
  boss.bossId = "ghost_014";
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  GhostSpawnMessage baby;
  baby.babyId = 2;
  baby.babyAvatarId = "ghost_001";
  baby.posX = 2;
  ghosts.ExecuteSpawnGhostServerPushMsg(baby, false);
  looks.Sync(ghosts, root->transform());
  Tick();
  draw();
  // The middle of the boss's sheet (its look stands half a unit above its body's place).
  const Rgb snow = at(Vector3{0, 0.45f, 0});
  EXPECT_GT(snow.b, 180) << "the snow ghost is pale blue";
  EXPECT_LT(snow.r, snow.b);
  const Rgb background = at(Vector3{-1, 0.45f, 0});
  EXPECT_EQ(background.r + background.g + background.b, 0) << "beside the ghost the floor is bare";
  // The baby's look stands on its body's place.
  const Rgb pale = at(Vector3{2, -0.05f, 0});
  EXPECT_GT(pale.r, 180) << "the baby is drawn too";
  // A third of a unit right of the baby's middle is past its smaller sheet, within a boss's.
  const Rgb pastBaby = at(Vector3{2.35f, -0.05f, 0});
  EXPECT_EQ(pastBaby.r + pastBaby.g + pastBaby.b, 0);
  const Rgb withinBoss = at(Vector3{0.35f, 0.45f, 0});
  EXPECT_GT(withinBoss.b, 180);
  // Unseen (its invisibility), the boss draws nothing; the baby still shows.
  ghosts.Bodies().at(0).SetActiveMeshRenderer(false);
  looks.Sync(ghosts, root->transform());
  draw();
  const Rgb gone = at(Vector3{0, 0.45f, 0});
  EXPECT_EQ(gone.r + gone.g + gone.b, 0);
  EXPECT_GT(at(Vector3{2, -0.05f, 0}).r, 180);
  // Another boss, another tint.
  looks.Clear(ghosts);
  ghosts.DespawnGhostBoss();
  boss.bossId = "ghost_005";
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  looks.Sync(ghosts, root->transform());
  draw();
  const Rgb dark = at(Vector3{0, 0.45f, 0});
  EXPECT_GT(dark.r + dark.g + dark.b, 0);
  EXPECT_LT(dark.r, 100) << "the dark-side ghost is dark";
  looks.Clear(ghosts);
  Screen::ResetForTests();
}

// The player avatar of a disguising look takes up the look's states once it shows: the idle and walk
// loop, a state it already plays is not restarted, and a hidden avatar plays nothing. The name
// shows over the disguise and goes with it; a look that never disguises itself has neither.
TEST_F(KKRGhostLookTest, TheDisguiseAvatarFollowsTheLooksStatesOnlyWhileItShows) {
  using lv::engine::skeleton::SkeletonData;
  const auto row = [](AvatarAnimationType type, const char* id) {
    AvatarAnimation animation;
    animation.animationTypeData.type = type;
    animation.animationTypeData.direction = AvatarAnimationDirection::Forward;
    animation.animationId = id;
    return animation;
  };
  DefaultAnimation::SetAvatarAnimations(std::make_shared<std::vector<AvatarAnimation>>(std::vector<AvatarAnimation>{
      row(AvatarAnimationType::Idle, "idle_front"), row(AvatarAnimationType::Walk, "walk_front"),
      row(AvatarAnimationType::Cheer, "cheer"), row(AvatarAnimationType::Happy, "happy"), row(AvatarAnimationType::Dead, "dead")}));
  DefaultAnimation::MapAvatarAnimations();
  const auto body = SkeletonData::Parse(
      R"({"bones":[{"name":"root"}],"slots":[{"name":"skn_head","bone":"root","attachment":"skn_head"}],)"
      R"("skins":[{"name":"default","attachments":[{"slot":"skn_head","name":"skn_head","width":8,"height":8}]},{"name":"template","attachments":[]}],)"
      R"("animations":[{"name":"idle_front","duration":1},{"name":"walk_front","duration":1},{"name":"cheer","duration":1},)"
      R"({"name":"happy","duration":1},{"name":"dead","duration":1}]})");
  const auto face = SkeletonData::Parse(R"({"bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]}],"animations":[]})");
  lv::engine::GameObject* root = lv::engine::GameObject::Create("root");
  KKRGhostCharacter ghost;
  ghost.Initialize(0, "ghost_010", "VuduvAdido_GhostBoss");
  KKRGhostLookView* view = KKRGhostLookView::Create(root->transform(), *KKRGhostLook::Of("ghost_010"), body, face);
  ghost.look = &view->look;
  view->look.Initialize(&ghost);
  KKRGhostAnimator& look = view->look;
  ASSERT_NE(look.disguiseAvatar, nullptr);
  EXPECT_EQ(look.animator->runtimeAnimatorController()->GetBehaviours<SpineStateBehaviour>().size(), 5u);
  EXPECT_FALSE(look.disguiseAvatar->gameObject()->activeInHierarchy()) << "hidden until a disguise shows";
  // Hidden, the avatar is not found: the states play nothing on it.
  look.animator->Play("Attack");
  EXPECT_EQ(look.disguiseAvatar->GetCurrentAnimation(), "");
  look.animator->Play("Idle");
  // Shown (as a built skin shows it), the restart of the state has it play the state's loop.
  look.disguiseAvatar->ShowAvatarGraphic();
  Tools::AnimatorExtension::RestartCurrentState(look.animator);
  EXPECT_EQ(look.disguiseAvatar->GetCurrentAnimation(), "idle_front");
  ghost.MoveToPosition(KKRPoint{4, 0});
  ghost.Follow(1.0f / 60);
  Tick();
  Tick();
  EXPECT_EQ(look.disguiseAvatar->GetCurrentAnimation(), "walk_front");
  // The name over the disguise, in the player's colour; gone with the disguise.
  ghost.Disguise("u-hanako", "Hanako");
  ghost.SetNameTextColor("FF8800");
  view->Follow(ghost);
  ASSERT_NE(view->nameLabel, nullptr);
  EXPECT_TRUE(view->nameLabel->activeSelf());
  EXPECT_EQ(view->textName->text(), "Hanako");
  ghost.StopDisguise();
  view->Follow(ghost);
  EXPECT_FALSE(view->nameLabel->activeSelf());
  EXPECT_FALSE(look.DisguiseShown());
  EXPECT_TRUE(look.MeshOn());
  EXPECT_FALSE(look.disguiseAvatar->gameObject()->activeInHierarchy());
  // A look that never disguises itself has no avatar, no name and no state behaviours.
  KKRGhostLookView* plain = KKRGhostLookView::Create(root->transform(), *KKRGhostLook::Of("ghost_030"));
  EXPECT_EQ(plain->look.disguiseAvatar, nullptr);
  EXPECT_EQ(plain->nameLabel, nullptr);
  EXPECT_TRUE(plain->look.animator->runtimeAnimatorController()->GetBehaviours<SpineStateBehaviour>().empty());
  DefaultAnimation::ResetForTests();
}

// The name over a disguise: the row of the icon and the name is as wide as they are, centred over
// the look, and fitted again at each new name.
TEST_F(KKRGhostLookTest, TheNameRowFitsItsNameAndIconAndStaysCentredOverTheLook) {
  const auto body = lv::engine::skeleton::SkeletonData::Parse(
      R"({"bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]},{"name":"template","attachments":[]}],"animations":[]})");
  lv::engine::GameObject* root = lv::engine::GameObject::Create("root");
  KKRGhostCharacter ghost;
  ghost.Initialize(0, "ghost_029", "VuduvAdido_GhostBoss");
  KKRGhostLookView* view = KKRGhostLookView::Create(root->transform(), *KKRGhostLook::Of("ghost_029"), body, body);
  ghost.look = &view->look;
  view->look.Initialize(&ghost);
  ASSERT_NE(view->nameSizeFilter, nullptr);
  auto* row = view->nameSizeFilter->GetComponent<lv::engine::RectTransform>();
  auto* name = view->textName->GetComponent<lv::engine::RectTransform>();
  auto* icon = view->imagePop->GetComponent<lv::engine::RectTransform>();
  struct Case {
    const char* name;
    const char* icon;
  };
  // The fixture has no icon sprites: an icon that does not load is hidden and takes no room.
  for (const Case& c : {Case{"Bo", ""}, Case{"Hanako Yamamoto", ""}, Case{"Bo", "icon_pop_gm"}, Case{"Cleona", ""}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.icon);
    ghost.Disguise("u-" + std::string(c.name), c.name, nullptr, c.icon);
    view->Follow(ghost);
    const float text = view->textName->preferredWidth();
    EXPECT_GT(text, 0);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(name->rect().width, text);
    EXPECT_FLOAT_EQ(row->rect().width, text);
    // Centred: the row's middle over the label's, the name filling it to its right end.
    EXPECT_FLOAT_EQ(row->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(name->anchoredPosition().x + text / 2, row->rect().width);
  }
}

// The trail: a ribbon through where the ghost went in the last third of a second, drawn only while
// it moves; hiding it (a long jump) forgets the way, so the jump draws no streak.
TEST_F(KKRGhostLookTest, TheTrailFollowsAMovingGhostAndAHiddenOneForgetsItsWay) {
  KKRGhostManager ghosts;
  lv::engine::GameObject* root = lv::engine::GameObject::Create("root");
  KKRGhostLooks looks;
  GhostSpawnMessage boss;
  boss.bossId = "ghost_002";
  ghosts.ExecuteSpawnGhostServerPushMsg(boss, true);
  looks.Sync(ghosts, root->transform());
  KKRGhostAnimator* look = ghosts.Bodies().at(0).look;
  ASSERT_NE(look, nullptr);
  auto* trail = look->trailEffect->GetComponent<KKRGhostTrail>();
  ASSERT_NE(trail, nullptr);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_FALSE(trail->meshRenderer->enabled) << "a ghost standing still leaves no trail";
  // A chase (its room kept): the body eases along and the ribbon follows.
  GhostMoveMessage move;
  move.posX = 3;
  move.targetingPlayerId = "someone";
  ghosts.ExecuteGhostMoveServerPushMsg(move);
  for (int i = 0; i < 6; ++i) {
    ghosts.Update(1.0f / 60);
    looks.Sync(ghosts, root->transform());
    Tick();
  }
  EXPECT_GE(trail->PointCount(), 3u);
  EXPECT_TRUE(trail->meshRenderer->enabled);
  EXPECT_GT(trail->mesh->triangleCount(), 0);
  // A long jump hides it; shown again it starts afresh.
  look->HideAllEffect();
  EXPECT_EQ(trail->PointCount(), 0u);
  EXPECT_FALSE(trail->meshRenderer->enabled);
  // Standing still for longer than the trail lasts lets it go.
  look->ShowAllEffect();
  for (int i = 0; i < 40; ++i) {
    ghosts.Update(1.0f / 60);
    looks.Sync(ghosts, root->transform());
    Tick();
  }
  EXPECT_LE(trail->PointCount(), 1u);
  EXPECT_FALSE(trail->meshRenderer->enabled);
  looks.Clear(ghosts);
}

}  // namespace
}  // namespace Lumaville
