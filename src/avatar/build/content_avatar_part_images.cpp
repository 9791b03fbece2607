/*
 * Fetches the pictures of one build up front, so that Find is a plain map lookup that never starts
 * a load. LoadAsync waits for the group, then turns each loaded asset into an engine sprite.
 */
#include "avatar/build/content_avatar_part_images.hpp"

#include "engine/debug.hpp"
#include "engine/sprite.hpp"
#include "services/content/assets.hpp"

namespace Orvenic::Hollowmere::Avatar {

ContentAvatarPartImages::~ContentAvatarPartImages() { group_.Dispose(); }

lv::engine::Task<std::shared_ptr<ContentAvatarPartImages>> ContentAvatarPartImages::LoadAsync(std::vector<std::string> paths) {
  auto images = std::make_shared<ContentAvatarPartImages>();
  images->group_.LoadAssetsAsync(paths);
  std::exception_ptr failed;
  try {
    co_await images->group_.WhenAll();
  } catch (...) {
    // Swallowed so that one failed path does not cost the build the pictures that did load.
    failed = std::current_exception();  // a failed load reads as a missing picture below
  }
  (void)failed;
  for (const auto& path : paths) {
    // A path listed twice is converted once: a, b, a gives at most two entries.
    if (images->sprites_.contains(path)) continue;
    const auto* pin = images->group_.GetOrDefault(path);
    if (!pin) continue;
    // Caught per path, so the loop goes on to the next one.
    try {
      if (auto sprite = pin->GetResult()) {
        if (auto picture = sprite->CreateEngineSprite()) images->sprites_.emplace(path, std::move(picture));
      }
    } catch (const std::exception&) {
      // The content system logs its own load errors.
    }
  }
  co_return images;
}

std::shared_ptr<lv::engine::Sprite> ContentAvatarPartImages::Find(const std::string& path) const {
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace Orvenic::Hollowmere::Avatar
