#pragma once
// KKRGameConfig: the constants of the VuduvAdido party game: the ghost ids, the boss choices of a
// match, the item slot counts, the cipher digits' items, the baby ghosts' skills and the ghosts
// that wear an event's skin while that event runs.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/event_data_container.hpp"
#include "protocol/party_game_codes.hpp"

namespace Lumaville {

class KKRGameConfig {
 public:
  KKRGameConfig() = delete;

  static constexpr std::string_view BabyGhostId = "ghost_001";
  static constexpr std::string_view BabyDancerGhostId = "ghost_021";
  static constexpr std::string_view BabyWhiteLadyCloneId = "ghost_024";
  static constexpr std::string_view kumaId = "ghost_002";
  static constexpr std::string_view EnrangeId = "ghost_003";
  static constexpr std::string_view DarksideGirlId = "ghost_005";
  static constexpr std::string_view AnatomyId = "ghost_010";
  static constexpr std::string_view YukiId = "ghost_014";
  static constexpr std::string_view TaneeId = "ghost_022";
  static constexpr std::string_view WhiteLadyId = "ghost_023";
  static constexpr std::string_view NangTaneeId = "ghost_026";
  static constexpr std::string_view NangTaKhianId = "ghost_027";
  static constexpr std::string_view NangRamId = "ghost_028";
  static constexpr std::string_view NongKumanId = "ghost_029";
  static constexpr std::string_view OctopusId = "ghost_030";

  static constexpr std::int32_t KeyItemSlotCount = 4;
  static constexpr std::int32_t CiphItemSlotCount = 4;
  static constexpr std::int32_t MysticItemSlotCount = 10;
  static constexpr std::int32_t ConsumableItemSlotCount = 3;

  // The boss choices of a match: "0" (a random ghost) then the twelve bosses (the world checks
  // the same list).
  static constexpr const std::array<std::string_view, 13>& ghostTypes = PartyGameProtocol::kGhostTypes;

  // Section event -> the ghosts that wear the sub-event's skin while that section runs.
  using ReskinSections = std::map<SectionEventType, std::vector<std::string>>;
  // Sub-event -> its reskin sections.
  using ReskinTable = std::map<SubEventType, ReskinSections>;
  // The shipped table: sub-event 4 with section sectionevent00015, whose list is empty.
  static const ReskinTable& mainEventReskinGhosts();

  // The position of the ghost in ghostTypes; 0 when it is not listed.
  static std::int32_t GetCurrentGhostIndex(std::string_view ghostId);
  // The item of a cipher digit ("item030" to "item039"); "item030" outside 0 to 9.
  static std::string GetItemDecipherId(std::int32_t number);
  // The skill of a baby ghost ("ghost_001" -> "skill_001", "ghost_021" -> "skill_013"); none for
  // any other ghost.
  static std::optional<std::string_view> BabyGhostSkill(std::string_view ghostId);

  // The id the ghost's look loads under: the ghost id, or ghost id + "_" + the sub-event's name
  // while a reskin of the game database's event schedule applies.
  static std::string GetResultGhostSkin(std::string_view ghostId);
  // The same over a given schedule and reskin table.
  static std::string GetResultGhostSkin(std::string_view ghostId, const Data::EventDataContainer::EventDataMap& schedule,
                                        const ReskinTable& table);
  // True when the first section of the sub-event that is in its active time and has an entry in
  // the reskin sections lists the ghost.
  static bool IsActiveEventReskinGhost(std::string_view ghostId, const Data::EventDataContainer::SectionMap& eventData,
                                       const ReskinSections& subEventGhostDict);
};

}  // namespace Lumaville
