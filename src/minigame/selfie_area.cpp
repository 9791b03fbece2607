/*
 * Keeps one process-wide set of active furniture ids together with the clock hour at which it was
 * last filled. GetActiveSelfieFurnitureIds compares that hour with the current one and asks the
 * server when they differ, while a notification replaces the ids without a request. Both routes
 * end in UpdateSelfieFurnitureIds, which stamps the hour. IsAreaActive only reads the set as it
 * stands, so a caller that needs fresh ids awaits GetActiveSelfieFurnitureIds or IsActiveAreasInit
 * first.
 */
#include "minigame/selfie_area.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/selfie_records.hpp"

namespace Lumaville {

namespace {

struct SelfieAreaState {
  // -1 equals no hour of the day, so the first reader goes to the server.
  std::int32_t lastHourUpdateSelfieAreas = -1;
  std::vector<std::string> activeSelfieFurnitureIds;
};

SelfieAreaState& AreaState() {
  static SelfieAreaState state;
  return state;
}

// The stamp and the comparison both take the hour from here; two different clocks would make the
// set look stale or fresh at the wrong time.
std::int32_t SelfieClockHour() { return TimeUtils::ClientNowOrOverride().Hour(); }

}  // namespace

lv::engine::Task<std::vector<std::string>> SelfieArea::GetActiveSelfieFurnitureIds() {
  if (SelfieClockHour() != AreaState().lastHourUpdateSelfieAreas) co_await RefreshSelfieArea();
  co_return AreaState().activeSelfieFurnitureIds;
}

lv::engine::Task<void> SelfieArea::RefreshSelfieArea() {
  std::optional<AreaSelfiePoint> point = co_await GetSelfieAreasAsync();
  // A missing answer, a missing list and an empty list are treated alike: neither ids nor hour
  // change.
  if (point && point->FurnituresUids && !point->FurnituresUids->empty()) {
    UpdateSelfieFurnitureIds(std::move(*point->FurnituresUids));
  }
}

lv::engine::Task<std::optional<SelfieArea::AreaSelfiePoint>> SelfieArea::GetSelfieAreasAsync() {
  std::optional<AreaSelfiePoint> point =
      co_await NetworkService::SendAndReceiveRpcAsync<std::optional<AreaSelfiePoint>>(eNetworkApi::RpcGetSelfiePoints);
  co_return point;
}

lv::engine::Task<bool> SelfieArea::IsActiveAreasInit() {
  const std::vector<std::string> ids = co_await GetActiveSelfieFurnitureIds();
  co_return !ids.empty();
}

bool SelfieArea::IsAreaActive(std::string_view furnitureId) {
  const std::vector<std::string>& ids = AreaState().activeSelfieFurnitureIds;
  return std::find(ids.begin(), ids.end(), furnitureId) != ids.end();
}

lv::engine::Task<void> SelfieArea::HandleNotification(std::int32_t, std::string, std::string content) {
  UpdateActivePointsFromNotification(content);
  co_return;
}

void SelfieArea::UpdateActivePointsFromNotification(const std::string& notificationValueJson) {
  AreaSelfiePoint point;
  if (!TryParseAreaSelfieFromJson(notificationValueJson, point)) return;
  // Unlike a refresh, a record that reads but carries no list clears the active ids.
  UpdateSelfieFurnitureIds(point.FurnituresUids ? std::move(*point.FurnituresUids) : std::vector<std::string>{});
}

bool SelfieArea::TryParseAreaSelfieFromJson(const std::string& json, AreaSelfiePoint& point) {
  if (json.empty()) return false;
  try {
    // Parse throws on bad text before the assignment, so point keeps its earlier content on
    // failure.
    point = lv::json::Parse<AreaSelfiePoint>(json);
    return true;
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("[SelfieArea] The selfie spots of the notification do not read: ") + e.what());
    return false;
  }
}

void SelfieArea::UpdateSelfieFurnitureIds(std::vector<std::string> ids) {
  AreaState().activeSelfieFurnitureIds = std::move(ids);
  UpdateLastUpdateHour();
}

void SelfieArea::UpdateLastUpdateHour() { AreaState().lastHourUpdateSelfieAreas = SelfieClockHour(); }

void SelfieArea::SetActiveSelfieFurnitureIds(std::vector<std::string> ids) {
  // With the hour left alone, the next GetActiveSelfieFurnitureIds may still replace these ids
  // from the server.
  AreaState().activeSelfieFurnitureIds = std::move(ids);
}

const std::vector<std::string>& SelfieArea::ActiveSelfieFurnitureIds() { return AreaState().activeSelfieFurnitureIds; }

std::int32_t SelfieArea::LastHourUpdateSelfieAreas() { return AreaState().lastHourUpdateSelfieAreas; }

void SelfieArea::ResetForTests() { AreaState() = SelfieAreaState{}; }

}  // namespace Lumaville
