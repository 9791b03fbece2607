/*
 * Owns the client's one Town and connects the features to it. HandClientTown walks the feature
 * table, giving each hold the town and the shared managers, and then sets the callbacks through
 * which one feature uses another; TakeBackClientTown clears the holds again. The navigator, the
 * pools and the sound are handed to the town by functions of their own, and a scene's level, match
 * and characters come and go through HandClientScene and TakeBackClientScene. AddTownSlots
 * describes the same connections as slot entries with a check and a reset, so a connection added
 * in one place has to be followed in the others.
 */
#include "app/client_town.hpp"

#include "app/client_doors.hpp"
#include "app/client_room_kinds.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "avatar/avatar_town.hpp"
#include "core/pooling.hpp"
#include "core/slot_list.hpp"
#include "data/game_database.hpp"
#include "player/local_save_manager.hpp"
#include "dialog/dialog_town.hpp"
#include "dialog/npc_world_conversation.hpp"
#include "event/event_town.hpp"
#include "games/arcade/arcade_town.hpp"
#include "games/arcade/duel/rps_duel.hpp"
#include "games/board/board_game_town.hpp"
#include "games/party/party_game_town.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "inventory/inventory_town.hpp"
#include "mail/mail_town.hpp"
#include "mail/noti_point_controller.hpp"
#include "minigame/minigame_town.hpp"
#include "minigame/selfie_area.hpp"
#include "minigame/selfie_controller.hpp"
#include "quest/quest_town.hpp"
#include "room/room_town.hpp"
#include "social/chat/chat_town.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_notifications.hpp"
#include "social/club/club_town.hpp"
#include "social/community/community_badges.hpp"
#include "social/community/community_notifications.hpp"
#include "social/community/community_town.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/target_profile_data.hpp"
#include "store/change_costume_shop.hpp"
#include "store/store_notices.hpp"
#include "store/store_town.hpp"
#include "town/town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "work/effect_manager.hpp"
#include "work/work_town.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// A feature's registration: its hold and the folder it lives in.
struct TownFeature {
  // The name and the folder serve only the slot list's entry for the feature.
  const char* hold;
  const char* folder;
  // The hand functions are called with a pointer to give and with null to take back, so a hold
  // must accept null in each of them.
  void (*hand)(Town* town);
  // Reads back the town the hold has now; the slot check treats null as not wired.
  Town* (*held)();
  void (*handDatabase)(GameDatabase* database);
  void (*handClubs)(ClubManager* clubs);
  void (*handLocalSave)(LocalSaveManager* saves);
  void (*handNotiPoints)(NotiPointController* notiPoints);
  void (*handEffects)(EffectManager* effects);
};

// Turns a hold class into a table row by taking the addresses of its static functions. A hold that
// lacks one of them, or has it with another signature, fails to compile here instead of being left
// out at run time.
template <class Hold>
constexpr TownFeature Feature(const char* hold, const char* folder) {
  return {hold,
          folder,
          &Hold::Hand,
          &Hold::Held,
          &Hold::HandDatabase,
          &Hold::HandClubs,
          &Hold::HandLocalSave,
          &Hold::HandNotiPoints,
          &Hold::HandEffects};
}

// The features that stand on the town, one line each.
constexpr TownFeature kTownFeatures[] = {
    Feature<WorldTown>("WorldTown", "world"),
    Feature<AvatarTown>("AvatarTown", "avatar"),
    Feature<RoomTown>("RoomTown", "room"),
    Feature<ChatTown>("ChatTown", "social/chat"),
    Feature<CommunityTown>("CommunityTown", "social/community"),
    Feature<ProfileTown>("ProfileTown", "social/profile"),
    Feature<ClubTown>("ClubTown", "social/club"),
    Feature<MarriageTown>("MarriageTown", "social/marriage"),
    Feature<MailTown>("MailTown", "mail"),
    Feature<QuestTown>("QuestTown", "quest"),
    Feature<DialogTown>("DialogTown", "dialog"),
    Feature<EventTown>("EventTown", "event"),
    Feature<StoreTown>("StoreTown", "store"),
    Feature<InventoryTown>("InventoryTown", "inventory"),
    Feature<MinigameTown>("MinigameTown", "minigame"),
    Feature<PartyGameTown>("PartyGameTown", "games/party"),
    Feature<BoardGameTown>("BoardGameTown", "games/board"),
    Feature<ArcadeTown>("ArcadeTown", "games/arcade"),
    Feature<VuduvAdidoTown>("VuduvAdidoTown", "games/vuduvadido"),
    Feature<WorkTown>("WorkTown", "work"),
};

