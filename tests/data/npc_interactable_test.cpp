// NPC and interactable-object containers: the join of the local NPC file with the "Npcs" table,
// relationship steps and greetings, quest-dependent skins (with and without '!'), the avatar of a
// look and its hooks; interaction lookups with their animations and minigames, plants, recipes,
// boards within their windows and the media of the others; and the failures that keep the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "container_fixture.hpp"
#include "base/base64.hpp"
#include "data/interactable_object_data_container.hpp"
#include "data/item_data_container.hpp"
#include "data/master_data_error.hpp"
#include "data/npc_data_container.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::test {
namespace {

// The gifts of n1 stand with 30 points before 10, which sets the order of creation apart from the
// order of points. n2 and n3 have no gifts, so their relationships hold just the step at 0. The
// failure test compares this pointer to see whether a case swaps the table, so its other cases
// must name this constant and not a copy.
constexpr const char* kRawNpcs = R"({
  "n1": {"npcId": "n1", "relationId": "r1", "npcRelations": [
          {"rewardId": "gift30", "rewardAmount": 3, "relationPoint": 30},
          {"rewardId": "gift10", "rewardAmount": 1, "relationPoint": 10}]},
  "n2": {"npcId": "n2", "relationId": "r2"},
  "n3": {"npcId": "n3", "relationId": "r3"}
})";

// The constructor fills the local files but loads nothing, so a test can look at the empty
// container or change a file first and then call Load.
class NpcTest : public ContainerFixture {
 protected:
  NpcTest() {
    // The first three letters of an item code pick its category here. "xyz" in the look of n1 has
    // no category and serves as the unknown code.
    items_.SetCategory("cht", CategoryData(ItemCategory::unknown, ItemType::costume, ItemSubtype::hat));
    items_.SetCategory("chr", CategoryData(ItemCategory::unknown, ItemType::appearance, ItemSubtype::hair));
    items_.SetCategory("cup", CategoryData(ItemCategory::unknown, ItemType::costume, ItemSubtype::upper));
    npc_.SetItemDataContainer(&items_);
    // The file lists n2 before n1, so a result in file order differs from one sorted by id.
    // "ghost" has no record in kRawNpcs and one id is empty; neither becomes an NPC.
    files_->SetData("Data/NpcLoadedData", R"([
        {"id": "n2", "activeHourStart": 36000, "activeHourEnd": 72000},
        {"id": "n1", "relationshipId": "r1", "activeHourStart": 0, "activeHourEnd": 72000},
        {"id": "ghost"}, {"id": ""}, {"id": "n3"}])");
    // Each look stands for one case: n1 mixes two good codes with an empty piece and an unknown
    // one, n2 has no items, and n3 wears two hats, which is an error only once its avatar is
    // built, not at load.
    files_->SetData("Data/NpcLoadedSpineData", R"([
        {"id": "n1", "costume": "cht10001__,cup10002__,,xyz", "appearance": "chr10003__"},
        {"id": "n1_summer", "skinColor": "c8a27a", "costume": "cht10009__"},
        {"id": "n1_winter", "costume": "cht10008__"},
        {"id": "n2", "costume": "", "appearance": ""},
        {"id": "n3", "costume": "cht10001__,cht10002__"}])");
    // Both conditions of n1 hang on q1 with opposite signs, so exactly one of them holds at a
    // time. The entry without a character and the null entry must not stop the load.
    files_->SetData("Data/SpineSkinConditionData", R"([
        {"skinId": "n1_winter", "characterId": "n1", "finishedQuestId": "!q1", "npcName_en": "Winter One", "npcName_th": "หนึ่ง"},
        {"skinId": "n1_summer", "characterId": "n1", "finishedQuestId": "q1", "npcName_en": "Summer One"},
        {"skinId": "orphan", "characterId": "", "finishedQuestId": "q1"},
        null])");
    // "gm" is in neither the NPC file nor the "Npcs" table, so finding its look proves that this
    // file was read.
    files_->SetData("Data/CharacterLoadedSpineData", R"([{"id": "gm", "costume": "cup20001__"}])");
  }

  // The table has to be delivered before InitAsync, which joins it with the local file and fails
  // without it. The ASSERT macros need a void function, so this helper can't return a value.
  void Load() {
    ASSERT_TRUE(Deliver(npc_, "Npcs", kRawNpcs));
    ASSERT_TRUE(Await(npc_.InitAsync()));
  }

  // The set is captured by value because the query is used after this function has returned. The
  // id is turned into a std::string since a plain std::set<std::string> can't be searched with a
  // string_view.
  static NpcDataContainer::QuestFinishedQuery FinishedQuests(std::set<std::string> quests) {
    return [quests](std::string_view id) { return quests.count(std::string(id)) > 0; };
  }

  // Declared before npc_, which is given a pointer to it: members are destroyed in reverse order,
  // so npc_ goes first and its pointer stays valid until then.
  ItemDataContainer items_;
  NpcDataContainer npc_;
};

