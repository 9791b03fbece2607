#include "inventory/fusion_panel.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "content/reward_view.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/records/avatar_data.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/chat_records.hpp"
#include "net/realtime/network_service.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "player/wallet.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "ui/navigation/node.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {
namespace fusion_panel {

void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

}  // namespace fusion_panel
}  // namespace

// ---- FusionSlot

void FusionSlot::Initialize(std::function<void(const std::string&)> onClick) {
  OnClick = std::move(onClick);
  shownTier = -1;
  if (auto* tap = button.Get()) {
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener([this] { OnSlotClick(); });
  }
}

void FusionSlot::OnSlotClick() {
  if (OnClick) OnClick(currentItemId);
  ClearSlot();
}

void FusionSlot::SetItemImage(const std::string& itemId, const std::function<void()>& onFinish) {
  CraftSlot::SetItemImage(itemId, onFinish);
  if (auto* plus = plusImage.Get()) plus->SetActive(false);
}

void FusionSlot::ClearSlot() {
  CraftSlot::ClearSlot();
  if (auto* plus = plusImage.Get()) plus->SetActive(true);
  currentItemId.clear();
  SetIsEmpty(true);
  shownTier = -1;
}

// ---- FusionHandler

void FusionHandler::Initialize(FusionPanel* panel) {
  panel_ = panel;
  pools_ = FusionPoolLookup(GameDatabase::Instance().FusionDataContainer().FusionPools());
  for (FusionSlot& slot : fusionSlots) {
    slot.Initialize([this](const std::string& itemId) { CallbackSlotClick(itemId); });
    slot.ClearSlot();
  }
  tierItems.clear();
  itemSlots.clear();
  tmpItemInstance.clear();
  currentIndex = 0;
  PoolName.clear();
  HideImagePool();
}

std::vector<std::string> FusionHandler::SlotItemIds() const {
  std::vector<std::string> ids;
  for (const FusionSlot& slot : fusionSlots) ids.push_back(slot.currentItemId);
  return ids;
}

void FusionHandler::SetSlotToIndex(const std::string& itemId, std::int32_t tier) {
  for (FusionSlot& slot : fusionSlots) {
    if (!slot.IsEmpty()) continue;
    slot.currentItemId = itemId;
    slot.SetItemImage(itemId, nullptr);
    slot.SetGraphicTier(tier);
    slot.SetIsEmpty(false);
    ++currentIndex;
    break;
  }
  if (currentIndex == MaxFusionSlot) {
    TotalFusionPoint = CalculatorTierItemsToFusionPoint();
    SetFusionPool();
  }
}

std::int32_t FusionHandler::CalculatorTierItemsToFusionPoint() const {
  std::int32_t point = 0;
  for (std::int32_t tier : tierItems) point += tier + 1;
  return point;
}

void FusionHandler::SetFusionPool() {
  PoolName = pools_.DetermineFusionPool(TimeUtils::ClientNow().Hour(), Config::FusionMod());
  if (auto* card = imagePool.Get()) {
    card->SetText(std::string(IconName) + PoolName);
    card->gameObject()->SetActive(true);
  }
  ShowAnimation();
  // The charge effect under the card's grandparent.
  lv::engine::Transform* cardParent = imagePool ? imagePool->transform()->parent() : nullptr;
  lv::engine::Transform* holder = cardParent && cardParent->parent() ? cardParent->parent() : cardParent;
  if (holder != nullptr && !chargeEffect_) {
    chargeEffect_ = ParticleFactory::GenerateParticle(std::string(FusionParticleName), holder, true);
  }
  isShowParticle = true;
  fusion_panel::PlaySfx(SfxEnum::cardFlip);
  if (panel_ != nullptr) {
    if (auto* price = panel_->priceText.Get()) {
      price->SetText(std::to_string(pools_.GetPricePool(PoolName)) + " " + pools_.GetCurrencyPool(PoolName));
    }
  }
}

