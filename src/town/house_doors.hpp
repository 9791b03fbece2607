#pragma once
// HouseDoors: the records of the houses a visitor rings at that belong to the features above the
// community: the club being visited (its id and name as the travel left them, its record) and a
// couple's marital house (the couple's record and their joint name). The application implements
// it over the club and the marriage; each read faults as their requests do. Main thread.
#include <memory>
#include <string>

#include "engine/tasks/task.hpp"

namespace Lumaville {

class BaseClubInfo;
struct MarryProfileInfo;

class HouseDoors {
 public:
  virtual ~HouseDoors() = default;

  // The club the player visits now (empty outside a club's room).
  virtual std::string VisitingClubId() const = 0;
  virtual std::string VisitingClubName() const = 0;
  // The club's record (null when the world has none).
  virtual lv::engine::Task<std::shared_ptr<BaseClubInfo>> ClubRecord(std::string clubId) = 0;
  // The couple's record of a marital house (null when the world has none); the couple's name.
  virtual lv::engine::Task<std::shared_ptr<MarryProfileInfo>> CoupleRecord(std::string marriageUid) = 0;
  virtual lv::engine::Task<std::string> CoupleName(std::string ownerId1, std::string ownerId2) = 0;
};

}  // namespace Lumaville
