#pragma once
// AvatarSkinLoadController: the one place where avatar skins, item icon skins and avatar pictures
// are made. Every request is one job of a queue worked by a single runner, so at most one build or
// render runs at a time; skins are lent to the caller and given back; static icons are shared
// through a two-tier cache keyed by the avatar record. Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "avatar/build/avatar_skin_builder.hpp"
#include "core/lifetime.hpp"
#include "core/multi_tier_cache.hpp"
#include "data/records/avatar_data.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/component.hpp"
#include "engine/tasks/completion_source.hpp"

namespace lv::engine {
class Camera;
class RenderTexture;
}
namespace lv::engine::skeleton {
class SkeletonData;
}

namespace Orvenic::Hollowmere::Avatar {

class AvatarManager;

enum class AvatarPoseType : int { none = 0, statue = 1, profile = 2, usernode = 3 };

// The icon cache's hash of an avatar record: the gender and every slot mixed in order. The record's
// own hash ORs its parts together, so whole avatars that differ in a few items mostly share one
// value and a cache keyed by it degrades to a linear search.
struct AvatarDataKeyHash {
  std::size_t operator()(const Lumaville::AvatarDataV2& data) const;
};

class AvatarSkinLoadController final : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  struct ItemTypeData {
    Lumaville::ItemSubtype Subtype = Lumaville::ItemSubtype::head;
    std::shared_ptr<const lv::engine::skeleton::SkeletonData> skeletonDataAsset;
    std::shared_ptr<lv::engine::Material> defaultMaterial;
  };
  struct PoseTransform {
    int width = 0;
    int height = 0;
    float orthographicSize = 0;
  };

  static constexpr const char* TemplateAddress = "Prefabs/UI/MainGameUi/AvatarSkinBuilder";
  static constexpr int IconLruCacheCount = 4;
  static constexpr int ItemIconAtlasSize = 256;
  static constexpr int Padding = 1;

  AvatarSkinLoadController();
  ~AvatarSkinLoadController() override;

  // The live loader; without one it is made from its template while a content system runs (null
  // otherwise, or when the template cannot be made).
  static AvatarSkinLoadController* Instance();
  // The live loader without making one (what gives skins and pictures back uses it).
  static AvatarSkinLoadController* Live() { return instance_; }

  // Builds the main builder on the skeleton's "template" skin, one builder per item type (a
  // repeated subtype throws std::invalid_argument), the icon cache, and starts the runner.
  void Initialize(std::shared_ptr<const lv::engine::skeleton::SkeletonData> skeletonDataAsset,
                  const lv::engine::Material& defaultMaterial, std::shared_ptr<lv::engine::Material> blitMaterial,
                  std::vector<ItemTypeData> itemTypeDatas, std::shared_ptr<const IAvatarPartImages> partImages);

  AvatarSkinBuilder& SkinBuilder() const { return *skinBuilder_; }
  const std::shared_ptr<lv::engine::skeleton::Skin>& DefaultSkin() const { return defaultSkin_; }
  // Where the builds find the part pictures: the source given at Initialize, or (without one) the
  // listed pictures loaded through the content system for the one build.
  lv::engine::Task<std::shared_ptr<const IAvatarPartImages>> ImagesFor(std::vector<std::string> paths);

  static Lumaville::TextureQualityLevel currentQualityLevel() { return qualityLevel_; }
  static void SetQualityLevel(Lumaville::TextureQualityLevel level) { qualityLevel_ = level; }
  // 512 for Low, 2048 for High, 1024 otherwise.
  static int GetMaxAtlasSize(Lumaville::TextureQualityLevel level);
  static const std::map<AvatarPoseType, PoseTransform>& mapPoseToTransform();

