// The gathering minigames on the client: the check before a round (equipment, bait, stamina, each
// refusal with its own notification), the remembered choices, and the fishing bar's verdict (only
// the first tap, inside the window, counts; a round waits 4 s of play before it is handed back).
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/interaction_records.hpp"
#include "data/records/level_records.hpp"
#include "data/tutorial_data_container.hpp"
#include "dialog/tutorial_controller.hpp"
#include "player/game_data.hpp"
#include "town/tutorial_keys.hpp"
#include "minigame/gathering_spot.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering/bird_watching.hpp"
#include "minigame/gathering/fight_pirate.hpp"
#include "minigame/gathering/fill_bar.hpp"
#include "minigame/gathering/fishing.hpp"
#include "minigame/gathering/gathering_minigame.hpp"
#include "minigame/gathering/insect_catching.hpp"
#include "minigame/gathering/mining.hpp"
#include "minigame/gathering/sea_fishing.hpp"
#include "minigame/gathering/songkran.hpp"
#include "minigame/gathering/gathering_resources.hpp"
#include "minigame/gathering/minigame_items.hpp"
#include "minigame/gathering/select_item_button.hpp"
#include "world/input/character_control_panel.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "minigame/gathering/stargazing.hpp"
#include "ui/navigation/node.hpp"
#include "minigame/selfie_controller.hpp"
#include "player/inventory.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// The ids have ten characters, and RegisterItems cuts them: the first three are the category and
// the first eight the master id, so "ctr00001__" gives "ctr" and "ctr00001". An id of another
// shape would register under the wrong parts.
constexpr const char* kRod = "ctr00001__";
constexpr const char* kOtherRod = "ctr00002__";
constexpr const char* kBait = "ccf00001__";

// Builds the interaction record of a fishing spot. The item lists are filled whatever the flags
// say, so a test that turns equipment or bait off shows that the flags decide, not the presence of
// items.
std::shared_ptr<InteractableObjectData> Record(bool equipment, bool bait, int stamina) {
  auto minigame = std::make_shared<MinigameData>();
  minigame->RequireEquipment = equipment;
  minigame->RequireBait = bait;
  minigame->StaminaRequest = stamina;
  // The record's spellings vary: the items are read without regard to case.
  minigame->Equipments = boost::json::array{boost::json::object{{"ItemId", kRod}, {"SkillId", ""}},
                                            boost::json::object{{"itemid", kOtherRod}}, boost::json::value("junk")};
  minigame->Baits = boost::json::array{boost::json::object{{"itemId", kBait}, {"amount", 1}}};
  auto data = std::make_shared<InteractableObjectData>();
  data->Id = "fishing_01";
  data->OpCode = 3;
  data->MinigameData = minigame;
  return data;
}

// Prepares known items, a local save without remembered choices, and 10 stamina. The save, the
// inventory and the stamina are reached through shared objects, so the tests set what they depend
// on instead of relying on a fresh process.
class GatheringResources : public lv::test::EngineFixture {
 protected:
  GatheringResources() {
    RegisterItems();
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
    LocalSaveManager::Instance().Initialize();
    // The remembered rod and bait are kept under these two keys. A value left by an earlier test
    // would count as the player's pick and change which item is shown or checked.
    LocalSaveManager::Instance().DeleteKey("Fishing_Left");
    LocalSaveManager::Instance().DeleteKey("Fishing_Right");
    PlayerHub::Stamina().CurrentStaminaAmount = 10;
  }
  // The items' master records: an inventory keeps only items it knows.
  static void RegisterItems() {
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    ItemDataContainer::ItemDataMap map;
    for (const char* itemId : {kRod, kOtherRod, kBait, "mat00001__"}) {
      const std::string code = std::string(itemId).substr(0, 3);
      CategoryData category(ItemCategory::furniture, ItemType::indoor, ItemSubtype::interactive);
      category.categoryId = code;
      items.SetCategory(code, category);
      RawItemData raw;
      raw.itemId = itemId;
      raw.masterItemId = std::string(itemId).substr(0, 8);
      raw.masterItem.categoryId = code;
      map.Set(itemId, raw);
    }
    items.ReadItemDataStorageData(map);
  }
  // The inventory outlives the fixture, so it is replaced with an empty one, and the save settings
  // changed in the constructor are put back.
  ~GatheringResources() override {
    PlayerData::Inventory.Init(std::make_shared<ItemInstanceMap>(), nullptr);
    LocalSaveManager::ResetSettings();
  }

  // The defaults make {kRod} one unlocked rod. {kRod, 0} is an entry that exists without any
  // amount, and {kBait, 3, true} is three locked baits.
  struct Held {
    std::string itemId;
    int amount = 1;
    bool locked = false;
  };
  // Replaces the whole inventory instead of adding to it, so Own({}) empties it. Items are keyed
  // by id, so of two entries with the same id the later one remains.
  static void Own(const std::vector<Held>& items) {
    auto map = std::make_shared<ItemInstanceMap>();
    for (const Held& held : items) {
      auto item = std::make_shared<ItemInstance>();
      item->ItemId = held.itemId;
      item->amount = held.amount;
      item->isLocked = held.locked;
      (*map)[held.itemId] = item;
    }
    PlayerData::Inventory.Init(map, nullptr);
  }
  // The texts of the notifications shown since `from`.
  static std::vector<std::string> NoticesFrom(std::size_t from) {
    std::vector<std::string> texts;
    const auto& notices = NavigatorState::Notices();
    for (std::size_t i = from; i < notices.size(); ++i) texts.push_back(notices[i].text);
    return texts;
  }
  static std::string Text(const char* key) { return LocalizationSystem::GetText(key); }
};

