#pragma once
// FusionPanel (node FusionShop): fusion of six costumes, opened by an NPC's dialog feature
// "fusion_shop". It is an item list node: working copies of the player's costumes (the "avatar"
// items) of at least Config::FusionMinTier, one subtype tab per costume subtype of the bag's layout
// (the category tab itself stays hidden), and a grid of item tiles ordered like the bag's by a
// BagItemPicker, whose sort the sort button switches (name, tier, price). A tap on a tile places
// one unit in the next of six slots (a locked costume is refused with "item_locked", the last unit
// of a worn one with "fusion_equiped"); a tile whose units are all placed leaves the grid, and a tap
// on a filled slot takes its unit back. With six placed the pool of the hour is drawn as a card
// (FusionPoolLookup) with its price; confirming checks the price in the pool's own currency, sends
// "fusion" with the six ids with input blocked, and shows the prize: after 2.5 s the slots are
// cleared, the prize joins the list (unless it went to the mailbox), the banner plays for 1 s and
// the prize's notice shows; a prize of tier 4 and up is told to the town. While a fusion is on its
// way the slots keep their units. A refused fusion hides the overlay, stops the crafting loop and
// returns the effect before the panel closes. Closing the panel cancels a pending prize. Main
// thread.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "data/fusion_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "data/item/category_data.hpp"
#include "data/item_instance.hpp"
#include "avatar/panel/bag_item_picker.hpp"
#include "inventory/craft/craft_parts.hpp"
#include "net/shared_request_records.hpp"
#include "protocol/craft_records.hpp"
#include "ui/items/show_item_node.hpp"

namespace lv::engine {
class Tween;
}

namespace Lumaville {

namespace Store {
class ShowCurrency;
}  // namespace Store

class FusionPanel;

// One of the six slots: a craft slot with its plus mark and the tier it shows.
class FusionSlot : public CraftSlot {
 public:
  lv::engine::Ref<lv::engine::GameObject> plusImage;
  std::function<void(const std::string& itemId)> OnClick;
  // While it answers true (a fusion on its way) a tap leaves the slot as it is.
  std::function<bool()> IsHeld;
  std::string currentItemId;
  std::int32_t shownTier = -1;  // the tier images' stand-in: -1 for the base colours

  // The button runs the callback with the slot's item, then the slot clears itself.
  void Initialize(std::function<void(const std::string&)> onClick);
  void OnSlotClick();
  void SetItemImage(const std::string& itemId, const std::function<void()>& onFinish) override;
  void SetGraphicTier(std::int32_t tier) { shownTier = tier; }
  void ClearSlot() override;
};

// The slots' logic: placing and taking back units, the card of the hour.
class FusionHandler {
 public:
  static constexpr std::size_t MaxFusionSlot = 6;
  static constexpr std::string_view IconName = "fusion_card_";
  static constexpr std::string_view FusionParticleName = "002_charge_03_UI";

  std::array<FusionSlot, MaxFusionSlot> fusionSlots;
  lv::engine::Ref<lv::engine::ui::Text> imagePool;  // the card (its sprite name) while drawn
  std::string PoolName;
  std::vector<std::int32_t> tierItems;
  std::string currentDragItemId;
  std::size_t currentIndex = 0;
  std::optional<CategoryData> categoryData;       // the category of the last placed costume
  std::map<std::string, std::int32_t> itemSlots;  // item id -> units still free
  // The working copies whose units are all placed, by item id.
  std::map<std::string, std::shared_ptr<ItemInstance>> tmpItemInstance;
  std::int32_t TotalFusionPoint = 0;
  bool isShowParticle = false;

  void Initialize(FusionPanel* panel);
  // The pools the handler took at its creation (none: no pool, "", 0 and tier 0).
  const FusionPoolLookup& Pools() const { return pools_; }
  // A tapped tile's costume: one unit into the next free slot, unless it is locked, the slots are
  // full or it is the last unit of a worn one.
  void SetDragCostumeItem(const UsableItemButtonData& data);
  void SetSlotToIndex(const std::string& itemId, std::int32_t tier);
  // The sum of tier + 1 over the placed units.
  std::int32_t CalculatorTierItemsToFusionPoint() const;
  void SetFusionPool();
  // The card's motion: a swell to 1.5 (0.5 s, in-out cubic) with a full turn of -360 degrees about
  // the forward axis (1 s); once turned, a beat between 1.5 and 1 (1 s after 0.2 s, in-elastic),
  // back and forth until the card is reset.
  void ShowAnimation();
  // The card reset (scale 0, at its origin, unturned, its motion stopped) and hidden, with its
  // charge effect back to its pool.
  void HideImagePool();
  // How far the card has turned, in degrees (0 to -360).
  float CardTurn() const { return cardTurn_; }
  bool IsCardMoving() const;
  void ClearSlots();
  void CallbackSlotClick(const std::string& itemId);
  bool IsFull() const { return currentIndex >= MaxFusionSlot; }
  std::vector<std::string> SlotItemIds() const;

 private:
  void StopCardMotion();
  // The unit goes back to its working copy, which comes back to the list when it had left it.
  void UpdateItemInstanceAndSlots(const std::string& itemId, ItemInstanceList& list);

