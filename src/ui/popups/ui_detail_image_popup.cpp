/*
 * Fills a popup with pooled picture pages and takes them down again. SetDataAndShowPopup passes
 * SetData to the overlay executor; SetData releases the former pages, takes a new opening number
 * and starts Fill, which makes one scrolling page or loads numbered pictures one by one, then
 * shows the popup. The coroutines are static and carry a lifetime token and that number, and they
 * ask Stale after each await, so an overtaken load stops before it touches the pages. Build and
 * then Init come first, since Init makes the picture group the loads need.
 */
#include "ui/popups/ui_detail_image_popup.hpp"

#include <utility>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "core/pooling.hpp"
#include "core/scroll_snap.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/detail_image.hpp"

namespace Lumaville {

namespace {

using lv::engine::Vector2;
using lv::services::content::Sprite;

constexpr Vector2 kPageSize{1200, 680};

// Compares the squared length of the four channels, so only a colour with all of them about zero
// counts as none. Alpha takes part: opaque black (0, 0, 0, 1) gives 1 and is a colour.
bool HasColour(lv::engine::Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a >= 1e-10f; }

}  // namespace

UiDetailImagePopup::~UiDetailImagePopup() = default;

std::string UiDetailImagePopup::PictureAddress(DetailImageType detailType, int n) {
  return lv::Format("{0}{1}", lv::EnumToString(detailType), n);
}

void UiDetailImagePopup::Build(lv::engine::Transform* parent) {
  lv::engine::RectTransform* panel =
      PopupParts::PopupRoot("DetailImagePopup", parent, popupObject, {kPageSize.x + 80, kPageSize.y + 80});
  lv::engine::RectTransform* view = PopupParts::Rect("Scroll", panel, kPageSize);
  view->gameObject()->AddComponent<lv::engine::ui::Image>();
  view->gameObject()->AddComponent<lv::engine::ui::Mask>();
  scrollRect = view->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  view->gameObject()->AddComponent<lv::engine::ui::CanvasGroup>();
  detailImageContainer = PopupParts::Rect("Container", view, kPageSize);
  // Pivot and anchors sit at the middle of the left edge, so the container grows to the right as
  // the fitter widens it and its left end stays put.
  detailImageContainer->SetPivot({0, 0.5f});
  detailImageContainer->SetAnchorMin({0, 0.5f});
  detailImageContainer->SetAnchorMax({0, 0.5f});
  gridLayoutGroup = detailImageContainer->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  gridLayoutGroup->SetStartAxis(lv::engine::ui::GridLayoutGroup::Axis::Horizontal);
  gridLayoutGroup->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedRowCount);
  gridLayoutGroup->SetConstraintCount(1);
  detailImageContainer->gameObject()->AddComponent<lv::engine::ui::ContentSizeFitter>()->SetHorizontalFit(
      lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  scrollRect->SetViewport(view);
  scrollRect->SetContent(detailImageContainer.Get());
  scrollRect->SetVertical(false);
  scrollSnap = view->gameObject()->AddComponent<ScrollSnap>();
  // The page template, outside the pages' container; the pool copies it.
  DetailImage* page = DetailImage::Build(panel, kPageSize);
  page->gameObject()->AddComponent<lv::engine::ui::LayoutElement>();
  detailImagePrefab = page;
  prevButton = PopupParts::PushButton("PrevButton", panel, nullptr, {80, 120});
  PopupParts::Place(prevButton->GetComponent<lv::engine::RectTransform>(), {-(kPageSize.x / 2), 0});
  nextButton = PopupParts::PushButton("NextButton", panel, nullptr, {80, 120});
  PopupParts::Place(nextButton->GetComponent<lv::engine::RectTransform>(), {kPageSize.x / 2, 0});
  // The page turners show the previous and next arrows.
  prevButton->GetComponent<lv::engine::ui::Image>()->SetSprite("Previous");
  nextButton->GetComponent<lv::engine::ui::Image>()->SetSprite("Next");
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {80, 80});
  PopupParts::Place(closeButton->GetComponent<lv::engine::RectTransform>(), {kPageSize.x / 2, kPageSize.y / 2});
  popupObject->SetActive(false);
}

