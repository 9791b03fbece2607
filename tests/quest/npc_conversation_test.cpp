// A conversation against the embedded world: the mayor's tap opens the panel with the greeting and
// the menu, the sample quest is taken through its question and answer, its item is handed in at the
// builder and the world pays it; each read line's keys reach the world, the NPC icons follow, and
// the deferred NPC refresh runs once at the end of each conversation. The gift row opens the gift
// screen for the NPC; the relationship steps are claimed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dialogue_master_data.hpp"
#include "data/player_state_hooks.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/npc_dialog.hpp"
#include "dialog/relationship/relationship.hpp"
#include "engine/game_object.hpp"
#include "server/player_records.hpp"
#include "player/quest_records.hpp"
#include "quest/quest_manager.hpp"
#include "social/community/gift_fixture.hpp"
#include "world/npc_character.hpp"

namespace Lumaville::test {
namespace {

class NpcConversation : public GiftFixture {
 protected:
  void SetUp() override {
    GiftFixture::SetUp();
    QuestManager::Instance().ResetForTests();
    NpcDialog::RegisterTemplate();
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
  ASSERT_EQ(RowIds().front(), "qss0001");
  ASSERT_EQ(RowIds().back(), "");
  EXPECT_EQ(Panel()->ShownRows()[0].sprite, "icon_Quest_Unlocked");
  EXPECT_TRUE(Panel()->RowsTappable());
  ASSERT_TRUE(Answer(1));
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
  ASSERT_EQ(RowIds().front(), "qss0001");
  ASSERT_TRUE(Answer(1));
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
  ASSERT_TRUE(Answer(1));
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
  ASSERT_EQ(RowIds().front(), "qss0001");
  ASSERT_TRUE(Answer(1));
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

}  // namespace
}  // namespace Lumaville::test
