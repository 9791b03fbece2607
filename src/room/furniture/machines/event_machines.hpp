#pragma once
// The machines that open another feature's panel and keep the player at the piece until that
// panel lets go (LeaveManual): the exchange machine (the exchange panel of its shop), the gachapon
// (the confirm-purchase node for one draw, then the draw's animation and tier effect, shown to the
// others too) and the event decorations golden pie and sand pagoda (a model grown with the
// event's server achievements; a tap opens the event-exchange gift panel). Settings come from the
// item function's values. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "room/furniture/machines/machine_rules.hpp"
#include "room/interaction/furniture_interaction.hpp"

namespace Lumaville {

struct PurchaseCallbackParam;
struct PurchaseItemData;

class ExchangeMachine final : public FurnitureInteraction {
 public:
  bool IsManualLeave() const override { return true; }
  // Value 0 the exchange type, value 1 the shop: the exchange panel opens on them.
  void ActivateFurnitureAction() override;
};

class GachaponMachine final : public FurnitureInteraction {
 public:
  bool IsManualLeave() const override { return true; }
  // Value 2 the facing ("L" for left); the confirm-purchase node opens for one draw of this machine.
  void ActivateFurnitureAction() override;

  // The draw the confirm-purchase node is given.
  PurchaseItemData MakePurchase();
  // The player confirmed: the machine plays "Process" for everyone and the character works at it.
  void OnConfirmPurchase();
  // The draw's end: a failure lets go at once; a draw plays the tier's animation and effect (told to
  // the others), then the machine goes back to "Idle" and lets go.
  void OnBuyComplete(const PurchaseCallbackParam& param);
  const std::string& FaceDirection() const { return faceDirection; }

 private:
  std::string faceDirection;
};

// The event decorations: their level comes once, when the piece is set up in a room.
class EventDecoration : public FurnitureInteraction {
 public:
  static constexpr const char* GiftSourceServer = "Server";

  void Init() override;
  bool IsManualLeave() const override { return true; }
  // The gift panel in its event-exchange form with the decoration's payload.
  void ActivateFurnitureAction() override;
  // The eight entries the event-exchange gift definition reads.
  virtual std::vector<std::string> GiftPayload() const = 0;
  // The model of that master item (its 3D asset record) on the piece; false without a record.
  bool ApplyLevelDecorate(const std::string& masterId);
  // The model the decoration shows now ("" while it shows its own).
  const std::string& ShownLevel() const { return shownLevel_; }

 protected:
  virtual lv::engine::Task<void> ShowDecorByProgress() = 0;
  static lv::engine::Task<void> ShowDecor(lv::engine::Ref<EventDecoration> self);

  std::string shownLevel_;
};

class GoldenPie final : public EventDecoration {
 public:
  static constexpr std::int32_t GroupCount = 1;
  std::vector<std::string> GiftPayload() const override;

 protected:
  // The model hides, then the level of the first active achievement's stat shows (it stays hidden
  // without an active achievement).
  lv::engine::Task<void> ShowDecorByProgress() override;
};

class SandPagoda final : public EventDecoration {
 public:
  static constexpr std::int32_t GroupCount = EventDecorLevels::SandPagodaGroupCount;
  std::vector<std::string> GiftPayload() const override;

 protected:
  // The group's three achievements give the thresholds; below the first the model is left as it is.
  lv::engine::Task<void> ShowDecorByProgress() override;
};

}  // namespace Lumaville