void UiDetailImagePopup::Init() {
  // The handlers hold a ref to the snap instead of the popup and test it at the press, so a press
  // does nothing once the snap is gone.
  const lv::engine::Ref<ScrollSnap> snap = scrollSnap;
  SetButton(prevButton.Get(), [snap] {
    if (snap) snap->SnapToPrev();
  });
  SetButton(nextButton.Get(), [snap] {
    if (snap) snap->SnapToNext();
  });
  titleImagePinAssetGroup.emplace();
  // The cell size is read here, from the container Build made one page in size; once the fitter
  // has sized it to a row of pages, its rect no longer stands for one cell.
  if (gridLayoutGroup && detailImageContainer) gridLayoutGroup->SetCellSize(detailImageContainer->rect().size());
  SetButton(closeButton.Get(), [this] { HidePopup(); });
}

void UiDetailImagePopup::SetDataAndShowPopup(DetailImageType detailType, std::string boxId,
                                             std::function<void()> onCloseAction) {
  // Replaces the callback of an opening still on the screen, which then does not run: SetData
  // releases the old pages without calling onClose.
  onClose = std::move(onCloseAction);
  OverlayUITaskExecute::Instance().ExecuteWithClearOverlayVoid(
      [this, detailType, boxId = std::move(boxId)] { return SetData(detailType, boxId); });
}

lv::engine::Task<void> UiDetailImagePopup::SetData(DetailImageType detailType, std::string boxId) {
  // Showing again replaces the pages in place.
  ReleasePages();
  // Set before anything is loaded, so a HidePopup during the loading is not taken for a hide of a
  // closed popup and can cancel the load.
  opened_ = true;
  return Fill(this, AliveToken(), ++opening_, detailType, std::move(boxId));
}

bool UiDetailImagePopup::Stale(const UiDetailImagePopup* self, const lv::core::LifetimeToken& alive, int opening) {
  // The token is tested first because self may dangle once it has expired; the short circuit keeps
  // opening_ from being read then. For example, a load begun as opening 3 is stale as soon as a
  // hide makes the counter 4.
  return !alive || opening != self->opening_;
}

lv::engine::Task<void> UiDetailImagePopup::Fill(UiDetailImagePopup* self, lv::core::LifetimeToken alive, int opening,
                                                DetailImageType detailType, std::string boxId) {
  const lv::engine::Color bannerColor = InGameColor::InGameColorConst::GetBgColorByDetailType(detailType);
  // A type with a background colour is filled without waiting, so only the other branch needs a
  // check for staleness afterwards.
  if (HasColour(bannerColor)) {
    self->CreteDetailImageScroll(detailType, std::move(boxId), bannerColor);
  } else {
    co_await CreateDetailFullImage(self, alive, opening, detailType);
    if (Stale(self, alive, opening)) co_return;
  }
  // From here on the popup is shown however many pages were made, even none when the first picture
  // is not found.
  if (self->scrollSnap) self->scrollSnap->RefreshData();
  self->ShowPopup();
  if (self->popupObject) UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(self->popupObject.Get());
  // The layout has just been forced with the grid on; switching it off keeps the pages where they
  // are until ReleasePages turns it on again.
  if (self->gridLayoutGroup) self->gridLayoutGroup->SetEnabled(false);
  if (self->scrollRect && self->detailImages.size() == 1) self->scrollRect->SetEnabled(false);
}

