#include "store/shop/shop_panel.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "avatar/panel/avatar_item_picker.hpp"
#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "avatar/panel/base_item_picker.hpp"
#include "core/time_utils.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item/item_function.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/player_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/wallet.hpp"
#include "player/player_data.hpp"
#include "store/auction/auction_shop.hpp"
#include "store/confirm_shop.hpp"
#include "store/purchase/base_purchase.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "store/shop_extension.hpp"
#include "store/show_currency.hpp"
#include "store/show_own_count.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/menu_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

// ---- ShopStatus

void ShopStatus::SetAndStartTimeCounter(lv::DateTimeOffset endTime) {
  if (endTime == lv::DateTimeOffset()) {
    StopLoop();
    if (auto* text = timeText.Get()) text->SetText("");
    return;
  }
  endTime_ = endTime;
  StopLoop();
  if (auto* shown = remainTimeObject.Get()) shown->SetActive(true);
  running_ = std::make_unique<lv::engine::CancellationTokenSource>();
  UpdateTimeRemain(this, AliveToken(), running_->Token()).Forget();
}

bool ShopStatus::IsTimeRemain(lv::TimeSpan& span) const {
  const lv::DateTimeOffset now = TimeUtils::ClientNowOrOverride();
  if (now >= endTime_) {
    span = lv::TimeSpan();
    return false;
  }
  span = endTime_ - now;
  return true;
}

void ShopStatus::ShowRemain() {
  lv::TimeSpan span;
  IsTimeRemain(span);
  if (auto* text = timeText.Get()) text->SetText(TimeUtils::GetDurationText(span, false));
}

lv::engine::Task<void> ShopStatus::UpdateTimeRemain(ShopStatus* self, lv::core::LifetimeToken alive,
                                                    lv::engine::CancellationToken token) {
  // A loop, not a chain of tasks: one task per countdown.
  while (alive) {
    lv::TimeSpan span;
    const bool left = self->IsTimeRemain(span);
    if (auto* text = self->timeText.Get()) text->SetText(TimeUtils::GetDurationText(span, false));
    if (!left) {
      self->running_.reset();
      co_return;
    }
    try {
      co_await lv::engine::Delay(DelayLoop, true, token);
    } catch (const lv::engine::OperationCanceled&) {
      co_return;
    }
  }
}

void ShopStatus::StopLoop() {
  if (running_) running_->Cancel();
  running_.reset();
}

void ShopStatus::Hide() {
  StopLoop();
  if (auto* shown = remainTimeObject.Get()) shown->SetActive(false);
  if (auto* status = statusText.Get()) status->SetText("");
}

void ShopStatus::SetStatusText(const std::string& text) {
  if (auto* shown = remainTimeObject.Get()) shown->SetActive(true);
  if (auto* status = statusText.Get()) status->SetText(text);
}

// ---- buy panels

bool BaseBuyItem::SetSelected(const UsableItemButtonDataPtr& item) {
  selected_ = item;
  return item != nullptr && item->IsPassShopCondition();
}

bool BaseBuyItem::SetDeselected(const UsableItemButtonDataPtr&) {
  selected_ = nullptr;
  return false;
}

PurchaseItemData BaseBuyItem::MakePurchase(std::function<void(const PurchaseCallbackParam&)> onBuyComplete) const {
  PurchaseItemData data;
  data.ShopType = shopType_;
  data.ShopId = SceneNavigator::LastShopId;
  data.ShopItemIdDict = ShopItemData();
  data.OnBuyComplete = std::move(onBuyComplete);
  data.TooltipType = TooltipType::Unknown;
  data.DetailImageType = DetailImage();
  if (selected_ != nullptr) data.TargetItemData = selected_->ItemId;
  return data;
}

BuyDefaultItem::ActionType BuyDefaultItem::GetRentOrBuyKey(const UsableItemButtonData& item) {
  return item.RawItemData != nullptr && item.RawItemData->masterItem.rentDurationSeconds > 0 ? ActionType::rent
                                                                                             : ActionType::buy;
}

bool BuyDefaultItem::SetSelected(const UsableItemButtonDataPtr& item) {
  amount_ = 1;
  return BaseBuyItem::SetSelected(item);
}

void BuyDefaultItem::SetAmount(std::int32_t amount) { amount_ = std::clamp<std::int32_t>(amount, 1, MaxSellValue); }

