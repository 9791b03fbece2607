/*
 * Confirms and runs a purchase. SetShopData resets the node and creates the handler, which sends
 * its items and tickets back through ShowTotalPrice to fill the price and ticket maps. The confirm
 * and gacha buttons check those maps against the wallet, then StartPurchase launches RunPurchase,
 * a coroutine that shares the handler and the report with the node and so can finish without it.
 * Cancelling and finishing both go through the same Report, and the first to arrive decides what
 * the opener hears.
 */
#include "store/confirm_shop.hpp"

#include <any>
#include <exception>
#include <utility>
#include <vector>

#include "data/game_database.hpp"
#include "data/gacha_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "store/purchase/purchase_handlers.hpp"
#include "store/store_town.hpp"
#include "town/detail_sheet_doors.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

// The opener's buy-complete action, called once whatever ends the purchase.
struct ConfirmShop::Report {
  std::function<void(const PurchaseCallbackParam&)> onBuyComplete;
  // Read by Reported to refuse further buying once an outcome has been told.
  bool done = false;

  // The flag is set before the callback runs, so a callback that leads back here can't report
  // twice. The return value tells the caller whether its result was the one delivered.
  bool Tell(const PurchaseCallbackParam& result) {
    if (done) return false;
    done = true;
    if (onBuyComplete) onBuyComplete(result);
    return true;
  }
};

