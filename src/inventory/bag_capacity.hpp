#pragma once
// BaseCapacity: a capacity counter ("{0}/{1}": the items shown against the start capacity plus the
// bonus) and its add button, which sells more capacity slot by slot through the slide popup; the
// values and the purchase come from the subclass. BagCapacity is the bag's: 100 plus the player's
// bonus, moon at the configured cost per slot, "bag_capacity_increase". Main thread.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/bag_records.hpp"

namespace Lumaville {

class BaseCapacity {
 public:
  static constexpr std::int32_t MaxBuyCap = 200;

  BaseCapacity() = default;
  virtual ~BaseCapacity() = default;
  BaseCapacity(const BaseCapacity&) = delete;
  BaseCapacity& operator=(const BaseCapacity&) = delete;

  lv::engine::Ref<lv::engine::ui::Text> amountItemText;
  lv::engine::Ref<lv::engine::ui::Button> addCapButton;

  virtual std::int32_t StartBagCap() const { return 0; }
  virtual std::int32_t BagCapBonus() const { return 0; }
  virtual std::int32_t Cost() const { return 0; }
  virtual std::int32_t BonusLimit() const { return 0; }
  virtual std::string TitleLocalizeKey() const { return {}; }
  virtual std::string MessageLocalizeKey() const { return {}; }
  // The purchase of `amount` slots (the base buys nothing).
  virtual lv::engine::Task<void> OnConfirmAddCap(std::int32_t amount);

  void Init();
  void UpdateAmountItem(std::int32_t count);
  // The "cap_max" message when the bonus is at or above its limit; else the slide popup up to
  // min(200, limit - bonus).
  void OnClickAddCapButton();
  // The most slots the dialog offers now (0: the "cap_max" message instead).
  std::int32_t OfferedMaximum() const;

  std::int32_t CurrentCapacity() const { return cuurrentBagCap; }
  std::int32_t CurrentShowItemCount() const { return currentShowItemCount; }

  // Whether this widget still lives (a purchase's answer may come after its panel closed).
  lv::core::LifetimeToken AliveToken() const { return lifetime_.Token(); }

 protected:
  lv::core::Lifetime lifetime_;
  std::int32_t cuurrentBagCap = 0;
  std::int32_t currentShowItemCount = 0;
};

class BagCapacity : public BaseCapacity {
 public:
  using BagCapacityIncreaseRequest = ::Lumaville::BagCapacityPurchaseRequest;

  std::int32_t StartBagCap() const override;
  std::int32_t BagCapBonus() const override;
  std::int32_t Cost() const override;
  std::int32_t BonusLimit() const override;
  std::string TitleLocalizeKey() const override { return "data_add_capacity"; }
  std::string MessageLocalizeKey() const override { return "data_capacity"; }
  lv::engine::Task<void> OnConfirmAddCap(std::int32_t amount) override;
  // Buys the slots; the counter shows the new capacity through onBought once the answer is in.
  static lv::engine::Task<bool> BuyCapacity(std::int32_t amount, std::int32_t cost);

};


}  // namespace Lumaville