void FusionHandler::ShowAnimation() {
  StopCardMotion();
  lv::engine::ui::Text* card = imagePool.Get();
  if (card == nullptr) return;
  lv::engine::Transform* at = card->transform();
  using lv::engine::Tweens;
  cardSwell_ = Tweens::Scale(at, 1.5f, 0.5f);
  cardSwell_->SetEase(lv::engine::Ease::InOutCubic);
  const lv::engine::Ref<lv::engine::Transform> target(at);
  cardSwell_->OnStart([this, target] {
    if (!target) return;
    cardSpin_ = Tweens::Value(0.0f, -360.0f, 1.0f, [this, target](float degrees) {
      cardTurn_ = degrees;
      if (target) target->SetLocalEulerAngles({0, 0, degrees});
    });
    cardSpin_->SetEase(lv::engine::Ease::Linear).SetTarget(target.Get());
    cardSpin_->OnComplete([this, target] {
      if (!target) return;
      cardBeat_ = Tweens::Scale(target.Get(), 1.0f, 1.0f);
      cardBeat_->SetDelay(0.2f).SetEase(lv::engine::Ease::InElastic).SetLoops(-1, lv::engine::LoopType::Yoyo);
    });
  });
}

bool FusionHandler::IsCardMoving() const {
  for (const auto* tween : {&cardSwell_, &cardSpin_, &cardBeat_}) {
    if (*tween && (*tween)->IsActive()) return true;
  }
  return false;
}

void FusionHandler::StopCardMotion() {
  for (auto* tween : {&cardSwell_, &cardSpin_, &cardBeat_}) {
    if (*tween) (*tween)->Kill();
    tween->reset();
  }
  cardTurn_ = 0;
}

void FusionHandler::HideImagePool() {
  StopCardMotion();
  if (auto* card = imagePool.Get()) {
    card->SetText("");
    lv::engine::Transform* at = card->transform();
    at->SetLocalScale({0, 0, 0});
    at->SetLocalPosition({0, 0, 0});
    at->SetLocalRotation(lv::engine::Quaternion::identity());
    card->gameObject()->SetActive(false);
  }
  if (isShowParticle && chargeEffect_) ParticleFactory::ReturnParticle(chargeEffect_.Get());
  chargeEffect_ = nullptr;
  isShowParticle = false;
  if (panel_ != nullptr) {
    if (auto* price = panel_->priceText.Get()) price->SetText("");
  }
}

void FusionHandler::ClearSlots() {
  for (FusionSlot& slot : fusionSlots) slot.ClearSlot();
  currentIndex = 0;
  itemSlots.clear();
  tierItems.clear();
}

void FusionHandler::CallbackSlotClick(const std::string& itemId) {
  if (itemId.empty() || panel_ == nullptr || panel_->fusing_) return;
  std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(itemId);
  const std::int32_t tier = raw ? raw->masterItem.tier : 0;
  if (const auto first = std::find(tierItems.begin(), tierItems.end(), tier); first != tierItems.end()) tierItems.erase(first);
  if (currentIndex > 0) --currentIndex;
  // The unit goes back to its working copy, which comes back to the list when it had left it.
  FusionItemCopy* copy = panel_->FindCopy(itemId);
  if (copy == nullptr) {
    const auto moved = tmpItemInstance.find(itemId);
    if (moved != tmpItemInstance.end()) {
      panel_->itemFusionDict_.push_back(moved->second);
      tmpItemInstance.erase(moved);
      copy = &panel_->itemFusionDict_.back();
    }
  }
  if (const auto free = itemSlots.find(itemId); free != itemSlots.end() && copy != nullptr) {
    ++free->second;
    ++copy->amount;
  }
  panel_->RefreshItemScroll();
  HideImagePool();
}

// ---- FusionPanel: opening and closing

FusionPanel* FusionPanel::Current() {
  for (FusionPanel* panel : lv::engine::Object::FindObjectsOfType<FusionPanel>(false)) {
    if (panel->opened_) return panel;
  }
  return nullptr;
}

void FusionPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  opened_ = true;
  fusion_panel::PlaySfx(SfxEnum::openMenu);
  fusionItemTier_ = Config::FusionMinTier();
  SetupBagItemDict();
  if (auto* button = fusionBtn.Get()) {
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<FusionPanel> self(this);
    button->onClick.AddListener([self] {
      if (FusionPanel* panel = self.Get()) panel->FusionItems();
    });
  }
  fusionHandler.Initialize(this);
  ShowCurrency();
  RefreshItemScroll();
}