namespace {

void PlaySound(SfxEnum sfx) {
  if (SoundManager* sound = StoreTown::Sound()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

// Joins the currencies with commas, each amount multiplied by times: a price of 30 with times 10
// reads 300. An empty map gives an empty line.
std::string PriceLine(const BasePurchase::PriceMap& prices, std::int32_t times) {
  std::string line;
  for (const auto& [currency, amount] : prices) {
    if (!line.empty()) line += ", ";
    line += std::to_string(amount * times) + " " + LocalizationSystem::GetText(Wallet::CurrencyName(currency));
  }
  return line;
}

std::string TicketLine(const BasePurchase::TicketSpend& tickets) {
  std::string line;
  for (const auto& [ticket, amount] : tickets) {
    if (!line.empty()) line += ", ";
    line += std::to_string(amount) + " " + LocalizationSystem::GetItemName(ticket);
  }
  return line;
}

}  // namespace

bool ConfirmShop::Reported() const { return report_ != nullptr && report_->done; }

// Must run before anything can be bought, since it creates the handler. Each call starts a new
// purchase: state left from the previous one is reset and a new Report allows one more outcome.
void ConfirmShop::SetShopData(PurchaseItemData purchaseItemData) {
  purchaseItemData_ = std::move(purchaseItemData);
  // The handler is shared with the running coroutine and may outlive the node, so its callbacks go
  // through a Ref and do nothing when the node is gone.
  lv::engine::Ref<ConfirmShop> self(this);
  // Set before BasePurchase::Create, because the handler is made from this data.
  purchaseItemData_.ShowShopPrice = [self](const std::vector<ItemInstance>& items, const BasePurchase::TicketSpend& tickets) {
    if (ConfirmShop* node = self.Get()) node->ShowTotalPrice(items, tickets);
  };
  currencyMultiply_ = 1;
  ticketMultiply_ = 1;
  tenPull_ = false;
  shown_ = false;
  purchasing_ = false;
  priceDataDict_.clear();
  ticketDataDict_.Clear();
  report_ = std::make_shared<Report>();
  // The action is copied into the report, so the opener can be told even after the node and its
  // data are destroyed.
  report_->onBuyComplete = purchaseItemData_.OnBuyComplete;
  if (auto* help = tooltipButton.Get()) help->gameObject()->SetActive(purchaseItemData_.TooltipType != TooltipType::Unknown);

  purchase_ = BasePurchase::Create(purchaseItemData_);
  // Closes through OnCloseSilent because this class's OnClose is the cancel path.
  purchase_->onPopupClosed = [self] {
    if (ConfirmShop* node = self.Get()) node->OnCloseSilent();
  };
  // Counts pieces and not lines: two of one item and three of another show 5.
  std::int32_t count = 0;
  for (const auto& [itemId, amount] : purchaseItemData_.ShopItemIdDict) count += amount;
  if (auto* text = itemCountText.Get()) text->SetText(std::to_string(count));
  if (auto* confirm = confirmButton.Get()) {
    BindOnlyClick(confirm, [this] { OnConfirm(); });
    confirm->SetInteractable(true);
  }

  const bool gacha = purchase_->IsGacha();
  if (auto* group = basicConfirmGroup.Get()) group->SetActive(!gacha);
  if (auto* group = gachaConfirmGroup.Get()) group->SetActive(gacha);
  // Both buttons are hidden first, so a reused node doesn't keep them from an earlier gacha; the
  // block below shows them again only where they apply.
  if (auto* rate = rateInfoButton.Get()) rate->gameObject()->SetActive(false);
  if (auto* guarantee = guaranteeTargetButton.Get()) guarantee->gameObject()->SetActive(false);
  if (gacha && purchase_->GachaCost != nullptr) {
    // The click actions capture copies of the ids, so they depend on neither the handler nor the
    // node's later data.
    const std::string gachaId = purchase_->GachaCost->Id;
    const std::string itemId =
        purchaseItemData_.ShopItemIdDict.empty() ? std::string() : purchaseItemData_.ShopItemIdDict.begin()->first;
    if (auto* rate = rateInfoButton.Get()) {
      rate->gameObject()->SetActive(true);
      BindOnlyClick(rate, [gachaId, itemId] {
        if (DetailSheetDoors* panels = StoreTown::Door<DetailSheetDoors>()) {
          panels->OpenDetailSheet(DetailSheet::GachaRate, OpenNodeParameters{gachaId, itemId}, nullptr);
        }
      });
    }
    if (auto* guarantee = guaranteeTargetButton.Get();
        guarantee != nullptr && StoreTown::Database().GachaDataContainer().HasGachaGuarantee(gachaId)) {
      guarantee->gameObject()->SetActive(true);
      BindOnlyClick(guarantee, [gachaId] {
        if (SceneNavigator* navigator = StoreTown::Navigator()) {
          navigator->GoTo(Node::GuaranteeTargetNotice, OpenNodeParameters{gachaId, false});
        }
      });
    }
  }
  // Starts a gacha at a single pull. It has to follow the creation of the handler, whose type the
  // toggle examines.
  if (gacha) OnToggleGachaTenMultiply(false);
}

// Has the handler list its items once per SetShopData, whichever of opening and buying comes
// first. Without a handler shown_ stays false, so a later call can still do the work.
void ConfirmShop::EnsureShown() {
  if (shown_ || purchase_ == nullptr) return;
  shown_ = true;
  purchase_->ShowShopItem();
}

void ConfirmShop::WhenOpen() {
  NavigationNode::WhenOpen();
  // These bindings don't depend on the purchase, unlike the confirm, rate and guarantee buttons,
  // which SetShopData binds for each order.
  if (auto* cancel = cancelButton.Get()) BindOnlyClick(cancel, [this] { CancelBuy(); });
  if (auto* ticket = gachaTicketButton.Get()) BindOnlyClick(ticket, [this] { ConfirmBuyGacha(true); });
  if (auto* currency = gachaCurrencyButton.Get()) BindOnlyClick(currency, [this] { ConfirmBuyGacha(false); });
  if (auto* ten = tenPullButton.Get()) BindOnlyClick(ten, [this] { OnToggleGachaTenMultiply(!tenPull_); });
  EnsureShown();
}

// Chooses the price source: the handler's own price if it has one, otherwise the shop's discounted
// price per item. The maps filled here are what IsEnoughWallet checks later, so display and check
// use the same figures.
void ConfirmShop::ShowTotalPrice(const std::vector<ItemInstance>& items, const BasePurchase::TicketSpend& ticketSpend) {
  ticketDataDict_ = ticketSpend;
  if (purchase_ != nullptr && purchase_->HasCustomPrice()) {
    // When the handler returns no value, the map becomes empty and no currency is shown or
    // checked.
    priceDataDict_ = purchase_->GetCustomPrice().value_or(BasePurchase::PriceMap{});
  } else {
    // One ticket line with a positive amount is enough to skip the item pricing; the currency
    // totals then stay as they were.
    bool byTicket = false;
    for (const auto& [ticket, amount] : ticketSpend) byTicket = byTicket || amount > 0;
    if (!byTicket) {
      priceDataDict_.clear();
      for (const ItemInstance& item : items) {
        // The lookup reports the currency through this variable. If it is still currency00
        // afterwards, the item adds nothing to the totals.
        CurrencyType currency = CurrencyType::currency00;
        const std::int64_t unit = EffectValue::GetFinalPriceDiscountApplied(purchaseItemData_.ShopId, item.ItemId, currency);
        // The handler receives each unit price and amount here, before the currency00 test, so it
        // also hears of items that are left out of the totals.
        if (purchase_ != nullptr) purchase_->AddPrice(item.ItemId, currency, unit, item.amount);
        if (currency == CurrencyType::currency00) continue;
        // Items in the same currency add up: one at 100 and three at 50 make 250.
        priceDataDict_[currency] += unit * item.amount;
      }
    }
  }
  std::string list;
  for (const ItemInstance& item : items) {
    if (!list.empty()) list += "\n";
    list += LocalizationSystem::GetItemName(item.ItemId) + " x" + std::to_string(item.amount);
  }
  if (auto* text = itemListText.Get()) text->SetText(list);
  ShowPriceTexts();
}

// priceDataDict_ holds the price of one pull, and the multiplication happens only in the text. Ten
// pulls at 50 therefore show 500 while the map keeps 50.
void ConfirmShop::ShowPriceTexts() {
  if (auto* text = priceText.Get()) text->SetText(PriceLine(priceDataDict_, tenPull_ ? 10 : 1));
  if (auto* text = ticketPriceText.Get()) {
    std::string line = TicketLine(ticketDataDict_);
    // A ten pull paid partly with tickets shows both parts. With 3 tickets in ticketDataDict_, a
    // currency multiplier of 7 and a price of 50, the line reads 3 of the ticket + 350 of the
    // currency.
    if (tenPull_ && currencyMultiply_ >= 1 && ticketMultiply_ >= 1) {
      line += (line.empty() ? "" : " + ") + PriceLine(priceDataDict_, currencyMultiply_);
    }
    text->SetText(line);
  }
  if (auto* ticket = gachaTicketButton.Get()) {
    bool any = false;
    for (const auto& [id, amount] : ticketDataDict_) any = amount > 0;
    ticket->SetInteractable(any);
  }
}

void ConfirmShop::OnToggleGachaTenMultiply(bool isOn) {
  // Only a gacha machine offers ten pulls; for another handler, or none, the cast gives null and
  // the node stays at one pull.
  auto* machine = dynamic_cast<PurchaseGachaMachineItem*>(purchase_.get());
  if (machine == nullptr) {
    // The appearance gacha draws one at a time.
    if (auto* ten = tenPullButton.Get()) ten->gameObject()->SetActive(false);
    tenPull_ = false;
    return;
  }
  tenPull_ = isOn;
  const auto [ticketTimes, currencyTimes] = machine->ToggleTenMultiply(isOn);
  // Both multipliers are stored before the price refresh, because ShowPriceTexts and the wallet
  // check read them.
  ticketMultiply_ = ticketTimes;
  currencyMultiply_ = currencyTimes;
  machine->UpdateShopPrice();
  ShowPriceTexts();
}

// Reads the maps that ShowTotalPrice filled, so the items must have been shown first. It spends
// nothing.
bool ConfirmShop::IsEnoughWallet(bool useTicket) {
  const Wallet& wallet = PlayerHub::Wallet();
  // Pulls to be paid in currency. With a currency multiplier of 7 and a price of 50, a ten pull
  // needs 350 beside the tickets, or 500 without them.
  const std::int32_t times = !tenPull_ ? 1 : (useTicket ? currencyMultiply_ : 10);
  if (useTicket) {
    // No ticket to spend is no ticket purchase.
    bool any = false;
    for (const auto& [ticket, amount] : ticketDataDict_) any = any || amount > 0;
    // A ten pull that mixes tickets and currency passes this test by its multipliers, even if no
    // ticket line has a positive amount; the checks below still apply.
    if (!any && !(tenPull_ && currencyMultiply_ > 0 && ticketMultiply_ > 0)) {
      const std::string ticket = ticketDataDict_.empty() ? std::string() : ticketDataDict_.begin()->first;
      Wallet::ShowNotEnoughTicket(ticket);
      return false;
    }
  }
  // A single ticket pull costs no currency, so the price map is not consulted.
  if (!tenPull_ && useTicket) return wallet.IsEnoughTicket(ticketDataDict_, PlayerData::Inventory);
  WalletData price;
  for (const auto& [currency, amount] : priceDataDict_) {
    // Free and currency-less entries are left out. If nothing remains, the wallet check is skipped
    // and the currency part counts as covered.
    if (currency == CurrencyType::currency00 || amount * times <= 0) continue;
    price[currency] = amount * times;
  }
  if (!price.empty() && !wallet.IsEnoughWallet(price, true)) return false;
  // The mixed ten pull needs both: the currency was checked above, the tickets are checked here.
  if (useTicket) return wallet.IsEnoughTicket(ticketDataDict_, PlayerData::Inventory);
  return true;
}

void ConfirmShop::OnConfirm() {
  // Ignores the press while a purchase runs, after an outcome was reported, or before SetShopData.
  if (purchasing_ || Reported() || purchase_ == nullptr) return;
  // Fills the price map if opening the node hasn't done so; with an empty map the wallet check
  // would pass without comparing anything.
  EnsureShown();
  auto* confirm = confirmButton.Get();
  if (confirm != nullptr) confirm->SetInteractable(false);
  if (!IsEnoughWallet(false)) {
    // Nothing was sent, so the button is released and the player can try again after a top-up.
    if (confirm != nullptr) confirm->SetInteractable(true);
    return;
  }
  StartPurchase();
}

void ConfirmShop::ConfirmBuyGacha(bool useTicket) {
  if (purchasing_ || Reported() || purchase_ == nullptr) return;
  EnsureShown();
  // The handler reads its payment kind from this field, so it is set before the purchase starts. A
  // failed check leaves it set, and the next press overwrites it.
  purchase_->currentGachaponPurchaseType =
      useTicket ? BasePurchase::GachaponPurchaseType::WithTicket : BasePurchase::GachaponPurchaseType::WithOutTicket;
  if (!IsEnoughWallet(useTicket)) return;
  StartPurchase();
}

// Callers have already done the guards and the wallet check; nothing is tested again here.
void ConfirmShop::StartPurchase() {
  // Set before the coroutine starts, so that even one finishing at once finds the flag and clears
  // it. Until then it blocks a second purchase and cancelling.
  purchasing_ = true;
  if (auto* confirm = confirmButton.Get()) confirm->SetInteractable(false);
  // Nobody awaits this task, so RunPurchase has to deal with the handler's exceptions itself.
  RunPurchase(lv::engine::Ref<ConfirmShop>(this), purchase_, report_).Forget();
}

// Static, with its arguments held by value: the shared pointers keep the handler and the report
// alive across the await, while the node may disappear.
lv::engine::Task<void> ConfirmShop::RunPurchase(lv::engine::Ref<ConfirmShop> self, std::shared_ptr<BasePurchase> handler,
                                                std::shared_ptr<Report> report) {
  StoreTown::Overlays().ShowClearOverlay();
  PurchaseCallbackParam result;
  // The exception is kept rather than handled in the catch, so success and failure share the
  // overlay cleanup below.
  std::exception_ptr failure;
  try {
    result = co_await handler->ConfirmBuyItemAsync();
  } catch (...) {
    failure = std::current_exception();
  }
  // Every ending takes the overlays down.
  StoreTown::Overlays().HideClearOverlay();
  StoreTown::Overlays().HideAlphaOverlay();
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      lv::engine::Debug::LogError(std::string("The purchase failed: ") + error.what());
    } catch (...) {
      lv::engine::Debug::LogError("The purchase failed");
    }
    // A default PurchaseCallbackParam is the failure result, the same one CancelBuy sends.
    result = PurchaseCallbackParam{};
  }
  if (result.IsSuccess) PlaySound(SfxEnum::buySuccess);
  // Told before the node is looked up, so the opener gets the outcome even if the node was
  // destroyed during the wait.
  report->Tell(result);
  ConfirmShop* node = self.Get();
  if (node == nullptr) co_return;
  node->purchasing_ = false;
  // A bag-full message closes the node when the player closes it.
  if (!handler->ClosesWithPopup()) node->OnCloseSilent();
}

