// A conversation against the embedded world: the mayor's tap opens the panel with the greeting and
// the menu, the sample quest is taken through its question and answer, its item is handed in at the
// builder and the world pays it; each read line's keys reach the world, the NPC icons follow, and
// the deferred NPC refresh runs once at the end of each conversation. The gift row opens the gift
// screen for the NPC; the relationship steps are claimed once and the relationship screen shows
// them; a timed quest expires on the world; the built-in dialog features follow the player's club.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "data/dialogue_master_data.hpp"
#include "data/player_state_hooks.hpp"
#include "content/addressable_helper.hpp"
#include "dialog/cutscene/cutscene_asset.hpp"
#include "dialog/cutscene/cutscene_content.hpp"
#include "dialog/cutscene/cutscene_manager.hpp"
#include "dialog/cutscene/cutscene_markers.hpp"
#include "dialog/dialog_feature.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/npc_dialog.hpp"
#include "dialog/npc_dialog_controller.hpp"
#include "dialog/relationship/npc_relationship.hpp"
#include "dialog/relationship/relationship.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "engine/game_object.hpp"
#include "inventory/exchange_shop.hpp"
#include "inventory/fusion_panel.hpp"
#include "server/player_records.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "quest/quest_controller.hpp"
#include "quest/selfie_quest_controller.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "minigame/minigame_furniture.hpp"
#include "minigame/gathering_spot.hpp"
#include "world/photo/camera_mode.hpp"
#include "engine/camera.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "quest/quest_manager.hpp"
#include "quest/ui/quest_float_panel.hpp"
#include "quest/ui/quest_panel.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/show_currency.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/widgets/noti_point.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "player/local_save_manager.hpp"
#include "room/layout/segment_spawner.hpp"
#include "social/community/gift_fixture.hpp"
#include "ui_state/notification_queue.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_template.hpp"
#include "world/npc_character.hpp"
#include "services/content/content_system.hpp"
#include "services/content/local_content_host.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::test {
namespace {

class NpcConversation : public GiftFixture {
 protected:
  void SetUp() override {
    GiftFixture::SetUp();
    QuestManager::Instance().ResetForTests();
    NpcDialog::RegisterTemplate();
    NPCRelationship::RegisterTemplate();
    QuestManager::Hooks hooks;
    hooks.storageData = []() -> std::shared_ptr<const QuestManager::QuestPrototypeMap> {
      const auto& prototypes = GameDatabase::Instance().QuestDataContainer().QuestPrototypes();
      return prototypes ? std::make_shared<const QuestManager::QuestPrototypeMap>(*prototypes) : nullptr;
    };
    hooks.questDialogs = [](const std::string& questId) { return DialogManager::Instance().GetDialogList(questId); };
    // The world's NPC refresh, deferred while a conversation is open.
    hooks.npcQuestRefresh = [this] {
      if (DialogManager::Instance().CheckShouldCallWhenEndQuestDialog("refresh", [this] { ++refreshes; })) return;
      ++refreshes;
    };
    QuestManager::Instance().SetHooks(hooks);
    DialogManager::Instance().Initialize(nullptr, true);
    PlayerData::IsInitialized = true;
    PlayerData::InstallPlayerStateHooks();
    Await(QuestManager::Instance().Initialize());
    mayor = Place("npc001");
    builder = Place("npc002");
    Refresh();
  }
  void TearDown() override {
    DialogManager::Instance().CloseDialog();
    for (NpcCharacter* npc : {mayor, builder}) {
      if (npc) lv::engine::Object::DestroyImmediate(npc->gameObject());
    }
    QuestManager::Instance().ResetForTests();
    PlayerData::IsInitialized = false;
    PlayerStateHooks::ResetForTests();
    GiftFixture::TearDown();
  }

  NpcCharacter* Place(const std::string& id) {
    auto* object = lv::engine::GameObject::Create("npc " + id);
    auto* npc = object->AddComponent<NpcCharacter>();
    npc->InitFuniture(id, {});
    return npc;
  }
  // What the world's refresh does for the NPCs of a room.
  void Refresh() {
    QuestManager& quests = QuestManager::Instance();
    quests.UpdateAllQuestRequirements();
    for (NpcCharacter* npc : {mayor, builder}) {
      std::vector<std::uint32_t> ids = quests.GetQuestByNpcId(npc->npcId());
      npc->UpdateQuestIds(ids);
      npc->CheckQuestStatus(ids);
    }
  }
  static NpcDialog* Panel() {
    if (SceneNavigator::GetNodeStack().empty() || Top() != Node::NpcDialog) return nullptr;
    return dynamic_cast<NpcDialog*>(Navigator().Record(Node::NpcDialog).nodeObject);
  }
  // Taps (row from 1, 0 the next button) and waits for the next step with input open, or the end.
  bool Answer(int row) {
    NpcDialog* panel = Panel();
    if (!panel) return false;
    const int setups = panel->SetupCount();
    const bool tapped = row == 0 ? panel->PressNext() : panel->TapRow(row - 1);
    if (!tapped) return false;
    return TickUntilReal([setups] {
      NpcDialog* now = Panel();
      return now == nullptr || (now->SetupCount() > setups && now->InteractionEnabled());
    });
  }
  bool Open(NpcCharacter* npc) {
    npc->OpenDialog();
    return TickUntilReal([] { return Panel() != nullptr && Panel()->SetupCount() > 0 && Panel()->InteractionEnabled(); });
  }
  std::vector<std::string> RowIds() const {
    std::vector<std::string> ids;
    for (const auto& row : Panel()->ShownRows()) ids.push_back(row.id);
    return ids;
  }
  // The menu row (from 1, as Answer takes it) of that id; 0 when the menu has none. The NPCs'
  // shop rows come before their quests.
  int RowOf(const std::string& id) const {
    const std::vector<std::string> ids = RowIds();
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? 0 : static_cast<int>(found - ids.begin()) + 1;
  }
  // The quest's log as the world keeps it.
  std::optional<QuestLog> WorldLog(const std::string& questId) {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* quest = info.if_contains("quest");
    const boost::json::value* logs = quest && quest->is_object() ? quest->as_object().if_contains("questLogs") : nullptr;
    if (!logs || !logs->is_array()) return std::nullopt;
    for (const auto& entry : logs->as_array()) {
      QuestLog log = lv::json::Parse<QuestLog>(boost::json::serialize(entry));
      if (log.QuestId == questId) return log;
    }
    return std::nullopt;
  }
  bool WorldFinished(const std::string& questId) {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* quest = info.if_contains("quest");
    const boost::json::value* finishes = quest && quest->is_object() ? quest->as_object().if_contains("questFinishes") : nullptr;
    return finishes && finishes->is_object() && finishes->as_object().contains(questId);
  }
  // The amount of an item the world holds for the player.
  std::int64_t Held(const std::string& itemId) {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* items = info.if_contains("items");
    const boost::json::value* item = items && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
    const boost::json::value* amount = item && item->is_object() ? item->as_object().if_contains("amount") : nullptr;
    return amount && amount->is_int64() ? amount->as_int64() : 0;
  }

