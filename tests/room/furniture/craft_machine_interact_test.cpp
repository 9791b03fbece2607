// The club room's craft machine in a room match with another member, against the embedded world and
// its master data, on the virtual clock: a recipe set from the exchange panel, its materials filled
// and the craft started in the advanced craft panel, the item claimed once the craft is over and the
// machine cleaned; each change reaches the other player, and a peer's change read back here moves
// this machine too. A visitor, a machine changed meanwhile and a protected item are handled as the
// machine's rules say.
#include "room/furniture/machines/craft_machine_interact.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "core/tooltip_type.hpp"
#include "engine/ui/button.hpp"
#include "inventory/advance_craft_machine.hpp"
#include "inventory/craft_machine.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "core/pooling.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "room/function/room_states.hpp"
#include "room/interaction/world_control.hpp"
#include "server/player_records.hpp"
#include "social/club/club_manager.hpp"
#include "support/game/world_groups.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

// Drives the craft machine from both sides: ActivateFurnitureAction and the panels act as the
// local player, while WorldControl::FurnitureInteractSendReceive delivers what another player
// sent. Results are read in three places that must agree: the machine's interact type, the record
// in the world's storage and the messages the other player received. A machine goes through Idle,
// Input, Process, Reward and Dirty and back to Idle, and the room works the type out from the
// stored item and times. Answers arrive over later ticks, so tests wait on a condition before they
// check. The two tests without the fixture cover plain text and completeness functions.
constexpr const char* kMachine = "m1";
constexpr const char* kBench = "fii00003__";  // the shipped craft bench: "interact-craftmachine-craft_machine01"
// Names the zone in the club's stored area and is also part of the AreaActivities key, so the
// fixture's current zone has to be this same value.
constexpr const char* kZone = "zone_myclub01";

class CraftMachineInteractTest : public test::MachineWorldFixture {
 protected:
  CraftMachineInteractTest() {
    CraftMachine::RegisterTemplate();
    AdvanceCraftMachine::RegisterTemplate();
    PublicMinigameRewardPopup::RegisterTemplates();
    club = lv::test::WorldClub(server, session.UserId, "Club:Pond", {otherSession.UserId}).Id;
    WriteStorage("ClubMetadata", club + ":ClubArea",
                 json::object{{kZone, json::object{{"areaId", kZone},
                                                   {"furnitures", json::array{json::object{{"id", kMachine},
                                                                                           {"itemId", kBench}}}}}}});
    HoldItems(json::object{{"mat00001__", json::object{{"amount", 5}}}, {"eis00001__", json::object{{"amount", 1}}}});
    // Comes after HoldItems, because that reads the player's record anew and the membership set
    // here would be lost. A test that calls HoldItems again must call JoinClub again as well.
    JoinClub(club);
    AreaData::CurrentZoneId = kZone;
    // The same channel ends the storage key, as "-1", under which WriteMachine and StoredMachine
    // keep the machines.
    AreaData::CurrentChannel = 1;
    AreaData::LastVisitedClubId = club;
    HandClientTown();  // the machines name the visited club through the town's houses
  }
  void TearDown() override {
    TakeBackClientTown();
    ClubManager::ResetForTests();
    AreaData::LastVisitedClubId.clear();
    MachineWorldFixture::TearDown();
  }

