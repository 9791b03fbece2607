#include "data/reward_type.hpp"

#include "core/text_table.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// Entry n - 1 of a table for kind n; nothing for 0 (which would wrap to the last position).
std::string EntryOf(const std::array<std::string_view, RewardType::Total>& table, std::uint32_t kind) {
  if (kind == 0) return {};
  return std::string(TextAt(table, kind - 1));
}

}  // namespace

std::string RewardType::ToString() const { return EntryOf(toString, type); }

std::string RewardType::GetKeyString() const { return EntryOf(containKeys, type); }

std::uint32_t RewardType::GetRewardTypeByKey(std::string_view key) {
  for (std::uint32_t i = 0; i + 1 < Total; ++i) {
    if (key.find(containKeys[i]) != std::string_view::npos) return i + 1;
  }
  if (ItemUtils::IsInItemFormat(key)) return Item;
  lv::engine::Debug::LogError("Cann't identify this reward class: " + std::string(key));
  return 0;
}

}  // namespace Lumaville
