/*
 * Turns the JSON description of the house into zones and room templates, then lays a match's draw
 * over it and answers questions about the result. Load fetches the text and hands it to Parse,
 * which fills the description; Build combines that description with the drawn room numbers into
 * rooms and furniture at world places. The description outlives the draws, while each Build throws
 * away the house of the last one. The room and furniture lookups read the drawn house, so they
 * find nothing until a Build has succeeded.
 */
#include "games/vuduvadido/kkr_house.hpp"

#include <boost/json.hpp>

#include <cmath>
#include <stdexcept>

#include "data/data_resource.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

namespace json = boost::json;

float Distance(KKRPoint a, KKRPoint b) { return std::hypot(a.x - b.x, a.z - b.z); }

namespace {

// A JSON number written without a fraction, such as 8, parses as an integer and 8.5 as a double,
// so both kinds are accepted. A missing member or another kind throws, which Parse turns into its
// error text.
float Number(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (v == nullptr) throw std::runtime_error("no member " + std::string(key));
  if (v->is_double()) return static_cast<float>(v->as_double());
  if (v->is_int64()) return static_cast<float>(v->as_int64());
  throw std::runtime_error(std::string(key) + " is not a number");
}

std::string Text(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (v == nullptr || !v->is_string()) throw std::runtime_error(std::string(key) + " is not a text");
  return std::string(v->as_string());
}

constexpr std::pair<std::string_view, KKRFurnitureType> kTypes[] = {
    {"Furniture", KKRFurnitureType::Furniture}, {"Generator", KKRFurnitureType::Generator},
    {"HidePoint", KKRFurnitureType::HidePoint}, {"FlameTower", KKRFurnitureType::FlameTower},
    {"Decipher", KKRFurnitureType::Decipher}};

// The match is exact, case included. An unknown name throws, so one bad piece of furniture refuses
// the whole description.
KKRFurnitureType TypeOf(const std::string& name) {
  for (const auto& [text, type] : kTypes) {
    if (text == name) return type;
  }
  throw std::runtime_error("no furniture type " + name);
}

// An absent member is a valid "none", but one that is present and not an object, a JSON null
// included, throws.
std::optional<KKRPoint> PointOf(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_object()) throw std::runtime_error(std::string(key) + " is not a place");
  return KKRPoint{Number(v->as_object(), "x"), Number(v->as_object(), "z")};
}

}  // namespace