  FusionPanel* panel_ = nullptr;
  FusionPoolLookup pools_{nullptr};
  std::shared_ptr<lv::engine::Tween> cardSwell_;
  std::shared_ptr<lv::engine::Tween> cardSpin_;
  std::shared_ptr<lv::engine::Tween> cardBeat_;
  float cardTurn_ = 0;
  lv::engine::Ref<lv::engine::GameObject> chargeEffect_;
};

class FusionPanel : public ShowItemNode {
 public:
  static constexpr std::size_t FullFusionSlot = 6;
  static constexpr std::int32_t FusionTierToSendNotice = 4;
  static constexpr std::int64_t delayFusion = 2500;
  static constexpr std::int64_t delayAnimation = 1000;
  static constexpr std::string_view SortIconName = "icon_sort_";
  static constexpr std::string_view ParticleStart = "017_fusion_start";
  static constexpr std::string_view ParticleSuccess = "018_fusion_success";
  static constexpr std::string_view SuccessAnimationName = "banner_craft_success";
  // The grid's tiles: kCellSize square, kCellsPerRow to a row.
  static constexpr float kCellSize = 140;
  static constexpr int kCellsPerRow = 4;

  using FusionDataRequest = ::Lumaville::FusionRequest;
  struct FusionResponse : BaseRewardResponse {
    std::optional<BaseReward> reward;
  };

  FusionPanel();
  FusionPanel(const FusionPanel&) = delete;
  FusionPanel& operator=(const FusionPanel&) = delete;
  ~FusionPanel() override;

  // The working copies by category (only the costumes).
  std::map<ItemCategory, ItemInstanceList> itemFusionDict;
  std::unique_ptr<BagItemPicker> itemPicker;
  bool isUpdateData = false;
  ItemCategory startCategory = ItemCategory::avatar;
  lv::engine::Ref<lv::engine::ui::Button> switchSortButton;
  lv::engine::Ref<lv::engine::ui::Image> sortImage;
  lv::engine::Ref<lv::engine::ui::Text> sortText;
  lv::engine::Ref<lv::engine::ui::Button> fusionBtn;
  lv::engine::Ref<lv::engine::ui::Text> priceText;     // the pool's price and currency once drawn
  lv::engine::Ref<Store::ShowCurrency> showCurrency;   // the player's mint and moon, with their icons
  lv::engine::Ref<lv::engine::GameObject> particleObject;  // the running effect
  lv::engine::Ref<lv::engine::ui::Text> bannerText;        // the banner playing ("" between)
  FusionHandler fusionHandler;

  void WhenOpen() override;
  void WhenClose() override;
  void OnUiAnimationComplete() override;

  void SetupBagItemDict();
  // "sort_" + the picker's order.
  void SetupSortText();
  void SwitchSort();
  void GenerateCategoryAndSubTypeButton();
  // One hidden tab, the costumes'.
  void CreateMenuButton() override;
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;
  // A subtype tab's tap: the grid of its costumes rebuilt.
  void CallbackShowItemBySubtype(const CategoryData& categoryData) { ShowItemBySubtype(categoryData, true); }
  // The costumes of the subtype; nothing for the one shown unless isUpdateData. The grid is rebuilt
  // when regenerateCells, else refreshed in place.
  void ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells);
  // The copies of the subtype, in list order.
  static ItemInstanceList GetItemDictionaryBySubtype(const ItemInstanceList& list, ItemSubtype subtype);
  // The costume the avatar wears in the shown subtype ("" for none).
  std::string GetEquippedItemId() const;
  // A tapped tile.
  void OnSelectItem(const UsableItemButtonDataPtr& data);
  // The grid again when the category's subtype is the one shown.
  void RefreshItemScroll(const CategoryData& categoryData);
  void FusionItems();
  void AskConfirmFusion();
  void SendConfirmFusion();
  void CloseNodePanel() { OnClose(); }

  // Taps the costume's subtype tab when another one is shown, then its tile, as the player does;
  // false when it is not listed.
  bool Tap(const std::string& itemId);
  // The tiles' records of the shown subtype, in the grid's order.
  const std::vector<UsableItemButtonDataPtr>& ShownItems() const { return itemPicker->usableItemDatas; }
  // The working copies still listed (of every subtype), by item id.
  ItemInstanceList Listed() const;
  std::int32_t FusionItemTier() const { return fusionItemTier_; }
  bool IsFusing() const { return fusing_; }
  // The prizes shown so far, in order ("ITEM xN", "(mail)" after a mailed one).
  const std::vector<std::string>& Prizes() const { return prizes_; }
  std::shared_ptr<ItemInstance> FindCopy(const std::string& itemId) const;

  // The open panel, or none.
  static FusionPanel* Current();
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  friend class FusionHandler;
  static lv::engine::Task<void> SendItemIdsToServerAsync(lv::engine::Ref<FusionPanel> self, std::vector<std::string> itemIds);
  static lv::engine::Task<void> SuccessfullyRewardAsync(lv::engine::Ref<FusionPanel> self, BaseReward reward, bool isSendToMail,
                                                        lv::engine::CancellationToken token);
  void CancelFusion();
  void UpdateItemDictWithReward(const BaseReward& reward, bool isSendToMail);
  void ShowNoticeMessage(const BaseReward& reward);
  void ShowCurrency();
  void LoadGrid(bool regenerateCells);
  void SetActiveFusionButton(bool shown);

  std::int32_t fusionItemTier_ = 0;
  std::optional<lv::engine::CancellationTokenSource> cancelFusionSuccess_;
  std::vector<std::string> prizes_;
  bool fusing_ = false;
  bool craftingLoop_ = false;
  bool opened_ = false;
};
LV_JSON_STRUCT(FusionPanel::FusionResponse, (BaseRewardResponse), (reward))

}  // namespace Lumaville
