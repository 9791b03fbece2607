// The left category column: parent, normal and sub toggles made from templates, the duplicate and
// missing-parent refusals, selection from code that unfolds a parent first, the display modes and
// the badges that climb from a sub toggle to its parent, and the colours of a toggle's state with its
// label kept readable on its plate, and a category head told apart from its chosen tab.
#include "ui/items/category_buttons_module.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "content/in_game_color_const.hpp"
#include "items_fixture.hpp"
#include "ui/items/category_toggle_template.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::LeftCategory {
namespace {

// Builds a category column in code and checks how its toggles are made, selected, folded, badged
// and coloured. The Add methods copy the templates set up here, and the copies report their
// switches through Recorder into one shared list, so the order of events across toggles can be
// compared. ColumnOrder shows folding from the outside, as the names still visible in the column.
// The last two tests put in templates of their own and set the shared in-game colours, which they
// reset at their end.
class CategoryButtonsModuleTest : public test::ItemsFixture {
 protected:
  CategoryButtonsModuleTest() {
    auto* go = Child("Column", nullptr);
    column = go->AddComponent<CategoryButtonsModule>();
    // The column's own object holds the toggles. The templates sit under a separate object, so
    // they do not turn up in ColumnOrder.
    column->categoryHolder = go->transform();
    column->toggleGroupSub = Child("SubGroup", nullptr)->AddComponent<lv::engine::ui::ToggleGroup>();
    // Both groups must allow having nothing chosen: the column starts that way, and
    // ClearAllToggleValue returns to it.
    column->toggleGroupSub->SetAllowSwitchOff(true);
    column->toggleGroupParent = Child("ParentGroup", nullptr)->AddComponent<lv::engine::ui::ToggleGroup>();
    column->toggleGroupParent->SetAllowSwitchOff(true);
    auto* templates = Child("Templates", nullptr);
    column->normalCategoryPrototype = Template<NormalLeftCategoryToggle>("Normal", templates);
    column->subCategoryPrototype = Template<SubLeftCategoryToggle>("Sub", templates);
    ParentLeftCategoryToggle* parent = Template<ParentLeftCategoryToggle>("Parent", templates);
    // Only a parent needs these two parts, a holder for its folded children and an arrow.
    parent->childrenHolder = Child("Folded", parent->transform())->transform();
    parent->arrowIcon = Child("Arrow", parent->transform());
    column->parentCategoryPrototype = parent;
    // Switching off the shared parent hides all three templates while each keeps its own active
    // flag on.
    templates->SetActive(false);
  }

  // Makes a bare toggle of any of the three kinds with the parts the module works on: a check
  // graphic, a label, one background coloured by state, and a badge. The badge is switched off
  // here so that a copy does not start with one showing.
  template <class T>
  T* Template(const std::string& name, lv::engine::GameObject* parent) {
    auto* go = Child(name, parent->transform());
    auto* t = go->AddComponent<T>();
    auto* check = ImagePart("Check", go->transform());
    t->toggle = go->AddComponent<lv::engine::ui::Toggle>();
    t->toggle->SetGraphic(check);
    t->label = TextPart("Label", go->transform());
    t->colorAffectedGraphics.emplace_back(ImagePart("Bg", go->transform()));
    t->notiPoint = Child("Noti", go->transform())->AddComponent<NotiPoint>();
    t->notiPoint->SetNotiStatus(false);
    return t;
  }
  // Callbacks from separate calls write to the same list, so a parent's change and its child's
  // change keep their order relative to each other.
  OnToggleChangedCallback Recorder() {
    return [this](bool on, std::uint32_t id, eLeftCategoryType type) { changes.emplace_back(on, id, type); };
  }
  // Lists the children in sibling order, which is their order in the column, and skips those
  // switched off themselves.
  std::vector<std::string> ColumnOrder() const {
    std::vector<std::string> names;
    for (int i = 0; i < column->categoryHolder->childCount(); ++i) {
      lv::engine::GameObject* go = column->categoryHolder->GetChild(i)->gameObject();
      if (go->activeSelf()) names.push_back(go->name());
    }
    return names;
  }

