// The NPCs of the shipped master data: their looks (an avatar, or the flat picture when the look
// names nothing), the idle loops and talk lines over simulated minutes, an NPC initialised again,
// the wedding's pause, and the quest icon of the most important quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "core/time_utils.hpp"
#include "data/character_spine_data.hpp"
#include "data/container_fixture.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "data/source_tree.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "player/quest_records.hpp"
#include "data/dialogue_master_data.hpp"
#include "dialog/dialog_manager.hpp"
#include "quest/quest_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"
#include "localization/localization_system.hpp"
#include "dialog/location_guide.hpp"
#include "world/input/character_radar.hpp"
#include "world/npc_character.hpp"
#include "app/client_town.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "data/default_animation.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "tests/avatar/avatar_fixture.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville {
namespace {

// The storage path of one request, as the container tests drive it.
class Delivery : public test::ContainerFixture {
 public:
  using ContainerFixture::Deliver;
};

// Reads one file of the shipped data, for example Static("Npcs") reads Static/Npcs.json under the
// master data folder. The tests therefore depend on the shipped records.
std::string Static(const std::string& key) {
  return lv::engine::File::ReadAllText(test::MasterdataFolder() / "Static" / (key + ".json"));
}

// The database, quests, clock and text assets are process-wide, so the fixture resets them on both
// sides of a test. An NPC placed here reads real master data, while quests are empty until a test
// fills them.
class NpcCharacterTest : public lv::test::EngineFixture {
 protected:
  NpcCharacterTest() {
    GameDatabase::ResetForTests();
    QuestManager::Instance().ResetForTests();
    HandClientTown();  // the NPCs read the quests through the world's doors
    NpcCharacter::IsLocationGuideMode = false;
    TextAssets::SetFolder(test::ResourcesFolder());
    GameDatabase& db = GameDatabase::Instance();
    // The categories come first because the NPC container is then given the item container, and
    // its InitAsync runs only after both deliveries are in place.
    EXPECT_TRUE(Delivery::Deliver(db.ItemDataContainer(), "Categories", Static("Categories")));
    db.NpcDataContainer().SetItemDataContainer(&db.ItemDataContainer());
    EXPECT_TRUE(Delivery::Deliver(db.NpcDataContainer(), "Npcs", Static("Npcs")));
    auto loaded = db.NpcDataContainer().InitAsync();
    EXPECT_TRUE(RunUntilCompleted(loaded));
    EXPECT_TRUE(loaded.GetResult());
    // A fixed clock keeps results that depend on time repeatable. The date also lies inside the
    // 2024 to 2099 period of the quests made below.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2024-06-15T12:00:00+07:00"));
  }
  ~NpcCharacterTest() override {
    TakeBackClientTown();
    QuestManager::Instance().ResetForTests();
    TimeUtils::ResetForTests();
    TextAssets::ResetForTests();
    GameDatabase::ResetForTests();
  }