TEST_F(NpcTest, NpcRecordsAreTheLocalOnesThatHaveARawRecord) {
  Load();
  std::vector<std::string> ids;
  for (const auto& npc : npc_.NpcDatas()) ids.push_back(npc->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"n2", "n1", "n3"}));
  EXPECT_EQ(npc_.GetNpcDataById("ghost"), nullptr);
  ASSERT_NE(npc_.GetNpcDataById("n1"), nullptr);
  EXPECT_EQ(npc_.GetNpcDataById("n1")->rawData.relationId, "r1");
  // Active hours only when both are above 0.
  EXPECT_EQ(npc_.GetNpcDataById("n1")->ActiveHourStart, lv::TimeSpan());
  // The file gives n1 an end of 72000, but its start is 0, so the end is dropped as well.
  EXPECT_EQ(npc_.GetNpcDataById("n1")->ActiveHourEnd, lv::TimeSpan());
  // The file counts in seconds: 36000 / 3600 = 10 hours and 72000 / 3600 = 20 hours, both exact as
  // doubles, so a plain comparison will do.
  EXPECT_EQ(npc_.GetNpcDataById("n2")->ActiveHourStart.TotalHours(), 10.0);
  EXPECT_EQ(npc_.GetNpcDataById("n2")->ActiveHourEnd.TotalHours(), 20.0);
}

TEST_F(NpcTest, RelationshipStepsAndGreetings) {
  Load();
  // Without the localization's greeting table a greeting shows as a missing key.
  EXPECT_EQ(npc_.GetCurrentRelationshipDialog("r1", 12), "[r1_10]");
  // The greetings come from the localization's NPC greeting table, not the default one.
  const auto greetings = lv::test::MarkedTexts({"r1_0", "r1_10", "r1_30"}, "hello ");
  // The default table gets the same keys with another prefix. A lookup in the wrong table would
  // then give "default table r1_0" instead of passing unnoticed.
  lv::test::UseTexts(lv::test::MarkedTexts({"r1_0", "r1_10", "r1_30"}, "default table "));
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, LocalizationType::NpcGreeting, greetings);
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, LocalizationType::NpcGreeting, greetings);
  struct Case {
    std::int32_t points;
    std::int32_t currentPoint;
    std::int32_t step;
    const char* greeting;
  };
  // The current step is the one with the highest point not above the given points, and its number
  // counts the steps sorted by point (0, 10, 30). So 15 gives point 10 and step 1, though the gift
  // at 10 comes second in the table. Below 0 the first step is still returned, but its greeting is
  // empty.
  const std::vector<Case> cases = {
      {-1, 0, 0, ""},
      {0, 0, 0, "hello r1_0"},
      {9, 0, 0, "hello r1_0"},
      {15, 10, 1, "hello r1_10"},
      {30, 30, 2, "hello r1_30"},
      {1000, 30, 2, "hello r1_30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    const auto current = npc_.GetCurrentRelationshipData("r1", c.points);
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->point, c.currentPoint);
    EXPECT_EQ(current->dialogId, "r1_" + std::to_string(c.currentPoint));
    EXPECT_EQ(npc_.GetRelationshipStepWith("r1", c.points), c.step);
    EXPECT_EQ(npc_.GetCurrentRelationshipDialog("r1", c.points), c.greeting);
  }
  const auto step10 = npc_.GetCurrentRelationshipData("r1", 10);
  EXPECT_EQ(step10->rewardId, "gift10");
  EXPECT_EQ(step10->rewardAmount, 1);
  // Ids run over the whole table in order of creation: r1_0, r1_30, r1_10, r2_0, r3_0.
  EXPECT_EQ(step10->id, 2);
  EXPECT_EQ(npc_.GetCurrentRelationshipData("r3", 5)->id, 4);
  // The step at 0 points is added by the container and not read from the table, so it has no gift.
  // A gift given at 0 points makes the initialisation fail, as the test of bad data shows.
  EXPECT_EQ(npc_.GetCurrentRelationshipData("r1", 0)->rewardId, "");
  EXPECT_EQ(npc_.GetMaxRelationShipPoint("r1"), 30);
  EXPECT_EQ(npc_.GetMaxRelationShipPoint("r2"), 0);
  // A relationship without steps.
  EXPECT_EQ(npc_.GetMaxRelationShipPoint("none"), 0);
  // Step 0 is also the answer for a known relationship at its start. Only the empty optional of
  // GetCurrentRelationshipData tells an unknown relationship apart.
  EXPECT_EQ(npc_.GetRelationshipStepWith("none", 50), 0);
  EXPECT_FALSE(npc_.GetCurrentRelationshipData("none", 50).has_value());
  EXPECT_EQ(npc_.GetCurrentRelationshipDialog("none", 50), "");
}

// Conditions are tried in file order for the character asked about. With q1 open, "!q1" holds and
// gives winter; with q1 finished it fails and the next entry gives summer.
TEST_F(NpcTest, SkinsFollowTheQuestsAndTheFirstHoldingConditionWins) {
  Load();
  struct Case {
    std::set<std::string> finished;
    const char* skin;
  };
  // "!q1" (winter) comes first in the file: it holds while q1 is not finished.
  const std::vector<Case> cases = {{{}, "n1_winter"}, {{"q1"}, "n1_summer"}};
  for (const auto& c : cases) {
    EXPECT_EQ(npc_.GetcharacterSkinId("n1", FinishedQuests(c.finished)), c.skin);
  }
  EXPECT_EQ(npc_.GetcharacterSkinId("n1"), "n1_winter") << "without a query no quest is finished";
  EXPECT_EQ(npc_.GetcharacterSkinId("n2"), "n2") << "no condition: its own id";
  // n1 is listed twice because two of its conditions name q1, one as "!q1"; the list is not made
  // unique. The entry without a character adds nothing. The '!' is not part of the quest id, so
  // asking for "!q1" finds nothing.
  EXPECT_EQ(npc_.GetEffectedNpcSkinChangeByFinishingQuestId("q1"), (std::vector<std::string>{"n1", "n1"}));
  EXPECT_TRUE(npc_.GetEffectedNpcSkinChangeByFinishingQuestId("!q1").empty());
}

