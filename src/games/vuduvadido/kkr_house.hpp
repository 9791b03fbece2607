#pragma once
// KKRHouse: VuduvAdido's house description ("Data/GameData/VuduvAdido/House", the file the world
// reads too): the zones with their places and corner links, the room templates with their
// furniture, magic circle, exit door and spawn points; and the house a match's draw makes of it,
// zone i holding room randomZone[i], every piece of furniture at its world place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"

namespace Lumaville {

struct KKRPoint {
  float x = 0;
  float z = 0;
};
float Distance(KKRPoint a, KKRPoint b);

struct KKRZoneLink {
  DoorAnchor anchor{};
  std::int32_t zone = 0;
};

struct KKRZone {
  std::int32_t id = 0;
  KKRPoint at;
  std::vector<KKRZoneLink> links;
};

struct KKRFurnitureTemplate {
  std::string id;
  KKRFurnitureType type{};
  KKRPoint local;
};

struct KKRRoomTemplate {
  std::string id;
  std::string name;
  std::vector<KKRFurnitureTemplate> furniture;
  std::optional<KKRPoint> magicCircle;
  std::optional<KKRPoint> exitDoor;
  std::vector<KKRPoint> spawnPoints;
  // The corners (0 to 3) with a door, in the description's order.
  std::vector<DoorAnchor> doors;
};

// A piece of furniture of the drawn house.
struct KKRFurniture {
  std::string id;
  KKRFurnitureType type{};
  std::string roomId;
  KKRPoint at;
  bool searched = false;
  bool lit = false;
  // The searched mark a finished search of a Normal match leaves on every client.
  bool marked = false;
};

// A room of the drawn house.
struct KKRRoom {
  std::string id;
  std::string name;
  std::int32_t zone = 0;
  KKRPoint at;
};

class KKRHouse {
 public:
  static constexpr std::string_view kAddress = "Data/GameData/VuduvAdido/House";

  // Reads the description; false (and the reason) when it does not parse or misses a member.
  bool Parse(std::string_view text, std::string& error);
  // The description from the content system; false with an error line when it is missing or bad.
  bool Load();
  bool Loaded() const { return !zones_.empty(); }

  // The house of a draw: zone i takes the room whose id is randomZone[i] as decimal text. A zone
  // whose number names no room stays empty (logged). False when the description is not loaded.
  bool Build(const std::vector<std::int32_t>& randomZone);
  void Clear();

  const std::vector<KKRRoom>& Rooms() const { return rooms_; }
  const std::vector<KKRFurniture>& Furniture() const { return furniture_; }
  KKRFurniture* FindFurniture(std::string_view id);
  const KKRRoom* FindRoom(std::string_view idOrName) const;
  // The room whose zone holds the point; none outside the house.
  const KKRRoom* RoomAt(KKRPoint at) const;
  // Whether a door joins the two rooms of the drawn house (a room is not its own neighbour; an
  // unknown id has none).
  bool AreNeighbours(std::string_view roomA, std::string_view roomB) const;
  std::optional<KKRPoint> MagicCircle() const { return circle_; }
  std::optional<KKRPoint> ExitDoor() const { return exitDoor_; }
  // Where a player stands after coming in through the door at that corner (0 upper left, 1 upper
  // right, 2 lower left, 3 lower right); the room's middle for any other value; the origin for an
  // unknown room.
  KKRPoint RoomOutPoint(std::string_view roomId, std::int32_t anchor) const;
  // The furniture of a room, in the description's order.
  std::vector<KKRFurniture*> FurnitureOf(std::string_view roomId);

  // The description itself: the zones in the draw's order, the room templates, a zone's side.
  const std::vector<KKRZone>& Zones() const { return zones_; }
  const std::vector<KKRRoomTemplate>& Templates() const { return templates_; }
  float ZoneSize() const { return zoneSize_; }
  // Where a player stands after coming in through the door at that corner, from the room's middle.
  KKRPoint OutPointOffset(std::int32_t anchor) const;

 private:
  float zoneSize_ = 16;
  std::vector<KKRZone> zones_;
  std::vector<KKRRoomTemplate> templates_;
  std::vector<KKRRoom> rooms_;
  std::vector<KKRFurniture> furniture_;
  std::optional<KKRPoint> circle_;
  std::optional<KKRPoint> exitDoor_;
};

}  // namespace Lumaville
