// Function furniture from the world's item functions: the interaction component of every
// sub-function, the Christmas tree's levels, the minigame keys in both forms and the pirate fight's
// trigger at the edges of its schedule.
#include "room/furniture/function/function_furniture_rules.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "event/fight_pirate_event.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "room/room_town.hpp"

namespace Lumaville {
namespace {

using Function::ItemFunction;
using Function::MainItemFunction;
using Function::SubItemFunction;

// Pins the full mapping in a table, so a changed or swapped entry is reported with the number of
// its sub-function.
TEST(InteractFurnitureRules, EverySubFunctionGetsItsComponent) {
  struct Case {
    SubItemFunction sub;
    InteractionComponent component;
  };
  // The last six have a sub-function of their own but get no interaction component. None is
  // therefore a deliberate answer, different from the Interaction that an unknown sub-function
  // receives.
  const std::vector<Case> cases = {
      {SubItemFunction::arcade, InteractionComponent::ArcadeMachine},
      {SubItemFunction::bed, InteractionComponent::Bed},
      {SubItemFunction::couplebed, InteractionComponent::Couplebed},
      {SubItemFunction::craftmachine, InteractionComponent::CraftMachineInteract},
      {SubItemFunction::exchangemachine, InteractionComponent::ExchangeMachine},
      {SubItemFunction::gachapon, InteractionComponent::GachaponMachine},
      {SubItemFunction::massagechair, InteractionComponent::MassageChair},
      {SubItemFunction::musicbox, InteractionComponent::MusicBox},
      {SubItemFunction::treadmill, InteractionComponent::Treadmil},
      {SubItemFunction::watermachine, InteractionComponent::WaterMachine},
      {SubItemFunction::harvestmachine, InteractionComponent::HarvestMachine},
      {SubItemFunction::sandpagoda, InteractionComponent::SandPagoda},
      {SubItemFunction::graphicboard, InteractionComponent::GraphicBoard},
      {SubItemFunction::goldenpie, InteractionComponent::GoldenPie},
      {SubItemFunction::spine, InteractionComponent::None},
      {SubItemFunction::invisible, InteractionComponent::None},
      {SubItemFunction::achievement, InteractionComponent::None},
      {SubItemFunction::vipshop, InteractionComponent::None},
      {SubItemFunction::editor, InteractionComponent::None},
      {SubItemFunction::pirateship, InteractionComponent::None},
  };
  // Each sub-function is asked with both values of the seat flag, which proves that a named
  // function wins over the item being a seat.
  for (const Case& c : cases) {
    EXPECT_EQ(InteractFurnitureRules::ComponentOf(c.sub, false), c.component) << static_cast<int>(c.sub);
    EXPECT_EQ(InteractFurnitureRules::ComponentOf(c.sub, true), c.component) << "a seat item changes only unknown";
  }
  // For unknown the flag alone decides: a seat item gets Seat, and anything else the general
  // Interaction.
  EXPECT_EQ(InteractFurnitureRules::ComponentOf(SubItemFunction::unknown, true), InteractionComponent::Seat);
  EXPECT_EQ(InteractFurnitureRules::ComponentOf(SubItemFunction::unknown, false), InteractionComponent::Interaction);
}

// The world's own interactive items read to the components their function names.
TEST(InteractFurnitureRules, TheWorldsInteractiveItemsGetTheirComponents) {
  std::ifstream file(MasterdataBundle::SourceTreeFolder() / "Static" / "ItemPrototypes.json");
  // Stops here if the file cannot be opened, since parsing the empty text that would follow throws
  // and hides the real cause.
  ASSERT_TRUE(file.good());
  // The extra parentheses around the first iterator are needed. Without them the line would
  // declare a function instead of reading the file.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const boost::json::object items = boost::json::parse(text).as_object();
  // Goes from an item id through its stored function text to the component, and checks on the way
  // that the main function is interact. The at() calls throw for an item or member that is absent,
  // so a removed item fails the test.
  auto componentOf = [&](const char* itemId) {
    const ItemFunction function(std::string(items.at(itemId).at("masterItem").at("functionId").as_string()));
    EXPECT_EQ(function.MainItemFunction, MainItemFunction::interact) << itemId;
    return InteractFurnitureRules::ComponentOf(function.SubItemFunction, false);
  };
  EXPECT_EQ(componentOf("fii00001__"), InteractionComponent::Bed);
  EXPECT_EQ(componentOf("fii00002__"), InteractionComponent::GachaponMachine);
  EXPECT_EQ(componentOf("fii00003__"), InteractionComponent::CraftMachineInteract);
  // The chair is read without the helper, because the helper passes false for the seat flag and
  // expects the interact main function.
  const ItemFunction seat(std::string(items.at("fis00001__").at("masterItem").at("functionId").as_string()));
  // Even with the seat flag set the answer is None, not Seat: the chair's function names a
  // sub-function of its own, and the flag counts for unknown alone.
  EXPECT_EQ(InteractFurnitureRules::ComponentOf(seat.SubItemFunction, true), InteractionComponent::None)
      << "the world's chair is a spine piece";
}

TEST(ChristmasTree, TheCountChoosesTheLevelAndItsLook) {
  struct Case {
    std::int64_t count;
    std::int32_t level;
  };
  // Each threshold belongs to the level it opens: 149999 is still level 0 and 150000 is level 1,
  // then 299999 and 300000 do the same for level 2. A negative count gives level 0 and not a
  // negative level.
  for (const Case& c : std::vector<Case>{{-1, 0}, {0, 0}, {149999, 0}, {150000, 1}, {299999, 1}, {300000, 2}}) {
    EXPECT_EQ(ChristmasTree::GetLevel(c.count), c.level) << c.count;
  }
  EXPECT_STREQ(ChristmasTree::LookOf(0).modelId, "fid00375_model");
  EXPECT_STREQ(ChristmasTree::LookOf(1).modelId, "fid00376_model");
  EXPECT_STREQ(ChristmasTree::LookOf(2).modelId, "fid00362_model");
  // Levels 1 and 2 differ in model but share their texture data, while level 0 has its own. The
  // STR macros compare the text, so two separate literals with equal content still match.
  EXPECT_STREQ(ChristmasTree::LookOf(1).textureData, ChristmasTree::LookOf(2).textureData);
  EXPECT_STRNE(ChristmasTree::LookOf(0).textureData, ChristmasTree::LookOf(1).textureData);
}

TEST(MinigameFurnitureRules, TheKeyComesInTheShortAndTheLongForm) {
  // In the short form the first value is the key and the second the point.
  const std::optional<MinigameSelection> fishing = MinigameFurnitureRules::Select({"fishing_01", "3"});
  // The optional is asserted before it is dereferenced. Reading an empty one would be undefined
  // behaviour, so the test has to stop here.
  ASSERT_TRUE(fishing);
  EXPECT_EQ(fishing->key, MinigameFurnitureKey::fishing_01);
  EXPECT_EQ(fishing->objectId, "fishing_01") << "the spot's function id";
  EXPECT_EQ(fishing->pointId, "3");
  EXPECT_TRUE(MinigameFurnitureRules::ActsOn(*fishing));

  // The point is optional in the short form, and leaving it out gives an empty pointId instead of
  // a failed selection.
  const std::optional<MinigameSelection> mining = MinigameFurnitureRules::Select({"mining_02"});
  ASSERT_TRUE(mining);
  EXPECT_EQ(mining->key, MinigameFurnitureKey::mining_02);
  EXPECT_EQ(mining->pointId, "");

  // In the long form the key stands second and the first value is skipped.
  const std::optional<MinigameSelection> songkran =
      MinigameFurnitureRules::Select({"x", "songkran_03", "active1767225600", "inactive1767830400"});
  ASSERT_TRUE(songkran);
  EXPECT_TRUE(songkran->longForm);
  EXPECT_EQ(songkran->key, MinigameFurnitureKey::songkran_03);
  // The parameters start at the key, so "x" is gone and the two schedule texts follow as entries 1
  // and 2, unparsed.
  EXPECT_EQ(songkran->parameters, (std::vector<std::string>{"songkran_03", "active1767225600", "inactive1767830400"}));
  EXPECT_TRUE(MinigameFurnitureRules::ActsOn(*songkran));

  // Select and ActsOn answer different questions: Select finds a key in either form, and ActsOn
  // then decides whether that key works in that form. A caller needs both.
  const std::optional<MinigameSelection> longFishing = MinigameFurnitureRules::Select({"x", "fishing_01", "y"});
  ASSERT_TRUE(longFishing) << "the key is still found";
  EXPECT_FALSE(MinigameFurnitureRules::ActsOn(*longFishing)) << "only the Songkran set-ups act on the long form";
  const std::optional<MinigameSelection> shortSongkran = MinigameFurnitureRules::Select({"songkran_01"});
  ASSERT_TRUE(shortSongkran);
  EXPECT_FALSE(MinigameFurnitureRules::ActsOn(*shortSongkran)) << "a Songkran piece needs the long form";

  // Keys are matched by exact name: a capital letter, the word "unknown" and a bare number are all
  // refused. Three values with no key among them fail as well, and so does an empty list.
  for (const std::vector<std::string>& values :
       std::vector<std::vector<std::string>>{{}, {"Fishing_01"}, {"unknown"}, {"18"}, {"a", "b", "c"}}) {
    // The message tests for an empty list first, because front() on an empty vector is undefined.
    EXPECT_FALSE(MinigameFurnitureRules::Select(values)) << (values.empty() ? "no value" : values.front());
  }
}

TEST(MinigameFurnitureRules, ThePirateFightIsTriggeredOnlyInsideItsSchedule) {
  // Thai time; 2026-12-28 is a Monday.
  auto at = [](int day, int hour, int minute) {
    // Builds the moment with a +7 h offset, so the hours in the table read as Thai local time.
    return lv::DateTimeOffset(lv::DateTime(2026, 12, day, hour, minute, 0), lv::TimeSpan::FromHours(7));
  };
  struct Case {
    const char* name;
    lv::DateTimeOffset when;
    ExecuteType type;
  };
  // The window runs from 18:00 to 22:00 with both ends included, so 22:00 triggers and 22:01 does
  // not. Tuesday 19:00 and Sunday 20:00 lie inside the hours and fail on the day alone. The UTC
  // case shows that the moment is converted before day and hour are read: 11:30 + 7 h = 18:30.
  const std::vector<Case> cases = {
      {"Monday 18:00", at(28, 18, 0), ExecuteType::OnAutoInteract},
      {"Monday 22:00", at(28, 22, 0), ExecuteType::OnAutoInteract},
      {"Monday 22:01", at(28, 22, 1), ExecuteType::Ignore},
      {"Monday 17:59", at(28, 17, 59), ExecuteType::Ignore},
      {"Tuesday 19:00", at(29, 19, 0), ExecuteType::Ignore},
      {"Wednesday 20:00", at(30, 20, 0), ExecuteType::OnAutoInteract},
      {"Friday 18:00", at(25, 18, 0), ExecuteType::OnAutoInteract},
      {"Sunday 20:00", at(27, 20, 0), ExecuteType::Ignore},
      // Monday 11:30 UTC is 18:30 in Thailand.
      {"Monday 11:30 UTC", lv::DateTimeOffset(lv::DateTime(2026, 12, 28, 11, 30, 0), lv::TimeSpan()),
       ExecuteType::OnAutoInteract},
  };
  // The rule asks the schedule through this function pointer in the shared room state, so it must
  // be set before the loop. Without it each case would come out as Ignore.
  RoomTown::Own().pirateFightRuns = &FightPirateEvent::IsInSchedule;
  for (const Case& c : cases) EXPECT_EQ(MinigameFurnitureRules::FightPirateExecuteType(c.when), c.type) << c.name;
  // A room whose event is not there knows no pirate fight.
  RoomTown::Own().pirateFightRuns = nullptr;
  // The same moment gave OnAutoInteract in the table, so Ignore here is due to the null pointer
  // alone. The test also ends with the shared pointer cleared, so its schedule does not carry over
  // into a later test.
  EXPECT_EQ(MinigameFurnitureRules::FightPirateExecuteType(at(28, 18, 0)), ExecuteType::Ignore);
}

}  // namespace
}  // namespace Lumaville
