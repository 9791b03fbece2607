// The item list of character creation on its screen, over a panel avatar and the skin loader: the
// offered parts by type and gender in file order (unknown ids and other types skipped), the tabs of
// each kind and gender, choices tried on the preview (a costume can be taken off again, a hair
// cannot), the skin tab's palette that leaves the name field and the gender button usable, the
// colour palette of a part that locks them, and a gender change that discards the choices.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../avatar_fixture.hpp"
#include "../panel/picker_fixture.hpp"
#include "content/sprite_loader.hpp"
#include "support/game/local_save_store.hpp"
#include "support/world_content.hpp"
#include "support/temp_data_dir.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/creation/create_character_panel.hpp"
#include "avatar/panel/color_palette_button.hpp"
#include "avatar/preview/avatar_color_button_controller.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/memory_text_assets.hpp"
#include "data/player_data_container.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::test {
namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarTemplates;
using CreateCharacter::CreateCharacterPanel;
using CreateCharacter::ShowStartingItem;

// Drives the item list of character creation through its panel with small in-memory data files and
// databases, so that every expected list can be worked out from the tables here. The fixture fills
// the static databases first, then builds the panel over a preview avatar and ticks until it is
// ready. Tests act through tabs, grid entries, palette swatches or the panel's ChooseItem and
// ChooseColor, and compare the recorded choice with what the preview wears. Avatar changes finish
// over later ticks, so a gender change is followed by Settle before anything is read.
constexpr const char* kOffered = R"([
  {"itemId": "shd00001__"}, {"itemId": "ahr10002__"}, {"itemId": "csh00001__"}, {"itemId": "zzz00009__"},
  {"itemId": "ahr20002__"}, {"itemId": "eca00001__"}, {"itemId": "ahr00003__"}, {"itemId": "aey00001__"},
  {"itemId": "cht10001__"}, {"itemId": "ahr10001__"}])";
// Neither default avatar names a hat, so a hat that is taken off has no default part to fall back
// to. The female hair carries a colour and the male hair does not, which lets the gender test tell
// a colour that came with the default from one that was picked.
constexpr const char* kDefaults = R"({
  "male": {"costumes": {"upper": "csh00001__"}, "info": {"gender": "male"},
           "appearances": {"hair": "ahr10001__", "eyes": "aey00001__"}, "skin": "shd00001__"},
  "female": {"costumes": {"upper": "csh00001__"}, "info": {"gender": "female"},
             "appearances": {"hair": "ahr20002_aa3300_", "eyes": "aey00001__"}, "skin": "shd00001__"}})";