PurchaseItemData::ItemCounts BuyDefaultItem::ShopItemData() const {
  if (selected_ == nullptr) return {};
  return {{selected_->ItemId, amount_}};
}

bool BuyAvatarItem::SetSelected(const UsableItemButtonDataPtr& item) {
  selected_ = item;
  if (item != nullptr && item->CategoryData) currentSelectedDatas_[item->CategoryData->subtype] = item;
  if (currentSelectedDatas_.empty()) return false;
  for (auto& [subtype, data] : currentSelectedDatas_) {
    if (data == nullptr || !data->IsPassShopCondition()) return false;
  }
  return true;
}

bool BuyAvatarItem::SetDeselected(const UsableItemButtonDataPtr& item) {
  const Tried tried = getCurrentNewEquip_ ? getCurrentNewEquip_() : Tried();
  if (item != nullptr && item->CategoryData) {
    currentSelectedDatas_.erase(item->CategoryData->subtype);
  } else if (tried.empty()) {
    currentSelectedDatas_.clear();
  }
  if (tried.empty() || currentSelectedDatas_.empty()) return false;
  for (auto& [subtype, data] : currentSelectedDatas_) {
    if (data == nullptr || !data->IsPassShopCondition()) return false;
  }
  return true;
}

PurchaseItemData::ItemCounts BuyAvatarItem::ShopItemData() const {
  PurchaseItemData::ItemCounts items;
  if (!getCurrentNewEquip_) return items;
  for (const auto& [subtype, itemId] : getCurrentNewEquip_()) items[itemId] = 1;
  return items;
}

// ---- the shop

ShopPanel::ShopPanel() = default;
ShopPanel::~ShopPanel() = default;

std::string ShopPanel::HeaderKey(ShopType shopType) {
  return shopType == ShopType::AuctionShop ? "menu_auction" : "main_shop";
}

TooltipType ShopPanel::GetTootipTypeForDefaultShop(const std::string& shopId) {
  return shopId == "shop_cos_luxury_01" ? TooltipType::VipShop : TooltipType::NPCShop;
}

DetailImageType BuyHairGacha::GetDetailImageTypeByGachaItemId(std::string_view gachaItemId) {
  static constexpr std::pair<std::string_view, DetailImageType> kPictures[] = {
      {"ahb10049", DetailImageType::gachaHairBoyB1},  {"ahr10049", DetailImageType::gachaHairBoyF1},
      {"ahb20054", DetailImageType::gachaHairGirlB1}, {"ahr20054", DetailImageType::gachaHairGirlF1},
      {"ahb10099", DetailImageType::gachaHairBoyB2},  {"ahr10099", DetailImageType::gachaHairBoyF2},
      {"ahb20100", DetailImageType::gachaHairGirlB2}, {"ahr20100", DetailImageType::gachaHairGirlF2},
  };
  for (const auto& [id, picture] : kPictures) {
    if (id == gachaItemId) return picture;
  }
  return DetailImageType::Unknown;
}

bool BuyHairGacha::SetSelected(const UsableItemButtonDataPtr& item) {
  selected_ = item;
  if (item == nullptr || item->RawItemData == nullptr || !item->IsPassShopCondition()) return false;
  return item->RawItemData->masterItem.ItemFunction().MainItemFunction == Function::MainItemFunction::gasha;
}

PurchaseItemData::ItemCounts BuyHairGacha::ShopItemData() const {
  if (selected_ == nullptr || selected_->RawItemData == nullptr) return {};
  const RawItemData& raw = *selected_->RawItemData;
  const Tried shown = getCurrentNewEquip_ ? getCurrentNewEquip_() : Tried{};
  const auto part = shown.find(raw.CategoryData().subtype);
  const std::string partId = part != shown.end() ? part->second : std::string();
  const std::size_t cut = partId.find('_');
  const std::string colour = cut == std::string::npos ? std::string() : partId.substr(cut + 1, partId.find('_', cut + 1) - cut - 1);
  if (colour.empty()) {
    lv::engine::Debug::LogWarning("The hair gacha " + raw.itemId + " has no colour to draw in: the part shown is '" +
                                  partId + "'");
    return {};
  }
  return {{ItemUtils::ConvertToNewItemId(raw.masterItemId, colour, ""), 1}};
}