// French expects an empty name, not a fall back to the English one, so a caller has to be ready
// for an empty string even when the skin is known.
TEST_F(NpcTest, SkinNamesInEnglishOrThaiOnly) {
  const std::vector<std::pair<lv::engine::SystemLanguage, std::string>> cases = {
      {lv::engine::SystemLanguage::English, "Winter One"},
      {lv::engine::SystemLanguage::Thai, "หนึ่ง"},
      {lv::engine::SystemLanguage::French, ""}};
  EXPECT_EQ(npc_.GetNpcNameBySkin("n1_winter"), "") << "no skin tables before a load";
  Load();
  for (const auto& [language, name] : cases) {
    // The init-capture copies the value: C++17 does not let a lambda capture a structured binding
    // by its plain name.
    LocalizationHooks::SetLanguageGetter([language = language] { return language; });
    EXPECT_EQ(npc_.GetNpcNameBySkin("n1_winter"), name);
  }
  EXPECT_EQ(npc_.GetNpcNameBySkin("unknown"), "");
}

// The skin id is chosen first, then the look stored under that id, and the avatar is built from
// its colour and item codes. With q1 finished that path is n1, n1_summer, colour c8a27a, and so
// the skin item "shd00001_c8a27a_".
TEST_F(NpcTest, AvatarOfALookWithTheSkinItem) {
  Load();
  AvatarData avatar;
  std::shared_ptr<const CharacterSpineData> spine;
  std::string skin;
  ASSERT_TRUE(npc_.TryGetCharacterAvatarData("n1", avatar, spine, skin, FinishedQuests({"q1"})));
  EXPECT_EQ(skin, "n1_summer");
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(spine->id, "n1_summer");
  EXPECT_EQ(avatar.skin, "shd00001_c8a27a_");
  ASSERT_NE(avatar.costumes.Find(ItemSubtype::hat), nullptr);
  EXPECT_EQ(*avatar.costumes.Find(ItemSubtype::hat), "cht10009__");

  ASSERT_TRUE(npc_.TryGetCharacterAvatarData("n1", avatar, spine, skin));
  EXPECT_EQ(skin, "n1_winter");
  EXPECT_EQ(avatar.skin, "shd00001_fff6ed_") << "no skin colour";

  // The base look: items of the wrong type, unknown codes and empty pieces are skipped.
  npc_.SetItemDataContainer(&items_);
  AvatarData base;
  // With no conditions left, n1 falls back to the look under its own id. The "Npcs" table
  // delivered by Load is still held, so a second InitAsync is enough to read the changed file.
  files_->SetData("Data/SpineSkinConditionData", "[]");
  ASSERT_TRUE(Await(npc_.InitAsync()));
  ASSERT_TRUE(npc_.TryGetCharacterAvatarData("n1", base, spine, skin));
  // "cht10001__,cup10002__,,xyz" has four pieces; the empty one and the unknown code drop out,
  // which leaves the hat and the upper. The chr code goes to the appearances instead.
  EXPECT_EQ(base.costumes.size(), 2u);
  EXPECT_EQ(*base.costumes.Find(ItemSubtype::upper), "cup10002__");
  ASSERT_EQ(base.appearances.size(), 1u);
  EXPECT_EQ(*base.appearances.Find(ItemSubtype::hair), "chr10003__");
}

// The output variables are reused on purpose. The call for n2 leaves a look in spine, so the null
// after "nobody" proves that the call resets it and does not just leave it alone.
TEST_F(NpcTest, LooksWithoutItemsOrWithoutEntryAndRepeatedSubtypes) {
  Load();
  AvatarData avatar;
  std::shared_ptr<const CharacterSpineData> spine;
  std::string skin;
  EXPECT_FALSE(npc_.TryGetCharacterAvatarData("n2", avatar, spine, skin));
  ASSERT_NE(spine, nullptr) << "the look is given even without items";
  EXPECT_TRUE(avatar.costumes.empty());
  EXPECT_FALSE(npc_.TryGetCharacterAvatarData("nobody", avatar, spine, skin));
  EXPECT_EQ(spine, nullptr);
  EXPECT_EQ(skin, "nobody");
  EXPECT_TRUE(npc_.TryGetCharacterAvatarData("gm", avatar, spine, skin)) << "looks of other characters follow";
  // Both codes of n3 are hats, and an avatar holds one item for a subtype. The repeat throws where
  // an unknown code would only be skipped.
  EXPECT_THROW(static_cast<void>(npc_.TryGetCharacterAvatarData("n3", avatar, spine, skin)), MasterDataError);
}