  // The two ways in differ in who starts the loops: InitFuniture gets the talk lines going by
  // itself, while a prop NPC stays still until somebody starts it. Tests that count loops or set
  // lines by hand use the prop form.
  NpcCharacter* Place(const std::string& id, bool prop = false) {
    auto* object = lv::engine::GameObject::Create("npc " + id);
    auto* npc = object->AddComponent<NpcCharacter>();
    if (prop) {
      npc->InitPropNpc(id);
    } else {
      npc->InitFuniture(id, {});
    }
    return npc;
  }
  // Simulated minutes of frames at 10 per second.
  void Minutes(double minutes) { Ticks(static_cast<int>(minutes * 600), 0.1); }
};

TEST_F(NpcCharacterTest, AnNpcWithALookWearsItAndOneWithoutShowsItsFlatPicture) {
  NpcCharacter* avatar = Place("npc002");
  EXPECT_EQ(avatar->FunctionId, "npc");
  EXPECT_EQ(avatar->CutsceneRefId(), "npc002");
  EXPECT_EQ(avatar->CharacterName, LocalizationSystem::GetNpcName("npc002"));
  ASSERT_TRUE(avatar->view().avatarActive);
  ASSERT_TRUE(avatar->view().look.has_value());
  // Find gives a pointer that is null when the subtype is not worn, so it is checked before the
  // next line dereferences it.
  ASSERT_NE(avatar->view().look->costumes.Find(ItemSubtype::hat), nullptr);
  EXPECT_EQ(*avatar->view().look->costumes.Find(ItemSubtype::hat), "cht10001__");
  EXPECT_EQ(avatar->view().facing, FacingDirection::ForwardRight);
  EXPECT_FALSE(avatar->view().flatShown);

  // A look that names no item: the avatar is switched off and the flat picture of the skin shows.
  auto hook = GameDatabase::Instance().NpcDataContainer().AddOverrideNpcSpineDataHook(
      [](std::shared_ptr<const CharacterSpineData> spine) {
        // Works on a clone, because the record belongs to the shared master data and changing it
        // would strip this NPC for everyone. A null record is replaced by a new one, so the hook
        // always returns something.
        auto bare = spine ? spine->Clone() : std::make_shared<CharacterSpineData>();
        // The look has to be empty in both lists: an item named in either appearance or costume
        // would count as a look and keep the avatar on.
        bare->appearance.clear();
        bare->costume.clear();
        bare->scale = 0.5f;
        return std::shared_ptr<const CharacterSpineData>(bare);
      });
  NpcCharacter* flat = Place("npc001");
  EXPECT_FALSE(flat->view().avatarActive);
  EXPECT_TRUE(flat->view().flatShown);
  // rfind with position 0 looks only at the start of the text, so 0 means that the path begins
  // with npc/.
  EXPECT_EQ(flat->view().flatSprite.rfind("npc/", 0), 0u);
  EXPECT_NE(flat->view().flatSprite.find(".png"), std::string::npos);
  EXPECT_FLOAT_EQ(flat->view().scale, 0.5f);
  EXPECT_EQ(flat->RunningLoops(), 1) << "only the talk lines: a flat picture does not act";
  flat->FlipNpc(FacingDirection::ForwardLeft);
  EXPECT_FALSE(flat->view().flatMirrored);
  flat->FlipNpc(FacingDirection::BackwardLeft);
  EXPECT_FALSE(flat->view().flatMirrored) << "a back facing is ignored";
  // Removed before the unknown id is placed: the hook makes a record even out of null, which would
  // give the missing NPC a look to show.
  GameDatabase::Instance().NpcDataContainer().RemoveOverrideNpcSpineDataHook(hook);

  // An id the master data does not know shows neither.
  NpcCharacter* unknown = Place("npc_missing");
  EXPECT_FALSE(unknown->view().avatarActive);
  EXPECT_FALSE(unknown->view().flatShown);
}

TEST_F(NpcCharacterTest, ActionsAndEmotionsAndTalkLinesComeAtTheirPaceAndInitAgainKeepsOneLoopOfEach) {
  NpcCharacter* npc = Place("npc002");
  npc->SetupActionAndEmotion("wave,dance", "smile");
  npc->StartPlayNpc();
  // Init may come again at any time during an NPC's life. The repeated calls here would leave
  // several loops of a kind if starting one did not take the place of the one already running.
  npc->Init();  // an appearance change
  npc->SetupActionAndEmotion("wave,dance", "smile");
  npc->StartEmotionRoutine();
  npc->Init();
  npc->SetupActionAndEmotion("wave,dance", "smile");
  npc->StartEmotionRoutine();
  // The three kinds are actions, emotions and talk lines.
  EXPECT_EQ(lv::engine::Routines::RunningCount(*npc), 3) << "one loop of each kind";

  Minutes(10);
  // Actions: a wait of 20-30 s then 5 s of action, so 17 to 24 in ten minutes; lines every 30-59 s.
  EXPECT_GE(npc->actionsPlayed(), 17);
  EXPECT_LE(npc->actionsPlayed(), 24);
  // Ten minutes are 600 seconds: 20 to 30 emotions means one every 30 to 20 seconds. The talk
  // lines follow in the same way, 600 / 59 giving 10 and 600 / 30 giving 20.
  EXPECT_GE(npc->emotionsPlayed(), 20);
  EXPECT_LE(npc->emotionsPlayed(), 30);
  EXPECT_GE(npc->talkLinesShown(), 10);
  EXPECT_LE(npc->talkLinesShown(), 20);
  EXPECT_FALSE(npc->view().bubbleText.empty());
  EXPECT_FLOAT_EQ(npc->view().bubbleStay, NpcCharacter::MessageStayDuration);
}

TEST_F(NpcCharacterTest, AWeddingPausesTheLoopsAndTheFlagsOnlySkipActions) {
  NpcCharacter* npc = Place("npc002");
  npc->SetupActionAndEmotion("wave", "smile");
  npc->StartPlayNpc();
  // This stops the loops themselves, so their count falls to 0. The flags further down only make a
  // running loop hold back.
  npc->EnableNpcEventDialoge(true);
  EXPECT_EQ(npc->RunningLoops(), 0);
  // Three minutes are far longer than the longest wait of an action (30 s) or a line (59 s), so a
  // loop that had survived would have shown something by now.
  Minutes(3);
  EXPECT_EQ(npc->actionsPlayed(), 0);
  EXPECT_EQ(npc->talkLinesShown(), 0);

  npc->EnableNpcEventDialoge(false);
  EXPECT_EQ(npc->RunningLoops(), 3);
  npc->StopNpcAnimationAndEmotion();
  Minutes(3);
  EXPECT_EQ(npc->actionsPlayed(), 0) << "the loop waits for the flag";
  EXPECT_EQ(npc->RunningLoops(), 3) << "and keeps running";
  npc->StartNpcAnimationAndEmotion();
  // Two frames are enough: during the three minutes the action loop had finished its wait and
  // stood at the flag, so it acts as soon as the flag is set, without a new wait of 20 to 30
  // seconds.
  Ticks(2, 0.1);
  EXPECT_EQ(npc->actionsPlayed(), 1);
  // Only one action was set up, so the random choice can give nothing else.
  EXPECT_EQ(npc->view().animation, "wave");
}

// An NPC with a figure plays its loops on the figure's skeleton: the front idle of the animation
// table, each random action for its five seconds, then the idle again.
TEST_F(NpcCharacterTest, AnNpcsFigurePlaysItsIdleAndItsActions) {
  ::Orvenic::Hollowmere::Avatar::InstallIdleAnimations();
  // Built by hand and not through Place, because the figure has to hang on the NPC before it is
  // initialised.
  auto* object = lv::engine::GameObject::Create("npc with a figure");
  auto* npc = object->AddComponent<NpcCharacter>();
  auto* avatar = lv::engine::GameObject::Create("Avatar", object->transform());
  // The smallest skeleton that will do: one bone, one slot and the two animations the test plays,
  // named like the front idle of the table and like the action set up below.
  const auto body = lv::engine::skeleton::SkeletonData::Parse(
      R"({"bones":[{"name":"root"}],"slots":[{"name":"body","bone":"root","attachment":"body"}],)"
      R"("skins":[{"name":"default","attachments":[{"slot":"body","name":"body","width":8,"height":8}]}],)"
      R"("animations":[{"name":"idle_front","duration":1},{"name":"wave","duration":1}]})");
  auto* manager = ::Orvenic::Hollowmere::Avatar::AvatarTemplates::BuildWorldAvatar(avatar, body, nullptr);
  auto* animator = avatar->AddComponent<CharacterAnimator>();
  animator->avatarManager = manager;
  // Wired before InitFuniture, which starts the idle on the figure; the first check expects it
  // there without a single frame having run.
  npc->characterAnimator = animator;
  npc->InitFuniture("npc002", {});
  npc->SetupActionAndEmotion("wave", "");
  npc->StartAnimationRoutine();
  // Reads what track 0 of the skeleton really plays, as opposed to the name kept in the NPC's
  // view, so the checks cover both ends. It gives an empty text when the track is idle.
  const auto playing = [manager] {
    const auto entry = manager->MainSkeletonAnimation()->state()->GetCurrent(0);
    return entry ? entry->animationName : std::string();
  };
  EXPECT_EQ(playing(), "idle_front");
  EXPECT_EQ(npc->view().animation, "idle_front");
  // Steps frame by frame and stops at the first action, so the checks below see it while it plays.
  // The limit of 400 frames is 40 seconds, more than the longest wait of 30.
  for (int i = 0; i < 400 && npc->actionsPlayed() == 0; ++i) Ticks(1, 0.1);
  ASSERT_EQ(npc->actionsPlayed(), 1);
  EXPECT_EQ(playing(), "wave");
  EXPECT_EQ(animator->GetCurrentAnimation(), "wave");
  // 51 frames are 5.1 seconds, just past the five of the action and well short of the next one,
  // which is at least 20 seconds away.
  Ticks(51, 0.1);
  EXPECT_EQ(playing(), "idle_front") << "the action plays five seconds";
  // The idle table installed at the start is shared by the whole process, so it is taken out again
  // for the tests that follow.
  DefaultAnimation::ResetForTests();
}

TEST_F(NpcCharacterTest, ATalkLineIsTheSameWithinA30SecondWindowAndTheNextOneAfterIt) {
  // Each id gets a text of its own, so comparing texts is the same as comparing which line was
  // picked.
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English,
                               {{"a", "line A"}, {"b", "line B"}, {"c", "line C"}});
  NpcCharacter* npc = Place("npc002", true);
  npc->SetNpcTalkIds({"a", "b", "c"});
  const auto at = [](const char* iso) { TimeUtils::SetServerTime(lv::DateTimeOffset::Parse(iso)); };
  // 2024-06-15T05:00:00Z is Unix second 1718427600: window 57280920, which is 0 mod 3.
  at("2024-06-15T05:00:00Z");
  npc->StartBubble();
  const std::string first = npc->view().bubbleText;
  // The 29th second is the last whole one of the window, and the first time in the loop below is
  // the first of the next, so both sides of the border are covered.
  at("2024-06-15T05:00:29Z");
  npc->StartBubble();
  EXPECT_EQ(npc->view().bubbleText, first) << "the same window";
  std::vector<std::string> lines;
  // Windows 57280921, 57280922 and 57280923 leave 1, 2 and 0 when divided by the three lines, so
  // the last time lands on the first line again.
  for (const char* iso : {"2024-06-15T05:00:30Z", "2024-06-15T05:01:00Z", "2024-06-15T05:01:30Z"}) {
    at(iso);
    npc->StartBubble();
    lines.push_back(npc->view().bubbleText);
  }
  EXPECT_NE(lines[0], first);
  EXPECT_NE(lines[1], lines[0]);
  EXPECT_EQ(lines[2], first) << "wraps after the last line";
  // StartBubble was called five times in all, and still a single talk loop is running.
  EXPECT_EQ(npc->RunningLoops(), 1) << "a prop NPC's loops are started by others";
}