  // The relationship in the world's record, then the client's record from it.
  void SetRelation(const std::string& relationId, std::int32_t count, std::int32_t claimLevel) {
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    boost::json::value& activities = info["activities"];
    if (!activities.is_object()) activities = boost::json::object();
    boost::json::value& relations = activities.as_object()["npcRelationships"];
    if (!relations.is_object()) relations = boost::json::object();
    relations.as_object()[relationId] = boost::json::object{{"count", count}, {"claimLevel", claimLevel}};
    records.Write(session.UserId, info);
    LoadPlayer();
  }

  NpcCharacter* mayor = nullptr;
  NpcCharacter* builder = nullptr;
  int refreshes = 0;
};

TEST_F(NpcConversation, TheMayorsQuestIsTakenThroughItsChoiceHandedInAtTheBuilderAndPaid) {
  EXPECT_EQ(mayor->view().bubbleSprite, "icon_Quest_Unlocked");
  EXPECT_EQ(builder->view().bubbleSprite, "icon_Quest_Unlocked") << "the builder's own quest";
  ASSERT_TRUE(Open(mayor));
  EXPECT_EQ(Panel()->ShownRows().size(), 1u) << "the greeting";
  EXPECT_FALSE(Panel()->RowsTappable());
  ASSERT_TRUE(Answer(0));
  // The menu: the mayor's offered quests (the night market's only at night), then the gift.
  ASSERT_GE(RowIds().size(), 2u);
  const int quest = RowOf("qss0001");
  ASSERT_GT(quest, 0);
  ASSERT_EQ(RowIds().back(), "");
  EXPECT_EQ(Panel()->ShownRows()[static_cast<std::size_t>(quest - 1)].sprite, "icon_Quest_Unlocked");
  EXPECT_TRUE(Panel()->RowsTappable());
  ASSERT_TRUE(Answer(quest));
  const auto* controller = DialogManager::Instance().CurrentDialogController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->current()->dialogueId, "qss0001_accept01");
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(controller->current()->dialogueId, "qss0001_choice01");
  EXPECT_FALSE(WorldLog("qss0001")) << "a line that saves nothing sends nothing";
  ASSERT_TRUE(Answer(0));
  // The question's key started the quest; its answers follow.
  ASSERT_TRUE(WorldLog("qss0001"));
  EXPECT_EQ(WorldLog("qss0001")->Keys, (std::vector<std::string>{"qss0001_choice01"}));
  EXPECT_EQ(controller->dialogueState(), NpcDialogController::DialogueState::Choice);
  EXPECT_EQ(Panel()->ShownRows().size(), 2u);
  EXPECT_TRUE(Panel()->RowsTappable());
  ASSERT_TRUE(Answer(1));
  EXPECT_EQ(WorldLog("qss0001")->Keys, (std::vector<std::string>{"qss0001_yes"})) << "the question's key is taken back";
  EXPECT_EQ(controller->current()->dialogueId, "qss0001_accept02");
  EXPECT_EQ(Held("mat00001__"), 0);
  EXPECT_EQ(refreshes, 0) << "the refresh waits for the end of the conversation";
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Panel(), nullptr) << "the closing line ends the conversation";
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController(), nullptr);
  EXPECT_EQ(refreshes, 1) << "the deferred refresh runs once";
  EXPECT_EQ(WorldLog("qss0001")->Keys, (std::vector<std::string>{"qss0001_accept02"}));
  EXPECT_EQ(Held("mat00001__"), 3) << "the world hands out the quest's item with the key";

  Refresh();
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("mat00001__"), 3) << "the client's bag follows";
  EXPECT_TRUE(PlayerStateHooks::HasQuestProgressKey("qss0001_accept02"));
  const auto uid = QuestManager::Instance().GetData(std::string("qss0001"))->id;
  EXPECT_EQ(std::count(mayor->QuestIds().begin(), mayor->QuestIds().end(), uid), 0) << "nothing more to say at the mayor";
  EXPECT_EQ(builder->view().bubbleSprite, "icon_Quest_Completed") << "the items are held: ready to hand in";
  EXPECT_TRUE(QuestManager::Instance().HasFinishableByType(999));

  // The builder: the hand-in, then the reward line.
  refreshes = 0;
  ASSERT_TRUE(Open(builder));
  ASSERT_TRUE(Answer(0));
  ASSERT_GT(RowOf("qss0001"), 0);
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController()->current()->dialogueId, "qss0001_progress01");
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Held("mat00001__"), 0) << "the condition's items are taken";
  ASSERT_TRUE(WorldLog("qss0001"));
  EXPECT_EQ(WorldLog("qss0001")->Progresses, (std::vector<std::string>{"qss0001_progress01"}));
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController()->current()->dialogueId, "qss0001_reward01");
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(WorldLog("qss0001")) << "the finished quest has no log";
  EXPECT_TRUE(WorldFinished("qss0001"));
  EXPECT_TRUE(QuestManager::Instance().IsFinished("qss0001"));
  EXPECT_EQ(Held("eis00001__"), 1) << "the reward's item";
  EXPECT_EQ(refreshes, 1);
  Refresh();
  EXPECT_EQ(std::count(mayor->QuestIds().begin(), mayor->QuestIds().end(), uid), 0) << "a finished quest is offered no more";
  EXPECT_EQ(builder->view().bubbleSprite, "icon_Quest_Unlocked") << "the builder's own quests";
  const auto daily = QuestManager::Instance().GetData(std::string("qsd0001"))->id;
  EXPECT_EQ(std::count(builder->QuestIds().begin(), builder->QuestIds().end(), daily), 1)
      << "the daily opens once the main quest is done";
}

TEST_F(NpcConversation, ANoAnswerKeepsTheQuestRunningAndTheQuestionIsAskedAgain) {
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_GT(RowOf("qss0001"), 0);
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(0));
  ASSERT_NE(Panel(), nullptr);
  ASSERT_EQ(Panel()->ShownRows().size(), 2u) << Panel()->SetupCount();
  ASSERT_TRUE(Answer(2));
  EXPECT_EQ(Panel(), nullptr) << "the refusal closes the conversation";
  ASSERT_TRUE(WorldLog("qss0001"));
  EXPECT_EQ(WorldLog("qss0001")->Keys, (std::vector<std::string>{"qss0001_choice01"}));
  Refresh();
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_GT(RowOf("qss0001"), 0);
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController()->current()->dialogueId, "qss0001_choice01");
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Panel()->ShownRows().size(), 2u) << "the answers again";
}

TEST_F(NpcConversation, TheGiftRowOpensTheGiftScreenForTheNpc) {
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_EQ(RowIds().back(), "");
  Panel()->TapRow(static_cast<int>(Panel()->ShownRows().size()) - 1);
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::Gift && ShownGiftPanel() && ShownGiftPanel()->IsInit(); }));
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController(), nullptr) << "the conversation is left";
}

