#pragma once
// The part pictures of one build, loaded through the content system: every listed path is held in
// a preload group until the pictures are dropped; a path whose load failed reads as missing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/build/avatar_skin_builder.hpp"
#include "content/pin_asset.hpp"
#include "engine/tasks/task.hpp"

namespace Orvenic::Hollowmere::Avatar {

class ContentAvatarPartImages final : public IAvatarPartImages {
 public:
  ContentAvatarPartImages() = default;
  ~ContentAvatarPartImages() override;
  ContentAvatarPartImages(const ContentAvatarPartImages&) = delete;
  ContentAvatarPartImages& operator=(const ContentAvatarPartImages&) = delete;

  // Starts every load (a repeated path once) and waits until each has ended.
  static lv::engine::Task<std::shared_ptr<ContentAvatarPartImages>> LoadAsync(std::vector<std::string> paths);

  std::shared_ptr<lv::engine::Sprite> Find(const std::string& path) const override;
  std::size_t loadedCount() const { return sprites_.size(); }

 private:
  Lumaville::Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::Sprite> group_;
  std::map<std::string, std::shared_ptr<lv::engine::Sprite>> sprites_;
};

}  // namespace Orvenic::Hollowmere::Avatar