void FusionPanel::WhenClose() {
  craftingLoop_ = false;
  CancelFusion();
  if (fusing_) {
    // A fusion still waiting for its answer or its banner: its overlay goes with the panel.
    SceneNavigator::HideClearOverlay();
    fusing_ = false;
  }
  opened_ = false;
  NavigationNode::WhenClose();
}

void FusionPanel::CancelFusion() {
  if (cancelFusionSuccess_) {
    cancelFusionSuccess_->Cancel();
    cancelFusionSuccess_.reset();
  }
}

void FusionPanel::SetupBagItemDict() {
  itemFusionDict_.clear();
  for (const std::shared_ptr<ItemInstance>& owned : PlayerData::Inventory.GetItemInstanceListByItemCategory(ItemCategory::avatar)) {
    if (!owned) continue;
    std::shared_ptr<const RawItemData> raw = owned->RawItemData();
    if (!raw || raw->masterItem.tier < fusionItemTier_ || owned->amount < 1) continue;
    itemFusionDict_.push_back(FusionItemCopy{owned->ItemId, owned->amount, owned->isLocked, owned->isFavorite, raw->masterItem.tier});
  }
}

FusionItemCopy* FusionPanel::FindCopy(const std::string& itemId) {
  for (FusionItemCopy& copy : itemFusionDict_) {
    if (copy.itemId == itemId) return &copy;
  }
  return nullptr;
}

std::vector<FusionItemCopy> FusionPanel::Listed() const {
  std::vector<FusionItemCopy> listed = itemFusionDict_;
  std::stable_sort(listed.begin(), listed.end(), [](const FusionItemCopy& a, const FusionItemCopy& b) { return a.itemId < b.itemId; });
  return listed;
}

void FusionPanel::RefreshItemScroll() {
  const std::vector<FusionItemCopy> listed = Listed();
  if (auto* empty = noItemImage.Get()) empty->SetActive(listed.empty());
  if (auto* button = fusionBtn.Get()) button->gameObject()->SetActive(!listed.empty() || fusionHandler.currentIndex > 0);
  lv::engine::Transform* list = itemContainer.Get();
  if (list == nullptr) return;
  for (int i = list->childCount() - 1; i >= 0; --i) lv::engine::Object::Destroy(list->GetChild(i)->gameObject());
  for (const FusionItemCopy& copy : listed) {
    lv::engine::ui::Button* button = setting_page::MakeButton(copy.itemId, list);
    lv::engine::Ref<FusionPanel> self(this);
    const std::string itemId = copy.itemId;
    button->onClick.AddListener([self, itemId] {
      if (FusionPanel* panel = self.Get()) panel->OnSelectItem(itemId);
    });
  }
}

bool FusionPanel::IsWorn(const std::string& itemId) const {
  const std::shared_ptr<AvatarData>& avatar = PlayerData::PlayerInfo.AvatarData;
  if (!avatar) return false;
  for (const auto& [subtype, worn] : avatar->costumes) {
    if (worn == itemId) return true;
  }
  return false;
}

// ---- placing

void FusionPanel::OnSelectItem(const std::string& itemId) {
  if (fusing_) return;
  FusionItemCopy* copy = FindCopy(itemId);
  if (copy == nullptr) return;
  if (copy->isLocked) {
    PopupManager::ShowMessageNotification(PopupMessageType::ItemLocked, true, false);
    return;
  }
  if (fusionHandler.IsFull()) return;
  if (!fusionHandler.itemSlots.contains(itemId)) fusionHandler.itemSlots[itemId] = copy->amount;
  if (fusionHandler.itemSlots[itemId] > 0) {
    if (IsWorn(itemId) && copy->amount == 1) {
      NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("fusion_equiped"));
      return;
    }
    fusionHandler.tierItems.push_back(copy->tier);
    copy->amount -= 1;
    fusionHandler.itemSlots[itemId] = copy->amount;
    fusionHandler.SetSlotToIndex(itemId, copy->tier);
  }
  if (fusionHandler.itemSlots[itemId] < 1) {
    // Its cell leaves the grid until a unit comes back.
    copy = FindCopy(itemId);
    if (copy != nullptr) {
      fusionHandler.tmpItemInstance[itemId] = *copy;
      itemFusionDict_.erase(itemFusionDict_.begin() + (copy - itemFusionDict_.data()));
    }
  }
  RefreshItemScroll();
}

// ---- confirming and sending

