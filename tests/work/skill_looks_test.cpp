// The looks skills put on characters: auras at their avatar points, the name label's colour and the
// walking speed, on the local player's character and, by impression, on other players'; the chat
// look of the skills that set none; the looks taken off again when the skills end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "avatar/effects/avatar_vfx_data.hpp"
#include "base/json/json.hpp"
#include "content/in_game_color_const.hpp"
#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/game_database.hpp"
#include "data/records/chat_effect_data.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "engine/ui/text.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/level_and_exp.hpp"
#include "town/town.hpp"
#include "work/career.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"
#include "world/characters/character_fixture.hpp"
#include "world/characters/local_character_control.hpp"
#include "world/characters/online_character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville::test {
namespace {

using lv::TimeSpan;
using lv::engine::Color;

// Each effectId joins a row of kEffects by its id; "eff_missing" has no row there, so skl_gone
// stands for a skill whose effect cannot be found. The four numbered ids are put in no log by
// these tests: their looks appear through the staff flags of InitOtherPlayer, and the expectations
// of the staff test repeat their values.
constexpr const char* kSkills = R"({
  "skl_aura_priv": {"skillId":"skl_aura_priv","effectId":"eff_aura_floor_priv","result":"vfx_floor_ring"},
  "skl_aura_pub":  {"skillId":"skl_aura_pub","effectId":"eff_aura_bag_pub","result":"vfx_back_glow"},
  "skl_name_priv": {"skillId":"skl_name_priv","effectId":"eff_name_priv","result":"ff0000"},
  "skl_name_pub":  {"skillId":"skl_name_pub","effectId":"eff_name_pub","result":"00ff00"},
  "skl_speed_pub": {"skillId":"skl_speed_pub","effectId":"eff_speed_pub","value":0.2},
  "skl_speed_off": {"skillId":"skl_speed_off","effectId":"eff_speed_shown","value":0.9},
  "skl_chat_line": {"skillId":"skl_chat_line","effectId":"eff_chat_line_pub","result":"0000ff"},
  "skl_gone":      {"skillId":"skl_gone","effectId":"eff_missing"},
  "skill9012":     {"skillId":"skill9012","effectId":"eff_name_pub","result":"ffd700"},
  "skill9013":     {"skillId":"skill9013","effectId":"eff_speed_pub","value":0.5},
  "skill0149":     {"skillId":"skill0149","effectId":"eff_aura_bag_pub","result":"vfx_staff"},
  "skill0150":     {"skillId":"skill0150","effectId":"eff_chat_line_pub","result":"00ffff"}
})";
// feature, featureId and method pick the look, and impression decides whether others see it.
// eff_speed_shown differs from eff_speed_pub only in clientProcess, which is what keeps
// skl_speed_off from changing the speed. Two skills may share a row: skl_name_pub and skill9012
// both use eff_name_pub and differ in their result.
constexpr const char* kEffects = R"([
  {"id":"eff_aura_floor_priv","feature":"Avatar","featureId":"AuraFloor","impression":"Private","clientProcess":"Process"},
  {"id":"eff_aura_bag_pub","feature":"Avatar","featureId":"AuraBag","impression":"Public","clientProcess":"Process"},
  {"id":"eff_name_priv","feature":"PlayerData","featureId":"Status","method":"CharName","impression":"Private","clientProcess":"Process"},
  {"id":"eff_name_pub","feature":"PlayerData","featureId":"Status","method":"CharName","impression":"Public","clientProcess":"Process"},
  {"id":"eff_speed_pub","feature":"PlayerData","featureId":"Status","method":"MoveSpeed","impression":"Public","clientProcess":"Process"},
  {"id":"eff_speed_shown","feature":"PlayerData","featureId":"Status","method":"MoveSpeed","impression":"Public","clientProcess":"ShowBuffValue"},
  {"id":"eff_chat_line_pub","feature":"Chat","featureId":"Message","method":"Chat","target":"Color","impression":"Public","clientProcess":"Process"}
])";

