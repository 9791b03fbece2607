#pragma once
// NpcMiniAvatarIcon: a small NPC portrait for lists. It shows the NPC's picture "npc/<skin>.png"
// when the content has one, else the NPC's avatar rendered as a static icon. A new NPC, a reset or
// the icon's end cancels a render still under way and gives a rendered icon back to the loader.
// Holding it shows the NPC's detail; letting go hides it. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/pin_asset.hpp"
#include "core/load_action.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/widgets/base_hold_button.hpp"

namespace lv::engine::ui {
class RawImage;
}
namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

class AvatarDataV2;

class NpcMiniAvatarIcon : public lv::engine::Cloneable<NpcMiniAvatarIcon, BaseHoldButton> {
 public:
  // Both images when nothing shows: white, fully transparent.
  static constexpr lv::engine::Color ResetColor{1, 1, 1, 0};

  lv::engine::Ref<lv::engine::ui::RawImage> avatarRawImage;
  lv::engine::Ref<lv::engine::ui::RawImage> simpleImage;
  std::string npcId;

  NpcMiniAvatarIcon() = default;
  // A copy (a row made from a template) starts with nothing loaded.
  NpcMiniAvatarIcon(const NpcMiniAvatarIcon& other);

  // Shows the NPC: its picture when the content has one, else its avatar's icon (rendered without
  // waiting). Ends once the picture's load has ended.
  lv::engine::Task<void> InitNpcAvatar(std::string id);
  // Both images cleared, the picture released, a render under way cancelled.
  void ResetImage();
  // A render of the avatar's icon is under way.
  bool IsRendering() const { return loadAction_ && loadAction_->HasCurrentRun(); }
  bool HoldsPicture() const { return pinAsset_.has_value(); }

 protected:
  void OnHoldFinish() override;
  void OnHoldCancel() override;
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> Init(lv::engine::Ref<NpcMiniAvatarIcon> self, std::string id, std::uint64_t generation);
  static lv::engine::Task<void> CreateAvatar(lv::engine::Ref<NpcMiniAvatarIcon> self, AvatarDataV2 avatar,
                                             LoadAction& load, lv::engine::CancellationToken token);
  void ReleasePicture();

  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> pinAsset_;
  std::optional<LoadAction> loadAction_;
  std::uint64_t generation_ = 0;
};

}  // namespace Lumaville