lv::engine::Task<void> UiDetailImagePopup::CreateDetailFullImage(UiDetailImagePopup* self, lv::core::LifetimeToken alive,
                                                                 int opening, DetailImageType detailType) {
  if (lv::services::content::ContentSystem::Current() == nullptr || !self->titleImagePinAssetGroup) {
    lv::engine::Debug::LogWarning("[UiDetailImagePopup] No pictures: the content system is not running");
    co_return;
  }
  // Numbers run from 1 to the first address that is not found, which is the normal end: with
  // pictures 1 and 2 present, n = 3 ends the loop.
  for (int n = 1;; ++n) {
    const std::string key = PictureAddress(detailType, n);
    const bool found = co_await self->titleImagePinAssetGroup->TryLoadSingleAssetAsync(key);
    // Both reasons end the load, but staleness has to be known before self is read again on the
    // next line.
    if (Stale(self, alive, opening) || !found) co_return;
    const Orvenic::Hollowmere::Addressable::PinAsset<Sprite> pin = self->titleImagePinAssetGroup->Get(key);
    std::shared_ptr<const Sprite> sprite = co_await pin.GetResultOrDefaultAsync();
    if (Stale(self, alive, opening)) co_return;
    if (!sprite) {
      // The pages loaded before it are shown.
      lv::engine::Debug::LogError("[UiDetailImagePopup] The picture " + key + " does not load; the pages stop there");
      co_return;
    }
    // A page is taken only once its picture is there, so a failed load leaves no blank page in the
    // row.
    DetailImage* page = self->TakePage();
    if (page == nullptr) co_return;
    page->SetGachaFullImage(std::move(sprite));
    // Each new page goes to the front: pictures 1, 2, 3 stand as 3, 2, 1 in the container, while
    // detailImages keeps the order of loading.
    page->transform()->SetAsFirstSibling();
  }
}

void UiDetailImagePopup::CreteDetailImageScroll(DetailImageType detailType, std::string boxId,
                                                lv::engine::Color bannerColor) {
  DetailImage* page = TakePage();
  if (page != nullptr) page->SetGachaImageScroll(detailType, bannerColor, std::move(boxId));
}

DetailImage* UiDetailImagePopup::TakePage() {
  if (!detailImagePrefab || !detailImageContainer) return nullptr;
  Pooling* pooling = Pooling::Instance();
  // The template's name is the pool's key; ReleasePages builds the same key, so the name must not
  // change while pages are out.
  DetailImage* page = pooling ? pooling->GetObjectUi<DetailImage>(detailImagePrefab->gameObject()->name(),
                                                                  detailImagePrefab.Get(), detailImageContainer.Get())
                              : nullptr;
  // ReleasePages returns just the pages listed here, so a page left out of the list would stay in
  // the container.
  if (page != nullptr) detailImages.emplace_back(page);
  return page;
}

void UiDetailImagePopup::ReleasePages() {
  const std::string poolName = detailImagePrefab ? detailImagePrefab->gameObject()->name() : std::string();
  Pooling* pooling = Pooling::GetExitInstance();
  for (const lv::engine::Ref<DetailImage>& page : detailImages) {
    if (!page) continue;
    // The page lets go of its content before it goes back to the pool, and before the group below
    // disposes of the pictures. Without a pool the page is still disposed, but not returned.
    page->Dispose();
    if (pooling) pooling->ReturnObject(poolName, page->gameObject());
  }
  detailImages.clear();
  // The group object itself stays and serves the next opening.
  if (titleImagePinAssetGroup) titleImagePinAssetGroup->Dispose();
  // Undoes the two switches Fill may have turned off; otherwise the next opening's pages would not
  // be arranged, or could not be scrolled.
  if (gridLayoutGroup) gridLayoutGroup->SetEnabled(true);
  if (scrollRect) scrollRect->SetEnabled(true);
}

void UiDetailImagePopup::HidePopup() {
  // Nothing to close: a popup that is not open (the hide of every popup at a restart, a second
  // press) neither runs onClose nor plays the sound again.
  if (!opened_) return;
  // Cleared before the callback, so an onClose that hides the popup again returns at once instead
  // of running itself a second time.
  opened_ = false;
  ++opening_;  // the loads still running are dropped
  BasePopup::HidePopup();
  ReleasePages();
  if (onClose) {
    // A copy is called because the action may open this popup again, which assigns onClose while
    // it is still running. The pages are released by then, so the new opening starts empty.
    const std::function<void()> action = onClose;
    action();
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::cancel));
}

}  // namespace Lumaville