TEST_F(GatheringResources, TheCheckBeforeARoundRefusesWithOneNotificationOfItsReason) {
  // A row with passes false and no notices is a refusal without a notification. The notices are
  // compared as a whole list, so a second message fails the row just as a missing one does.
  struct Case {
    const char* what;
    bool equipment, bait;
    int stamina;
    std::vector<Held> owned;
    std::optional<std::string> pickedRod, pickedBait;
    int staminaHeld;
    bool passes;
    std::vector<std::string> notices;
  };
  // The stamina limit is inclusive: a request of 3 passes with 3 held and fails with 2. Where bait
  // is required the stamina is not looked at, so a request of 50 passes with 0 held. In the row
  // without a picked rod the bait is not picked either, yet only the rod's notice appears, so the
  // check stops at its first refusal.
  const std::vector<Case> cases = {
      {"nothing consumed", false, false, 0, {}, std::nullopt, std::nullopt, 10, false, {}},
      {"rod and bait held and picked", true, true, 0, {{kRod}, {kBait}}, kRod, kBait, 10, true, {}},
      {"a bait spot ignores the stamina", true, true, 50, {{kRod}, {kBait}}, kRod, kBait, 0, true, {}},
      {"no rod picked: only the rod's notice", true, true, 0, {{kBait}}, std::nullopt, std::nullopt, 10, false,
       {Text("noti_minigame_rod")}},
      {"the picked rod is no longer owned", true, true, 0, {{kBait}}, kRod, kBait, 10, false, {Text("noti_minigame_rod")}},
      {"the picked rod has no amount", true, true, 0, {{kRod, 0}, {kBait}}, kRod, kBait, 10, false,
       {Text("noti_minigame_rod")}},
      {"a locked bait: the inventory's popup only", true, true, 0, {{kRod}, {kBait, 3, true}}, kRod, kBait, 10, false, {}},
      {"a picked id that is not of the list reads as none", true, true, 0, {{kRod}, {"mat00001__"}}, kRod,
       "mat00001__", 10, false, {Text("noti_minigame_bait")}},
      {"stamina enough", false, false, 3, {}, std::nullopt, std::nullopt, 3, true, {}},
      {"stamina short", false, false, 3, {}, std::nullopt, std::nullopt, 2, false, {Text("data_stamina_error")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Own(c.owned);
    PlayerHub::Stamina().CurrentStaminaAmount = c.staminaHeld;
    auto record = Record(c.equipment, c.bait, c.stamina);
    SpotEquipmentAndComsume equipment(record, [] { return Node::Fishing; });
    // The picks persist between rows. Without clearing them, a row that picks nothing would
    // inherit the rod or bait of the row before and pass or fail for the wrong reason.
    LocalSaveManager::Instance().DeleteKey("Fishing_Left");
    LocalSaveManager::Instance().DeleteKey("Fishing_Right");
    if (c.pickedRod) equipment.SetPreviousActiveItem(*c.pickedRod, ButtonSide::Left);
    if (c.pickedBait) equipment.SetPreviousActiveItem(*c.pickedBait, ButtonSide::Right);
    ResourceValidator validator(record, &equipment, Node::Fishing);
    // The size is taken after the picks are stored and right before the check, so what is compared
    // comes from the validator alone.
    const std::size_t before = NavigatorState::Notices().size();
    EXPECT_EQ(validator.VerifyResourceConsumptionAndHandleErrors(), c.passes);
    EXPECT_EQ(NoticesFrom(before), c.notices);
  }
}

TEST(MinigameItemsOf, TheRecordsItemsAreReadInAnyCaseAndEntriesWithoutAnItemAreSkipped) {
  const auto record = Record(true, true, 0);
  const MinigameData& minigame = *record->MinigameData;
  // Three entries go in and two ids come out: the key is found as "ItemId" and as "itemid", and
  // the bare string is dropped without failing the rest. The default image is the first entry that
  // remains.
  EXPECT_EQ(MinigameItems::PossibleLeftButtonItemIds(minigame), (std::vector<std::string>{kRod, kOtherRod}));
  EXPECT_EQ(MinigameItems::DefaultLeftImageId(minigame), kRod);
  EXPECT_EQ(MinigameItems::DefaultRightImageId(minigame), kBait);
  MinigameData empty;
  EXPECT_TRUE(MinigameItems::Baits(empty).empty());
  EXPECT_EQ(MinigameItems::DefaultRightImageId(empty), "");
  EXPECT_FALSE(MinigameItems::IsConsumeResource(empty));
  // The second reward carries a weight but no item, so it is skipped, and the front entry is the
  // one spelled "ItemID".
  empty.Rewards = boost::json::array{boost::json::object{{"ItemID", "mat00003__"}}, boost::json::object{{"weight", 2}}};
  ASSERT_EQ(MinigameItems::Rewards(empty).size(), 1u);
  EXPECT_EQ(MinigameItems::Rewards(empty).front().itemId, "mat00003__");
}

// The getters differ in what they do. GetEquipmentItemId checks the remembered rod against the
// inventory and may store a new choice, while GetLeftButtonItemId reports what is stored. The
// order of the calls therefore matters throughout this test.
TEST_F(GatheringResources, TheHudShowsTheRememberedItemWhileOwnedElseTheFirstOwnedOneWhichIsRemembered) {
  auto record = Record(true, true, 0);
  SpotEquipmentAndComsume equipment(record, [] { return Node::Fishing; });
  EXPECT_EQ(equipment.SideToolItemStringKey(ButtonSide::Left), "Fishing_Left");
  EXPECT_EQ(equipment.SideToolItemStringKey(ButtonSide::Right), "Fishing_Right");

  Own({{kOtherRod}, {kBait}});
  EXPECT_EQ(equipment.GetEquipmentItemId(), kOtherRod);
  EXPECT_EQ(equipment.GetLeftButtonItemId(), kOtherRod) << "the first owned rod became the choice";
  // The first rod is owned again and comes earlier in the record's list, but the remembered one
  // still wins. Falling back to the list happens only when the remembered item is gone.
  Own({{kRod}, {kOtherRod}, {kBait}});
  EXPECT_EQ(equipment.GetEquipmentItemId(), kOtherRod) << "a remembered rod still owned stays";
  equipment.OnClickItem(kRod, ButtonSide::Left);
  EXPECT_EQ(equipment.GetEquipmentItemId(), kRod);
  // Another spot of the same node shares the choice; another node does not.
  SpotEquipmentAndComsume sameNode(record, [] { return Node::Fishing; });
  EXPECT_EQ(sameNode.GetLeftButtonItemId(), kRod);
  SpotEquipmentAndComsume otherNode(record, [] { return Node::Loykratong; });
  // A rod is owned at this point, yet the result is empty: reading the button's item does not fall
  // back to the first owned one.
  EXPECT_EQ(otherNode.GetLeftButtonItemId(), "");
  Own({});
  EXPECT_EQ(equipment.GetEquipmentItemId(), "") << "nothing owned: the default image";
  EXPECT_EQ(equipment.GetConsumeItemId(), "");
}

// The HUD's side buttons: each opens its panel of the owned items with the chosen one marked, a
// second press closes it, and a press on an item picks it, shows it on the button and closes the
// panel; the buttons come from one pool and are reset when taken again.
TEST_F(GatheringResources, TheHudsSidePanelsListTheOwnedItemsAndAPressPicksOne) {
  PublicMinigameSelectItemButton::RegisterTemplate();
  lv::engine::GameObject* hud = lv::engine::GameObject::Create("Hud");
  hud->AddComponent<lv::engine::RectTransform>();
  std::unique_ptr<CharacterControlPanel> panel = CharacterControlPanel::Build(hud->transform());
  auto record = Record(true, true, 0);
  SpotEquipmentAndComsume equipment(record, [] { return Node::Fishing; });
  Own({{kRod}, {kOtherRod}, {kBait, 7}});
  equipment.SetPreviousActiveItem(kOtherRod, ButtonSide::Left);
  // Turns each button into one string, so that order, amount and mark are compared together: a
  // bait held seven times reads "ccf00001__ x7" and a marked rod "ctr00002__ (chosen)". Children
  // without the button component are passed over.
  const auto listed = [](lv::engine::Transform* container) {
    std::vector<std::string> items;
    for (int i = 0; i < container->childCount(); ++i) {
      const auto* button = container->GetChild(i)->gameObject()->GetComponent<PublicMinigameSelectItemButton>();
      if (button == nullptr) continue;
      items.push_back(button->ItemId() + (button->ShownAmount().empty() ? "" : " x" + button->ShownAmount()) +
                      (button->IsSelected() ? " (chosen)" : ""));
    }
    return items;
  };

  equipment.OnClickEquipment(panel.get());
  EXPECT_TRUE(panel->IsLeftPanelActive());
  EXPECT_EQ(listed(panel->SubInteractionLeftContainer()), (std::vector<std::string>{kRod, std::string(kOtherRod) + " (chosen)"}))
      << "the rods in the list's order, no amount badge";
  // The bait's panel closes the rods'; its buttons show the amount held.
  equipment.OnClickConsume(panel.get());
  EXPECT_FALSE(panel->IsLeftPanelActive());
  EXPECT_TRUE(panel->IsRightPanelActive());
  EXPECT_EQ(listed(panel->SubInteractionRightContainer()), (std::vector<std::string>{std::string(kBait) + " x7"}))
      << "no bait remembered yet: none is marked";
  equipment.OnClickConsume(panel.get());
  EXPECT_FALSE(panel->IsRightPanelActive()) << "a second press closes the panel";

  equipment.OnClickEquipment(panel.get());
  lv::engine::Transform* rods = panel->SubInteractionLeftContainer();
  // The count covers all children of the container. If the earlier buttons had stayed when the
  // panel closed, opening it again would show four instead of two.
  ASSERT_EQ(rods->childCount(), 2) << "the earlier buttons went back to the pool and were taken again";
  auto* first = rods->GetChild(0)->gameObject()->GetComponent<PublicMinigameSelectItemButton>();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->ItemId(), kRod);
  first->button->onClick.Invoke();
  EXPECT_EQ(equipment.GetLeftButtonItemId(), kRod) << "the press picked the rod";
  EXPECT_FALSE(panel->IsLeftPanelActive()) << "and closed the panel";
  EXPECT_EQ(panel->subInteractionLeftImage->color(), lv::engine::Color::white()) << "the button shows the rod in colour";
  equipment.OnClickEquipment(panel.get());
  EXPECT_EQ(listed(panel->SubInteractionLeftContainer()), (std::vector<std::string>{std::string(kRod) + " (chosen)", kOtherRod}))
      << "a reused button is reset: only the new choice is marked";
  // A button taken again has no listener of its earlier item.
  auto* reused = panel->SubInteractionLeftContainer()->GetChild(1)->gameObject()->GetComponent<PublicMinigameSelectItemButton>();
  // A listener left from the button's earlier use would pick its old item as well, and the final
  // choice could then differ from the item the button shows.
  reused->button->onClick.Invoke();
  EXPECT_EQ(equipment.GetLeftButtonItemId(), kOtherRod);
  // The panel was built on the hud's transform, so it is released before the object it stands on
  // is destroyed.
  panel.reset();
  lv::engine::Object::Destroy(hud);
}

// A panel that records the verdicts its gameplay hands back, with the virtual time of each.
class RecordingController : public BaseGatheringMinigameController {
 public:
  // Taking the place of the base class's Gather ends the round at the verdict, so no spot or
  // reward is needed. Each call appends, so a comparison with a list of one value also proves that
  // the verdict came exactly once.
  void Gather(bool fever) override { verdicts.push_back(fever); }
  std::vector<bool> verdicts;
};

// The controller and the gameplay sit on one object and know each other: the controller holds the
// gameplay, and Play hands the gameplay the controller that will receive its verdict. Setup has to
// prepare the round before Play starts it.
class FishingBar : public lv::test::EngineFixture {
 protected:
  FishingBar() {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Fishing");
    controller = root->AddComponent<RecordingController>();
    gameplay = root->AddComponent<FishingGameplay>();
    controller->gameplay = gameplay;
    gameplay->Setup();
    gameplay->Play(controller);
  }
  // Ticks until the handle is inside (or outside) the window; false when it never is.
  bool TickUntilInside(bool inside) {
    // The position is checked before each tick, so a handle already on the wanted side returns
    // without moving. The search gives up after 2000 ticks or when the round ends, which the
    // callers turn into a failure with ASSERT_TRUE.
    for (int i = 0; i < 2000 && gameplay->isPlaying; ++i) {
      if (gameplay->IsInsideWindow() == inside) return true;
      Tick();
    }
    return false;
  }
  // Ticks for the given seconds.
  void TickFor(double seconds) {
    // A tick counts as 1/60 s. The sum is a rounded one and may run one tick over, so the waits in
    // these tests keep a margin around the limits they check.
    for (double t = 0; t < seconds; t += 1.0 / 60) Tick();
  }

  RecordingController* controller = nullptr;
  FishingGameplay* gameplay = nullptr;
};

TEST_F(FishingBar, ATapInsideTheWindowIsFeverAndWaitsFourSecondsOfPlay) {
  EXPECT_GE(gameplay->Speed(), FishingGameplay::DefaultSliderSpeed);
  EXPECT_LE(gameplay->Speed(), 1.0f);
  const lv::engine::Vector2 window = gameplay->PreferedValue();
  // The window reaches half the hit zone plus a third of the handle to each side of its centre. A
  // zone of 90 and a handle of 30 would give 2 * (45 + 10) = 110.
  EXPECT_NEAR(window.y - window.x, 2 * (gameplay->hitZoneWidth * 0.5f + gameplay->handleWidth / 3), 0.01f);
  ASSERT_TRUE(TickUntilInside(true));
  gameplay->OnTapArea();
  EXPECT_FALSE(gameplay->isPlaying);
  gameplay->OnTapArea();  // a second tap changes nothing
  EXPECT_TRUE(gameplay->isFever);
  EXPECT_EQ(controller->gatheringState, GatheringState::Ending);
  // The two waits enclose the limit. The first 3 s, together with the time taken to reach the
  // window, must stay under 4 s, and the 2 s after them must pass it.
  TickFor(3.0);
  EXPECT_TRUE(controller->verdicts.empty()) << "the verdict waits until 4 s of play have passed";
  TickFor(2.0);
  EXPECT_EQ(controller->verdicts, std::vector<bool>{true});
}

TEST_F(FishingBar, ATapOutsideTheWindowOrNoTapIsAMiss) {
  ASSERT_TRUE(TickUntilInside(false));
  gameplay->OnTapArea();
  TickFor(5.0);
  EXPECT_EQ(controller->verdicts, std::vector<bool>{false});

  // Without a tap the handle climbs to the end, turns, and the round ends when it is back.
  controller->verdicts.clear();
  // The second round runs on the same gameplay object, so Setup must undo the ended state that the
  // tap left behind.
  gameplay->Setup();
  gameplay->Play(controller);
  TickFor(1.0);
  EXPECT_TRUE(gameplay->isPlaying);
  // The wait follows the speed drawn for this round: 3 / 1.0 + 1 is 4 s at full speed, and a speed
  // of 0.5 would give 7 s. A fixed wait could end before a slow handle is back.
  TickFor(3.0 / gameplay->Speed() + 1.0);
  EXPECT_FALSE(gameplay->isPlaying);
  TickFor(1.0);
  EXPECT_EQ(controller->verdicts, std::vector<bool>{false});
}

// The other gameplays on a panel that records their verdicts.
class Gameplays : public lv::test::EngineFixture {
 public:
  // The gameplays' sounds read the player's sound settings.
  Gameplays() { saveStore.emplace(dataDir.Path()); }
  // The store is opened on dataDir, so it is released while that directory still exists.
  ~Gameplays() override { saveStore.reset(); }
  template <class Gameplay>
  Gameplay* Start() {
    // Each call builds a new panel and points the controller member at it, so PlayRound and the
    // checks follow the panel started last. An earlier panel still reports to its own controller
    // and cannot add to the new one's verdicts.
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Panel");
    controller = root->AddComponent<RecordingController>();
    auto* gameplay = root->AddComponent<Gameplay>();
    controller->gameplay = gameplay;
    gameplay->Setup();
    gameplay->Play(controller);
    return gameplay;
  }
  // Plays a round tapping whenever a tap would be fever (or never); the seconds until the verdict.
  double PlayRound(BaseGatheringMinigameGameplay* gameplay, bool tapForFever) {
    double t = 0;
    // The loop is capped at 600 ticks, or 10 s. A round that hands nothing back then fails the
    // caller's comparison instead of hanging. A tap is decided before the tick, on the state the
    // last tick left.
    for (int i = 0; i < 60 * 10 && controller->verdicts.empty(); ++i) {
      if (tapForFever && gameplay->isPlaying && gameplay->WouldBeFever()) gameplay->OnTapArea();
      Tick();
      t += 1.0 / 60;
    }
    return t;
  }

 protected:
  RecordingController* controller = nullptr;
  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

TEST_F(Gameplays, EachGivesFeverOnlyForTheRightTapsAndTakesItsMinimumTime) {
  struct Case {
    const char* what;
    std::function<BaseGatheringMinigameGameplay*(Gameplays&)> start;
    bool tap;
    bool fever;
    double atLeast, atMost;
  };
  // The time limits allow for the length of a tick. The Songkran round needs 3.33 + 0.5 = 3.83 s,
  // which fits between 3.8 and 3.95. The fill bar and Songkran rows ask for taps and still expect
  // no fever. The insect has a wide range because the moment of its first pass is random.
  const std::vector<Case> cases = {
      {"mining, every star struck", [](Gameplays& g) { return g.Start<MiningGameplay>(); }, true, true, 4.4, 4.7},
      {"mining, no strike", [](Gameplays& g) { return g.Start<MiningGameplay>(); }, false, false, 4.4, 5.0},
      {"bird in the frame", [](Gameplays& g) { return g.Start<BirdGameplay>(); }, true, true, 3.9, 4.2},
      {"bird, no photo", [](Gameplays& g) { return g.Start<BirdGameplay>(); }, false, false, 3.9, 4.2},
      // The insect wanders at random: caught at its first pass under the net, before the round's time is up.
      {"insect caught at once", [](Gameplays& g) { return g.Start<InsectCatchingGameplay>(); }, true, true, 0.4, 4.3},
      {"insect, timed out", [](Gameplays& g) { return g.Start<InsectCatchingGameplay>(); }, false, false, 4.4, 5.2},
      {"fill bar", [](Gameplays& g) { return g.Start<FillBarGameplay>(); }, true, false, 3.9, 4.2},
      {"Songkran splash: the bar drains in 3.33 s, then 0.5 s", [](Gameplays& g) { return g.Start<SongkranGameplay>(); },
       true, false, 3.8, 3.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BaseGatheringMinigameGameplay* gameplay = c.start(*this);
    const double took = PlayRound(gameplay, c.tap);
    EXPECT_EQ(controller->verdicts, std::vector<bool>{c.fever});
    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
  }
}

TEST_F(Gameplays, MiningStrikesOnlyStarsThatHaveStartedAndAClosedRingEndsTheFever) {
  auto* mining = Start<MiningGameplay>();
  Tick();
  // The first tap strikes star 0, which is already running. The other two find no started star,
  // and they neither advance the index nor cost the fever.
  for (int i = 0; i < 3; ++i) mining->OnTapArea();
  EXPECT_EQ(mining->CurrentPlayStarIndex(), 1) << "stars 1 and 2 had not started";
  EXPECT_TRUE(mining->isFever);
  // Star 1 starts at 1 s and closes to 0.1 at about 2.87 s.
  for (double t = 0; t < 2.9; t += 1.0 / 60) Tick();
  EXPECT_EQ(mining->CurrentPlayStarIndex(), 2) << "the closed ring struck its star";
  EXPECT_FALSE(mining->isFever);
}

// Mining's widgets: one panel left empty, the stars placed in order inside the others, each
// strike hiding its ring and showing its burst.
TEST_F(Gameplays, MiningPlacesItsStarsInThePanelsItDoesNotSkipAndAStrikeShowsOnTheStar) {
  // The empty panel and the star positions belong to each setup, so the bounds are checked on
  // eight fresh panels instead of trusting a single layout.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    auto* mining = Start<MiningGameplay>();
    ASSERT_EQ(mining->panel.size(), static_cast<std::size_t>(MiningGameplay::starNum + 1));
    ASSERT_EQ(mining->barRect.size(), static_cast<std::size_t>(MiningGameplay::starNum));
    ASSERT_GE(mining->indexToSkip, 0);
    ASSERT_LT(mining->indexToSkip, MiningGameplay::starNum + 1);
    // Stars and panels are counted separately because one panel has no star. If panel 1 is
    // skipped, panel 0 holds star 0 and panel 2 holds star 1. Advancing the star for the skipped
    // panel would compare every later star with the wrong area.
    int star = 0;
    for (int p = 0; p < MiningGameplay::starNum + 1; ++p) {
      if (p == mining->indexToSkip) continue;
      const lv::engine::RectTransform& area = *mining->panel[p];
      const lv::engine::RectTransform& bar = *mining->barRect[star];
      // A star lies wholly inside its panel while their centres are no further apart than half the
      // difference of their sizes. A panel of 300 and a star of 100 would leave 100 on each side;
      // the added 0.01 absorbs rounding.
      const float slackX = (area.rect().width - bar.rect().width) * 0.5f + 0.01f;
      const float slackY = (area.rect().height - bar.rect().height) * 0.5f + 0.01f;
      EXPECT_LE(std::abs(bar.anchoredPosition().x - area.anchoredPosition().x), slackX) << "star " << star;
      EXPECT_LE(std::abs(bar.anchoredPosition().y - area.anchoredPosition().y), slackY) << "star " << star;
      EXPECT_FLOAT_EQ(mining->radius[star]->localScale().x, MiningGameplay::startScale);
      EXPECT_TRUE(mining->idleParticleArray[star]->activeSelf());
      EXPECT_FALSE(mining->tapParticleArray[star]->activeSelf());
      ++star;
    }
    lv::engine::Object::Destroy(mining->gameObject());
    Tick();
  }
  auto* mining = Start<MiningGameplay>();
  // Thirty ticks are half a second, enough for the first ring to shrink visibly while the second
  // is still waiting for its start at 1 s.
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_LT(mining->radius[0]->localScale().x, MiningGameplay::startScale) << "the first ring shrinks";
  EXPECT_FLOAT_EQ(mining->radius[1]->localScale().x, MiningGameplay::startScale) << "the second has not started";
  mining->OnTapArea();
  EXPECT_FALSE(mining->radius[0]->gameObject()->activeSelf());
  EXPECT_TRUE(mining->tapParticleArray[0]->activeSelf());
  EXPECT_FALSE(mining->idleParticleArray[0]->activeSelf());
  EXPECT_FALSE(mining->starButton[0]->interactable());
  EXPECT_TRUE(mining->starButton[1]->interactable());
}

// The area narrowed by the chat: the insect's crawl and its trap follow the new width, sea fishing
// draws its speed again; the fill bar's image follows its fill.
TEST_F(Gameplays, ANarrowedAreaRedrawsTheInsectsTrapAndSeaFishingsSpeed) {
  auto* insect = Start<InsectCatchingGameplay>();
  const float trap = insect->TrapX();
  const float speed = insect->Speed();
  Tick();
  // The width goes from 1600 to 1000, so both the speed and the trap's place shrink to 0.625 of
  // the values read above. Those had to be read before the change.
  insect->areaWidth = 1000;
  Tick();
  EXPECT_FLOAT_EQ(insect->Speed(), speed * 1000 / 1600);
  EXPECT_FLOAT_EQ(insect->TrapX(), trap * 1000 / 1600);
  EXPECT_FLOAT_EQ(insect->trapRectTransform->anchoredPosition().x, insect->TrapX());
  EXPECT_FALSE(insect->TrapClosed());
  insect->OnTapArea();
  EXPECT_TRUE(insect->TrapClosed());
  EXPECT_FALSE(insect->insectTransform->gameObject()->activeSelf()) << "the trap closed over the insect";

  auto* sea = Start<SeaFishingGameplay>();
  for (int i = 0; i < 20; ++i) Tick();  // past the start delay
  const float multiply = sea->Multiply();
  EXPECT_FLOAT_EQ(sea->starRectTransform->anchoredPosition().x, sea->StarX());
  sea->areaWidth = 1000;
  Tick();
  EXPECT_NE(sea->Multiply(), multiply) << "a new width draws the speed again";
  EXPECT_GE(sea->Multiply(), 1.0f);
  EXPECT_LE(sea->Multiply(), 3.0f);

  auto* bar = Start<FillBarGameplay>();
  ASSERT_NE(bar->fillImage.Get(), nullptr);
  // 121 ticks are about 2 s, roughly half of the 4 s the bar takes to fill, hence a fill near 0.5.
  // The image is also compared with Fill(), so a drawn amount that lags behind the state is
  // noticed.
  for (int i = 0; i < 121; ++i) Tick();
  EXPECT_NEAR(bar->fillImage->fillAmount(), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), bar->Fill());
}

// The bird is in the frame by the trigger of the frame's box, frame after frame, whatever the last
// round left behind; a narrower area moves the frame, not the bird's speed; a photo plays the end
// that fits.
TEST_F(Gameplays, TheBirdIsInTheFrameWhileTheirRectanglesOverlapRoundAfterRound) {
  auto* bird = Start<BirdGameplay>();
  // Two rectangles overlap while their centres are closer than half the sum of their widths. This
  // is worked out here apart from BirdIn, which the loop then compares with it on each tick.
  const float reach = (bird->frameWidth + bird->birdWidth) * 0.5f;
  struct Round {
    const char* what;
    float multiply;
    // Seconds into the round at which the area narrows (never when negative).
    double narrowAt;
  };
  // The first round ends with the bird in the frame (-400 against -280); the second starts with it
  // there again (+400 against +280) without a new entry.
  const Round rounds[] = {{"ends in the frame", -0.35f, -1}, {"starts in the frame", 0.35f, -1}, {"narrowed", 0.1f, 1.0}};
  bool first = true;
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    if (!first) {
      // Play has ended but the verdict of the last round may still be on its way. Two seconds let
      // it arrive, and the exact count makes sure that it came once before the list is cleared.
      for (int i = 0; i < 120; ++i) Tick();
      EXPECT_EQ(controller->verdicts.size(), 1u);
      controller->verdicts.clear();
      bird->areaWidth = 1600;
      bird->Setup();
      bird->Play(controller);
    }
    first = false;
    // The frame is placed after Play so that the round uses the row's position instead of the one
    // it was given at its start.
    bird->PlaceFrame(r.multiply);
    const float speed = bird->Speed();
    EXPECT_FLOAT_EQ(bird->BirdX(), 400);
    EXPECT_EQ(bird->BirdAnimation(), BirdGameplay::flyingBirdAnimationName);
    int checked = 0;
    for (double t = 0; bird->isPlaying; t += 1.0 / 60) {
      // The test on the width makes the change happen once, in the middle of the flight.
      if (r.narrowAt >= 0 && t >= r.narrowAt && bird->areaWidth == 1600) bird->areaWidth = 1000;
      Tick();
      const float gap = std::abs(bird->BirdX() - bird->FrameX());
      if (std::abs(gap - reach) < 2) continue;  // on the edge within a frame's move
      EXPECT_EQ(bird->BirdIn(), gap < reach) << "at " << bird->BirdX() << " against " << bird->FrameX();
      ++checked;
    }
    // Ticks near the edge are left out above, so this count makes sure that enough comparisons
    // were really made and the loop did not pass by skipping nearly all of them.
    EXPECT_GT(checked, 200);
    EXPECT_FLOAT_EQ(bird->Speed(), speed) << "the bird keeps its speed";
    // The frame's place is a share of half the width. In the narrowed round it moves from 800 *
    // 0.1 = 80 to 500 * 0.1 = 50.
    EXPECT_FLOAT_EQ(bird->FrameX(), bird->areaWidth * 0.5f * r.multiply);
  }
  // A photo: the good end while the bird is in, the bad one while it is not.
  for (const bool in : {true, false}) {
    SCOPED_TRACE(in ? "a photo of the bird" : "a photo beside it");
    for (int i = 0; i < 120; ++i) Tick();
    controller->verdicts.clear();
    bird->Setup();
    bird->Play(controller);
    // The search for the wanted side is limited to 300 ticks, or 5 s. The assertion after it stops
    // the test if the bird never got there, since a tap would then show the other ending.
    for (int i = 0; i < 300 && bird->BirdIn() != in; ++i) Tick();
    ASSERT_EQ(bird->BirdIn(), in);
    bird->OnTapArea();
    EXPECT_EQ(bird->BirdAnimation(), in ? BirdGameplay::goodEndAnimationName : BirdGameplay::badEndAnimationName);
    EXPECT_EQ(bird->isFever, in);
  }
}