  // The player's club is the visited one (or not, for another id).
  void JoinClub(const std::string& clubId) {
    auto own = std::make_shared<PlayerClubInfo>();
    own->ClubUid = clubId;
    PlayerData::PlayerInfo.Club = own;
    // The visited club is the fixture's own whatever id is passed. Another id changes only the
    // player's membership, which makes the player a visitor in the same room.
    ClubManager::Instance().SetVisitingClub(club, nullptr);
  }
  // The machine's state as the world keeps it.
  void WriteMachine(const json::object& machine, const std::string& uid = kMachine) {
    WriteStorage("AreaActivities", club + ":" + kZone + "-1", json::object{{"areaAdvancedCrafts", json::object{{uid, machine}}}});
  }
  // Reads kMachine only, not machines placed under another uid. With no activity record at all the
  // result is an empty object, but a record that lacks this machine makes at() throw.
  json::object StoredMachine() {
    const auto found = server.AdminReadStorage({{"AreaActivities", club + ":" + kZone + "-1", ""}});
    if (found.empty()) return json::object();
    return json::parse(found[0].Value).at("areaAdvancedCrafts").at(kMachine).as_object();
  }
  // A craft that began 600 seconds ago and ended 10 seconds ago. protectedFor counts seconds from
  // now: 300 leaves the item protected for five more minutes, -5 means the protection ended five
  // seconds ago. Without an item the same times describe a machine already claimed but not yet
  // cleaned.
  json::object Finished(const std::string& itemId, std::int64_t protectedFor) {
    return json::object{{"itemId", itemId},
                        {"amount", 1},
                        {"craftBeginAt", Server::IsoTime(serverNow - 600)},
                        {"craftEndAt", Server::IsoTime(serverNow - 10)},
                        {"protectedEndAt", Server::IsoTime(serverNow + protectedFor)},
                        {"collectedAt", "0001-01-01T00:00:00+00:00"}};
  }
  CraftMachineInteract* Machine(const std::string& uid = kMachine, int x = 8) {
    return PlaceMachine<CraftMachineInteract>(kBench, uid, x, 8);
  }
  // A machine whose stored state the world holds and the room has read.
  CraftMachineInteract* MachineShowing(const json::object& state, const std::string& uid = kMachine, int x = 8) {
    WriteMachine(state, uid);
    CraftMachineInteract* machine = Machine(uid, x);
    if (machine == nullptr) return nullptr;
    Await(level.RoomManager.RoomCraftState->LoadCraftMachineStateDataFromStorage());
    machine->SetMachineAnimation();
    return machine;
  }

  std::string club;
};

