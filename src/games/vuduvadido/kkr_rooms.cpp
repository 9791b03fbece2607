/*
 * Lays a house out of zones and rooms and moves the local player between them. BuildHouse makes
 * the two managers and the empty zones; GenerateRoom then fills each zone with a drawn room and,
 * in a second pass, turns zone links into room connections that unlock doors. From there a door's
 * trigger calls EnterRoom, which finds the target through those connections, reports the change,
 * switches currentRoom and walks the player to the matching door. Templates must be registered
 * before GenerateRoom, because rooms are instantiated by their registered path.
 */
#include "games/vuduvadido/kkr_rooms.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tags.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_house.hpp"
#include "games/vuduvadido/kkr_house_view.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Transform;
using lv::engine::Vector3;

namespace {

std::string AnchorText(DoorAnchor anchor) { return std::to_string(static_cast<std::int32_t>(anchor)); }

// The corner's direction from a room's middle: x to the right, z upwards.
Vector3 CornerDirection(DoorAnchor anchor) {
  switch (anchor) {
    case DoorAnchor::UperLeft:
      return Vector3{-1, 0, 1};
    case DoorAnchor::UperRight:
      return Vector3{1, 0, 1};
    case DoorAnchor::LowerLeft:
      return Vector3{-1, 0, -1};
    case DoorAnchor::LowerRight:
      return Vector3{1, 0, -1};
  }
  // A value outside the four corners gives no direction, which puts the door in the room's middle.
  return Vector3{};
}

// The result is null without a game, without a local character or with a controller of another
// kind, so callers have to check it.
VuduvAdidoLocalCharacterControl* LocalControlOf(KKRGameManager* game) {
  return game != nullptr ? dynamic_cast<VuduvAdidoLocalCharacterControl*>(game->CharacterOf(game->LocalId())) : nullptr;
}

Door* MakeDoor(Transform* room, const std::string& name, Vector3 at, Vector3 out) {
  GameObject* object = GameObject::Create(name, room);
  object->transform()->SetLocalPosition(at);
  object->SetLayer(VuduvAdidoRoomManager::kDoorLayer);
  auto* volume = object->AddComponent<lv::engine::SphereCollider>();
  volume->radius = VuduvAdidoRoomManager::kDoorRadius;
  volume->isTrigger = true;
  // The out point is a child of the room and not of the door, so both positions are measured from
  // the room's middle.
  GameObject* point = GameObject::Create("OutPoint", room);
  point->transform()->SetLocalPosition(out);
  auto* door = object->AddComponent<Door>();
  door->outPoint = point->transform();
  return door;
}

GameObject* BuildRoomTemplate(const KKRRoomTemplate& room, float zoneSize, const KKRHouse& house) {
  GameObject* root = GameObject::Create("Room " + room.id);
  auto* made = root->AddComponent<Room>();
  made->id = room.id;
  for (DoorAnchor anchor : room.doors) {
    // Both axes get the same distance: UperLeft, (-1, 0, 1), ends up zoneSize * kDoorPlace to the
    // left and as far up.
    const Vector3 corner = CornerDirection(anchor) * (zoneSize * VuduvAdidoRoomManager::kDoorPlace);
    const KKRPoint out = house.OutPointOffset(static_cast<std::int32_t>(anchor));
    made->doors.emplace_back(MakeDoor(root->transform(), "Door " + AnchorText(anchor), corner, Vector3{out.x, 0, out.z}));
    made->doors.back()->anchor = anchor;
  }
  if (room.exitDoor) {
    // The exit door is none of the room's corner doors: its room's links never lock it.
    const Vector3 at{room.exitDoor->x, 0, room.exitDoor->z};
    Door* exit = MakeDoor(root->transform(), "ExitDoor", at, at);
    exit->isEscapable = true;
    exit->closeDoorModel = GameObject::Create("CloseDoor", exit->transform());
    exit->openDoorModel = GameObject::Create("OpenDoor", exit->transform());
    made->exitDoor = exit;
  }
  // Its floor, walls and doors drawn.
  kkr_view::DressRoom(*made, room, zoneSize);
  return root;
}

}  // namespace

