#pragma once
// Lookups in the text table of a value type over an unsigned number (a kind's text by its
// position, a position by its text), shared by the kinds that are written as texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumaville {

// The text at `position`; the empty text past the table's end.
template <std::size_t N>
constexpr std::string_view TextAt(const std::array<std::string_view, N>& texts, std::uint32_t position) {
  return position < N ? texts[position] : std::string_view();
}

// The first position whose text equals `text` exactly (letter case counts); none when none does.
template <std::size_t N>
constexpr std::optional<std::uint32_t> PositionOfText(const std::array<std::string_view, N>& texts,
                                                      std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (texts[i] == text) return static_cast<std::uint32_t>(i);
  }
  return std::nullopt;
}

}  // namespace Lumaville
