#include "inventory/item_detail.hpp"

#include "inventory/inventory_town.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/craft_data_container.hpp"
#include "data/item/craft_data.hpp"
#include "data/item_data_container.hpp"
#include "player/activity_records.hpp"
#include "data/item_utils.hpp"
#include "data/npc_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "data/skill_effect_data_container.hpp"
#include "inventory/bag_panel.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/rect_of.hpp"

namespace Lumaville {

namespace {

lv::engine::Ref<ItemDetail>& CurrentRef() {
  static lv::engine::Ref<ItemDetail> current;
  return current;
}

}  // namespace

ItemDetail* ItemDetail::Current() { return CurrentRef().Get(); }

void ItemDetail::Awake() { CurrentRef() = lv::engine::Ref<ItemDetail>(this); }

void ItemDetail::OnDestroy() {
  if (CurrentRef().Get() == this) CurrentRef() = lv::engine::Ref<ItemDetail>();
}

std::string ItemDetail::PlainKey(const std::string& id) {
  if (id == "base" || id == "exp" || id == "base-lv-micro") return "character_data_info_exp";
  if (id == "job" || id == "jobexp" || id == "job-lv-micro") return "data_char_jobexp";
  return id;
}

ItemDetail::Shown ItemDetail::Describe(const std::string& id) {
  Shown shown;
  shown.id = id;
  GameDatabase& database = InventoryTown::Database();
  if (const std::shared_ptr<const NpcData> npc = database.NpcDataContainer().GetNpcDataById(id)) {
    shown.title = LocalizationSystem::GetNpcName(npc->id);
    return shown;
  }
  if (const std::shared_ptr<const RawItemData> item = database.ItemDataContainer().GetItemDataByItemId(id)) {
    shown.title = ItemUtils::GetItemNameTextWithColorTier(*item);
    shown.description = LocalizationSystem::GetItemDescription(item->itemId);
    return shown;
  }
  if (database.SkillEffectDataContainer().GetSkillData(id) != nullptr) {
    shown.title = LocalizationSystem::GetSkillEffectTitleAndDescription(id + "_Name");
    shown.description = LocalizationSystem::GetSkillEffectTitleAndDescription(id + "_Description");
    return shown;
  }
  const std::string key = PlainKey(id);
  if (!LocalizationSystem::TryGetText(key, shown.title)) {
    lv::engine::Debug::LogWarning("The detail popup knows no item, NPC or skill " + id + ": the id is shown as it is");
    shown.title = key;
  }
  return shown;
}

void ItemDetail::ShowCommonItemDetailPopup(const std::string& itemId, const lv::engine::GameObject* holdingObject) {
  if (itemId.empty()) {
    lv::engine::Debug::LogWarning("The detail popup was asked for an empty id");
    return;
  }
  ItemDetail* detail = Current();
  if (!detail) {
    lv::engine::Debug::LogError("The detail popup of " + itemId + " has no place: the canvas is not made");
    return;
  }
  Shown shown = Describe(itemId);
  shown.holdingObject = holdingObject;
  detail->Show(std::move(shown));
}

void ItemDetail::Show(Shown shown) {
  const bool refill = IsShowing();
  shown_ = std::move(shown);
  if (titleText) titleText->SetText(shown_.title);
  if (descriptionText) descriptionText->SetText(shown_.description);
  itemDetailInfo.ClearItemInfo();
  const std::shared_ptr<const RawItemData> item =
      InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(shown_.id);
  const bool isItem = item && !InventoryTown::Database().NpcDataContainer().GetNpcDataById(shown_.id);
  // An item shows its own block (its name and description in it); another id its title and words.
  if (lv::engine::GameObject* block = itemObject.Get()) block->SetActive(isItem);
  for (lv::engine::ui::Text* text : {titleText.Get(), descriptionText.Get()}) {
    if (text != nullptr) text->gameObject()->SetActive(!isItem);
  }
  if (ownCountText) {
    ownCountText->SetText(isItem && PlayerData::IsInitialized ? std::to_string(PlayerData::Inventory.GetItemAmount(shown_.id))
                                                              : std::string());
  }
  if (isItem) {
    if (lv::engine::ui::Text* caption = sellCaption_.Get()) caption->SetText(LocalizationSystem::GetText("data_sell"));
    if (lv::engine::ui::Text* caption = ownCaption_.Get()) caption->SetText(LocalizationSystem::GetText("own"));
    // A known recipe lists its resources (the owned amounts are the craft screens').
    const std::shared_ptr<const CraftData> recipe =
        InventoryTown::Database().CraftDataContainer().GetCraftDataById(shown_.id);
    const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
    if (recipe && activities && activities->IsCraftUnlocked(shown_.id)) {
      itemDetailInfo.InitResources(recipe->resources);
      itemDetailInfo.GenerateConditionNode();
    }
    itemDetailInfo.ShowItemInfo(item.get(), true);
    // From the bag the marks can be changed here; a refill keeps the buttons as they are.
    if (!refill && BagPanel::Current() != nullptr) {
      markItem.RegisterMarkButton(markItemObject.Get(), favoriteButton.Get(), lockButton.Get(), shown_.id,
                                  [] { BagPanel::RefreshItems(); });
    }
  } else {
    MarkItem::SetActiveMarkObject(markItemObject.Get(), false);
  }
  if (popup) popup->SetActive(true);
}

void ItemDetail::Hide() {
  shown_ = Shown{};
  if (popup) popup->SetActive(false);
}

bool ItemDetail::IsShowing() const { return popup && popup->activeSelf(); }

namespace {
namespace detail_layout {

// The popup covers the screen with the panels' opaque sheet, a card at its middle: the title (an
// item's picture on its tier colours with its name, rarity and description beside it) at the top,
// the close cross in its top right corner, under the head the sell price after its currency's
// icon and the count owned after its caption, where the item comes from, the recipe's lines, and
// the bag's favourite and lock buttons at the card's foot.
constexpr float kCardWidth = 1200;
constexpr float kCardHeight = 700;
constexpr float kInset = 40;
constexpr float kHeadTop = -40;
constexpr float kPictureSide = 220;
constexpr float kCaptionWidth = 110;
constexpr float kBodyWidth = kCardWidth - 2 * kInset;
constexpr float kPriceTop = kHeadTop - kPictureSide - 24;
constexpr float kSourcesTop = kPriceTop - 64;
constexpr float kLinesTop = kSourcesTop - 64;
constexpr lv::engine::Color kCardColor{0.19f, 0.22f, 0.32f, 1};

void PlaceText(lv::engine::ui::Text* text, lv::engine::Vector2 offset, lv::engine::Vector2 size, int fontSize,
               lv::engine::ui::TextAnchor alignment) {
  if (text == nullptr) return;
  setting_page::PlacePart(text, {0, 1}, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
}

void LayOut(ItemDetail& detail, lv::engine::GameObject* card, lv::engine::GameObject* info) {
  namespace ui = lv::engine::ui;
  setting_page::Place(setting_page::RectOf(card), {0.5f, 0.5f}, {0, 0}, {kCardWidth, kCardHeight});
  setting_page::PlacePart(detail.closeButton.Get(), {1, 1}, {-20, -20}, {90, 90});
  // Another id than an item's: its title and description where an item's name and description stand.
  const float textLeft = kInset + kPictureSide + 24;
  const float textWidth = kCardWidth - textLeft - 130;
  PlaceText(detail.titleText.Get(), {kInset, kHeadTop}, {kCardWidth - kInset - 130, 60}, 40,
            ui::TextAnchor::MiddleLeft);
  PlaceText(detail.descriptionText.Get(), {kInset, kHeadTop - 80}, {kBodyWidth, 300}, 26, ui::TextAnchor::UpperLeft);
  // An item's block, from the card's top left corner less its inset.
  setting_page::Place(setting_page::RectOf(info), {0, 1}, {kInset, kHeadTop},
                      {kBodyWidth, kCardHeight + kHeadTop - 120});
  ItemDetailInfo& item = detail.itemDetailInfo;
  item.LayOutHead(kPictureSide, textLeft - kInset + textWidth);
  setting_page::PlacePart(item.currencyIcon.Get(), {0, 1}, {kCaptionWidth, kPriceTop - kHeadTop}, {40, 40});
  PlaceText(item.priceText.Get(), {kCaptionWidth + 48, kPriceTop - kHeadTop + 4}, {220, 52}, 28,
            ui::TextAnchor::MiddleLeft);
  if (lv::engine::GameObject* license = item.licenseTextParent.Get()) {
    setting_page::Place(setting_page::RectOf(license), {0, 1}, {640, kPriceTop - kHeadTop}, {kBodyWidth - 640, 40});
  }
  // Where the item comes from: each source's icon with its name beside it.
  for (std::size_t i = 0; i < item.sourceGraphics.size(); ++i) {
    BaseItemInfo::SourceNode& source = item.sourceGraphics[i];
    setting_page::Place(setting_page::RectOf(source.root.Get()), {0, 1},
                        {static_cast<float>(i) * 300, kSourcesTop - kHeadTop}, {44, 44});
    if (ui::Text* text = source.text.Get()) {
      setting_page::PlacePart(text, {0, 0.5f}, {52, 0}, {230, 52});
      text->SetFontSize(22);
      text->SetAlignment(ui::TextAnchor::MiddleLeft);
    }
  }
  // The recipe's lines, one under the other.
  item.craftRecipeInfoNode.StackLinesDown({0, kLinesTop - kHeadTop},
                                          {kBodyWidth * 0.6f, 4 * CraftRecipeInfoNode::kLineHeight});
}

}  // namespace detail_layout
}  // namespace

lv::engine::GameObject* ItemDetail::Build(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  using namespace detail_layout;
  namespace ui = lv::engine::ui;
  GameObject* root = GameObject::Create("ItemDetail", parent);
  setting_page::Fill(root->AddComponent<lv::engine::RectTransform>());
  GameObject* box = GameObject::Create("Popup", root->transform());
  setting_page::Fill(box->AddComponent<lv::engine::RectTransform>());
  auto* detail = root->AddComponent<ItemDetail>();
  detail->popup = box;
  // The panels' opaque sheet over the whole screen, whatever its shape: nothing of the screen under
  // the popup shows through it or beside it, and it takes the taps.
  GameObject* sheet = GameObject::Create("Sheet", box->transform());
  setting_page::Fill(sheet->AddComponent<lv::engine::RectTransform>());
  sheet->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  GameObject* card = GameObject::Create("Card", box->transform());
  card->AddComponent<lv::engine::RectTransform>();
  card->AddComponent<ui::Image>()->SetColor(kCardColor);
  lv::engine::Transform* at = card->transform();
  detail->titleText = setting_page::MakeText("Title", at);
  detail->descriptionText = setting_page::MakeText("Description", at);
  detail->closeButton = setting_page::MakeButton("Close", at);
  GameObject* info = GameObject::Create("Info", at);
  info->AddComponent<lv::engine::RectTransform>();
  detail->itemDetailInfo.Build(info->transform());
  GameObject* recipe = GameObject::Create("Recipe", info->transform());
  recipe->AddComponent<lv::engine::RectTransform>();
  detail->itemDetailInfo.craftRecipeInfoNode.craftConditionContainer = recipe->transform();
  detail->itemObject = info;
  // The sell price after its caption, and the count owned after its own right of it.
  // (Their words are read as the popup shows: the popup is made with its canvas, before the texts
  // are loaded.)
  detail->sellCaption_ = setting_page::MakeText("SellCaption", info->transform());
  PlaceText(detail->sellCaption_.Get(), {0, kPriceTop - kHeadTop + 4}, {kCaptionWidth - 8, 52}, 26,
            ui::TextAnchor::MiddleLeft);
  GameObject* owned = GameObject::Create("Owned", info->transform());
  setting_page::Place(owned->AddComponent<lv::engine::RectTransform>(), {0, 1}, {400, kPriceTop - kHeadTop + 4},
                      {kCaptionWidth + 200, 52});
  detail->ownCaption_ = setting_page::MakeText("Caption", owned->transform());
  PlaceText(detail->ownCaption_.Get(), {0, 0}, {kCaptionWidth - 8, 52}, 26, ui::TextAnchor::MiddleLeft);
  detail->ownCountText = setting_page::MakeText("OwnCount", owned->transform());
  PlaceText(detail->ownCountText.Get(), {kCaptionWidth, 0}, {200, 52}, 28, ui::TextAnchor::MiddleLeft);
  GameObject* marks = GameObject::Create("Marks", at);
  setting_page::Place(marks->AddComponent<lv::engine::RectTransform>(), {0, 0}, {kInset, 30 + 70}, {240, 70});
  detail->markItemObject = marks;
  detail->favoriteButton = setting_page::MakeButton("Favorite", marks->transform());
  setting_page::PlacePart(detail->favoriteButton.Get(), {0, 1}, {0, 0}, {110, 70});
  detail->lockButton = setting_page::MakeButton("Lock", marks->transform());
  setting_page::PlacePart(detail->lockButton.Get(), {0, 1}, {130, 0}, {110, 70});
  marks->SetActive(false);
  LayOut(*detail, card, info);
  lv::engine::Ref<ItemDetail> self(detail);
  detail->closeButton->onClick.AddListener([self] {
    if (self) self->Hide();
  });
  box->SetActive(false);
  return root;
}

void ItemDetailInfo::ClearItemInfo() {
  BaseItemInfo::ClearItemInfo();
  craftRecipeInfoNode.ClearConditionNode();
}

void ItemDetail::Register() {
  NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kItemDetail, &ItemDetail::Build);
}

}  // namespace Lumaville