// Takes the town and all it was handed back from the feature's hold.
void TakeBack(const TownFeature& feature) {
  // Has to mirror the calls HandClientTown makes for a row: something handed there but not cleared
  // here would leave the hold pointing at it. Both the tear-down and the slot resets go through
  // this function.
  feature.hand(nullptr);
  feature.handDatabase(nullptr);
  feature.handClubs(nullptr);
  feature.handLocalSave(nullptr);
  feature.handNotiPoints(nullptr);
  feature.handEffects(nullptr);
}

// The order of these definitions matters. Objects in one source file are constructed from top to
// bottom and destroyed in reverse, so the doors and the chat exist before the town that is built
// with them and outlast it.
HudDoors hudDoors;
MainSceneChat mainSceneChat;
Town clientTown(hudDoors, mainSceneChat);
// The avatar's doors over the world's characters.
CharacterAvatarDoors avatarDoors;

}  // namespace

// The managers are fetched once and the same pointers go to each feature of the table. The holds
// get the town's address, not a copy, so what is handed to the town later, such as the navigator
// or a scene's level, reaches the features without another round through the table.
void HandClientTown() {
  HandClientDoors(clientTown);
  clientTown.HandOverlays(&OverlayUITaskExecute::Instance());
  GameDatabase& database = GameDatabase::Instance();
  ClubManager& clubs = ClubManager::Instance();
  LocalSaveManager& saves = LocalSaveManager::Instance();
  NotiPointController& notiPoints = NotiPointController::Instance();
  EffectManager& effects = EffectManager::Instance();
  for (const TownFeature& feature : kTownFeatures) {
    feature.hand(&clientTown);
    feature.handDatabase(&database);
    feature.handClubs(&clubs);
    feature.handLocalSave(&saves);
    feature.handNotiPoints(&notiPoints);
    feature.handEffects(&effects);
  }
  AvatarTown::Own().shops.Set(&ChangeCostumeShop::Make);  // the wardrobe's costume shop
  AvatarTown::Own().doors = &avatarDoors;                 // the world's characters
  // Two callbacks: the first sends the main game an Error message, the second forces the leave and
  // the disconnect. The mail feature calls them through its notifications instead of naming the
  // main scene's controller.
  MailTown::Own().notifications.SetMainGameEnd(
      {[] { MainGameController::SendMainGameMessage(MainGameMessage::Error); },
       &MainGameController::ForceLeaveAndDisconnect});  // the main game's end after a kick or a ban
  MailTown::Own().notifications.Set(NotificationCode::SelfiePointUpdate,
                                    &SelfieArea::HandleNotification);  // the selfie spots' points
  MailTown::Own().notifications.Set(NotificationCode::Divorce,
                                    &CouplePrivilegeManager::HandleDivorceNotification);               // a divorce
  MailTown::Own().notifications.Set(NotificationCode::AcceptGroup, &ClubNotifications::HandleAccept);  // a club join
  MailTown::Own().notifications.Set(NotificationCode::JoinGroupRequest,
                                    &ClubNotifications::HandleJoinRequest);  // a club join request
  MailTown::Own().notifications.Set(NotificationCode::AddFriend,
                                    &CommunityNotifications::HandleFriendRequest);  // a friend request
  // Six codes, visits and compliments for a player's, a club's and a couple's house, share one
  // handler, so that handler has to tell them apart by itself where it matters.
  for (const NotificationCode house :
       {NotificationCode::ReceiveVisitHouse, NotificationCode::ReceiveVisitClubHouse,
        NotificationCode::ReceiveVisitMaritalHouse, NotificationCode::ReceiveComplimentHouse,
        NotificationCode::ReceiveComplimentClubHouse, NotificationCode::ReceiveComplimentMaritalHouse}) {
    MailTown::Own().notifications.Set(house, &CommunityNotifications::HandleHouseNotice);  // a house's visit
  }
  CommunityBadges::HandTo(MailTown::Own());  // the badges of a friend request and the ring bell
  StoreNotices::HandTo(MailTown::Own());     // the refill badges and the notice banners' store
  WorkTown::Own().ownCareerChanged = &TargetProfileData::OnOwnCareerChanged;  // the own profile's career
  StoreTown::Own().SetClubGachaCount(&ClubManager::GetOwnClubGachaCount);     // a club gacha's counter
  // These factories are plain function pointers set straight into the world's hold, outside the
  // table. That is why TakeBackClientTown and AddTownSlots name them one by one.
  WorldTown::Own().npcConversation = &NpcWorldConversation::Make;
  WorldTown::Own().photoSelfies = &SelfieController::Make;
  HandClientRoomKinds();  // the room's pieces of the pirate fight, the leaderboard and the arcade
  WorldTown::Own().characterDuel = &ActionGameCharacterController::AddTo;
}

SceneNavigator& MakeClientNavigator() {
  SceneNavigator& navigator = *SceneNavigator::Instance();
  // Separate from HandClientTown, which hands neither the navigator nor the pools. Until this has
  // run the town has them only if they were handed before.
  clientTown.HandNavigator(&navigator);
  clientTown.HandPools(Pooling::Instance());
  return navigator;
}

