#pragma once
// A count of the hierarchy's changes anywhere in the process: objects and components made or
// destroyed, a reparenting, a new order of children, an object's activity and a behaviour's
// enabling. Work over a part of the hierarchy that found nothing to do (a panel's arrangement,
// the placement of the canvases) need not look again while the count stands.
#include <cstdint>

namespace lv::engine {

std::uint64_t HierarchyChanges();
void NoteHierarchyChange();

}  // namespace lv::engine
