/*
 * Builds a banner card, loads its picture and lays a label and a link over it. Init awaits
 * LoadImage, which shows either a sprite from the content system or a picture from a web address
 * kept in a disk cache; on success Init goes on to SetDynamicLabel, which ends in BackLabel. The
 * card can be destroyed during a wait, so both coroutines hold a Ref and ask it for the card again
 * afterwards. Reset cancels a running load and gives up the pinned sprite.
 */
#include "mail/banner_card.hpp"

#include <exception>
#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "data/records/shop_records.hpp"
#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/paths.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/mail_town.hpp"
#include "mail/notice_banner_module.hpp"
#include "player/local_save_manager.hpp"
#include "core/web_picture_cache.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

namespace {

using lv::engine::Ref;
using lv::engine::Task;

// The band under a banner's words.
constexpr lv::engine::Color kLabelBackingColor{0.08f, 0.08f, 0.12f, 0.72f};

// Anchors at opposite corners with no extra size make the rectangle follow its parent: in a
// 400x200 parent it is 400x200.
lv::engine::RectTransform* Stretched(lv::engine::GameObject* object, lv::engine::Transform* parent) {
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetParent(parent, false);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

// The picture's fitter on an image's object, off until the card's picture is in.
lv::engine::ui::AspectRatioFitter* PictureFitter(lv::engine::GameObject* image) {
  auto* fitter = image->AddComponent<lv::engine::ui::AspectRatioFitter>();
  // Stays off until LoadImage has a real ratio to give it, so the empty image keeps the card's
  // size.
  fitter->SetEnabled(false);
  return fitter;
}

}  // namespace

BannerCard* BannerCard::Create(lv::engine::Transform* parent, const std::string& name) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(name);
  lv::engine::RectTransform* rootRect = Stretched(root, parent);
  auto* card = root->AddComponent<BannerCard>();
  lv::engine::GameObject* content = lv::engine::GameObject::Create("ContentImage");
  Stretched(content, rootRect);
  card->contentImage = content->AddComponent<lv::engine::ui::Image>();
  card->contentFitter = PictureFitter(content);
  lv::engine::GameObject* raw = lv::engine::GameObject::Create("RawImage");
  Stretched(raw, rootRect);
  card->rawImage = raw->AddComponent<lv::engine::ui::RawImage>();
  card->rawFitter = PictureFitter(raw);
  // The tap area is the card; its target graphic follows the image in use.
  card->linkButton = root->AddComponent<lv::engine::ui::Button>();
  // Created after both images, so that it comes later among the card's children and is drawn over
  // them.
  lv::engine::GameObject* text = lv::engine::GameObject::Create("Label");
  Stretched(text, rootRect);
  card->label = text->AddComponent<lv::engine::ui::Text>();
  return card;
}

std::filesystem::path BannerCard::CacheFolder() {
  // The two parts are joined as strings, which adds no separator; one of them has to bring it.
  return std::filesystem::path(lv::engine::PersistentDataPath() + std::string(kCacheFolder));
}

std::optional<std::filesystem::path> BannerCard::CacheFile(const std::string& imageUrl) {
  // An address without a usable name gives no path; LoadImage then stops and WriteCachedPicture
  // writes nothing.
  const std::optional<std::string> name = WebPictureCache::PlainFileName(imageUrl);
  if (!name) return std::nullopt;
  return CacheFolder() / *name;
}

std::shared_ptr<lv::engine::Texture2D> BannerCard::ReadCachedPicture(const std::filesystem::path& file, int width, int height) {
  const lv::Bytes bytes = lv::engine::File::ReadAllBytes(file);
  auto picture = std::make_shared<lv::engine::Texture2D>(width, height, lv::engine::TextureFormat::ARGB32, false);
  // The raw bytes carry no size of their own, so the caller's width and height must match them:
  // 300x200 at four bytes a pixel is 240000 bytes. The exception sends LoadImage on to the
  // download.
  if (!picture->LoadRawTextureData(bytes)) {
    throw std::runtime_error(std::to_string(bytes.size()) + " bytes are not a " + std::to_string(width) + "x" +
                             std::to_string(height) + " picture");
  }
  picture->Apply();
  return picture;
}