// Nearly everything prepared here is process-wide state, so it is reset both before and after each
// test; a test that changes more than this, such as the career or the level, has to restore it
// itself.
class SkillLooksTest : public CharacterFixture {
 protected:
  // The order counts: the clock is set before a test builds a log from it, and the tables are
  // handed over before InitAsync runs. Checks here are EXPECT, since the fatal ASSERT macros
  // return from the function and cannot be used in a constructor.
  SkillLooksTest() {
    town.SetDoor<WorldDoors>(&worldDoors);  // the looks of the skills, as the composition root hands them
    WorldTown::Hand(&town);
    GameDatabase::ResetForTests();
    EffectManager::Instance().ResetForTests();
    LocalSkillAndEffect::ResetForTests();
    RemoteSkillAndEffect::ResetForTests();
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, TimeSpan(7, 0, 0)));
    InGameColor::InGameColorData colours;
    // The own and the other fallback colour differ from each other, from white and from the
    // skills' colours, so a name check tells which source supplied the colour.
    colours.nameColor.Self = Color(0.1f, 0.2f, 0.3f);
    colours.nameColor.Other = Color(0.4f, 0.5f, 0.6f);
    InGameColor::InGameColorConst::SetInGameColorData(colours);
    // The avatar's effect points of the auras the skills use.
    Avatar::Vfx::AvatarVfxScriptableObject points;
    // An aura needs an entry for its point, so a new aura effect on another point has to be added
    // to this list too.
    for (eEffectSubFeature point : {eEffectSubFeature::AuraFloor, eEffectSubFeature::AuraBag}) {
      Avatar::Vfx::AvatarVfxComponent component;
      component.EffectSubFeature = point;
      component.SlotName = "skn_head";
      points.AvatarVfxComponents.push_back(component);
    }
    Avatar::Vfx::AvatarVfxConst::SetData(std::move(points), Avatar::Vfx::AvatarUIVfxScriptableObject());
    auto& container = GameDatabase::Instance().SkillEffectDataContainer();
    EXPECT_TRUE(container.ReadSkillStorageData(lv::json::Parse<SkillEffectDataContainer::SkillRecords>(kSkills)));
    // The skill and soak tables are kept as present but empty lists: the skills under test come
    // from kSkills alone, and only the effect table below has rows.
    DataResource::KeepAhead(std::string(SkillEffectDataContainer::SkillDataPath),
                            std::optional<std::vector<std::optional<SkillExtraMasterData>>>(
                                std::vector<std::optional<SkillExtraMasterData>>{}));
    DataResource::KeepAhead(std::string(SkillEffectDataContainer::OnsenSoakDataPath),
                            std::optional<std::vector<std::optional<OnsenSoakDataMasterdata>>>(
                                std::vector<std::optional<OnsenSoakDataMasterdata>>{}));
    DataResource::KeepAhead(std::string(SkillEffectDataContainer::EffectDataPath),
                            std::optional<std::vector<std::optional<EffectMasterData>>>(
                                lv::json::Parse<std::vector<std::optional<EffectMasterData>>>(kEffects)));
    auto init = container.InitAsync();
    EXPECT_TRUE(RunUntilCompleted(init));
  }
  // The town is handed back first: this body runs before the members are destroyed, so WorldTown
  // never holds a pointer to a dead Town.
  ~SkillLooksTest() override {
    WorldTown::Hand(nullptr);
    Avatar::Vfx::AvatarVfxConst::ResetForTests();
    EffectManager::Instance().ResetForTests();
    LocalSkillAndEffect::ResetForTests();
    RemoteSkillAndEffect::ResetForTests();
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    DataResource::DropReadAhead();
  }

  // A log of these skills, each ending at the given offset from now (none: without end).
  static SharedTextMap<SkillRecieveLog> Log(const std::vector<std::pair<std::string, std::optional<TimeSpan>>>& entries) {
    // The map key is "slot_" plus the id, so it differs from SkillId, and code that took the key
    // for the skill would fail the id checks. Listing an id twice would keep only its last entry.
    auto log = std::make_shared<TextMap<SkillRecieveLog>>();
    const lv::DateTimeOffset now = TimeUtils::Now();
    for (const auto& [id, end] : entries) {
      SkillRecieveLog entry;
      entry.SkillId = id;
      // The start lies an hour back so that an ended skill still has a valid span: with an end of
      // minus five minutes it ran from 11:00 to 11:55 and is over at noon.
      entry.EffectStartAt = now - TimeSpan(1, 0, 0);
      if (end) entry.EffectEndAt = now + *end;
      (*log)["slot_" + id] = entry;
    }
    return log;
  }

  // This replaces the whole activity record and refreshes nothing. The looks follow only when the
  // test calls InitSelf or raises a career or level change.
  static void SetOwnLog(const SharedTextMap<SkillRecieveLog>& log) {
    auto activity = std::make_shared<PlayerActivityInfo>();
    activity->ActiveSkills = log;
    PlayerData::PlayerInfo.Activity = activity;
  }

  // A character of the test template with the effect holder the game's avatar template gives it.
  template <class TControl>
  TestCharacter* MakeWithVfx(const std::string& userId, lv::engine::Vector3 position = {}) {
    // The holder is parented to the character's own transform, so the character must exist first;
    // call this before the skills are set up, as they put their auras on it.
    TestCharacter* character = Make<TControl>(userId, position);
    Avatar(character).avatarVfx.vfxParent = lv::engine::GameObject::Create("Vfx", character->transform())->transform();
    return character;
  }
  // This tells that the point is occupied, not by which effect: vfx_back_glow and vfx_staff both
  // count as AuraBag.
  static bool HasAura(Character* character, eEffectSubFeature point) {
    return Avatar(character).avatarVfx.points.contains(point);
  }
  // The unmodified speed is 3.5 and a skill's value is a fraction added to it: 0.2 gives 3.5 * 1.2
  // = 4.2.
  static float Speed(Character* character) {
    return character->Control()->characterMoveController.navMeshAgentController.Speed();
  }

  // Members are built in this order and destroyed in reverse, so hud and chat must stay above the
  // town that is constructed from them.
  ClientWorldDoors worldDoors;
  HudDoors hud;
  MainSceneChat chat;
  Town town{hud, chat};
};