  CategoryButtonsModule* column = nullptr;
  // One entry for each reported switch: whether it went on, the toggle's id, and its kind.
  std::vector<std::tuple<bool, std::uint32_t, eLeftCategoryType>> changes;
};

TEST_F(CategoryButtonsModuleTest, ParentsNormalsAndSubsAreMadeOnceByIdAndRefusalsAreLogged) {
  ParentLeftCategoryToggle* parent = column->AddParentCategoryButton(1, "Quests", Recorder(), true);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject()->name(), "parentItem 1");
  EXPECT_EQ(parent->label->text(), "Quests");
  lv::test::LogCapture log;
  // A second parent with an id already in use gives null, and the first one stays: the sub toggle
  // made below still finds it as its parent.
  EXPECT_EQ(column->AddParentCategoryButton(1, "Again", Recorder(), false), nullptr);
  EXPECT_TRUE(log.Contains("Already has category of 1:: replace existing category button object..."));
  // Parent 9 was never made, so the sub toggle is refused and nothing is added.
  EXPECT_EQ(column->AddSubCategoryButton(20, "Lost", 9, Recorder()), nullptr);
  EXPECT_TRUE(log.Contains("Cannot find parent category of 9"));
  SubLeftCategoryToggle* daily = column->AddSubCategoryButton(10, "Daily", 1, Recorder());
  SubLeftCategoryToggle* weekly = column->AddSubCategoryButton(11, "Weekly", 1, Recorder());
  ASSERT_NE(weekly, nullptr);
  EXPECT_EQ(daily->gameObject()->name(), "cateItem 10");
  EXPECT_EQ(daily->ParentToggle(), parent);
  NormalLeftCategoryToggle* events = column->AddCategoryButton(2, "Events", Recorder(), false);
  ASSERT_NE(events, nullptr);
  // One parent, two subs and one normal toggle. The two refused calls left nothing behind.
  EXPECT_EQ(column->Count(), 4u);
  EXPECT_NE(events->toggle.Get(), column->normalCategoryPrototype->toggle.Get()) << "each copy has its own toggle";

  column->DestroyAll();
  EXPECT_EQ(column->Count(), 0u);
  ParentLeftCategoryToggle* found = nullptr;
  // DestroyAll must empty the lookup by id along with the toggles, or a later search would hand
  // out a destroyed one.
  EXPECT_FALSE(column->TryGetParent(1, found));
}

TEST_F(CategoryButtonsModuleTest, SelectingASubFromCodeUnfoldsItsParentFirstAndReportsEachChangeOnce) {
  ParentLeftCategoryToggle* parent = column->AddParentCategoryButton(1, "Quests", Recorder(), true);
  column->AddSubCategoryButton(10, "Daily", 1, Recorder());
  column->AddSubCategoryButton(11, "Weekly", 1, Recorder());
  column->AddCategoryButton(2, "Events", Recorder(), false);
  // A normal toggle is named parentItem as well, so "parentItem 2" is Events. The name gives the
  // level in the column and not the kind.
  EXPECT_EQ(ColumnOrder(), (std::vector<std::string>{"parentItem 1", "cateItem 10", "cateItem 11", "parentItem 2"}))
      << "sub toggles start in the column, in the order they were made";

  // Only the sub toggle is asked for, but its parent has to open first. The parent's report
  // therefore comes before the child's.
  column->SetActiveSubToggle(11);
  EXPECT_EQ(changes, (std::vector<std::tuple<bool, std::uint32_t, eLeftCategoryType>>{
                         {true, 1, eLeftCategoryType::Parent}, {true, 11, eLeftCategoryType::Sub}}))
      << "a switch-off of toggles that were never on is not reported";
  EXPECT_EQ(ColumnOrder(), (std::vector<std::string>{"parentItem 1", "cateItem 10", "cateItem 11", "parentItem 2"}));
  EXPECT_TRUE(parent->arrowIcon->activeSelf());

  changes.clear();
  // Leaving a sub toggle for another main category switches off from the inside out: sub 11, then
  // its parent 1, and only then is 2 switched on. A listener never sees two main categories on at
  // once. The parent also folds, which takes both subs out of the column.
  column->SetActiveToggle(2);
  EXPECT_EQ(changes, (std::vector<std::tuple<bool, std::uint32_t, eLeftCategoryType>>{
                         {false, 11, eLeftCategoryType::Sub}, {false, 1, eLeftCategoryType::Parent},
                         {true, 2, eLeftCategoryType::Normal}}));
  EXPECT_EQ(ColumnOrder(), (std::vector<std::string>{"parentItem 1", "parentItem 2"}));

  changes.clear();
  // The call may report switch-offs on the way, so only the end is fixed: at least the parent and
  // a child are reported, and the last entry is the child made first.
  column->CleanAndSetMainToggle(1);
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes.back(), std::make_tuple(true, 10u, eLeftCategoryType::Sub)) << "the main parent's first child";
}