DetailImageType BuyHairGacha::DetailImage() const {
  if (selected_ == nullptr || selected_->RawItemData == nullptr) return DetailImageType::Unknown;
  return GetDetailImageTypeByGachaItemId(selected_->RawItemData->masterItemId);
}

const std::vector<UsableItemButtonDataPtr>& ShopPanel::ShownItems() const {
  return itemPicker_ != nullptr ? itemPicker_->usableItemDatas : noItems_;
}

void ShopPanel::WhenOpen() {
  ShowItemNode::WhenOpen();
  shopId_ = SceneNavigator::LastShopId;
  shopType_ = ShopDataContainer::GetShopType(shopId_);
  if (auto* header = headerText.Get()) header->SetText(LocalizationSystem::GetText(HeaderKey(shopType_)));
  tried_.clear();
  selectedItemId_.clear();
  auto onBuyComplete = [this] { RefreshShowItemByCurrentCategoryData(); };
  auto tried = [this] { return tried_; };
  switch (shopType_) {
    case ShopType::Default:
      itemPicker_ = std::make_unique<BaseItemPicker>();
      buyItem_ = std::make_unique<BuyDefaultItem>(onBuyComplete);
      break;
    case ShopType::CostumeShop:
    case ShopType::AppearanceShop:
    case ShopType::AppearanceColorShop:
      itemPicker_ = std::make_unique<AvatarItemPicker>();
      buyItem_ = std::make_unique<BuyAvatarItem>(shopType_, onBuyComplete, tried);
      break;
    case ShopType::GachaAppearanceShop:
      itemPicker_ = std::make_unique<AvatarItemPicker>();
      buyItem_ = std::make_unique<BuyHairGacha>(onBuyComplete, [this] { return GetCurrentNewEquip(); });
      break;
    case ShopType::AuctionShop:
      itemPicker_ = std::make_unique<Auction::AuctionItemPicker>();
      buyItem_ = std::make_unique<BuyAuctionItem>(onBuyComplete, [this](bool visible) { UpdateBuyButton(visible); });
      break;
    default:
      // The other kinds have no panel here: the shop opens with its header and stays empty.
      lv::engine::Debug::LogWarning("The item shop shows no panel for the shop " + shopId_);
      itemPicker_.reset();
      buyItem_.reset();
      break;
  }
  UpdateBuyButton(false);
  if (auto* bar = showCurrency.Get()) {
    bar->Init(Store::TopupMode::Additive, nullptr);
    bar->gameObject()->SetActive(true);
  }
  if (auto* buy = buyButton.Get()) BindOnlyClick(buy, [this] { OnClickBuy(); });
  if (itemPicker_ == nullptr) return;
  itemPicker_->shopType = shopType_;
  const Gender gender = PlayerData::Info();
  if (shopType_ == ShopType::AuctionShop) {
    shopData_ = std::make_unique<Auction::AuctionShopData>(shopId_, gender);
    shopData_->Load();
  } else {
    shopData_ = MakeShopData(shopId_, gender);
  }
  shopData_->GenerateDataByShopData();
  uiData = shopData_->UIData;
  notiItemDict = shopData_->NotiItemDict;
  CreateMenuButton();
  const ItemMenuParts::Tabs& tabs = MenuButtons();
  if (tabs.empty()) {
    ShowNoItem();
    return;
  }
  // The first category to appear among the shop's rows opens first.
  MenuButton* open = tabs.front().second.Get();
  if (!shopData_->CategoryOrder.empty()) {
    if (MenuButton* first = ItemMenuParts::FindTab(tabs, shopData_->CategoryOrder.front())) open = first;
  }
  ShowSubtypeMenuByMenuButton(open);
}

void ShopPanel::WhenClose() {
  shopStatus.Hide();
  ShowItemNode::WhenClose();
}

void ShopPanel::ShowSubtypeMenuByMenuButton(MenuButton* menuButton) {
  if (menuButton == nullptr) return;
  UpdateMenuButton(menuButton);
  InitSubtypeButton(menuButton->Category(), [this](const CategoryData& data) { ShowItemBySubtype(data, false); });
}

