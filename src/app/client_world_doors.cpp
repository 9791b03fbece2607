/*
 * Turns the world's calls into calls on the client systems that answer them, keeping no state of
 * its own: the target is looked up afresh at the time of the call. Targets that come as pointers
 * (the HUD, the couple effects, the party games' roots) are tested for null first, and the call
 * then ends quietly or answers false or null. Work that runs as a task is started and left to
 * itself, so those methods return before it ends and report nothing about its outcome. Visiting a
 * club comes before the guarded club calls, which test the visiting club's id before they act.
 */
#include "app/client_world_doors.hpp"

#include <utility>

#include "app/detail/small_buttons.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/radio/radio_controller.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/location_guide.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/game_object.hpp"
#include "games/party/external_game_root.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "player/activity_records.hpp"
#include "player/player_records.hpp"
#include "quest/quest_manager.hpp"
#include "room/interaction/world_control.hpp"
#include "room/room_manager.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_room_editor_info.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "social/marriage/couple_manager.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "work/skill_and_effect.hpp"
#include "world/areas/area_tutorial.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

void ClientWorldDoors::PlayRoomRadio(const std::string& radioKey) { RadioController::Instance().PlayRadioOnEnterRoom(radioKey); }

// Starts the confirmation as a detached task; the caller gets no result and must not take the
// return as a sign that the message has gone out.
void ClientWorldDoors::ConfirmRadioStation(const std::string& furnitureUid, int index) {
  RadioController::Instance().ConfirmRadioStationSendMessage(furnitureUid, index).Forget();
}

// Reads a static flag, so it needs no running room manager.
bool ClientWorldDoors::IsEditingRoom() const { return RoomManager::IsEditing; }

void ClientWorldDoors::ReceiveRoomMessage(MatchOperationCode code, const std::map<OperationHashKey, MatchValue>& data,
                                          const std::string& targetUserId) {
  // Routes the three room operations to WorldControl; any other code is dropped without a log, so
  // a new room operation needs its own case here.
  switch (code) {
    case MatchOperationCode::EditRoom:
      WorldControl::EditRoomSendReceive(data, targetUserId);
      return;
    case MatchOperationCode::FurnitureInteract:
      WorldControl::FurnitureInteractSendReceive(data, targetUserId);
      return;
    case MatchOperationCode::FurnitureParticle:
      WorldControl::FurnitureParticleSendReceive(data, targetUserId);
      return;
    default:
      return;
  }
}

void ClientWorldDoors::SelectCharacter(const std::string& userId, const std::string& name, const Metadata& metadata) {
  UiMainGame* hud = UiMainGame::Current();
  // Three things can be missing: the HUD, its characterSelect object and the button component on
  // that object. The null is carried down the chain, and the selection is dropped if one of them
  // is absent.
  lv::engine::GameObject* select = hud != nullptr ? hud->characterSelect.Get() : nullptr;
  if (auto* button = select != nullptr ? select->GetComponent<CharacterSelectButton>() : nullptr) {
    button->Initialize(userId, name, metadata);
  }
}

// The result tells whether the manager was there to take the change, not whether something
// changed: it is true even when the user already had an effect. False means nothing was done, so
// the caller may have to ask again later.
bool ClientWorldDoors::ChangeCoupleLine(const std::string& userId, bool divorced) {
  CouplePrivilegeManager* couples = CouplePrivilegeManager::Current();
  if (couples == nullptr) return false;
  if (divorced) {
    // A divorce clears without asking whether an effect exists; the HasEffect test on the other
    // path keeps a repeated call from starting a second creation.
    couples->ClearEffectCouple(userId);
  } else if (!couples->HasEffect(userId)) {
    // Creation runs detached, so the true returned below can come before the effect exists.
    couples->CheckAndCreateEffect(userId).Forget();
  }
  return true;
}

void ClientWorldDoors::ReceiveWeddingCeremony(const MessageStateData& message) {
  MarriageManager::Wedding().ExecuteWeddingCeremony(message);
}

void ClientWorldDoors::ReceiveCoupleActivity(const MessageStateData& message) {
  CoupleManager::Instance().ExecuteCoupleActivity(message);
}

void ClientWorldDoors::NpcDialogOpened(const std::string& npcId) {
  MarriageManager::CheckNpcToUpdateMarriageInfo(npcId);
}

void ClientWorldDoors::ReleaseMaritalHouseEditor(const std::string& userId) {
  MaritalHouseManager::Instance().EditorInfo().TryResetInfoByUserId(userId);
}

