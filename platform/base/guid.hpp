#pragma once
// Guid: a 128-bit globally unique identifier. New ids are random (version 4, from the crypto
// random source) and are written in the 36-character lowercase form 8-4-4-4-12 of hexadecimal
// digits with hyphens ("0f8fad5b-d9cb-469f-a165-70867728950e").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lv {

class Guid {
 public:
  static constexpr std::size_t kTextLength = 36;

  // The empty id (all zero).
  constexpr Guid() = default;
  explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // A new random id.
  static Guid NewGuid();
  // The 36-character form, hexadecimal digits in either case; braces, other lengths, misplaced
  // hyphens or other characters give none.
  static std::optional<Guid> Parse(std::string_view text);

  // The lowercase 8-4-4-4-12 text.
  std::string ToString() const;
  bool IsEmpty() const { return *this == Guid(); }
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const Guid&, const Guid&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

// Guid::NewGuid().ToString().
std::string NewGuidText();

}  // namespace lv