// Pairs the anchors 0 with 3 and 1 with 2, so applying it twice gives the start value again;
// numbers outside 0 to 3 come back unchanged.
std::int32_t DoorHelper::NagativeAnchor(std::int32_t anchor) { return anchor >= 0 && anchor <= 3 ? 3 - anchor : anchor; }

DoorAnchor DoorHelper::NagativeAnchor(DoorAnchor anchor) {
  return static_cast<DoorAnchor>(NagativeAnchor(static_cast<std::int32_t>(anchor)));
}

// ---- Door

Door* Door::EscapDoor() {
  // Hidden doors are searched too; should several be escapable, the last one found wins, and with
  // none the result is null.
  Door* found = nullptr;
  for (Door* door : lv::engine::Object::FindObjectsOfType<Door>(true)) {
    if (door->isEscapable) found = door;
  }
  return found;
}

void Door::Awake() {
  if (!isEscapable) return;
  if (closeDoorModel) closeDoorModel->SetActive(true);
  if (openDoorModel) openDoorModel->SetActive(false);
}


// A door without an out point sends the player to its own position.
Vector3 Door::OutPoint() const { return outPoint ? outPoint->position() : transform()->position(); }

void Door::SetEscapValide() {
  // This flag is one of three conditions: OnTriggerEnter still refuses the exit in nightmare mode
  // or while the light is off.
  isEscapValide = true;
  if (closeDoorModel) closeDoorModel->SetActive(false);
  if (openDoorModel) openDoorModel->SetActive(true);
}

void Door::OnTriggerEnter(lv::engine::Collider& other) {
  GameObject* object = other.gameObject();
  // Other characters and objects touch doors as well; just the collider tagged as the local player
  // may change the room.
  if (object == nullptr || !object->CompareTag(lv::engine::Tags::NameToTag(VuduvAdidoRoomManager::kLocalPlayerTag))) return;
  if (!roomManager || roomManager->game == nullptr) return;
  KKRGameManager& game = *roomManager->game;
  // A door of a room the player is not in (the back of a neighbouring room's door, touched in the
  // step that passes through this room's own) leads nowhere from here: the current room's door is
  // the one that counts.
  if (!isEscapable && !roomManager->IsDoorOfCurrentRoom(*this)) return;
  if (isLocked) {
    game.Announce(LocalizationSystem::GetKKRLocalized("DoorLock"), 1.5f);
    return;
  }
  if (!isEscapable) {
    roomManager->EnterRoom(anchor);
    return;
  }
  // The order decides which hint the player reads: nightmare mode comes before the generator. When
  // both are settled, a door that SetEscapValide has not opened yet does nothing.
  if (game.GhostManager().IsOnNightmareMode()) {
    game.AddLine(LocalizationSystem::GetKKRLocalized("IsOnNightmareMode"));
  } else if (!game.LightOn()) {
    game.AddLine(LocalizationSystem::GetKKRLocalized("RepairGeneratorFirst"));
  } else if (isEscapValide) {
    game.Escape();
  }
}

// ---- Room

void Room::Init(std::vector<RoomConnectionData> connections) {
  connectionDatas = std::move(connections);
  doorDictionary.clear();
  for (const lv::engine::Ref<Door>& door : doors) {
    if (!door) continue;
    // Every door starts locked and the connections below open theirs. With doors at UperLeft and
    // LowerRight and one connection at LowerRight, UperLeft stays locked. Running Init again
    // therefore also closes doors whose connection is gone.
    door->isLocked = true;
    // The first door at an anchor is kept; a second one at the same anchor is not in the
    // dictionary and so stays locked.
    doorDictionary.try_emplace(door->anchor, door);
  }
  for (const RoomConnectionData& connection : connectionDatas) {
    const auto found = doorDictionary.find(connection.doorAnchor);
    if (found != doorDictionary.end() && found->second) found->second->isLocked = false;
  }
}

