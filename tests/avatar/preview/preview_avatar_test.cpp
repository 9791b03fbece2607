// The try-on preview on a panel avatar over the skin loader: items put on and taken off again, a
// slot the player wears nothing in, the hair colour both hair parts share, clearing per shop type,
// the action tab's pose, and the colour swatches.
#include <gtest/gtest.h>

#include "../avatar_fixture.hpp"
#include "../panel/picker_fixture.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/panel/avatar_color.hpp"
#include "avatar/panel/avatar_item_picker.hpp"
#include "avatar/panel/color_palette_button.hpp"
#include "avatar/preview/avatar_color_button_controller.hpp"
#include "avatar/preview/preview_avatar.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "data/default_animation.hpp"
#include "data/player_data_container.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "support/game/test_texts.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;
using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;
namespace sk = lv::engine::skeleton;

// A grid button whose record is set without drawing it.
class ProbeButton : public BaseUsableItemButton {
 public:
  // The record goes straight into the inherited field, so the button needs no images or labels to
  // be set up.
  void Bind(UsableItemButtonDataPtr data) { itemButtonData = std::move(data); }
};

// Builds the shared template skeleton with other animations: the single idle gives way to a front
// idle, a back idle and a clip named like the action item used in the tests below.
std::shared_ptr<const sk::SkeletonData> PanelSkeleton() {
  std::string json = ::Orvenic::Hollowmere::Avatar::TemplateJson();
  // This text must match the template JSON character for character. If it is not found, find
  // returns npos and replace throws.
  const std::string from = R"("animations":[{"name":"idle","duration":1}])";
  json.replace(json.find(from), from.size(),
               R"("animations":[{"name":"idle_front","duration":1},{"name":"idle_back","duration":1},{"name":"eca00001","duration":1}])");
  return sk::SkeletonData::Parse(json);
}

class PreviewAvatarTest : public ::Orvenic::Hollowmere::Avatar::LoaderFixture, protected PickerItems {
 protected:
  PreviewAvatarTest() {
    ::Orvenic::Hollowmere::Avatar::InstallIdleAnimations();
    for (const char* part : {"csh10001__", "csh10002__", "cht10001__", "cht10002__", "ahr10001__", "ahr10002__"}) Provide(part, 8);
    Wear("ahr10001_ff0000_");
    ui_ = AvatarTemplates::BuildUiAvatar(lv::engine::GameObject::Create("Panel"), PanelSkeleton());
    preview_.avatarUiManager = ui_;
    content_ = lv::engine::GameObject::Create("Content")->transform();
  }
  // The idle animations installed by the constructor are global and are reset here. The player's
  // look is dropped afterwards by the PickerItems destructor.
  ~PreviewAvatarTest() override { DefaultAnimation::ResetForTests(); }

