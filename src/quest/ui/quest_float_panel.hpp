#pragma once
// QuestFloatPanel: the HUD's quest tracker. A list of the running quests slides in from the
// screen's edge (extended) or out (shrunk: only the swap button shows) and hides when nothing is
// tracked or the HUD needs the room. The extended or shrunk choice is kept on the device. While an
// NPC conversation is open, every check and refresh waits for its end. QuestFloatItem is one row:
// the quest's title, its log, the held and needed amount of its pending item and the most pressing
// icon of the quest at its NPCs; a tap opens the quest panel on the quest. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/state_manager.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tween.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace lv::engine {
class GameObject;
class RectTransform;
namespace ui {
class Button;
class Image;
class LoopScrollRect;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class QuestData;
class QuestMasterData;
class QuestFloatPanel;
class QuestManager;
enum class QuestStatus : std::int32_t;

enum class eVisibleState : std::int32_t { None = 0, DisplayExtend = 1, DisplayShrink = 2, Hide = 3 };

// The name of a state ("DisplayExtend").
const char* VisibleStateName(eVisibleState state);

class QuestFloatItem : public lv::engine::Cloneable<QuestFloatItem, lv::engine::Behaviour>,
                       public IInfiniteScrollCell<std::shared_ptr<QuestData>> {
 public:
  static constexpr std::string_view IconNameFormat = "icon_Quest_{0}";
  static constexpr float ExtraHeight = 40;
  // Between the title and the amount beside it.
  static constexpr float TitleGap = 8;

  lv::engine::Ref<lv::engine::ui::Image> headBody;
  lv::engine::Ref<lv::engine::ui::Image> headIconBg;
  lv::engine::Ref<lv::engine::RectTransform> body;
  lv::engine::Ref<lv::engine::ui::Image> questIcon;
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> amountText;
  lv::engine::Ref<lv::engine::ui::Text> logText;
  lv::engine::Ref<lv::engine::ui::Button> button;
  // The tracker the row belongs to (its shared title width and the quest panel switch).
  QuestFloatPanel* owner = nullptr;

  QuestFloatItem() = default;
  // A copy (a row made from the template) finds its widgets among its own children.
  QuestFloatItem(const QuestFloatItem& other);

  void InitInfiniteScrollView(const std::shared_ptr<QuestData>& item) override;
  // The quest's own status, replaced by the status of the first NPC of its talk list whose
  // priority is highest (Completed 3, Unlocked 2, Active 1).
  static QuestStatus GetStatusIconByHighestPriority(const QuestMasterData& master);
  // The pending item's "(held/needed)" of the quest's current step ("" for none).
  static std::string GetAmountText(std::uint32_t questUid);

  // The quest shown (0 for none).
  std::uint32_t QuestUid() const { return questUid_; }
  // Opens the quest panel on the quest when the tracker allows it.
  void Tap();

 private:
  lv::engine::Task<void> ResizeNextFrame(lv::engine::CancellationToken token);
  // Narrows the title to leave the amount its room beside it (the whole width without one).
  void FitTitle();
  // The widgets under this row by their names (a copy's references still name the template's).
  void BindChildren();
  bool bound_ = false;

  std::uint32_t questUid_ = 0;
};

class QuestFloatPanel : public lv::core::WithLifetime {
 public:
  static constexpr std::string_view SaveKey = "QuestFloatPanel.previousIsShowPanel";
  static constexpr float SlideSeconds = 0.2f;

  // Set on the screen.
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> scroll;
  lv::engine::Ref<lv::engine::RectTransform> scrollViewObject;
  lv::engine::Ref<lv::engine::ui::Button> swapButton;
  lv::engine::Ref<lv::engine::ui::Image> buttonBg;
  lv::engine::Ref<lv::engine::ui::Image> arrowImage;
  lv::engine::Ref<lv::engine::ui::Image> mask;
  lv::engine::Ref<lv::engine::GameObject> cellTemplate;

  bool isInitialize = false;
  float panelShowPosition = 0;
  float panelHidePosition = 0;
  bool skipChangeStateCallback = false;
  int trackedQuestCount = 0;
  eVisibleState savedState = eVisibleState::DisplayExtend;
  Qv::StartInfiniteLoop infiniteLoop;
  // The first row's title width (0 until a row measured it).
  float originalTitleWidth = 0;
  // Whether a row's tap opens the quest panel (the HUD's switch: off in minigames).
  std::function<bool()> canOpenQuestPanel;

  QuestFloatPanel();
  ~QuestFloatPanel();
  QuestFloatPanel(const QuestFloatPanel&) = delete;
  QuestFloatPanel& operator=(const QuestFloatPanel&) = delete;

  // The tracker and its widgets under the HUD's place for it, following the quests of `quests`.
  static std::unique_ptr<QuestFloatPanel> Create(lv::engine::GameObject* place, QuestManager& quests);

  // Waits for the quests, then shows the tracker as it should show (started without waiting).
  lv::engine::Task<void> Initialize();
  void SetActive(bool active);
  void CheckVisibilityAndDisplay();
  bool CheckShouldHide();
  void CheckQuestStatusIcon(bool clearCells);
  void CheckQuestStatusIcon() { CheckQuestStatusIcon(true); }
  // The swap button's tap: extend when shrunk, shrink when extended; kept on the device.
  void Swap();

  eVisibleState State() const { return visibleState.Current(); }
  bool IsHiding() const { return visibleState.Current() == eVisibleState::Hide; }
  bool IsListening() const { return listening_; }
  bool CanOpenQuestPanel() const { return !canOpenQuestPanel || canOpenQuestPanel(); }
  // How many times the list was refreshed (tests and the text view).
  int RefreshCount() const { return refreshCount_; }
  // The rows shown, in order.
  std::vector<QuestFloatItem*> Rows() const;

  StateManager<eVisibleState> visibleState;

 private:
  QuestManager* quests_ = nullptr;
  void DisplayInOut();
  void Hide();
  void OnSlideFinished(bool extended);
  void AddUpdateQuestListener();
  void RemoveUpdateQuestListener();
  void RegenerateQuests();
  bool DeferToDialogEnd(const std::string& key, std::function<void()> action);

  bool listening_ = false;
  int refreshCount_ = 0;
  std::shared_ptr<lv::engine::Tween> slide_;
  lv::Connection questAdded_;
  lv::Connection questRemoved_;
  lv::Connection playerUpdated_;
  lv::Connection inventoryUpdated_;
  lv::Connection questProgress_;
  lv::Connection languageChanged_;
  std::uint64_t restartHandler_ = 0;
};

}  // namespace Lumaville