// Answers from the dictionary that Init fills, so before Init no door is found.
Door* Room::GetDoor(DoorAnchor doorAnchor) const {
  const auto found = doorDictionary.find(doorAnchor);
  if (found == doorDictionary.end() || !found->second) {
    Debug::Log(lv::Format("Room id <{0}> not had door at anchor <{1}>", id, AnchorText(doorAnchor)));
    return nullptr;
  }
  return found->second.Get();
}

bool Room::GetIsExitedConnection(const std::string& roomId) const {
  return std::any_of(connectionDatas.begin(), connectionDatas.end(),
                     [&roomId](const RoomConnectionData& c) { return c.id == roomId; });
}

// ---- Zone

bool Zone::Init(const std::string& roomId) {
  if (!roomManager) return false;
  // The room takes the zone's world position; an empty result means that no room could be made,
  // and GenerateRoom gives up on it.
  PlacementRoom = roomManager->CreateRoom(roomId, transform()->position());
  return static_cast<bool>(PlacementRoom);
}

std::vector<RoomConnectionData> Zone::GetRoomConnectionData() const {
  std::vector<RoomConnectionData> data;
  for (const ZoneConnection& connection : connections) {
    // The linked zone must already hold its room, since the connection carries that room's id.
    // This is why connections are read after all zones are filled.
    const Zone* linked = zoneManager ? zoneManager->GetZone(connection.zoneId) : nullptr;
    if (linked == nullptr || !linked->PlacementRoom) {
      Debug::LogWarning("Zone " + id + " links to zone " + connection.zoneId + ", which holds no room");
      continue;
    }
    data.push_back(RoomConnectionData{linked->PlacementRoom->id, connection.doorAnchor});
  }
  return data;
}

// ---- KKRZoneManager

bool KKRZoneManager::GenerateRoom(const std::vector<std::int32_t>& roomZoneGroups) {
  // Cleared first, so that each early return below leaves the manager not ready.
  IsReady = false;
  if (roomManager) roomManager->ClearRoom();
  zonesDict.clear();
  zonesDictWithRoomId.clear();
  // Too short a draw is refused because it is indexed by zone below; surplus entries are ignored.
  if (roomZoneGroups.size() < zones.size()) {
    Debug::LogError("The draw names " + std::to_string(roomZoneGroups.size()) + " rooms for " +
                    std::to_string(zones.size()) + " zones");
    return false;
  }
  for (std::size_t i = 0; i < zones.size(); ++i) {
    Zone* zone = zones[i].Get();
    if (zone == nullptr) continue;
    // The draw is ordered by zone: {3, 1, 2} puts room "3" into zones[0], room "1" into zones[1]
    // and room "2" into zones[2].
    const std::string roomId = std::to_string(roomZoneGroups[i]);
    // Rooms are stored by id, so a second room with the same id would replace the first one's
    // entry and leave two zones sharing one id.
    if (zonesDictWithRoomId.contains(roomId)) {
      Debug::LogError("The draw names room " + roomId + " twice");
      return false;
    }
    if (!zone->Init(roomId)) return false;
    zonesDict[zone->id] = zone;
    zonesDictWithRoomId[roomId] = zone;
  }
  // Needs both dictionaries complete: rooms are matched to zones by room id, and links are
  // resolved by zone id.
  if (roomManager) roomManager->GenerateConectionData(*this);
  for (const auto& [roomId, zone] : zonesDictWithRoomId) {
    // CreateRoom stores a room under the id it carries, while this dictionary uses the drawn id.
    // If the two differed, the room would not have found its zone and would have missed its
    // connections.
    if (!zone->PlacementRoom || zone->PlacementRoom->id != roomId) {
      Debug::LogError("The room made for " + roomId + " carries another id");
      return false;
    }
  }
  IsReady = true;
  return true;
}

Zone* KKRZoneManager::GetZone(const std::string& zoneId) const {
  const auto found = zonesDict.find(zoneId);
  return found != zonesDict.end() ? found->second : nullptr;
}