TEST_F(SkillLooksTest, TheLocalPlayersSkillsShowOnItsCharacterAndComeOffWhenTheyEnd) {
  PlayerData::IsInitialized = true;
  SetOwnLog(Log({{"skl_aura_priv", TimeSpan(0, 30, 0)},
                 {"skl_name_priv", std::nullopt},
                 {"skl_speed_pub", TimeSpan(2, 0, 0)},
                 {"skl_speed_off", std::nullopt},
                 {"skl_chat_line", std::nullopt},
                 {"skl_gone", std::nullopt},
                 {"skl_aura_pub", -TimeSpan(0, 5, 0)}}));
  // The character is made before InitSelf, which looks for the local character to dress; the next
  // check makes sure that it is this one.
  TestCharacter* me = MakeWithVfx<LocalCharacterControl>("me");
  ASSERT_EQ(MainCharacterControl::GetCharacter(), me);
  // With no log passed, the skills are taken from the activity record that SetOwnLog stored.
  LocalSkillAndEffect::InitSelf(std::nullopt, true);

  // Private looks show on the player's own character; the ended skill and the one the client does
  // not process set nothing.
  EXPECT_TRUE(HasAura(me, eEffectSubFeature::AuraFloor));
  EXPECT_FALSE(HasAura(me, eEffectSubFeature::AuraBag));
  EXPECT_EQ(me->nameText->color(), Color(1, 0, 0, 1));
  // Only skl_speed_pub counts; adding the 0.9 of skl_speed_off as well would give 3.5 * 2.1 =
  // 7.35.
  EXPECT_FLOAT_EQ(Speed(me), 3.5f * 1.2f);
  EXPECT_EQ(EffectManager::Instance().LocalChatEffectData().chatTextHtmlColor, "0000ff");
  // The active name skill colours the label over the character but leaves the name in the chat
  // without a colour of its own.
  EXPECT_EQ(EffectManager::Instance().LocalChatEffectData().nameTextHtmlColor, "");

  // The skills end: the next refresh takes every look off.
  SetOwnLog(Log({}));
  // An empty log is a valid log, not a missing one: it has to replace the held skills and undo
  // their looks.
  LocalSkillAndEffect::InitSelf(std::nullopt, false);
  EXPECT_FALSE(HasAura(me, eEffectSubFeature::AuraFloor));
  EXPECT_EQ(me->nameText->color(), InGameColor::InGameColorConst::SelfName());
  // The speed is back at exactly 3.5, so a refresh starts from the base speed and does not build
  // on the last result.
  EXPECT_FLOAT_EQ(Speed(me), 3.5f);
  EXPECT_EQ(EffectManager::Instance().LocalChatEffectData(), ChatEffectData());
}

