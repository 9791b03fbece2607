#pragma once
// The rules of the exchange, gachapon and event machines that do not depend on the scene: the
// settings read from the item function, a gachapon draw's tier, animation and effect, and the level
// of the event decorations from the event's progress.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/avatar_animation_records.hpp"
#include "data/records/detail_image_type.hpp"
#include "engine/math.hpp"

namespace Lumaville {

class GachaponRules {
 public:
  static constexpr const char* PROCESS_KEY = "Process";
  static constexpr float GachaParticleDelay = 2.5f;
  static constexpr lv::engine::Vector3 leftVfxPos{-1.0f, 3.0f, -0.5f};
  static constexpr lv::engine::Vector3 rightVfxPos{-0.5f, 3.0f, 1.0f};

  // The confirm panel's picture by the machine's own item id; Unknown for any other machine.
  static DetailImageType GetDetailType(std::string_view machineItemId);
  // The draw's result text as a whole number; 1 when it is none.
  static std::int32_t GetTier(std::string_view resultText);
  // The effect of tiers 1-5; "" outside them.
  static std::string GetParticleTier(std::int32_t tier);
  // The effect's name: the tier's effect, "_" and the facing.
  static std::string GetParticleName(std::int32_t tier, std::string_view faceDirection);
  static lv::engine::Vector3 GetVfxPosition(std::string_view faceDirection);
  // Sad below tier 4, Cheer from 4.
  static AvatarAnimationType GetAnimationType(std::int32_t tier);
};

// The exchange machine's panel kind: value 0 of its item function, Default unless it names Mixer.
enum class ExchangeType : std::int32_t { Default = 0, Mixer = 1 };
ExchangeType ParseExchangeType(std::string_view text);

// The event decorations grow with the event's progress.
class EventDecorLevels {
 public:
  static constexpr const char* GoldenPieLevels[3] = {"fid00639__", "fid00640__", "fid00641__"};
  static constexpr std::int32_t GoldenPieConditions[3] = {0, 200000, 500000};
  static constexpr const char* SandPagodaLevels[3] = {"fid00624__", "fid00625__", "fid00626__"};
  static constexpr std::int32_t SandPagodaGroupCount = 3;

  // The model of the last level whose threshold the progress reaches; none below the first.
  static std::optional<std::string> LevelModel(std::int32_t progress, const std::vector<std::int32_t>& thresholds,
                                               const char* const (&levels)[3]);
  static std::string GoldenPieModel(std::int32_t progress);
  // The positions of a sand pagoda group's three achievements among `count` active ones:
  // (count / 3) * (group - 1) + i; none when a position falls outside the list.
  static std::optional<std::vector<std::size_t>> SandPagodaPositions(std::size_t count, std::int32_t group);
};

}  // namespace Lumaville
