/*
 * Builds a drop-down with a caption label and icon, then drives it through its setters and through
 * taps on its open list. The fixture's log receives a line for each onValueChanged call, so a
 * missing line is as much a result as a present one. Opening creates a list with one item per
 * option; choosing an item or tapping the blocker closes it, and the list object goes away with
 * the frame. CountingDropdown overrides the two creation hooks to show that derived classes can
 * shape the items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

// A drop-down whose items cannot be selected and are counted as they are made.
class CountingDropdown : public Cloneable<CountingDropdown, Dropdown> {
 public:
  // Items made for the latest list, whereas listsCreated keeps growing over the object's life.
  int createdCount = 0;
  int listsCreated = 0;

 protected:
  GameObject* CreateDropdownList(GameObject* templateObject) override {
    ++listsCreated;
    // Has to be reset before the items of the new list are made; otherwise a second opening with
    // four options would read 8.
    createdCount = 0;
    return Dropdown::CreateDropdownList(templateObject);
  }
  DropdownItem* CreateItem(DropdownItem* itemTemplate) override {
    DropdownItem* item = Dropdown::CreateItem(itemTemplate);
    // The base class builds the item first, so its toggle can be changed here. An item may be null
    // or have no toggle, and it is counted in either case.
    if (item && item->toggle()) item->toggle()->SetInteractable(false);
    ++createdCount;
    return item;
  }
};

class Dropdowns : public test::UiFixture {
 protected:
  // A template so that a test can put a derived drop-down on the same widgets. No list template is
  // set here, and the list opens without one.
  template <class T = Dropdown>
  T* Make() {
    auto* background = ImageBox("Dropdown", root, 100, 300, 300, 40);
    auto* d = background->gameObject()->AddComponent<T>();
    caption = Box("Label", background->transform(), 0, 0, 260, 40)->gameObject()->AddComponent<Text>();
    captionIcon = ImageBox("Icon", background->transform(), 260, 0, 40, 40);
    // The caption widgets are attached before a test adds options, so the first AddOptions already
    // shows in them.
    d->SetCaptionText(caption);
    d->SetCaptionImage(captionIcon);
    d->onValueChanged.AddListener([this](int v) { log.push_back("value " + std::to_string(v)); });
    return d;
  }

  Text* caption = nullptr;
  Image* captionIcon = nullptr;
};

TEST_F(Dropdowns, TheValueIsClampedAndTheCaptionShowsTheSelectedOption) {
  Dropdown* d = Make();
  // Filling an empty drop-down selects option 0 without an event: the log checked below starts
  // with "value 1".
  d->AddOptions(std::vector<Dropdown::OptionData>{{"Sword", "icons[sword]"}, {"Shield", ""}, {"Bow", "icons[bow]"}});
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(caption->text(), "Sword");
  EXPECT_EQ(captionIcon->sprite(), "icons[sword]");
  EXPECT_TRUE(captionIcon->enabled());

  d->SetValue(1);
  EXPECT_EQ(caption->text(), "Shield");
  EXPECT_FALSE(captionIcon->enabled()) << "an option without an image hides the caption image";
  // With three options the last index is 2, so 9 becomes 2 and -4 becomes 0. The listener is given
  // the clamped value.
  d->SetValue(9);
  EXPECT_EQ(d->value(), 2);
  d->SetValue(-4);
  EXPECT_EQ(d->value(), 0);
  // Already 0, so this adds no fourth line to the log.
  d->SetValue(0);
  EXPECT_EQ(log, (test::Lines{"value 1", "value 2", "value 0"}));

  // Replacing the options refreshes the caption.
  std::vector<Dropdown::OptionData> options = d->options();
  // This edits a copy of the options; the drop-down sees the new text once SetOptions hands the
  // copy back.
  options[0].text = "Great Sword";
  d->SetOptions(options);
  EXPECT_EQ(caption->text(), "Great Sword");

  d->SetValueWithoutNotify(2);
  EXPECT_EQ(caption->text(), "Bow");
  d->ClearOptions();
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(caption->text(), "");
  EXPECT_FALSE(captionIcon->enabled());
  EXPECT_EQ(log.size(), 3u) << "no event without notification or for clearing";

  d->AddOptions(std::vector<std::string>{"a", "b"});
  d->SetValue(1);
  // The value was 1, but a single option leaves 0 as the one valid index.
  d->SetOptions({{"only", ""}});
  EXPECT_EQ(d->value(), 0) << "fewer options clamp the value";
  EXPECT_EQ(caption->text(), "only");
}

TEST_F(Dropdowns, TheOpenListHasAnItemPerOptionAndATapSelectsAndCloses) {
  Dropdown* d = Make();
  d->AddOptions(std::vector<std::string>{"Red", "Green", "Blue"});
  // Chosen before opening so that the list has an item to show as selected; the event it raises is
  // then cleared from the log.
  d->SetValue(1);
  log.clear();
  EXPECT_EQ(events->ClickObject(d->gameObject()).Get(), d->gameObject());
  ASSERT_TRUE(d->IsExpanded());
  const std::vector<DropdownItem*> items = d->items();
  ASSERT_EQ(items.size(), 3u);
  std::vector<std::string> names, labels;
  for (DropdownItem* item : items) {
    names.push_back(item->gameObject()->name());
    labels.push_back(item->text()->text());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Item 0: Red", "Item 1: Green", "Item 2: Blue"}));
  EXPECT_EQ(labels, (std::vector<std::string>{"Red", "Green", "Blue"}));
  EXPECT_TRUE(items[1]->toggle()->isOn());
  EXPECT_FALSE(items[0]->toggle()->isOn());
  // The labels must belong to the items themselves: if they shared one Text, all three would show
  // the same option.
  EXPECT_NE(items[0]->text(), items[1]->text()) << "each item has its own label";
  EXPECT_TRUE(items[0]->text()->transform()->IsChildOf(items[0]->transform()));
  EXPECT_TRUE(d->list()->activeInHierarchy());

  // The list is drawn above everything: tapping the third item selects Blue.
  ImageBox("Cover", root, 0, 0, 1000, 500);
  // Cover was created after the list and spans the whole area, so it would take this tap if
  // creation order decided what lies on top.
  EXPECT_EQ(events->ClickObject(items[2]->gameObject()).Get(), items[2]->gameObject());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(caption->text(), "Blue");
  // Closed at once for the caller, while the list object stays until the Tick below.
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(log, (test::Lines{"value 2"}));
  Tick();
  EXPECT_EQ(d->transform()->Find("Dropdown List"), nullptr) << "the list is gone at the end of the frame";
}

TEST_F(Dropdowns, TappingOutsideTheListClosesItWithoutAChange) {
  Dropdown* d = Make();
  d->AddOptions(std::vector<std::string>{"a", "b"});
  ASSERT_TRUE(d->Show());
  GameObject* blocker = d->blocker();
  ASSERT_NE(blocker, nullptr);
  // x 900 is far from the drop-down, which spans 100 to 400. The blocker receives the tap, and
  // that closes the list.
  EXPECT_EQ(events->Click({900, 50}).Get(), blocker);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(d->value(), 0);

  d->SetInteractable(false);
  EXPECT_FALSE(d->Show());
  EXPECT_FALSE(d->IsExpanded());
}

TEST_F(Dropdowns, DerivedDropdownsShapeTheirItemsThroughTheHooks) {
  // Four options mean four calls of CreateItem for one list, with indices in option order.
  auto* d = Make<CountingDropdown>();
  d->AddOptions(std::vector<std::string>{"Haste", "Shield", "Regen", "Focus"});
  ASSERT_TRUE(d->Show());
  EXPECT_EQ(d->listsCreated, 1);
  EXPECT_EQ(d->createdCount, 4);
  std::vector<int> indices;
  for (DropdownItem* item : d->items()) indices.push_back(item->index());
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));

  // Its items are not selectable: a tap changes nothing and the list stays open.
  events->ClickObject(d->items()[2]->gameObject());
  EXPECT_EQ(d->value(), 0);
  EXPECT_TRUE(d->IsExpanded());
  d->Hide();
  // Lets the frame remove the hidden list before another is opened.
  Tick();
  ASSERT_TRUE(d->Show());
  EXPECT_EQ(d->listsCreated, 2);
  EXPECT_EQ(d->createdCount, 4) << "counted again from zero for the new list";
}

TEST_F(Dropdowns, ATemplateWithoutAnItemIsAnError) {
  Dropdown* d = Make();
  d->AddOptions(std::vector<std::string>{"a"});
  RectTransform* bare = Box("Template", d->transform(), 0, 0, 100, 100);
  d->SetTemplate(bare);
  // Must exist before Show, because the message is logged during that call.
  test::LogCapture capture;
  EXPECT_FALSE(d->Show());
  EXPECT_TRUE(capture.Contains("the template has no item"));
  EXPECT_FALSE(d->IsExpanded());
}

}  // namespace
}  // namespace lv::engine::ui
