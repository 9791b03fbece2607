#pragma once
// The client's slot list: every slot and keyed-table entry of the layers, each added by the class
// that owns it, in the order WireClient fills them. The wiring test walks it (a slot the client
// should fill and has not fails, one whose feature is not built yet is reported), UnwireClient
// resets from it and docs/architecture.md's slot table is printed from it.
#include "core/slot_list.hpp"

namespace Lumaville {

SlotList ClientSlots();

}  // namespace Lumaville