// n2 has no items of its own, so a costume found in the avatar can only have come from a hook.
TEST_F(NpcTest, HooksReplaceTheLookInUseButNotTheStoredOne) {
  Load();
  auto first = std::make_shared<CharacterSpineData>();
  first->id = "first";
  auto costume = std::make_shared<CharacterSpineData>();
  costume->id = "mechanic";
  costume->costume = "cup30001__";
  std::vector<std::string> seen;
  // Hooks run in the order they were added and each is given the stored look: "b:n2" shows that
  // the second does not receive what the first returned. The result of the last hook is the one
  // used. The lambdas refer to locals of this test while npc_ outlives its body, so they are
  // removed before the end.
  const auto a = npc_.AddOverrideNpcSpineDataHook([&](std::shared_ptr<const CharacterSpineData> look) {
    seen.push_back("a:" + look->id);
    return std::shared_ptr<const CharacterSpineData>(first);
  });
  const auto b = npc_.AddOverrideNpcSpineDataHook([&](std::shared_ptr<const CharacterSpineData> look) {
    seen.push_back("b:" + look->id);
    return std::shared_ptr<const CharacterSpineData>(costume);
  });
  AvatarData avatar;
  std::shared_ptr<const CharacterSpineData> spine;
  std::string skin;
  ASSERT_TRUE(npc_.TryGetCharacterAvatarData("n2", avatar, spine, skin));
  EXPECT_EQ(seen, (std::vector<std::string>{"a:n2", "b:n2"}));
  EXPECT_EQ(spine, costume);
  EXPECT_EQ(*avatar.costumes.Find(ItemSubtype::upper), "cup30001__");

  npc_.RemoveOverrideNpcSpineDataHook(b);
  npc_.RemoveOverrideNpcSpineDataHook(a);
  EXPECT_FALSE(npc_.TryGetCharacterAvatarData("n2", avatar, spine, skin));
  EXPECT_EQ(spine->id, "n2") << "the stored look is unchanged";
}

// Each case starts a new container with good data, then breaks one input and initialises again.
// The second run must throw and leave what the first one built, so a reload may not write into the
// live tables before all its input has been checked.
TEST_F(NpcTest, BadDataFailsTheInitialisationAndKeepsTheTables) {
  struct Case {
    const char* name;
    const char* key;                  // the local file to change
    std::optional<std::string> text;  // none: remove it
    const char* raw;                  // the "Npcs" table to use
  };
  const std::vector<Case> cases = {
      {"no NPC file", "Data/NpcLoadedData", std::nullopt, kRawNpcs},
      {"no look file", "Data/NpcLoadedSpineData", std::nullopt, kRawNpcs},
      {"no skin file", "Data/SpineSkinConditionData", std::nullopt, kRawNpcs},
      {"no other looks", "Data/CharacterLoadedSpineData", std::nullopt, kRawNpcs},
      {"unreadable looks", "Data/NpcLoadedSpineData", std::string("[{"), kRawNpcs},
      {"null look", "Data/CharacterLoadedSpineData", std::string("[null]"), kRawNpcs},
      {"repeated NPC id", "Data/NpcLoadedData", std::string(R"([{"id": "n1"}, {"id": "n1"}])"), kRawNpcs},
      {"shared relation id", "Data/NpcLoadedData", std::nullopt,
       R"({"n1": {"relationId": "r1"}, "n2": {"relationId": "r1"}})"},
      {"gift at 0 points", "Data/NpcLoadedData", std::nullopt,
       R"({"n1": {"relationId": "r1", "npcRelations": [{"relationPoint": 0}]}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NpcDataContainer npc;
    npc.SetItemDataContainer(&items_);
    ASSERT_TRUE(Deliver(npc, "Npcs", kRawNpcs));
    ASSERT_TRUE(Await(npc.InitAsync()));
    const std::string before = files_->LoadText("Assets/QvResources/" + std::string(c.key) + ".json").value();
    // A case with its own table leaves the local files alone; its key is used only to save and
    // restore a file, and its missing text does not mean removal. This compares pointers, not
    // contents.
    if (c.raw != kRawNpcs) {
      ASSERT_TRUE(Deliver(npc, "Npcs", c.raw));
    } else if (c.text) {
      files_->SetData(c.key, *c.text);
    } else {
      files_->Remove(c.key);
    }
    // RunUntilCompleted only drives the task to its end. The failure is stored in the task and
    // comes out of GetResult, so the EXPECT_THROW has to wrap that call.
    auto task = npc.InitAsync();
    ASSERT_TRUE(RunUntilCompleted(task));
    EXPECT_THROW(task.GetResult(), MasterDataError);
    // The checks can tell old data from new: the table with the shared relation id has only two
    // NPCs, so a half-applied reload would show 2 and not 3, and the table with the gift at 0 has
    // no step at 30.
    EXPECT_EQ(npc.NpcDatas().size(), 3u);
    EXPECT_EQ(npc.GetMaxRelationShipPoint("r1"), 30);
    EXPECT_EQ(npc.GetcharacterSkinId("n1"), "n1_winter");
    AvatarData avatar;
    std::shared_ptr<const CharacterSpineData> spine;
    std::string skin;
    EXPECT_TRUE(npc.TryGetCharacterAvatarData("gm", avatar, spine, skin));
    // The cases share one set of files, so the saved text goes back before the next case makes its
    // good first load.
    files_->SetData(c.key, before);
  }
}

TEST_F(NpcTest, NoNpcsTableFailsTheInitialisationAndANullOneIsRefused) {
  auto task = npc_.InitAsync();
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_THROW(task.GetResult(), MasterDataError);
  EXPECT_FALSE(Deliver(npc_, "Npcs", "null"));
  EXPECT_EQ(npc_.rawNpcDatas(), nullptr);
}

// Interactions, animations and boards come from the local files set here and need InitAsync.
// Plants, recipes and minigames come from delivered tables, which Deliver3 supplies only to the
// tests that want them.
class InteractableTest : public ContainerFixture {
 protected:
  InteractableTest() {
    // "fish" is listed twice with different codes to show that the first entry of an id wins: 301,
    // not 999.
    files_->SetData("Data/InteractableDatas", R"({"Datas": [
        {"Id": "fish", "OpCode": 301}, {"Id": "seat", "OpCode": 210, "IsSaveInteract": true}, {"Id": "fish", "OpCode": 999}]})");
    // Animation parts may be given as names or as numbers. The end animation uses numbers, and 1,
    // 0, 1 must read as Idle, None, Backward.
    files_->SetData("Data/InteractAnimationDatas", R"({"Datas": [
        {"FunctionId": "fish", "StartAnimation": {"type": "Fishing", "subtype": "Start", "direction": "Forward"},
         "StartAnimationDuration": 700, "EndAnimation": {"type": 1, "subtype": 0, "direction": 1}, "EndAnimationDuration": 300},
        {"FunctionId": "fish", "StartAnimation": {"type": "Idle"}}]})");
    // The windows are laid around 12:00:00 (+07:00), the fixture's present moment. B2 ends exactly
    // then and is over, B4 starts exactly then and is shown, and B3 starts one second later: the
    // start belongs to the window, the end does not. B1 has two entries inside their windows.
    files_->SetData("Data/GraphicBoardData", R"([
        {"id": "g1", "boardId": "B1", "type": 3, "startAt": "2024-06-01T00:00:00+07:00", "endAt": "2024-07-01T00:00:00+07:00", "url": "first"},
        {"id": "g2", "boardId": "B1", "type": 3, "startAt": "2024-06-01T00:00:00+07:00", "endAt": "2024-07-01T00:00:00+07:00", "url": "second"},
        {"id": "g3", "boardId": "B2", "type": 1, "startAt": "2024-06-01T00:00:00+07:00", "endAt": "2024-06-15T12:00:00+07:00"},
        {"id": "g4", "boardId": "B3", "type": 2, "startAt": "2024-06-15T12:00:01+07:00", "endAt": "2024-07-01T00:00:00+07:00"},
        {"id": "g5", "boardId": "B4", "type": 3, "startAt": "2024-06-15T12:00:00+07:00", "endAt": "2024-07-01T00:00:00+07:00"},
        null])");
    // GraphicBoardConst keeps its state in statics, which live on from test to test. It is reset
    // here and again in the destructor, so the order of the tests does not matter.
    GraphicBoardConst::ResetForTests();
  }
  ~InteractableTest() override { GraphicBoardConst::ResetForTests(); }
  // The boards' cache folder, made.
  static std::filesystem::path BoardCache() {
    // The id "x" is just a plain name that GetPath accepts; only the folder of the result is used.
    const std::filesystem::path folder = GraphicBoardConst::GetPath("x", GraphicBoardType::image)->file.parent_path();
    std::filesystem::create_directories(folder);
    return folder;
  }
  // The recipes overlap on purpose: m1 makes two items (r1, r3) and y is made on two machines (r2,
  // r3), so both lookups have to choose among several entries.
  void Deliver3() {
    ASSERT_TRUE(
        Deliver(container_, "Plants", R"({"sed1": {"stamina": 4, "plantChances": [{"itemId": "a", "change": 0.5}]}})"));
    ASSERT_TRUE(Deliver(container_, "CraftAdvancedPrototypes", R"({
        "r1": {"machineId": "m1", "itemId": "x"}, "r2": {"machineId": "m2", "itemId": "y"},
        "r3": {"machineId": "m1", "itemId": "y"}})"));
    ASSERT_TRUE(Deliver(container_, "Minigames", R"({"fish": {"MinigameId": "mg_fish", "StaminaRequest": 3}})"));
  }

  lv::test::TempDataDir dataDir_;
  InteractableObjectDataContainer container_;
};