// The mayor's ladder is 0, 100 and 300 points; a step above the last claim's is claimed once.
TEST_F(NpcConversation, ARelationshipStepIsClaimedOnceAndTheMaximumIsMarked) {
  const auto npc = GameDatabase::Instance().NpcDataContainer().GetNpcDataById("npc001");
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(Relationship::GetRelationshipPoint(npc->relationshipId), 0);
  EXPECT_FALSE(Relationship::ShouldRequestDailyReward(npc->relationshipId)) << "no entry: nothing to claim";
  SetRelation(npc->relationshipId, 150, 0);
  EXPECT_EQ(Relationship::GetRelationshipPoint(npc->relationshipId), 150);
  EXPECT_TRUE(Relationship::ShouldRequestDailyReward(npc->relationshipId));
  EXPECT_FALSE(Relationship::IsMaxRelationPoint(npc->relationshipId));
  EXPECT_TRUE(Await(Relationship::RequestRelationshipReward(npc->id, npc->relationshipId)));
  EXPECT_EQ(Held("eis00001__"), 1) << "the first step's reward";
  EXPECT_FALSE(Relationship::ShouldRequestDailyReward(npc->relationshipId)) << "the claim level follows the points";
  EXPECT_TRUE(Await(Relationship::RequestRelationshipReward(npc->id, npc->relationshipId))) << "nothing left: no request";
  EXPECT_EQ(Held("eis00001__"), 1);
  SetRelation(npc->relationshipId, 300, 150);
  EXPECT_TRUE(Relationship::IsMaxRelationPoint(npc->relationshipId));
  // The gift row reads the maximum.
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  EXPECT_NE(Panel()->ShownRows().back().message.find(" (MAX)"), std::string::npos);
}


// The builder's hurried quest runs an hour: its time running out cancels it on the world with its
// notice; one whose time ran out while the game was closed goes in the start-up's single request,
// and its notice follows the next room set-up.
TEST_F(NpcConversation, ATimedQuestExpiresOnTheWorldAndOneExpiredMeanwhileAtTheNextStart) {
  QuestManager& quests = QuestManager::Instance();
  std::vector<std::string> notices;
  NotificationQueue::SetSystemChatSink([&notices](const std::string& text) { notices.push_back(text); });
  const auto master = quests.GetData("qss0002");
  ASSERT_NE(master, nullptr);
  const auto start = [&] {
    bool started = false;
    QuestManager::Keys keys = std::vector<std::string>{"qss0002_accept01"};
    Await(quests.RequestSetStatus(master->id, keys, std::nullopt, QuestStatus::Active, false, false,
                                  [&started](bool ok) { started = ok; }));
    return started;
  };
  ASSERT_TRUE(start());
  ASSERT_TRUE(WorldLog("qss0002"));
  EXPECT_NEAR(quests.GetQuestTimeLeft(master->id).TotalSeconds(), 3600.0, 120.0);
  EXPECT_TRUE(quests.controller().isDurationCounting());

  Tick(3600.0);
  ASSERT_TRUE(TickUntilReal([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, std::vector<std::string>{"[quest_expire]"}) << "the notice, echoed to the system chat";
  EXPECT_FALSE(WorldLog("qss0002")) << "cancelled on the world";
  EXPECT_EQ(quests.GetQuestStatus(master->id, false), QuestStatus::Unlocked) << "it may be taken again";
  EXPECT_TRUE(quests.controller().expireTimeQueue().empty());

  // Again, and the game is closed while the hour passes.
  notices.clear();
  ASSERT_TRUE(start());
  quests.Reset();
  Tick(3601.0);
  Await(quests.Initialize());
  ASSERT_TRUE(TickUntilReal([&] { return !WorldLog("qss0002"); })) << "expired in the start-up's request";
  EXPECT_EQ(quests.GetQuestStatus(master->id, false), QuestStatus::Unlocked);
  Ticks(10);
  EXPECT_TRUE(notices.empty()) << "the notice waits for the room";
  SegmentSpawner::OnCompleteFurnituresSetup.Invoke();
  ASSERT_TRUE(TickUntilReal([&] { return !notices.empty(); }));
  EXPECT_EQ(notices.size(), 1u);
  SegmentSpawner::OnCompleteFurnituresSetup.Invoke();
  Ticks(10);
  EXPECT_EQ(notices.size(), 1u) << "shown once";
  NotificationQueue::SetSystemChatSink(nullptr);
}


// The relationship screen pages through the NPCs shown in relation: points against the ladder
// (held at the maximum), each NPC's display data worked out once, the snap buttons bounded.
TEST_F(NpcConversation, TheRelationshipScreenShowsEachNpcsPointsAgainstItsLadder) {
  SetRelation("rel_npc001", 120, 100);
  SetRelation("rel_npc002", 80, 0);
  Navigator().GoToNode(Node::NPCRelationship, nullptr, false, true);
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::NPCRelationship; }));
  auto* screen = dynamic_cast<NPCRelationship*>(Navigator().Record(Node::NPCRelationship).nodeObject);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->PageIds(), (std::vector<std::string>{"npc001", "npc002"}));
  EXPECT_EQ(screen->currentPageId(), "npc001") << "the first NPC";
  EXPECT_EQ(screen->relationshipPointText->text(), "120/300");
  EXPECT_FLOAT_EQ(screen->relationshipPointFill->fillAmount(), 0.4f);
  EXPECT_EQ(screen->npcName->text(), "[npc001]") << "the NPC name table's text";

  screen->SetupPage("npc002");
  EXPECT_EQ(screen->relationshipPointText->text(), "50/50") << "points above the maximum show the maximum";
  EXPECT_FLOAT_EQ(screen->relationshipPointFill->fillAmount(), 1.0f);
  screen->SetupPage("npc001");
  screen->SetupPage("npc001");
  EXPECT_EQ(screen->displayDataLoads(), 2) << "each NPC's display data is worked out once";

  // Every page fits: the snaps do nothing. One page a screen: they step a screen, bounded.
  screen->snapRight->Click();
  EXPECT_EQ(screen->scrollPosition(), 0.0);
  screen->pageCellWidth = screen->pageListWidth;
  screen->InitPageView();
  ASSERT_EQ(screen->maxDisplayPageItem(), 1);
  for (int i = 0; i < 3; ++i) screen->snapRight->Click();
  EXPECT_EQ(screen->scrollPosition(), 1.0);
  screen->snapLeft->Click();
  EXPECT_EQ(screen->scrollPosition(), 0.0);
  screen->SetScrollPosition(0.004);
  screen->snapLeft->Click();
  EXPECT_EQ(screen->scrollPosition(), 0.004) << "a position that rounds to 0 stays";
  Navigator().Back();
}


