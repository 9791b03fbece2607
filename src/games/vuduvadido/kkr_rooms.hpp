#pragma once
// The rooms of a VuduvAdido house on screen. KKRZoneManager holds the scene's fixed zones (places
// with links to their neighbours through the four door corners of a room); a match's draw puts one
// room template into each zone (VuduvAdidoRoomManager creates it from its address), every room's
// doors are unlocked where its zone has a link and locked where it leads nowhere. Walking the local
// player's collider (tagged "Local Player") into a door moves the player into the room behind it;
// the exit door opens for the escape once the bag holds the four keys. The zones and the room
// templates come from the house description the world reads too (KKRHouse).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/transform.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class KKRGameManager;
class KKRHouse;
class KKRZoneManager;
class VuduvAdidoRoomManager;

struct DoorHelper {
  // The opposite corner, 3 - anchor for the four corners; any other value unchanged.
  static std::int32_t NagativeAnchor(std::int32_t anchor);
  static DoorAnchor NagativeAnchor(DoorAnchor anchor);
};

// The door at this corner of a zone leads to the room placed in zone `zoneId`.
struct ZoneConnection {
  std::string zoneId;
  DoorAnchor doorAnchor{};
};

// The door at this corner of a room leads to room `id`.
struct RoomConnectionData {
  std::string id;
  DoorAnchor doorAnchor{};
};

class Door final : public lv::engine::Cloneable<Door>, public lv::engine::ITriggerHandler {
 public:
  // The round's exit door (the newest door made with isEscapable), or none.
  static Door* EscapDoor();

  // Where a character stands after coming in through this door.
  lv::engine::Ref<lv::engine::Transform> outPoint;
  DoorAnchor anchor{};
  bool isEscapable = false;
  lv::engine::Ref<lv::engine::GameObject> closeDoorModel;
  lv::engine::Ref<lv::engine::GameObject> openDoorModel;
  bool isLocked = false;
  bool isEscapValide = false;
  // The manager of the house the door's room stands in (set when the room is created).
  lv::engine::Ref<VuduvAdidoRoomManager> roomManager;

  lv::engine::Vector3 OutPoint() const;
  DoorAnchor Anchor() const { return anchor; }
  // The exit is open: the closed look off, the open look on.
  void SetEscapValide();

  void OnTriggerEnter(lv::engine::Collider& other) override;
  void OnTriggerExit(lv::engine::Collider& other) override { static_cast<void>(other); }

 protected:
  void Awake() override;
};

class Room final : public lv::engine::Cloneable<Room> {
 public:
  std::string id;
  std::vector<lv::engine::Ref<Door>> doors;
  // The exit door, when the room holds it (never one of the corner doors).
  lv::engine::Ref<Door> exitDoor;
  std::map<DoorAnchor, lv::engine::Ref<Door>> doorDictionary;
  std::vector<RoomConnectionData> connectionDatas;

  // Every door locked, then the door at each connection's corner unlocked.
  void Init(std::vector<RoomConnectionData> connections);
  // The door at the corner; none (logged) when the room has no door there.
  Door* GetDoor(DoorAnchor doorAnchor) const;
  // Whether a connection of the room leads to the room.
  bool GetIsExitedConnection(const std::string& roomId) const;
  const std::string& ID() const { return id; }
};

class Zone final : public lv::engine::Cloneable<Zone> {
 public:
  std::string id;
  std::vector<ZoneConnection> connections;
  // The room created in this zone.
  lv::engine::Ref<Room> PlacementRoom;
  lv::engine::Ref<KKRZoneManager> zoneManager;
  lv::engine::Ref<VuduvAdidoRoomManager> roomManager;

  // The room manager creates the room at the zone's place; false when it cannot.
  bool Init(const std::string& roomId);
  // One record per connection, in order: the room placed in the linked zone and the corner.
  std::vector<RoomConnectionData> GetRoomConnectionData() const;
};

class KKRZoneManager final : public lv::engine::Cloneable<KKRZoneManager> {
 public:
  // The scene's zones in the order the world's draw refers to.
  std::vector<lv::engine::Ref<Zone>> zones;
  std::map<std::string, Zone*> zonesDict;
  std::map<std::string, Zone*> zonesDictWithRoomId;
  lv::engine::Ref<VuduvAdidoRoomManager> roomManager;
  bool IsReady = false;