Zone* KKRZoneManager::GetZoneWithRoomId(const std::string& roomId) const {
  const auto found = zonesDictWithRoomId.find(roomId);
  return found != zonesDictWithRoomId.end() ? found->second : nullptr;
}

// ---- VuduvAdidoRoomManager

void VuduvAdidoRoomManager::RegisterTemplates(const KKRHouse& house) {
  for (const KKRRoomTemplate& room : house.Templates()) {
    const float zoneSize = house.ZoneSize();
    // The factory runs later, possibly after the caller's house is gone, so it holds its own copy;
    // the shared pointer lets copies of the factory use the same one.
    auto description = std::make_shared<KKRHouse>(house);
    lv::engine::PrefabRegistry::Register(std::string(kTemplatePath) + room.id, [room, zoneSize, description] {
      return BuildRoomTemplate(room, zoneSize, *description);
    });
  }
}

void VuduvAdidoRoomManager::RegisterTemplates() {
  KKRHouse house;
  // When the house does not load, no template is registered.
  if (house.Load()) RegisterTemplates(house);
}

void VuduvAdidoRoomManager::BuildHouse(Transform* parent, const KKRHouse& house, KKRZoneManager*& zoneManager,
                                       VuduvAdidoRoomManager*& roomManager) {
  GameObject* rooms = GameObject::Create("RoomManager", parent);
  roomManager = rooms->AddComponent<VuduvAdidoRoomManager>();
  for (const KKRRoomTemplate& room : house.Templates()) {
    // The path must be put together just as in RegisterTemplates, as it is the key under which the
    // template is instantiated.
    roomManager->roomPrefabs.push_back(RoomAssetInfo{room.id, std::string(kTemplatePath) + room.id});
  }
  GameObject* zones = GameObject::Create("ZoneManager", parent);
  zoneManager = zones->AddComponent<KKRZoneManager>();
  zoneManager->roomManager = roomManager;
  for (const KKRZone& z : house.Zones()) {
    GameObject* object = GameObject::Create("Zone " + std::to_string(z.id), zones->transform());
    object->transform()->SetPosition(Vector3{z.at.x, 0, z.at.z});
    auto* zone = object->AddComponent<Zone>();
    zone->id = std::to_string(z.id);
    // Link targets become text because GetZone looks zones up by their text id.
    for (const KKRZoneLink& link : z.links) zone->connections.push_back(ZoneConnection{std::to_string(link.zone), link.anchor});
    zone->zoneManager = zoneManager;
    zone->roomManager = roomManager;
    zoneManager->zones.emplace_back(zone);
  }
}

// The pointer leads into roomPrefabs and is valid until that list changes.
const VuduvAdidoRoomManager::RoomAssetInfo* VuduvAdidoRoomManager::GetRoomAssetInfo(const std::string& roomId) const {
  for (const RoomAssetInfo& info : roomPrefabs) {
    if (info.id == roomId) return &info;
  }
  return nullptr;
}

Room* VuduvAdidoRoomManager::CreateRoom(const std::string& roomId, Vector3 position) {
  const RoomAssetInfo* info = GetRoomAssetInfo(roomId);
  if (info == nullptr) {
    Debug::LogError("No room template is listed under " + roomId);
    return nullptr;
  }
  GameObject* object = AddressableHelper::InstantiateTemplate(info->reference, transform());
  Room* room = object != nullptr ? object->GetComponent<Room>() : nullptr;
  if (room == nullptr) {
    Debug::LogError("The room template " + info->reference + " made no room");
    // An object without a Room component would otherwise stay in the scene with nothing referring
    // to it.
    if (object != nullptr) lv::engine::Object::Destroy(object);
    return nullptr;
  }
  object->transform()->SetPosition(position);
  for (const lv::engine::Ref<Door>& door : room->doors) {
    // Doors ignore touches until they know their manager, so each instantiated room has to be
    // connected here, its separate exit door included.
    if (door) door->roomManager = this;
  }
  if (room->exitDoor) room->exitDoor->roomManager = this;
  createdRoomDictionary[room->id] = CreatedRoomInfo{room, info->reference};
  return room;
}