TEST_F(NpcCharacterTest, TheQuestIconShowsTheMostImportantStatusAmongTheNpcsQuests) {
  QuestManager& quests = QuestManager::Instance();
  // Quests 1..6 of npc002 (5 of npc001), one in each status: 1 running, 2 offered, 3 running with
  // its current condition met, 4 finished for good, 6 gated by a quest never finished.
  const auto master = [](std::uint32_t id, const std::string& npc, std::int32_t repeat = 1) {
    auto m = std::make_shared<QuestMasterData>();
    m->id = id;
    // The text id is built from the number, 3 giving qss0003, and record() below builds it the
    // same way. The two must agree, and the form holds for single digits only.
    m->questId = "qss000" + std::to_string(id);
    m->repeatability = repeat;
    m->startAt = lv::DateTimeOffset::Parse("2024-01-01T00:00:00+07:00");
    m->endAt = lv::DateTimeOffset::Parse("2099-01-01T00:00:00+07:00");
    m->npcTalkList = {npc};
    return m;
  };
  auto gated = master(6, "npc002");
  auto requirement = std::make_shared<QuestRequirement>();
  // The requirement names a quest that has no master record here. It is unmet until qss9999
  // appears among the player's finished quests further down.
  requirement->type = ConditionType::Quest.type;
  requirement->values = {"qss9999"};
  gated->requirements = {requirement};
  const auto record = [](std::uint32_t id, QuestStatus status) {
    return std::make_shared<QuestData>(id, "qss000" + std::to_string(id), lv::DateTimeOffset(), status);
  };
  auto quest = std::make_shared<PlayerQuestInfo>();
  quest->QuestLogs = std::make_shared<std::vector<QuestLog>>();
  // Quest 1 has no condition met yet, while 3 and 5 have met theirs. Quest 5 has the same log as
  // quest 3, so what separates the two at the NPC is the missing line.
  quest->QuestLogs->push_back(QuestLog("qss0001", lv::DateTimeOffset(), {"k"}, {}));
  quest->QuestLogs->push_back(QuestLog("qss0003", lv::DateTimeOffset(), {"k"}, {"met"}));
  quest->QuestLogs->push_back(QuestLog("qss0005", lv::DateTimeOffset(), {"k"}, {"met"}));
  QuestManager::Hooks hooks;
  // The hook returns the same shared record each time, so finishes added to quest later in the
  // test are seen without setting the hooks again.
  hooks.playerQuest = [quest] { return quest; };
  hooks.currentConditionId = [](const std::string& questId) {
    return questId == "qss0003" || questId == "qss0005" ? std::string("met") : std::string();
  };
  quests.SetHooks(hooks);
  // The lines at npc002: quest 1's next line is due (running), quest 3's line belongs to its current
  // condition "met", which the log has met (ready to hand in).
  const auto line = [](const std::string& questId, const std::string& conditionId) {
    auto l = std::make_shared<DialogueMasterData>();
    l->questId = questId;
    l->npcStart = "npc002";
    l->status = "accept";
    l->questConditionId = conditionId;
    l->requirements = {std::make_shared<DialogueRequirement>()};  // an empty key is met
    return l;
  };
  // Only quests 1 and 3 get a line at this NPC. Quest 5 is left without one on purpose, and so is
  // 6, which matters for the list at the end.
  const std::vector<std::shared_ptr<DialogueMasterData>> lines = {line("qss0001", ""), line("qss0003", "met")};
  quests.dialogManager().Initialize(&lines, true);
  auto third = master(3, "npc002");
  auto met = std::make_shared<QuestCondition>();
  met->conditionId = "met";
  // The condition must be on the master record too: its id, the current condition from the hook,
  // the log entry and the line all say "met", and together they make quest 3 ready to hand in.
  third->questConditions = {met};
  // Quests 2 and 6 have no player record: 2 counts as offered because nothing gates it, while 6
  // stays closed because of its requirement.
  quests.PrepareForTests({master(1, "npc002"), master(2, "npc002"), third, master(4, "npc002", 0),
                          master(5, "npc001"), gated},
                         {record(1, QuestStatus::Active), record(3, QuestStatus::Active), record(4, QuestStatus::Rewarded),
                          record(5, QuestStatus::Active)});
  NpcCharacter* npc = Place("npc002");
  // The cases show the ranking Completed, then Unlocked, then Active, and that the order of the
  // ids plays no part. One NPC goes through all of them, so {5} after {1} also shows that an
  // earlier icon is cleared.
  struct Case {
    std::vector<std::uint32_t> ids;
    const char* icon;
    const char* sprite;
  };
  const Case cases[] = {
      {{1, 2, 3}, "Completed", "icon_Quest_Completed"},
      {{3, 1}, "Completed", "icon_Quest_Completed"},
      {{1, 2}, "Unlocked", "icon_Quest_Unlocked"},
      {{1}, "Active", "icon_Quest_Active"},
      {{5}, "", ""},  // running, with no line due here
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ids));
    npc->CheckQuestStatus(c.ids);
    EXPECT_EQ(npc->questIcon(), c.icon);
    EXPECT_EQ(npc->view().bubbleSprite, c.sprite);
  }
  lv::test::LogCapture logs;
  // Quest 6 comes first in the list but is still gated, so the icon and the log line come from
  // quest 2.
  npc->CheckQuestStatus({6, 2});
  EXPECT_TRUE(logs.Contains("onQuestStatusUpdate: 2: 2 -> Unlocked"));

  // The unlock pass opens the gated quest once its quest is finished.
  quest->QuestFinishes = std::make_shared<TextMap<std::shared_ptr<RewardClaimed>>>();
  quest->QuestFinishes->Set("qss9999", std::make_shared<RewardClaimed>(RewardClaimed{TimeUtils::Now(), 1}));
  // Adding the finish to the record changes no status by itself; the requirements are looked at
  // again only in this pass.
  quests.UpdateAllQuestRequirements();
  EXPECT_EQ(quests.GetQuestStatus(6, false), QuestStatus::Unlocked);
  const std::vector<std::uint32_t> listed = quests.GetQuestByNpcId("npc002");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), 1u) << "the running quest whose line is due comes first";
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 6u), 0) << "a quest without lines is offered by no NPC";
  npc->CheckQuestStatus({6, 1});
  // With its gate open, quest 6 now outranks the running quest 1, the same order as in the cases
  // above. It counts for the icon even though the list of the NPC's quests leaves it out.
  EXPECT_EQ(npc->questIcon(), "Unlocked");
}