TEST_F(InteractableTest, RequestsInTheirOrder) {
  StorageRequestList requests;
  container_.AddStaticStorageObjects(requests);
  std::vector<std::string> keys;
  for (const auto& r : requests) keys.push_back(r->key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Plants", "CraftAdvancedPrototypes", "Minigames"}));
}

TEST_F(InteractableTest, InteractionLookupsShareOneRecordAndFillItAgain) {
  Deliver3();
  ASSERT_TRUE(Await(container_.InitAsync()));
  auto fish = container_.GetInteractableDataById("fish");
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->OpCode, 301) << "the first entry of the id";
  EXPECT_EQ(fish->InteractAnimationData->StartAnimation,
            (AnimationTypeData{AvatarAnimationType::Fishing, AvatarAnimationSubtype::Start, AvatarAnimationDirection::Forward}));
  EXPECT_EQ(fish->InteractAnimationData->StartAnimationDuration, 700);
  EXPECT_EQ(fish->InteractAnimationData->EndAnimation,
            (AnimationTypeData{AvatarAnimationType::Idle, AvatarAnimationSubtype::None, AvatarAnimationDirection::Backward}))
      << "the end animation read from numbers";
  EXPECT_EQ(fish->InteractAnimationData->EndAnimationDuration, 300);
  EXPECT_EQ(fish->InteractAnimationData->IdleAnimation.type, AvatarAnimationType::Unknown) << "not given: none";
  EXPECT_EQ(fish->MinigameData->MinigameId, "mg_fish");
  EXPECT_EQ(container_.GetInteractableDataById("fish"), fish) << "the same record";

  auto seat = container_.GetInteractableDataById("seat");
  ASSERT_NE(seat, nullptr);
  // The animation record is there even though "seat" has no entry; its types are Unknown. The
  // minigame record is likewise present with an empty id, so neither pointer is null for a known
  // object.
  EXPECT_EQ(seat->InteractAnimationData->StartAnimation.type, AvatarAnimationType::Unknown) << "no animation entry";
  EXPECT_EQ(seat->MinigameData->MinigameId, "") << "no minigame entry";
  for (const char* id : {"", "   ", "\t", "unknown"}) EXPECT_EQ(container_.GetInteractableDataById(id), nullptr) << id;

  // A function without a minigame gets an empty record and not null, unlike
  // GetInteractableDataById. The two pointers differ, so a change to one result can't show up in
  // another.
  const auto emptyA = container_.GetMinigameDataByFunctionId("nope");
  const auto emptyB = container_.GetMinigameDataByFunctionId("");
  EXPECT_NE(emptyA, emptyB) << "a new empty record each time";
  EXPECT_EQ(emptyA->StaminaRequest, 0);
}

