#pragma once
// TravelType and TravelData: the kind and the parameters of one travel.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class ClubMetadata;

enum class TravelType : std::int32_t {
  Unknown = 0,
  MyRoom = 1,
  MyClub = 2,
  MarriageRoom = 3,
  Warp = 4,
  WarpWedding = 5,
  SelectChannel = 6,
  Rejoin = 7,
};

struct TravelData {
  using Action = std::function<void()>;
  // A check of the chosen channel's zone before a channel travel goes on (may be none).
  using ZoneCheck = std::function<lv::engine::Task<bool>(std::string zoneId)>;

  std::string UserId;
  std::string ClubId;
  std::string MarriageUid;
  std::shared_ptr<const ::Lumaville::ClubMetadata> ClubMetadata;
  std::int32_t Floor = 0;
  Action OnFinish;
  bool IsCheckWorking = false;
  bool IsLeaveMatch = true;
  std::int32_t SpawnPointId = 0;
  std::string ZoneId;
  std::string MapId;
  bool IsResetPosition = false;
  std::string LocationId;
  ZoneCheck CanChangeLocationByZoneId;
};

}  // namespace Lumaville
