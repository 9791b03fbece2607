#pragma once
// RoomDoors: the doors of the room's pieces into the client above them: the room's radio tuned to
// a station another player chose on a radio piece, the HUD's soak timer of the onsen and its open,
// the floor the map zone shows, which bounds the furniture of a club's room, and the shared houses
// (a club's room, a couple's marital house): who edits one, who may arrange it, the club's
// warehouse and its activity line. The application implements them over the club and the marriage;
// the composition root hands them into the town (`RoomTown::Door<RoomDoors>()`). Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville {

class ClubInfo;
class FurnitureInteraction;
class RoomEditorInfo;
enum class ClubActivityAction : std::int32_t;
enum class SegmentType : std::int32_t;
struct ClubRewardSetData;
struct ItemInstance;

class RoomDoors {
 public:
  virtual ~RoomDoors() = default;

  // The room's radio plays the station of that index, kept as the room's station.
  virtual void PlayRadioStation(int index) = 0;
  // The handler runs each time the running HUD opens; an empty connection while no HUD runs.
  virtual lv::Connection WhenHudOpens(std::function<void()> opened) = 0;
  // The HUD's onsen soak timer: the day's soak seconds shown or hidden, or a text in their place
  // ("MAX"); nothing while no HUD runs.
  virtual void ShowOnsenSoak(int seconds, bool shown) = 0;
  virtual void ShowOnsenSoakText(const std::string& text) = 0;
  // The floor of the room the map zone shows (1, the ground floor, by default).
  virtual int MapZoneFloor() const = 0;

  // The record of who edits the shared house of that kind: the club's for MyClub, the marital
  // house's for MaritalHouse; null for any other kind.
  virtual RoomEditorInfo* SharedHouseEditor(SegmentType type) = 0;
  // Tells the others in the shared house of that kind that the local player's edit ended.
  virtual void SendEndEdit(SegmentType type) = 0;
  // Whether the local player may arrange the marital house of that area.
  virtual bool MayArrangeMaritalHouse(const std::string& areaId) const = 0;
  // The club the player visits now (empty outside a club's room), and whether the player's role in
  // it may arrange its room.
  virtual std::string VisitingClubId() const = 0;
  virtual bool MayArrangeClubRoom() const = 0;
  // The club's warehouse: its items, read afresh with the player's role (a failed read faults), and
  // whether it can take one more of the item back.
  virtual lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> ReadClubWarehouse() = 0;
  virtual bool ClubWarehouseTakes(const std::string& itemId) const = 0;
  // A line on the club's activity chat, and the club's record the world sent after a save of its room.
  virtual void PostClubActivity(ClubActivityAction action, std::vector<std::string> values) = 0;
  virtual void UpdateClub(std::shared_ptr<ClubInfo> club, const ClubRewardSetData& rewards) = 0;

  // The couple bed's shared activity (the marriage's): the bed whose steps it runs (a null bed
  // clears them), the request to the spouse with its text, and the couple shown again as the bed
  // is left.
  virtual void HoldCoupleBed(FurnitureInteraction* bed, std::function<void()> onAction,
                             std::function<void()> onStopped) = 0;
  virtual void AskCoupleBed(std::string message) = 0;
  virtual void LeaveCoupleBed() = 0;
};

}  // namespace Lumaville