TEST_F(CraftMachineInteractTest, AMachineRunsItsCycleAndThePeerSeesEachChange) {
  CraftMachineInteract* machine = Machine();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Idle);
  EXPECT_EQ(machine->GetExecuteType(), ExecuteType::OnAutoInteract) << "an idle machine is walked to";

  // Idle: the exchange panel lists the bench's recipes; choosing one sets it into the machine.
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::CraftMachine; }));
  CraftMachine* chooser = Shown<CraftMachine>(Node::CraftMachine);
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->IsClubMachine());
  ASSERT_NE(chooser->toolTipButton.Get(), nullptr);
  EXPECT_EQ(chooser->toolTipButton->tooltipType, TooltipType::ClubCraftMachine);
  ASSERT_EQ(chooser->Recipes().size(), 2u);
  ASSERT_EQ(chooser->Recipes()[1]->itemId, "fis00001__") << "the chair: half an hour, its licence held";
  // Emptied before each step whose message is awaited; otherwise TickUntilPeerGot could be
  // satisfied by a message from an earlier step.
  othersStates.clear();
  chooser->ChooseRecipe(1);
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::AdvanceCraftMachine; }));
  EXPECT_EQ(StoredMachine().at("itemId"), "fis00001__");
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Input) << "the chooser's close shows the filling";
  ASSERT_TRUE(TickUntilPeerGot(FurnitureInteractState::Animation));
  EXPECT_EQ(MessageStateData::TryGetText(*LastPeerMessage(FurnitureInteractState::Animation), OperationHashKey::Value2),
            "Input");

  // Input: the materials the recipe needs go in, then the craft starts.
  AdvanceCraftMachine* panel = Shown<AdvanceCraftMachine>(Node::AdvanceCraftMachine);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Boxes().size(), 1u);
  EXPECT_FALSE(panel->startCraftButton->IsInteractable());
  panel->PutAllMaterial();
  // Five are held and the recipe takes two, so the box adds 2 and shows 3 left. Nothing has
  // reached the world yet; that happens once the confirm popup is answered.
  EXPECT_EQ(panel->Boxes()[0]->currentAdd, 2) << "only what the recipe needs";
  EXPECT_EQ(panel->Boxes()[0]->inventoryAmount, 3);
  panel->AskConfirmAddMaterial();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(TickUntilReal([panel] { return panel->startCraftButton->IsInteractable(); }));
  // The fill moves units from the player to the machine: 2 are stored and 5 - 2 = 3 remain held.
  // With nothing more to add, the accept button goes off while the start button comes on.
  EXPECT_EQ(StoredMachine().at("storageItems").at("mat00001__").as_int64(), 2);
  EXPECT_EQ(HeldOnServer("mat00001__"), 3);
  EXPECT_FALSE(panel->acceptMaterialButton->IsInteractable());
  othersStates.clear();
  panel->AskConfirmCraft();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  ASSERT_TRUE(TickUntilPeerGot(FurnitureInteractState::MachineCraft));
  EXPECT_TRUE(TickUntilReal([] { return Top() != Node::AdvanceCraftMachine; })) << "a start closes the panel";
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Process);
  EXPECT_EQ(machine->GetExecuteType(), ExecuteType::OnRemoteInteraction) << "a running machine acts on a tap";
  EXPECT_EQ(machine->MachineStep()->ShownStep(), MachineStep::StepCraftMachine::Start);
  EXPECT_EQ(machine->MachineStep()->ShownPicture(), "fii00003__Start");
  // Value4 carries the machine's whole state as JSON text, so the other client can show the craft
  // without reading storage. The chair takes half an hour, hence the 1800 seconds between begin
  // and end.
  const AdvanceCraftStateData sent = lv::json::Parse<AdvanceCraftStateData>(
      MessageStateData::TryGetText(*LastPeerMessage(FurnitureInteractState::MachineCraft), OperationHashKey::Value4).value());
  EXPECT_EQ(sent.craftEndAt, sent.craftBeginAt.AddSeconds(1800)) << "the peer gets the running state";

  // Process: a tap shows the timer; the step moves on with the time.
  machine->ActivateFurnitureAction();
  // The state text may not exist before the tap, so the null test has to come first in the
  // condition.
  ASSERT_TRUE(TickUntilReal([machine] { return machine->StateText() != nullptr && machine->StateText()->IsShown(); }));
  EXPECT_NE(machine->StateText()->Text().find("<color=#06F304>"), std::string::npos);
  // 901 of the 1800 seconds is just past the half, and the next 900 make 1801, just past the end.
  // The extra second keeps both checks off the exact boundary.
  Pass(901);
  EXPECT_EQ(machine->MachineStep()->ShownStep(), MachineStep::StepCraftMachine::Process);
  EXPECT_EQ(machine->MachineStep()->ShownPicture(), "fis00001__Process");
  Pass(900);
  EXPECT_EQ(machine->MachineStep()->ShownStep(), MachineStep::StepCraftMachine::Reward);
  EXPECT_EQ(machine->MachineStep()->ShownPicture(), "fis00001__Reward");
  EXPECT_FALSE(machine->MachineStep()->IsFollowing()) << "the loop ends with the finished craft";

  // Reward: the claim gives the chair, the peer sees it, and the machine is dirty.
  machine->SetMachineAnimation();
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Reward);
  othersStates.clear();
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilPeerGot(FurnitureInteractState::MachineRewardClaim));
  // Copied, not referenced, so the checks below do not depend on what happens to the message list
  // afterwards.
  const RoomMatchData claim = *LastPeerMessage(FurnitureInteractState::MachineRewardClaim);
  EXPECT_EQ(MessageStateData::TryGetText(claim, OperationHashKey::Value1), kMachine);
  EXPECT_EQ(MessageStateData::TryGetText(claim, OperationHashKey::Value3), "fis00001__");
  EXPECT_EQ(machine->ShownRewardId(), "fis00001__");
  EXPECT_TRUE(TickUntilReal([machine] { return machine->CurrentInteractType() == FurnitureInteractType::Dirty; }));
  EXPECT_EQ(HeldOnServer("fis00001__"), 1);

  // Dirty: the clean makes it idle, and the peer gets the idle state.
  othersStates.clear();
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilPeerGot(FurnitureInteractState::MachineCraft));
  EXPECT_TRUE(TickUntilReal([machine] { return machine->CurrentInteractType() == FurnitureInteractType::Idle; }));
  // Idle and Dirty both hold no item. What tells them apart is the end time: the clean puts it
  // back to the zero date, while a claimed machine keeps the time its craft ended.
  EXPECT_EQ(StoredMachine().at("itemId"), "");
  EXPECT_EQ(StoredMachine().at("craftEndAt"), "0001-01-01T00:00:00+00:00");
  const RoomMatchData clean = *LastPeerMessage(FurnitureInteractState::MachineCraft);
  EXPECT_EQ(lv::json::Parse<AdvanceCraftStateData>(MessageStateData::TryGetText(clean, OperationHashKey::Value4).value()).itemId,
            "");
  EXPECT_FALSE(logs.Contains("names no key")) << "a machine acted on from afar releases no slot";
}