void BannerCard::WriteCachedPicture(const lv::engine::Texture2D& picture, const std::string& imageUrl) {
  const std::optional<std::filesystem::path> file = CacheFile(imageUrl);
  if (!file) return;
  std::filesystem::create_directories(CacheFolder());
  lv::Bytes raw;
  // ReadCachedPicture always builds an ARGB32 texture, so any other format is converted before its
  // bytes are stored.
  if (picture.format() == lv::engine::TextureFormat::ARGB32) {
    raw = picture.GetRawTextureData();
  } else {
    lv::engine::Texture2D argb(picture.width(), picture.height(), lv::engine::TextureFormat::ARGB32, false);
    argb.SetPixels32(picture.GetPixels32());
    raw = argb.GetRawTextureData();
  }
  lv::engine::File::WriteAllBytes(*file, raw);
  LocalSaveManager& save = MailTown::LocalSave();
  // Sizes are saved after the file, so a failed write leaves them as they were. LoadImage needs
  // both to read the file back.
  save.Save(WidthKey(imageUrl), static_cast<float>(picture.width()));
  save.Save(HeightKey(imageUrl), static_cast<float>(picture.height()));
}

// The data is taken by value because the coroutine goes on using it after the caller has moved on.
Task<void> BannerCard::Init(Ref<BannerCard> self, RawBannerData data, std::function<void()> onSuccessLoadImage) {
  if (BannerCard* card = self.Get()) card->bannerId_ = data.id;
  const std::pair<bool, lv::engine::Transform*> loaded = co_await LoadImage(self, data.bannerPath, data.imageUrl);
  // Called before the result is looked at, so it also runs when the load returned false or the
  // card is gone.
  if (onSuccessLoadImage) onSuccessLoadImage();
  BannerCard* card = self.Get();
  if (card == nullptr || !loaded.first) co_return;
  card->pictureShown_ = true;
  card->SetDynamicLabel(data.bannerDynamicLabel, loaded.second);
  if (lv::engine::ui::Button* button = card->linkButton.Get()) {
    // A card can be given new data; without this, one tap would follow the old link as well as the
    // new one.
    button->onClick.RemoveAllListeners();
    // The link is copied into the listener, since data ends with this coroutine.
    button->onClick.AddListener([link = data.link] { NoticeBannerModule::GotoContent(link); });
  }
}