void FusionPanel::FusionItems() {
  if (!fusionHandler.IsFull() || fusing_) return;
  AskConfirmFusion();
}

void FusionPanel::AskConfirmFusion() {
  const FusionPoolLookup& pools = fusionHandler.Pools();
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("data_fusion");
  popup.message = LocalizationSystem::GetTextFormat("data_fusion_pool", LocalizationSystem::GetText("card_" + fusionHandler.PoolName)) +
                  "\n" + LocalizationSystem::GetText("charge") + " " + std::to_string(pools.GetPricePool(fusionHandler.PoolName)) +
                  " " + pools.GetCurrencyPool(fusionHandler.PoolName);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  lv::engine::Ref<FusionPanel> self(this);
  popup.OnConfirm = [self] {
    if (FusionPanel* panel = self.Get()) panel->SendConfirmFusion();
  };
  popup.OnCancel = [] { NavigatorState::HideAlertPopup(); };
  NavigatorState::ShowAlertPopup(std::move(popup));
  fusion_panel::PlaySfx(SfxEnum::pop);
}

void FusionPanel::SendConfirmFusion() {
  if (fusing_ || !fusionHandler.IsFull()) return;
  const FusionPoolLookup& pools = fusionHandler.Pools();
  // The price in the pool's own currency.
  const BaseReward price("currency", pools.GetCurrencyPool(fusionHandler.PoolName), pools.GetPricePool(fusionHandler.PoolName));
  CurrencyType currency = CurrencyType::currency00;
  if (!PlayerHub::Wallet().IsEnoughWallet(price, currency, true)) {
    NavigatorState::HideAlertPopup();
    return;
  }
  NavigatorState::HideAlertPopup();
  fusionHandler.HideImagePool();
  fusing_ = true;
  SceneNavigator::ShowClearOverlay();
  if (auto* effect = particleObject.Get()) effect->SetActive(true);
  craftingLoop_ = true;
  SendItemIdsToServerAsync(lv::engine::Ref<FusionPanel>(this), fusionHandler.SlotItemIds()).Forget();
}

lv::engine::Task<void> FusionPanel::SendItemIdsToServerAsync(lv::engine::Ref<FusionPanel> self, std::vector<std::string> itemIds) {
  FusionDataRequest request{std::move(itemIds)};
  RpcOutcome<FusionResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<FusionResponse, FusionDataRequest>(eNetworkApi::RpcFusion, request, true);
  FusionPanel* panel = self.Get();
  if (panel == nullptr || !panel->fusing_) co_return;
  bool applied = false;
  if (outcome.success && outcome.result.rewardSet && outcome.result.reward) {
    try {
      FusionResponse& answer = outcome.result;
      PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), answer.rewardSet);
      RewardSetDisplay::UpdateWallet(*answer.rewardSet);
      applied = true;
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError(std::string("The fusion's answer could not be applied: ") + error.what());
    }
  }
  if (!applied) {
    // Refused: input, the loop and the effect come back before the panel closes.
    panel->fusing_ = false;
    panel->craftingLoop_ = false;
    if (auto* effect = panel->particleObject.Get()) effect->SetActive(false);
    SceneNavigator::HideClearOverlay();
    fusion_panel::PlaySfx(SfxEnum::cancel);
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->Back();
    co_return;
  }
  panel->CancelFusion();
  panel->cancelFusionSuccess_.emplace();
  BaseReward prize = *outcome.result.reward;
  const bool toMail = outcome.result.rewardSet->IsSendToMail;
  prize.SetItemSendToMail(toMail);
  lv::engine::CancellationToken token = panel->cancelFusionSuccess_->Token();
  co_await SuccessfullyRewardAsync(self, std::move(prize), toMail, token);
}

