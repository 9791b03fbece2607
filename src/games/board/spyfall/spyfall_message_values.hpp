#pragma once
// The values of Spyfall's peer messages as the manager and the messager read and write them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "games/board/spyfall/spyfall_messager.hpp"
#include "protocol/board_game_codes.hpp"

namespace Lumaville::spyfall_values {

// A number written as its digits, or a member name of the table.
template <std::size_t N>
std::optional<std::int32_t> NumberOrName(const std::string& text, const std::array<std::string_view, N>& names) {
  if (const std::optional<std::int32_t> number = lv::TryParseInt32(text)) {
    if (*number >= 0 && static_cast<std::size_t>(*number) < N) return number;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

inline std::optional<std::string> TextValue(const SpyfallMessageData& data, OperationHashKey key) {
  return MessageStateData::TryGetText(data, key);
}

inline const char* RoleName(SpyfallPlayerRole role) { return role == SpyfallPlayerRole::Spy ? "Spy" : "villager"; }

inline boost::json::array ListJson(const std::vector<std::string>& list) {
  boost::json::array array;
  for (const std::string& item : list) array.emplace_back(boost::json::string_view(item));
  return array;
}

}  // namespace Lumaville::spyfall_values