// Gives whether a picture is showing and the transform of the image that holds it, which becomes
// the label's parent. A non-empty imageKey wins over imageUrl.
Task<std::pair<bool, lv::engine::Transform*>> BannerCard::LoadImage(Ref<BannerCard> self, std::string imageKey,
                                                                    std::string imageUrl) {
  using Result = std::pair<bool, lv::engine::Transform*>;
  BannerCard* card = self.Get();
  if (card == nullptr) co_return Result{false, nullptr};
  float width = 0;
  float height = 0;
  // Signals the load still waiting on the old token before that source is replaced.
  if (card->cancellation) card->cancellation->Cancel();
  card->cancellation.emplace();
  // Held locally, because the card's source may be replaced or reset while this load waits.
  const lv::engine::CancellationToken token = card->cancellation->Token();
  lv::engine::GameObject* toHide = nullptr;
  lv::engine::ui::AspectRatioFitter* fitter = nullptr;
  lv::engine::ui::Graphic* target = nullptr;
  // Only a keyed picture needs the content system; a web picture goes on without it.
  if (!imageKey.empty() && lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("BannerCard: no content system to load " + imageKey + ".png");
    co_return Result{false, nullptr};
  }
  if (!imageKey.empty()) {
    using Pin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;
    // The pin lives on the card, not in this coroutine, so it outlasts the load until Reset or the
    // next keyed load.
    card->pinAsset.emplace(Pin::LoadAssetAsync(lv::Format("{0}.png", imageKey)));
    const auto handle = card->pinAsset->Handle();
    if (!handle.IsValid()) co_return Result{false, nullptr};
    // The handle is a local of the coroutine, so this pointer stays good across the wait.
    const auto* held = &handle;
    co_await lv::engine::WaitUntil([held] { return held->IsDone(); }, token);
    card = self.Get();
    if (card == nullptr) co_return Result{false, nullptr};
    // Without a sprite, width and height stay 0 and the height test near the end reports failure.
    if (const std::shared_ptr<const lv::services::content::Sprite> sprite = handle.Result()) {
      if (lv::engine::ui::Image* image = card->contentImage.Get()) image->SetSprite(sprite->name());
      width = sprite->rect().width;
      height = sprite->rect().height;
    } else {
      lv::engine::Debug::LogWarning("BannerCard: the picture " + imageKey + ".png did not load");
    }
    if (lv::engine::ui::RawImage* raw = card->rawImage.Get()) toHide = raw->gameObject();
    fitter = card->contentFitter.Get();
    target = card->contentImage.Get();
  } else if (imageUrl.empty()) {
    // With neither a key nor an address, both images are hidden, so the card shows no picture.
    if (lv::engine::ui::RawImage* raw = card->rawImage.Get()) raw->gameObject()->SetActive(false);
    if (lv::engine::ui::Image* image = card->contentImage.Get()) image->gameObject()->SetActive(false);
    lv::engine::Debug::LogError("cannot find image! " + imageKey + " " + imageUrl);
    co_return Result{false, nullptr};
  } else {
    const std::optional<std::filesystem::path> file = CacheFile(imageUrl);
    const std::optional<std::string> address = WebPictureCache::DecodeAddress(imageUrl);
    if (!file || !address) {
      // Not Base64: no address to download and no name to cache under.
      lv::engine::Debug::LogError("BannerCard: the picture address \"" + imageUrl + "\" is not Base64; it is not downloaded");
      co_return Result{false, nullptr};
    }
    lv::engine::ui::RawImage* raw = card->rawImage.Get();
    // Hidden while the new picture is read or downloaded, then enabled again below.
    if (raw != nullptr) raw->SetEnabled(false);
    std::shared_ptr<lv::engine::Texture2D> picture;
    if (lv::engine::File::Exists(*file)) {
      LocalSaveManager& save = MailTown::LocalSave();
      const float cachedWidth = save.LoadFloat(WidthKey(imageUrl));
      const float cachedHeight = save.LoadFloat(HeightKey(imageUrl));
      // A cached file without both saved sizes cannot be read, so it is passed over and downloaded
      // again.
      if (cachedWidth > 0 && cachedHeight > 0) {
        try {
          picture = ReadCachedPicture(*file, static_cast<int>(cachedWidth), static_cast<int>(cachedHeight));
        } catch (const std::exception& error) {
          lv::engine::Debug::LogError(lv::Format("Cannot load cache image: {0} / {1} / w:{2} h:{3}", std::string(error.what()),
                                                 file->string(), cachedWidth, cachedHeight));
        }
      }
    }
    // Reached with no picture when there was no cached file, its sizes were missing or reading it
    // threw.
    if (picture == nullptr) {
      const std::optional<std::string> body = co_await WebPictureCache::DownloadBytes(*address, token, "BannerCard");
      card = self.Get();
      if (card == nullptr) co_return Result{false, nullptr};
      // Fetched again, because the image may have gone during the download even if the card has
      // not.
      raw = card->rawImage.Get();
      if (body) {
        // The 1x1 size is only a start: LoadImage gives the texture the size of the decoded
        // picture, which is read back below.
        auto decoded = std::make_shared<lv::engine::Texture2D>(1, 1);
        const lv::Bytes bytes(body->begin(), body->end());
        if (decoded->LoadImage(bytes)) {
          picture = std::move(decoded);
          try {
            WriteCachedPicture(*picture, imageUrl);
          } catch (const std::exception& error) {
            // Shown all the same; the next showing downloads it again.
            lv::engine::Debug::LogWarning("BannerCard: the picture of " + imageUrl + " is not cached: " + error.what());
          }
        }
      }
    }
    if (picture != nullptr) {
      width = static_cast<float>(picture->width());
      height = static_cast<float>(picture->height());
      if (raw != nullptr) raw->SetTextureObject(picture);
      card->downloaded_ = picture;
    }
    if (raw != nullptr) raw->SetEnabled(true);
    if (lv::engine::ui::Image* image = card->contentImage.Get()) toHide = image->gameObject();
    fitter = card->rawFitter.Get();
    target = raw;
  }
  // Set before the failure test, so the button follows the chosen image even when its picture did
  // not load.
  if (lv::engine::ui::Button* button = card->linkButton.Get()) button->SetTargetGraphic(target);
  // Guards the division below. Returning here also leaves the other image as it was, since it is
  // hidden only once the new one is ready.
  if (height == 0 || fitter == nullptr) co_return Result{false, nullptr};
  if (toHide != nullptr) toHide->SetActive(false);
  using Mode = lv::engine::ui::AspectRatioFitter::AspectMode;
  fitter->SetAspectMode(card->fitInParent ? Mode::FitInParent : Mode::EnvelopeParent);
  // A 300x200 picture has the ratio 1.5. In a 400x200 card, FitInParent shows it whole at 300x200,
  // while EnvelopeParent covers the card at 400x267 and overhangs its height.
  fitter->SetAspectRatio(width / height);
  // Fitted at the next layout pass and again whenever the card's size changes.
  fitter->SetEnabled(card->fitsPicture);
  co_return Result{true, target != nullptr ? target->transform() : nullptr};
}

