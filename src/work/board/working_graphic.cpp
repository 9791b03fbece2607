/*
 * Shows the job being worked on: an avatar in the right look, the career tier's cover, the work
 * animation and a text. Setup prepares the widgets, SetGraphicByWorkId fills them for one job, and
 * Dispose gives back the cover and the animation's objects. SetGraphicByWorkId is a coroutine that
 * can be overtaken by a newer call or outlive its object while it waits, so life_ and generation_
 * decide after a wait whether it may go on. A loaded cover stays pinned in cover_ until
 * ReleaseCover.
 */
#include "work/board/working_graphic.hpp"

#include <memory>
#include <stdexcept>
#include <utility>

#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "data/data_resource.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "data/game_database.hpp"
#include "data/work_master_data_container.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "protocol/avatar_records.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

namespace {

using ::Lumaville::Orvenic::Hollowmere::Addressable::PinAsset;
using ::Orvenic::Hollowmere::Avatar::AvatarUiManager;
using ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget;

// The auto-worker's look from its text asset; none (with a warning) when it is missing or bad.
std::optional<AvatarData> BotLook() {
  auto text = ResourcesHelper::LoadWithExtension<lv::services::content::TextAsset>(WorkingGraphic::kBotAvatarAsset,
                                                                                   ".json", "", false);
  if (!text) {
    lv::engine::Debug::LogWarning(std::string("The auto-worker's look ") + WorkingGraphic::kBotAvatarAsset +
                                  " does not load; the work board shows no avatar");
    return std::nullopt;
  }
  std::optional<AvatarData> look = DataResource::GetDeseailizeObject<AvatarData>(std::string(text->text()));
  if (!look) {
    lv::engine::Debug::LogWarning(std::string("The auto-worker's look ") + WorkingGraphic::kBotAvatarAsset +
                                  " is not an avatar record; the work board shows no avatar");
  }
  return look;
}

}  // namespace

// The number in the name counts from zero: tier 1 puts 0 into kCoverFormat.
std::string WorkingGraphic::CoverNameOf(std::int32_t careerTier) { return lv::Format(kCoverFormat, careerTier - 1); }

void WorkingGraphic::Setup() {
  namespace figure = ::Orvenic::Hollowmere::Avatar::ui_figure;
  if (lv::engine::RectTransform* place = avatarPlace.Get()) {
    // As large as the place holds, at its middle.
    figure::Fit(place->gameObject(), avatarManager, figure::SizeToFit(place->sizeDelta()), {0.5f, 0.5f}, "WorkBoard");
  }
  if (AvatarUiManager* avatar = avatarManager.Get()) avatar->Init();
  if (lv::engine::ui::Image* image = endWorkingButtonImage.Get()) image->SetSprite(kEndButtonSprite);
  if (lv::engine::ui::Text* text = endWorkingText.Get()) text->SetText(LocalizationSystem::GetText(kEndButtonKey));
}

lv::engine::Task<void> WorkingGraphic::SetGraphicByWorkId(WorkingGraphic* self, std::string workId, bool autoWorking) {
  // The weak pointer is taken before the first wait, because self is a plain pointer and may be
  // gone on resumption. For the same reason life is tested before self->generation_ is read.
  const std::weak_ptr<int> life = self->life_;
  // If call 1 waits while call 2 starts, call 1 finds 2 instead of its own 1 on resuming and
  // stops.
  const std::uint64_t generation = ++self->generation_;
  const WorkAnimationData* found = WorkTown::Database().WorkMasterDataContainer().GetWorkAnimationData(workId);
  if (found == nullptr) {
    lv::engine::Debug::LogWarning("The job " + workId + " has no work animation; the work board shows it without one");
  }
  // Copied, so that no pointer into the database's container is held across the waits below.
  const std::optional<WorkAnimationData> work = found ? std::optional<WorkAnimationData>(*found) : std::nullopt;

  // The avatar in the look.
  std::optional<AvatarData> look;
  if (autoWorking) {
    look = BotLook();
  } else if (PlayerData::AvatarData) {
    look = *PlayerData::AvatarData;
  }
  lv::engine::Ref<AvatarUiManager> avatar = self->avatarManager;
  if (look && avatar) {
    AvatarDataV2 shown = AvatarDataV2::From(*look);
    co_await avatar->ReplaceAvatarDataAsync(std::move(shown), false);
    if (life.expired() || self->generation_ != generation) co_return;
    if (AvatarUiManager* figure = avatar.Get()) figure->gameObject()->SetActive(true);
  }

  // The cover of the career tier.
  self->ReleaseCover();
  const std::string coverName = CoverNameOf(work ? work->careerTier : 0);
  std::optional<PinAsset<lv::services::content::Sprite>> pin;
  std::shared_ptr<const lv::services::content::Sprite> sprite;
  try {
    // Just locals are used between these two waits, so one check after the block covers both. If
    // the second wait throws a logic_error, pin stays set while sprite is null: the pin is kept
    // and the image is turned off.
    pin = co_await PinAsset<lv::services::content::Sprite>::TryLoadAssetAsync(coverName);
    if (pin) sprite = co_await pin->GetResultOrDefaultAsync();
  } catch (const std::logic_error& error) {
    // No content to load from: the board goes on without its cover.
    lv::engine::Debug::LogWarning("The work board's cover " + coverName + " does not load: " + error.what());
  }
  if (life.expired() || self->generation_ != generation) {
    // This pin never reached cover_, so ReleaseCover cannot dispose it; it has to be given back
    // here.
    if (pin) pin->Dispose();
    co_return;
  }
  self->cover_ = std::move(pin);
  if (lv::engine::ui::Image* image = self->coverImage.Get()) {
    if (sprite) {
      self->coverName_ = sprite->name();
      image->SetSprite(self->coverName_);
      image->SetEnabled(true);
    } else {
      image->SetEnabled(false);
    }
  }

  // The work animation, its prop and balloon on the interface's layer.
  if (work && avatar) {
    WorkingGraphic* graphic = self;
    self->avatarWork.PlayWorkAnimation(*work, true, eAnimationOffsetTarget::WorkBoard,
                                       [graphic, avatar](const std::string& id, eAnimationOffsetTarget) {
                                         if (AvatarUiManager* figure = avatar.Get())
                                           figure->PlayLoopAnimation(id, true, true);
                                         graphic->animationName_ = id;
                                       });
  }
  if (lv::engine::ui::Text* text = self->workingText.Get()) {
    // The key comes from the job id rather than the record, so a job without a work animation
    // still gets its text.
    text->SetText(LocalizationSystem::GetWorkBoardLocalized(workId + "_des"));
  }
}

void WorkingGraphic::ReleaseCover() {
  // The image lets go of the sprite before its asset is disposed. Since cover_ is emptied
  // afterwards, a second call disposes nothing.
  if (lv::engine::ui::Image* image = coverImage.Get()) image->SetSprite("");
  if (cover_) cover_->Dispose();
  cover_.reset();
  coverName_.clear();
}

void WorkingGraphic::Dispose() {
  // Raised first so that a SetGraphicByWorkId still waiting gives up when it resumes; the object
  // may live on, so the life check alone would not stop it.
  ++generation_;
  ReleaseCover();
  avatarWork.ReleasePropObject();
  avatarWork.ReleaseBalloonObject();
  animationName_.clear();
  if (AvatarUiManager* avatar = avatarManager.Get()) avatar->RemoveRefCurrentSkin();
}

}  // namespace Lumaville