TEST_F(CategoryButtonsModuleTest, InShowAllModeParentsCannotBeClickedAndNeverFold) {
  // The mode is set before the parent is made, so the parent has to take it over during its
  // set-up. SetDisplayMode further down covers the other case, a change that must reach a toggle
  // already made.
  column->memberDisplayMode = eDisplayMember::AlwaysShowAll;
  ParentLeftCategoryToggle* parent = column->AddParentCategoryButton(1, "Store", Recorder(), false);
  column->AddSubCategoryButton(10, "Packs", 1, Recorder());
  EXPECT_FALSE(parent->toggle->interactable());
  // Selecting and then clearing is what would fold a parent in the free mode. Here the child must
  // stay in the column through both.
  column->SetActiveParentToggle(1);
  column->ClearAllToggleValue();
  EXPECT_EQ(ColumnOrder(), (std::vector<std::string>{"parentItem 1", "cateItem 10"})) << "the parent folds no child";
  column->SetDisplayMode(eDisplayMember::Free);
  EXPECT_TRUE(parent->toggle->interactable());
}

TEST_F(CategoryButtonsModuleTest, ASubsBadgeClimbsToItsParentWhileAnyChildShowsOne) {
  ParentLeftCategoryToggle* parent = column->AddParentCategoryButton(1, "Quests", Recorder(), false);
  SubLeftCategoryToggle* daily = column->AddSubCategoryButton(10, "Daily", 1, Recorder());
  SubLeftCategoryToggle* weekly = column->AddSubCategoryButton(11, "Weekly", 1, Recorder());
  daily->SetNotiStatus(true);
  EXPECT_TRUE(parent->IsNotiShown());
  weekly->SetNotiStatus(true);
  // The parent's badge depends on all its children and not on the last change. Daily goes off
  // while weekly is still on, so the parent stays on, and it goes off only with weekly.
  daily->SetNotiStatus(false);
  EXPECT_TRUE(parent->IsNotiShown()) << "weekly still shows one";
  weekly->SetNotiStatus(false);
  EXPECT_FALSE(parent->IsNotiShown());

  NormalLeftCategoryToggle* lone = column->AddCategoryButton(2, "Events", Recorder(), false);
  lone->SetNotiStatus(true);
  EXPECT_TRUE(lone->IsNotiShown());
  lone->SetTag("NEW", lv::engine::Color{1, 0, 0, 1}, lv::engine::Color{1, 1, 1, 1});
  // Only the difference in width is compared, so the test does not depend on how wide the
  // template's label is.
  const float tagged = lone->label->rectTransform()->sizeDelta().x;
  lone->HideTag();
  EXPECT_FLOAT_EQ(lone->label->rectTransform()->sizeDelta().x - tagged, 120) << "a tag narrows the label by 120";
}