void ClientWorldDoors::SendEditingMaritalHouse() { MaritalHouseManager::SendEditingMaritalHouse(); }

void ClientWorldDoors::ApplySkillLooks(Character& character) {
  // The own character is settled before the metadata is read, so a missing metadata does not stop
  // it.
  if (character.IsSelf()) {
    LocalSkillAndEffect::InitSelf(std::nullopt, true);
    return;
  }
  const Metadata* metadata = character.GetMetadata();
  if (!metadata) return;
  // An empty map stands in when the metadata has no Activity, so InitOtherPlayer still runs and
  // still gets the game-master and customer-service flags. Returning early here would lose those
  // two.
  const SharedTextMap<SkillRecieveLog> none;
  RemoteSkillAndEffect::InitOtherPlayer(character, metadata->Activity ? metadata->Activity->ActiveSkills : none,
                                        metadata->IsGameMaster, metadata->IsCustomerService);
}

void ClientWorldDoors::RefreshOwnPersonality(const PersonalityData& personality) {
  Psn::PSNMatchingManager::Instance().RefreshMyMatchingData(personality);
}

void ClientWorldDoors::RegisterPersonality(const std::string& userId, const PersonalityData* personality) {
  // The result is dropped on purpose, as the cast says. The personality pointer is passed on
  // untested, null included.
  static_cast<void>(Psn::PSNMatchingManager::Instance().RegisterMatching(userId, personality, true));
}

ExternalCharacterModule* ClientWorldDoors::ExternalGameCharacters() {
  ExternalGameRoot* root = ExternalGameRoot::Instance();
  // Null when no party game's root exists, so the caller has to test the result before using it.
  return root != nullptr ? root->GetCharacterModule() : nullptr;
}

void ClientWorldDoors::PrepareExternalGameForLeave() {
  if (ExternalGameRoot* root = ExternalGameRoot::Instance()) root->PrepareForLeave();
}

void ClientWorldDoors::VisitClub(const std::string& clubId, std::shared_ptr<const ClubMetadata> clubMeta) {
  ClubManager& clubs = ClubManager::Instance();
  clubs.SetVisitingClub(clubId, std::move(clubMeta));
  // Added after the travel's own leave, so leaving the previous place keeps the new visit.
  clubs.ResetVisitOnNextLeave();
}

void ClientWorldDoors::ReleaseClubEditor(const std::string& userId) {
  ClubManager& clubs = ClubManager::Instance();
  // Acts only during a club visit: an empty visiting id means there is no club whose editor could
  // be released. The marital house call above has no such condition.
  if (!clubs.VisitingClubId().empty()) clubs.EditorInfo().TryResetInfoByUserId(userId);
}

void ClientWorldDoors::SendEditingClub() {
  if (!ClubManager::Instance().VisitingClubId().empty()) ClubManager::SendEditingClub();
}

void ClientWorldDoors::HoldClubEditor(const std::string& userId) {
  ClubRoomEditorInfo::Instance().SetInfo(true, userId);
}

DialogQuests* ClientWorldDoors::Quests() { return QuestManager::Instance().dialogManager().Quests(); }

// The guide checked is not the one named after the zone in the parks: Park01 checks the MyPark02
// guide and Park02 the fishing guide, while Mall01 checks its own. Other zones start nothing.
void ClientWorldDoors::CheckZoneGuide(const std::string& zoneId) {
  if (zoneId == AreaTutorial::Park01ZoneId) {
    TutorialController::CheckMyPark02GuideTutorial().Forget();
  } else if (zoneId == AreaTutorial::Park02ZoneId) {
    TutorialController::CheckFishingGuideTutorial().Forget();
  } else if (zoneId == AreaTutorial::Mall01ZoneId) {
    TutorialController::CheckMall01GuideTutorial().Forget();
  }
}

void ClientWorldDoors::ReachWarpPointInGuide(const std::string& zoneId) { LocationGuide::InteractWarpPoint(zoneId); }

void ClientWorldDoors::ClearVuduvadidoRound() {
  // Without a running root there is neither a round to clear nor a player whose looping sounds
  // need stopping.
  if (KKRGameRoot::Root == nullptr) return;
  KKRGameRoot::Root->GameManager.ClearGameInfo();
  KKRGameRoot::Root->AudioPlayer.StopAllLoopSFX();
}

}  // namespace Lumaville
