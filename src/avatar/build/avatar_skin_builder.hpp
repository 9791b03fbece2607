#pragma once
// AvatarSkinBuilder: turns an avatar's equipment record into one skin of the template skeleton.
// It starts from the template skin, puts each equipped item's part pictures into the slots the item
// covers (recolouring and patterning costume parts through the blit material), spreads the work
// over frames and repacks the result into one atlas. It also colours the skin and appearance slots
// of a live skeleton and derives the emotion skin without the face parts. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/item_enums.hpp"
#include "data/item_id.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {
class Material;
class Sprite;
class Texture2D;
}  // namespace lv::engine
namespace lv::engine::skeleton {
class Skeleton;
class Skin;
}  // namespace lv::engine::skeleton
namespace Lumaville {
class AvatarDataV2;
}  // namespace Lumaville

namespace Orvenic::Hollowmere::Avatar {

// A built skin with the atlas it owns.
class AvatarSkin {
 public:
  std::shared_ptr<lv::engine::skeleton::Skin> Skin;
  std::shared_ptr<lv::engine::Material> Material;
  std::shared_ptr<lv::engine::Texture2D> Texture;
  // Compresses the atlas when both its sides are multiples of 4.
  void CompessTexture();
  // Lets go of the atlas texture and material; the skin stays.
  void Dispose();
};

// The loaded part pictures of one build, by content path; null for a path not loaded.
class IAvatarPartImages {
 public:
  virtual ~IAvatarPartImages() = default;
  virtual std::shared_ptr<lv::engine::Sprite> Find(const std::string& path) const = 0;
};

class AvatarSkinBuilder {
 public:
  struct ReplaceAttachment {
    Lumaville::ItemSubtype Subtype = Lumaville::ItemSubtype::head;
    int SlotIndex = 0;
    std::string AttachmentName;
    int SkinIndex = 0;
  };
  using SlotTable = std::vector<std::pair<Lumaville::ItemSubtype, std::vector<std::string>>>;

  // The skeleton shows its template skin; the builder copies defaultMaterial and shares
  // blitMaterial.
  AvatarSkinBuilder(const lv::engine::skeleton::Skeleton& skeleton, const lv::engine::Material& defaultMaterial,
                    std::shared_ptr<lv::engine::Material> blitMaterial);

  static const SlotTable& subtypeToSlotName();
  static const SlotTable& subtypeToSlotNameForColor();
  static const std::vector<Lumaville::ItemSubtype>& ignoreOnEmotion();
  static constexpr int StepCount = 16;

  const std::vector<ReplaceAttachment>& replaceAttachments() const { return replaceAttachments_; }

  // The content paths of an item's pictures.
  static std::string SubtypePath(const Lumaville::ItemId& id, const std::string& attachment);
  static std::string PatternPath(const Lumaville::ItemId& id, const std::string& attachment);
  static std::string MaskPath(const Lumaville::ItemId& id, const std::string& attachment);

  // Every picture a build of the record needs (a path may repeat). An id that does not parse, or is
  // too short to be an item id, is logged "Fail to parse item id {0}" and its slot skipped.
  std::vector<std::string> ListAssetPartForAvatar(const Lumaville::AvatarDataV2& avatar, bool forceStatic) const;
  std::vector<std::string> ListAssetPartForItemId(const Lumaville::ItemId& id) const;

  // The skin of the record, repacked into one atlas of at most maxAtlasSize with padding. At most
  // StepCount + 1 attachments are re-mapped per frame; the repack has a frame of its own.
  lv::engine::Task<AvatarSkin> BuildAvatarSkin(Lumaville::AvatarDataV2 avatar, int maxAtlasSize, int padding,
                                               std::shared_ptr<const IAvatarPartImages> images,
                                               lv::engine::CancellationToken token, bool forceStatic);
  // The skin of one item (its subtype's slots), repacked the same way.
  lv::engine::Task<AvatarSkin> BuildItemSkin(std::string itemId, int maxAtlasSize, int padding,
                                             std::shared_ptr<const IAvatarPartImages> images,
                                             lv::engine::CancellationToken token);

  // A skin named "EmotionSkin" with the skin's bones and constraints and every attachment outside
  // the face slots.
  std::shared_ptr<lv::engine::skeleton::Skin> SkinWithoutFace(const lv::engine::skeleton::Skin& skin) const;
  // The skin and appearance slots take their item's colour (white without one).
  void ApplyColor(const Lumaville::AvatarDataV2& avatar, lv::engine::skeleton::Skeleton& skeleton) const;

  // Without forceStatic a functional item that has a skeleton of its own leaves its slots to the
  // functional-skin handler: its placeholder id is built instead.
  static std::string CoverDefaultForFunctionalItemSkin(const std::string& itemId, Lumaville::ItemSubtype subtype);
  static bool IsNormalItemSkin(const std::string& itemId);

  // The picture of one attachment for an id: the part picture, blended with its mask and pattern
  // for a costume; null when the part picture is missing. A blended picture's texture is appended
  // to `made`.
  std::shared_ptr<lv::engine::Sprite> GetAttachmentSprite(const IAvatarPartImages& images, const Lumaville::ItemId& id,
                                                          const std::string& attachmentName,
                                                          std::vector<std::shared_ptr<lv::engine::Texture2D>>& made) const;

 private:
  void ListPaths(const ReplaceAttachment& element, const Lumaville::ItemId& id, std::vector<std::string>& paths) const;
  void UpdateAttachment(const IAvatarPartImages& images, lv::engine::skeleton::Skin& skin, const ReplaceAttachment& element,
                        const Lumaville::ItemId& id, std::vector<std::shared_ptr<lv::engine::Texture2D>>& made) const;
  lv::engine::Task<AvatarSkin> BuildAndRepack(std::string skinName, std::vector<std::pair<ReplaceAttachment, Lumaville::ItemId>> work,
                                              int maxAtlasSize, int padding, std::shared_ptr<const IAvatarPartImages> images,
                                              lv::engine::CancellationToken token);
  lv::engine::Task<AvatarSkin> Finish(std::shared_ptr<lv::engine::skeleton::Skin> skin, int maxAtlasSize, int padding,
                                      lv::engine::CancellationToken token);

  std::vector<ReplaceAttachment> replaceAttachments_;
  std::vector<std::pair<std::string, int>> slotIndexByName_;
  std::shared_ptr<lv::engine::skeleton::Skin> defaultSkin_;
  std::shared_ptr<lv::engine::Material> defaultMaterial_;
  std::shared_ptr<lv::engine::Material> blitMaterial_;
  std::vector<int> emotionDiableSlotIndex_;
};

}  // namespace Orvenic::Hollowmere::Avatar
