#pragma once
// UiDetailImagePopup: the canvas's popup of the picture pages that explain a gacha machine, a gacha
// box or the fusion shop. A detail type with a background colour shows one scrolling page of the
// box's contents; any other type shows its pictures "<type>1", "<type>2", ... (until the content
// has no next one) as pages the player pages through, the last loaded first. The pages load under
// the clear overlay; hiding returns the pages to their pool, releases the pictures, runs onClose
// and plays the cancel sound. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/pin_asset.hpp"
#include "core/lifetime.hpp"
#include "data/records/detail_image_type.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "services/content/assets.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville {

class DetailImage;
class ScrollSnap;

class UiDetailImagePopup : public BasePopup, public lv::core::WithLifetime {
 public:
  UiDetailImagePopup() = default;
  ~UiDetailImagePopup() override;

  void Build(lv::engine::Transform* parent);
  // The paging buttons, the picture group, the grid's cell size and the close cross.
  void Init() override;
  // Keeps onClose and fills the pages under the clear overlay (not awaited).
  void SetDataAndShowPopup(DetailImageType detailType, std::string boxId, std::function<void()> onClose);
  // Fills the pages and shows the popup.
  lv::engine::Task<void> SetData(DetailImageType detailType, std::string boxId);
  // Hides, returns the pages and releases the pictures, then onClose and the cancel sound.
  void HidePopup() override;

  // The address of the n-th picture of a type ("gacha59moon1").
  static std::string PictureAddress(DetailImageType detailType, int n);

  std::vector<lv::engine::Ref<DetailImage>> detailImages;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<DetailImage> detailImagePrefab;
  lv::engine::Ref<lv::engine::RectTransform> detailImageContainer;
  lv::engine::Ref<lv::engine::ui::GridLayoutGroup> gridLayoutGroup;
  lv::engine::Ref<ScrollSnap> scrollSnap;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  lv::engine::Ref<lv::engine::ui::Button> nextButton, prevButton;
  std::optional<Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::Sprite>> titleImagePinAssetGroup;
  std::function<void()> onClose;

 private:
  // The pages of one opening; a hide or a new opening makes the loads of the earlier one stale.
  static lv::engine::Task<void> Fill(UiDetailImagePopup* self, lv::core::LifetimeToken alive, int opening,
                                     DetailImageType detailType, std::string boxId);
  static lv::engine::Task<void> CreateDetailFullImage(UiDetailImagePopup* self, lv::core::LifetimeToken alive,
                                                      int opening, DetailImageType detailType);
  void CreteDetailImageScroll(DetailImageType detailType, std::string boxId, lv::engine::Color bannerColor);
  DetailImage* TakePage();
  // Returns the pages to their pool with what they hold and releases the pictures.
  void ReleasePages();
  // Whether the popup is gone (self is not read then) or has opened again or hidden since.
  static bool Stale(const UiDetailImagePopup* self, const lv::core::LifetimeToken& alive, int opening);

  int opening_ = 0;
  bool opened_ = false;
};

}  // namespace Lumaville