// The built-in features: the club creation is offered only outside a club, with the rejoin delay's
// note while it runs; the rename is always offered.
TEST_F(NpcConversation, TheBuiltInFeaturesFollowThePlayersClub) {
  DialogFeatureManager features;
  features.Init({"club_create", "player_rename", "club_rename"});
  const auto club = std::make_shared<PlayerClubInfo>();
  PlayerData::PlayerInfo.Club = club;
  EXPECT_EQ(features.GetAvailableFeature(), (std::vector<std::string>{"club_create", "player_rename"}))
      << "an id without a handler offers nothing";
  EXPECT_TRUE(features.CheckFeatureAvailable("club_create").available);
  EXPECT_TRUE(features.ClosesDialog("player_rename"));

  club->AvailableAt = TimeUtils::Now().AddHours(2);
  const DialogFeatureCheck waiting = features.CheckFeatureAvailable("club_create");
  EXPECT_FALSE(waiting.available);
  EXPECT_FALSE(waiting.reason.empty()) << "the delay's note";
  EXPECT_EQ(features.GetAvailableFeature(), (std::vector<std::string>{"club_create", "player_rename"}))
      << "offered with its note";

  club->ClubUid = "club-1";
  EXPECT_EQ(features.GetAvailableFeature(), std::vector<std::string>{"player_rename"}) << "a member never sees it";
  PlayerData::PlayerInfo.Club = nullptr;
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// A request the world refuses shows the error alert, not a notice; its confirm hides it.
TEST_F(NpcConversation, ARefusedQuestRequestShowsTheErrorAlert) {
  const auto uid = QuestManager::Instance().GetData(std::string("qss0001"))->id;
  const std::size_t notices = NavigatorState::Notices().size();
  const QuestManager::RequestResult result = Await(QuestManager::Instance().RequestQuestFinish(uid));
  EXPECT_FALSE(result.success) << "the quest does not run";
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  const UIAlertPopupData& shown = NavigatorState::AlertPopup().alertPopupData();
  EXPECT_EQ(shown.title, LocalizationSystem::GetText("title_error_popup"));
  EXPECT_EQ(shown.message, LocalizationSystem::GetTextFormat("error_contact_dev", "quest"));
  EXPECT_EQ(NavigatorState::Notices().size(), notices) << "no notice besides the alert";
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
}

// A widget's rectangle in world space.
struct Box {
  float left, bottom, right, top;
};
Box WorldBox(const lv::engine::RectTransform* rect) {
  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// The HUD's tracker follows the quests: hidden with none, shown once the mayor's quest is taken
// (not while the conversation is open), with the quest's title, log, its item's amount and icon;
// the swap shrinks it and the choice stays on the device; the chat's switch hides it and brings it
// back in that state; a tap opens nothing while the quest panel may not open; the finished quest
// hides it again.
TEST_F(NpcConversation, TheHudsTrackerFollowsTheRunningQuest) {
  auto* place = lv::engine::GameObject::Create("QuestFloatPanel");
  place->AddComponent<lv::engine::RectTransform>();
  std::unique_ptr<QuestFloatPanel> tracker = QuestFloatPanel::Create(place, QuestManager::Instance());
  bool canOpen = false;
  tracker->canOpenQuestPanel = [&canOpen] { return canOpen; };
  Await(tracker->Initialize());
  EXPECT_EQ(tracker->State(), eVisibleState::Hide) << "no quest runs";
  EXPECT_TRUE(tracker->Rows().empty());

  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_GT(RowOf("qss0001"), 0);
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(1));
  EXPECT_EQ(tracker->State(), eVisibleState::Hide) << "the tracker waits for the conversation's end";
  const int refreshesInDialog = tracker->RefreshCount();
  ASSERT_TRUE(Answer(0));
  ASSERT_EQ(Panel(), nullptr);
  Frames(20);
  EXPECT_EQ(tracker->State(), eVisibleState::DisplayExtend);
  EXPECT_GT(tracker->RefreshCount(), refreshesInDialog);
  EXPECT_TRUE(tracker->IsListening()) << "the slide has ended";
  std::vector<QuestFloatItem*> rows = tracker->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->QuestUid(), QuestManager::Instance().GetData(std::string("qss0001"))->id);
  EXPECT_EQ(rows[0]->titleText->text(), LocalizationSystem::GetQuestTitle("qss0001"));
  EXPECT_EQ(rows[0]->logText->text(), QuestManager::Instance().GetQuestLogDescByHoldingKey("qss0001", rows[0]->QuestUid()));
  EXPECT_EQ(rows[0]->amountText->text(), "(3/3)") << "the step's only condition at exactly its amount";
  EXPECT_EQ(rows[0]->questIcon->sprite(), "icon_Quest_Completed") << "ready to hand in at the builder";
  EXPECT_TRUE(rows[0]->headBody->color() == QuestManager::GetQuestColor(*QuestManager::Instance().GetData(std::string("qss0001"))));
  // The row is the button that opens the quest, its words on it: no bare button over it, its title
  // and amount side by side along its top, the log under them.
  EXPECT_NE(rows[0]->button.Get(), nullptr);
  EXPECT_EQ(rows[0]->button->gameObject(), rows[0]->gameObject());
  EXPECT_EQ(rows[0]->transform()->Find("Button"), nullptr);
  const auto* title = rows[0]->titleText->rectTransform();
  const auto* amount = rows[0]->amountText->rectTransform();
  EXPECT_EQ(title->anchorMin().y, 1.f);
  EXPECT_EQ(amount->anchorMin().x, 1.f) << "the amount keeps to the row's right";
  EXPECT_LT(rows[0]->body->anchoredPosition().y, title->anchoredPosition().y - title->sizeDelta().y + 1)
      << "the log under the title";
  // The row stands across its list, from the list's left edge; the title fits beside the amount.
  const Box list = WorldBox(tracker->scrollViewObject.Get());
  const Box row = WorldBox(rows[0]->GetComponent<lv::engine::RectTransform>());
  EXPECT_FLOAT_EQ(row.left, list.left);
  EXPECT_FLOAT_EQ(row.right, list.right);
  EXPECT_LE(rows[0]->titleText->preferredWidth(), title->rect().width);
  EXPECT_LE(WorldBox(title).right, WorldBox(amount).right - rows[0]->amountText->preferredWidth());

  // The swap: shrunk and kept; the chat's switch hides it and brings it back shrunk.
  tracker->swapButton->onClick.Invoke();
  Frames(20);
  EXPECT_EQ(tracker->State(), eVisibleState::DisplayShrink);
  EXPECT_FALSE(tracker->IsListening());
  EXPECT_EQ(LocalSaveManager::Instance().LoadInt(QuestFloatPanel::SaveKey), 2);
  EXPECT_FLOAT_EQ(tracker->scrollViewObject->anchoredPosition().x, tracker->panelHidePosition);
  EXPECT_LT(WorldBox(tracker->scrollViewObject.Get()).right, list.left) << "out past the left edge it stands at";
  // Mirrored as it shows: the arrow points back into the screen, and the other way once extended.
  EXPECT_FLOAT_EQ(tracker->arrowImage->transform()->lossyScale().x, -1) << "the arrow shows mirrored";
  EXPECT_FLOAT_EQ(tracker->buttonBg->transform()->lossyScale().x, -1);
  tracker->SetActive(false);
  EXPECT_TRUE(tracker->IsHiding());
  EXPECT_FALSE(tracker->scrollViewObject->gameObject()->activeSelf());
  tracker->SetActive(true);
  Frames(20);
  EXPECT_EQ(tracker->State(), eVisibleState::DisplayShrink);
  tracker->swapButton->onClick.Invoke();
  Frames(20);
  EXPECT_EQ(tracker->State(), eVisibleState::DisplayExtend);
  EXPECT_FLOAT_EQ(tracker->scrollViewObject->anchoredPosition().x, tracker->panelShowPosition);
  EXPECT_FLOAT_EQ(tracker->arrowImage->transform()->lossyScale().x, 1) << "the arrow shows unmirrored";

  // A tap in a minigame does nothing.
  rows = tracker->Rows();
  ASSERT_EQ(rows.size(), 1u);
  const std::size_t depth = SceneNavigator::GetNodeStack().size();
  rows[0]->Tap();
  Frames(5);
  EXPECT_EQ(SceneNavigator::GetNodeStack().size(), depth);

  // The hand-in and the reward end the quest: the tracker hides.
  Refresh();
  ASSERT_TRUE(Open(builder));
  ASSERT_TRUE(Answer(0));
  ASSERT_GT(RowOf("qss0001"), 0);
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(0));
  ASSERT_EQ(Panel(), nullptr);
  Frames(20);
  EXPECT_EQ(tracker->State(), eVisibleState::Hide);
  tracker.reset();
  lv::engine::Object::DestroyImmediate(place);
}