// InitAsync is not called: these lookups work straight from the delivered tables.
TEST_F(InteractableTest, PlantsAndRecipes) {
  Deliver3();
  EXPECT_EQ(container_.GetStaminaUsgeFromPlantItemId("sed1"), 4);
  EXPECT_EQ(container_.GetStaminaUsgeFromPlantItemId("sed9"), 0);
  ASSERT_NE(container_.GetPlantResultDataByItemId("sed1"), nullptr);
  EXPECT_FLOAT_EQ(container_.GetPlantResultDataByItemId("sed1")->at(0).change, 0.5f);
  EXPECT_EQ(container_.GetPlantResultDataByItemId("sed9"), nullptr);
  std::vector<std::string> m1;
  for (const auto* recipe : container_.GetAdvanceCraftDatasByMachineId("m1")) m1.push_back(recipe->itemId);
  EXPECT_EQ(m1, (std::vector<std::string>{"x", "y"}));
  ASSERT_NE(container_.GetAdvanceCraftDatasByItemId("y"), nullptr);
  // y is made by r2 on m2 and by r3 on m1. r2 comes first by key, so the machine is m2.
  EXPECT_EQ(container_.GetAdvanceCraftDatasByItemId("y")->machineId, "m2") << "the first in map order";
  EXPECT_EQ(container_.GetAdvanceCraftDatasByItemId("z"), nullptr);
}

TEST_F(InteractableTest, TablesBeforeAnyLoadAnswerNothing) {
  EXPECT_EQ(container_.GetStaminaUsgeFromPlantItemId("sed1"), 0);
  EXPECT_EQ(container_.GetPlantResultDataByItemId("sed1"), nullptr);
  EXPECT_TRUE(container_.GetAdvanceCraftDatasByMachineId("m1").empty());
  EXPECT_EQ(container_.GetInteractableDataById("fish"), nullptr);
  GraphicBoardData board;
  EXPECT_FALSE(container_.TryGetGraphicBoardDataByItemId("B1", board));
}

// A refused delivery must leave the earlier table in place, so each refusal is followed by a
// lookup of old data. "{}" is refused for minigames but accepted for plants, where it replaces the
// table and takes the stamina of sed1 from 4 to 0.
TEST_F(InteractableTest, MinigamesMustHoldEntriesAndAbsentValuesKeepTheTables) {
  Deliver3();
  EXPECT_FALSE(Deliver(container_, "Minigames", "{}"));
  EXPECT_FALSE(Deliver(container_, "Minigames", "null"));
  EXPECT_EQ(container_.GetMinigameDataByFunctionId("fish")->MinigameId, "mg_fish");
  EXPECT_FALSE(Deliver(container_, "Plants", "null"));
  EXPECT_EQ(container_.GetStaminaUsgeFromPlantItemId("sed1"), 4);
  EXPECT_TRUE(Deliver(container_, "Plants", "{}")) << "an empty plant table is a table";
  EXPECT_EQ(container_.GetStaminaUsgeFromPlantItemId("sed1"), 0);
  EXPECT_FALSE(Deliver(container_, "CraftAdvancedPrototypes", "null"));
  EXPECT_EQ(container_.GetAdvanceCraftDatasByMachineId("m1").size(), 2u);
}

TEST_F(InteractableTest, BoardsInTheirWindowFirstOfAnIdAndTheMediaOfTheOthersDeleted) {
  const std::filesystem::path cache = BoardCache();
  // The files must exist before InitAsync, which does the deleting. g4.png carries an extension
  // that does not belong to the type of g4, so it has to survive while g4.mp4 goes.
  for (const char* file : {"g3.mp4", "g4.mp4", "g1.png", "g4.png"})
    lv::engine::File::WriteAllText(cache / file, "media");
  Deliver3();
  ASSERT_TRUE(Await(container_.InitAsync()));
  GraphicBoardData board;
  ASSERT_TRUE(container_.TryGetGraphicBoardDataByItemId("B1", board));
  EXPECT_EQ(board.url, "first");
  EXPECT_FALSE(container_.TryGetGraphicBoardDataByItemId("B2", board)) << "ended now";
  EXPECT_FALSE(container_.TryGetGraphicBoardDataByItemId("B3", board)) << "starts in a second";
  EXPECT_TRUE(container_.TryGetGraphicBoardDataByItemId("B4", board)) << "starts now";
  // Ended and future boards lose their cached media (by the type's extension); the others keep it.
  EXPECT_FALSE(lv::engine::File::Exists(cache / "g3.mp4"));
  EXPECT_FALSE(lv::engine::File::Exists(cache / "g4.mp4"));
  EXPECT_TRUE(lv::engine::File::Exists(cache / "g4.png"));
  EXPECT_TRUE(lv::engine::File::Exists(cache / "g1.png"));
}

