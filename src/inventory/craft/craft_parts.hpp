#pragma once
// The parts of the craft panel: the item slot shared by the table and the results (CraftSlot),
// the six-slot table (CraftTable), the result list that matches the table against the recipes
// (CraftResult, its slots CraftResultSlot) and the strip of the three boosts
// (CraftCurrencyController). The material list is in craft_resource.hpp.
// Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/item/craft_data.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class DropItemSlot;
struct RawItemData;

// One item icon with a button.
class CraftSlot {
 public:
  lv::engine::Ref<lv::engine::GameObject> root;
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> iconImage;  // the item's icon
  lv::engine::Ref<lv::engine::ui::Text> iconText;    // the item's name under its icon (the table's slots)
  lv::engine::Ref<lv::engine::GameObject> emptyMark; // the plus of an empty table slot
  lv::engine::Ref<DropItemSlot> dropItemSlot;        // the table's slots only

  // The slot's face on `cell`, `size` square: the button over the whole cell, the item's icon and,
  // with `named`, the item's name under it and the plus an empty slot shows.
  void BuildFace(lv::engine::GameObject* cell, float size, bool named);

  virtual ~CraftSlot() = default;
  const std::string& ItemId() const { return itemId_; }
  virtual bool IsEmpty() const { return isEmpty_; }
  virtual void SetIsEmpty(bool value) { isEmpty_ = value; }
  virtual void SetItemImage(const std::string& itemId, const std::function<void()>& onFinish);
  // The icon cleared; the item id and IsEmpty stay (the caller sets IsEmpty).
  virtual void ClearSlot();
  // The icon's tint (white: known, black: a silhouette).
  lv::engine::Color IconTint() const { return tint_; }
  void SetIconTint(lv::engine::Color tint) { tint_ = tint; }

 protected:
  std::string itemId_;
  bool isEmpty_ = true;
  lv::engine::Color tint_{1, 1, 1, 1};
};

class CraftTable {
 public:
  static constexpr std::size_t MaxCraftSlot = 6;
  std::array<CraftSlot, MaxCraftSlot> craftSlots;

  void Init(std::function<void(const RawItemData&)> onClearSlot, std::function<bool()> onDropItemOnSlot);
  // The item's icon into the first empty slot; false with none.
  bool TryAddItemToCraftTable(const RawItemData& raw);
  void OnDropItem(std::int32_t index);
  void SetGraphicToSlot(std::int32_t slotIndex);
  // A filled slot: its icon cleared, its item reported, marked empty; an empty one is ignored.
  void ClearSlot(CraftSlot& slot);
  // Every filled slot emptied, from the last to the first, without reporting.
  void ClearAllSlot();
  void SetDragResourceItem(std::optional<std::string> itemId) { currentDragItemId_ = std::move(itemId); }
  std::vector<std::string> SlotItemIds() const;  // the filled slots' ids in slot order

 private:
  std::function<void(const RawItemData&)> onClearSlot_;
  std::function<bool()> onDropItemOnSlot_;
  std::optional<std::string> currentDragItemId_;
};

class CraftResultSlot : public CraftSlot {
 public:
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> successRateText;
  lv::engine::Ref<lv::engine::GameObject> selectGraphicObject;

  void ApplyData(std::shared_ptr<const CraftData> craftData, std::function<void(const CraftData&)> onSelect,
                 float additionSuccessRate, const std::function<void()>& onFinishCustomizeIcon);
  void Select();
  void DeSelect();
  void SetSuccessRate(float additionSuccessRate);
  void SetIsKnowCraftItem(bool isKnow);
  const std::shared_ptr<const CraftData>& Data() const { return data_; }
  bool IsSelected() const;

  // The rate shown: "{0:N2}%" of the base rate in white without an addition, else of the rate
  // plus the addition (at most 1) in green.
  static std::string RateText(float successRate, float addition);
  static lv::engine::Color RateColor(float addition);

 private:
  std::shared_ptr<const CraftData> data_;
  std::function<void(const CraftData&)> onSelect_;
};

