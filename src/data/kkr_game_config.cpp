/*
 * Answers fixed lookups about ghosts and items, and picks the skin name a ghost gets from the
 * event schedule. The skin choice walks the schedule's sub-events, takes the first one the reskin
 * table knows, and asks whether an active section of it lists the ghost. Without a match the plain
 * ghost id comes back.
 */
#include "data/kkr_game_config.hpp"

#include <algorithm>

#include "base/json/json.hpp"
#include "data/game_database.hpp"

namespace Lumaville {

const KKRGameConfig::ReskinTable& KKRGameConfig::mainEventReskinGhosts() {
  static const ReskinTable table{
      {static_cast<SubEventType>(4), ReskinSections{{SectionEventType::sectionevent00015, {}}}}};
  return table;
}

std::int32_t KKRGameConfig::GetCurrentGhostIndex(std::string_view ghostId) {
  // An unknown id gives 0, the same as the first entry, so 0 does not prove that the id was found.
  const auto it = std::find(ghostTypes.begin(), ghostTypes.end(), ghostId);
  return it == ghostTypes.end() ? 0 : static_cast<std::int32_t>(it - ghostTypes.begin());
}

std::string KKRGameConfig::GetItemDecipherId(std::int32_t number) {
  // Keeps the suffix to one digit: 7 gives "item037", while 10 and -1 both give "item030".
  if (number < 0 || number > 9) number = 0;
  return "item03" + std::to_string(number);
}

std::optional<std::string_view> KKRGameConfig::BabyGhostSkill(std::string_view ghostId) {
  if (ghostId == BabyGhostId) return std::string_view("skill_001");
  if (ghostId == BabyDancerGhostId) return std::string_view("skill_013");
  return std::nullopt;
}

bool KKRGameConfig::IsActiveEventReskinGhost(std::string_view ghostId,
                                             const Data::EventDataContainer::SectionMap& eventData,
                                             const ReskinSections& subEventGhostDict) {
  for (const auto& [section, data] : eventData) {
    if (!data.IsInActiveTime()) continue;
    const auto entry = subEventGhostDict.find(section);
    if (entry == subEventGhostDict.end()) continue;
    // The first active section with an entry decides, even when its list lacks the ghost; later
    // sections are not looked at.
    return std::find(entry->second.begin(), entry->second.end(), ghostId) != entry->second.end();
  }
  return false;
}

std::string KKRGameConfig::GetResultGhostSkin(std::string_view ghostId,
                                              const Data::EventDataContainer::EventDataMap& schedule,
                                              const ReskinTable& table) {
  for (const auto& [mainEvent, subEvents] : schedule) {
    for (const auto& [subEvent, sections] : subEvents) {
      const auto reskin = table.find(subEvent);
      if (reskin == table.end()) continue;
      if (IsActiveEventReskinGhost(ghostId, sections, reskin->second)) {
        return std::string(ghostId) + "_" + std::string(lv::EnumName(subEvent));
      }
      // Ends the search at the first sub-event found in the table, so a later one cannot supply a
      // skin.
      return std::string(ghostId);
    }
  }
  return std::string(ghostId);
}

std::string KKRGameConfig::GetResultGhostSkin(std::string_view ghostId) {
  // The shared pointer keeps this schedule alive during the walk.
  const std::shared_ptr<const Data::EventDataContainer::EventDataMap> schedule =
      GameDatabase::Instance().EventDataContainer().EventDatas();
  if (!schedule) return std::string(ghostId);
  return GetResultGhostSkin(ghostId, *schedule, mainEventReskinGhosts());
}

}  // namespace Lumaville
