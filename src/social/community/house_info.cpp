/*
 * Fills a house's panel from one BaseRingBellInfo. Setup draws the frame icon and the name, then
 * calls RefreshUI for the points and the chart, so RefreshUI can also run alone when just the
 * numbers change. The widget references may be empty, and a missing one is skipped. The frame's
 * sprite key is worked out apart from the picture, so it is known even when no picture can be
 * drawn.
 */
#include "social/community/house_info.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "data/game_database.hpp"
#include "data/ring_bell_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "services/content/content_system.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/community_town.hpp"
#include "ui/widgets/radar_chart.hpp"

namespace Lumaville {

namespace {

// The cast drops the fraction instead of rounding: 12.9 points are shown as 12.
void SetLabel(const lv::engine::Ref<lv::engine::ui::Text>& label, float points) {
  if (label) label->SetText(LongExtension::ToCurrencyFormat(static_cast<std::int64_t>(points)));
}

// The personality's six scores, one axis each.
constexpr std::size_t kChartAxes = 6;

}  // namespace

void HouseInfo::Setup(const BaseRingBellInfo& info) {
  SetIcon(info);
  SetName(info.GetNameText());
  RefreshUI(info);
}

void HouseInfo::RefreshUI(const BaseRingBellInfo& info) {
  SetLabel(personalPointText, static_cast<float>(info.GetPersonalityPoint()));
  SetLabel(visitorPointText, info.GetVisitorPoint());
  SetLabel(houseFramePointText, info.GetComplimentPoint());
  // A house that has recorded nothing yet shows the chart of six zero scores, not the chart's
  // whole rectangle.
  std::vector<float> values = info.GetChartValues().value_or(std::vector<float>(kChartAxes, 0.0f));
  if (radarChart) radarChart->SetParameters(values);
}

void HouseInfo::SetName(std::string name) {
  if (nameText) nameText->SetText(std::move(name));
}

std::string HouseInfo::FrameIconKey(const BaseRingBellInfo& info) {
  const FameReward* reward =
      CommunityTown::Database().RingBellDataContainer().GetFameReward(info.GetSegmentType(), info.GetCurrentRank());
  // A rank without a reward and a reward without a trophy both fall back to NoRankIcon, so the key
  // comes from one of two sources and the caller needs no check of its own.
  if (!reward || reward->TrophyId.empty()) return std::string(BaseRingBellInfo::NoRankIcon);
  return reward->TrophyId;
}

void HouseInfo::SetIcon(const BaseRingBellInfo& info) {
  // Stored before the early returns below, so ShownFrameIconKey answers for this house even
  // without an image or a running content system.
  shownFrameIconKey_ = FrameIconKey(info);
  if (!houseFrameIcon) return;
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("[HouseInfo] No frame icon: the content system is not running");
    return;
  }
  const SpriteLoader::Sprite sprite = SpriteLoader::LoadSpritesFromAtlasGroup(
      SpriteAtlasGroup::Profile, shownFrameIconKey_, SpriteLoader::LoadSpriteType::Panel);
  houseFrameIcon->SetSprite(sprite ? sprite->name() : std::string());
  // Shown once it has its frame: never a blank tile while the house loads.
  houseFrameIcon->gameObject()->SetActive(static_cast<bool>(sprite));
}

}  // namespace Lumaville