void VuduvAdidoRoomManager::GenerateConectionData(const KKRZoneManager& zoneManager) {
  // Without rooms there is nothing to connect, which points to a call made before the zones were
  // filled.
  if (createdRoomDictionary.empty()) {
    Debug::LogError("This function must be invoke after created all of rooms");
    return;
  }
  for (auto& [roomId, created] : createdRoomDictionary) {
    const Zone* zone = zoneManager.GetZoneWithRoomId(roomId);
    if (zone != nullptr && created.room) created.room->Init(zone->GetRoomConnectionData());
  }
}

void VuduvAdidoRoomManager::ClearRoom() {
  for (auto& [roomId, created] : createdRoomDictionary) {
    if (created.room) lv::engine::Object::Destroy(created.room->gameObject());
  }
  createdRoomDictionary.clear();
  // These refer to rooms just destroyed; with currentRoom empty, ordinary doors react to nothing
  // until a room is entered again.
  currentRoom = nullptr;
  priviouseRoom = nullptr;
  previewRoom = nullptr;
}

Room* VuduvAdidoRoomManager::GetRoom(const std::string& roomId) const {
  const auto found = createdRoomDictionary.find(roomId);
  if (found == createdRoomDictionary.end() || !found->second.room) {
    Debug::LogError("Room id <" + roomId + "> not find or exited in the knock knock game");
    return nullptr;
  }
  return found->second.room.Get();
}

std::string VuduvAdidoRoomManager::GetResultTargetRoomOnEnterDoor(const Room& fromRoom, DoorAnchor enterDoorAnchor) const {
  for (const RoomConnectionData& connection : fromRoom.connectionDatas) {
    if (connection.doorAnchor == enterDoorAnchor) return connection.id;
  }
  Debug::LogError(lv::Format("Anchor <{0}> not matches in room id <{1}>", AnchorText(enterDoorAnchor), fromRoom.id));
  // The empty id tells EnterRoom that there is no target, and it then falls back to the first
  // room.
  return std::string();
}

void VuduvAdidoRoomManager::EnterRoom(DoorAnchor enterDoorAnchor) {
  std::string target = currentRoom ? GetResultTargetRoomOnEnterDoor(*currentRoom, enterDoorAnchor) : std::string();
  // Reached with no current room as well as with a door that has no connection.
  if (target.empty()) {
    UIAlertPopupData alert;
    alert.title = "Somthing wrong";
    alert.message = "Go to first room";
    NavigatorState::ShowAlertPopup(std::move(alert));
    target = FirstRoomId;
  }
  VuduvAdidoLocalCharacterControl* local = LocalControlOf(game);
  if (local != nullptr) {
    // Sent before PrimaryChangeRoom, which overwrites currentRoom; afterwards the room being left
    // could no longer be named.
    local->SendChangeRoomMessage(currentRoom ? currentRoom->id : std::string(), target,
                                 static_cast<std::int32_t>(enterDoorAnchor));
  }
  PrimaryChangeRoom(target);
  // PrimaryChangeRoom leaves currentRoom empty when the target does not exist, so there is no door
  // to walk to.
  if (!currentRoom || local == nullptr || game == nullptr) return;
  // The player arrives at the paired anchor: leaving by anchor 1 leads to the new room's door at
  // anchor 2.
  const Vector3 out = GetCurrentRoomOutPoint(DoorHelper::NagativeAnchor(enterDoorAnchor));
  game->WalkTo(KKRPoint{out.x, out.z});
  local->SetFacingDirectionValue(FacingDirection::ForwardRight);
  if (const KKRRoom* room = game->House().FindRoom(target)) game->AddLine("Came through a door into the " + room->name);
}

