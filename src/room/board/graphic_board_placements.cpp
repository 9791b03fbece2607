/*
 * Reads the board placement records out of a content asset, keeping an asset that fails to load
 * (nullopt) apart from one that merely holds no records (an empty list).
 */
#include "room/board/graphic_board_placements.hpp"

#include <memory>
#include <string>

#include "content/pin_asset.hpp"
#include "engine/debug.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

lv::engine::Task<std::optional<std::vector<GraphicBoardTransformData>>> GraphicBoardPlacements::LoadFromContent() {
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("The board placements are not loaded: the content system is not running");
    co_return std::vector<GraphicBoardTransformData>();
  }
  auto pin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::DataAsset>::LoadAssetAsync(std::string(GraphicBoardConst::DataKey));
  std::shared_ptr<const lv::services::content::DataAsset> asset = co_await pin.GetResultOrDefaultAsync();
  // The pin is released as soon as the result is in hand; the shared pointer is what the parsing
  // below works from.
  pin.Dispose();
  if (!asset) co_return std::nullopt;
  std::vector<GraphicBoardTransformData> records;
  const auto member = asset->value().find("GraphicBoardDatas");
  // An asset without this member gives an empty list, not a failure.
  if (member != asset->value().end()) records = lv::json::Read<std::vector<GraphicBoardTransformData>>(member->value());
  co_return records;
}

}  // namespace Lumaville