lv::engine::Task<void> FusionPanel::SuccessfullyRewardAsync(lv::engine::Ref<FusionPanel> self, BaseReward reward, bool isSendToMail,
                                                            lv::engine::CancellationToken token) {
  if (FusionPanel* panel = self.Get()) panel->ShowCurrency();
  co_await lv::engine::Delay(delayFusion, false, token);
  FusionPanel* panel = self.Get();
  if (panel == nullptr || token.IsCancellationRequested()) co_return;
  panel->craftingLoop_ = false;
  if (auto* effect = panel->particleObject.Get()) effect->SetActive(false);
  panel->fusionHandler.ClearSlots();
  panel->UpdateItemDictWithReward(reward, isSendToMail);
  panel->RefreshItemScroll();
  fusion_panel::PlaySfx(SfxEnum::craftSuccess);
  panel->prizes_.push_back(reward.itemId + " x" + std::to_string(reward.amount) + (isSendToMail ? " (mail)" : ""));
  if (auto* banner = panel->bannerText.Get()) banner->SetText(std::string(SuccessAnimationName));
  panel->ShowNoticeMessage(reward);
  co_await lv::engine::Delay(delayAnimation, false, token);
  panel = self.Get();
  if (panel == nullptr || token.IsCancellationRequested()) co_return;
  if (auto* banner = panel->bannerText.Get()) banner->SetText("");
  panel->fusing_ = false;
  SceneNavigator::HideClearOverlay();
  try {
    ShowRewardNotification(reward);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogError(std::string("The fusion prize's notice could not be shown: ") + error.what());
  }
}

void FusionPanel::UpdateItemDictWithReward(const BaseReward& reward, bool isSendToMail) {
  if (isSendToMail) return;
  if (FusionItemCopy* copy = FindCopy(reward.itemId)) {
    copy->amount += static_cast<std::int32_t>(reward.amount);
    return;
  }
  std::shared_ptr<const RawItemData> raw = GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(reward.itemId);
  itemFusionDict_.push_back(FusionItemCopy{reward.itemId, static_cast<std::int32_t>(reward.amount), false, false, raw ? raw->masterItem.tier : 0});
}

void FusionPanel::ShowNoticeMessage(const BaseReward& reward) {
  if (fusionHandler.Pools().GetTierFromReward(reward.itemId) >= FusionTierToSendNotice) {
    if (MainGameChatManager* chat = MainGameChatManager::Current()) chat->NoticeMessage().SendGetItemNotice(NoticeType::Fusion, reward.itemId);
  }
  FirebaseAnalyticsManager::LogEventFusion(reward.itemId, fusionHandler.PoolName, fusionHandler.TotalFusionPoint);
}

void FusionPanel::ShowCurrency() {
  if (auto* text = showCurrencyText.Get()) {
    const Wallet& wallet = PlayerHub::Wallet();
    text->SetText("mint " + std::to_string(wallet.Mint()) + ", moon " + std::to_string(wallet.Moon()));
  }
}

// ---- the template

lv::engine::GameObject* FusionPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::FusionShop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<FusionPanel>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  node->closeButton = setting_page::MakeButton("Close", at);
  node->showCurrencyText = setting_page::MakeText("Wallet", at);
  node->itemContainer = GameObject::Create("Costumes", at)->transform();
  GameObject* empty = GameObject::Create("NoItem", at);
  empty->SetActive(false);
  node->noItemImage = empty;
  GameObject* slots = setting_page::MakePage("Slots", at);
  slots->SetActive(true);
  for (std::size_t i = 0; i < FusionHandler::MaxFusionSlot; ++i) {
    FusionSlot& slot = node->fusionHandler.fusionSlots[i];
    GameObject* cell = setting_page::MakePage("Slot" + std::to_string(i), slots->transform());
    cell->SetActive(true);
    slot.root = cell;
    slot.button = setting_page::MakeButton("Take", cell->transform());
    slot.iconText = setting_page::MakeText("Icon", cell->transform());
    slot.iconText->gameObject()->SetActive(false);
    GameObject* plus = GameObject::Create("Plus", cell->transform());
    slot.plusImage = plus;
  }
  node->fusionHandler.imagePool = setting_page::MakeText("Card", at);
  node->fusionHandler.imagePool->gameObject()->SetActive(false);
  node->fusionHandler.imagePool->transform()->SetLocalScale({0, 0, 0});  // grows in when drawn
  node->priceText = setting_page::MakeText("Price", at);
  node->fusionBtn = setting_page::MakeButton("Fusion", at);
  GameObject* effect = GameObject::Create("FusionStart", at);
  effect->SetActive(false);
  node->particleObject = effect;
  node->bannerText = setting_page::MakeText("Banner", at);
  return root;
}

void FusionPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::FusionShop), &FusionPanel::BuildTemplate);
}

}  // namespace Lumaville