void ConfirmShop::CancelBuy() {
  // A running purchase can't be abandoned: its outcome is still to come, and reporting a cancel
  // now would use up the single report.
  if (purchasing_) return;
  // Tell returns true only if no outcome was reported before, so leaving after a finished purchase
  // doesn't run the cancel action.
  if (report_ != nullptr && report_->Tell(PurchaseCallbackParam{})) {
    if (purchaseItemData_.OnCancelPurchase) purchaseItemData_.OnCancelPurchase();
  }
  // Calls the base class directly, because this class's own OnClose leads back to CancelBuy.
  NavigationNode::OnClose();
}

void ConfirmShop::OnClose() { CancelBuy(); }

lv::engine::Task<PurchaseCallbackParam> ConfirmShop::PurchaseFurnitureItem(std::string shopId,
                                                                          PurchaseItemData::ItemCounts items,
                                                                          RoomManager* roomManager) {
  PurchaseItemData data;
  data.ShopType = ShopType::BuildModeShop;
  data.ShopId = std::move(shopId);
  data.ShopItemIdDict = std::move(items);
  // The room travels with the order so that the handler can reach its layout.
  data.Room = roomManager;
  PurchaseCallbackParam result = co_await Purchase(std::move(data));
  co_return result;
}

lv::engine::Task<PurchaseCallbackParam> ConfirmShop::Purchase(PurchaseItemData purchaseItemData) {
  std::shared_ptr<BasePurchase> handler = BasePurchase::Create(purchaseItemData);
  handler->ShowShopItem();
  // On the node's path ShowTotalPrice passes the prices to the handler with AddPrice. Without a
  // node nothing does that, so the handler fills them from the shop before it buys.
  handler->FillPricesFromShop();
  PurchaseCallbackParam result = co_await handler->ConfirmBuyItemAsync();
  co_return result;
}