TEST_F(CraftMachineInteractTest, APeersClaimAndCraftMessagesMoveThisMachine) {
  CraftMachineInteract* machine = MachineShowing(Finished("fit00001__", -5));
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Reward);

  // The item is left unset and both times lie in the past, which is the state a claim leaves
  // behind and reads as Dirty.
  AdvanceCraftStateData dirty;
  dirty.craftBeginAt = TimeUtils::Now().AddSeconds(-600);
  dirty.craftEndAt = TimeUtils::Now().AddSeconds(-10);
  // Built by hand in the form the other client sends: State names the action, Value1 the machine,
  // Value3 the claimed item and Value4 the machine's state after the claim. The receiver is then
  // called directly with the other player's id.
  RoomMatchData claim;
  claim[OperationHashKey::State] = MatchValue::Of(std::string("MachineRewardClaim"));
  claim[OperationHashKey::Value1] = MatchValue::Of(std::string(kMachine));
  claim[OperationHashKey::Value3] = MatchValue::Of(std::string("fit00001__"));
  claim[OperationHashKey::Value4] = MatchValue::Of(lv::json::WriteText(dirty));
  WorldControl::FurnitureInteractSendReceive(claim, otherSession.UserId);
  EXPECT_EQ(machine->ShownRewardId(), "fit00001__") << "the peer's claim shows here";
  // The claimed item drops from the minigames' reward popup over the machine, which goes back to
  // its pool after the drop.
  ASSERT_TRUE(TickUntilReal([machine] {
    return machine->RewardPopup() != nullptr &&
           !machine->RewardPopup()->GetComponent<PublicMinigameRewardPopup>()->CurrentAnimation().empty();
  }));
  // This pointer stays usable after the machine lets go of the popup, because the pool keeps the
  // object instead of destroying it. The checks after the drop rely on that.
  PublicMinigameRewardPopup* popup = machine->RewardPopup()->GetComponent<PublicMinigameRewardPopup>();
  EXPECT_EQ(popup->gameObject()->name(), "MinigameRewardPopup");
  EXPECT_EQ(popup->ShownRewardId(), "fit00001__");
  EXPECT_EQ(popup->CurrentAnimation(), PublicMinigameRewardPopup::DropRewardAnimationName);
  EXPECT_EQ(popup->transform()->parent(), machine->Furniture()->transform());
  EXPECT_TRUE(TickUntilReal([machine] { return machine->RewardPopup() == nullptr; }));
  EXPECT_EQ(Pooling::Instance()->IdleCount("MinigameRewardPopup"), 1);
  EXPECT_EQ(popup->CurrentAnimation(), "") << "reset before it went back";
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Dirty);
  // The claim also replaced the room's own copy of the state, not just what the machine shows.
  EXPECT_EQ(level.RoomManager.RoomCraftState->GetCraftMachineData(kMachine)->itemId, "");

  RoomMatchData craft;
  craft[OperationHashKey::State] = MatchValue::Of(std::string("MachineCraft"));
  craft[OperationHashKey::Value1] = MatchValue::Of(std::string(kMachine));
  craft[OperationHashKey::Value4] = MatchValue::Of(std::string("{not json"));
  WorldControl::FurnitureInteractSendReceive(craft, otherSession.UserId);
  EXPECT_TRUE(logs.Contains("does not read"));
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Dirty) << "a state that does not read changes nothing";
  // The same message is sent again with only its state replaced. A default state has neither item
  // nor end time, so the machine reads it as cleaned.
  craft[OperationHashKey::Value4] = MatchValue::Of(lv::json::WriteText(AdvanceCraftStateData()));
  WorldControl::FurnitureInteractSendReceive(craft, otherSession.UserId);
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Idle) << "the peer cleaned it";
}

