#pragma once
// What the client's features carry out for the room's pieces (room/room_kinds.hpp): the pirate
// fight's schedule and the leaderboard statue (the event's) and the arcade's games, handed into the
// room's hold with the town and taken back with it.
namespace Lumaville {

class SlotList;

void HandClientRoomKinds();
void TakeBackClientRoomKinds();
// Their entries in the client's slot list (core/slot_list.hpp): each filled once the client is
// wired, empty after.
void AddRoomKindSlots(SlotList& list);

}  // namespace Lumaville
