// The profile's value popup over the world's templates: the grid of value mode writing into the
// caller's own dictionary, the wheels of snap mode one value tall each, a record of an unknown kind
// confirming as a cancel, a template that does not resolve, and the option list of the action
// buttons.
#include "social/profile/selection_popup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scroll_snap.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "profile_content_fixture.hpp"
#include "social/profile/selection_node.hpp"
#include "support/game/test_texts.hpp"
#include "content/pin_asset.hpp"

namespace Lumaville::profile_test {
namespace {

using Profile::BaseSelectionComponent;
using Profile::SelectionKeys;
using Profile::SelectionLocalize;
using Profile::SelectionNode;
using Profile::SelectionNodes;
using Profile::SelectionPopup;
using Profile::SelectionPopupData;
using Profile::SelectionSnap;
using Profile::SelectionValue;
using Profile::SelectionValues;

// Opens the popup from its template under a root of its own and collects what it reports. Record
// prepares the data with callbacks that fill confirmed and count cancels, the test adds values and
// current keys, and Open initialises the popup with them. The callbacks do not close the popup, so
// a test can press several of its buttons in a row.
class SelectionPopupTest : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    lv::test::UseTexts(lv::test::MarkedTexts({"female", "male", "gay"}, "T:"));
    // The prefix "P:" tells a text of the Profile table from a general one marked "T:". The same
    // table is set for English and Thai, so the expected texts hold under either language. "March"
    // has no entry, which the wheel test relies on.
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, LocalizationType::Profile,
                                 lv::test::MarkedTexts({"BloodType_Profile", "January", "February"}, "P:"));
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, LocalizationType::Profile,
                                 lv::test::MarkedTexts({"BloodType_Profile", "January", "February"}, "P:"));
  }
  void TearDown() override {
    // The popup lives under root, so it is disposed before root is destroyed. It is null in a test
    // that makes no popup or has dropped it.
    if (popup) popup->Dispose();
    if (root) lv::engine::Object::DestroyImmediate(root);
    lv::test::ResetTexts();
    ProfileContentFixture::TearDown();
  }

  // A popup from the world's template, initialised with the record.
  void Open(std::shared_ptr<SelectionPopupData> data) {
    root = lv::engine::GameObject::Create("Profile");
    root->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({1080, 1920});
    auto loader = Await(Orvenic::Hollowmere::Addressable::InstantiateAsset<SelectionPopup>::LoadLocationAsync(
        "Profile_SelectionPopup"));
    ASSERT_TRUE(loader && loader->IsValid());
    // Held as an untyped pointer until the fixture itself goes, which is after TearDown, so the
    // loader outlives the popup made from it.
    loaders.push_back(loader);
    popup = Await(loader->InstantiateAsync(root->transform()));
    ASSERT_NE(popup, nullptr);
    auto init = popup->Initialize(data);
    ASSERT_TRUE(Completed(init));
    // Brings out an exception held by the finished initialisation, which would otherwise pass
    // unseen here.
    init.GetResult();
  }
  std::shared_ptr<SelectionPopupData> Record(BaseSelectionComponent::SelectionType type) {
    auto data = std::make_shared<SelectionPopupData>();
    data->Type = type;
    // Keeps the pointer itself and not a copy of the keys, so a test can tell the caller's own
    // dictionary from a new one.
    data->OnConfirm = [this](std::shared_ptr<SelectionKeys> keys) { confirmed.push_back(std::move(keys)); };
    data->OnCancel = [this] { ++cancels; };
    return data;
  }
  // Gives null when the popup built the other kind of component or none, so the tests check the
  // result before using it.
  SelectionValue* Value() const { return dynamic_cast<SelectionValue*>(popup->selectionComponent.Get()); }
  SelectionSnap* Snap() const { return dynamic_cast<SelectionSnap*>(popup->selectionComponent.Get()); }
  // Collects every selected node in grid order, so that a missing mark and a second mark both show
  // up in a comparison.
  static std::vector<std::string> Marked(const SelectionValue& value) {
    std::vector<std::string> marked;
    for (const auto& node : value.Nodes()) {
      if (node->IsSelected()) marked.push_back(node->valueText->text());
    }
    return marked;
  }

  lv::engine::GameObject* root = nullptr;
  SelectionPopup* popup = nullptr;
  std::vector<std::shared_ptr<void>> loaders;
  std::vector<std::shared_ptr<SelectionKeys>> confirmed;
  int cancels = 0;
};