// The tracker's row opens the quest screen on its quest (the quest module, the quest's type, its
// row focused, its icon at the hand-in NPC); a cancel asks first, and the confirmed cancel is decided by the world: the
// row goes, the screen shows its empty label and the tracker hides. Opened without a quest the screen
// shows the achievements.
TEST_F(NpcConversation, TheTrackersRowOpensTheQuestScreenWhereTheQuestIsCancelled) {
  QuestPanel::RegisterTemplate(QuestManager::Instance());
  auto* place = lv::engine::GameObject::Create("QuestFloatPanel");
  place->AddComponent<lv::engine::RectTransform>();
  std::unique_ptr<QuestFloatPanel> tracker = QuestFloatPanel::Create(place, QuestManager::Instance());
  Await(tracker->Initialize());
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_GT(RowOf("qss0001"), 0);
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  for (int row : {0, 0, 1, 0}) ASSERT_TRUE(Answer(row));
  Frames(20);
  std::vector<QuestFloatItem*> rows = tracker->Rows();
  ASSERT_EQ(rows.size(), 1u);
  const auto master = QuestManager::Instance().GetData(std::string("qss0001"));
  rows[0]->Tap();
  ASSERT_TRUE(TickUntilReal([] { return !SceneNavigator::GetNodeStack().empty() && Top() == Node::Quest; }));
  auto* screen = dynamic_cast<QuestPanel*>(Navigator().Record(Node::Quest).nodeObject);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsQuestMode);
  EXPECT_TRUE(screen->IsPanelActive);
  EXPECT_EQ(screen->TabTypes(), (std::vector<std::uint32_t>{master->type}));
  ASSERT_EQ(screen->Rows().size(), 1u);
  EXPECT_EQ(screen->Rows()[0].uid, master->id);
  EXPECT_EQ(screen->Rows()[0].icon, "icon_Quest_Completed") << "ready to hand in at the builder";
  EXPECT_EQ(screen->FocusIndex(), 0);

  // Asked first; refusing keeps the quest.
  screen->AskConfirmCancelQuest(master->id);
  EXPECT_TRUE(screen->IsCancelingPopup);
  ASSERT_TRUE(NavigatorState::CancelPopup());
  EXPECT_FALSE(screen->IsCancelingPopup);
  EXPECT_TRUE(WorldLog("qss0001"));
  screen->AskConfirmCancelQuest(master->id);
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(TickUntilReal([screen] { return screen->Rows().empty(); }));
  EXPECT_FALSE(WorldLog("qss0001")) << "the world cancelled it";
  EXPECT_TRUE(screen->emptyLabel->activeSelf());
  EXPECT_FALSE(screen->IsCancelingPopup);
  Frames(20);
  EXPECT_EQ(tracker->State(), eVisibleState::Hide);

  // Without a quest: the achievements, with nothing listed yet.
  Navigator().Back();
  Frames(5);
  Navigator().GoTo(Node::Quest, OpenNodeParameters{});
  ASSERT_TRUE(TickUntilReal([] { return !SceneNavigator::GetNodeStack().empty() && Top() == Node::Quest; }));
  screen = dynamic_cast<QuestPanel*>(Navigator().Record(Node::Quest).nodeObject);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsQuestMode);
  EXPECT_TRUE(screen->Rows().empty());
  tracker.reset();
  lv::engine::Object::DestroyImmediate(place);
}

// Opened on its achievements, the screen reads the player's record again before it lists them,
// its loading label shown meanwhile; once per screen: switching away and back lists at once.
TEST_F(NpcConversation, TheAchievementListWaitsForThePlayersRecordOncePerScreen) {
  QuestPanel::RegisterTemplate(QuestManager::Instance());
  // The world's open transaction holds the read (sent from a worker) until it ends, so the screen
  // is seen while it waits, over a few frames.
  QuestPanel* screen = nullptr;
  {
    lv::services::gameserver::LocalServer::Transaction hold(server);
    Navigator().GoTo(Node::Quest, OpenNodeParameters{});
    ASSERT_FALSE(SceneNavigator::GetNodeStack().empty());
    ASSERT_EQ(Top(), Node::Quest);
    screen = dynamic_cast<QuestPanel*>(Navigator().Record(Node::Quest).nodeObject);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->loadingLabel);
    Ticks(3);
    EXPECT_TRUE(screen->loadingLabel->activeSelf()) << "the loading label shows while the record is read";
    EXPECT_FALSE(screen->IsPanelActive);
    hold.Commit();
  }
  bool listedWhileLoading = false;
  ASSERT_TRUE(TickUntilReal([&] {
    if (screen->loadingLabel->activeSelf() && screen->IsPanelActive) listedWhileLoading = true;
    return screen->IsPanelActive;
  }));
  EXPECT_FALSE(listedWhileLoading);
  EXPECT_FALSE(screen->IsQuestMode);
  EXPECT_TRUE(screen->IsRefreshAchievementData());
  EXPECT_FALSE(screen->loadingLabel->activeSelf());

  // To the quests and back: no second read, the list is built at once.
  screen->SwitchPanel();
  EXPECT_TRUE(screen->IsQuestMode);
  EXPECT_TRUE(screen->IsPanelActive);
  screen->SwitchPanel();
  EXPECT_FALSE(screen->IsQuestMode);
  EXPECT_FALSE(screen->loadingLabel->activeSelf());
  EXPECT_TRUE(screen->IsPanelActive);
  Navigator().Back();
  Frames(5);
}