  // The look has an upper garment but no hat, which the tests of an unworn slot depend on. An
  // empty hair id leaves the hair slot out altogether instead of storing an empty id. A new record
  // is made per call, so a look handed out earlier is not altered.
  static void Wear(const std::string& hairId) {
    auto look = std::make_shared<AvatarData>();
    look->info.gender = Gender::male;
    look->costumes.Set(ItemSubtype::upper, "csh10001__");
    if (!hairId.empty()) look->appearances.Set(ItemSubtype::hair, hairId);
    look->skin = "shd00001__";
    PlayerData::AvatarData = look;
  }
  // The refresh is started first, the equip data is filled from the player's look while it is
  // pending, and only then does the loop run until it completes. The result is taken after
  // completion.
  void Open(ShopType shop, bool equip = true, bool clearOnChange = true) {
    PreviewAvatarData data;
    data.ShopType = shop;
    data.ItemPicker = &picker_;
    data.ContentTransform = content_;
    data.IsEquip = equip;
    data.IsClearOnChangeSubtype = clearOnChange;
    preview_.SetComponent(data);
    auto refresh = preview_.RefreshPreviewAvatarAsync();
    preview_.AvatarEquipData().InitEquipItems();
    ASSERT_TRUE(RunUntilCompleted(refresh));
    refresh.GetResult();
  }
  // The grid of a category with a button per id under the content.
  void Grid(const CategoryData& category, const std::vector<std::string>& ids) {
    // The picker keeps its own list of records, and the probe buttons under the content get those
    // same records. A test can therefore check the selection through the picker. The callback does
    // nothing, so tapping a button does not try the item on by itself.
    picker_.SetPickerData(Raws(ids), category, [](const UsableItemButtonDataPtr&) {}, true, "", "", "");
    for (const auto& data : picker_.GetButtonData(false)) {
      lv::engine::GameObject::Create(data->ItemId, content_)->AddComponent<ProbeButton>()->Bind(data);
    }
  }
  // A tap on the grid's i-th button.
  void Press(std::size_t i) {
    // The pointer is copied before the call, so the record does not depend on the picker's list
    // while its handler runs. An index outside the grid throws.
    const UsableItemButtonDataPtr data = picker_.usableItemDatas.at(i);
    data->OnSelect(data);
  }
  // Changes to the look take effect over some frames, so the loop runs for 30 ticks before the
  // look is read. The result is a copy and stays the same when later steps change the avatar.
  AvatarDataV2 Shown() {
    Ticks(30);
    return *ui_->currentAvatarData();
  }
  // Returned by reference, so a check always sees the present tries and not a snapshot.
  const ShopAndExchange::AvatarEquipData::SubtypeItems& Tries() { return preview_.AvatarEquipData().NewEquipItemDict; }

  AvatarUiManager* ui_ = nullptr;
  lv::engine::Transform* content_ = nullptr;
  AvatarItemPicker picker_;
  Avatar::PreviewAvatar preview_;
};


// The return value tells whether the item is on after the call: true when it is put on, false when
// the same id is chosen again. With canDeselect that second call also removes the try.
TEST_F(PreviewAvatarTest, ChoosingAnItemAgainTakesItOffAndPutsThePlayersOwnItemBack) {
  Open(ShopType::CostumeShop);
  EXPECT_EQ(Shown().Upper, "csh10001__");
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("csh10002__", uppers, true));
  EXPECT_EQ(*Tries().Find(ItemSubtype::upper), "csh10002__");
  EXPECT_EQ(preview_.AvatarEquipData().GetEquipItemId(uppers), "csh10002__");
  EXPECT_EQ(Shown().Upper, "csh10002__");

  EXPECT_FALSE(preview_.GetIsEquipAndEquipItemByItemId("csh10002__", uppers, true));
  EXPECT_TRUE(Tries().empty());
  // With no try left, the equip data falls back to the start look for this slot; two steps earlier
  // the same call gave the tried csh10002__.
  EXPECT_EQ(preview_.AvatarEquipData().GetEquipItemId(uppers), "csh10001__");
  EXPECT_EQ(Shown().Upper, "csh10001__") << "the player's own item is back";

  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("csh10002__", uppers, true));
  EXPECT_FALSE(preview_.GetIsEquipAndEquipItemByItemId("csh10002__", uppers, false));
  EXPECT_EQ(*Tries().Find(ItemSubtype::upper), "csh10002__") << "without canDeselect the try stays";
}

// The avatar and the equip data differ here. The avatar must be given the explicit empty item
// cht00000__ to lose the hat, because a slot without a value would leave the tried one on show;
// the equip data goes back to an empty id.
TEST_F(PreviewAvatarTest, TakingOffATriedItemOfASlotThePlayerWearsNothingInShowsThatSlotsEmptyItem) {
  Open(ShopType::CostumeShop);
  ASSERT_FALSE(Shown().Hat.has_value());
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("cht10001__", hats, true));
  EXPECT_EQ(Shown().Hat, "cht10001__");
  EXPECT_FALSE(preview_.GetIsEquipAndEquipItemByItemId("cht10001__", hats, true));
  EXPECT_EQ(Shown().Hat, "cht00000__") << "the tried hat does not stay on show";
  EXPECT_TRUE(Tries().empty());
  EXPECT_EQ(preview_.AvatarEquipData().GetEquipItemId(hats), "") << "the whole look has no hat, as at the start";
}