// Everything is read into locals first and the helpers report trouble by throwing, so a failure at
// any depth ends in the one catch below.
bool KKRHouse::Parse(std::string_view text, std::string& error) {
  boost::system::error_code parseError;
  const json::value root = json::parse(text, parseError);
  if (parseError || !root.is_object()) {
    error = "the house is not a JSON object";
    return false;
  }
  try {
    std::vector<KKRZone> zones;
    std::vector<KKRRoomTemplate> templates;
    const json::object& house = root.as_object();
    for (const json::value& z : house.at("zones").as_array()) {
      KKRZone zone;
      zone.id = static_cast<std::int32_t>(z.at("id").to_number<std::int64_t>());
      zone.at = KKRPoint{Number(z.as_object(), "x"), Number(z.as_object(), "z")};
      for (const json::value& l : z.at("links").as_array()) {
        const std::int64_t anchor = l.at("anchor").to_number<std::int64_t>();
        // Checked before the cast, since the cast itself would let a number outside the four
        // corners through.
        if (anchor < 0 || anchor > 3) throw std::runtime_error("a link's corner is out of 0..3");
        zone.links.push_back(KKRZoneLink{static_cast<DoorAnchor>(anchor), static_cast<std::int32_t>(l.at("zone").to_number<std::int64_t>())});
      }
      zones.push_back(std::move(zone));
    }
    for (const json::value& r : house.at("rooms").as_array()) {
      KKRRoomTemplate room;
      room.id = Text(r.as_object(), "id");
      room.name = Text(r.as_object(), "name");
      for (const json::value& f : r.at("furniture").as_array()) {
        room.furniture.push_back(KKRFurnitureTemplate{Text(f.as_object(), "id"), TypeOf(Text(f.as_object(), "type")),
                                                      KKRPoint{Number(f.as_object(), "x"), Number(f.as_object(), "z")}});
      }
      // Doors and spawn points may be left out of a room and then stay empty, unlike the furniture
      // list, which must be there even if it is empty.
      if (const json::value* doors = r.as_object().if_contains("doors")) {
        for (const json::value& d : doors->as_array()) {
          const std::int64_t anchor = d.to_number<std::int64_t>();
          if (anchor < 0 || anchor > 3) throw std::runtime_error("a door's corner is out of 0..3");
          room.doors.push_back(static_cast<DoorAnchor>(anchor));
        }
      }
      room.magicCircle = PointOf(r.as_object(), "magicCircle");
      room.exitDoor = PointOf(r.as_object(), "exitDoor");
      if (const json::value* spawns = r.as_object().if_contains("spawnPoints")) {
        for (const json::value& p : spawns->as_array()) {
          room.spawnPoints.push_back(KKRPoint{Number(p.as_object(), "x"), Number(p.as_object(), "z")});
        }
      }
      templates.push_back(std::move(room));
    }
    // Loaded() judges by the zones, so a description without one would parse well and still count
    // as not loaded.
    if (zones.empty()) throw std::runtime_error("the house has no zone");
    // The members change only from here on. The size is read before it is assigned, so if it is
    // missing the earlier description stays whole.
    zoneSize_ = Number(house, "zoneSize");
    zones_ = std::move(zones);
    templates_ = std::move(templates);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool KKRHouse::Load() {
  if (Loaded()) return true;
  const std::optional<std::string> text = TextAssets::Loader()->LoadText(DataResource::AddressOf(kAddress));
  // This reason stands only when there is no text; a failing Parse overwrites it with its own.
  std::string error = "the file is missing";
  if (text && Parse(*text, error)) return true;
  lv::engine::Debug::LogError("VuduvAdido's house (" + std::string(kAddress) + "): " + error);
  return false;
}

bool KKRHouse::Build(const std::vector<std::int32_t>& randomZone) {
  // Clearing comes before the check, so a refused Build also leaves no house of an earlier draw.
  // Pointers handed out by the lookups end here.
  Clear();
  if (!Loaded()) return false;
  // The shorter list decides: surplus numbers are ignored and zones without a number stay empty.
  for (std::size_t i = 0; i < zones_.size() && i < randomZone.size(); ++i) {
    const std::string roomId = std::to_string(randomZone[i]);
    const KKRRoomTemplate* found = nullptr;
    for (const KKRRoomTemplate& t : templates_) {
      if (t.id == roomId) found = &t;
    }
    if (found == nullptr) {
      lv::engine::Debug::LogWarning("VuduvAdido's map names no room " + roomId);
      continue;
    }
    const KKRPoint origin = zones_[i].at;
    rooms_.push_back(KKRRoom{found->id, found->name, zones_[i].id, origin});
    for (const KKRFurnitureTemplate& f : found->furniture) {
      // Template places are relative to the zone's middle: in a zone at (16, 0), a piece at (-3,
      // 2) stands at (13, 2).
      furniture_.push_back(KKRFurniture{f.id, f.type, found->id, KKRPoint{origin.x + f.local.x, origin.z + f.local.z}});
    }
    // The house keeps one circle and one exit door; if several drawn rooms have one, the room of
    // the latest zone wins.
    if (found->magicCircle) circle_ = KKRPoint{origin.x + found->magicCircle->x, origin.z + found->magicCircle->z};
    if (found->exitDoor) exitDoor_ = KKRPoint{origin.x + found->exitDoor->x, origin.z + found->exitDoor->z};
  }
  return true;
}

void KKRHouse::Clear() {
  rooms_.clear();
  furniture_.clear();
  circle_.reset();
  exitDoor_.reset();
}

// The pointer reaches into the drawn house, so changes made through it last until the next Build
// or Clear, which also ends the pointer.
KKRFurniture* KKRHouse::FindFurniture(std::string_view id) {
  for (KKRFurniture& f : furniture_) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

const KKRRoom* KKRHouse::FindRoom(std::string_view idOrName) const {
  for (const KKRRoom& room : rooms_) {
    if (room.id == idOrName || room.name == idOrName) return &room;
  }
  return nullptr;
}

// Rooms are matched by id only, not by name as in FindRoom. Only the links of roomA's zone are
// searched, so the answer is the same both ways only if the description lists the link in both
// zones.
bool KKRHouse::AreNeighbours(std::string_view roomA, std::string_view roomB) const {
  if (roomA == roomB) return false;
  const auto roomOf = [this](std::string_view id) -> const KKRRoom* {
    for (const KKRRoom& room : rooms_) {
      if (room.id == id) return &room;
    }
    return nullptr;
  };
  const KKRRoom* a = roomOf(roomA);
  const KKRRoom* b = roomOf(roomB);
  if (a == nullptr || b == nullptr) return false;
  for (const KKRZone& zone : zones_) {
    if (zone.id != a->zone) continue;
    for (const KKRZoneLink& link : zone.links) {
      if (link.zone == b->zone) return true;
    }
  }
  return false;
}

const KKRRoom* KKRHouse::RoomAt(KKRPoint at) const {
  const float half = zoneSize_ / 2;
  for (const KKRRoom& room : rooms_) {
    // The edges count as inside. With a size of 16, x = 8 lies in both a room at (0, 0) and one at
    // (16, 0), and the one earlier in zone order is taken.
    if (std::abs(at.x - room.at.x) <= half && std::abs(at.z - room.at.z) <= half) return &room;
  }
  return nullptr;
}

KKRPoint KKRHouse::OutPointOffset(std::int32_t anchor) const {
  // Inside the room, a quarter of the zone from its middle towards the door's corner.
  const float q = zoneSize_ / 4;
  // Left is negative x and upper is positive z. With a size of 16 the quarter is 4, so corner 2
  // gives (-4, -4).
  switch (anchor) {
    case 0:
      return KKRPoint{-q, q};
    case 1:
      return KKRPoint{q, q};
    case 2:
      return KKRPoint{-q, -q};
    case 3:
      return KKRPoint{q, -q};
    default:
      return KKRPoint{};
  }
}

KKRPoint KKRHouse::RoomOutPoint(std::string_view roomId, std::int32_t anchor) const {
  const KKRRoom* room = FindRoom(roomId);
  if (room == nullptr) return KKRPoint{};
  const KKRPoint offset = OutPointOffset(anchor);
  return KKRPoint{room->at.x + offset.x, room->at.z + offset.z};
}

// The pointers allow changes to the pieces themselves and hold until the next Build or Clear. An
// unknown room gives an empty list.
std::vector<KKRFurniture*> KKRHouse::FurnitureOf(std::string_view roomId) {
  std::vector<KKRFurniture*> found;
  for (KKRFurniture& f : furniture_) {
    if (f.roomId == roomId) found.push_back(&f);
  }
  return found;
}

}  // namespace Lumaville