TEST_F(SkillLooksTest, ACareerChangeOrANewBaseLevelRefreshesTheSkillsFromTheCurrentLog) {
  PlayerData::IsInitialized = true;
  Career::Instance().ResetForTests();
  Career::Instance().Init("career1");
  SetOwnLog(Log({{"skl_aura_priv", std::nullopt}}));
  TestCharacter* me = MakeWithVfx<LocalCharacterControl>("me");
  LocalSkillAndEffect::InitSelf(std::nullopt, true);
  LocalSkillAndEffect::InitSelf(std::nullopt, true);  // subscribed once however often it runs
  ASSERT_TRUE(HasAura(me, eEffectSubFeature::AuraFloor));

  // The career changes with a new log (the career skills swapped): the new log shows at once.
  SetOwnLog(Log({{"skl_name_pub", std::nullopt}}));
  // No InitSelf call follows the new log here; the change of career alone has to bring the
  // refresh, through the subscription made above.
  Career::Instance().Init("career2");
  EXPECT_EQ(LocalSkillAndEffect::Skills(), std::vector<std::string>{"skl_name_pub"});
  EXPECT_FALSE(HasAura(me, eEffectSubFeature::AuraFloor));
  EXPECT_EQ(me->nameText->color(), Color(0, 1, 0, 1));
  // The count is taken after the career's refresh. Had that refresh not remembered the log it
  // used, the next InitSelf would set up again and raise it.
  const int setUps = LocalSkillAndEffect::InitCount();
  LocalSkillAndEffect::InitSelf(std::nullopt, false);
  EXPECT_EQ(LocalSkillAndEffect::InitCount(), setUps) << "the refreshed log is the held one";

  // A new base level takes the log again too.
  SetOwnLog(Log({}));
  // The level and the job levels are shared by the whole process and the fixture does not reset
  // them, so they are saved here and put back at the end of the test.
  const ExpData before{PlayerData::LevelAndExp.Level(), PlayerData::LevelAndExp.ExpAmount()};
  const SharedTextMap<ExpData> jobs = PlayerData::LevelAndExp.JobExpDataDict();
  ExpData level;
  // Level() + 1 is computed as int and narrowed to the field's byte; what matters is only that the
  // level differs from the current one.
  level.Level = static_cast<std::uint8_t>(PlayerData::LevelAndExp.Level() + 1);
  PlayerData::LevelAndExp.Init(level, nullptr);
  EXPECT_TRUE(LocalSkillAndEffect::Skills().empty());
  EXPECT_EQ(me->nameText->color(), InGameColor::InGameColorConst::SelfName());
  PlayerData::LevelAndExp.Init(before, jobs);
  Career::Instance().ResetForTests();
}

TEST_F(SkillLooksTest, AnotherPlayersCharacterShowsOnlyItsPublicLooks) {
  TestCharacter* other = MakeWithVfx<OnlineCharacterControl>("you", {2, 0, 0});
  const auto log = Log({{"skl_aura_priv", std::nullopt},
                        {"skl_aura_pub", TimeSpan(1, 0, 0)},
                        {"skl_name_priv", std::nullopt},
                        {"skl_speed_pub", std::nullopt},
                        {"skl_chat_line", std::nullopt}});
  // The character is passed in along with the log, and the results are kept by its user id, which
  // ChatEffectOf and SkillsOf take below.
  RemoteSkillAndEffect::InitOtherPlayer(*other, log, false, false);
  EXPECT_FALSE(HasAura(other, eEffectSubFeature::AuraFloor));
  EXPECT_TRUE(HasAura(other, eEffectSubFeature::AuraBag));
  EXPECT_EQ(other->nameText->color(), InGameColor::InGameColorConst::OtherName()) << "a private name colour stays the owner's";
  EXPECT_FLOAT_EQ(Speed(other), 3.5f * 1.2f);
  EXPECT_EQ(RemoteSkillAndEffect::ChatEffectOf("you").chatTextHtmlColor, "0000ff");
  // Impression filters what is shown, not what is held: the private ids stay in the list, in the
  // log's order.
  EXPECT_EQ(RemoteSkillAndEffect::SkillsOf("you"),
            (std::vector<std::string>{"skl_aura_priv", "skl_aura_pub", "skl_name_priv", "skl_speed_pub", "skl_chat_line"}));
  EXPECT_TRUE(EffectManager::Instance().ActiveList().empty()) << "another player's skills never become the local list";

  // A public name colour shows; a new set-up takes the old speed off first.
  RemoteSkillAndEffect::InitOtherPlayer(*other, Log({{"skl_name_pub", std::nullopt}}), false, false);
  EXPECT_EQ(other->nameText->color(), Color(0, 1, 0, 1));
  // skl_speed_pub is missing from the new log, so 4.2 must fall back to 3.5 although no new speed
  // skill overwrites it.
  EXPECT_FLOAT_EQ(Speed(other), 3.5f);
}