TEST_F(InteractableTest, BeforeTheClockIsSyncedNoBoardIsShownAndNoMediaIsDeleted) {
  // This undoes the clock set up by the fixture and must come before InitAsync. Without a time no
  // window can be judged, so even g3, whose end has passed for the other test, keeps its file.
  TimeUtils::ResetForTests();
  const std::filesystem::path cache = BoardCache();
  for (const char* file : {"g1.png", "g3.mp4", "g4.mp4"}) lv::engine::File::WriteAllText(cache / file, "media");
  Deliver3();
  lv::test::LogCapture log;
  ASSERT_TRUE(Await(container_.InitAsync()));
  EXPECT_TRUE(log.Contains("the server clock is not synced; no graphic board is shown and no cached media is deleted"));
  // The count of 0 shows that the container checks for a synced clock first, instead of asking for
  // the time and setting off this message.
  EXPECT_EQ(log.Count("serverSyncedTime is not init!!!"), 0);
  GraphicBoardData board;
  EXPECT_FALSE(container_.TryGetGraphicBoardDataByItemId("B1", board));
  for (const char* file : {"g1.png", "g3.mp4", "g4.mp4"}) EXPECT_TRUE(lv::engine::File::Exists(cache / file)) << file;
  // The interactions still load.
  EXPECT_NE(container_.GetInteractableDataById("seat"), nullptr);
}

TEST_F(InteractableTest, MediaOfABoardIdThatIsNotAPlainNameIsNeverTouched) {
  const std::filesystem::path cache = BoardCache();
  // From the cache folder, "../keep" with the image extension would lead to exactly this file, so
  // its survival proves that the id was refused before a path was used.
  lv::engine::File::WriteAllText(cache.parent_path() / "keep.png", "outside the cache");
  for (const char* id : {"../keep", "..", "a/b", ""}) {
    EXPECT_FALSE(GraphicBoardConst::TryDeleteExpired(id, GraphicBoardType::image)) << id;
  }
  EXPECT_TRUE(lv::engine::File::Exists(cache.parent_path() / "keep.png"));
  lv::engine::File::WriteAllText(cache / "ok.png", "x");
  // True means that a file was really removed; a second call for the same id finds none and
  // returns false. Both a refused id and a missing file therefore give false.
  EXPECT_TRUE(GraphicBoardConst::TryDeleteExpired("ok", GraphicBoardType::image));
  EXPECT_FALSE(GraphicBoardConst::TryDeleteExpired("ok", GraphicBoardType::image)) << "already gone";
}

TEST(GraphicBoardConstTest, TheCachePathOfARecordByItsType) {
  const std::string cache = (lv::engine::DataDirectory() / "cache").string();
  struct Case {
    GraphicBoardType type;
    const char* file;
  };
  // Images share the "video" folder with the videos, and only the extension differs. An unknown
  // type still gets a path, but without an extension.
  for (const Case& c : {Case{GraphicBoardType::video, "/temp/graphicboard/video/g1.mp4"},
                        Case{GraphicBoardType::muteVideo, "/temp/graphicboard/video/g1.mp4"},
                        Case{GraphicBoardType::image, "/temp/graphicboard/video/g1.png"},
                        Case{GraphicBoardType::unknown, "/temp/graphicboard/video/g1"}}) {
    const std::optional<GraphicBoardConst::CachePath> path = GraphicBoardConst::GetPath("g1", c.type);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->folder.string(), cache + "/temp/graphicboard/video/");
    EXPECT_EQ(path->file.string(), cache + c.file);
  }
  // An id becomes a file name, so separators, spaces, an empty id and the names "." and ".." give
  // no path. A dot within a longer name is allowed, as "gb_town-01.v2" shows.
  for (const char* id : {"../g1", "a/b", "..", ".", "", "g 1", "g\\1"}) {
    EXPECT_FALSE(GraphicBoardConst::GetPath(id, GraphicBoardType::image).has_value()) << id;
  }
  EXPECT_TRUE(GraphicBoardConst::IsCacheableId("gb_town-01.v2"));
}

TEST(GraphicBoardConstTest, TheAddressIsBase64OfItsText) {
  GraphicBoardData board;
  board.url = lv::Base64Encode(std::string_view("https://cdn.example/boards/town.png"));
  EXPECT_EQ(board.GetConvertUrl(), "https://cdn.example/boards/town.png");
  board.url = "https://cdn.example/boards/town.png";
  // The plain address holds ':' and '.', which are not in the Base64 alphabet, so decoding fails.
  // The result is then an empty string, not the text as given.
  EXPECT_EQ(board.GetConvertUrl(), "") << "not Base64";
}

// The placements live in statics of GraphicBoardConst, so they are reset before and after each
// test here, as is the loader that a test sets.
class GraphicBoardPlacementTest : public lv::test::TaskFixture {
 protected:
  GraphicBoardPlacementTest() { GraphicBoardConst::ResetForTests(); }
  ~GraphicBoardPlacementTest() override { GraphicBoardConst::ResetForTests(); }
  static GraphicBoardTransformData Placement(std::string id, float x) {
    GraphicBoardTransformData data;
    data.Id = std::move(id);
    data.Position = {x, 1, 2};
    return data;
  }
  // Static because the loader is given as a plain function without a fixture to read from. The
  // values outlast a test, so a test that sets the loader also sets its records, and one that
  // counts sets loads back to 0.
  static inline std::optional<std::vector<GraphicBoardTransformData>> records;
  static inline int loads = 0;
  void InitializeOk() {
    auto task = GraphicBoardConst::Initialize();
    ASSERT_TRUE(RunUntilCompleted(task));
    task.GetResult();
  }
  // The count goes up before the wait, so it counts loads that were started. Waiting a frame makes
  // Initialize really suspend and resume; records is read only after that, so it must stay
  // unchanged until the task is done.
  static lv::engine::Task<std::optional<std::vector<GraphicBoardTransformData>>> Load() {
    ++loads;
    co_await lv::engine::NextFrame();
    co_return records;
  }
};