TEST_F(CraftMachineInteractTest, AMachineAPeerClaimedMeanwhileOnlyShowsItsNewState) {
  CraftMachineInteract* machine = MachineShowing(Finished("fit00001__", -5));
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Reward);
  json::object claimed = Finished("", -5);
  // Only the storage changes. The room still holds the state it loaded before, so the machine goes
  // on showing Reward until the tap finds the newer record.
  WriteMachine(claimed);  // the peer's claim, not yet heard here
  const std::size_t shown = NavigatorState::AlertPopup().ShowCount();
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilReal([shown] { return NavigatorState::AlertPopup().ShowCount() > shown; }));
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, LocalizationSystem::GetText("already_claimed"));
  EXPECT_EQ(machine->CurrentInteractType(), FurnitureInteractType::Dirty);
  // Gives a claim sent by mistake time to reach the world; without the wait, the zero below could
  // simply be read too early.
  Ticks(10);
  EXPECT_EQ(HeldOnServer("fit00001__"), 0) << "no claim was sent";
}

TEST_F(CraftMachineInteractTest, AVisitorMayClaimOnlyAnUnprotectedItemAndNeverUseTheMachine) {
  JoinClub("another-club");
  struct Case {
    const char* name;
    json::object machine;
    const char* shownKey;  // the message popup, or "" for none
    const char* toastKey;  // the toast, or "" for none
    bool claims;
  };
  // The item and the times pick the state: no item and no times is idle, an item without times is
  // filling, and an item with a past end is ready to claim. The claiming case has to stay last,
  // since the item it gives stays with the player and would make the held count of later cases
  // positive.
  const std::vector<Case> cases = {
      {"an idle machine", json::object{{"itemId", ""}}, "", "no_permission", false},
      {"a filling machine", json::object{{"itemId", "fit00001__"}}, "", "no_permission", false},
      {"a protected item", Finished("fit00001__", 300), "advance_craft_protect", "", false},
      {"a dirty machine", Finished("", -5), "", "no_permission", false},
      {"an item whose protection ended", Finished("fit00001__", -5), "", "", true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index has grown by the time the position is worked out: the first machine is "v0" at x =
    // 4, the next "v1" at x = 6, and so on to "v4" at x = 12. Each gets its own uid and place
    // because the earlier ones stay in the room.
    const std::string uid = "v" + std::to_string(index++);
    // Each case its own machine of the same stored state.
    CraftMachineInteract* machine = MachineShowing(c.machine, uid, 2 + 2 * index);
    ASSERT_NE(machine, nullptr);
    const std::size_t popups = NavigatorState::AlertPopup().ShowCount();
    const std::size_t toasts = NavigatorState::Notices().size();
    machine->ActivateFurnitureAction();
    // Either kind of answer ends the wait. The claiming case names no text to compare, but it too
    // must bring a popup or a toast.
    const bool answered = TickUntilReal([popups, toasts] {
      return NavigatorState::AlertPopup().ShowCount() > popups || NavigatorState::Notices().size() > toasts;
    });
    EXPECT_TRUE(answered);
    // Leaves time for a late panel or claim to show itself before the checks that none came.
    Ticks(10);
    EXPECT_EQ(Top(), Node::MainGame) << "no panel opens for a visitor";
    if (*c.shownKey) {
      ASSERT_GT(NavigatorState::AlertPopup().ShowCount(), popups);
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, LocalizationSystem::GetText(c.shownKey));
    }
    if (*c.toastKey) {
      ASSERT_GT(NavigatorState::Notices().size(), toasts);
      EXPECT_EQ(NavigatorState::Notices().back().text, LocalizationSystem::GetText(c.toastKey));
    }
    EXPECT_EQ(HeldOnServer("fit00001__") > 0, c.claims);
  }
}