class CraftResult {
 public:
  static constexpr std::string_view CraftSlotPoolName = "CraftSlot";
  lv::engine::Ref<lv::engine::Transform> craftResultSlotContainer;
  lv::engine::Ref<lv::engine::GameObject> selectItemObject;  // the large picture
  lv::engine::Ref<lv::engine::ui::Text> selectItemText;

  // The eligible recipes with their summed needs: a non-empty resource list, and the item of the
  // player's gender unless the player is a developer.
  void Init(std::function<void(const CraftData&)> onSelectCraftSlot);
  void UpdateCraftResultSlot(const std::vector<std::string>& currentCraftTableItems);
  void ClearResultList();
  void OnUpdateCraftTableValueChange(const std::vector<std::string>& items);
  void SetAdditionSuccessRate(float value);
  // The large picture revealed (white).
  void ShowResult();
  void HideSelectCraftImage();

  // Whether the table's ids hold every need of the recipe (extra items do not prevent a match).
  static bool Matches(const std::map<std::string, std::int32_t>& needs, const std::map<std::string, std::int32_t>& table);

  const std::vector<std::unique_ptr<CraftResultSlot>>& Slots() const { return slots_; }
  const std::string& SelectedCraftItemId() const { return selectedCraftItemId_; }
  bool IsPictureShown() const;
  lv::engine::Color PictureTint() const { return pictureTint_; }
  float AdditionSuccessRate() const { return additionSuccessRate_; }
  std::size_t EligibleCount() const { return craftConditionDict_.size(); }

 private:
  void SpawnPossibleResultSlot(const std::vector<std::shared_ptr<const CraftData>>& recipes);
  void OnSelectCraftResultSlot(const CraftData& data);
  void UpdateSelectItemImage(const std::string& itemId);

  std::vector<std::pair<std::shared_ptr<const CraftData>, std::map<std::string, std::int32_t>>> craftConditionDict_;
  std::vector<std::unique_ptr<CraftResultSlot>> slots_;  // possibleCraftDict, in creation order
  std::function<void(const CraftData&)> onSelectCraftSlot_;
  std::string selectedCraftItemId_;
  float additionSuccessRate_ = 0;
  lv::engine::Color pictureTint_{0, 0, 0, 1};
};

class CraftCurrencyController {
 public:
  static constexpr std::int64_t maxCandy = 100;
  lv::engine::Ref<lv::engine::ui::Button> starButton;
  lv::engine::Ref<lv::engine::ui::Button> candyButton;
  lv::engine::Ref<lv::engine::ui::Button> moonShardToggle;
  lv::engine::Ref<lv::engine::ui::Text> moonShardText;

  void Init(CraftResult* craftResult);
  // The wallet read again and every choice reset.
  void UpdateData();
  void OnSelectStar();
  void OnSelectCandy();
  void SetAdditionRate();
  // Prices protection for the tier and lets it be switched on when affordable.
  void SetMoonShard(std::int32_t tier);
  void ClearMoonShardToggle();
  // The toggle's tap: switches protection on or off while it may be chosen.
  void OnToggleMoonShard();

  bool IsUseStar() const { return isStarSelect_; }
  bool IsUseCandy() const { return isStarCandy_; }
  bool IsUseMoonShard() const { return moonShardOn_; }
  bool IsStarInteractable() const { return starInteractable_; }
  bool IsCandyInteractable() const { return candyInteractable_; }
  bool IsMoonShardInteractable() const { return moonShardInteractable_; }
  float StarFill() const { return starFill_; }
  float CandyFill() const { return candyFill_; }
  float Addition() const { return addition_; }
  std::string MoonShardText() const;

  // The addition to every displayed rate: 1 with stardust, plus the candy rate x the owned candy
  // (0 to 100) with candy.
  static float AdditionOf(bool star, bool candy, std::int64_t ownedCandy, float ratePerCandy);

 private:
  CraftResult* craftResult_ = nullptr;
  bool isStarSelect_ = false;
  bool isStarCandy_ = false;
  bool moonShardOn_ = false;
  bool starInteractable_ = false;
  bool candyInteractable_ = false;
  bool moonShardInteractable_ = false;
  float starFill_ = 0;
  float candyFill_ = 0;
  float addition_ = 0;
  std::int64_t lastCandy_ = 0;
  std::string moonShardText_;
};

}  // namespace Lumaville