namespace {

// On the 1920 x 1080 canvas: a sheet in the middle with the title and its information button at
// the top, the close button in its corner, the items bought, their count and the price under them,
// and the cancel and confirm buttons at the bottom.
void LayOutConfirmShop(ConfirmShop& node, lv::engine::GameObject* root) {
  namespace ui = lv::engine::ui;
  lv::engine::GameObject* sheet = setting_page::MakePage("Sheet", root->transform());
  sheet->SetActive(true);
  sheet->AddComponent<ui::Image>()->SetColor({0.13f, 0.16f, 0.23f, 0.96f});
  setting_page::Place(setting_page::RectOf(sheet->transform()), {0.5f, 0.5f}, {0, 0}, {1040, 680});
  // The sheet is created after the other parts, so it is moved to the front of the sibling order
  // to be drawn behind them.
  sheet->transform()->SetAsFirstSibling();
  constexpr float kLeft = 440;  // the sheet's left edge from the screen's middle
  constexpr float kTop = 340;   // its top edge
  auto place = [](lv::engine::Component* part, lv::engine::Vector2 at, lv::engine::Vector2 size) {
    if (lv::engine::RectTransform* rect = setting_page::RectOf(part)) setting_page::Place(rect, {0.5f, 0.5f}, at, size);
  };
  auto text = [&](ui::Text* t, lv::engine::Vector2 at, lv::engine::Vector2 size, float font) {
    if (t == nullptr) return;
    place(t, at, size);
    t->SetFontSize(font);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
  };
  text(setting_page::MakeKeyText("Title", "confirm_shop_title", sheet->transform(), 42), {0, kTop - 60}, {760, 70}, 42);
  place(node.tooltipButton.Get(), {350, kTop - 60}, {70, 70});
  // The centre lies at 440 + 40 = 480, and half the button's width brings it to 520, the right
  // edge of the 1040 wide sheet.
  place(node.closeButton, {kLeft + 40, kTop - 50}, {80, 80});
  text(node.itemListText.Get(), {0, 90}, {900, 220}, 30);
  text(node.itemCountText.Get(), {0, -60}, {900, 50}, 28);
  text(node.priceText.Get(), {0, -130}, {900, 60}, 34);
  place(node.cancelButton.Get(), {-170, -kTop + 90}, {260, 90});
  place(node.confirmButton.Get(), {170, -kTop + 90}, {260, 90});
  // The gachapon's choices take the confirm button's row.
  text(node.ticketPriceText.Get(), {0, -200}, {900, 50}, 28);
  float x = -300;
  // The three buttons land at x -300, 0 and 300; at a width of 260 that leaves 40 between
  // neighbours.
  for (ui::Button* buy : {node.gachaTicketButton.Get(), node.gachaCurrencyButton.Get(), node.tenPullButton.Get()}) {
    place(buy, {x, -kTop + 90}, {260, 90});
    x += 300;
  }
  place(node.rateInfoButton.Get(), {-kLeft + 60, kTop - 60}, {70, 70});
  place(node.guaranteeTargetButton.Get(), {-kLeft + 150, kTop - 60}, {70, 70});
}

}  // namespace