TEST_F(SelectionPopupTest, ValueModeShowsTheFirstKeysValuesAndWritesTheTapIntoTheCallersDictionary) {
  auto data = Record(BaseSelectionComponent::SelectionType::Value);
  data->Headerkey = "BloodType_Profile";
  data->Values = std::make_shared<SelectionValues>();
  data->Values->Set("value", {"female", "male", "gay"});
  // A second entry that must neither appear in the grid nor change on confirm.
  data->Values->Set("other", {"x", "y"});
  data->CurrentSelectKeys = std::make_shared<SelectionKeys>();
  data->CurrentSelectKeys->Set("value", "male");
  data->CurrentSelectKeys->Set("other", "x");
  // The format takes the raw value, not the localized text: "female" is shown as "T:female" but
  // its icon is "icon_gender_female".
  data->IconFormat = "icon_gender_{0}";
  data->IsSetLocalizeValues = std::make_shared<SelectionLocalize>();
  data->IsSetLocalizeValues->Set("value", true);
  Open(data);

  EXPECT_EQ(popup->headerText->text(), "P:BloodType_Profile");
  SelectionValue* value = Value();
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(value->Nodes().size(), 3u) << "only the first entry's values";
  std::vector<std::string> texts, icons;
  for (const auto& node : value->Nodes()) {
    texts.push_back(node->valueText->text());
    icons.push_back(node->iconImage->sprite());
    EXPECT_TRUE(node->iconImage->enabled());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"T:female", "T:male", "T:gay"}));
  EXPECT_EQ(icons, (std::vector<std::string>{"icon_gender_female", "icon_gender_male", "icon_gender_gay"}));
  EXPECT_EQ(Marked(*value), (std::vector<std::string>{"T:male"}));
  // The size comes out as 740 / 5 = 148 wide and 470 / 2 = 235 high. Only three values are
  // offered, so the cells are not stretched to the number of nodes.
  const lv::engine::Vector2 cell = value->gridLayoutGroup->cellSize();
  EXPECT_FLOAT_EQ(cell[0], (800.f - 20 - 40) / 5) << "five columns fill the view";
  EXPECT_FLOAT_EQ(cell[1], (500.f - 20 - 10) / 2) << "two rows fill the view";

  value->Nodes()[2]->Button->Click();
  EXPECT_EQ(Marked(*value), (std::vector<std::string>{"T:gay"}));
  value->Nodes()[2]->Button->Click();  // the selected one again changes nothing
  EXPECT_EQ(Marked(*value), (std::vector<std::string>{"T:gay"}));
  popup->confirmButton->Click();
  ASSERT_EQ(confirmed.size(), 1u);
  // Comparing shared pointers compares addresses, so this shows the same object and not merely
  // equal contents.
  EXPECT_EQ(confirmed[0], data->CurrentSelectKeys) << "the caller's own dictionary";
  EXPECT_EQ(*data->CurrentSelectKeys->Find("value"), "gay");
  EXPECT_EQ(*data->CurrentSelectKeys->Find("other"), "x") << "only the first key is written";
  EXPECT_EQ(cancels, 0);
  // The cancel and the close button lead to the same callback, hence two cancels, and neither adds
  // to confirmed.
  popup->cancelButton->Click();
  popup->closeButton->Click();
  EXPECT_EQ(cancels, 2);
}

