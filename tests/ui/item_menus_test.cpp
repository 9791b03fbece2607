// The item screens' menus: the tab bar of one selection per key, the pooled subtype buttons, and the
// item display base's tab, subtype and grid flow with its badges and the subtype column's snap step.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/json/enum_names.hpp"
#include "core/pooling.hpp"
#include "items_fixture.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/items/dynamic_menu_button.hpp"
#include "ui/items/sub_menu_buttons.hpp"

namespace Lumaville {
namespace {

// Builds the three button templates part by part and wires each widget reference by hand. The
// templates have no parent. The tests hand them over as prefabs, and what is clicked and checked
// afterwards is mostly the copies made from them.
class ItemMenusTest : public test::ItemsFixture {
 protected:
  // The RectTransform is fetched, not added, because an object from Child already has one. Label
  // and badge are child objects, so a copy of the whole object can carry its own.
  BaseMenuButton* MenuTemplate() {
    auto* go = Child("MenuTemplate", nullptr);
    auto* menu = go->AddComponent<BaseMenuButton>();
    menu->ButtonRect = go->GetComponent<lv::engine::RectTransform>();
    menu->Button = go->AddComponent<lv::engine::ui::Button>();
    menu->ButtonImage = go->AddComponent<lv::engine::ui::Image>();
    menu->MenuText = TextPart("Label", go->transform());
    menu->NotiPoint = Child("Noti", go->transform())->AddComponent<NotiPoint>();
    return menu;
  }
  // Leaves subtypeText unset; the pool test attaches a label itself when it needs one.
  SubtypeMenuButton* SubtypeTemplate() {
    auto* go = Child("SubtypeButton", nullptr);
    auto* b = go->AddComponent<SubtypeMenuButton>();
    b->button = go->AddComponent<lv::engine::ui::Button>();
    b->buttonImg = go->AddComponent<lv::engine::ui::Image>();
    b->iconImg = ImagePart("Icon", go->transform());
    b->notiPoint = Child("Noti", go->transform())->AddComponent<NotiPoint>();
    return b;
  }
  // A tab has no badge part, unlike the two templates above, so in the screen tests the badges are
  // read from the subtype buttons.
  MenuButton* TabTemplate() {
    auto* go = Child("Tab", nullptr);
    auto* tab = go->AddComponent<MenuButton>();
    tab->buttonRect = go->GetComponent<lv::engine::RectTransform>();
    tab->button = go->AddComponent<lv::engine::ui::Button>();
    tab->buttonImage = go->AddComponent<lv::engine::ui::Image>();
    tab->menuText = TextPart("Label", go->transform());
    return tab;
  }
};

TEST_F(ItemMenusTest, TheTabBarKeepsOneSelectionAndReportsOnlyChanges) {
  BaseMenuButton* prefab = MenuTemplate();
  auto* container = Child("Bar", nullptr)->transform();
  // The order of the keys is the order of Buttons(), so index 2 below is furniture.
  DynamicMenuButtonController<ItemCategory> bar({ItemCategory::unknown, ItemCategory::avatar, ItemCategory::furniture},
                                                prefab, container);
  std::vector<ItemCategory> reported;
  bar.CreateMenuButtons([&reported](DynamicMenuButton<ItemCategory>* b) { reported.push_back(b->Key()); });
  ASSERT_EQ(bar.Buttons().size(), 3u);
  // Taken from the prefab before anything is selected, as the base size for the growth check. A
  // selected copy must measure 1.1 times this in both directions, so a side of 100 would become
  // 110.
  const lv::engine::Vector2 size = prefab->ButtonRect->sizeDelta();
  for (const auto& [key, button] : bar.Buttons()) {
    EXPECT_NE(button->Base(), prefab);
    EXPECT_EQ(button->Base()->transform()->parent(), container);
    EXPECT_EQ(button->Base()->MenuText->text(), LocalizationSystem::GetText(lv::EnumToString(key)));
    EXPECT_NE(button->Base()->MenuText.Get(), prefab->MenuText.Get()) << "each copy has its own label";
  }
  // Creating the buttons selects nothing. The current key is an optional, which keeps "no
  // selection" apart from a selected key whose value is zero.
  EXPECT_FALSE(bar.CurrentKey().has_value());
  bar.SelectFirst();
  EXPECT_EQ(reported, std::vector<ItemCategory>{ItemCategory::unknown}) << "the zero key is a key like any other";
  DynamicMenuButton<ItemCategory>* avatar = bar.Find(ItemCategory::avatar);
  // Four clicks follow SelectFirst: avatar, avatar again, furniture, avatar. The second finds its
  // button already selected, so the report holds four entries for five selections. Avatar may
  // appear twice because furniture was selected in between.
  avatar->Base()->Button->Click();
  avatar->Base()->Button->Click();
  bar.Buttons()[2].second->Base()->Button->Click();
  avatar->Base()->Button->Click();
  EXPECT_EQ(reported, (std::vector<ItemCategory>{ItemCategory::unknown, ItemCategory::avatar, ItemCategory::furniture,
                                                 ItemCategory::avatar}))
      << "a click on the selected button reports nothing";
  for (const auto& [key, button] : bar.Buttons()) {
    SCOPED_TRACE(lv::EnumToString(key));
    EXPECT_EQ(button->IsSelected(), key == ItemCategory::avatar);
    // Avatar has been selected twice by now. Growth added on top of an earlier growth would give
    // 1.21 times the base size, so this also shows that losing the selection restored it.
    const lv::engine::Vector2 expected = key == ItemCategory::avatar ? size * 1.1f : size;
    EXPECT_NEAR(button->Base()->ButtonRect->sizeDelta().x, expected.x, 1e-3) << "the size grows once and returns";
    EXPECT_NEAR(button->Base()->ButtonRect->sizeDelta().y, expected.y, 1e-3);
  }
  // Furniture lost the selection to avatar, so Active is the colour of a button that can be
  // picked, not of the one that is picked.
  EXPECT_EQ(bar.Find(ItemCategory::furniture)->Base()->ButtonImage->color(), InGameColor::InGameColorConst::Active());

  // The map names material, for which the bar has no button, and that entry must be passed over.
  // Avatar is missing from the map and stays without a badge.
  bar.SetNotiStatus({{ItemCategory::furniture, true}, {ItemCategory::material, true}});
  EXPECT_TRUE(bar.Find(ItemCategory::furniture)->Base()->NotiPoint->IsShown());
  EXPECT_FALSE(bar.Find(ItemCategory::avatar)->Base()->NotiPoint->IsShown());
}

TEST_F(ItemMenusTest, ASubtypeButtonReportsItsRecordAndComesBackFromItsPoolWithoutAnIcon) {
  SubtypeMenuButton* prefab = SubtypeTemplate();
  auto* text = TextPart("Label", prefab->transform());
  prefab->subtypeText = text;
  // The label is hidden when the component starts, which takes a tick after it was added. Setting
  // the text after that must leave the label as it was.
  Ticks(1);
  EXPECT_FALSE(text->gameObject()->activeSelf()) << "the label is hidden when the button starts";
  prefab->SetSubtypeText("late");
  EXPECT_NE(text->text(), "late");

  SubtypeMenuButton* button = PoolHelper::GetPoolUI(prefab, canvasRect);
  ASSERT_NE(button, nullptr);
  // Done before Init, so that the button, icon and badge used through the copy are the copy's own
  // parts and not the prefab's.
  lv::engine::ui::RemapWidgetReferences(prefab->gameObject(), button->gameObject());
  std::vector<ItemSubtype> clicked;
  button->Init([&clicked](const CategoryData& d) { clicked.push_back(d.subtype); },
               CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::hat), true);
  // The name joins the three enum names of the record, in the order category, type, subtype,
  // behind "icon_".
  EXPECT_EQ(SubtypeMenuButton::IconName(button->CategoryData()), "icon_avatar_costume_hat");
  EXPECT_TRUE(button->IsNotiShown());
  button->button->Click();
  EXPECT_EQ(clicked, std::vector<ItemSubtype>{ItemSubtype::hat});
  // Set by hand so that there is an icon to lose; otherwise the empty sprite expected at the end
  // would prove nothing.
  button->iconImg->SetSprite("icon_avatar_costume_hat");
  // The name of the prefab's object is the pool's key. Returned under another name, the button
  // would not be found by the next GetPoolUI for this prefab, which must give back the very same
  // object.
  button->ReturnPool(prefab->gameObject()->name());
  SubtypeMenuButton* again = PoolHelper::GetPoolUI(prefab, canvasRect);
  EXPECT_EQ(again, button);
  EXPECT_TRUE(again->iconImg->sprite().empty());
}

// A screen of the item display base over the world's categories: it records what it is asked to show.
class TestShowItem : public BaseShowItem {
 public:
  // Records the request first and then hands the same record to the base, so shown gets one entry
  // per request, repeats included.
  void ShowItemBySubtype(const CategoryData& categoryData) override {
    shown.push_back(categoryData.subtype);
    UpdateSubtype(categoryData);
  }
  // In order of request and not cleared between steps, so tests compare the last entry or the
  // growth in size.
  std::vector<ItemSubtype> shown;
};

class ShowItemTest : public ItemMenusTest {
 protected:
  // The screen is a plain object, not a component, so its widgets are assigned here one by one.
  // The panel comes first because the containers and buttons hang under it; the two prefabs stay
  // outside, so hiding the panel does not touch them.
  ShowItemTest() {
    screen.panelObject = Child("Screen", nullptr);
    screen.menuButtonPrefab = TabTemplate();
    screen.menuButtonContainer = Child("Tabs", screen.panelObject->transform())->transform();
    screen.subtypeButtonPrefab = SubtypeTemplate();
    auto* scrollGo = Child("Subtypes", screen.panelObject->transform());
    auto* scroll = scrollGo->AddComponent<lv::engine::ui::ScrollRect>();
    auto* content = Child("Content", scrollGo->transform())->GetComponent<lv::engine::RectTransform>();
    content->SetSizeDelta({100, 600});
    scroll->SetContent(content);
    scroll->SetVertical(true);
    screen.subtypeButtonScrollRect = scroll;
    screen.snapUpButton = ButtonPart("Up", screen.panelObject->transform());
    screen.snapDownButton = ButtonPart("Down", screen.panelObject->transform());
    screen.noItemImage = ImagePart("NoItem", screen.panelObject->transform());
    screen.subtypeText = TextPart("SubtypeName", screen.panelObject->transform());
  }
  // This body runs before the screen member and the base fixture are destroyed, so the screen lets
  // go of its buttons while the objects they live on still exist.
  ~ShowItemTest() override { screen.Dispose(); }

