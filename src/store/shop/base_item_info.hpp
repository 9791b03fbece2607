#pragma once
// BaseItemInfo: the information block an item list shows beside its grid (the bag, the item
// index, the detail popup, the shops): the item's name and description, its rarity in the tier's
// colour, the tier tints, the price with its currency (a sale's price with the player's sell bonus),
// up to three source lines and the credit line. A plain member of its panel, reused for every item
// shown; an absent widget skips its step. Main thread.
#include <array>
#include <cstdint>
#include <string>

#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {
class AvatarIconManager;
}  // namespace Orvenic::Hollowmere::Avatar

namespace Lumaville {

struct RawItemData;

class BaseItemInfo {
 public:
  // One source line: its node, its icon and its text.
  struct SourceNode {
    lv::engine::Ref<lv::engine::GameObject> root;
    lv::engine::Ref<lv::engine::ui::Image> icon;
    lv::engine::Ref<lv::engine::ui::Text> text;
  };

  BaseItemInfo() = default;
  virtual ~BaseItemInfo();
  BaseItemInfo(const BaseItemInfo&) = delete;
  BaseItemInfo& operator=(const BaseItemInfo&) = delete;

  lv::engine::Ref<lv::engine::ui::Text> itemName;
  lv::engine::Ref<lv::engine::ui::Text> rarity;  // optional
  lv::engine::Ref<lv::engine::ui::Text> itemDescription;
  lv::engine::Ref<lv::engine::ui::Text> priceText;  // optional: without it no price and no currency icon
  lv::engine::Ref<lv::engine::GameObject> licenseTextParent;
  lv::engine::Ref<lv::engine::ui::Text> licenseText;  // optional
  // The skin, appearance and costume items wear their figure on a small icon skeleton under this
  // container; the other items show their sprite in itemImage.
  lv::engine::Ref<lv::engine::GameObject> iconAvatarContainer;
  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::ui::Image> currencyIcon;
  lv::engine::Ref<lv::engine::ui::Image> tierBorderImage;
  lv::engine::Ref<lv::engine::ui::Image> tierBgImage;
  // Only a block with more than two source nodes shows sources.
  std::vector<SourceNode> sourceGraphics;

  // Nothing for a missing item. The price is the sell price with the sell bonus when isSell, else
  // GetPurchasePrice in the buy currency.
  virtual void ShowItemInfo(const RawItemData* rawItemData, bool isSell);
  virtual void ClearItemInfo();
  // The sources and the graphics are cleared; the texts stay.
  virtual void Dispose();
  virtual std::int64_t GetPurchasePrice(const RawItemData& rawItemData) const;

  // The unit price of a sale: the amount and the bonus fraction of it, summed in single precision
  // and cut toward zero (100 with 0.155 gives 115; 7 with 0.1 gives 7).
  static std::int64_t SellPriceWithBonus(std::int64_t amount, float bonus);
  // The same with the local player's SellBonusAll.
  static std::int64_t SellPrice(const RawItemData& rawItemData);
  // "rarity" + "<color=#CODE>Tier</color>".
  static std::string RarityText(std::int32_t tier);
  // The tier's member name in ItemTier ("Common" for 0); "" outside the enum.
  static std::string TierName(std::int32_t tier);

  // The item shown last ("" after a clear).
  const std::string& ShownItemId() const { return shownItemId_; }
  // The source lines shown, in order (their texts).
  std::vector<std::string> ShownSources() const;
  // The item figure now shown (null when the item shows a sprite or nothing).
  ::Orvenic::Hollowmere::Avatar::AvatarIconManager* AvatarIcon() const { return avatarIcon_.Get(); }

  // The block's widgets under `at` (the panels' templates).
  void Build(lv::engine::Transform* at);
  // Lays out the head of the block from its top-left corner: the picture (or the figure) on its
  // tier colours in a square of `pictureSide`, and beside it, within `width`, the name, the rarity
  // and the description.
  void LayOutHead(float pictureSide, float width);

 protected:
  void ClearText();
  void ClearSource();
  void ClearGraphic();

 private:
  // The figure of a skin, appearance or costume item: the icon template of its skeleton made at
  // once under the container and dressed in the item; false for other items or a missing template.
  bool ShowAvatarIcon(const RawItemData& rawItemData);
  void ReleaseAvatarIcon();

  std::string shownItemId_;
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarIconManager> avatarIcon_;
};

}  // namespace Lumaville