SoundManager& MakeClientSound() {
  SoundManager& sound = *SoundManager::Instance();
  clientTown.HandSound(&sound);
  return sound;
}

// Runs largely backwards: the navigator, pools and sound go first, then the features' holds and
// the pointers set beside the table, and last the overlays and doors that HandClientTown handed
// first. The singletons themselves are not destroyed; only the pointers to them are cleared.
void TakeBackClientTown() {
  clientTown.HandNavigator(nullptr);
  clientTown.HandPools(nullptr);
  clientTown.HandSound(nullptr);
  for (const TownFeature& feature : kTownFeatures) TakeBack(feature);
  WorldTown::Own().npcConversation = nullptr;
  WorldTown::Own().photoSelfies = nullptr;
  AvatarTown::Own().doors = nullptr;
  TakeBackClientRoomKinds();
  WorldTown::Own().characterDuel = nullptr;
  clientTown.HandOverlays(nullptr);
  TakeBackClientDoors(clientTown);
}

// A null field means "not handed now" and leaves the held one alone, so a scene can hand its level
// first and its match in a later call without losing the level. Clearing is therefore possible
// only through TakeBackClientScene.
void HandClientScene(const TownScene& scene) {
  TownScene& held = clientTown.Scene();
  if (scene.level != nullptr) held.level = scene.level;
  if (scene.match != nullptr) held.match = scene.match;
  if (scene.characters != nullptr) held.characters = scene.characters;
}

// Each field is cleared only if it still is the caller's. If scene A handed level A and scene B
// then handed level B, A's late call finds B's level and leaves it in place. A null field in the
// argument never clears a piece that is held.
void TakeBackClientScene(const TownScene& scene) {
  TownScene& held = clientTown.Scene();
  if (held.level == scene.level) held.level = nullptr;
  if (held.match == scene.match) held.match = nullptr;
  if (held.characters == scene.characters) held.characters = nullptr;
}

void AddTownSlots(SlotList& list) {
  for (const TownFeature& feature : kTownFeatures) {
    // One entry per table row. The check captures the row's held function and the reset a copy of
    // the row, so neither depends on the loop variable once the loop is over. A reset empties this
    // one feature's hold and leaves the town with the others.
    list.Add(
        std::string("`") + feature.hold + "` town", feature.folder,
        "`HandClientTown();` (the main scene's doors over the HUD and its chat, `HudDoors`, `MainSceneChat`; "
        "the master data, `GameDatabase`; the clubs, `ClubManager`; the local store, `LocalSaveManager`; "
        "the notification dots, `NotiPointController`; the skills and effects, `EffectManager`)",
        [held = feature.held] { return held() != nullptr; }, [feature] { TakeBack(feature); });
  }
  // The lambdas use clientTown without capturing it, which works because it has static storage.
  // They read the town at the time of the call, not the state when the list was built.
  list.Add(
      "`Town` overlays", "town", "`HandClientTown();` (`OverlayUITaskExecute`)",
      [] { return clientTown.Overlays() != nullptr; }, [] { clientTown.HandOverlays(nullptr); });
  // From here to the character duels the entries follow the order in which HandClientTown sets
  // them, after the table's loop.
  WardrobeShops::AddSlots(list);
  list.Add(
      "`AvatarKinds` doors", "avatar", "`HandClientTown();` (`CharacterAvatarDoors`, the world's characters)",
      [] { return AvatarTown::Own().doors != nullptr; }, [] { AvatarTown::Own().doors = nullptr; });
  NotificationKinds::AddSlots(list);
  MailKinds::AddBannerSlots(list);
  CareerListeners::AddSlots(list);
  // For the pointers set beside the table, filled simply means not null, and the reset writes null
  // just as TakeBackClientTown does.
  list.Add(
      "`WorldKinds` NPC conversations", "world", "`HandClientTown();` (`NpcWorldConversation::Make`)",
      [] { return WorldTown::Own().npcConversation != nullptr; }, [] { WorldTown::Own().npcConversation = nullptr; });
  list.Add(
      "`WorldKinds` photo selfies", "world", "`HandClientTown();` (`SelfieController::Make`)",
      [] { return WorldTown::Own().photoSelfies != nullptr; }, [] { WorldTown::Own().photoSelfies = nullptr; });
  AddRoomKindSlots(list);
  list.Add(
      "`WorldKinds` character duels", "world", "`HandClientTown();` (`ActionGameCharacterController::AddTo`)",
      [] { return WorldTown::Own().characterDuel != nullptr; }, [] { WorldTown::Own().characterDuel = nullptr; });
  // The town is passed along because it lives in this file's unnamed namespace, where the code for
  // the doors cannot name it.
  AddDoorSlots(list, clientTown);
}

}  // namespace Lumaville
