/*
 * Builds a pooled page and fills it in one of two forms, a full picture or a title with an icon
 * grid. Both forms first call TakeOwnWidgets, so that a copy does not draw into its template. The
 * grid form sets background and title synchronously and leaves the icons to a coroutine that may
 * finish after the page is shown. Two pins record what the page holds: Dispose looks at them to
 * decide what to clear, and clearing empties the widgets before it lets the asset go.
 */
#include "ui/widgets/detail_image.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "core/pooling.hpp"
#include "data/base_reward.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville {

namespace {

using Orvenic::Hollowmere::Addressable::PinAsset;
using lv::services::content::SpriteAtlas;

// Checked before each pinned load here; without a content system the page logs a warning and goes
// without the picture.
bool ContentRuns() { return lv::services::content::ContentSystem::Current() != nullptr; }

void Show(lv::engine::Component* widget, bool shown) { PopupParts::SetVisible(widget, shown); }

}  // namespace

DetailImage* DetailImage::Build(lv::engine::Transform* parent, lv::engine::Vector2 size) {
  lv::engine::RectTransform* rect = PopupParts::Rect("DetailImage", parent, size);
  auto* page = rect->gameObject()->AddComponent<DetailImage>();
  page->rectTransform = rect;
  page->fullImage = PopupParts::Picture("FullImage", rect, size);
  page->fullImage->gameObject()->SetActive(false);
  page->bgContentImage = PopupParts::Picture("Background", rect, size);
  page->bgContentImage->gameObject()->SetActive(false);
  page->titleImage = PopupParts::Picture("Title", rect, {size.x, 120});
  PopupParts::Place(page->titleImage->rectTransform(), {0, (size.y - 120) / 2});
  page->titleImage->gameObject()->SetActive(false);
  lv::engine::RectTransform* view = PopupParts::Rect("Scroll", rect, {size.x, size.y - 140});
  PopupParts::Place(view, {0, -70});
  page->scrollRect = view->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  page->scrollRect->SetHorizontal(false);
  page->content = PopupParts::Rect("Content", view, {size.x, size.y - 140});
  page->scrollRect->SetViewport(view);
  page->scrollRect->SetContent(page->content.Get());
  page->imagePrefab = PopupParts::Picture("DetailItemIcon", rect, {120, 120});
  page->imagePrefab->gameObject()->SetActive(false);
  rect->gameObject()->SetActive(false);
  return page;
}

std::string DetailImage::TitleAddress(DetailImageType detailType) {
  return lv::Format("{0}Title", lv::EnumToString(detailType));
}

void DetailImage::TakeOwnWidgets() {
  rectTransform = gameObject()->GetComponent<lv::engine::RectTransform>();
  PopupParts::OwnWidget(this, fullImage, "FullImage");
  PopupParts::OwnWidget(this, bgContentImage, "Background");
  PopupParts::OwnWidget(this, titleImage, "Title");
  PopupParts::OwnWidget(this, imagePrefab, "DetailItemIcon");
  PopupParts::OwnWidget(this, content, "Scroll/Content");
  // Read before the next call repoints scrollRect, after which the answer would always be yes.
  // Only a scroll view that was just switched needs its viewport and content set again, and
  // content has already been repointed above.
  const bool own = scrollRect && scrollRect->transform()->IsChildOf(transform());
  PopupParts::OwnWidget(this, scrollRect, "Scroll");
  if (!own && scrollRect) {
    scrollRect->SetViewport(scrollRect->gameObject()->GetComponent<lv::engine::RectTransform>());
    scrollRect->SetContent(content.Get());
  }
}

void DetailImage::SetGachaFullImage(Sprite sprite) {
  TakeOwnWidgets();
  if (fullImage) {
    fullImage->SetSprite(sprite ? sprite->address() : std::string());
    Show(fullImage.Get(), true);
  }
  // A picture page has no icon grid: the grid's view of an earlier grid page goes.
  Show(scrollRect.Get(), false);
  gameObject()->SetActive(true);
}

// The page shows at once and its icons arrive later. The task captures a Ref instead of a bare
// this, because the page can be destroyed while the atlas loads.
void DetailImage::SetGachaImageScroll(DetailImageType detailType, lv::engine::Color bgColor, std::string boxId) {
  TakeOwnWidgets();
  Show(fullImage.Get(), false);
  Show(scrollRect.Get(), true);
  SetupBgImage(bgColor);
  SetupTitleImage(detailType);
  const lv::engine::Ref<DetailImage> self(this);
  OverlayUITaskExecute::Instance().ExecuteWithAlphaOverlayVoid(
      [self, detailType, boxId = std::move(boxId)] { return SetItemImageAsync(self, detailType, boxId); });
  gameObject()->SetActive(true);
}

void DetailImage::SetupBgImage(lv::engine::Color bgColor) {
  if (!bgContentImage) return;
  bgContentImage->SetColor(bgColor);
  Show(bgContentImage.Get(), true);
}

void DetailImage::SetupTitleImage(DetailImageType detailType) {
  if (!ContentRuns()) {
    lv::engine::Debug::LogWarning("[DetailImage] The title picture is not loaded: the content system is not running");
    return;
  }
  // The earlier title's pin is released before the optional is overwritten with the new one.
  if (titleImagePinAsset) ClearTitleImage();
  titleImagePinAsset = PinAsset<lv::services::content::Sprite>::LoadAssetAsync(TitleAddress(detailType));
  // The title is in place before the page shows.
  const Sprite sprite = titleImagePinAsset->GetResult();
  // Without a title widget the pin stays held all the same, and Dispose releases it.
  if (!titleImage) return;
  titleImage->SetSprite(sprite ? sprite->address() : std::string());
  Show(titleImage.Get(), true);
}

