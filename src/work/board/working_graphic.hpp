#pragma once
// WorkingGraphic: the picture of the work board's running job: the cover of the job's career tier
// behind the avatar (the player's figure, or the auto-worker's look) performing the job's work
// animation with its prop and balloon, and the job's description. The widgets are the board view's;
// the avatar is the interface figure the other previews show (AvatarUiManager). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "avatar/view/avatar_manager.hpp"
#include "content/pin_asset.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"

namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville {

class WorkingGraphic {
 public:
  // The cover of a career tier, numbered from 0 (tier 1 is "wb_cover_0000").
  static constexpr const char* kCoverFormat = "wb_cover_{0:0000}";
  // The auto-worker's look, a JSON avatar record.
  static constexpr const char* kBotAvatarAsset = "BotWorkingAvatarData";
  static constexpr const char* kEndButtonSprite = "button_03";
  static constexpr const char* kEndButtonKey = "abandon";

  lv::engine::Ref<lv::engine::ui::Image> coverImage;
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarManager;
  // The place the avatar stands in: the figure made there is found and fitted at Setup.
  lv::engine::Ref<lv::engine::RectTransform> avatarPlace;
  lv::engine::Ref<lv::engine::ui::Image> endWorkingButtonImage;
  lv::engine::Ref<lv::engine::ui::Text> endWorkingText;
  lv::engine::Ref<lv::engine::ui::Text> workingText;
  // The prop and balloon of the work animation, under the avatar's frame.
  ::Orvenic::Hollowmere::Avatar::AvatarWork avatarWork;

  // The cover's sprite for a career tier.
  static std::string CoverNameOf(std::int32_t careerTier);

  // The avatar (found in its place and fitted to it) and its customiser, and the end button's
  // look ("button_03", "abandon").
  void Setup();
  // The job's look: the avatar in the look (the auto-worker's when autoWorking), the cover of its
  // career tier (hidden when it does not load), the work animation, the description. A later call
  // or Dispose meanwhile leaves what it loads unshown.
  static lv::engine::Task<void> SetGraphicByWorkId(WorkingGraphic* self, std::string workId, bool autoWorking);
  void Show(const std::string& workId, bool autoWorking) { SetGraphicByWorkId(this, workId, autoWorking).Forget(); }
  // The cover cleared and released, the prop and balloon released, the avatar's skin reference cleared.
  void Dispose();

  // The sprite the cover shows ("" when hidden) and the animation the avatar plays.
  const std::string& CoverName() const { return coverName_; }
  const std::string& AnimationName() const { return animationName_; }

 private:
  void ReleaseCover();

  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> cover_;
  std::string coverName_;
  std::string animationName_;
  std::uint64_t generation_ = 0;
  // Dropped with the graphic: a load that outlives it touches nothing.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