TEST_F(SkillLooksTest, StaffAccountsShowTheirOwnSkillsAfterTheLogs) {
  struct Case {
    bool isGM;
    bool isCS;
    Color name;
    float speed;
    bool staffAura;
    std::string chatLine;
  };
  const Color plain = InGameColor::InGameColorConst::OtherName();
  // A GM gets the gold name, ffd700 with green 0xd7 = 215 / 255 = 0.843137, and the 0.5 speed
  // bonus, 5.25 in all. A CS account gets the aura and the chat colour. With both flags set the GM
  // looks win alone.
  const std::vector<Case> cases = {
      {true, false, Color(1, 0.843137f, 0, 1), 3.5f * 1.5f, false, ""},
      {false, true, plain, 3.5f, true, "00ffff"},
      {true, true, Color(1, 0.843137f, 0, 1), 3.5f * 1.5f, false, ""},
      {false, false, plain, 3.5f, false, ""},
  };
  // Each round uses the same user id, so the third also shows that the chat colour left by the CS
  // round is cleared.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gm " << c.isGM << ", cs " << c.isCS);
    TestCharacter* other = MakeWithVfx<OnlineCharacterControl>("staff", {1, 0, 1});
    // The one log skill has no visible look, so whatever differs from plain comes from the two
    // flags.
    RemoteSkillAndEffect::InitOtherPlayer(*other, Log({{"skl_speed_off", std::nullopt}}), c.isGM, c.isCS);
    // Red and green are enough to tell gold from the plain colour, 1 and 0.84 against 0.4 and 0.5;
    // the tolerance allows for the rounding of the colour's hex digits.
    EXPECT_NEAR(other->nameText->color().r, c.name.r, 0.01f);
    EXPECT_NEAR(other->nameText->color().g, c.name.g, 0.01f);
    EXPECT_FLOAT_EQ(Speed(other), c.speed);
    EXPECT_EQ(HasAura(other, eEffectSubFeature::AuraBag), c.staffAura);
    EXPECT_EQ(RemoteSkillAndEffect::ChatEffectOf("staff").chatTextHtmlColor, c.chatLine);
    EXPECT_EQ(RemoteSkillAndEffect::SkillsOf("staff"), std::vector<std::string>{"skl_speed_off"})
        << "the staff ids are shown but are not log skills";
  }
}

TEST_F(SkillLooksTest, TheDerivedLooksReadTheLastFittingSkill) {
  using Ids = std::vector<std::string>;
  // Without a fitting skill the result is white, not the self or other colour; choosing those is
  // left to whoever applies the name.
  EXPECT_EQ(EffectManager::GetPlayerNameColor(Ids{}), Color(1, 1, 1, 1));
  // Read from the end: skl_gone has no effect row and is passed over, then skl_name_priv gives red
  // before skl_name_pub is reached.
  EXPECT_EQ(EffectManager::GetPlayerNameColor(Ids{"skl_name_pub", "skl_name_priv", "skl_gone"}), Color(1, 0, 0, 1));
  EXPECT_EQ(EffectManager::GetPlayerNameColor(Ids{"skl_name_priv", "", "skl_aura_pub"}), Color(1, 1, 1, 1))
      << "the walk from the end stops at an empty id";
  // skl_name_pub does not fit and is passed over, then skl_speed_pub gives 0.2. The values are not
  // summed, and the result is the bonus alone, without the 1 of the base speed.
  EXPECT_FLOAT_EQ(EffectManager::GetPlayerMovementSpeedMultiplier(Ids{"skl_speed_off", "skl_speed_pub", "skl_name_pub"}), 0.2f);
  EXPECT_FLOAT_EQ(EffectManager::GetPlayerMovementSpeedMultiplier(Ids{"skl_aura_priv"}), 0.0f);
  // Non for the sub-feature and the method matches any of them, so both aura skills fit although
  // their points differ, and the later one is returned.
  const auto [skill, effect] = EffectManager::GetLastActiveSkillByFeature(Ids{"skl_aura_priv", "skl_aura_pub"}, eEffectFeature::Avatar,
                                                                          eEffectSubFeature::Non, eEffectMethod::Non);
  // A fatal check, because the next line reads through the pointer.
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->skillId, "skl_aura_pub");
}

}  // namespace
}  // namespace Lumaville::test