TEST(CraftMachineTimerTest, TheTimerShowsTheCraftAndProtectionTimeLeftWithoutASign) {
  const lv::DateTimeOffset now = lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00");
  AdvanceCraftStateData data;
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, giving 01:02:05 on the first line. The
  // protection is 90 seconds past and is held at zero on the second. The current time is passed
  // in, so the result does not depend on a clock.
  data.craftEndAt = now.AddSeconds(3725);
  data.protectedEndAt = now.AddSeconds(-90);
  EXPECT_EQ(AdvanceCraftStateText::TimerText(data, now),
            "<color=#06F304>01:02:05</color>\n<color=#0FF1F0>00:00:00</color>")
      << "a protection already over reads as none left";
}

TEST(AdvanceCraftPanelTest, TheDurationAndCompletenessOfARecipe) {
  // Whole hours and minutes only: the 5 seconds left over from 3725 are dropped, and 59 seconds
  // read as no minutes at all.
  EXPECT_EQ(AdvanceCraftMachine::CraftDurationText(3725), "1H. 2M.");
  EXPECT_EQ(AdvanceCraftMachine::CraftDurationText(59), "0H. 0M.");
  RawAdvanceCraftData recipe;
  recipe.resources = {{"mat00001__", 3}, {"mat00002__", 2}};
  AdvanceCraftStateData state;
  EXPECT_FALSE(AdvanceCraftMachine::IsStoredComplete(state, recipe)) << "nothing stored";
  state.storageItems["mat00001__"] = 3;
  // One material is complete and the other has 1 of 2, so the recipe as a whole is not. A material
  // with no stored entry counts as missing in the same way.
  state.storageItems["mat00002__"] = 1;
  EXPECT_FALSE(AdvanceCraftMachine::IsStoredComplete(state, recipe));
  state.storageItems["mat00002__"] = 2;
  EXPECT_TRUE(AdvanceCraftMachine::IsStoredComplete(state, recipe));
}

