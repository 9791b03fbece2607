#pragma once
// The doors the client's features open into each other (town/*_doors.hpp), over the features
// behind them, handed to their holds with the town when the composition root wires the client.

namespace Lumaville {

class DetailSheetDoors;
class SlotList;

// Hands the client's doors to their holds; takes them back (a test's tear-down).
void HandClientDoors();
void TakeBackClientDoors();
// The information sheet's doors over its panel (also the town's panels).
DetailSheetDoors& ClientDetailSheetDoors();
// The doors' holds in the client's slot list: each holds its doors once the client is wired.
void AddDoorSlots(SlotList& list);

}  // namespace Lumaville