TEST_F(PreviewAvatarTest, ASecondItemOfASlotDeselectsTheFirstItemsButtonAndReplacesTheTry) {
  Open(ShopType::CostumeShop);
  Grid(hats, {"cht10001__", "cht10002__"});
  // The tap selects the button in the picker and the calls below try the item on; the grid's empty
  // callback does not link the two. The first button has to be selected beforehand, or its
  // deselection could not be seen.
  Press(0);
  ASSERT_TRUE(picker_.selectStatusDict->at("cht10001__"));
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("cht10001__", hats, true));
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("cht10002__", hats, true));
  EXPECT_FALSE(picker_.selectStatusDict->at("cht10001__")) << "the first item's button is deselected";
  EXPECT_EQ(*Tries().Find(ItemSubtype::hat), "cht10002__");
  EXPECT_EQ(Tries().size(), 1u);
  EXPECT_EQ(Shown().Hat, "cht10002__");
}

TEST_F(PreviewAvatarTest, WithoutTryingOnChoosingAnItemChangesNothing) {
  // With trying on turned off, no try is stored, so the second call does not count as a repeat and
  // also returns true.
  Open(ShopType::CostumeShop, false);
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("cht10001__", hats, true));
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("cht10001__", hats, true));
  EXPECT_TRUE(Tries().empty());
  EXPECT_FALSE(Shown().Hat.has_value());
}

TEST_F(PreviewAvatarTest, BothHairPartsShareTheStartColourAndAChosenColour) {
  // The colour is the part between the underscores of the player's hair id: ahr10001_ff0000_ gives
  // ff0000.
  Open(ShopType::AppearanceShop);
  EXPECT_EQ(preview_.previewAvatarColor.CurrentHairColorId, "ff0000") << "from the start look's hair";
  picker_.SetPickerData(Raws({"ahr10002__"}), hair, [](const UsableItemButtonDataPtr&) {}, true, "", "", "");
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("ahr10002__", hair, true));
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("ahb10001__", hairback, true));
  // The ids passed in had no colour; the shared one is filled in, so ahr10002__ is stored as
  // ahr10002_ff0000_ and ahb10001__ as ahb10001_ff0000_.
  EXPECT_EQ(*Tries().Find(ItemSubtype::hair), "ahr10002_ff0000_");
  EXPECT_EQ(*Tries().Find(ItemSubtype::hairback), "ahb10001_ff0000_");
  EXPECT_FALSE(preview_.GetIsEquipAndEquipItemByItemId("ahr10002__", hair, true)) << "a coloured try is its grid id";
  // The hair was just taken off, so the same call puts it on again.
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("ahr10002__", hair, true));

  // Two characters do not make a colour code, and the current colour must survive such input.
  preview_.previewAvatarColor.OnSelectNewColor("12");
  EXPECT_EQ(preview_.previewAvatarColor.CurrentHairColorId, "ff0000") << "not a colour: ignored";
  // The colour part works through the preview's own record.
  PreviewAvatarData colours;
  colours.ShopType = ShopType::AppearanceShop;
  colours.ItemPicker = &picker_;
  colours.ContentTransform = content_;
  colours.ConfirmButtonObject = lv::engine::GameObject::Create("Buy");
  preview_.SetComponent(colours);
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("ahr10002__", hair, true));
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("ahb10001__", hairback, true));
  // The grid shows hair only, yet the new colour is written into both tries: ff0000 becomes 00ff00
  // in the hair id and in the back hair id.
  preview_.previewAvatarColor.OnSelectNewColor("00ff00");
  EXPECT_EQ(preview_.previewAvatarColor.CurrentHairColorId, "00ff00");
  EXPECT_EQ(*Tries().Find(ItemSubtype::hair), "ahr10002_00ff00_");
  EXPECT_EQ(*Tries().Find(ItemSubtype::hairback), "ahb10001_00ff00_") << "the other hair part follows";
}