// A toggle is set up in the colours of its state, and its label reads on its plate whatever the
// selection: in the shipped content the active green and the inactive grey do not read on each
// other, so the label takes black on both while the plates keep the named colours.
TEST_F(CategoryButtonsModuleTest, ATogglesLabelReadsOnItsPlateFromItsSetUpOn) {
  InGameColor::InGameColorData colours;
  colours.uiColor.Active = lv::engine::Color{0x84 / 255.0f, 1, 0x6E / 255.0f, 1};
  colours.uiColor.InActive = lv::engine::Color{0x8A / 255.0f, 0x8A / 255.0f, 0x8A / 255.0f, 1};
  // The colours have to be in place before the toggles are made, because the first checks below
  // look at the set-up before any selection.
  InGameColor::InGameColorConst::SetInGameColorData(colours);
  // The plate follows the selection the other way round from the label.
  auto* plated = Template<NormalLeftCategoryToggle>("Plated", Child("PlatedTemplates", nullptr));
  // The plate is taken out of the list before the next line overwrites that list.
  auto* plate = static_cast<lv::engine::ui::Graphic*>(plated->colorAffectedGraphics.front().Get());
  plated->colorAffectedGraphics = {lv::engine::Ref<lv::engine::ui::Graphic>(plated->label.Get())};
  plated->revertedColorGraphics = {lv::engine::Ref<lv::engine::ui::Graphic>(plate)};
  // Names the graphic behind the label, the one its text has to be readable on.
  plated->labelPlate = plate;
  plated->gameObject()->SetActive(false);
  // Only toggles made from here on use this template.
  column->normalCategoryPrototype = plated;
  NormalLeftCategoryToggle* first = column->AddCategoryButton(1, "Growth", Recorder(), false);
  NormalLeftCategoryToggle* second = column->AddCategoryButton(2, "Daily", Recorder(), false);
  const lv::engine::Color black{0, 0, 0, 1};
  const auto look = [](NormalLeftCategoryToggle* tab) { return tab->labelPlate->color(); };
  // Nothing has been selected yet, so these colours can only come from the set-up itself.
  for (NormalLeftCategoryToggle* tab : {first, second}) {
    EXPECT_EQ(look(tab), colours.uiColor.InActive) << tab->label->text() << " starts as not chosen";
    EXPECT_EQ(tab->label->color(), black) << tab->label->text();
  }
  column->SetActiveToggle(1);
  EXPECT_EQ(look(first), colours.uiColor.Active) << "the chosen plate";
  EXPECT_EQ(first->label->color(), black);
  EXPECT_EQ(look(second), colours.uiColor.InActive);
  EXPECT_EQ(second->label->color(), black);
  // Moving the choice has to repaint both toggles: the first goes back to the inactive plate while
  // the second takes the active one.
  column->SetActiveToggle(2);
  EXPECT_EQ(look(first), colours.uiColor.InActive);
  EXPECT_EQ(look(second), colours.uiColor.Active);
  for (NormalLeftCategoryToggle* tab : {first, second}) EXPECT_EQ(tab->label->color(), black) << tab->label->text();
  // The colours are shared by the whole program and would otherwise carry over into later tests.
  InGameColor::InGameColorConst::ResetForTests();
}

// A category head follows its tabs' selection in its label alone: while one of its tabs is chosen
// the head's label takes the active colour on the head's own plate, and only the chosen tab's plate
// turns active, so the two never look alike.
TEST_F(CategoryButtonsModuleTest, AHeadOfTheChosenTabKeepsItsPlateAndOnlyTheTabLooksChosen) {
  InGameColor::InGameColorData colours;
  colours.uiColor.Active = lv::engine::Color{0x84 / 255.0f, 1, 0x6E / 255.0f, 1};
  colours.uiColor.InActive = lv::engine::Color{0x8A / 255.0f, 0x8A / 255.0f, 0x8A / 255.0f, 1};
  InGameColor::InGameColorConst::SetInGameColorData(colours);
  auto* templates = Child("DrawnTemplates", nullptr);
  auto* head = MakeToggleTemplate<ParentLeftCategoryToggle>("Head", templates->transform(), true);
  // Turns the plain template into a head, whose plate has the fixed kHeadColor instead of a colour
  // that follows the selection.
  MakeHead(*head);
  head->childrenHolder = Child("Folded", head->transform())->transform();
  column->parentCategoryPrototype = head;
  column->subCategoryPrototype = MakeToggleTemplate<SubLeftCategoryToggle>("Tab", templates->transform(), true);
  templates->SetActive(false);
  // The head has no callback, so selecting one of its tabs must also work when nobody listens to
  // the parent.
  ParentLeftCategoryToggle* player = column->AddParentCategoryButton(1, "Player", nullptr, false);
  SubLeftCategoryToggle* growth = column->AddSubCategoryButton(10, "Growth", 1, Recorder());
  SubLeftCategoryToggle* others = column->AddSubCategoryButton(11, "Others", 1, Recorder());
  ASSERT_NE(player, nullptr);
  ASSERT_NE(growth, nullptr);
  // Choosing the tab switches its parent on too, and that is what colours the head's label.
  column->SetActiveSubToggle(10);
  EXPECT_EQ(growth->labelPlate->color(), colours.uiColor.Active) << "the chosen tab";
  EXPECT_EQ(others->labelPlate->color(), colours.uiColor.InActive);
  EXPECT_EQ(player->labelPlate->color(), kHeadColor) << "the head keeps its plate";
  EXPECT_EQ(player->label->color(), colours.uiColor.Active) << "the head of the chosen tab";
  column->ClearAllToggleValue();
  EXPECT_EQ(player->labelPlate->color(), kHeadColor);
  // The check asks only that the label leaves the active colour, not which colour it takes
  // instead.
  EXPECT_NE(player->label->color(), colours.uiColor.Active) << "no tab of it chosen";
  InGameColor::InGameColorConst::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::LeftCategory
