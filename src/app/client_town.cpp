#include "app/client_town.hpp"

#include "app/client_doors.hpp"
#include "app/client_world_doors.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "avatar/avatar_town.hpp"
#include "core/slot_list.hpp"
#include "dialog/dialog_town.hpp"
#include "dialog/tutorial_controller.hpp"
#include "event/event_town.hpp"
#include "games/arcade/arcade_town.hpp"
#include "games/board/board_game_town.hpp"
#include "games/party/party_game_town.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "inventory/inventory_town.hpp"
#include "mail/mail_town.hpp"
#include "minigame/minigame_town.hpp"
#include "quest/quest_town.hpp"
#include "room/room_town.hpp"
#include "social/chat/chat_town.hpp"
#include "social/club/club_town.hpp"
#include "social/community/community_town.hpp"
#include "social/marriage/marriage_town.hpp"
#include "social/profile/profile_town.hpp"
#include "store/store_town.hpp"
#include "town/character_creation_doors.hpp"
#include "town/town.hpp"
#include "work/work_town.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

namespace {

// A feature's registration: its hold and the folder it lives in.
struct TownFeature {
  const char* hold;
  const char* folder;
  void (*hand)(Town* town);
  Town* (*held)();
};

template <class Hold>
constexpr TownFeature Feature(const char* hold, const char* folder) {
  return {hold, folder, &Hold::Hand, &Hold::Held};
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

HudDoors hudDoors;
MainSceneChat mainSceneChat;
Town clientTown(hudDoors, mainSceneChat);
// The world's doors into the client above it (the room's radio, the HUD's character button).
ClientWorldDoors worldDoors;
// The character creation's doors: the tutorial started again, the main scene's loading screen.
const CharacterCreationDoors creationDoors{&TutorialPanel::ResetTutorial, &MainGameController::BeginLoading,
                                           &MainGameController::OnUpdateLoadingPercent};

}  // namespace

void HandClientTown() {
  clientTown.SetPanels(&ClientDetailSheetDoors());
  for (const TownFeature& feature : kTownFeatures) feature.hand(&clientTown);
  WorldTown::HandDoors(&worldDoors);
  AvatarTown::HandCreation(&creationDoors);
  HandClientDoors();
}

void TakeBackClientTown() {
  for (const TownFeature& feature : kTownFeatures) feature.hand(nullptr);
  WorldTown::HandDoors(nullptr);
  AvatarTown::HandCreation(nullptr);
  TakeBackClientDoors();
}

void AddTownSlots(SlotList& list) {
  for (const TownFeature& feature : kTownFeatures) {
    list.Add(std::string("`") + feature.hold + "` town", feature.folder,
             "`HandClientTown();` (the main scene's doors over the HUD and its chat, `HudDoors`, `MainSceneChat`)",
             [held = feature.held] { return held() != nullptr; }, [hand = feature.hand] { hand(nullptr); });
  }
  list.Add("`WorldTown` doors", "world", "`HandClientTown();` (the world's doors over the radio and the HUD, `ClientWorldDoors`)",
           [] { return WorldTown::Doors() != nullptr; }, [] { WorldTown::HandDoors(nullptr); });
  list.Add("`AvatarTown` creation doors", "avatar",
           "`HandClientTown();` (the tutorial's reset and the main scene's loading screen, `CharacterCreationDoors`)",
           [] { return AvatarTown::Creation() != nullptr; }, [] { AvatarTown::HandCreation(nullptr); });
  AddDoorSlots(list);
}

}  // namespace Lumaville