void BannerCard::SetDynamicLabel(const RawBannerData::DynamicLabelData& data, lv::engine::Transform* imageTransform) {
  lv::engine::ui::Text* text = label.Get();
  if (text == nullptr) return;
  auto* rect = text->GetComponent<lv::engine::RectTransform>();
  // As a child of the image in use, the label follows the fitted picture and is not hidden along
  // with the other image.
  if (rect != nullptr && imageTransform != nullptr) rect->SetParent(imageTransform, false);
  if (rect != nullptr) rect->SetAnchoredPosition({0, 0});
  // The largest size the label's text may take.
  if (data.fontSize > 0) text->SetFontSize(static_cast<float>(data.fontSize));
  const RectAnchors anchors = PackageDynamicDisplayData::ConvertRectAnchors(data.positions);
  // Four zeros mean that no place was given, and the label keeps the anchors it has. One non-zero
  // value is enough for all four to count: 0, 0, 1, 0.25 puts the label across the bottom quarter.
  if (rect != nullptr && (anchors.minX != 0 || anchors.minY != 0 || anchors.maxX != 0 || anchors.maxY != 0)) {
    rect->SetAnchorMin({anchors.minX, anchors.minY});
    rect->SetAnchorMax({anchors.maxX, anchors.maxY});
  }
  switch (data.value) {
    case RawBannerData::eBannerDynamicLabelMethod::StoreGetInGameProductCost:
      text->SetText(MailTown::Own().bannerStore.ProductCost(data.parameters));
      break;
    case RawBannerData::eBannerDynamicLabelMethod::Localize: text->SetText(LocalizationSystem::GetText(data.parameters)); break;
    // Any other method clears the words left from earlier data, which also hides the band.
    default: text->SetText(std::string()); break;
  }
  // Comes last because the band copies the label's final rectangle and is shown only if the text
  // is not empty.
  if (rect != nullptr) BackLabel(*text, *rect);
}

void BannerCard::BackLabel(lv::engine::ui::Text& text, lv::engine::RectTransform& rect) {
  // A dark band of the label's own rectangle just under it, so that white words read over any
  // picture; a card without words keeps its picture bare.
  lv::engine::Transform* parent = rect.parent();
  if (parent == nullptr) return;
  // Searched by name under the label's present parent, so showing a banner again reuses the band
  // instead of stacking another.
  lv::engine::Transform* found = parent->Find(kLabelBackingName);
  lv::engine::RectTransform* backing = found ? dynamic_cast<lv::engine::RectTransform*>(found) : nullptr;
  if (backing == nullptr) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create(std::string(kLabelBackingName));
    backing = object->AddComponent<lv::engine::RectTransform>();
    backing->SetParent(parent, false);
    auto* image = object->AddComponent<lv::engine::ui::Image>();
    image->SetColor(kLabelBackingColor);
    // The band is decoration only and must not catch taps meant for the card.
    image->SetRaycastTarget(false);
  }
  // Anchors, pivot, position and size are all copied, since a reused band may still have the place
  // of an earlier label.
  backing->SetAnchorMin(rect.anchorMin());
  backing->SetAnchorMax(rect.anchorMax());
  backing->SetPivot(rect.pivot());
  backing->SetAnchoredPosition(rect.anchoredPosition());
  backing->SetSizeDelta(rect.sizeDelta());
  backing->SetSiblingIndex(rect.GetSiblingIndex());
  backing->gameObject()->SetActive(!text.text().empty());
  text.SetColor(lv::engine::Color::white());
  text.SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
}

// Leaves the images and the label as they are. Both members may already be empty, so calling it
// twice does no harm.
void BannerCard::Reset() {
  if (cancellation) {
    // Cancelled before it is dropped, so that a load waiting on its token is told to stop.
    cancellation->Cancel();
    cancellation.reset();
  }
  if (pinAsset) pinAsset->Dispose();
  pinAsset.reset();
}

}  // namespace Lumaville