void ShopPanel::ShowItemBySubtype(const CategoryData& categoryData, bool isRefresh) {
  if (itemPicker_ == nullptr || shopData_ == nullptr) return;
  const bool changed = !(CurrentCategoryData().category == categoryData.category &&
                         CurrentCategoryData().subtype == categoryData.subtype);
  if (changed && !isRefresh) {
    // Leaving a subtype: nothing is selected there any more.
    selectedItemId_.clear();
    shopStatus.Hide();
    if (buyItem_ != nullptr) UpdateBuyButton(buyItem_->SetDeselected(nullptr));
    if (auto* name = itemNameText.Get()) name->SetText("");
    if (auto* price = priceText.Get()) price->SetText("");
  }
  SetCurrentCategoryData(categoryData);
  UpdateSubtypeButton(categoryData);
  RawItemDataPickerData data;
  data.RawItemlist = shopData_->GetShopRawItemDatas(categoryData);
  if (data.RawItemlist.empty()) {
    itemPicker_->ClearPickerData();
    itemPicker_->usableItemDatas.clear();
    startInfiniteLoop.ClearCells();
    ShowNoItem();
    return;
  }
  HideNoItem();
  data.CategoryData = categoryData;
  data.OnItemSelect = [this](const UsableItemButtonDataPtr& item) { OnSelectItem(item); };
  data.ShopId = SceneNavigator::LastShopId;
  data.currentSelectItemId = selectedItemId_;
  data.IsUpdateSelect = true;
  if (const auto* auctions = dynamic_cast<const Auction::AuctionShopData*>(shopData_.get())) {
    data.auctionRawDatas = auctions->GetRawItemAndRawAuctionDatasByCategoryData(categoryData).second;
  }
  itemPicker_->SetPickerData(data);
  // A general shop selects its first item at once; the avatar shops wait for a try.
  const bool selectFirst = categoryData.category != ItemCategory::avatar && !isRefresh;
  itemPicker_->GetShopButtonDatas(selectFirst);
  LoadGrid(!isRefresh);
}

void ShopPanel::LoadGrid(bool regenerateCells) {
  if (!startInfiniteLoop.loopScrollRect()) return;  // a screen without a grid keeps only the records
  std::vector<UsableItemButtonDataPtr> buttons = itemPicker_->usableItemDatas;
  if (regenerateCells) {
    startInfiniteLoop.InitItemButton(std::move(buttons), -1);
  } else {
    startInfiniteLoop.RefreshData(std::move(buttons), true);
  }
}

void ShopPanel::RefreshShowItemByCurrentCategoryData() { ShowItemBySubtype(CurrentCategoryData(), true); }

void ShopPanel::OnSelectItem(const UsableItemButtonDataPtr& data) {
  if (data == nullptr || buyItem_ == nullptr) return;
  if (shopType_ == ShopType::AuctionShop) {
    // An auction's item is bought, never tried on.
    auto auction = std::dynamic_pointer_cast<Auction::AuctionItemButtonData>(data);
    if (auction == nullptr) return;
    selectedItemId_ = data->ItemId;
    if (auto* name = itemNameText.Get()) name->SetText(LocalizationSystem::GetItemName(data->ItemId));
    OnSelectAuctionItem(auction);
    return;
  }
  if (shopType_ == ShopType::GachaAppearanceShop) {
    // A gacha item is drawn, never tried on: choosing one that may be drawn opens the confirmation.
    selectedItemId_ = data->ItemId;
    if (auto* name = itemNameText.Get()) name->SetText(LocalizationSystem::GetItemName(data->ItemId));
    if (auto* owned = showOwnCount.Get()) owned->ShowOwnItemCountByItemId(data->ItemId);
    UpdateBuyButton(false);
    if (buyItem_->SetSelected(data)) ShowConfirmBuyItem();
    return;
  }
  const bool avatar = data->CategoryData && data->CategoryData->category == ItemCategory::avatar;
  if (avatar) {
    // A tap tries the item on, a second tap takes it off.
    const ItemSubtype subtype = data->CategoryData->subtype;
    auto worn = tried_.find(subtype);
    if (worn != tried_.end() && ItemUtils::ItemIdToMasterId(worn->second) == ItemUtils::ItemIdToMasterId(data->ItemId)) {
      tried_.erase(worn);
      selectedItemId_.clear();
      UpdateBuyButton(buyItem_->SetDeselected(data));
      if (auto* owned = showOwnCount.Get()) owned->Clear();
      return;
    }
    tried_[subtype] = ShopExtension::IsAppearance(shopType_) ? ColouredLook(data->ItemId, subtype) : data->ItemId;
  }
  selectedItemId_ = data->ItemId;
  if (auto* name = itemNameText.Get()) name->SetText(LocalizationSystem::GetItemName(data->ItemId));
  CurrencyType currency = CurrencyType::currency00;
  const std::int64_t unit = EffectValue::GetFinalPriceDiscountApplied(shopId_, data->ItemId, currency);
  if (auto* price = priceText.Get()) {
    price->SetText(currency == CurrencyType::currency00
                       ? std::string()
                       : std::to_string(unit) + " " + LocalizationSystem::GetText(Wallet::CurrencyName(currency)));
  }
  if (auto* owned = showOwnCount.Get()) owned->ShowOwnItemCountByItemId(data->ItemId);
  if (auto* buy = buyText.Get()) {
    const auto action = BuyDefaultItem::GetRentOrBuyKey(*data);
    buy->SetText(LocalizationSystem::GetText(action == BuyDefaultItem::ActionType::rent ? "data_item_rent" : "data_item_buy"));
  }
  // The sale countdown of a row ending within a year.
  const ShopItemData* row = shopData_ != nullptr ? shopData_->FindRow(data->ItemId) : nullptr;
  const lv::DateTimeOffset none;
  if (row != nullptr && row->endAt != none) {
    const lv::TimeSpan gap = row->endAt - TimeUtils::ClientNowOrOverride();
    const lv::TimeSpan year(366 * 24, 0, 0);
    if (gap <= year && -gap <= year) {
      shopStatus.SetAndStartTimeCounter(row->endAt);
    } else {
      shopStatus.Hide();
    }
  } else {
    shopStatus.Hide();
  }
  UpdateBuyButton(buyItem_->SetSelected(data));
}