// Builds the node's whole object tree in code and stores each part in the ConfirmShop component's
// fields, through which all later code reaches them.
lv::engine::GameObject* ConfirmShop::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::ConfirmShop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<ConfirmShop>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  node->closeButton = setting_page::MakeButton("Close", at);
  // The shop's hint opens from the information button beside the title.
  node->tooltipButton = setting_page::MakeButton("Info", at);
  node->itemListText = setting_page::MakeText("Items", at);
  node->itemCountText = setting_page::MakeText("ItemCount", at);
  node->priceText = setting_page::MakeText("Price", at);
  GameObject* basic = GameObject::Create("BasicConfirm", at);
  setting_page::Fill(basic->AddComponent<lv::engine::RectTransform>());
  // Confirm sits inside this group, so SetShopData hides it for a gacha by switching the group
  // off. Cancel hangs on the root and stays in both layouts.
  node->basicConfirmGroup = basic;
  node->confirmButton = setting_page::MakeButton("Confirm", basic->transform());
  node->cancelButton = setting_page::MakeButton("Cancel", at);
  GameObject* gacha = GameObject::Create("GachaConfirm", at);
  setting_page::Fill(gacha->AddComponent<lv::engine::RectTransform>());
  node->gachaConfirmGroup = gacha;
  node->ticketPriceText = setting_page::MakeText("TicketPrice", gacha->transform());
  node->gachaTicketButton = setting_page::MakeButton("BuyWithTicket", gacha->transform());
  node->gachaCurrencyButton = setting_page::MakeButton("BuyWithCurrency", gacha->transform());
  node->tenPullButton = setting_page::MakeButton("TenPulls", gacha->transform());
  node->rateInfoButton = setting_page::MakeButton("Rates", gacha->transform());
  node->guaranteeTargetButton = setting_page::MakeButton("Guarantee", gacha->transform());
  // The gacha group starts hidden; SetShopData shows it when the handler is a gacha.
  gacha->SetActive(false);
  // Comes last because the layout reads the parts from the node's fields.
  LayOutConfirmShop(*node, root);
  return root;
}

// Has to run before the panel address of this node is looked up in the registry.
void ConfirmShop::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::ConfirmShop), &ConfirmShop::BuildTemplate);
}

}  // namespace Lumaville
