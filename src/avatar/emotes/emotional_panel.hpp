#pragma once
// The emote panel (node Emotional): tabs of the emote kinds the player owns, with a favourites tab
// of the emotes used last, and a scrolling row of pooled emote buttons. A tap plays the emote on
// the player's character, or, inside the save-avatar screen, on that screen's avatar's figure
// (SetCharacterAnimator). The action tab always starts with the floor sit. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/emotes/emotion_types.hpp"
#include "avatar/emotes/favorite_emotion.hpp"
#include "data/records/avatar_animation_records.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_node.hpp"

class BaseSubEmotion;

namespace Orvenic::Hollowmere::Avatar {
enum class eAnimationOffsetTarget : int;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {
class AvatarFigure;
class EmotionalButton;
using ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget;
}  // namespace Lumaville

namespace Lumaville::ActionEmotion {

// One tab's switch: an icon of the kind and a toggle of the tab group.
class EmotionMenuToggle : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::ui::Toggle> toggle;
  lv::engine::Ref<lv::engine::ui::Image> icon;
  EmotionMenuType kind = EmotionMenuType::Unkmown;

  // "icon_etc_unknown_all" for the favourites; "icon_etc_chat_" + the kind's subtype otherwise.
  static std::string GetIconKey(EmotionMenuType kind);
  void SetupMenuToggle(EmotionMenuType menuType);
  void SetOnToggle(std::function<void(bool)> onToggle);
  void SetInteractable(bool interactable);
  bool IsOn() const;
  void Dispose();
};

// The tabs: the default kinds, and the chat kinds while the chat panel is open (the panel is then
// narrowed to leave the chat panel its room).
class EmotionMenus {
 public:
  std::vector<EmotionMenuType> defaultMenus{EmotionMenuType::Favorite, EmotionMenuType::Action, EmotionMenuType::FaceEmotion};
  std::vector<EmotionMenuType> additionChatMenus{EmotionMenuType::Sticker, EmotionMenuType::Symbol};
  lv::engine::Ref<lv::engine::Transform> container;
  lv::engine::Ref<lv::engine::ui::ToggleGroup> toggleGroup;
  lv::engine::Ref<lv::engine::RectTransform> panelRect;

  // Makes the tabs not made yet; a chat tab shows only while the chat panel is open.
  void InitEmotionMenus(std::function<void(EmotionMenuType)> showItemByType);
  EmotionMenuToggle* GetMenuToggle(EmotionMenuType kind) const;
  void LockButton(EmotionMenuType kind);
  void UnLockButton(EmotionMenuType kind);
  void UnlockAllButton();
  // The kinds whose tab is shown, in creation order.
  std::vector<EmotionMenuType> ShownKinds() const;
  void Dispose();

 private:
  void CreateToggle(EmotionMenuType kind);
  void OnClickToggle(bool isOn);
  void SetupLayoutForChatPanel(bool chatOpen);

  std::vector<std::pair<EmotionMenuType, lv::engine::Ref<EmotionMenuToggle>>> emotionToggles;
  std::function<void(EmotionMenuType)> showItemByType;
  float fullMaxAnchorX_ = 1;
  bool narrowed_ = false;
};

// The emote buttons of the shown tab, taken from the pool "emoButton".
class EmotionalButtons {
 public:
  EmotionalButtons();
  ~EmotionalButtons();
  EmotionalButtons(const EmotionalButtons&) = delete;
  EmotionalButtons& operator=(const EmotionalButtons&) = delete;

  lv::engine::Ref<Lumaville::EmotionalButton> buttonTemplate;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  std::shared_ptr<FavoriteEmotion> favoriteEmotion;
  lv::engine::Ref<Lumaville::AvatarFigure> CharacterAnimator;

  void InitEmotionButtons(const EmoteItemList& list, EmotionMenuType kind, std::shared_ptr<FavoriteEmotion> favorite);
  void TryIncludeSpecialAction(EmotionMenuType kind);
  void IncludeSpecialAction();
  void ClearEmotionButtons();
  void Dispose() { ClearEmotionButtons(); }
  // The floor sit's tap: plays the front and back pair (while the main game is Playing or in a
  // panel) and records it as used.
  void OnClickPlayActionFacing(const std::string& front, const std::string& back, eAnimationOffsetTarget target);
  // A new figure (or none: the player's character) makes the players anew.
  void SetCharacterAnimator(lv::engine::Ref<Lumaville::AvatarFigure> animator);

  // The item ids of the shown buttons in order (the floor sit by its item id).
  const std::vector<std::string>& ShownItemIds() const { return shownIds_; }
  const std::vector<lv::engine::Ref<Lumaville::EmotionalButton>>& Buttons() const { return emotionalButtons; }

 private:
  Lumaville::EmotionalButton* CreateEmotionalButton();
  BaseSubEmotion* GetSubEmote(EmotionMenuType kind);

  std::vector<lv::engine::Ref<Lumaville::EmotionalButton>> emotionalButtons;
  std::vector<std::string> shownIds_;
  std::map<EmotionMenuType, std::shared_ptr<BaseSubEmotion>> subEmotions;
};

}  // namespace Lumaville::ActionEmotion

class EmotionalPanel : public Lumaville::NavigationNode {
 public:
  using EmotionMenuType = Lumaville::ActionEmotion::EmotionMenuType;

  EmotionalPanel();
  ~EmotionalPanel() override;
  EmotionalPanel(const EmotionalPanel&) = delete;
  EmotionalPanel& operator=(const EmotionalPanel&) = delete;

  EmotionMenuType StartEmotionMenu = EmotionMenuType::Favorite;
  std::unique_ptr<Lumaville::ActionEmotion::EmotionMenus> emotionMenus;
  std::unique_ptr<Lumaville::ActionEmotion::EmotionalButtons> emotionalButtons;
  std::unique_ptr<Lumaville::ActionEmotion::EmotionItemData> emotionItemData;
  std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favoriteEmotion;
  // The words over a tab with no emote in it ("emote_empty").
  lv::engine::Ref<lv::engine::ui::Text> emptyText;

  // When set, closing calls it instead of going back.
  void SetOnCloseEmotionPanel(std::function<void()> onClose) { onCloseEmotionPanel = std::move(onClose); }

  void WhenOpen() override;
  void WhenClose() override;
  void OnClose() override;
  void ShowItemByType(EmotionMenuType kind);
  void ShowStartEmotion() { ShowItemByType(StartEmotionMenu); }
  // One frame later: the tabs of the kinds are locked and their emotes leave the favourites tab;
  // a frame after, the start kind is shown.
  static lv::engine::Task<void> LockMenuEmote(lv::engine::Ref<EmotionalPanel> self, EmotionMenuType start,
                                              std::vector<EmotionMenuType> kinds);
  void UnlockAllLockedToggle();
  void SetCharacterAnimator(lv::engine::Ref<Lumaville::AvatarFigure> animator);
  void SortFavoriteEmote(EmotionMenuType kind);

  // The panel's template, registered under the node's address.
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  std::function<void()> onCloseEmotionPanel;
};