TEST_F(SelectionPopupTest, ValueModeWithACurrentValueNotOfferedMarksNothingAndConfirmsUnchanged) {
  auto data = Record(BaseSelectionComponent::SelectionType::Value);
  data->Values = std::make_shared<SelectionValues>();
  data->Values->Set("value", {"female", "male"});
  data->CurrentSelectKeys = std::make_shared<SelectionKeys>();
  // The value is missing from the offered list, so no node can match it; the confirm has to hand
  // it back instead of falling to the first node.
  data->CurrentSelectKeys->Set("value", "robot");
  data->IconFormat = "icon_gender_{0}";
  data->IsSetLocalizeValues = std::make_shared<SelectionLocalize>();
  // The text table does have "female", so the bare label below shows that this flag turned the
  // lookup off.
  data->IsSetLocalizeValues->Set("value", false);
  Open(data);

  ASSERT_NE(Value(), nullptr);
  EXPECT_TRUE(Marked(*Value()).empty());
  EXPECT_EQ(Value()->Nodes()[0]->valueText->text(), "female") << "values shown as they are";
  popup->OnConfirm();
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0], data->CurrentSelectKeys);
  EXPECT_EQ(*confirmed[0]->Find("value"), "robot");
}

// In this mode the choice is read from the wheels' positions at the confirm. Each wheel belongs to
// one key of the values, and the result is built anew from the value at each wheel's index.
TEST_F(SelectionPopupTest, SnapModeMakesOneWheelPerKeyOneValueTallAndConfirmsTheValuesInView) {
  auto data = Record(BaseSelectionComponent::SelectionType::Snap);
  data->Values = std::make_shared<SelectionValues>();
  data->Values->Set("Day", {"1", "2", "3", "4"});
  data->Values->Set("Month", {"January", "February", "March"});
  data->CurrentSelectKeys = std::make_shared<SelectionKeys>();
  // "3" is the third of the day values, so its wheel has to start at index 2.
  data->CurrentSelectKeys->Set("Day", "3");
  data->CurrentSelectKeys->Set("Month", "Smarch");  // not offered: the wheel's previous start
  data->IsSetLocalizeValues = std::make_shared<SelectionLocalize>();
  data->IsSetLocalizeValues->Set("Day", false);
  // The flag works per key: the days stay as they are while the months go through the Profile
  // table.
  data->IsSetLocalizeValues->Set("Month", true);
  Open(data);

  SelectionSnap* snap = Snap();
  ASSERT_NE(snap, nullptr);
  ASSERT_EQ(snap->scrolls.size(), 2u);
  std::vector<std::string> months;
  for (const auto& cell : snap->nodes["Month"]) months.push_back(cell->text());
  EXPECT_EQ(months, (std::vector<std::string>{"P:January", "P:February", "March"})) << "a missing key shown bare";
  EXPECT_EQ(snap->nodes["Day"].size(), 4u);
  EXPECT_EQ(snap->nodes["Day"][2]->text(), "3");
  for (const auto& [key, scroll] : snap->scrolls) {
    // A cell as large as the view leaves exactly one value visible, so the wheel's current index
    // is the choice the player sees.
    const lv::engine::Rect view = scroll->rectTransform()->rect();
    const lv::engine::Vector2 cell = scroll->Content()->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>()->cellSize();
    EXPECT_FLOAT_EQ(cell[0], view.width) << key;
    EXPECT_FLOAT_EQ(cell[1], view.height) << key;
  }
  Ticks(3);  // the wheels' own first refresh keeps the start they were given
  EXPECT_EQ(snap->scrolls.At("Day")->CurrentIndex(), 2);
  EXPECT_EQ(snap->scrolls.At("Month")->CurrentIndex(), 0);

  // Only the month wheel moves, to index 1. The day must keep index 2 from its start, which gives
  // "3" and "February" on confirm.
  snap->scrolls.At("Month")->MoveToIndex(1);
  popup->OnConfirm();
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_NE(confirmed[0], data->CurrentSelectKeys) << "a new dictionary";
  // Copied into a vector so that the order of the keys is compared too. The values are the raw
  // ones, "February" and not "P:February".
  std::vector<std::pair<std::string, std::string>> chosen(confirmed[0]->begin(), confirmed[0]->end());
  EXPECT_EQ(chosen, (std::vector<std::pair<std::string, std::string>>{{"Day", "3"}, {"Month", "February"}}));
  EXPECT_EQ(*data->CurrentSelectKeys->Find("Month"), "Smarch") << "the caller's record is not written";
}

