#pragma once
// PersonalityData: six personality scores that items, rooms and players carry, with the score
// array, the highest score and the total worked out once by Process.
#include <array>
#include <cstdint>
#include <optional>

#include "base/json/json.hpp"

namespace Lumaville {

class PersonalityData {
 public:
  std::int32_t realistic = 0;
  std::int32_t artistic = 0;
  std::int32_t enterprising = 0;
  std::int32_t social = 0;
  std::int32_t conventional = 0;
  std::int32_t investigative = 0;

  // All scores 0, not processed.
  PersonalityData() = default;
  // The six scores in alphabetical order of their names, then Process.
  PersonalityData(std::int32_t artistic, std::int32_t conventional, std::int32_t enterprising,
                  std::int32_t investigative, std::int32_t realistic, std::int32_t social);

  // The highest score, never below its value before processing (0 for a new record).
  std::int32_t rawMaxAttr() const { return rawMaxAttr_; }
  // realistic, artistic, enterprising, social, conventional, investigative; none before Process.
  const std::optional<std::array<std::int32_t, 6>>& rawValue() const { return rawValue_; }
  // The sum of the six scores (wrapping 32-bit arithmetic).
  std::int32_t summary() const { return summary_; }
  bool isProcessed() const { return isProcessed_; }

  // Makes the derived values the first time; later calls change nothing, even when a score changed.
  PersonalityData& Process();

  // True when `data` is present and both were processed with equal score arrays.
  bool Compare(const PersonalityData* data) const;
  // True when `comparedValue` is present and its six scores equal these.
  bool IsSameValue(const PersonalityData* comparedValue) const;

  // Score by score sums / absolute differences, processed; an absent side counts as all zeros.
  static PersonalityData Add(const PersonalityData* a, const PersonalityData* b);
  static PersonalityData Subtract(const PersonalityData* a, const PersonalityData* b);
  friend PersonalityData operator+(const PersonalityData& a, const PersonalityData& b) { return Add(&a, &b); }
  friend PersonalityData operator-(const PersonalityData& a, const PersonalityData& b) { return Subtract(&a, &b); }

 private:
  std::int32_t rawMaxAttr_ = 0;
  std::optional<std::array<std::int32_t, 6>> rawValue_;
  std::int32_t summary_ = 0;
  bool isProcessed_ = false;
};

}  // namespace Lumaville

// Reads the six scores by name; writes them followed by "rawMaxAttr", "rawValue" and "summary",
// which a reader ignores.
template <>
struct lv::json::JsonConverter<::Lumaville::PersonalityData> {
  static void Read(const boost::json::value& json, ::Lumaville::PersonalityData& out, ReadContext& ctx);
  static void Write(const ::Lumaville::PersonalityData& in, boost::json::value& out, WriteContext& ctx);
};
