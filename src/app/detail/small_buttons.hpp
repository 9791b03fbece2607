#pragma once
// The small buttons that call features. GoToNavigationNodeButton opens its fixed navigator node,
// closing the HUD's menu and hiding the HUD first when set to; one given a badge shows the red dot
// of its notification category and follows its status updates. CharacterSelectButton shows another
// player's name and avatar picture (the avatar's static icon, one at a time) and opens that
// player's profile. The emote button is src/ui/widgets' EmotionalButton. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/load_action.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/player_records.hpp"
#include "protocol/shared_enums.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/base_hold_button.hpp"
#include "ui/widgets/emotional_button.hpp"

namespace lv::engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class NavigationNode;
class NotiPoint;
struct RawItemData;

class GoToNavigationNodeButton : public lv::engine::Cloneable<GoToNavigationNodeButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  Node node = Node::Unknown;
  bool hideMainUI = false;
  bool hideExtraPanel = false;
  std::function<void(NavigationNode*)> onNodeChange;
  bool isReleased = false;
  lv::engine::Ref<lv::engine::GameObject> vfxObject;
  lv::engine::Ref<NotiPoint> notiPoint;  // optional: the button's red dot

  Node GetNode() const { return node; }
  // A red dot on the button bound to the category; Init evaluates it and subscribes it.
  void SetBadge(NotiCategory category);
  bool IsBadgeShown() const;
  bool IsInteractable() const;
  // A button of the HUD's feature row for the node, under parent.
  static GoToNavigationNodeButton* Build(Node node, lv::engine::Transform* parent);
  // Once per button: remembers whether the button is interactable, then (except for RoomEditor and
  // Unknown, which get no tap action) the handlers of the opened panel and the tap that opens node;
  // a badge is evaluated and follows its category from then on.
  void Init();
  void LockButton();
  // Interactable again only when it was at Init.
  void UnlockButton();
  // A badge taken off its category's updates while the button was hidden is evaluated again.
  void OnEnable() override;
  // Shows a new effect from vfxPath on the button (the one shown before goes back to its pool), or
  // takes the shown one back.
  void SetVfx(const std::string& vfxPath, bool active);

 private:
  bool initialized_ = false;
};

class CharacterSelectButton : public lv::engine::Cloneable<CharacterSelectButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> username;
  lv::engine::Ref<lv::engine::ui::RawImage> playerImage;
  lv::engine::Ref<lv::engine::ui::Button> button;

  CharacterSelectButton() = default;
  CharacterSelectButton(const CharacterSelectButton& other);

  // Shows the button with the name, a tap that opens the profile, and the picture loading behind.
  void Initialize(std::string userId, std::string displayName, Metadata metadata);
  void Show();
  void Hide();
  void SetDisplayName(const std::string& displayName);
  // The picture of the player's avatar: the earlier load cancelled and its picture returned first;
  // a player without avatar data leaves the picture as it is. Runs in the background.
  void SetAvatarSelectedImage(std::string userId);
  void OpenCharacterProfile(const std::string& userId, const std::string& userName, const Metadata& metadata);
  bool HasLoadAction() const { return loadAction_.has_value(); }

 protected:
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> LoadPicture(lv::engine::Ref<CharacterSelectButton> self, std::string userId,
                                            LoadAction& load, lv::engine::CancellationToken token);

  std::optional<LoadAction> loadAction_;
};

}  // namespace Lumaville
