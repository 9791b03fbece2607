#pragma once
// DetailImage: one pooled page of the detail-image popup. A page shows either one full picture,
// or a title picture over a coloured background with a scrolling grid of the item icons a gacha
// box can give, taken from the detail type's sprite atlas: ordered by the items' purchase currency,
// then by item id, both descending. A page releases only what it holds (Dispose). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/pin_asset.hpp"
#include "data/records/detail_image_type.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "services/content/assets.hpp"

namespace Lumaville {

struct GachaCostData;

class DetailImage : public lv::engine::Cloneable<DetailImage> {
 public:
  using Sprite = std::shared_ptr<const lv::services::content::Sprite>;

  // The page template under the parent (hidden), named "DetailImage": its pool's name.
  static DetailImage* Build(lv::engine::Transform* parent, lv::engine::Vector2 size);

  std::vector<lv::engine::Ref<lv::engine::ui::Image>> itemImageNodes;
  lv::engine::Ref<lv::engine::RectTransform> rectTransform;
  lv::engine::Ref<lv::engine::ui::Image> titleImage;
  lv::engine::Ref<lv::engine::ui::Image> bgContentImage;
  lv::engine::Ref<lv::engine::RectTransform> content;
  // The icon template; its object's name is the icon pool's name.
  lv::engine::Ref<lv::engine::ui::Image> imagePrefab;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  lv::engine::Ref<lv::engine::ui::Image> fullImage;
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> titleImagePinAsset;
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::SpriteAtlas>> itemImagePinAsset;

  // The full picture with the sprite, and the page, shown.
  void SetGachaFullImage(Sprite sprite);
  // The grid form: the background, the title picture "<type>Title", then the box's icons loaded
  // under the alpha overlay (not awaited); the page shown.
  void SetGachaImageScroll(DetailImageType detailType, lv::engine::Color bgColor, std::string boxId);
  void SetupBgImage(lv::engine::Color bgColor);
  void SetupTitleImage(DetailImageType detailType);
  // Fills the grid with the icons of the box's rewards from the atlas named after the type.
  static lv::engine::Task<void> SetItemImageAsync(lv::engine::Ref<DetailImage> self, DetailImageType detailType,
                                                  std::string boxId);
  // Releases the title picture and the icons with their atlas, when held.
  void Dispose();
  void ClearTitleImage();
  void ClearItemImage();

  // The item ids of the gacha's rewards in the grid's order: by the item's purchase currency
  // name, then by item id, both descending (rewards without an item are left out).
  static std::vector<std::string> OrderedItemIds(const GachaCostData& gacha);

  // The address of the title picture of a type ("gachaHairBoyB1Title").
  static std::string TitleAddress(DetailImageType detailType);

 private:
  // A page copied from the template by the pool points its widgets at its own.
  void TakeOwnWidgets();
};

}  // namespace Lumaville
