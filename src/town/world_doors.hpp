#pragma once
// WorldDoors: the doors of the world's characters, furniture and areas into the client above
// them: the room's radio (the pub's station played on entering, a radio piece's station chosen)
// and the HUD's character button for a tapped player. The application implements them; the
// composition root hands them into the town (`WorldTown::Door<WorldDoors>()`). Main thread.
#include <string>

namespace Lumaville {

struct Metadata;

class WorldDoors {
 public:
  virtual ~WorldDoors() = default;

  // The room's radio started with the area's radio key (the pub's music on entering it).
  virtual void PlayRoomRadio(const std::string& radioKey) = 0;
  // The station the local player chose on a radio piece, confirmed and sent to the match.
  virtual void ConfirmRadioStation(const std::string& furnitureUid, int index) = 0;
  // The HUD's character button shown for the tapped player's character.
  virtual void SelectCharacter(const std::string& userId, const std::string& name, const Metadata& metadata) = 0;
};

}  // namespace Lumaville
