#pragma once
// NpcDialog: the panel (node NpcDialog) in which an NPC conversation is shown: the speaker's name
// and portrait, the rows (one message, a menu or answers), the next button and the close button.
// Tappable rows answer with their position, the next button with -1. Closing the panel closes the
// open conversation. Main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

// One row of the panel: its id, rich text, icon sprite name and colour (all zero: the template's).
struct NpcDialogItem {
  std::string id;
  std::string message;
  std::string sprite;
  lv::engine::Color color{0, 0, 0, 0};
};

class NpcDialog : public NavigationNode {
 public:
  static constexpr std::string_view Fishing_Npc = "npc_0030";
  static constexpr std::string_view Bug_Npc = "npc_0040";
  static constexpr std::string_view Mining_Npc = "npc_0043";
  static constexpr std::string_view Bird_Npc = "npc_0034";

  lv::engine::Ref<lv::engine::ui::Text> dialogName;
  lv::engine::Ref<lv::engine::Transform> content;
  lv::engine::Ref<lv::engine::ui::Button> nextButton;

  // Run when the close button is pressed (the controller's Dispose).
  std::function<void()> OnCloseButtonClick;

  void SetActiveCloseButton(bool active);
  void SetInteractionEnabled(bool enabled);
  bool InteractionEnabled() const { return interactable_; }
  bool CloseButtonActive() const { return closeActive_; }
  // The rows replace the shown ones; taps answer the callback exactly when tappable.
  void Setup(const std::string& name, const std::vector<NpcDialogItem>& rows, const std::string& npcId, bool tappable,
             std::function<void(int)> callback);
  void Setup(const std::string& name, const std::string& message, const std::string& npcId, bool tappable,
             std::function<void(int)> callback);
  void ClearContentChild();
  // The portrait of the NPC (an avatar or its picture "npc/<skin>.png"); hidden for none.
  void SetAvatarAnimation(const std::string& npcId);
  void HideAvatar();

  // The next button (or a tapped row, after selecting it): the callback with the selection; the
  // panel goes back when there is no callback.
  void OnCloseDialog();
  // The close button: OnCloseButtonClick, then back.
  void OnCancelDialog();
  // A tap on the row at the index (ignored while input is blocked or rows are not tappable).
  bool TapRow(int index);
  // The next button pressed (ignored while input is blocked or rows are tappable).
  bool PressNext();

  const std::string& ShownName() const { return shownName_; }
  const std::vector<NpcDialogItem>& ShownRows() const { return rows_; }
  bool RowsTappable() const { return tappable_; }
  const std::string& PortraitNpcId() const { return portraitNpcId_; }
  // The picture shown for an NPC without an avatar ("" for none).
  const std::string& PortraitSprite() const { return portraitSprite_; }
  // The tutorial message a menu of a minigame host asks for ("" for none).
  const std::string& TutorialShown() const { return tutorialShown_; }
  // How many times Setup ran (a new step of the conversation).
  int SetupCount() const { return setupCount_; }

  void WhenOpen() override;
  void WhenClose() override;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  // A row under the content: a message to read, or an answer button with its icon and words.
  void AddRow(int index, std::size_t count, const NpcDialogItem& item, bool tappable);
  // The box grows to hold a long menu's rows.
  void FitBox(std::size_t count, bool tappable);

  std::function<void(int)> callback_;
  int selectIndex_ = -1;
  std::string shownName_;
  std::vector<NpcDialogItem> rows_;
  bool tappable_ = false;
  bool interactable_ = true;
  bool closeActive_ = true;
  std::string portraitNpcId_;
  std::string portraitSprite_;
  std::string tutorialShown_;
  int setupCount_ = 0;
};

}  // namespace Lumaville