TEST_F(SelectionPopupTest, ARecordOfAnUnknownKindBuildsNothingAndConfirmsAsACancel) {
  // The number 2 matches neither Value nor Snap, so the popup initialises without a component and
  // its container stays empty.
  auto data = Record(static_cast<BaseSelectionComponent::SelectionType>(2));
  data->Values = std::make_shared<SelectionValues>();
  data->Values->Set("value", {"a"});
  Open(data);
  EXPECT_EQ(popup->selectionComponent.Get(), nullptr);
  EXPECT_EQ(popup->container->childCount(), 0);
  // With no component there are no keys to hand over, so the confirm button ends in OnCancel.
  popup->confirmButton->Click();
  EXPECT_TRUE(confirmed.empty());
  EXPECT_EQ(cancels, 1);
}

TEST_F(SelectionPopupTest, AComponentTemplateThatMakesNothingFaultsTheInitialisation) {
  root = lv::engine::GameObject::Create("Profile");
  // Made bare with just a container, not through Open, so the failure that is reached is the one
  // of the value component's template.
  popup = root->AddComponent<SelectionPopup>();
  popup->container = root->transform();
  auto data = Record(BaseSelectionComponent::SelectionType::Value);
  data->Values = std::make_shared<SelectionValues>();
  data->Values->Set("value", {"a"});
  // Without this registration the path of the value component gives no object, which the
  // initialisation has to report as an exception.
  lv::engine::PrefabRegistry::Unregister(SelectionPopup::ProfileSelectionValuePath);
  ASSERT_THROW(
      {
        auto init = popup->Initialize(data);
        ASSERT_TRUE(Completed(init));
        init.GetResult();
      },
      std::exception);
  // Cleared so that TearDown does not dispose a popup whose initialisation failed; destroying root
  // still removes it.
  popup = nullptr;
}

TEST_F(SelectionPopupTest, TheOptionListMakesNodesAndTogglesBackToItsFirstState) {
  root = lv::engine::GameObject::Create("Menu");
  root->AddComponent<lv::engine::RectTransform>();
  auto* list = root->AddComponent<SelectionNodes>();
  auto* panel = lv::engine::GameObject::Create("Panel", root->transform());
  panel->AddComponent<lv::engine::RectTransform>();
  auto* animation = panel->AddComponent<lv::engine::UIAnimation>();
  // With no duration a toggle has its full effect at once, so the checks after it need no ticks.
  animation->duration = 0;
  // The hidden panel is the first state that the second toggle has to restore.
  panel->SetActive(false);
  list->selectionAnimate = animation;
  list->nodeContainer = panel->transform();
  Await(list->InitializeAsync());

  int taps = 0;
  // The name goes through the general texts, so "male" is shown as "T:male".
  SelectionNode* named = Await(list->CreateNewNode([&taps] { ++taps; }, "male"));
  SelectionNode* bare = Await(list->CreateNewNode(nullptr, ""));
  ASSERT_NE(named, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(named->valueText->text(), "T:male");
  EXPECT_EQ(bare->valueText->text(), "") << "the template's text";
  EXPECT_EQ(list->selectionNodes.size(), 2u);
  // Adds to the listener given at creation instead of replacing it. One click therefore gives 1 +
  // 10 = 11, where a replacement would give 10.
  named->SetListener([&taps] { taps += 10; });

  EXPECT_FALSE(list->IsShow());
  list->ToggleShowNode();
  EXPECT_TRUE(list->IsShow());
  EXPECT_TRUE(panel->activeSelf());
  named->Button->Click();
  // This node was made with a null listener, so its click must neither fail nor change the sum.
  bare->Button->Click();
  EXPECT_EQ(taps, 11) << "listeners add up; a missing one is not called";
  list->ToggleShowNode();
  EXPECT_FALSE(list->IsShow());
  EXPECT_FALSE(panel->activeSelf());

  named->SetColorIcon(lv::engine::Color::red());
  EXPECT_EQ(named->iconImage->color(), lv::engine::Color::red());
  EXPECT_TRUE(named->iconImage->enabled());
  list->Dispose();
  EXPECT_TRUE(list->selectionNodes.empty());
}

}  // namespace
}  // namespace Lumaville::profile_test