// The quest screen's column holds a tab per running quest type, its moon bar shows the wallet and
// the switch button's dot tells of the module not shown; the achievements' column groups its tabs
// under their category. A quest ready to hand in closes the screen and opens the hand-in NPC's
// conversation on its lines, where the world takes the items and pays.
TEST_F(NpcConversation, TheQuestScreenHandsAReadyQuestInAtItsNpc) {
  QuestPanel::RegisterTemplate(QuestManager::Instance());
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  for (int row : {0, 0, 1, 0}) ASSERT_TRUE(Answer(row));
  ASSERT_EQ(Held("mat00001__"), 3);
  Refresh();
  const auto master = QuestManager::Instance().GetData(std::string("qss0001"));
  Navigator().GoTo(Node::Quest, OpenNodeParameters{std::any(master->id)});
  ASSERT_TRUE(TickUntilReal([] { return !SceneNavigator::GetNodeStack().empty() && Top() == Node::Quest; }));
  auto* screen = dynamic_cast<QuestPanel*>(Navigator().Record(Node::Quest).nodeObject);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsQuestMode);
  ASSERT_TRUE(screen->categoryModule);
  EXPECT_EQ(screen->categoryModule->Count(), 1u);
  LeftCategory::NormalLeftCategoryToggle* tab = nullptr;
  ASSERT_TRUE(screen->categoryModule->TryGet(master->type, tab));
  EXPECT_TRUE(tab->Toggle()->isOn()) << "the quest's type is selected";
  EXPECT_TRUE(tab->IsNotiShown()) << "ready to hand in";
  ASSERT_TRUE(screen->notiCate);
  EXPECT_EQ(screen->notiCate->categories, (std::vector<NotiCategory>{NotiCategory::achievement}));
  ASSERT_TRUE(screen->currencyUi);
  EXPECT_TRUE(screen->currencyUi->gameObject()->activeSelf());
  EXPECT_EQ(screen->currencyUi->CurrentDisplayMode(), ShowCurrencyDisplayMode::Moon);
  EXPECT_EQ(screen->currencyUi->moonText->text(), PlayerHub::Wallet().MoonText());

  // The achievements (once the player's record is read again): a parent tab per category over the
  // types' tabs; the dot tells of quests.
  screen->SwitchPanel();
  EXPECT_FALSE(screen->IsQuestMode);
  ASSERT_TRUE(TickUntilReal([screen] { return screen->IsRefreshAchievementData(); }));
  EXPECT_EQ(screen->notiCate->categories, (std::vector<NotiCategory>{NotiCategory::quest}));
  for (std::uint32_t type : screen->TabTypes()) {
    LeftCategory::SubLeftCategoryToggle* sub = nullptr;
    ASSERT_TRUE(screen->categoryModule->TryGetSub(type, sub)) << type;
    ASSERT_NE(sub->ParentToggle(), nullptr);
    EXPECT_EQ(sub->ParentToggle()->CategoryId(), AchievementModulePanel::GetParentCategoryByType(type));
  }
  screen->SwitchPanel();
  ASSERT_TRUE(screen->IsQuestMode);
  ASSERT_EQ(screen->Rows().size(), 1u);
  ASSERT_EQ(screen->Rows()[0].status, QuestStatus::Completed);

  screen->OnClickAcceptOrCancel(master->id);
  ASSERT_TRUE(TickUntilReal([] { return Panel() != nullptr && Panel()->SetupCount() > 0 && Panel()->InteractionEnabled(); }));
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  EXPECT_TRUE(std::none_of(stack.begin(), stack.end(), [](const NodeData* data) { return data->node == Node::Quest; }))
      << "the screen made way";
  NpcDialogController* controller = QuestPanel::QuestDialogController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->npcData()->id, master->npcTalkEnd);
  EXPECT_EQ(controller->dialogueState(), NpcDialogController::DialogueState::Sequence);
  ASSERT_NE(controller->current(), nullptr);
  EXPECT_EQ(controller->current()->dialogueId, "qss0001_progress01");
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Held("mat00001__"), 0) << "the world took the items";
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_TRUE(WorldFinished("qss0001"));
  EXPECT_EQ(Held("eis00001__"), 1) << "and paid";
}

// A timed quest that runs out while its cancel confirmation is shown: the confirmation goes, the
// screen cancels it through the world, builds its module again and the notice follows.
TEST_F(NpcConversation, AQuestRunningOutUnderTheCancelConfirmationIsCancelledByTheScreen) {
  QuestPanel::RegisterTemplate(QuestManager::Instance());
  QuestManager& quests = QuestManager::Instance();
  std::vector<std::string> notices;
  NotificationQueue::SetSystemChatSink([&notices](const std::string& text) { notices.push_back(text); });
  const auto master = quests.GetData("qss0002");
  ASSERT_NE(master, nullptr);
  bool started = false;
  QuestManager::Keys keys = std::vector<std::string>{"qss0002_accept01"};
  Await(quests.RequestSetStatus(master->id, keys, std::nullopt, QuestStatus::Active, false, false,
                                [&started](bool ok) { started = ok; }));
  ASSERT_TRUE(started);
  Navigator().GoTo(Node::Quest, OpenNodeParameters{std::any(master->id)});
  ASSERT_TRUE(TickUntilReal([] { return !SceneNavigator::GetNodeStack().empty() && Top() == Node::Quest; }));
  auto* screen = dynamic_cast<QuestPanel*>(Navigator().Record(Node::Quest).nodeObject);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Rows().size(), 1u);
  EXPECT_EQ(QuestPanel::ActivePanel(), screen);
  screen->AskConfirmCancelQuest(master->id);
  ASSERT_TRUE(NavigatorState::IsPopupShowing());

  Tick(3600.0);
  ASSERT_TRUE(TickUntilReal([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, std::vector<std::string>{"[quest_expire]"});
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "the confirmation went";
  EXPECT_FALSE(screen->IsCancelingPopup);
  EXPECT_FALSE(WorldLog("qss0002")) << "cancelled on the world";
  EXPECT_TRUE(screen->IsQuestMode) << "the quest module, built again";
  EXPECT_TRUE(screen->IsPanelActive);
  EXPECT_TRUE(screen->Rows().empty());
  EXPECT_TRUE(screen->emptyLabel->activeSelf());
  NotificationQueue::SetSystemChatSink(nullptr);
}

}  // namespace
}  // namespace Lumaville::test