// Each test starts with the panel ready, a male avatar and the skin tab shown. The constructor
// does the whole set-up; TearDown removes the panel and the content, and the destructor then
// clears the static tables.
class ShowStartingItemTest : public ::Orvenic::Hollowmere::Avatar::LoaderFixture, protected PickerItems {
 protected:
  ShowStartingItemTest() : save_(data_.Path()), files_(std::make_shared<MemoryTextAssets>()) {
    ::Orvenic::Hollowmere::Avatar::InstallIdleAnimations();
    // The tabs' icons come from the world's content.
    content_.Start(data_.Path(), engine->Loop(), [this](const std::function<bool()>& done) {
      // Pumps the engine loop while the content comes up, for at most 4000 rounds of one tick and
      // a 2 ms sleep, so at least 8 seconds before giving up. The condition is asked once more at
      // the end so that success in the last round still counts.
      for (int i = 0; i < 4000 && !done(); ++i) {
        Ticks(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return done();
    });
    files_->SetData("Data/GameData/CreateCharacterData", kOffered);
    files_->SetData("Data/Avatar/DefaultAvatarData", kDefaults);
    // Eyes stand before hair here, and upper before hat in the costume list below, while the tab
    // test expects hair before eyes and hat before upper: the tabs do not follow the order of
    // these lists. The mustache tab of a male avatar is not listed here either.
    files_->SetData("Data/Item/Category/AppearanceUIData",
                    R"({"avatar": {"skin": ["head"], "appearance": ["eyes", "hair"]}})");
    files_->SetData("Data/Item/Category/CategoryUIData", R"({"avatar": {"costume": ["upper", "hat"]}})");
    TextAssets::SetLoader(files_);
    ItemUtils::ResetForTests();
    auto& items = GameDatabase::Instance().ItemDataContainer();
    items.SetCategory("aey", CategoryData(ItemCategory::avatar, ItemType::appearance, ItemSubtype::eyes));
    // Makes eca00001__ a known item of a type this screen does not offer, a different case from
    // zzz00009__, which is unknown altogether.
    items.SetCategory("eca", CategoryData(ItemCategory::etc, ItemType::chat, ItemSubtype::action));
    ItemDataContainer::ItemDataMap prototypes;
    // Nine of the ten offered ids get a prototype; zzz00009__ is left out so that it stays
    // unknown. The genders decide the filtered lists: hair ahr10001__ and ahr10002__ are male,
    // ahr20002__ is female and ahr00003__ suits both, while the one hat is male.
    for (const auto& [id, gender] : std::vector<std::pair<std::string, Gender>>{
             {"shd00001__", Gender::all}, {"ahr10001__", Gender::male}, {"ahr10002__", Gender::male},
             {"ahr20002__", Gender::female}, {"ahr00003__", Gender::all}, {"aey00001__", Gender::all},
             {"csh00001__", Gender::all}, {"cht10001__", Gender::male}, {"eca00001__", Gender::all}}) {
      prototypes.Set(id, *Raw(id, gender));
    }
    items.ReadItemDataStorageData(std::move(prototypes));
    PlayerDataContainer::PaletteList palettes;
    // Two swatches for skin and two for appearance, none for costumes. The skin tab therefore
    // shows two buttons, and a coloured costume id is refused even when its colour exists for
    // hair.
    for (const auto& [code, type] : std::vector<std::pair<const char*, ItemType>>{
             {"fff6ed", ItemType::skin}, {"c68e63", ItemType::skin}, {"222222", ItemType::appearance}, {"aa3300", ItemType::appearance}}) {
      ColorPalettetData entry;
      entry.code = code;
      entry.type = type;
      entry.colorPaletteType = ColorPalettetType::Default;
      palettes.push_back(std::make_shared<const ColorPalettetData>(entry));
    }
    GameDatabase::Instance().PlayerDataContainer().SplitColorPalettetType(palettes);
    Avatar::AvatarColorButtonController::RegisterTemplate();
    for (const char* part : {"csh00001__", "cht10001__", "ahr10001__", "ahr10002__", "ahr00003__", "ahr20002__"}) Provide(part, 8);

    panelObject_ = lv::engine::GameObject::Create("CreateCharacter");
    // The panel comes after the text files, items, palettes and button template it draws on. Its
    // preview avatar is assigned before Settle runs the ticks that must leave the panel ready.
    panel_ = panelObject_->AddComponent<CreateCharacterPanel>();
    panel_->previewAvatar.avatarUiManager = AvatarTemplates::BuildUiAvatar(lv::engine::GameObject::Create("PanelAvatar"),
                                                                           lv::engine::skeleton::SkeletonData::Parse(
                                                                               ::Orvenic::Hollowmere::Avatar::TemplateJson()));
    Settle();
  }
  void TearDown() override {
    // The panel goes first, while the content system and the loader fixture still stand; the
    // sprite loader is reset before the content is stopped.
    lv::engine::Object::DestroyImmediate(panelObject_);
    SpriteLoader::ResetForTests();
    content_.Stop();
    LoaderFixture::TearDown();
  }
  ~ShowStartingItemTest() override {
    // The registry, the database and the loader are static and outlive the fixture, so whatever is
    // left in them would reach the next test. An empty palette list and an empty item map replace
    // the test data.
    lv::engine::PrefabRegistry::Unregister(Avatar::AvatarColorButtonController::ColorPaletteButtonTemplate);
    GameDatabase::Instance().PlayerDataContainer().SplitColorPalettetType({});
    GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    TextAssets::SetLoader(nullptr);
    ItemUtils::ResetForTests();
    DefaultAnimation::ResetForTests();
  }

  // Thirty ticks give the pending avatar work time to finish. The fatal check sits in a void
  // helper because the constructor could not hold it directly; when it fails it leaves this
  // helper, and the caller goes on.
  void Settle() {
    Ticks(30);
    ASSERT_TRUE(panel_->IsReady());
  }
  ShowStartingItem& List() { return panel_->showStartingItem; }
  AvatarColor& Palette() { return *panel_->previewAvatar.previewAvatarColor.avatarColor; }
  static std::vector<std::string> IdsOf(const RawItemList& items) { return Ids(items); }
  std::vector<ItemSubtype> Tabs() {
    std::vector<ItemSubtype> tabs;
    for (const auto& tab : List().CurrentSubtypeButtonList()) tabs.push_back(tab->CategoryData().subtype);
    return tabs;
  }
  // With no tab of that subtype nothing is clicked, and the check at the end reports it instead of
  // letting the test go on with the wrong grid.
  void ShowTab(ItemSubtype subtype) {
    for (const auto& tab : List().CurrentSubtypeButtonList()) {
      if (tab->CategoryData().subtype == subtype) tab->button->Click();
    }
    ASSERT_EQ(List().CurrentShowCategoryData().subtype, subtype);
  }
  // A tap on the grid's button of the id.
  void Tap(const std::string& id) {
    for (const auto& data : List().itemPicker.usableItemDatas) {
      if (data->ItemId == id) {
        // Runs the entry's own callback and returns at once, so the list is not walked any further
        // after the selection. The id has to be the grid's form without a colour, such as
        // ahr20002__, not ahr20002_aa3300_.
        data->OnSelect(data);
        return;
      }
    }
    ADD_FAILURE() << id << " is not in the grid";
  }
  std::vector<std::string> Grid() { return Ids(List().itemPicker.usableItemDatas); }
  // Reads the panel's record of choices, with the colour in the id. "(none)" stands for a slot
  // without a choice, so the absence can be compared like an id.
  std::string Chosen(ItemSubtype subtype) {
    const std::string* id = panel_->ChosenParts().Find(subtype);
    return id ? *id : "(none)";
  }
  // Returns a copy of what the preview is wearing, as opposed to the recorded choice that Chosen
  // reads. The ticks come first because a selection reaches the avatar asynchronously.
  AvatarDataV2 Shown() {
    Ticks(30);
    return *panel_->previewAvatar.avatarUiManager->currentAvatarData();
  }
  bool NameFieldUsable() { return panel_->createCharacterSave.characterNameInput.nameInputText->interactable(); }
  bool GenderButtonShown() { return panel_->createCharacterGender.genderButton->gameObject()->activeSelf(); }
  bool ConfirmShown() { return panel_->confirmButton->gameObject()->activeSelf(); }

  // The screen's sounds read the device settings of the local save store.
  lv::test::TempDataDir data_;
  // Built from the folder's path, so data_ must stay declared above it: members are initialised in
  // declaration order and destroyed in reverse, which also keeps the folder in place until the
  // store is gone.
  lv::test::ScopedLocalSaveStore save_;
  lv::test::WorldContent content_;
  std::shared_ptr<MemoryTextAssets> files_;
  lv::engine::GameObject* panelObject_ = nullptr;
  CreateCharacterPanel* panel_ = nullptr;
};

TEST_F(ShowStartingItemTest, OffersTheFilesItemsByTypeAndGenderInFileOrderSkippingUnknownIdsAndOtherTypes) {
  EXPECT_EQ(IdsOf(List().itemTypeToRawDataDict.at(ItemType::skin)), (std::vector<std::string>{"shd00001__"}));
  // The lists by type are not filtered by gender: ahr20002__ is here although the avatar is male.
  // Gender comes in with GetRawItemDataBySubtypeAndGender below, which drops it.
  EXPECT_EQ(IdsOf(List().itemTypeToRawDataDict.at(ItemType::appearance)),
            (std::vector<std::string>{"ahr10002__", "ahr20002__", "ahr00003__", "aey00001__", "ahr10001__"}));
  EXPECT_EQ(IdsOf(List().itemTypeToRawDataDict.at(ItemType::costume)), (std::vector<std::string>{"csh00001__", "cht10001__"}))
      << "the unknown id and the emote are skipped";
  EXPECT_EQ(IdsOf(List().GetRawItemDataBySubtypeAndGender(ItemType::appearance, ItemSubtype::hair)),
            (std::vector<std::string>{"ahr10002__", "ahr00003__", "ahr10001__"}))
      << "a male avatar: its own and both genders' hair, in file order";
  // Ten ids in the file, less the unknown zzz00009__, the emote eca00001__ and the female hair
  // ahr20002__, leave these seven in file order.
  EXPECT_EQ(IdsOf(panel_->OfferedItems()), (std::vector<std::string>{"shd00001__", "ahr10002__", "csh00001__", "ahr00003__",
                                                                     "aey00001__", "cht10001__", "ahr10001__"}));

  panel_->createCharacterGender.OnClickSwapGender();
  Settle();
  EXPECT_EQ(IdsOf(List().GetRawItemDataBySubtypeAndGender(ItemType::appearance, ItemSubtype::hair)),
            (std::vector<std::string>{"ahr20002__", "ahr00003__"}));
  EXPECT_TRUE(List().GetRawItemDataBySubtypeAndGender(ItemType::costume, ItemSubtype::hat).empty());
  EXPECT_FALSE(panel_->ChooseItem("cht10001__")) << "the male hat is not offered to a female avatar";
}

TEST_F(ShowStartingItemTest, TheTabsOfEachKindAndGenderWithTheFirstShown) {
  EXPECT_EQ(Tabs(), (std::vector<ItemSubtype>{ItemSubtype::head, ItemSubtype::hair, ItemSubtype::eyes, ItemSubtype::mustache}))
      << "the skin tab, then the appearance tabs by subtype with a male avatar's mustache";
  EXPECT_EQ(List().CurrentShowCategoryData().type, ItemType::skin) << "the first tab is shown";
  panel_->createCharacterGender.OnClickSwapGender();
  Settle();
  EXPECT_EQ(Tabs(), (std::vector<ItemSubtype>{ItemSubtype::head, ItemSubtype::hair, ItemSubtype::eyes}))
      << "a female avatar has no mustache tab";
  // Swaps between the skin and appearance tabs and the costume tabs. The avatar itself does not
  // change, so two ticks are enough here where a gender change needs Settle.
  panel_->swapButton->button->Click();
  Ticks(2);
  EXPECT_EQ(Tabs(), (std::vector<ItemSubtype>{ItemSubtype::hat, ItemSubtype::upper}));
  EXPECT_EQ(List().CurrentShowCategoryData().subtype, ItemSubtype::hat);
  EXPECT_TRUE(List().noItemImage->enabled()) << "no hat is offered to a female avatar";
  // Swaps the gender back while the costume tabs are open. The hat tab stays and its grid is
  // filled again, going from no hat to the male one.
  panel_->createCharacterGender.OnClickSwapGender();
  Settle();
  EXPECT_EQ(Tabs(), (std::vector<ItemSubtype>{ItemSubtype::hat, ItemSubtype::upper})) << "the gender keeps the kind shown";
  EXPECT_EQ(Grid(), (std::vector<std::string>{"cht10001__"})) << "the first tab, shown again for the other gender";
  panel_->swapButton->button->Click();
  Ticks(2);
  EXPECT_EQ(Tabs(), (std::vector<ItemSubtype>{ItemSubtype::head, ItemSubtype::hair, ItemSubtype::eyes, ItemSubtype::mustache}))
      << "switching back to male brings the mustache tab back";
  // A tab appears whether or not the file offers anything for it; an empty one shows the no-item
  // picture.
  ShowTab(ItemSubtype::mustache);
  EXPECT_TRUE(List().noItemImage->enabled()) << "no mustache is offered";
}

TEST_F(ShowStartingItemTest, SelectingAnItemTriesItOnThePreviewAndRecordsIt) {
  ShowTab(ItemSubtype::hair);
  // The grid does not keep the file's order, which is ahr10002__, ahr00003__, ahr10001__; here the
  // ids come out ascending.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"ahr00003__", "ahr10001__", "ahr10002__"}));
  EXPECT_EQ(List().itemPicker.CurrentSelectItemId(), "ahr10001__") << "the default hair is the chosen one";
  Tap("ahr10002__");
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr10002__");
  EXPECT_EQ(Shown().Hair, "ahr10002__");
  Tap("ahr10002__");
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr10002__") << "a hair is not taken off";

  panel_->swapButton->button->Click();
  Ticks(2);
  ShowTab(ItemSubtype::hat);
  Tap("cht10001__");
  EXPECT_EQ(Chosen(ItemSubtype::hat), "cht10001__");
  EXPECT_EQ(Shown().Hat, "cht10001__");
  Tap("cht10001__");
  EXPECT_EQ(Chosen(ItemSubtype::hat), "(none)") << "tapping the chosen costume again takes it off";
  // Taking the hat off returns the preview to the default avatar's value for the slot. The default
  // data names no hat, and the avatar then reads cht00000__.
  EXPECT_EQ(Shown().Hat, "cht00000__") << "the default avatar wears no hat";
  ShowTab(ItemSubtype::upper);
  // The default upper already counts as chosen, so this single tap takes it off. The record
  // becomes empty, while StartAvatarData still fills the slot from the default avatar.
  Tap("csh00001__");
  EXPECT_EQ(Chosen(ItemSubtype::upper), "(none)");
  EXPECT_EQ(panel_->StartAvatarData().costumes.Find(ItemSubtype::upper)->c_str(), std::string("csh00001__"))
      << "the default part is what the save keeps";

  // Called while the costume tabs are open, so the panel has to change the kind as well as the tab
  // before it can select the hair.
  EXPECT_TRUE(panel_->ChooseItem("ahr00003__")) << "the script's road: its kind, its tab, its button";
  EXPECT_EQ(List().CurrentShowCategoryData().subtype, ItemSubtype::hair);
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr00003__");
}

TEST_F(ShowStartingItemTest, TheChosenPartsAreListedByTheirNamesNotTheirIds) {
  // What the label shows: the parts' names in the current language, in the order of the parts.
  const LocalizationSystem::Table names{
      {"csh00001__", "White Tee"}, {"ahr10001__", "Short Crop"}, {"aey00001__", "Round Eyes"}, {"cht10001__", "Straw Hat"}};
  // Both languages get the same names, so the result does not depend on which of the two is
  // current.
  for (auto language : {lv::engine::SystemLanguage::English, lv::engine::SystemLanguage::Thai}) {
    LocalizationSystem::SetTable(language, LocalizationType::ItemName, names);
  }
  // The panel was built before these names were installed, so the label is written again here.
  panel_->ShowChosenParts();
  const auto shownText = [this] { return panel_->partsLabel->text(); };
  for (const char* id : {"csh00001__", "ahr10001__", "aey00001__"}) {
    EXPECT_NE(shownText().find(names.find(id)->second), std::string::npos) << shownText();
    EXPECT_EQ(shownText().find(id), std::string::npos) << shownText();
  }
  panel_->swapButton->button->Click();
  Ticks(2);
  ShowTab(ItemSubtype::hat);
  const std::string hat = "Straw Hat";
  Tap("cht10001__");
  EXPECT_NE(shownText().find(hat), std::string::npos) << "a new choice is listed at once: " << shownText();
  Tap("cht10001__");
  EXPECT_EQ(shownText().find(hat), std::string::npos) << "a part taken off leaves the list: " << shownText();
}

TEST_F(ShowStartingItemTest, TheSkinTabOpensItsPaletteAtOnceAndLeavesTheNameAndGenderUsable) {
  // The same palette behaves in two ways in this test: opened by the skin tab it leaves the rest
  // of the screen usable, opened for a part it locks the name field and hides two buttons until it
  // is closed.
  ASSERT_EQ(List().CurrentShowCategoryData().type, ItemType::skin);
  EXPECT_TRUE(Palette().IsActive()) << "the skin tab has no grid: its palette opens";
  EXPECT_TRUE(List().itemPicker.usableItemDatas.empty());
  // The empty grid points at the palette's swatches rather than standing blank.
  ASSERT_NE(List().skinHintText.Get(), nullptr);
  EXPECT_TRUE(List().skinHintText->gameObject()->activeSelf());
  EXPECT_EQ(List().skinHintText->text(), LocalizationSystem::GetText(CreateCharacterPanel::kSkinHintKey));
  EXPECT_FALSE(Palette().colorButton->gameObject()->activeSelf()) << "no colour button on the skin tab";
  ASSERT_EQ(Palette().avatarColorButtonController->colorPaletteButtons.size(), 2u) << "the skin entries of the palette";
  EXPECT_TRUE(NameFieldUsable());
  EXPECT_TRUE(GenderButtonShown());
  EXPECT_TRUE(ConfirmShown());
  EXPECT_TRUE(panel_->ChooseColor("c68e63"));
  // The colour goes between the two closing underscores of the id: shd00001__ with c68e63 becomes
  // shd00001_c68e63_.
  EXPECT_EQ(Chosen(ItemSubtype::head), "shd00001_c68e63_");
  EXPECT_FALSE(panel_->ChooseColor("123456")) << "not a swatch of the palette";

  // A part's palette locks the name field, hides the gender button and the confirm button.
  ShowTab(ItemSubtype::hair);
  EXPECT_FALSE(Palette().IsActive()) << "leaving the skin tab closes its palette";
  EXPECT_FALSE(List().skinHintText->gameObject()->activeSelf()) << "the hair tab has its grid";
  ASSERT_TRUE(Palette().colorButton->gameObject()->activeSelf());
  Palette().colorButton->Click();
  ASSERT_TRUE(Palette().IsActive());
  EXPECT_FALSE(NameFieldUsable());
  EXPECT_FALSE(GenderButtonShown());
  EXPECT_FALSE(ConfirmShown());
  EXPECT_TRUE(panel_->ChooseColor("aa3300"));
  // The hair being coloured is the male default ahr10001__, which was never tapped: a default part
  // can be recoloured as it stands.
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr10001_aa3300_");
  // A click on the overlay closes the palette and gives back everything it had locked, while the
  // colour picked stays and passes to the next hair.
  Palette().overlayButton->Click();
  EXPECT_FALSE(Palette().IsActive());
  EXPECT_TRUE(NameFieldUsable());
  EXPECT_TRUE(GenderButtonShown());
  EXPECT_TRUE(ConfirmShown());
  Tap("ahr10002__");
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr10002_aa3300_") << "a new hair keeps the chosen colour";

  // The script's road names a colour with the part: the part, then its swatch.
  EXPECT_TRUE(panel_->ChooseItem("ahr00003_222222_"));
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr00003_222222_");
  EXPECT_FALSE(Palette().IsActive()) << "the part's palette closes again";
  EXPECT_TRUE(NameFieldUsable());
  // The hair tab is open at this point, so the call also has to reach the skin tab. Its swatch
  // fff6ed replaces the c68e63 picked earlier.
  EXPECT_TRUE(panel_->ChooseItem("shd00001_fff6ed_"));
  EXPECT_EQ(Chosen(ItemSubtype::head), "shd00001_fff6ed_");
  // The two refusals differ: 123456 is in no palette, while 222222 exists but belongs to
  // appearance parts, not to costumes.
  EXPECT_FALSE(panel_->ChooseItem("ahr10001_123456_")) << "no such swatch";
  EXPECT_FALSE(panel_->ChooseItem("csh00001_222222_")) << "a costume has no colour here";
}

TEST_F(ShowStartingItemTest, ChangingTheGenderDiscardsTheChoicesAndShowsTheOtherDefaultAvatar) {
  ShowTab(ItemSubtype::hair);
  Tap("ahr10002__");
  // Choosing the hat also leaves the costume tabs open. The gender change keeps that kind, which
  // is why the swap button is clicked further down before the hair tab can be shown.
  ASSERT_TRUE(panel_->ChooseItem("cht10001__"));
  ASSERT_EQ(Chosen(ItemSubtype::hat), "cht10001__");
  panel_->createCharacterGender.OnClickSwapGender();
  Settle();
  EXPECT_EQ(panel_->CurrentGender(), Gender::female);
  EXPECT_EQ(panel_->StartAvatarData().info.gender, Gender::female);
  EXPECT_EQ(Chosen(ItemSubtype::hat), "(none)");
  // The discarded ahr10002__ is replaced by the female default hair together with its colour,
  // whereas the hat slot, which that avatar does not name, has no choice left.
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr20002_aa3300_") << "every slot of the female default avatar is the choice";
  EXPECT_EQ(Shown().Hair, "ahr20002_aa3300_");
  EXPECT_EQ(panel_->swapButton->CurrentType(), ItemType::costume) << "the kind shown stays";
  panel_->swapButton->button->Click();
  Ticks(2);
  ShowTab(ItemSubtype::hair);
  // Grid entries carry no colour, so the default ahr20002_aa3300_ has to be matched as ahr20002__
  // to be marked.
  EXPECT_EQ(List().itemPicker.CurrentSelectItemId(), "ahr20002__") << "the grid marks the default hair by its grid id";
  Tap("ahr00003__");
  // No swatch was picked in this test: aa3300 comes from the female default hair and passes to the
  // newly tapped one, turning ahr00003__ into ahr00003_aa3300_.
  EXPECT_EQ(Chosen(ItemSubtype::hair), "ahr00003_aa3300_") << "the default hair's colour stays";
}

}  // namespace
}  // namespace Lumaville::test
