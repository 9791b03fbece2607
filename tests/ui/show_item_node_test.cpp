// The item list panel base: category buttons with their new-item marks, the subtype column built
// per category (a category it does not offer keeps the column), the snap buttons' step, and the
// marks refreshed after the panel changes them, and the subtype names kept whole on their tabs.
#include "ui/items/show_item_node.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/text_drawing.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "items_fixture.hpp"

namespace Lumaville {
namespace {

// Sets up an item list panel by hand from bare objects: prefabs for the category and subtype
// buttons, a scrolled column, two snap buttons and the offered data. The first two tests drive
// that shared panel through its calls, category buttons first and then the subtype column, and
// read the result back from the live buttons. The callback they pass in records each subtype the
// panel reports. The last test leaves the shared panel alone and lets the class build its own
// column, because there the real layout of the tab is what counts.
class ShowItemNodeTest : public test::ItemsFixture {
 protected:
  ShowItemNodeTest() {
    auto* go = Child("Bag", nullptr);
    node = go->AddComponent<ShowItemNode>();
    auto* tabGo = Child("Tab", nullptr);
    auto* tab = tabGo->AddComponent<MenuButton>();
    tab->button = tabGo->AddComponent<lv::engine::ui::Button>();
    tab->buttonImage = tabGo->AddComponent<lv::engine::ui::Image>();
    tab->notiPoint = Child("Noti", tabGo->transform())->AddComponent<NotiPoint>();
    node->menuButtonPrefab = tab;
    node->menuButtonContainer = Child("Tabs", go->transform())->transform();
    auto* subGo = Child("Subtype", nullptr);
    auto* sub = subGo->AddComponent<SubtypeMenuButton>();
    sub->button = subGo->AddComponent<lv::engine::ui::Button>();
    sub->notiPoint = Child("Noti", subGo->transform())->AddComponent<NotiPoint>();
    node->subtypeButtonPrefab = sub;
    auto* scrollGo = Child("Column", go->transform());
    // The window is 120 high over a content of 600, so 480 is left to scroll. Without that excess
    // the normalized position would have no travel for the snap buttons to use.
    scrollGo->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({100, 120});
    auto* scroll = scrollGo->AddComponent<lv::engine::ui::ScrollRect>();
    auto* content = Child("Content", scrollGo->transform())->GetComponent<lv::engine::RectTransform>();
    content->SetSizeDelta({100, 600});
    scroll->SetContent(content);
    scroll->SetVertical(true);
    scroll->SetHorizontal(false);
    node->subtypeButtonScrollRect = scroll;
    node->snapUpButton = ButtonPart("Up", go->transform());
    node->snapDownButton = ButtonPart("Down", go->transform());
    node->uiData[ItemCategory::consume] = {{ItemType::consume, {ItemSubtype::etc}}};
    // Two item types under one category: the column joins them, four indoor subtypes and one
    // outdoor, which gives the five buttons the tests count on. The order here differs on purpose
    // from the one expected in the column, where table comes before seat.
    node->uiData[ItemCategory::furniture] = {
        {ItemType::indoor, {ItemSubtype::seat, ItemSubtype::table, ItemSubtype::interactive, ItemSubtype::decor}},
        {ItemType::outdoor, {ItemSubtype::plant}}};
    // Decor holds the only new item. It marks the furniture tab and one subtype button, and leaves
    // consume and the other four subtypes unmarked.
    node->notiItemDict = ShowItemNode::NotiItems{{ItemCategory::furniture, {{ItemSubtype::decor, {"fid00001__"}}}}};
  }
  // Reads the subtypes from the buttons themselves, so one comparison covers both their number and
  // their order.
  std::vector<ItemSubtype> Column() const {
    std::vector<ItemSubtype> out;
    for (const auto& b : node->CurrentSubtypeButtonList()) out.push_back(b->CategoryData().subtype);
    return out;
  }