TEST_F(GraphicBoardPlacementTest, WithoutALoaderNoBoardIsPlaced) {
  EXPECT_FALSE(GraphicBoardConst::GetGraphicBoardTransformData("B1").has_value());
  // A missing loader is not an error: GetResult inside InitializeOk would throw if it were. The
  // lookup just stays empty.
  InitializeOk();
  EXPECT_FALSE(GraphicBoardConst::GetGraphicBoardTransformData("B1").has_value());
}

TEST_F(GraphicBoardPlacementTest, ThePlacementsLoadOnceByBoardId) {
  records = std::vector<GraphicBoardTransformData>{Placement("B1", 3), Placement("B2", 4)};
  loads = 0;
  GraphicBoardConst::SetPlacementLoader(&Load);
  InitializeOk();
  EXPECT_TRUE(GraphicBoardConst::isInitailize());
  ASSERT_TRUE(GraphicBoardConst::GetGraphicBoardTransformData("B2").has_value());
  EXPECT_EQ(GraphicBoardConst::GetGraphicBoardTransformData("B2")->Position.x, 4);
  EXPECT_EQ(GraphicBoardConst::GetGraphicBoardTransformData("B1")->Scale.y, 1) << "a unit scale by default";
  EXPECT_FALSE(GraphicBoardConst::GetGraphicBoardTransformData("B3").has_value());
  // Once a load has succeeded, a further Initialize finishes without calling the loader, so the
  // count stays at 1.
  InitializeOk();
  EXPECT_EQ(loads, 1);
}

// A failed load leaves isInitailize false, which lets the next Initialize call the loader again;
// the second half of this test depends on that.
TEST_F(GraphicBoardPlacementTest, AMissingAssetOrAnIdGivenTwiceFailsAndKeepsWhatWasAdded) {
  GraphicBoardConst::SetPlacementLoader(&Load);
  records = std::nullopt;
  auto missing = GraphicBoardConst::Initialize();
  ASSERT_TRUE(RunUntilCompleted(missing));
  EXPECT_THROW(missing.GetResult(), std::runtime_error);
  EXPECT_FALSE(GraphicBoardConst::isInitailize());
  // Records are added one by one: B1 at 3 goes in, B1 at 5 throws, and B2 is never reached. Unlike
  // the data containers, a failure here keeps the part already added.
  records = std::vector<GraphicBoardTransformData>{Placement("B1", 3), Placement("B1", 5), Placement("B2", 4)};
  auto twice = GraphicBoardConst::Initialize();
  ASSERT_TRUE(RunUntilCompleted(twice));
  EXPECT_THROW(twice.GetResult(), std::runtime_error);
  EXPECT_FALSE(GraphicBoardConst::isInitailize());
  ASSERT_TRUE(GraphicBoardConst::GetGraphicBoardTransformData("B1").has_value());
  EXPECT_EQ(GraphicBoardConst::GetGraphicBoardTransformData("B1")->Position.x, 3) << "the first one stays";
  EXPECT_FALSE(GraphicBoardConst::GetGraphicBoardTransformData("B2").has_value()) << "not reached";
}

TEST_F(InteractableTest, FailuresOfTheInitialisationKeepTheTables) {
  struct Case {
    const char* name;
    const char* key;
    std::optional<std::string> text;
    bool throws;  // else false
  };
  // Two kinds of failure are told apart. A file that is missing, is not JSON or has the wrong
  // outer shape throws; a readable interaction or animation file without a Datas list makes
  // InitAsync return false.
  const std::vector<Case> cases = {
      {"interaction asset missing", "Data/InteractableDatas", std::nullopt, true},
      {"interaction asset not JSON", "Data/InteractableDatas", std::string("{"), true},
      {"animation asset without Datas", "Data/InteractAnimationDatas", std::string("{}"), false},
      {"interaction asset with null Datas", "Data/InteractableDatas", std::string(R"({"Datas": null})"), false},
      {"board file missing", "Data/GraphicBoardData", std::nullopt, true},
      {"board file not an array", "Data/GraphicBoardData", std::string(R"({"id": "g1"})"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InteractableObjectDataContainer container;
    // No table is delivered first: unlike the NPC container, this one initialises from its local
    // files alone.
    ASSERT_TRUE(Await(container.InitAsync()));
    const std::string address = "Assets/QvResources/" + std::string(c.key) + ".json";
    const std::string before = files_->LoadText(address).value();
    if (c.text) {
      files_->SetData(c.key, *c.text);
    } else {
      files_->Remove(c.key);
    }
    auto task = container.InitAsync();
    ASSERT_TRUE(RunUntilCompleted(task));
    if (c.throws) {
      EXPECT_THROW(task.GetResult(), MasterDataError);
    } else {
      EXPECT_FALSE(task.GetResult());
    }
    // Interactions and boards are both checked in each case, so a failure in one file may not
    // clear what was loaded from another.
    EXPECT_NE(container.GetInteractableDataById("seat"), nullptr);
    GraphicBoardData board;
    EXPECT_TRUE(container.TryGetGraphicBoardDataByItemId("B1", board));
    files_->SetData(c.key, before);
  }
}

}  // namespace
}  // namespace Lumaville::test
