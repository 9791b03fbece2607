#pragma once
// ChangeCostumePanel (node Costume): the wardrobe. The player's avatar beside a grid of the owned
// costumes and the empty item of every costume slot; tries show on the avatar, and the confirm
// button saves the costumes in the match (request 2). The swap button turns it into the costume
// shop "shop_cos_00": the shop's costumes for the player's gender by category and subtype, the
// currency bar and the owned count of the tried item; tries show on the avatar (one per slot, a
// second tap takes it off again) and the confirm button buys them through the confirmation node. The saved look becomes the player's when the
// match accepts it (response 2); a save that could not be sent keeps the wardrobe open with the
// request-failed message. The share button opens the save-avatar panel (node SaveAvatar). Main
// thread.
#include <array>
#include <memory>
#include <string_view>

#include "avatar/panel/base_avatar_panel.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "avatar/wardrobe/wardrobe_shop.hpp"

namespace Lumaville {

class SwapButton;

class ChangeCostumePanel : public BaseAvatarPanel {
 public:
  static constexpr std::string_view CostumeShopId = "shop_cos_00";
  // The wardrobe's title.
  static constexpr std::string_view kTitleKey = "costume";
  static constexpr int MaxSubtype = 6;  // subtype tabs visible without scrolling
  // The empty items offered in every wardrobe so that a slot can be emptied.
  static constexpr std::array<std::string_view, 17> DefaultItemId = {
      "cbg00000__", "cer00000__", "cfl00000__", "cfg00000__", "cgs00000__", "cht00000__", "clw00000__", "cnl00000__",
      "csh00000__", "cwg00000__", "csp00000__", "cta00000__", "cse00000__", "ctl00000__", "ctr00000__", "crl00000__",
      "crr00000__"};

  CategoryMenu chaneCostumeUiData;
  lv::engine::Ref<lv::engine::ui::Button> shareAvatarButton;
  lv::engine::Ref<SwapButton> swapButton;
  // The costume shop, made by the store's maker with the template (WardrobeShops); null without one.
  std::unique_ptr<WardrobeShop> changeCostumeShop;
  // The shop category whose tabs are shown; unknown outside the shop.
  ItemCategory currentShopCategory = ItemCategory::unknown;

  void WhenOpen() override;
  void OnUiAnimationComplete() override;
  void WhenClose() override;
  void OnClose() override;
  // The owned avatar items followed by one empty item per costume slot.
  void GetItemData();
  // The wardrobe's own mode (costume): owned costumes, the confirm button saves; the shop mode
  // (shop): the shop's costumes, the confirm button buys.
  void SetupType(ItemType type);
  void SetupShopType();
  void GenerateCategoryAndSubTypeButton();
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;
  // Back to the saved look, and the mode of the type.
  void OnSwapType(ItemType type);
  void ShowItemBySubtype(const CategoryData& categoryData, ItemType type, const std::string& shopId) override;
  void EquipItemByItemId(const std::string& itemId, const CategoryData& categoryData, bool isShop) override;
  // Tries a shop item on, or takes the tried one off when tapped again (the worn costume of the
  // slot, or the slot's empty item when nothing is worn there, comes back).
  void EquipShopItem(const std::string& newItemId, const CategoryData& categoryData);
  void ConfirmBuy();
  // The empty item of a costume slot (its three-letter code and "00000__").
  static std::string EmptyItemOf(ItemSubtype subtype);
  // After a purchase: every try forgotten and the saved look shown again; nothing bought is put on.
  void OnBuyComplete();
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

  // The figure's size on the panel: standing at the character's place below the sheet's middle, it
  // reaches up to the buttons' row.
  static constexpr lv::engine::Vector2 kFigureSize{406, 620};

 private:
  // The character the panel shows, once its template has built it (it builds when the panel's copy
  // first wakes, after the panel's template took its references), made as large as kFigureSize.
  void FindFigure();
  // The shop's owned count; null without a shop.
  ShowOwnCount* OwnedCount() const { return changeCostumeShop ? changeCostumeShop->ShowOwnCount() : nullptr; }

  bool opened_ = false;
};

}  // namespace Lumaville
