#include "avatar/wardrobe/change_costume_panel.hpp"

#include <string>
#include <utility>
#include <vector>

#include "app/settings/setting_page_widgets.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/item_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/state/popup_manager.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;

namespace {

// The menu file's tabs in the node's form.
ShowItemNode::CategoryMenu ToCategoryMenu(const ItemUtils::CategoryMenu& menu) {
  ShowItemNode::CategoryMenu tabs;
  for (const auto& [category, types] : menu) {
    for (const auto& [type, subtypes] : types) {
      std::vector<ItemSubtype>& into = tabs[category][type];
      into.insert(into.end(), subtypes.begin(), subtypes.end());
    }
  }
  return tabs;
}

}  // namespace

void ChangeCostumePanel::WhenOpen() {
  if (!opened_) {
    opened_ = true;
    maxSubtypeButtonInsideMask = MaxSubtype;
    BaseAvatarPanel::WhenOpen();
    if (lv::engine::ui::Button* share = shareAvatarButton.Get()) {
      share->onClick.RemoveAllListeners();
      share->onClick.AddListener([this] { OpenShareAvatarPopup(); });
    }
  } else {
    ShowItemNode::WhenOpen();
  }
  OnUiAnimationComplete();
}

void ChangeCostumePanel::OnUiAnimationComplete() {
  chaneCostumeUiData = ToCategoryMenu(ItemUtils::GetCategoryUIData().value_or(ItemUtils::CategoryMenu{}));
  startAvatarData.reset();
  InitAvatarAsync().Forget();
  InitEquipData(true);
  GetItemData();
  SetupType(ItemType::costume);
  ShowItemNode::OnUiAnimationComplete();
}

void ChangeCostumePanel::GetItemData() {
  ItemInstanceList costumes = PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::avatar);
  for (std::string_view id : DefaultItemId) costumes.push_back(std::make_shared<ItemInstance>(std::string(id)));
  itemDictionaryDict[ItemType::costume] = std::move(costumes);
}

void ChangeCostumePanel::SetupType(ItemType type) {
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) {
    confirm->onClick.RemoveAllListeners();
    confirm->onClick.AddListener([this] { SaveAndExit(lv::engine::Ref<ChangeCostumePanel>(this)).Forget(); });
  }
  SceneNavigator::LastShopId.clear();
  uiData = chaneCostumeUiData;
  notiItemDict.reset();
  isUpdateData = true;
  InitSubtypeButton(ItemCategory::avatar, type, "");
  ShowSubtypeItemByType(type, "");
}

AvatarData ChangeCostumePanel::SavedLook() const {
  AvatarData look = startAvatarData ? startAvatarData->Clone() : AvatarData{};
  if (const SubtypeItems* costumes = equipItemByCategoryDataDict.Find(ItemType::costume)) {
    for (const auto& [subtype, id] : *costumes) look.costumes.Set(subtype, id);
  }
  return look;
}

lv::engine::Task<bool> ChangeCostumePanel::SaveAvatarDataAsync(lv::engine::Ref<ChangeCostumePanel> self) {
  ChangeCostumePanel* panel = self.Get();
  if (panel == nullptr) co_return false;
  const AvatarData look = panel->SavedLook();
  // The ids the save replaces, for the analytics of a save that was sent.
  std::vector<std::string> replaced;
  if (panel->startAvatarData) {
    for (const auto& [subtype, id] : look.costumes) {
      const std::string* worn = panel->startAvatarData->costumes.Find(subtype);
      if (worn != nullptr && !worn->empty() && *worn != id) replaced.push_back(*worn);
    }
  }
  // Only the costumes are the wardrobe's: the player's own record changes when the match accepts
  // the save (response 2), so a save not sent or refused leaves the player's look as it was.
  SceneNavigator::ShowClearOverlay();
  const bool sent = co_await NetworkService::SaveAvatarEquipment(look);
  SceneNavigator::HideClearOverlay();
  if (sent) {
    for (const std::string& id : replaced) {
      FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::ChangeCostume), id);
    }
  }
  co_return sent;
}

lv::engine::Task<void> ChangeCostumePanel::SaveAndExit(lv::engine::Ref<ChangeCostumePanel> self) {
  if (ChangeCostumePanel* panel = self.Get()) {
    if (AvatarUiManager* avatar = panel->avatarUiManager.Get()) avatar->RemoveRefCurrentSkin();
  }
  const bool sent = co_await SaveAvatarDataAsync(self);
  ChangeCostumePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  if (!sent) {
    // Nothing reached the match: the wardrobe stays open with what was tried on.
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::confirm));
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
}

void ChangeCostumePanel::OpenShareAvatarPopup() {
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::SaveAvatar);
}

void ChangeCostumePanel::WhenClose() {
  BaseAvatarPanel::WhenClose();
  SceneNavigator::LastShopId.clear();
}

void ChangeCostumePanel::OnClose() {
  if (AvatarUiManager* avatar = avatarUiManager.Get()) {
    avatar->RemoveRefCurrentSkin();
    avatar->Clear();
  }
  NavigationNode::OnClose();
}

lv::engine::GameObject* ChangeCostumePanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Costume)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<ChangeCostumePanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->confirmButton = setting_page::MakeButton("Confirm", at);
  panel->rotateLButton = setting_page::MakeButton("RotateLeft", at);
  panel->rotateRButton = setting_page::MakeButton("RotateRight", at);
  panel->shareAvatarButton = setting_page::MakeButton("ShareAvatar", at);
  if (lv::engine::PrefabRegistry::Contains(::Orvenic::Hollowmere::Avatar::AvatarTemplates::UiAvatarAddress)) {
    if (GameObject* avatar = lv::engine::PrefabRegistry::Instantiate(::Orvenic::Hollowmere::Avatar::AvatarTemplates::UiAvatarAddress, at)) {
      panel->avatarUiManager = avatar->GetComponent<AvatarUiManager>();
    }
  }

  panel->BuildSubtypeColumn(at);
  return root;
}

void ChangeCostumePanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Costume), &ChangeCostumePanel::BuildTemplate);
}

}  // namespace Lumaville
