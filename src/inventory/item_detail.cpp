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
#include "engine/ui/text.hpp"
#include "data/skill_effect_data_container.hpp"
#include "inventory/bag_panel.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/navigator_canvas.hpp"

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
  if (ownCountText) {
    ownCountText->SetText(isItem && PlayerData::IsInitialized ? std::to_string(PlayerData::Inventory.GetItemAmount(shown_.id))
                                                              : std::string());
  }
  if (isItem) {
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

lv::engine::GameObject* ItemDetail::Build(lv::engine::Transform* parent) {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create("ItemDetail", parent);
  root->AddComponent<lv::engine::RectTransform>();
  GameObject* box = GameObject::Create("Popup", root->transform());
  box->AddComponent<lv::engine::RectTransform>();
  auto* detail = root->AddComponent<ItemDetail>();
  detail->popup = box;
  detail->titleText = setting_page::MakeText("Title", box->transform());
  detail->descriptionText = setting_page::MakeText("Description", box->transform());
  detail->closeButton = setting_page::MakeButton("Close", box->transform());
  GameObject* info = GameObject::Create("Info", box->transform());
  info->AddComponent<lv::engine::RectTransform>();
  detail->itemDetailInfo.Build(info->transform());
  GameObject* recipe = GameObject::Create("Recipe", info->transform());
  recipe->AddComponent<lv::engine::RectTransform>();
  detail->itemDetailInfo.craftRecipeInfoNode.craftConditionContainer = recipe->transform();
  detail->ownCountText = setting_page::MakeText("OwnCount", box->transform());
  GameObject* marks = GameObject::Create("Marks", box->transform());
  marks->AddComponent<lv::engine::RectTransform>();
  detail->markItemObject = marks;
  detail->favoriteButton = setting_page::MakeButton("Favorite", marks->transform());
  detail->lockButton = setting_page::MakeButton("Lock", marks->transform());
  marks->SetActive(false);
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