// Two ways of having no colour are covered: a look without a hair slot, and a hair id with nothing
// between its underscores. Both must give an empty string.
TEST_F(PreviewAvatarTest, AStartLookWithoutHairGivesNoHairColour) {
  Wear("");
  Open(ShopType::AppearanceShop);
  EXPECT_EQ(preview_.previewAvatarColor.CurrentHairColorId, "");
  Wear("ahr10001__");
  preview_.Clear(hair);
  EXPECT_EQ(preview_.AvatarEquipData().GetCurrentHairColor(), "") << "a hair id without a colour part";
}

TEST_F(PreviewAvatarTest, ClearingEmptiesTheTriesAndRebuildsTheStartLookExceptInAnAppearanceShop) {
  struct Case {
    ShopType shop;
    const char* upperAfterClear;
  };
  // Both shop types empty the tries and the picker's selection; they differ in what the avatar
  // shows. The appearance shop leaves the tried csh10002__ on show, while the costume shop returns
  // to the player's csh10001__. The preview is shared by both cases, and Open at the top brings
  // back the start look for the second.
  for (const Case& c : {Case{ShopType::AppearanceShop, "csh10002__"}, Case{ShopType::CostumeShop, "csh10001__"}}) {
    Open(c.shop);
    Grid(uppers, {"csh10002__"});
    EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("csh10002__", uppers, true));
    EXPECT_EQ(Shown().Upper, "csh10002__");
    // Selecting the button first makes the check after Clear meaningful: the state has to go from
    // true to false.
    Press(0);
    preview_.Clear(uppers);
    EXPECT_TRUE(Tries().empty());
    EXPECT_FALSE(picker_.selectStatusDict->at("csh10002__")) << "the picker forgets the tried item";
    EXPECT_EQ(Shown().Upper, c.upperAfterClear) << static_cast<int>(c.shop);
  }
}

TEST_F(PreviewAvatarTest, TheActionTabPutsTheDefaultIdleBackEvenWithoutClearingTheTries) {
  // The last argument turns off clearing on a change of tab, so the hat tried on below has to
  // outlast both tab changes.
  Open(ShopType::CostumeShop, true, false);
  EXPECT_TRUE(preview_.GetIsEquipAndEquipItemByItemId("cht10001__", hats, true));
  // The clip is named by the master id: item eca00001__ plays eca00001, which the panel skeleton
  // above provides.
  auto action = Raw("eca00001__");
  preview_.SetAction(*action);
  EXPECT_EQ(ui_->CurrentAnimationName(), "eca00001");
  // Leaving the action subtype resets the pose regardless of the clearing setting; the hat tab
  // further down changes nothing.
  preview_.ClearOnChangeSybtupe(CategoryData(ItemCategory::avatar, ItemType::chat, ItemSubtype::action));
  EXPECT_EQ(ui_->CurrentAnimationName(), "idle_front");
  EXPECT_EQ(Tries().size(), 1u) << "the tries stay";
  preview_.ClearOnChangeSybtupe(hats);
  EXPECT_EQ(Tries().size(), 1u);
}