namespace Lumaville::test {
namespace {

// The mayor's exchange row opens the exchange shop of that row's shop; an NPC with the dialog
// feature "fusion_shop" opens the fusion panel.
TEST_F(NpcConversation, TheExchangeAndFusionShopsOpenFromAnNpcsMenu) {
  ExchangeShop::RegisterTemplate();
  FusionPanel::RegisterTemplate();
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  const int exchangeRow = RowOf("exchange_00001");
  ASSERT_GT(exchangeRow, 0);
  Panel()->TapRow(exchangeRow - 1);
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::ExchangeShop && ExchangeShop::Current() != nullptr; }));
  EXPECT_EQ(ExchangeShop::Current()->GetShopId(), "exchange_00001") << "the row's shop";
  EXPECT_EQ(ExchangeShop::Current()->Cells().size(), 3u);
  SceneNavigator::Instance()->Back();
  ASSERT_TRUE(TickUntilReal([] { return ExchangeShop::Current() == nullptr; }));

  auto* object = lv::engine::GameObject::Create("npc fusion");
  auto* fuser = object->AddComponent<NpcCharacter>();
  fuser->InitFuniture("npc002", {"fusion_shop"});
  ASSERT_TRUE(Open(fuser));
  ASSERT_TRUE(Answer(0));
  const int fusionRow = RowOf("fusion_shop");
  ASSERT_GT(fusionRow, 0);
  EXPECT_EQ(Panel()->ShownRows()[fusionRow - 1].message.find('('), std::string::npos)
      << "an always available feature has no note: " << Panel()->ShownRows()[fusionRow - 1].message;
  Panel()->TapRow(fusionRow - 1);
  EXPECT_TRUE(TickUntilReal([] { return Top() == Node::FusionShop && FusionPanel::Current() != nullptr; }));
  SceneNavigator::Instance()->Back();
  DialogManager::Instance().CloseDialog();
  lv::engine::Object::DestroyImmediate(object);
}

// The sample quest's first line plays the mayor's cutscene beside the conversation: the asset is
// loaded, the stage NPC and the spawned one are bound, the dialog clip holds its stretch until the
// answer reaches its line, and the run ends with everything released.
class ConversationCutscene : public NpcConversation {
 protected:
  void SetUp() override {
    NpcConversation::SetUp();
    // The embedded world's content, served on loopback: the cutscene, its NPC holder and the sound
    // sources come from it.
    char pattern[] = "/tmp/lumaville-cutscene-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    contentRoot = pattern;
    std::filesystem::copy(lv::services::content::LocalContentHost::DefaultFolder(), contentRoot / "host",
                          std::filesystem::copy_options::recursive);
    host.emplace(contentRoot / "host");
    lv::services::content::ContentSettings settings;
    settings.remoteUrl = host->BaseUrl();
    settings.connectTimeoutSeconds = 5;
    settings.lowSpeedTimeSeconds = 10;
    content.emplace(settings, loop_);
    auto init = content->Initialize();
    ASSERT_TRUE(TickUntilReal([&init] { return init.IsDone(); }));
    auto update = content->UpdateCatalogs();
    ASSERT_TRUE(TickUntilReal([&update] { return update.IsDone(); }));
    ASSERT_TRUE(update.Succeeded()) << update.ErrorText();
    for (const char* group : {"g_Cutscene", "g_Prefabs", "g_Audio"}) {
      auto download = content->DownloadDependencies(group);
      ASSERT_TRUE(TickUntilReal([&download] { return download.IsDone(); }));
      download.Release();
    }
    CutsceneContent::RegisterShippedTemplates();
    auto* object = lv::engine::GameObject::Create("npc_0003 on the stage");
    stageNpc = object->AddComponent<NpcCharacter>();
    CharacterTemplate::WireFigure(object, *stageNpc);
    stageNpc->InitFuniture("npc_0003", {});
    cutscenes.StageWithoutMainScene.stageNpcs = {stageNpc};
    Await(cutscenes.InitializeModule(CutsceneMainScene()));
  }
  void TearDown() override {
    cutscenes.CleanupCutsceneAsset();
    if (stageNpc) lv::engine::Object::DestroyImmediate(stageNpc->gameObject());
    DialogManager::Instance().CloseDialog();
    content.reset();
    host.reset();
    AddressableHelper::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(contentRoot, ignored);
    NpcConversation::TearDown();
  }
  // To the mayor's first line of the sample quest, then past it.
  void PastTheFirstLine() {
    ASSERT_TRUE(Open(mayor));
    ASSERT_TRUE(Answer(0));
    ASSERT_TRUE(Answer(RowOf("qss0001")));
    ASSERT_EQ(DialogManager::Instance().CurrentDialogController()->current()->dialogueId, "qss0001_accept01");
    ASSERT_TRUE(Answer(0));
    ASSERT_TRUE(TickUntilReal([this] { return cutscenes.IsPlaying(); }));
  }
  lv::engine::timeline::PlayableDirector* Director() const {
    CutsceneAsset* asset = cutscenes.ActiveCutsceneAsset();
    return asset != nullptr ? asset->CurrentDirector.Get() : nullptr;
  }
  // Game time on the frame loop.
  void Seconds(double seconds) { Ticks(static_cast<int>(seconds * 60)); }

  std::filesystem::path contentRoot;
  std::optional<lv::services::content::LocalContentHost> host;
  std::optional<lv::services::content::ContentSystem> content;
  CutsceneManager cutscenes;
  NpcCharacter* stageNpc = nullptr;
};

TEST_F(ConversationCutscene, AFirstLinePlaysItsCutsceneHeldUntilTheAnswerReachesItsLine) {
  PastTheFirstLine();
  CutsceneAsset* asset = cutscenes.ActiveCutsceneAsset();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->zoneId, "zone_town01");
  lv::engine::timeline::PlayableDirector* director = Director();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->name(), "zone_town01_scene01");
  // The stage's NPC is bound as it is; the timeline's other NPC is spawned for the scene.
  ASSERT_EQ(asset->BindingCharacters.count("npc_0003"), 1u);
  EXPECT_EQ(asset->BindingCharacters.at("npc_0003").character.Get(), stageNpc);
  ASSERT_EQ(asset->BindingCharacters.count("npc_0049"), 1u);
  EXPECT_NE(asset->BindingCharacters.at("npc_0049").character.Get(), nullptr);
  const auto* timeline = director->playableAsset.get();
  EXPECT_EQ(director->GetGenericBinding(timeline->FindTrack("npc_0003_transform")),
            static_cast<lv::engine::Object*>(stageNpc->Animator()));
  EXPECT_NE(director->GetGenericBinding(timeline->FindTrack("npc_0049_active")), nullptr);
  EXPECT_NE(director->GetGenericBinding(timeline->FindTrack("sound_signal_receiver")), nullptr);
  EXPECT_EQ(director->GetGenericBinding(timeline->FindTrack("Markers")), nullptr) << "never bound";
  EXPECT_NE(stageNpc->Animator()->GetAvatarManager()->GetComponent<Cutscene::FaceEmoteSignalReceiver>(), nullptr);
  // The line reported before the cutscene started does not count: the clip (2 s to 3 s) holds.
  Seconds(6);
  EXPECT_TRUE(cutscenes.IsPlaying());
  EXPECT_LT(director->time(), 3.2);
  EXPECT_GE(director->time(), 2.0);
  // The question, then "yes": the next line is the clip's, and the timeline runs on to its end.
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(1));
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController()->current()->dialogueId, "qss0001_accept02");
  ASSERT_TRUE(TickUntilReal([this] { return cutscenes.RunsEnded() == 1; }));
  EXPECT_FALSE(cutscenes.IsPlaying());
  EXPECT_FALSE(cutscenes.ActiveCutsceneAsset()) << "the cutscene is destroyed at its release";
  // The conversation is given back: its closing line ends it as it would without the cutscene.
  ASSERT_NE(Panel(), nullptr);
  ASSERT_TRUE(Answer(0));
  EXPECT_EQ(Panel(), nullptr) << "the closing line ends the conversation after the cutscene";
  EXPECT_EQ(DialogManager::Instance().CurrentDialogController(), nullptr);
  ASSERT_TRUE(WorldLog("qss0001"));
  EXPECT_EQ(WorldLog("qss0001")->Keys, (std::vector<std::string>{"qss0001_accept02"}));
}