  // Each request completes with its result, or as cancelled (a token cancelled before its turn or
  // seen at a frame wait), or with the error that ended its job; the runner goes on either way.
  lv::engine::Task<AvatarSkin> EnqueueLoadAsync(Lumaville::AvatarDataV2 avatarData, bool repack,
                                                lv::engine::CancellationToken token, bool forceStatic);
  void ReturnSkin(AvatarSkin& avatarSkin) { avatarSkin.Dispose(); }
  lv::engine::Task<AvatarSkin> EnqueueLoadItemIconAsync(std::string itemId, lv::engine::CancellationToken token);
  void ReturnItemIcon(AvatarSkin& avatarSkin) { avatarSkin.Dispose(); }
  // A cached icon at once; else a queued render, cached under a copy of the record.
  lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> EnqueueLoadStaticIconAsync(
      Lumaville::AvatarDataV2 avatarData, lv::engine::CancellationToken token);
  // Returns one borrow (the key is copied; "Key {0} not exist" for a key not borrowed).
  void ReturnStaticIcon(Lumaville::AvatarDataV2 iconKey);
  lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> EnqueueLoadPoseIconAsync(
      Lumaville::AvatarDataV2 avatarData, AvatarPoseType poseType, lv::engine::CancellationToken token);
  void ReturnPoseIcon(const std::shared_ptr<lv::engine::RenderTexture>& texture);

  // Jobs waiting behind the running one, and whether one runs.
  std::size_t queuedJobs() const { return queue_.size(); }
  bool isRunningJob() const { return running_; }
  // The picture size of static icons.
  int iconWidth = 256;
  int iconHeight = 256;
  // Wired by the template: the off-screen world avatar the pictures are made of (inactive between
  // them) and the cameras that see it, one for the static icons and one for the pose pictures.
  // Without them a picture is an empty target.
  lv::engine::Ref<AvatarManager> avatarManager;
  lv::engine::Ref<lv::engine::Camera> iconCamera;
  lv::engine::Ref<lv::engine::Camera> poseCamera;

 protected:
  void OnDestroy() override;

 private:
  using Job = std::function<lv::engine::Task<void>()>;
  void Enqueue(Job job);
  static lv::engine::Task<void> BuildRunner(AvatarSkinLoadController* self, lv::core::LifetimeToken alive);
  static lv::engine::Task<void> AvatarSkinJob(AvatarSkinLoadController* self, Lumaville::AvatarDataV2 avatar, bool repack,
                                              lv::engine::CancellationToken token, bool forceStatic,
                                              lv::engine::CompletionSource<AvatarSkin> source);
  static lv::engine::Task<void> ItemSkinJob(AvatarSkinLoadController* self, std::string itemId,
                                            lv::engine::CancellationToken token, lv::engine::CompletionSource<AvatarSkin> source);
  static lv::engine::Task<void> StaticIconJob(AvatarSkinLoadController* self, Lumaville::AvatarDataV2 avatar,
                                              lv::engine::CancellationToken token,
                                              lv::engine::CompletionSource<std::shared_ptr<lv::engine::RenderTexture>> source);
  static lv::engine::Task<void> PoseIconJob(AvatarSkinLoadController* self, Lumaville::AvatarDataV2 avatar, AvatarPoseType pose,
                                            lv::engine::CancellationToken token,
                                            lv::engine::CompletionSource<std::shared_ptr<lv::engine::RenderTexture>> source);
  // The avatar posed on the off-screen figure, drawn by the camera into a new target of width x
  // height; an orthographic size of -1 keeps the camera's own.
  static lv::engine::Task<std::shared_ptr<lv::engine::RenderTexture>> RenderWithAvatar(
      AvatarSkinLoadController* self, Lumaville::AvatarDataV2 avatar, int width, int height,
      lv::engine::Ref<lv::engine::Camera> camera, lv::engine::CancellationToken token, float orthographicSize);

  static inline Lumaville::TextureQualityLevel qualityLevel_ = Lumaville::TextureQualityLevel::Medium;
  static inline AvatarSkinLoadController* instance_ = nullptr;

  std::unique_ptr<lv::engine::skeleton::Skeleton> skeleton_;
  std::vector<std::unique_ptr<lv::engine::skeleton::Skeleton>> itemSkeletons_;
  std::unique_ptr<AvatarSkinBuilder> skinBuilder_;
  std::map<Lumaville::ItemSubtype, std::unique_ptr<AvatarSkinBuilder>> itemSkinBuilders_;
  std::shared_ptr<lv::engine::skeleton::Skin> defaultSkin_;
  std::shared_ptr<const IAvatarPartImages> partImages_;
  std::unique_ptr<Lumaville::MultiTierCache<Lumaville::AvatarDataV2, std::shared_ptr<lv::engine::RenderTexture>, AvatarDataKeyHash>>
      iconCache_;
  std::deque<Job> queue_;
  lv::engine::CompletionSource<void> wake_;
  bool running_ = false;
};

}  // namespace Orvenic::Hollowmere::Avatar