void ShopPanel::OnSelectAuctionItem(const Auction::AuctionItemButtonDataPtr& item) {
  if (item == nullptr) return;
  std::string currencyId;
  std::int64_t price = 0;
  if (auto* text = priceText.Get()) {
    const bool priced = item->GetCurrencyIdAndPrice(currencyId, price);
    const std::optional<CurrencyType> currency = lv::TryParseEnum<CurrencyType>(currencyId);
    text->SetText(priced && currency ? std::to_string(price) + " " + LocalizationSystem::GetText(Wallet::CurrencyName(*currency))
                                     : std::string());
  }
  if (auto* owned = showOwnCount.Get()) owned->ShowOwnItemCountByItemId(item->ItemId);
  if (auto* buy = buyText.Get()) buy->SetText(LocalizationSystem::GetText("data_item_buy"));
  shopStatus.SetAndStartTimeCounter(item->auctionRawData.EndAt);
  ShowAuctionCounts(lv::engine::Ref<ShopPanel>(this), item).Forget();
  UpdateBuyButton(buyItem_->SetSelected(item));
}

lv::engine::Task<void> ShopPanel::ShowAuctionCounts(lv::engine::Ref<ShopPanel> self, Auction::AuctionItemButtonDataPtr item) {
  // Two reads, each writing its own line while the item is still the selected one.
  const std::int32_t remaining = co_await Auction::AuctionItemButtonData::GetRemainingCount(item, true);
  ShopPanel* panel = self.Get();
  if (panel == nullptr || panel->selectedItemId_ != item->ItemId) co_return;
  if (auto* remain = panel->auctionRemainText.Get()) remain->SetText(Auction::RemainingText(remaining));
  const std::int32_t bought = co_await Auction::AuctionItemButtonData::GetCurrentBuyCount(item->auctionRawData);
  panel = self.Get();
  if (panel == nullptr || panel->selectedItemId_ != item->ItemId) co_return;
  const std::int32_t limit = item->auctionRawData.LimitCount;
  const std::string limited = LocalizationSystem::GetText("limited");
  panel->shopStatus.SetStatusText(lv::Format("{0} {1}/{2}", limited, limit - bought, limit));
}

std::vector<std::string> ShopPanel::PaletteOf(const std::string& itemId, ItemSubtype subtype) {
  std::vector<std::string> codes;
  const std::shared_ptr<const RawItemData> raw =
      GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(ItemUtils::ConvertToNewItemId(itemId));
  const std::string palette = raw != nullptr ? raw->masterItem.ItemFunction().GetValue(0) : std::string();
  const auto* entries = GameDatabase::Instance().PlayerDataContainer().GetColorPalettetDatasByItemType(palette, ItemType::appearance);
  if (entries == nullptr) return codes;
  for (const auto& entry : *entries) {
    if (entry != nullptr && entry->subtype == subtype && !entry->code.empty() &&
        std::find(codes.begin(), codes.end(), entry->code) == codes.end()) {
      codes.push_back(entry->code);
    }
  }
  return codes;
}

