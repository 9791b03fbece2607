#pragma once
// The doors the client's features open into each other and into the application
// (town/*_doors.hpp), over the features behind them, handed into the town the features stand on
// when the composition root wires the client.

namespace Lumaville {

class SlotList;
class Town;

// Hands the client's doors into the town; takes them back.
void HandClientDoors(Town& town);
void TakeBackClientDoors(Town& town);
// The town's doors in the client's slot list: each kind is held once the client is wired.
void AddDoorSlots(SlotList& list, Town& town);

}  // namespace Lumaville