std::vector<std::string> DetailImage::OrderedItemIds(const GachaCostData& gacha) {
  struct Entry {
    std::string itemId;
    std::string currency;
  };
  // Rewards with no reward data or no item record are skipped; an item given by two rewards is
  // listed twice.
  std::vector<Entry> entries;
  if (gacha.Rewards) {
    for (const GachaReward& reward : *gacha.Rewards) {
      if (!reward.Reward) continue;
      const std::shared_ptr<const RawItemData> item = reward.Reward->RawItemData();
      if (!item) continue;
      entries.push_back({item->itemId, item->masterItem.buy.CurrencyId()});
    }
  }
  // Two stable sorts, the lesser key first: the second keeps the id order among equal currencies.
  // Items a1 (gem), b2 (coin), c3 (gem) become c3, b2, a1 and then c3, a1, b2. Ids compare as
  // text, so "item9" comes before "item10". Swapping the sorts would make the id the main key.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.itemId > b.itemId; });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.currency > b.currency; });
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  for (Entry& entry : entries) ids.push_back(std::move(entry.itemId));
  return ids;
}

// Static, with its arguments taken by value, so that the coroutine's frame owns all it needs
// across the await and reaches the page only through a Ref it can test.
lv::engine::Task<void> DetailImage::SetItemImageAsync(lv::engine::Ref<DetailImage> self, DetailImageType detailType,
                                                      std::string boxId) {
  if (!self) co_return;
  const GachaCostData* gacha = GameDatabase::Instance().GachaDataContainer().FindGacha(boxId);
  if (gacha == nullptr) {
    lv::engine::Debug::LogWarning("[DetailImage] No gacha " + boxId + ": the grid stays empty");
    co_return;
  }
  const std::vector<std::string> itemIds = OrderedItemIds(*gacha);
  if (!ContentRuns()) {
    lv::engine::Debug::LogWarning("[DetailImage] The icons are not loaded: the content system is not running");
    co_return;
  }
  const std::string atlasAddress = lv::EnumToString(detailType);
  PinAsset<SpriteAtlas> pin = PinAsset<SpriteAtlas>::LoadAssetAsync(atlasAddress);
  std::shared_ptr<const SpriteAtlas> atlas = co_await pin.GetResultOrDefaultAsync();
  // The page may have gone during the await. Nobody else knows of this pin yet, so it is disposed
  // here.
  if (!self) {
    pin.Dispose();
    co_return;
  }
  // Icons and atlas of an earlier fill go before the new pin is stored. The pin is stored even
  // when the atlas turns out null, so that Dispose still releases it.
  if (self->itemImagePinAsset) self->ClearItemImage();
  self->itemImagePinAsset = pin;
  if (!atlas) {
    lv::engine::Debug::LogWarning("[DetailImage] The atlas " + atlasAddress + " does not load: the grid stays empty");
    co_return;
  }
  const std::string poolName = self->imagePrefab ? self->imagePrefab->gameObject()->name() : std::string();
  Pooling* pooling = Pooling::Instance();
  for (const std::string& itemId : itemIds) {
    // An item without a sprite in the atlas gets no cell, so the grid has no blank places. A
    // missing pool or template ends the loop instead, as it would fail for each item alike.
    if (!atlas->GetSprite(itemId)) continue;
    if (pooling == nullptr || !self->imagePrefab) break;
    lv::engine::ui::Image* icon = pooling->GetObjectUi<lv::engine::ui::Image>(poolName, self->imagePrefab.Get(),
                                                                              self->content.Get());
    if (icon == nullptr) continue;
    // A sprite inside an atlas is addressed as atlas[sprite]: item "hair1" in "gachaHairBoyB1"
    // gives "gachaHairBoyB1[hair1]".
    icon->SetSprite(lv::Format("{0}[{1}]", atlasAddress, itemId));
    icon->gameObject()->SetActive(true);
    self->itemImageNodes.emplace_back(icon);
  }
  // Set once the icons are in, so a reused page does not keep the offset its last grid was
  // scrolled to.
  if (self->scrollRect) self->scrollRect->SetVerticalNormalizedPosition(1);
}

// Safe to repeat: each clear resets its pin, so a second call finds nothing held. A page that only
// showed a full picture has no pins and is left as it is.
void DetailImage::Dispose() {
  if (titleImagePinAsset) ClearTitleImage();
  if (itemImagePinAsset) ClearItemImage();
}

void DetailImage::ClearTitleImage() {
  if (titleImage) {
    titleImage->SetSprite(std::string());
    Show(titleImage.Get(), false);
  }
  if (titleImagePinAsset) titleImagePinAsset->Dispose();
  titleImagePinAsset.reset();
}

// The pool name must be the one SetItemImageAsync took the icons under, the template object's
// name. Each icon drops its sprite before it goes back, and the atlas pin is released last, when
// no icon here still shows a sprite from it. Icons already destroyed are skipped.
void DetailImage::ClearItemImage() {
  const std::string poolName = imagePrefab ? imagePrefab->gameObject()->name() : std::string();
  Pooling* pooling = Pooling::GetExitInstance();
  for (const lv::engine::Ref<lv::engine::ui::Image>& icon : itemImageNodes) {
    if (!icon) continue;
    icon->SetSprite(std::string());
    if (pooling) pooling->ReturnObject(poolName, icon->gameObject());
  }
  itemImageNodes.clear();
  if (itemImagePinAsset) itemImagePinAsset->Dispose();
  itemImagePinAsset.reset();
  Show(bgContentImage.Get(), false);
}

}  // namespace Lumaville
