/*
 * Registers one slot list entry for the listener of the own career, with a check that it is set
 * and a reset that empties it.
 */
#include "work/career_listeners.hpp"

#include "core/slot_list.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

void CareerListeners::AddSlots(SlotList& list) {
  list.Add(
      "`CareerListeners` the own profile's career", "work",
      "`WorkTown::Own().ownCareerChanged = &TargetProfileData::OnOwnCareerChanged;`",
      [] { return WorkTown::Own().ownCareerChanged != nullptr; }, [] { WorkTown::Own().ownCareerChanged = nullptr; });
}

}  // namespace Lumaville
