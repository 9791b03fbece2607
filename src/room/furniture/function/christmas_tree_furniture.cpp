/*
 * Shows the tree that fits the event's shared progress: the stored record is read, its count
 * becomes a level, and the level picks the model and textures the piece is rebuilt with. Each step
 * that yields no result ends the task before the piece is touched.
 */
#include "room/furniture/function/christmas_tree_furniture.hpp"

#include <exception>

#include "base/json/json.hpp"
#include "data/item/master_item_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/function/function_furniture_rules.hpp"
#include "room/furniture/function/public_document.hpp"
#include "room/furniture/furniture_setup.hpp"

namespace Lumaville {

struct ChristmasActivityRecord {
  std::int64_t count = 0;
};
LV_JSON_STRUCT(ChristmasActivityRecord, (), (count))

std::optional<std::int64_t> ChristmasTreeShow::CountOf(const std::optional<std::string>& text) {
  // No record means no progress yet, so the lowest tree is shown. A text that fails to parse gives
  // none instead, and the current model stays.
  if (!text) return 0;
  try {
    return lv::json::Parse<ChristmasActivityRecord>(*text).count;
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The Christmas tree's progress does not read: ") + error.what());
    return std::nullopt;
  }
}

lv::engine::Task<void> ChristmasTreeShow::ReadAndShowTree(lv::engine::Ref<BaseFurnitureObject> furniture) {
  const PublicDocumentRead read =
      co_await ReadPublicDocumentAsync(std::string(Collection), std::string(Key), "the Christmas tree's progress");
  if (!read.isRead) co_return;
  const std::optional<std::int64_t> count = CountOf(read.text);
  // Looked up only after the wait, since the piece may have been destroyed during it.
  BaseFurnitureObject* piece = furniture.Get();
  if (!count || piece == nullptr) co_return;
  ShowChristmasTreeByLevel(*piece, ChristmasTree::GetLevel(*count));
}

bool ChristmasTreeShow::ShowChristmasTreeByLevel(BaseFurnitureObject& furniture, std::int32_t level) {
  const ChristmasTree::Look look = ChristmasTree::LookOf(level);
  AssetData3D asset;
  asset.itemId = furniture.ItemId;
  asset.model = look.modelId;
  asset.texture = look.textureData;
  if (lv::engine::Transform* old = furniture.ModelTransform()) {
    // The reference is cleared and the old model destroyed at once, so it is gone before the setup
    // below builds the new one.
    furniture.SetModelTransform(nullptr);
    lv::engine::Object::DestroyImmediate(old->gameObject());
  }
  // On false the piece itself is gone, so the caller must not use the reference again.
  return FurnitureSetup::SetupModelFurnitureByAsset3D(asset, &furniture);
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::ChristmasActivityRecord)