TEST_F(ConversationCutscene, TheEndOfTheConversationSkipsTheRestOfTheTimeline) {
  PastTheFirstLine();
  Seconds(4);
  ASSERT_TRUE(cutscenes.IsPlaying());
  DialogManager::Instance().CloseDialog();
  ASSERT_TRUE(TickUntilReal([this] { return cutscenes.RunsEnded() == 1; }));
  EXPECT_FALSE(cutscenes.IsPlaying());
}

TEST_F(ConversationCutscene, AnUnknownAssetOrSceneEndsTheRunWithoutTheWorldTouched) {
  lv::test::LogCapture logs;
  auto unknown = cutscenes.PlayCutscene("cs_nowhere", "scene01");
  ASSERT_TRUE(TickUntilReal([&unknown] { return unknown.IsCompleted(); }));
  EXPECT_TRUE(logs.Contains("Couldn't find cutsceneAssetId: cs_nowhere"));
  EXPECT_FALSE(cutscenes.ActiveCutsceneAsset());
  auto noScene = cutscenes.PlayCutscene("cs_mayor_intro", "scene09");
  ASSERT_TRUE(TickUntilReal([&noScene] { return noScene.IsCompleted(); }));
  EXPECT_EQ(cutscenes.RunsEnded(), 2);
  EXPECT_FALSE(cutscenes.ActiveScene()) << "no director of that name";
}

TEST(CutsceneTracks, NpcIdsOfTrackNames) {
  struct Case {
    const char* track;
    const char* id;
  };
  for (const Case& c : {Case{"npc_0050_spine_flip", "npc_0050"}, Case{"npc_0050", "npc_0050"}, Case{"npc", ""},
                        Case{"player_transform", ""}, Case{"Markers", ""}, Case{"npc001_active", "npc001_active"},
                        Case{"cinemachine_brain", ""}}) {
    EXPECT_EQ(CutsceneAsset::NpcIdOfTrack(c.track), c.id) << c.track;
  }
}

// A quest selfie piece becomes its running quest's spot; a photo with the spot in view asks for the
// quest's selfie item, one without asks nothing; the spot's end drops the quest's entry.
TEST_F(NpcConversation, AQuestSelfiePieceInViewOfAPhotoAsksForTheQuestsItem) {
  QuestManager& quests = QuestManager::Instance();
  SelfieQuestController& selfie = quests.controller().selfie();
  SelfieFurniture selfieFurniture(nullptr, true);
  auto piece = [](const char* uniqueId) {
    auto* furniture = lv::engine::GameObject::Create(std::string("selfie ") + uniqueId)->AddComponent<BaseFurnitureObject>();
    furniture->UniqueId = uniqueId;
    furniture->ItemId = "foe00024__";
    return furniture;
  };
  BaseFurnitureObject* first = piece("selfie-a");
  BaseFurnitureObject* second = piece("selfie-b");
  const auto master = quests.GetData(std::string("qss0001"));
  ASSERT_NE(master, nullptr);
  // No selfie item, or no such quest: no spot.
  EXPECT_FALSE(selfie.CheckRegisterFurnitureSpot(selfieFurniture, *first, "selfie_01", "3,qss0001_accept02"));
  EXPECT_FALSE(selfie.CheckRegisterFurnitureSpot(selfieFurniture, *first, "selfie_01", "3,qzz9999_accept01,eiq00001__"));
  EXPECT_TRUE(selfie.loadedQuestSelfieSpots.empty());
  EXPECT_EQ(first->GetComponentInChildren<SelfieSpot>(true), nullptr);
  EXPECT_TRUE(selfie.CheckRegisterFurnitureSpot(selfieFurniture, *first, "selfie_01", "3,qss0001_accept02,eiq00001__"));
  EXPECT_TRUE(selfie.CheckRegisterFurnitureSpot(selfieFurniture, *second, "selfie_01", "4,qss0001_accept02,eiq00001__"));
  ASSERT_EQ(selfie.loadedQuestSelfieSpots.count(master->id), 1u);
  const auto& data = selfie.loadedQuestSelfieSpots.at(master->id)->dataList;
  ASSERT_EQ(data.size(), 1u) << "the first piece of a quest is its spot";
  EXPECT_EQ(data[0].furnitureId, "selfie-a");
  EXPECT_EQ(data[0].selfieItemId, "eiq00001__");
  EXPECT_EQ(data[0].requiredDialogSaveKeys, (std::vector<std::string>{"qss0001_accept02"}));
  SelfieSpot* spot = first->GetComponentInChildren<SelfieSpot>(true);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->selfieSpotId, 3);

  // The camera frames the spot; the quest is not running yet: the photo asks nothing.
  auto* camera = lv::engine::GameObject::Create("camera")->AddComponent<lv::engine::Camera>();
  camera->gameObject()->SetTag(lv::engine::Tags::MainCamera);
  camera->SetOrthographic(true);
  camera->transform()->SetPosition(spot->transform()->position() + lv::engine::Vector3{0, 0, -10});
  Ticks(2);
  ASSERT_TRUE(spot->IsVisible());
  CameraMode::OnCapturePhoto().Invoke();
  EXPECT_TRUE(selfie.requestsStarted.empty());
  // Running, it asks once per matching spot in view.
  ASSERT_TRUE(Open(mayor));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(RowOf("qss0001")));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(Answer(0));
  ASSERT_TRUE(WorldLog("qss0001"));
  DialogManager::Instance().CloseDialog();
  CameraMode::OnCapturePhoto().Invoke();
  ASSERT_EQ(selfie.requestsStarted.size(), 1u);
  EXPECT_EQ(std::get<0>(selfie.requestsStarted[0]), master->id);
  EXPECT_EQ(std::get<2>(selfie.requestsStarted[0]), "eiq00001__");
  // Out of view, nothing; the spot's end drops the entry.
  camera->transform()->SetPosition(spot->transform()->position() + lv::engine::Vector3{100, 0, -10});
  Ticks(2);
  EXPECT_FALSE(spot->IsVisible());
  CameraMode::OnCapturePhoto().Invoke();
  EXPECT_EQ(selfie.requestsStarted.size(), 1u);
  lv::engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(selfie.loadedQuestSelfieSpots.count(master->id), 0u);
  lv::engine::Object::DestroyImmediate(second->gameObject());
  lv::engine::Object::DestroyImmediate(camera->gameObject());
}

}  // namespace
}  // namespace Lumaville::test