// Two materials filled one after the other, the second refused (the player no longer holds it):
// the first is stored and its added units are 0, so the retry sends only the second.
TEST_F(CraftMachineInteractTest, AFillRetriedAfterARefusalSendsOnlyWhatWasNotAccepted) {
  // The player's record is read anew with the materials, then the membership set again.
  HoldItems(json::object{{"mat00001__", json::object{{"amount", 5}}}, {"mat00002__", json::object{{"amount", 4}}}});
  JoinClub(club);
  CraftMachineInteract* machine = Machine();
  ASSERT_NE(machine, nullptr);
  machine->ActivateFurnitureAction();
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::CraftMachine; }));
  CraftMachine* chooser = Shown<CraftMachine>(Node::CraftMachine);
  ASSERT_NE(chooser, nullptr);
  ASSERT_EQ(chooser->Recipes()[0]->itemId, "fit00001__") << "the table: two materials";
  chooser->ChooseRecipe(0);
  ASSERT_TRUE(TickUntilReal([] { return Top() == Node::AdvanceCraftMachine; }));
  AdvanceCraftMachine* panel = Shown<AdvanceCraftMachine>(Node::AdvanceCraftMachine);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Boxes().size(), 2u);
  // Kept through the refusal and the retry below, so the panel has to update these boxes in place
  // and not build new ones.
  AddMaterialBox* first = panel->Boxes()[0].Get();
  AddMaterialBox* second = panel->Boxes()[1].Get();
  ASSERT_TRUE(first != nullptr && second != nullptr);
  // The first number is what is stored plus what is being added, the second what the recipe needs.
  EXPECT_EQ(first->materialAddedText->text(), "0/3");
  EXPECT_EQ(first->itemAmountText->text(), LocalizationSystem::GetTextFormat("data_advancecraft_current_amount", 5));
  EXPECT_FALSE(first->RemoveBtn->IsInteractable()) << "nothing added yet";
  EXPECT_EQ(panel->advanceCraftItemInfo.craftDuration->text(), "1H. 0M.");
  panel->PutAllMaterial();
  EXPECT_EQ(first->materialAddedText->text(), "3/3");
  EXPECT_FALSE(first->AddBtn->IsInteractable()) << "the need is met";
  EXPECT_TRUE(first->RemoveBtn->IsInteractable());
  using Added = std::vector<std::pair<std::string, std::int32_t>>;
  EXPECT_EQ(panel->AddedMaterials(), (Added{{"mat00001__", 3}, {"mat00002__", 2}}));

  // The world's copy of the player loses the second material before the fills go out.
  Server::PlayerRecords records(server);
  // The change is made in the world's record only. The panel still counts 4 of the second material
  // and offers its 2 units, which the world then refuses. The whole record is read, altered and
  // written back so that its other fields stay as they were.
  json::object info = records.Read(session.UserId);
  Server::ObjectMember(info, "items")["mat00002__"] = json::object{{"amount", 0}};
  records.Write(session.UserId, info);
  panel->AskConfirmAddMaterial();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // Waits until the panel is done and the first fill is stored. The contains tests come before
  // at(), which throws on a key that is not there yet.
  ASSERT_TRUE(TickUntilReal([this, panel] {
    return !panel->IsBusy() && StoredMachine().contains("storageItems") &&
           StoredMachine().at("storageItems").as_object().contains("mat00001__");
  }));
  Ticks(5);
  EXPECT_EQ(StoredMachine().at("storageItems").at("mat00001__").as_int64(), 3);
  EXPECT_EQ(HeldOnServer("mat00001__"), 2);
  // The accepted material stays in the list with 0 units and does not drop out of it, while the
  // refused one keeps its 2 for the next try.
  EXPECT_EQ(panel->AddedMaterials(), (Added{{"mat00001__", 0}, {"mat00002__", 2}})) << "the accepted fill is done";
  EXPECT_EQ(first->currentAdd, 0);
  // Three stored and none being added still make three of three, so clearing the added units does
  // not lower the text.
  EXPECT_EQ(first->materialAddedText->text(), "3/3") << "the stored record's amount";
  EXPECT_EQ(second->currentAdd, 2);
  EXPECT_FALSE(panel->startCraftButton->IsInteractable());

  // Given back, the retry sends only the second material.
  info = records.Read(session.UserId);
  Server::ObjectMember(info, "items")["mat00002__"] = json::object{{"amount", 4}};
  records.Write(session.UserId, info);
  panel->AskConfirmAddMaterial();
  ASSERT_TRUE(NavigatorState::ConfirmPopup());
  // The start button comes on only once both materials are stored in full, so it also marks the
  // end of the retry.
  ASSERT_TRUE(TickUntilReal([panel] { return panel->startCraftButton->IsInteractable(); }));
  EXPECT_EQ(StoredMachine().at("storageItems").at("mat00001__").as_int64(), 3) << "not filled twice";
  EXPECT_EQ(StoredMachine().at("storageItems").at("mat00002__").as_int64(), 2);
  // 5 - 3 = 2 of the first material, taken once over both tries, and 4 - 2 = 2 of the second,
  // taken by the retry alone.
  EXPECT_EQ(HeldOnServer("mat00001__"), 2);
  EXPECT_EQ(HeldOnServer("mat00002__"), 2);
}

}  // namespace
}  // namespace Lumaville