std::string ShopPanel::ColouredLook(const std::string& itemId, ItemSubtype subtype) const {
  const std::string own = ColorOfKey(itemId);
  if (!own.empty()) return itemId;
  const std::vector<std::string> palette = PaletteOf(itemId, subtype);
  if (palette.empty()) return itemId;  // a part that comes in no colour
  // The colour of the part worn now when the palette has it, else the palette's first.
  std::string colour = palette.front();
  if (PlayerData::AvatarData) {
    if (const std::string* worn = PlayerData::AvatarData->appearances.Find(subtype)) {
      const std::string wornColour = ColorOfKey(*worn);
      if (std::find(palette.begin(), palette.end(), wornColour) != palette.end()) colour = wornColour;
    }
  }
  return ItemUtils::ConvertToNewItemId(itemId, colour);
}

bool ShopPanel::SetTriedColor(ItemSubtype subtype, const std::string& colorCode) {
  const auto tried = tried_.find(subtype);
  if (tried == tried_.end()) return false;
  const std::vector<std::string> palette = PaletteOf(tried->second, subtype);
  if (std::find(palette.begin(), palette.end(), colorCode) == palette.end()) {
    lv::engine::Debug::LogWarning("The colour " + colorCode + " is not in the palette of " + tried->second);
    return false;
  }
  tried->second = ItemUtils::ConvertToNewItemId(tried->second, colorCode);
  return true;
}

BuyAvatarItem::Tried ShopPanel::GetCurrentNewEquip() const {
  BuyAvatarItem::Tried shown = tried_;
  if (shopType_ != ShopType::GachaAppearanceShop) return shown;
  const ItemSubtype subtype = CurrentCategoryData().subtype;
  if (shown.count(subtype) == 0 && PlayerData::AvatarData) {
    if (const std::string* own = PlayerData::AvatarData->appearances.Find(subtype)) shown[subtype] = *own;
  }
  return shown;
}

void ShopPanel::UpdateBuyButton(bool visible) {
  if (auto* buy = buyButton.Get()) {
    buy->gameObject()->SetActive(visible);
    buy->SetInteractable(true);
  }
}

void ShopPanel::OnClickBuy() {
  if (buyItem_ == nullptr) return;
  auto* general = dynamic_cast<BuyDefaultItem*>(buyItem_.get());
  if (general == nullptr) {
    if (tried_.empty()) {
      NavigatorState::ShowNotification(LocalizationSystem::GetText("no_item_select"), true, true);
      return;
    }
    ShowConfirmBuyItem();
    return;
  }
  if (selectedItemId_.empty()) return;
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  CurrencyType currency = CurrencyType::currency00;
  UISlideValuePopupData slide;
  slide.price = EffectValue::GetFinalPriceDiscountApplied(shopId_, selectedItemId_, currency);
  slide.currencyId = currency == CurrencyType::currency00 ? std::string() : Wallet::CurrencyName(currency);
  const UsableItemButtonDataPtr* chosen = nullptr;
  for (const UsableItemButtonDataPtr& shown : ShownItems()) {
    if (shown != nullptr && shown->ItemId == selectedItemId_) chosen = &shown;
  }
  const bool rent = chosen != nullptr && BuyDefaultItem::GetRentOrBuyKey(**chosen) == BuyDefaultItem::ActionType::rent;
  slide.title = LocalizationSystem::GetText(rent ? "data_rent" : "data_buy");
  if (rent && (*chosen)->RawItemData != nullptr) {
    slide.rentDayDuration = (*chosen)->RawItemData->masterItem.rentDurationSeconds / 86400;
  }
  slide.maxValue = BuyDefaultItem::MaxSellValue;
  slide.headText = LocalizationSystem::GetText("popup_slide_need");
  slide.confirm = LocalizationSystem::GetText("ok");
  slide.cancel = LocalizationSystem::GetText("cancel");
  slide.buySellText = LocalizationSystem::GetTextFormat("popup_slide_buy", LocalizationSystem::GetItemName(selectedItemId_));
  lv::engine::Ref<ShopPanel> self(this);
  slide.onConfirm = [self](std::int32_t amount) {
    ShopPanel* panel = self.Get();
    if (panel == nullptr) return;
    if (auto* buy = dynamic_cast<BuyDefaultItem*>(panel->buyItem_.get())) buy->SetAmount(amount);
    panel->ShowConfirmBuyItem();
  };
  navigator->ShowSlideValuePopup(std::move(slide));
}

