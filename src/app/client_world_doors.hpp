#pragma once
// ClientWorldDoors: the world's doors (town/world_doors.hpp) over the client's room radio, the
// room's build mode and messages, the running HUD's character button, the marriage, the work's skill looks, the
// community's personality matching, the party games' root, the club, the quest manager's door of the conversations and
// the guides; each does nothing while its object does not run. The composition root makes the one instance and hands it
// to the world. Main thread.
#include <memory>
#include <string>

#include "town/world_doors.hpp"

namespace Lumaville {

class ClientWorldDoors final : public WorldDoors {
 public:
  void PlayRoomRadio(const std::string& radioKey) override;
  void ConfirmRadioStation(const std::string& furnitureUid, int index) override;
  bool IsEditingRoom() const override;
  void ReceiveRoomMessage(MatchOperationCode code, const std::map<OperationHashKey, MatchValue>& data,
                          const std::string& targetUserId) override;
  void SelectCharacter(const std::string& userId, const std::string& name, const Metadata& metadata) override;
  bool ChangeCoupleLine(const std::string& userId, bool divorced) override;
  void ReceiveWeddingCeremony(const MessageStateData& message) override;
  void ReceiveCoupleActivity(const MessageStateData& message) override;
  void NpcDialogOpened(const std::string& npcId) override;
  void ReleaseMaritalHouseEditor(const std::string& userId) override;
  void SendEditingMaritalHouse() override;
  void ApplySkillLooks(Character& character) override;
  void RefreshOwnPersonality(const PersonalityData& personality) override;
  void RegisterPersonality(const std::string& userId, const PersonalityData* personality) override;
  ExternalCharacterModule* ExternalGameCharacters() override;
  void PrepareExternalGameForLeave() override;
  void ClearVuduvadidoRound() override;
  void VisitClub(const std::string& clubId, std::shared_ptr<const ClubMetadata> clubMeta) override;
  void ReleaseClubEditor(const std::string& userId) override;
  void SendEditingClub() override;
  void HoldClubEditor(const std::string& userId) override;
  DialogQuests* Quests() override;
  void CheckZoneGuide(const std::string& zoneId) override;
  void ReachWarpPointInGuide(const std::string& zoneId) override;
};

}  // namespace Lumaville
