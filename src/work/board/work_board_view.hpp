#pragma once
// The work board's widgets over the board's states (WorkBoard): the career tabs, the job cards of
// the shown career (a tap puts a job into the first free slot; a drag carries a floating slot the
// finger moves onto a free slot), the slot column (WorkSlot for a chosen or running job, free and
// locked slots as WorkDropItemSlot from the pools "WorkSlotPlaceHolder" and "WorkSlotLock"), the
// totals and buttons of each state. The widgets are built again a frame after the board changes,
// never while an input event that changed it is being handled. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "work/board/drop_item_slot.hpp"
#include "work/board/work_slots.hpp"

namespace Lumaville {

struct WorkBoardWorkData;
class WorkBoard;

// The widget of a chosen or running job: its title, final stamina cost, duration, tier stars, the
// remove button while it is being chosen and its status while it runs. Its parts are found by name
// below it, so that copies need no reference mapping.
class WorkSlot : public lv::engine::Cloneable<WorkSlot, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr int kStars = 5;

  std::string workId;
  WorkSlotStatus statusSlot = WorkSlotStatus::Waiting;

  // Fills the widget from the job's record (nothing for an unknown id); with index -1 the remove
  // button hides, otherwise its only click calls onRemove with the index.
  void ApplyData(const std::string& jobId, std::int32_t index, std::function<void(std::int32_t)> onRemove);
  void SetDataToSlot(const WorkBoardWorkData& job);
  // The status's text and icon; a waiting job is dimmed.
  void SetStatus(WorkSlotStatus status);
  void SetTimeText(const std::string& text);
  void HideRemoveButton();

  lv::engine::ui::Text* TextPart(std::string_view name) const;
  lv::engine::ui::Button* RemoveButton() const;
  bool IsDimmed() const;

  // The widget's template (its parts under one object of the slot size).
  static lv::engine::GameObject* BuildTemplate(lv::engine::Transform* parent);
};

// A free or locked slot: a free one takes a dropped job card; a locked one explains its lock when
// tapped (a locked rent slot offers the rent, showing its price).
class WorkDropItemSlot : public lv::engine::Cloneable<WorkDropItemSlot, DropItemSlot> {
 public:
  // The currency the rent slot is paid in.
  static constexpr std::string_view kRentCurrency = "currency02";
  DropWorkSlotData data;

  // Locked slots (index -1, no drop callback) get the lock explanation on their button; an unlocked
  // rent slot shows the time its rent has left.
  void Initialize(const DropWorkSlotData& slot, std::int32_t index, std::function<void(std::int32_t)> onDrop,
                  std::function<void()> refreshSlotPanel);
  // The lock explanation: "work_lock_{type}", or for the rent slot the rent question.
  static void SetLockedSlot(WorkSlotType type, std::function<void()> rent);
  lv::engine::ui::Text* Label() const;
  // The locked rent slot's currency icon (beside its price); null in a free slot.
  lv::engine::ui::Image* Icon() const;
  lv::engine::ui::Button* SlotButton() const;

  static lv::engine::GameObject* BuildTemplate(lv::engine::Transform* parent, bool locked);

 protected:
  void WhenDisabled() override { onDropCard = nullptr; }

 private:
  std::function<void()> refreshSlotPanel_;
};

// A job card of the select state: a tap chooses the job, a drag carries it.
class WorkCard : public lv::engine::Cloneable<WorkCard, lv::engine::ui::UIBehaviour>,
                 public lv::engine::ui::IBeginDragHandler,
                 public lv::engine::ui::IDragHandler,
                 public lv::engine::ui::IEndDragHandler {
 public:
  std::string workId;
  std::function<void(const std::string&, lv::engine::ui::PointerEventData&)> onBeginDrag;
  std::function<void(lv::engine::ui::PointerEventData&)> onDrag;
  std::function<void()> onEndDrag;

  void OnBeginDrag(lv::engine::ui::PointerEventData& eventData) override;
  void OnDrag(lv::engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(lv::engine::ui::PointerEventData& eventData) override;
};

class WorkBoardView : public lv::engine::Behaviour {
 public:
  static constexpr const char* kPlaceHolderPool = "WorkSlotPlaceHolder";
  static constexpr const char* kLockPool = "WorkSlotLock";

  // Builds the widgets' holders under the board's popup and follows the board.
  static WorkBoardView* Build(WorkBoard& board, lv::engine::RectTransform* popup);

  // The widgets now shown (tests, the answer script).
  const std::vector<lv::engine::Ref<WorkCard>>& Cards() const { return cards_; }
  const std::vector<lv::engine::Ref<lv::engine::ui::Button>>& CareerTabs() const { return tabs_; }
  // The running job's picture (shown in the working state only).
  lv::engine::GameObject* WorkingPicture() const { return workingPicture_.Get(); }
  std::vector<WorkSlot*> JobSlots() const;
  std::vector<WorkDropItemSlot*> FreeSlots() const;
  std::vector<WorkDropItemSlot*> LockedSlots() const;
  lv::engine::ui::Button* ConfirmButton() const { return confirmButton_.Get(); }
  lv::engine::ui::Text* InfoText() const { return infoText_.Get(); }
  // The floating slot a drag carries; shown while a card is dragged.
  WorkSlot* FloatingSlot() const { return floating_.Get(); }
  // Builds the widgets again now (the frame's rebuild after a change).
  void Rebuild();

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ClearSlots();
  void BuildSelect();
  void BuildSlotsOf(const std::vector<std::string>& workIds, bool running);
  void ShowInfo();

  lv::engine::Ref<WorkBoard> board_;
  lv::Connection changed_;
  bool dirty_ = true;
  lv::engine::Ref<lv::engine::ui::Text> titleText_;
  lv::engine::Ref<lv::engine::ui::Text> infoText_;
  lv::engine::Ref<lv::engine::Transform> tabRow_;
  lv::engine::Ref<lv::engine::Transform> cardGrid_;
  lv::engine::Ref<lv::engine::GameObject> workingPicture_;
  lv::engine::Ref<lv::engine::Transform> slotColumn_;
  lv::engine::Ref<lv::engine::RectTransform> area_;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton_;
  lv::engine::Ref<lv::engine::ui::Button> secondButton_;
  lv::engine::Ref<lv::engine::GameObject> cardTemplate_;
  lv::engine::Ref<lv::engine::GameObject> slotTemplate_;
  lv::engine::Ref<lv::engine::GameObject> freeTemplate_;
  lv::engine::Ref<lv::engine::GameObject> lockTemplate_;
  lv::engine::Ref<WorkSlot> floating_;
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> tabs_;
  std::vector<lv::engine::Ref<WorkCard>> cards_;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> jobSlots_;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> freeSlots_;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> lockSlots_;
  std::string draggedWorkId_;
};

}  // namespace Lumaville
