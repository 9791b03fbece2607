#pragma once
// The bases of the room-list screens (the party-game board, the wedding lobby browser): a list
// panel with Create, Find Room, Quick Join, Join and Refresh and the local player's avatar, its
// entry RoomInfoBox, and a create form RoomCreatePanel. The derived panels call Initialize when
// they open and Unitialize when they close; the base handlers only play their sounds.
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/labelled_widgets.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville {

class RoomListPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::GameObject> loadingAvaterMask;
  lv::engine::Ref<lv::engine::GameObject> loadingRoomMask;
  TMPTextElement headerText;
  TMPTextElement nameLabel;
  TMPTextElement memberCountLabel;
  TMPTextElement roomIsEmptyLabel;
  lv::engine::Ref<ButtonWidthLabel> createButton;
  lv::engine::Ref<ButtonWidthLabel> findButton;
  lv::engine::Ref<ButtonWidthLabel> quickJoinButton;
  lv::engine::Ref<ButtonWidthLabel> joinButton;
  lv::engine::Ref<ButtonWidthLabel> refreshButton;
  lv::engine::Ref<lv::engine::Transform> content;
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarUi;

  // The five buttons bound to their handlers (every earlier listener removed), then the local
  // player's avatar loaded without waiting.
  virtual void Initialize();
  // The buttons' listeners removed, the avatar display cleared.
  virtual void Unitialize();
  // "openMenu"; "cancel" (find, quick join, join); "confirm" (refresh).
  virtual void OnTriggerCreate();
  virtual void OnTriggerFindRoom();
  virtual void OnTriggerQuickJoin();
  virtual void OnTriggerJoin();
  virtual void OnTriggerRefresh();

 protected:
  lv::engine::Task<void> LoadAvatar();
};

class RoomInfoBox : public lv::engine::Cloneable<RoomInfoBox> {
 public:
  lv::engine::Ref<lv::engine::GameObject> selectMask;
  lv::engine::Ref<TextWidthLabel> scoreText;
  lv::engine::Ref<TextWidthLabel> questText;
  lv::engine::Ref<TextWidthLabel> dificaltyText;
  lv::engine::Ref<TextWidthLabel> bossText;
  TMPTextElement playerCountText;
  TMPTextElement matchNameText;
  TMPTextElement matchIdText;
  TMPTextElement hostNameText;
  lv::engine::Ref<lv::engine::ui::Image> privacyIcon;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  bool isSelected = false;

  // The select button's listeners replaced by OnTriggerSelect.
  virtual void Initialize();
  virtual void Unitialize();
  virtual void OnTriggerSelect() {}
};

class RoomCreatePanel : public lv::engine::Cloneable<RoomCreatePanel, ExternalPanel> {
 public:
  TMPTextElement headerText;
  lv::engine::Ref<ButtonWidthLabel> createButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<InputFieldWidthLabel> roomNameInput;
  lv::engine::Ref<InputFieldWidthLabel> passwordRoomInput;
  lv::engine::Ref<DropDownWidthLabel> difficultyOption;
  lv::engine::Ref<DropDownWidthLabel> gameOption;
  lv::engine::Ref<DropDownWidthLabel> bossOption;
  lv::engine::Ref<DropDownWidthLabel> memberCountOption;

  // Initialize, then the panel's opening; Unitialize, then its closing.
  void Open() override;
  void Close() override;
  virtual int MaxRoomNameLenght() const { return 20; }
  virtual void Initialize();
  virtual void Unitialize();
  virtual void OnGameOptionChange(int index) { static_cast<void>(index); }
  // The counter of the room name's input.
  virtual void OnRoomNameChange(const std::string& name);
  virtual void OnTriggerCreate() {}
  // The counter of the password's input.
  void OnPasswordChange(const std::string& password);
};

}  // namespace Lumaville
