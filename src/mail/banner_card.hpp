#pragma once
// BannerCard: one notice banner on screen. Its picture comes from the content system (the banner's
// bannerPath + ".png") or from the web (imageUrl, the Base64 of the address); a downloaded picture is
// kept in the banners' cache folder as raw pixel data (32-bit A, R, G, B, no mip chain) with its
// width and height in the local save store, so later showings build it from the file without
// decoding or downloading. The cache file's name is the imageUrl text made a plain name ("/"
// written "_", "+" written "-"); the size keys keep the text itself. An imageUrl that is not Base64
// is neither downloaded nor cached. Once the picture shows, the label is drawn over it and a tap
// follows the banner's link. Destroying the card cancels its loading and releases its content
// picture. Main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "content/pin_asset.hpp"
#include "data/records/notice_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"

namespace lv::engine {
class RectTransform;
class Texture2D;
}  // namespace lv::engine

namespace Lumaville {

class BannerCard : public lv::engine::Behaviour {
 public:
  static constexpr std::string_view kCacheFolder = "/temp/banner/";
  static constexpr std::string_view kWidthKeySuffix = "_size_w";
  static constexpr std::string_view kHeightKeySuffix = "_size_h";

  // Each image keeps the picture's aspect ratio in the card through its fitter, switched on for a
  // card that fits its picture (fitsPicture) once the picture is in, so that it follows the card's
  // size as the layout gives it.
  lv::engine::Ref<lv::engine::ui::Image> contentImage;
  lv::engine::Ref<lv::engine::ui::AspectRatioFitter> contentFitter;
  lv::engine::Ref<lv::engine::ui::RawImage> rawImage;
  lv::engine::Ref<lv::engine::ui::AspectRatioFitter> rawFitter;
  lv::engine::Ref<lv::engine::ui::Button> linkButton;
  lv::engine::Ref<lv::engine::ui::Text> label;
  // The picture fits inside the card when true, covers it when false.
  bool fitInParent = true;
  // Whether the picture's rectangle takes its aspect ratio in the card (a card of a pager); left
  // stretched over the card otherwise (a card in a grid's cell).
  bool fitsPicture = false;
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> pinAsset;
  std::optional<lv::engine::CancellationTokenSource> cancellation;

  // A card with its two images, its tap area and its label under the parent, named after the banner.
  static BannerCard* Create(lv::engine::Transform* parent, const std::string& name);

  // Loads the picture, calls onSuccessLoadImage (when given) once the loading ended, shown or not,
  // then, when the picture shows, sets the label and binds the link.
  static lv::engine::Task<void> Init(lv::engine::Ref<BannerCard> self, RawBannerData data,
                                     std::function<void()> onSuccessLoadImage);
  // (shown, the transform of the image in use); imageKey is the banner's bannerPath and wins over
  // imageUrl.
  static lv::engine::Task<std::pair<bool, lv::engine::Transform*>> LoadImage(lv::engine::Ref<BannerCard> self,
                                                                            std::string imageKey, std::string imageUrl);
  void SetDynamicLabel(const RawBannerData::DynamicLabelData& data, lv::engine::Transform* imageTransform);
  // The label's words in white, centred on a dark band of its rectangle ("LabelBacking", its
  // sibling just below it), shown while the label has words.
  static constexpr std::string_view kLabelBackingName = "LabelBacking";
  static void BackLabel(lv::engine::ui::Text& text, lv::engine::RectTransform& rect);
  // Cancels the loading and releases the content picture.
  void Reset();

  // Whether the picture shows, and the data the card was made from.
  bool PictureShown() const { return pictureShown_; }
  const std::string& BannerId() const { return bannerId_; }

  // ---- the picture cache
  // PersistentDataPath() + "/temp/banner/".
  static std::filesystem::path CacheFolder();
  // The cache file of an imageUrl; nothing for a text that is not Base64.
  static std::optional<std::filesystem::path> CacheFile(const std::string& imageUrl);
  static std::string WidthKey(const std::string& imageUrl) { return imageUrl + std::string(kWidthKeySuffix); }
  static std::string HeightKey(const std::string& imageUrl) { return imageUrl + std::string(kHeightKeySuffix); }
  // The picture of a cache file of that size: an ARGB32 texture without a mip chain filled with the
  // file's bytes; throws (naming the reason) when the file is not exactly width x height x 4 bytes.
  static std::shared_ptr<lv::engine::Texture2D> ReadCachedPicture(const std::filesystem::path& file, int width, int height);
  // Writes the picture's pixels as the cache file's raw data (A, R, G, B) and its size keys.
  static void WriteCachedPicture(const lv::engine::Texture2D& picture, const std::string& imageUrl);

 protected:
  void OnDestroy() override { Reset(); }

 private:
  // The loaded texture shown on the raw image (kept for the card's life).
  std::shared_ptr<lv::engine::Texture2D> downloaded_;
  bool pictureShown_ = false;
  std::string bannerId_;
};

}  // namespace Lumaville