  std::vector<ItemSubtype> ShownButtons() const {
    std::vector<ItemSubtype> out;
    for (const auto& b : screen.CurrentSubtypeButtonList()) out.push_back(b->CategoryData().subtype);
    return out;
  }
  // Walks the same list as ShownButtons, so position i in both results is the same button.
  std::vector<bool> Badges() const {
    std::vector<bool> out;
    for (const auto& b : screen.CurrentSubtypeButtonList()) out.push_back(b->IsNotiShown());
    return out;
  }

  TestShowItem screen;
};

TEST_F(ShowItemTest, TabsSubtypesAndTheFirstSubtypesItemsFlowInOrder) {
  // The types and subtypes are entered out of order on purpose: outdoor before indoor, and floor
  // before wallpaper. The expected lists below can then come only from sorting by enum value.
  screen.uiData[ItemCategory::furniture] = {{ItemType::outdoor, {ItemSubtype::floor, ItemSubtype::wallpaper}},
                                            {ItemType::indoor, {ItemSubtype::decor, ItemSubtype::table, ItemSubtype::seat}}};
  screen.uiData[ItemCategory::avatar] = {{ItemType::costume, {ItemSubtype::upper, ItemSubtype::hat}}};
  screen.uiData[ItemCategory::consume] = {};
  // Keyed by category, then subtype, down to item ids. One id under upper is enough to give that
  // subtype's button its badge.
  screen.notiItemDict = BaseShowItem::NotiItems{{ItemCategory::avatar, {{ItemSubtype::upper, {"csh00001__"}}}}};
  screen.Init();
  screen.SetupScroll();
  screen.CreateMenuButtons();
  ASSERT_EQ(screen.MenuButtons().size(), 3u);
  EXPECT_EQ(screen.MenuButtons()[0].first, ItemCategory::avatar) << "tabs follow the category values";
  for (const auto& [category, tab] : screen.MenuButtons()) {
    EXPECT_EQ(tab->menuText->text(), LocalizationSystem::GetText(lv::EnumToString(category)));
    EXPECT_EQ(tab->transform()->parent(), screen.menuButtonContainer.Get());
  }
  screen.ShowFirstMenu();
  EXPECT_TRUE(screen.MenuButtons()[0].second->IsSelected());
  // Entered as upper, hat and shown as hat, upper, so the badge of upper must move with it to the
  // second place.
  EXPECT_EQ(ShownButtons(), (std::vector<ItemSubtype>{ItemSubtype::hat, ItemSubtype::upper}));
  EXPECT_EQ(Badges(), (std::vector<bool>{false, true}));
  EXPECT_EQ(screen.shown, std::vector<ItemSubtype>{ItemSubtype::hat});
  EXPECT_EQ(screen.CurrentShowCategoryData().subtype, ItemSubtype::hat);
  EXPECT_EQ(screen.subtypeText->text(), LocalizationSystem::GetText("hat"));
  for (const auto& b : screen.CurrentSubtypeButtonList()) {
    EXPECT_EQ(b->transform()->parent(), screen.subtypeButtonScrollRect->content());
  }

  // A tap on the upper button shows its items and moves the selection.
  screen.CurrentSubtypeButtonList()[1]->button->Click();
  EXPECT_EQ(screen.shown.back(), ItemSubtype::upper);
  EXPECT_EQ(screen.CurrentShowCategoryData().subtype, ItemSubtype::upper);

  // The furniture tab: types by value, subtypes by value inside each type; no noti for it.
  MenuButton* furniture = screen.MenuButtons()[1].second.Get();
  furniture->button->Click();
  EXPECT_TRUE(furniture->IsSelected());
  EXPECT_FALSE(screen.MenuButtons()[0].second->IsSelected());
  // Indoor sorts before outdoor, so table, seat and decor come before wallpaper and floor. Within
  // each type the order is the reverse of the one entered.
  const std::vector<ItemSubtype> expected = {ItemSubtype::table, ItemSubtype::seat, ItemSubtype::decor,
                                             ItemSubtype::wallpaper, ItemSubtype::floor};
  EXPECT_EQ(ShownButtons(), expected) << "by item type, then by subtype";
  EXPECT_EQ(Badges(), std::vector<bool>(expected.size(), false));
  const auto shownBefore = screen.shown.size();

  // The tab already shown changes nothing; after Hide it rebuilds.
  furniture->button->Click();
  EXPECT_EQ(screen.shown.size(), shownBefore);
  // Hiding makes the screen forget which tab is shown, so the same click counts as a change again.
  // It adds one request, for the first subtype, not one for each of the five buttons.
  screen.Hide();
  EXPECT_FALSE(screen.panelObject->activeSelf());
  screen.Show();
  furniture->button->Click();
  EXPECT_EQ(screen.shown.size(), shownBefore + 1);

  // A category without subtypes shows no button and asks for no items.
  screen.MenuButtons()[2].second->button->Click();
  // The list must be emptied although there is nothing to replace it with, or the five furniture
  // buttons would stay under the consume tab.
  EXPECT_TRUE(screen.CurrentSubtypeButtonList().empty());
  EXPECT_EQ(screen.shown.size(), shownBefore + 1);

  screen.ClearItemAndShowNoItem();
  EXPECT_TRUE(screen.noItemImage->enabled());
  screen.HideNoItem();
  EXPECT_FALSE(screen.noItemImage->enabled());
}

// Sets no noti items and also skips Init and SetupScroll, so tabs, subtype buttons and badge
// queries have to work without either.
TEST_F(ShowItemTest, WithoutNotiItemsNoSubtypeCarriesABadge) {
  screen.uiData[ItemCategory::avatar] = {{ItemType::costume, {ItemSubtype::upper, ItemSubtype::hat}}};
  screen.CreateMenuButtons();
  screen.ShowFirstMenu();
  EXPECT_EQ(Badges(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(screen.GetNotiStatusByCategoryData(ItemCategory::avatar, ItemSubtype::hat));
}

TEST_F(ShowItemTest, TheSnapStepIsZeroWhenAllSubtypesFitAndOneButtonOtherwise) {
  struct Case {
    std::size_t buttons;
    float insideMask;
    float step;
  };
  // The step is one over the number of buttons outside the window, because the scroll position
  // runs from 0 to 1. With 5 buttons in a window of 3, two are outside and a step is 0.5; with 6
  // in 1.5 it is 1 / 4.5. Equal counts would divide by zero and smaller ones turn negative, so
  // both give 0.
  const std::vector<Case> cases = {{5, 3, 0.5f}, {4, 3, 1.0f}, {3, 3, 0}, {2, 3, 0}, {0, 1, 0}, {6, 1.5f, 1 / 4.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(SubtypeSnapSpeed(c.buttons, c.insideMask), c.step) << c.buttons << " in " << c.insideMask;
  }

  // On the screen: three buttons in a window of three never move the column.
  screen.maxSubtypeButtonInsideMask = 3;
  screen.uiData[ItemCategory::avatar] = {{ItemType::costume, {ItemSubtype::upper, ItemSubtype::hat, ItemSubtype::shoes}}};
  screen.Init();
  screen.SetupScroll();
  screen.CreateMenuButtons();
  screen.ShowFirstMenu();
  ASSERT_EQ(screen.CurrentSubtypeButtonList().size(), 3u);
  // Checked apart from the clicks, since a step down and an equal step up would also end where
  // they began.
  EXPECT_EQ(screen.SnapSpeed(), 0);
  const float before = screen.subtypeButtonScrollRect->verticalNormalizedPosition();
  screen.snapDownButton->Click();
  screen.snapUpButton->Click();
  EXPECT_FLOAT_EQ(screen.subtypeButtonScrollRect->verticalNormalizedPosition(), before);
}

}  // namespace
}  // namespace Lumaville