bool ShopPanel::ShowConfirmBuyItem() {
  if (buyItem_ == nullptr) return false;
  lv::engine::Ref<ShopPanel> self(this);
  auto done = [self](const PurchaseCallbackParam& result) {
    if (ShopPanel* panel = self.Get()) panel->OnBuyComplete(result);
  };
  if (auto* auction = dynamic_cast<BuyAuctionItem*>(buyItem_.get())) {
    if (auction->Selected() == nullptr) return false;
    // The auction's checks read the sales afresh; the confirmation opens after them.
    if (auto* buy = buyButton.Get()) buy->SetInteractable(false);
    auto open = [self, done] {
      ShopPanel* panel = self.Get();
      if (panel == nullptr) return;
      if (auto* buyer = dynamic_cast<BuyAuctionItem*>(panel->buyItem_.get())) panel->OpenConfirm(buyer->MakeAuctionPurchase(done));
    };
    RunAuctionBuy(self, auction, auction->Alive(), std::move(open)).Forget();
    return true;
  }
  return OpenConfirm(buyItem_->MakePurchase(done));
}

lv::engine::Task<void> ShopPanel::RunAuctionBuy(lv::engine::Ref<ShopPanel> self, BuyAuctionItem* buyer,
                                                lv::core::LifetimeToken alive, std::function<void()> open) {
  co_await BuyAuctionItem::BuyItem(buyer, alive, std::move(open));
  // The button is usable again however the checks ended.
  ShopPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  if (auto* buy = panel->buyButton.Get()) buy->SetInteractable(true);
}

bool ShopPanel::OpenConfirm(PurchaseItemData data) {
  if (data.ShopItemIdDict.empty()) return false;
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return false;
  navigator->GoToNode(
      Node::ConfirmShop,
      [data](NavigationNode* node) {
        if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(data);
      },
      false, true);
  return true;
}

void ShopPanel::OnBuyComplete(const PurchaseCallbackParam& result) {
  if (!result.IsSuccess) return;
  if (auto* bar = showCurrency.Get()) bar->ShowLastestPlayerCurrency(true);
  if (ShopExtension::IsAppearance(shopType_) || shopType_ == ShopType::CostumeShop) {
    tried_.clear();
    if (buyItem_ != nullptr) UpdateBuyButton(buyItem_->SetDeselected(nullptr));
  }
  if (!selectedItemId_.empty()) {
    if (auto* owned = showOwnCount.Get()) owned->ShowOwnItemCountByItemId(selectedItemId_);
  }
  RefreshShowItemByCurrentCategoryData();
}

lv::engine::GameObject* ShopPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Shop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<ShopPanel>();
  panel->popup = rect;
  lv::engine::Transform* at = root->transform();
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->headerText = setting_page::MakeText("Header", at);
  panel->showCurrency = Store::ShowCurrency::BuildBar(at);
  panel->BuildCategoryTabs(at);
  panel->BuildSubtypeColumn(at);
  GameObject* info = setting_page::MakePage("ShopItemInfo", at);
  info->SetActive(true);
  panel->itemNameText = setting_page::MakeText("Name", info->transform());
  panel->priceText = setting_page::MakeText("Price", info->transform());
  auto* owned = info->AddComponent<ShowOwnCount>();
  owned->ownCountText = setting_page::MakeText("OwnCount", info->transform());
  panel->showOwnCount = owned;
  GameObject* status = setting_page::MakePage("ShopStatus", at);
  panel->shopStatus.remainTimeObject = status;
  panel->shopStatus.timeText = setting_page::MakeText("Time", status->transform());
  panel->shopStatus.statusText = setting_page::MakeText("Status", status->transform());
  panel->auctionRemainText = setting_page::MakeText("Remain", info->transform());
  status->SetActive(false);
  panel->buyButton = setting_page::MakeButton("Buy", at);
  panel->buyText = setting_page::MakeText("BuyText", panel->buyButton->transform());
  return root;
}

void ShopPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Shop), &ShopPanel::BuildTemplate);
}

}  // namespace Lumaville