// The bird-watching panel as it is registered: the camera frame and the bird are on the gameplay's
// interface, seen while a round plays and not between rounds.
TEST_F(Gameplays, TheBirdsFrameShowsOnlyWhileARoundPlays) {
  // The panel is instantiated by its address, so the templates have to be registered first.
  GatheringMinigamePanels::RegisterTemplates();
  lv::engine::GameObject* panel = lv::engine::PrefabRegistry::Instantiate(PanelAddress(Node::BirdWatching));
  ASSERT_NE(panel, nullptr);
  auto* owner = panel->GetComponent<BaseGatheringMinigameController>();
  ASSERT_NE(owner, nullptr);
  auto* bird = dynamic_cast<BirdGameplay*>(owner->gameplay.Get());
  ASSERT_NE(bird, nullptr);
  bird->Setup();
  struct Case {
    GatheringState state;
    bool shown;
  };
  // Playing comes up twice, once after Waiting and once after Idle, so the frame must return after
  // it was hidden and not only on its first showing.
  const Case cases[] = {{GatheringState::Waiting, false}, {GatheringState::Playing, true},
                        {GatheringState::Reward, false},  {GatheringState::Idle, false},
                        {GatheringState::Playing, true},  {GatheringState::Waiting, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    owner->ChangeGatheringState(c.state);
    // activeInHierarchy also takes the parents into account, so the check holds whether the object
    // itself is switched or the interface above it.
    EXPECT_EQ(bird->frameTransform->gameObject()->activeInHierarchy(), c.shown);
    EXPECT_EQ(bird->birdTransform->gameObject()->activeInHierarchy(), c.shown);
  }
  lv::engine::Object::DestroyImmediate(panel);
}

TEST_F(Gameplays, TheInsectIsCaughtWithinHalfItsWidthAndSeventyFiveOfTheTrap) {
  auto* insect = Start<InsectCatchingGameplay>();
  for (int i = 0; i < 400 && insect->isPlaying; ++i) {
    const float gap = std::abs(insect->InsectX() - insect->TrapX());
    // The limit is inclusive and follows the insect's own width. An insect 100 wide would be
    // caught up to 50 + 75 = 125 from the trap's centre.
    EXPECT_EQ(insect->InReach(), gap <= insect->insectWidth * 0.5f + InsectCatchingGameplay::feverWidthSize) << gap;
    Tick();
  }
}

// Sea fishing: the press, the hold and the release decide the verdict; it never comes before 4 s of
// phase time.
TEST_F(Gameplays, SeaFishingIsFeverOnlyForAPressOnTheNoteHeldForNinetyPercentOfTheBar) {
  struct Case {
    const char* what;
    // When to press: on the note, beside it (at once), or never.
    enum { OnNote, Beside, Never } press;
    // The share of the bar's time after which the press is let go (1: held to the end).
    double releaseAt;
    bool pressAgain;
    bool fever;
  };
  // The releases at 95 % and 85 % lie on either side of the 90 % limit. The last two rows differ
  // in where they end: a press beside the note stops the round during the move, while no press at
  // all still leads through the hold.
  const Case cases[] = {
      {"held to the end", Case::OnNote, 1.0, false, true},
      {"let go after 95 %", Case::OnNote, 0.95, false, true},
      {"let go after 85 %", Case::OnNote, 0.85, false, false},
      {"let go after 50 %, pressed again", Case::OnNote, 0.5, true, false},
      {"a press beside the note", Case::Beside, 1.0, false, false},
      {"no press: the hold starts by itself", Case::Never, 1.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* sea = Start<SeaFishingGameplay>();
    ASSERT_NE(sea->seaFishingInput.Get(), nullptr);
    SeaFishingInput& input = *sea->seaFishingInput;
    EXPECT_EQ(sea->CurrentState(), SeaFishingGameplay::State::Move);
    EXPECT_EQ(sea->StarX(), SeaFishingGameplay::StartBarPosX);
    EXPECT_GE(sea->BarWidth(), SeaFishingGameplay::BarMinSize);
    EXPECT_LE(sea->BarWidth(), SeaFishingGameplay::BarMaxSize);
    double t = 0;
    bool failedAtOnce = false;
    bool sawHold = false;
    for (int i = 0; i < 60 * 10 && controller->verdicts.empty(); ++i) {
      const bool moving = sea->CurrentState() == SeaFishingGameplay::State::Move;
      if (c.press == Case::Beside && moving && !input.IsMouseDown && !sea->IsTapOnArea()) input.Press();
      if (c.press == Case::OnNote && moving && !input.IsMouseDown && sea->IsTapOnArea()) input.Press();
      // In the row that presses again, both branches apply once the bar is past 0.6, so press and
      // release alternate from tick to tick. The verdict must stay a miss all the same.
      if (sea->CurrentState() == SeaFishingGameplay::State::Hold) {
        sawHold = true;
        if (input.IsMouseDown && c.releaseAt < 1.0 && sea->BarTime() >= c.releaseAt) {
          input.Release();
        } else if (!input.IsMouseDown && c.pressAgain && sea->BarTime() > 0.6) {
          input.Press();
        }
      }
      Tick();
      t += 1.0 / 60;
      // failedAtOnce limits these checks to the first tick after the press. Play stops within the
      // first second, yet the loop goes on, because the verdict is still held back until the 4 s
      // are over.
      if (c.press == Case::Beside && input.IsMouseDown && !failedAtOnce) {
        failedAtOnce = true;
        EXPECT_FALSE(sea->isPlaying) << "the round ends at the press";
        EXPECT_LT(sea->TotalTime(), 1.0f);
      }
    }
    EXPECT_EQ(controller->verdicts, std::vector<bool>{c.fever});
    EXPECT_EQ(sawHold, c.press != Case::Beside);
    EXPECT_GE(t, 3.95) << "the verdict waits for 4 s of phase time";
    EXPECT_LE(t, 4.3);
    if (c.press != Case::Beside) {
      EXPECT_NEAR(sea->BarTime(), 1.0, 0.05) << "the bar drains in 1 s";
    }
    input.Release();
    controller->verdicts.clear();
  }
}

TEST_F(Gameplays, SeaFishingsStarReachesTheNoteAsTheMovePhaseEnds) {
  auto* sea = Start<SeaFishingGameplay>();
  for (int i = 0; i < 60 * 3 && sea->CurrentState() == SeaFishingGameplay::State::Move; ++i) Tick();
  ASSERT_EQ(sea->CurrentState(), SeaFishingGameplay::State::Hold);
  // The comparison is exact, so the star must be set on the note at the change of phase, not left
  // wherever its last step took it.
  EXPECT_EQ(sea->StarX(), -std::abs(sea->noteX));
  EXPECT_GE(sea->Multiply(), 1.0f);
  EXPECT_LE(sea->Multiply(), 3.0f);
  // The drawn speed shortens the move phase: at a multiply of 2 it takes half of MovePhaseTime.
  // The tolerance of 1/30 s is two ticks.
  EXPECT_NEAR(sea->TotalTime(), SeaFishingGameplay::MovePhaseTime / sea->Multiply(), 1.0 / 30);
}

// Stargazing: the stars are joined by a press on the first and the held pointer entering the
// others; each ring starts a second after the one before and counts once it is down to 1.1.
class Stargazing : public lv::test::EngineFixture {
 protected:
  using Gameplay = Minigame::Stargazing::StargazingGameplay;
  using Star = Minigame::Stargazing::Star;
  Stargazing() {
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Stargazing");
    root->AddComponent<lv::engine::RectTransform>();
    controller = root->AddComponent<RecordingController>();
    gameplay = root->AddComponent<Gameplay>();
    controller->gameplay = gameplay;
    gameplay->Setup();
    gameplay->Play(controller);
  }
  // Runs the turn until `seconds` after its start.
  void RunUntil(double seconds) {
    // The target is counted from the start of the turn, not from the last call, so a time already
    // reached does nothing. The small margin keeps rounding in the sum from adding a tick. A new
    // turn must set elapsed back to 0.
    while (elapsed + 1e-9 < seconds) {
      Tick();
      elapsed += 1.0 / 60;
    }
  }
  // The star's handlers are called directly, so no hit test is involved. Pressing and entering are
  // separate handlers because the first star answers to a press and the others to the held pointer
  // coming over them.
  void Press(int index) { gameplay->stars[index]->OnPointerDown(pointer); }
  void DragOnto(int index) { gameplay->stars[index]->OnPointerEnter(pointer); }

  RecordingController* controller = nullptr;
  Gameplay* gameplay = nullptr;
  lv::engine::ui::PointerEventData pointer;
  double elapsed = 0;
};

TEST_F(Stargazing, JoiningEveryStarInOrderWithSmallRingsIsFeverAfterTheFourSeconds) {
  ASSERT_EQ(gameplay->stars.size(), 4u);
  ASSERT_EQ(gameplay->lines.size(), 3u);
  for (int i = 0; i < 4; ++i) {
    // At 0.7 s after its start a ring is small enough to count, and the next one has not begun.
    // Star 2, for example, starts at 2 s and is joined at 2.7 s, with star 3 due at 3 s.
    RunUntil(i + 0.7);
    EXPECT_TRUE(gameplay->stars[i]->RingRunning()) << i;
    EXPECT_TRUE(gameplay->stars[i]->IsFever()) << i;
    if (i + 1 < 4) {
      EXPECT_FALSE(gameplay->stars[i + 1]->RingRunning()) << "star " << i + 1 << " starts at " << i + 1 << " s";
    }
    if (i == 0) {
      Press(0);
    } else {
      DragOnto(i);
    }
    EXPECT_EQ(gameplay->CurrentIndex(), i);
    EXPECT_TRUE(gameplay->stars[i]->IsSelected());
  }
  EXPECT_TRUE(controller->verdicts.empty());
  RunUntil(4.1);
  EXPECT_EQ(controller->verdicts, std::vector<bool>{true});
}

TEST_F(Stargazing, ALargeRingAStarOutOfOrderOrNoPressOnTheFirstStarIsNoFever) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, int>> joins;  // (time, star); star 0 is pressed, the others dragged onto
    int joined;
  };
  // A large ring does not stop the joining: the first row still reaches star 3 and loses only the
  // fever. Order does stop it: with star 1 left out, neither 2 nor 3 is accepted and the index
  // stays at 0. Without the first press it stays at -1, even when star 1 is entered.
  const Case cases[] = {
      {"the first ring still large", {{0.3, 0}, {1.7, 1}, {2.7, 2}, {3.7, 3}}, 3},
      {"a star left out", {{0.7, 0}, {2.7, 2}, {3.7, 3}}, 0},
      {"dragged onto the first star without pressing it", {{0.7, -1}, {1.7, 1}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controller->verdicts.clear();
    elapsed = 0;
    gameplay->Setup();
    gameplay->Play(controller);
    for (const auto& [at, star] : c.joins) {
      RunUntil(at);
      // A star number of -1 in the rows stands for dragging onto star 0, which needs its own value
      // because 0 already means a press.
      if (star == 0) {
        Press(0);
      } else if (star < 0) {
        DragOnto(0);
      } else {
        DragOnto(star);
      }
    }
    EXPECT_EQ(gameplay->CurrentIndex(), c.joined);
    RunUntil(4.1);
    EXPECT_EQ(controller->verdicts, std::vector<bool>{false});
  }
}

TEST_F(Stargazing, LettingGoEndsTheTurnAtOnceButTheVerdictWaitsForTheFourSeconds) {
  lv::engine::GameObject* holder = lv::engine::GameObject::Create("Events");
  // The release reaches the gameplay through the event system, which the other tests here do not
  // need. The assertion makes sure that this one is the current one before the pointer is used.
  auto* events = holder->AddComponent<lv::engine::ui::EventSystem>();
  ASSERT_EQ(lv::engine::ui::EventSystem::current(), events);
  RunUntil(0.7);
  events->PointerDown({5, 5});
  Press(0);
  RunUntil(1.0);
  events->PointerUp({5, 5});
  // The ring of star 1 starts at 1 s, just as the pointer is let go. A tenth of a second later it
  // would be running if the release had not ended the turn.
  RunUntil(1.1);
  EXPECT_FALSE(gameplay->isPlaying) << "the release ends the turn";
  EXPECT_TRUE(gameplay->stars[3]->tapParticleObject->activeSelf()) << "a star never reached shows its tap effect";
  EXPECT_FALSE(gameplay->stars[1]->RingRunning()) << "its ring stopped";
  RunUntil(3.9);
  EXPECT_TRUE(controller->verdicts.empty());
  RunUntil(4.1);
  EXPECT_EQ(controller->verdicts, std::vector<bool>{false});
  EXPECT_FALSE(gameplay->stars[0]->gameObject()->activeSelf()) << "the stars are cleared";
}

TEST_F(Gameplays, APirateRoundAfterTheScheduleEndsTheEventAtTheSpotAndClosesThePanel) {
  struct Case {
    const char* now;
    bool flees;
  };
  // Monday 18:00 to 22:00 (+07:00).
  for (const Case& c : {Case{"2026-12-28T19:00:00+07:00", false}, Case{"2026-12-28T22:00:01+07:00", true}}) {
    SCOPED_TRACE(c.now);
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse(c.now));
    auto* spot = lv::engine::GameObject::Create("Pirates")->AddComponent<FightPirateSpot>();
    lv::engine::GameObject* root = lv::engine::GameObject::Create("FightPirate");
    auto* panel = root->AddComponent<FightPirateController>();
    panel->gameplay = root->AddComponent<FillBarGameplay>();
    panel->gatheringSpot = spot;
    const std::size_t before = NavigatorState::Notices().size();
    lv::engine::Task<void> round = panel->OnGetRewardId(nullptr);
    EXPECT_EQ(panel->gatheringState, GatheringState::Reward);
    // Three seconds stay below the 3500 ms of the cheer, so the panel must still be open. It
    // closes afterwards in both rows, and the flee notification alone tells them apart.
    Ticks(60 * 3);
    EXPECT_FALSE(panel->isClosed) << "the cheer lasts 3500 ms";
    ASSERT_TRUE(RunUntilCompleted(round));
    EXPECT_TRUE(panel->isClosed) << "no resources are left for another round";
    bool fled = false;
    // Other notifications may arrive during the round as well, so the new entries are searched for
    // the flee text instead of being compared as a list.
    for (std::size_t i = before; i < NavigatorState::Notices().size(); ++i) {
      fled = fled || NavigatorState::Notices()[i].text == LocalizationSystem::GetEventMenuLocalized(FightPirateSpot::FleeKey);
    }
    EXPECT_EQ(fled, c.flees);
  }
  // The server time is shared, and the dates set here would otherwise reach the tests that follow.
  TimeUtils::ResetForTests();
}

// A fishing spot of a given interaction record.
class RecordFishingSpot : public FishingSpot {
 protected:
  // Loading nothing keeps the record that the test assigns before Init. Otherwise the spot could
  // look one up for itself.
  void LoadInteractableData() override {}
};

// A new player's round after which the resources no longer suffice: the panel closes and the
// working guide starts.
class GatheringTutorial : public GatheringResources {
 protected:
  // Stands for a new player: no saved storage and level 1 with no experience. Resetting the
  // database also clears the items that the base constructor has just registered.
  GatheringTutorial() {
    GameDatabase::ResetForTests();
    TutorialPanel::ResetForTests();
    StorageSaveManager::Instance().SetupStorageSaveData(std::make_shared<boost::json::object>());
    PlayerData::LevelAndExp.Init(ExpData{1, 0}, nullptr);
  }
  void SetUp() override {
    auto load = GameDatabase::Instance().TutorialDataContainer().InitAsync();
    ASSERT_TRUE(RunUntilCompleted(load));
    ASSERT_TRUE(load.GetResult());
    // The items are registered a second time, after the reset in the constructor; without them the
    // inventory would drop what the tests put in.
    RegisterItems();
  }
  void TearDown() override {
    TutorialPanel::ResetForTests();
    StorageSaveManager::Instance().SetupStorageSaveData(std::make_shared<boost::json::object>());
    PlayerData::LevelAndExp.Init(ExpData{}, nullptr);
    GameDatabase::ResetForTests();
    GatheringResources::TearDown();
  }
};

TEST_F(GatheringTutorial, ARoundThatLeavesTooFewResourcesClosesThePanelAndStartsTheWorkingGuide) {
  struct Case {
    const char* what;
    int stamina;
    bool guide;
  };
  // The record asks for 3 stamina and nothing else. With 5 another round is possible and the panel
  // stays open; with 2 it closes and the guide follows.
  for (const Case& c : {Case{"stamina for another round", 5, false}, Case{"too little stamina", 2, true}}) {
    SCOPED_TRACE(c.what);
    TutorialPanel::ResetForTests();
    PlayerHub::Stamina().CurrentStaminaAmount = c.stamina;
    lv::engine::GameObject* spotObject = lv::engine::GameObject::Create("Spot");
    auto* spot = spotObject->AddComponent<RecordFishingSpot>();
    spot->InteractableObjectData = Record(false, false, 3);
    spot->Init();
    lv::engine::GameObject* root = lv::engine::GameObject::Create("Fishing");
    auto* panel = root->AddComponent<RecordingController>();
    panel->gameplay = root->AddComponent<FillBarGameplay>();
    panel->gatheringSpot = spot;
    auto reward = std::make_shared<RewardSetData>();
    reward->Items = std::make_shared<ItemInstanceMap>();
    (*reward->Items)["mat00001__"] = std::make_shared<ItemInstance>();
    lv::engine::Task<void> round = panel->OnGetRewardId(reward);
    ASSERT_TRUE(RunUntilCompleted(round));
    EXPECT_EQ(panel->isClosed, c.guide);
    // The guide may start some ticks after the round's task is done. The same second of waiting
    // gives it the chance to appear wrongly in the row that expects none.
    for (int i = 0; i < 60; ++i) Tick();
    EXPECT_EQ(TutorialPanel::IsRunning(), c.guide);
    if (c.guide) {
      EXPECT_EQ(TutorialPanel::CurrentView().key, TutorialKey::Workboard_Guide);
    }
    lv::engine::Object::DestroyImmediate(root);
    lv::engine::Object::DestroyImmediate(spotObject);
  }
}

TEST(SelfiePointsLeft, ACapacityBelowTheClaimedSpotsLeavesNoPoint) {
  Minigame::SelfiePoints points;
  points.maxSelfiePointCap = 2;
  points.claimedSelfieFurnitureIds = {"a"};
  EXPECT_TRUE(points.IsSelfiePointAvailable());
  points.claimedSelfieFurnitureIds = {"a", "b"};
  EXPECT_FALSE(points.IsSelfiePointAvailable());
  points.maxSelfiePointCap = 1;  // the cap effect ended after two claims
  // The points left are the cap minus the claims without a lower bound, here 1 - 2 = -1.
  // Availability therefore has to ask for more than zero, not merely for a value other than zero.
  EXPECT_EQ(points.CurrentSelfiePoint(), -1);
  EXPECT_FALSE(points.IsSelfiePointAvailable());
}

using GatheringPanels = lv::test::EngineFixture;

TEST_F(GatheringPanels, TheChatNarrowsAGatheringPanelOnceAndWidensItAgain) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("Mining");
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetSizeDelta({2060, 1080});
  auto* panel = root->AddComponent<BaseGatheringMinigameController>();
  panel->rectTransform = rect;
  GatheringMinigamePanels::SetMinigameNodeForChat(panel, true);
  EXPECT_TRUE(panel->isSetCanvasForChat);
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 0.5f);
  // The anchor is moved by hand to a value that neither narrowing nor widening produces. If the
  // second call wrote anything, the 0 would turn into 0.5.
  rect->SetAnchorMax({0, 0});
  GatheringMinigamePanels::SetMinigameNodeForChat(panel, true);
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 0.0f) << "a second opening narrows nothing more";
  GatheringMinigamePanels::SetMinigameNodeForChat(panel, false);
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f);
  EXPECT_FALSE(panel->isSetCanvasForChat);
  GatheringMinigamePanels::SetMinigameNodeForChat(nullptr, true);  // no panel: nothing
  lv::engine::Object::Destroy(root);
}

}  // namespace
}  // namespace Lumaville