  // Zone i takes room roomZoneGroups[i] (decimal), one after another; then every room's doors from
  // its zone's links. False (logged, IsReady false) when a room cannot be made or placed.
  bool GenerateRoom(const std::vector<std::int32_t>& roomZoneGroups);
  Zone* GetZone(const std::string& zoneId) const;
  Zone* GetZoneWithRoomId(const std::string& roomId) const;
  void ClearReady() { IsReady = false; }
};

class VuduvAdidoRoomManager final : public lv::engine::Cloneable<VuduvAdidoRoomManager> {
 public:
  static constexpr const char* FirstRoomId = "1";
  static constexpr const char* DefaultRoomId = "1";
  static constexpr const char* kTemplatePath = "Partygames/VuduvAdido/Prefabs/Rooms/Room";
  // The tag of the local player's collider, the only one doors answer.
  static constexpr const char* kLocalPlayerTag = "Local Player";
  // A door's trigger volume and where it stands, as a share of the zone's side from the middle.
  static constexpr float kDoorRadius = 1.0f;
  static constexpr float kDoorPlace = 0.4f;
  // The doors' own layer, apart from the furniture and the players the interaction system searches.
  static constexpr int kDoorLayer = 10;

  struct RoomAssetInfo {
    std::string id;
    std::string reference;
  };
  struct CreatedRoomInfo {
    lv::engine::Ref<Room> room;
    std::string reference;
  };

  std::vector<RoomAssetInfo> roomPrefabs;
  std::map<std::string, CreatedRoomInfo> createdRoomDictionary;
  lv::engine::Ref<Room> currentRoom;
  lv::engine::Ref<Room> priviouseRoom;
  lv::engine::Ref<Room> previewRoom;
  bool isPreviewMode = false;
  // The round whose local player walks the rooms.
  KKRGameManager* game = nullptr;

  // The template of every room of the description under kTemplatePath + id.
  static void RegisterTemplates(const KKRHouse& house);
  // The description from the content system (logged when it is missing).
  static void RegisterTemplates();
  // The house's objects under the parent: the zones of the description and the room manager with
  // every template's address.
  static void BuildHouse(lv::engine::Transform* parent, const KKRHouse& house, KKRZoneManager*& zoneManager,
                         VuduvAdidoRoomManager*& roomManager);

  // The template listed under id at the place, under this object; registered under its Room.id.
  Room* CreateRoom(const std::string& roomId, lv::engine::Vector3 position);
  const RoomAssetInfo* GetRoomAssetInfo(const std::string& roomId) const;
  // Every created room's doors from the connections of the zone holding it.
  void GenerateConectionData(const KKRZoneManager& zoneManager);
  void ClearRoom();
  // The created room; none (logged) for an unknown id.
  Room* GetRoom(const std::string& roomId) const;
  void ChangeToFirstRoom() { PrimaryChangeRoom(FirstRoomId); }
  // Through the door at that corner of the current room into the room behind it (room "1", with
  // an alert, when there is none), standing at the opposite door.
  void EnterRoom(DoorAnchor enterDoorAnchor);
  // The room behind that corner of the room; "" (logged) when none.
  std::string GetResultTargetRoomOnEnterDoor(const Room& fromRoom, DoorAnchor enterDoorAnchor) const;
  void PrimaryChangeRoom(const std::string& targetRoomId);
  lv::engine::Vector3 GetCurrentRoomOutPoint(DoorAnchor doorAnchor) const;
  lv::engine::Vector3 GetRoomOutPoint(const std::string& roomId, DoorAnchor doorAnchor) const;
  void ShowPreviewRoom(const std::string& targetRoomId);
  void HidePreviewRoom();
  void ChangeToLobby();
  // Whether room targetRoom has a connection to arriveRoom; false for an empty target.
  bool GetIsNearyRoom(const std::string& arriveRoom, const std::string& targetRoom) const;
  bool IsMatchesCurrentPrimaryRoom(const std::string& roomId) const;
  bool IsMatchesPreviewRoom(const std::string& roomId) const;
  // Whether the door is one of the current room's (the exit door aside).
  bool IsDoorOfCurrentRoom(const Door& door) const;

 protected:
  void OnDestroy() override { ClearRoom(); }
};

}  // namespace Lumaville