void VuduvAdidoRoomManager::PrimaryChangeRoom(const std::string& targetRoomId) {
  if (targetRoomId.empty()) {
    Debug::Log("Target room id can't be null or empty");
    return;
  }
  priviouseRoom = currentRoom;
  const auto found = createdRoomDictionary.find(targetRoomId);
  // An unknown id empties currentRoom instead of keeping the old room; the old one remains
  // reachable as priviouseRoom.
  currentRoom = found != createdRoomDictionary.end() ? found->second.room : lv::engine::Ref<Room>();
  if (!currentRoom) {
    Debug::LogError("Target room not found or correct");
    return;
  }
  VuduvAdidoLocalCharacterControl* local = LocalControlOf(game);
  // The room switch above stands even without a local player or after that player has exited; just
  // the character's part is skipped.
  if (local == nullptr || local->isExited()) return;
  if (Character* character = local->GetCharacter()) character->gameObject()->SetActive(true);
  local->SetArriveRoomId(targetRoomId, true);
}

bool VuduvAdidoRoomManager::IsDoorOfCurrentRoom(const Door& door) const {
  if (!currentRoom) return false;
  // Compares the door objects themselves, since anchors repeat from room to room. The exit door is
  // not in this list, which is why OnTriggerEnter tests isEscapable first.
  return std::any_of(currentRoom->doors.begin(), currentRoom->doors.end(),
                     [&door](const lv::engine::Ref<Door>& own) { return own.Get() == &door; });
}

Vector3 VuduvAdidoRoomManager::GetCurrentRoomOutPoint(DoorAnchor doorAnchor) const {
  const Door* door = currentRoom ? currentRoom->GetDoor(doorAnchor) : nullptr;
  // Falls back in steps: the door's out point, else the room's middle, else the zero vector when
  // there is no current room.
  return door != nullptr ? door->OutPoint() : (currentRoom ? currentRoom->transform()->position() : Vector3{});
}

Vector3 VuduvAdidoRoomManager::GetRoomOutPoint(const std::string& roomId, DoorAnchor doorAnchor) const {
  const Room* room = GetRoom(roomId);
  const Door* door = room != nullptr ? room->GetDoor(doorAnchor) : nullptr;
  // Uses the same fallbacks for a room given by id, and an unknown id is also logged as an error
  // by GetRoom.
  return door != nullptr ? door->OutPoint() : (room != nullptr ? room->transform()->position() : Vector3{});
}

void VuduvAdidoRoomManager::ShowPreviewRoom(const std::string& targetRoomId) {
  if (targetRoomId.empty()) {
    Debug::Log("Target preview room id can't be null or empty");
    return;
  }
  const auto found = createdRoomDictionary.find(targetRoomId);
  // A failed request leaves an earlier preview and its mode as they were.
  if (found == createdRoomDictionary.end() || !found->second.room) {
    Debug::Log("Target preview room not found or correct");
    return;
  }
  previewRoom = found->second.room;
  Debug::Log("Active Preview Room : " + previewRoom->id);
  isPreviewMode = true;
}

void VuduvAdidoRoomManager::HidePreviewRoom() {
  if (!previewRoom) return;
  isPreviewMode = false;
  previewRoom = nullptr;
}

void VuduvAdidoRoomManager::ChangeToLobby() {
  // The rooms themselves stay created and listed; ClearRoom is what destroys them.
  currentRoom = nullptr;
  previewRoom = nullptr;
  isPreviewMode = false;
}

bool VuduvAdidoRoomManager::GetIsNearyRoom(const std::string& arriveRoom, const std::string& targetRoom) const {
  if (targetRoom.empty()) return false;
  const auto found = createdRoomDictionary.find(targetRoom);
  // Asks the target room's connections for the arrive room, so the answer follows links listed on
  // the target's side; a missing target counts as not near.
  return found != createdRoomDictionary.end() && found->second.room && found->second.room->GetIsExitedConnection(arriveRoom);
}

bool VuduvAdidoRoomManager::IsMatchesCurrentPrimaryRoom(const std::string& roomId) const {
  // With no current room nothing matches, not even an empty id.
  return currentRoom && currentRoom->id == roomId;
}

bool VuduvAdidoRoomManager::IsMatchesPreviewRoom(const std::string& roomId) const {
  return previewRoom && previewRoom->id == roomId;
}

}  // namespace Lumaville