TEST_F(NpcCharacterTest, ATapWhileTheLocationGuideRunsOrOutsidePlayDoesNothing) {
  NpcCharacter* npc = Place("npc002");
  // The state of play has to be right first, so that the refusal below can come only from the
  // guide flag.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  NpcCharacter::IsLocationGuideMode = true;
  EXPECT_FALSE(npc->ExecuteNpcInteraction());
  NpcCharacter::IsLocationGuideMode = false;
  // True means that the tap was accepted, not that a dialog is open; the next check shows the two
  // apart.
  EXPECT_TRUE(npc->ExecuteNpcInteraction()) << "the walk to the NPC starts";
  EXPECT_FALSE(npc->view().dialogOpened) << "nobody walks there without a main character";
  MainGameMessageState::SetCurrentMessage(MainGameMessage::LoadingSegment);
  EXPECT_FALSE(npc->ExecuteNpcInteraction()) << "only while the main game plays";
  MainGameMessageState::ResetForTests();
}

TEST_F(NpcCharacterTest, SetupActionAndEmotionSplitsCommasAndAnEmptyTextKeepsTheList) {
  NpcCharacter* npc = Place("npc002", true);
  npc->SetupActionAndEmotion("a1,a2", "e1");
  EXPECT_EQ(npc->possibleActions(), (std::vector<std::string>{"a1", "a2"}));
  // Each list is kept on its own when its text is empty, so an NPC's actions cannot be cleared by
  // passing an empty text.
  npc->SetupActionAndEmotion("", "");
  EXPECT_EQ(npc->possibleActions(), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(npc->possibleEmotions(), (std::vector<std::string>{"e1"}));
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// A location guide towards a piece's NPC ends when that NPC is the radar's nearest: the world's
// NPCs carry no interaction record, and another NPC nearby does not end it.
TEST_F(NpcCharacterTest, ALocationGuideEndsAtItsOwnNpcWhenTheRadarFindsItNearest) {
  NpcCharacter* walker = Place("npc001");  // stands for the player's character
  // The radar is added as a component and also set as the walker's radar, since the guide is given
  // only the player.
  auto* radar = walker->gameObject()->AddComponent<CharacterRadar>();
  walker->radar = lv::engine::Ref<CharacterRadar>(radar);
  lv::engine::GameObject* board = lv::engine::GameObject::Create("foi00027___board");
  NpcCharacter* clerk = Place("npc_0050");
  // The guide is sent to the board, not to the NPC, so being a child of the board is what makes
  // the clerk the right one to arrive at.
  clerk->transform()->SetParent(board->transform());
  NpcCharacter* other = Place("npc002");
  auto* guide = walker->gameObject()->AddComponent<LocationGuide>();
  guide->player = lv::engine::Ref<Character>(walker);
  int arrived = 0;
  guide->Initialize(board, [&arrived] { ++arrived; });
  ASSERT_TRUE(LocationGuide::IsLocationGuideMode);
  EXPECT_FALSE(clerk->IsInteractableDataExist());

  // The range is filled by hand and the callback called directly, in place of a scan by the radar,
  // so the test decides which NPC is found.
  radar->interactablesInRange = {lv::engine::Ref<BaseInteractableObject>(other)};
  // Initialize has to have hooked itself in here; calling an empty std::function in the next line
  // would throw.
  ASSERT_TRUE(radar->OnRadarUpdate);
  radar->OnRadarUpdate();
  EXPECT_EQ(arrived, 0) << "another NPC";
  EXPECT_TRUE(LocationGuide::IsLocationGuideMode);

  radar->interactablesInRange = {lv::engine::Ref<BaseInteractableObject>(clerk)};
  radar->OnRadarUpdate();
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(LocationGuide::IsLocationGuideMode);
  // The guide mode is static, so it is reset here for the tests that follow, even though the
  // arrival has already ended it.
  LocationGuide::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