TEST_F(PreviewAvatarTest, TheColourButtonWithNothingToColourShowsNoItemSelectedAndOpensNothing) {
  lv::test::UseTexts({{"no_item_select", "No item selected"}});
  auto* root = lv::engine::GameObject::Create("Colours");
  auto* colour = root->AddComponent<AvatarColor>();
  colour->colorButton = lv::engine::GameObject::Create("ColourButton", root->transform())->AddComponent<lv::engine::ui::Button>();
  colour->colorPalettePanel = lv::engine::GameObject::Create("Palette", root->transform());
  colour->colorPalettePanel->SetActive(false);
  // The colour part is attached before SetComponent, and the click below relies on that wiring.
  preview_.previewAvatarColor.avatarColor = colour;
  PreviewAvatarData data;
  data.ShopType = ShopType::AppearanceShop;
  data.ItemPicker = &picker_;
  data.ConfirmButtonObject = lv::engine::GameObject::Create("Buy");
  preview_.SetComponent(data);
  // The grid has an item but no selected one, as the given id is empty and GetButtonData is not
  // asked to select the first entry. That is the state with nothing to colour.
  picker_.SetPickerData(Raws({"ahb10001__"}), hairback, [](const UsableItemButtonDataPtr&) {}, true, "", "", "");
  // The list of notices is shared, so the test compares its growth by one instead of expecting it
  // to hold a single entry.
  const std::size_t before = NavigatorState::Notices().size();
  colour->colorButton->Click();
  ASSERT_EQ(NavigatorState::Notices().size(), before + 1);
  EXPECT_EQ(NavigatorState::Notices().back().text, "No item selected");
  EXPECT_FALSE(colour->IsActive());
  lv::test::ResetTexts();
}

