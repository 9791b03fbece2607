#pragma once
// WorldDoors: the doors of the world's characters, furniture and areas into the client above
// them: the room's radio (the pub's station played on entering, a radio piece's station chosen),
// the room's build mode and its messages from other players' clients,
// the HUD's character button for a tapped player, the marriage's part of what the characters
// carry (the couples' messages of other players' clients, an NPC's dialog opened), the skills'
// looks on a character, the personality matching of the looks, the running external game, the club room's visit, the
// quests an NPC shows and the beginner guides. The application implements them; the composition root hands them into
// the town
// (`WorldTown::Door<WorldDoors>()`). Main thread.
#include <map>
#include <memory>
#include <string>

#include "net/realtime/match_message.hpp"

namespace Lumaville {

class Character;
class ClubMetadata;
class DialogQuests;
class ExternalCharacterModule;
struct MessageStateData;
struct Metadata;
class PersonalityData;

class WorldDoors {
 public:
  virtual ~WorldDoors() = default;

  // The room's radio started with the area's radio key (the pub's music on entering it).
  virtual void PlayRoomRadio(const std::string& radioKey) = 0;
  // The station the local player chose on a radio piece, confirmed and sent to the match.
  virtual void ConfirmRadioStation(const std::string& furnitureUid, int index) = 0;
  // True while the room editor is open (build mode).
  virtual bool IsEditingRoom() const = 0;
  // A room message (FurnitureInteract, FurnitureParticle, EditRoom) of another player's client,
  // for the piece of the current room it names or the room itself.
  virtual void ReceiveRoomMessage(MatchOperationCode code, const std::map<OperationHashKey, MatchValue>& data,
                                  const std::string& targetUserId) = 0;
  // The HUD's character button shown for the tapped player's character.
  virtual void SelectCharacter(const std::string& userId, const std::string& name, const Metadata& metadata) = 0;
  // A registration or a divorce of the user, as its client announced it: the couple line made or
  // taken off; false while no couple lines run (the message is dropped).
  virtual bool ChangeCoupleLine(const std::string& userId, bool divorced) = 0;
  // A step of a wedding ceremony and a couple activity, from another player's client.
  virtual void ReceiveWeddingCeremony(const MessageStateData& message) = 0;
  virtual void ReceiveCoupleActivity(const MessageStateData& message) = 0;
  // An NPC's dialog opens: a marriage NPC reads the partner's record again.
  virtual void NpcDialogOpened(const std::string& npcId) = 0;
  // The marital house's editor: a user who leaves no longer holds it; a newcomer to the house the
  // player edits is told so.
  virtual void ReleaseMaritalHouseEditor(const std::string& userId) = 0;
  virtual void SendEditingMaritalHouse() = 0;
  // The looks of the skills in force on a character: the local player's own active skills, or
  // those of another player's record.
  virtual void ApplySkillLooks(Character& character) = 0;
  // The personality matching: the local player's saved personality, another player's as its new
  // look carries it.
  virtual void RefreshOwnPersonality(const PersonalityData& personality) = 0;
  virtual void RegisterPersonality(const std::string& userId, const PersonalityData* personality) = 0;
  // The running external game (a party or board game over the town): its character module, none
  // while no game runs or it has none; its manager told to prepare for leaving.
  virtual ExternalCharacterModule* ExternalGameCharacters() = 0;
  virtual void PrepareExternalGameForLeave() = 0;
  // VuduvAdido's round cleared and its looping sounds stopped, when its match had started before
  // the player left it; nothing while no round runs.
  virtual void ClearVuduvadidoRound() = 0;
  // The club room's visit: the club visited (its record, none when unknown), kept across the leave
  // that follows; while a club room is visited, an editor who leaves no longer holds it and a
  // newcomer is told who edits it; a player's movement record that names itself as the editor.
  virtual void VisitClub(const std::string& clubId, std::shared_ptr<const ClubMetadata> clubMeta) = 0;
  virtual void ReleaseClubEditor(const std::string& userId) = 0;
  virtual void SendEditingClub() = 0;
  virtual void HoldClubEditor(const std::string& userId) = 0;
  // The quests as an NPC shows them (its quest icon, the look a finished quest gives it): the quests'
  // door of their conversations, none while no quests run.
  virtual DialogQuests* Quests() = 0;
  // The beginner guides: a zone's guide checked at the end of its load (the first park's leads on
  // to the second park's, the second park's to the fishing guide, the fashion mall's to its own);
  // the warp point of that zone reached while a location guide leads.
  virtual void CheckZoneGuide(const std::string& zoneId) = 0;
  virtual void ReachWarpPointInGuide(const std::string& zoneId) = 0;
};

}  // namespace Lumaville
