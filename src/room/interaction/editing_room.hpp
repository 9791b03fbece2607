#pragma once
// The EditingRoom system match message (15): one editor at a time in a club room or a marital
// house. Value1 carries {"Item1": segment type, "Item2": editing, "Item3": the editor's user id}.
// The sender writes its own id in both the start and the end message, since the match layer takes
// the message only from the editor it names. Main thread.
#include "core/segment_type.hpp"

namespace Lumaville {

struct EditingRoomMessage;
class RoomEditorInfo;

class EditingRoom {
 public:
  EditingRoom() = delete;

  // Sends {type, isEditing, the local player's id} to the current match (not awaited; sent even
  // when the player is alone).
  static void SendEditingRoom(SegmentType type, bool isEditing);

  // The receiving rule: the club's record and "club_editing" for a club room (type 2), else the
  // marital house's and "marital_editing". A start while another editor is recorded shows that
  // text (unless it is the same user or the local player is already editing); a start naming the
  // local player while nobody is recorded opens the level's build mode. The record then takes the
  // message's flag and id.
  static void Receive(const EditingRoomMessage& message);

  // The record of that kind of shared room (the club's for MyClub, else the marital house's); null
  // while the room holds no doors to the shared houses (a room built alone).
  static RoomEditorInfo* InfoOf(SegmentType type);
};

}  // namespace Lumaville