  ShowItemNode* node = nullptr;
  // Every subtype the panel reports through the callback, in call order; its size tells whether a
  // call happened at all.
  std::vector<ItemSubtype> shown;
};

TEST_F(ShowItemNodeTest, CategoriesSubtypesAndMarksFollowTheOfferedData) {
  // Before anything is chosen all three parts of the current choice read unknown.
  EXPECT_EQ(node->CurrentCategoryData().category, ItemCategory::unknown);
  EXPECT_EQ(node->CurrentCategoryData().type, ItemType::unknown);
  EXPECT_EQ(node->CurrentCategoryData().subtype, ItemSubtype::unknown);
  node->CreateMenuButton();
  ASSERT_EQ(node->MenuButtons().size(), 2u);
  // The fixture enters consume before furniture, so the order of entry does not decide the
  // position. The checks below rely on index 0 being furniture and index 1 consume.
  EXPECT_EQ(node->MenuButtons()[0].first, ItemCategory::furniture) << "by category value";
  EXPECT_TRUE(node->MenuButtons()[0].second->notiPoint->IsShown());
  EXPECT_FALSE(node->MenuButtons()[1].second->notiPoint->IsShown()) << "consume has no new item";
  // Selecting one tab must leave the other unselected, so both are checked.
  node->ShowSubtypeMenuByMenuButton(node->MenuButtons()[0].second.Get());
  EXPECT_TRUE(node->MenuButtons()[0].second->IsSelected());
  EXPECT_FALSE(node->MenuButtons()[1].second->IsSelected());

  const auto show = [this](const CategoryData& d) { shown.push_back(d.subtype); };
  node->InitSubtypeButton(ItemCategory::furniture, show);
  EXPECT_EQ(Column(), (std::vector<ItemSubtype>{ItemSubtype::table, ItemSubtype::seat, ItemSubtype::decor,
                                                ItemSubtype::interactive, ItemSubtype::plant}));
  // Filling the column already reports its first button, table, although nothing has been clicked.
  EXPECT_EQ(shown, std::vector<ItemSubtype>{ItemSubtype::table});
  // Index 2 is decor, the subtype with the new item; index 0 is table, which has none.
  EXPECT_TRUE(node->CurrentSubtypeButtonList()[2]->IsNotiShown());
  EXPECT_FALSE(node->CurrentSubtypeButtonList()[0]->IsNotiShown());
  EXPECT_EQ(node->GetNotiItems(CategoryData(ItemCategory::furniture, ItemType::indoor, ItemSubtype::decor)),
            std::vector<std::string>{"fid00001__"});
  // A subtype without an entry gives an empty optional, not an empty list, so callers can test the
  // result directly.
  EXPECT_FALSE(node->GetNotiItems(CategoryData(ItemCategory::furniture, ItemType::indoor, ItemSubtype::seat)));

  // Avatar has no entry in the offered data. The call neither rebuilds the five buttons nor
  // reports a first one, so the record stays at its single entry.
  node->InitSubtypeButton(ItemCategory::avatar, show);
  EXPECT_EQ(Column().size(), 5u) << "a category not offered keeps the column";
  EXPECT_EQ(shown.size(), 1u);

  // Index 3 is interactive. The click goes through the callback given when the column was filled,
  // since the avatar call put nothing in its place.
  node->CurrentSubtypeButtonList()[3]->button->Click();
  EXPECT_EQ(shown.back(), ItemSubtype::interactive);

  // Dropping the whole dictionary, not just one entry, must be read as no new items. The buttons
  // stay where they are, so the same indices can be checked for their marks.
  node->notiItemDict.reset();
  node->RefreshNoti();
  EXPECT_FALSE(node->MenuButtons()[0].second->notiPoint->IsShown());
  EXPECT_FALSE(node->CurrentSubtypeButtonList()[2]->IsNotiShown());

  node->ClearSubtypeButton();
  EXPECT_TRUE(node->CurrentSubtypeButtonList().empty());
}

TEST_F(ShowItemNodeTest, TheSnapButtonsMoveTheColumnByOneButtonAndNotAtAllWhenAllFit) {
  node->SetupScroll();
  node->maxSubtypeButtonInsideMask = 3;
  // A null callback is accepted, even though filling the column would otherwise report its first
  // button.
  node->InitSubtypeButton(ItemCategory::furniture, nullptr);
  ASSERT_EQ(node->CurrentSubtypeButtonList().size(), 5u);
  // The step is one button's share of the hidden ones: 5 buttons with 3 in view leave 2 hidden,
  // and 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(node->SnapSpeed(), 0.5f);
  // Position 0 is the bottom of the column and 1 the top, so the up button adds a step: 0 + 0.5 =
  // 0.5.
  node->subtypeButtonScrollRect->SetVerticalNormalizedPosition(0);
  node->snapUpButton->Click();
  EXPECT_NEAR(node->subtypeButtonScrollRect->verticalNormalizedPosition(), 0.5f, 1e-3);
  // The first click goes from 0.5 back to 0. The second would reach -0.5 and has to be held at 0.
  node->snapDownButton->Click();
  node->snapDownButton->Click();
  EXPECT_NEAR(node->subtypeButtonScrollRect->verticalNormalizedPosition(), 0.0f, 1e-3) << "no move below 0";

  // The step follows the field without refilling the column. With 5 buttons and 5 in view the
  // divisor is 5 - 5 = 0, so the step must be given as 0 and not divided out.
  node->maxSubtypeButtonInsideMask = 5;
  EXPECT_EQ(node->SnapSpeed(), 0);
  // More room than buttons makes the difference 5 - 8 = -3; taken as it is, the step would turn
  // the two snap buttons round.
  node->maxSubtypeButtonInsideMask = 8;
  EXPECT_EQ(node->SnapSpeed(), 0) << "never negative";
}

// The longest subtype names on the narrowest column the panels give (the shops', 124 wide) break
// only between words, as the view lays them out: a name cut inside a word ("Consumab-les") does not
// read.
TEST_F(ShowItemNodeTest, TheLongestSubtypeNamesStayWholeOnTheNarrowestColumnsTab) {
  auto* panel = Child("Shop", nullptr);
  auto* built = panel->AddComponent<ShowItemNode>();
  // Building the column also creates the prefab that is read below, so it comes first; placing
  // then gives the column its size before the tab's width is measured.
  built->BuildSubtypeColumn(panel->transform());
  built->PlaceSubtypeColumn({40, -190}, {124, 640});
  SubtypeMenuButton* tab = built->subtypeButtonPrefab.Get();
  ASSERT_NE(tab, nullptr);
  lv::engine::ui::Text* name = tab->nameText.Get();
  ASSERT_NE(name, nullptr);
  // The name fills the tab less its margin of 4 on each side.
  const float width = tab->GetComponent<lv::engine::RectTransform>()->sizeDelta().x - 8;
  // The first four names are one word and so may not break at all. Play furniture may break once,
  // at its space.
  for (const std::string text : {"Consumables", "Backgrounds", "Decorations", "Wallpapers", "Play furniture"}) {
    name->SetText(text);
    std::vector<std::string> words;
    std::istringstream split(text);
    for (std::string word; split >> word;) words.push_back(word);
    // The lines come from the same name text and at the width left inside the tab, so they break
    // where the label's own layout breaks.
    for (const std::string& line : lv::engine::render::LabelLines(*name, width)) {
      std::istringstream shown(line);
      for (std::string word; shown >> word;) {
        // Each piece of a line must be a whole word of the name. Play and furniture on two lines
        // pass; Consumab fails, because the list holds only Consumables.
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end())
            << text << " is cut inside a word: \"" << line << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace Lumaville
