#pragma once
// ChangeCostumePanel (node Costume): the wardrobe. The player's avatar beside a grid of the owned
// costumes and the empty item of every costume slot; tries show on the avatar, and the confirm
// button saves the costumes in the match (request 2). The saved look becomes the player's when the
// match accepts it (response 2); a save that could not be sent keeps the wardrobe open with the
// request-failed message. The share button opens the save-avatar panel (node SaveAvatar). Main
// thread.
#include <array>
#include <string_view>

#include "avatar/panel/base_avatar_panel.hpp"
#include "engine/tasks.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class ChangeCostumePanel : public BaseAvatarPanel {
 public:
  static constexpr std::string_view CostumeShopId = "shop_cos_00";
  static constexpr int MaxSubtype = 6;  // subtype tabs visible without scrolling
  // The empty items offered in every wardrobe so that a slot can be emptied.
  static constexpr std::array<std::string_view, 17> DefaultItemId = {
      "cbg00000__", "cer00000__", "cfl00000__", "cfg00000__", "cgs00000__", "cht00000__", "clw00000__", "cnl00000__",
      "csh00000__", "cwg00000__", "csp00000__", "cta00000__", "cse00000__", "ctl00000__", "ctr00000__", "crl00000__",
      "crr00000__"};

  CategoryMenu chaneCostumeUiData;
  lv::engine::Ref<lv::engine::ui::Button> shareAvatarButton;

  void WhenOpen() override;
  void OnUiAnimationComplete() override;
  void WhenClose() override;
  void OnClose() override;
  // The owned avatar items followed by one empty item per costume slot.
  void GetItemData();
  // The wardrobe's own mode: owned costumes, the confirm button saves.
  void SetupType(ItemType type);
  // Saves and, once the save was sent, goes back (not awaited by the button).
  static lv::engine::Task<void> SaveAndExit(lv::engine::Ref<ChangeCostumePanel> self);
  // Sends the costumes tried on over the player's look; true when the save was sent. The
  // "ChangeCostume" event of each replaced costume is logged only then.
  static lv::engine::Task<bool> SaveAvatarDataAsync(lv::engine::Ref<ChangeCostumePanel> self);
  // The save-avatar panel on top of the wardrobe.
  void OpenShareAvatarPopup();
  // The look the save sends: the start look with the costume slots tried on.
  AvatarData SavedLook() const;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  bool opened_ = false;
};

}  // namespace Lumaville