TEST_F(PreviewAvatarTest, AFaceEmoteShowsOverTheFaceUntilTheEmoteTabIsLeft) {
  Open(ShopType::CostumeShop, true, false);
  auto* face = lv::engine::GameObject::Create("FaceLayer")->transform();
  auto* graphic = lv::engine::GameObject::Create("Face", face)->AddComponent<sk::SkeletonGraphic>();
  graphic->Initialize(PanelSkeleton());
  // The face graphic starts hidden, so being active after SetFaceEmotion is the work of that call.
  graphic->gameObject()->SetActive(false);
  preview_.faceEmotionGraphic = graphic;
  preview_.SetFaceEmotion(*Raw("eca00001__"));
  EXPECT_TRUE(graphic->gameObject()->activeSelf());
  // Track 0 has no entry while nothing plays, hence the assertion before the name is read.
  ASSERT_NE(graphic->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(graphic->state()->GetCurrent(0)->animationName, "eca00001");
  preview_.ClearOnChangeSybtupe(CategoryData(ItemCategory::avatar, ItemType::chat, ItemSubtype::emoticon));
  EXPECT_FALSE(graphic->gameObject()->activeSelf());
}

TEST_F(PreviewAvatarTest, PressingTheSameSwatchTwiceSelectsItsColourOnce) {
  // The template has to be registered before the controller builds its swatches; the test takes it
  // out of the registry again at the end.
  Avatar::AvatarColorButtonController::RegisterTemplate();
  auto& palettes = GameDatabase::Instance().PlayerDataContainer();
  PlayerDataContainer::PaletteList list;
  for (const char* code : {"ff0000", "00ff00", "0000ff"}) {
    ColorPalettetData entry;
    entry.code = code;
    entry.type = ItemType::appearance;
    entry.colorPaletteType = ColorPalettetType::Default;
    list.push_back(std::make_shared<const ColorPalettetData>(entry));
  }
  palettes.SplitColorPalettetType(list);
  std::vector<std::string> chosen;
  Avatar::AvatarColorButtonController swatches(content_, [&](const std::string& code) { chosen.push_back(code); });
  // Set before the swatches are made, because the ring of the current colour is drawn as they are
  // created.
  swatches.CurrentColorCode = "ff0000";
  swatches.CreateNewColorPaletteButtons(*Raw("ahr10001__"), ItemType::appearance);
  ASSERT_EQ(swatches.colorPaletteButtons.size(), 3u);
  // The swatch is looked up anew by index on each call, so the lambda shows the ring as it is now
  // and can be used after every click.
  auto ring = [&](int i) { return swatches.colorPaletteButtons[i]->roundColorImage->color(); };
  EXPECT_EQ(ring(0), ColorPaletteButton::kSelectedRing) << "the current colour is ringed";
  EXPECT_EQ(ring(1), ColorPaletteButton::kRing);
  // Only the first of the two clicks is reported, since by the second one 00ff00 is already
  // current. Going back to ff0000 is a change again and is reported.
  swatches.colorPaletteButtons[1]->button->Click();
  swatches.colorPaletteButtons[1]->button->Click();
  EXPECT_EQ(chosen, (std::vector<std::string>{"00ff00"}));
  EXPECT_EQ(ring(0), ColorPaletteButton::kRing);
  EXPECT_EQ(ring(1), ColorPaletteButton::kSelectedRing);
  swatches.colorPaletteButtons[0]->button->Click();
  EXPECT_EQ(chosen, (std::vector<std::string>{"00ff00", "ff0000"}));

  // The palettes above were entered for appearance items only, so asking for costume finds none
  // and must also clear the three swatches already there.
  swatches.CreateNewColorPaletteButtons(*Raw("ahr10001__"), ItemType::costume);
  EXPECT_TRUE(swatches.colorPaletteButtons.empty()) << "no palette for the type: the old swatches went back";
  // The palette store belongs to the shared database; it is emptied so that later tests do not
  // find these colours.
  palettes.SplitColorPalettetType({});
  lv::engine::PrefabRegistry::Unregister(Avatar::AvatarColorButtonController::ColorPaletteButtonTemplate);
}

class AvatarColorTest : public lv::test::EngineFixture {
 protected:
  // The component is put together by hand from a palette, an overlay and a confirm button. The
  // palette starts closed, so the first update in the test is the one that opens it.
  AvatarColorTest() {
    auto* root = lv::engine::GameObject::Create("AvatarColor");
    color_ = root->AddComponent<AvatarColor>();
    color_->colorPalettePanel = lv::engine::GameObject::Create("Palette", root->transform());
    color_->overlayButton = lv::engine::GameObject::Create("Overlay", root->transform())->AddComponent<lv::engine::ui::Button>();
    color_->confirmButton = lv::engine::GameObject::Create("Confirm", root->transform())->AddComponent<lv::engine::ui::Button>();
    color_->colorPalettePanel->SetActive(false);
  }
  AvatarColor* color_ = nullptr;
};

TEST_F(AvatarColorTest, ThePaletteTogglesAndASkinPaletteWithoutOverlayStaysOpen) {
  std::vector<bool> told;
  // The callback gathers the reported open states in order, and the final false runs the palette
  // without its overlay.
  color_->SetComponent([&](bool open) { told.push_back(open); }, nullptr, nullptr, false);
  RawItemData item;
  const CategoryData hairTab(ItemCategory::avatar, ItemType::appearance, ItemSubtype::hair);
  const CategoryData skinTab(ItemCategory::avatar, ItemType::skin, ItemSubtype::head);
  color_->UpdateColorPanel(hairTab, item, "ff0000");
  EXPECT_TRUE(color_->IsActive());
  EXPECT_FALSE(color_->confirmButton->gameObject()->activeSelf()) << "hidden while the palette is open";
  color_->UpdateColorPanel(hairTab, item, "ff0000");
  EXPECT_FALSE(color_->IsActive());
  EXPECT_TRUE(color_->confirmButton->gameObject()->activeSelf());

  // The same call made twice closes a hair palette but leaves a skin palette open. The second skin
  // call reports nothing either, which is why the list has three entries for four calls.
  color_->UpdateColorPanel(skinTab, item, "fff6ed");
  EXPECT_TRUE(color_->IsActive());
  color_->UpdateColorPanel(skinTab, item, "fff6ed");
  EXPECT_TRUE(color_->IsActive()) << "an open skin palette without overlay stays open";
  EXPECT_EQ(told, (std::vector<bool>{true, false, true}));

  // The overlay is switched on by hand, as the component was set up without it. Its click closes
  // even the skin palette and reports the closing.
  color_->overlayButton->gameObject()->SetActive(true);
  color_->overlayButton->Click();
  EXPECT_FALSE(color_->IsActive()) << "the overlay closes it";
  EXPECT_EQ(told.back(), false);
}

}  // namespace
}  // namespace Lumaville::test
