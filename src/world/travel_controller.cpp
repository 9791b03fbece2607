#include "world/travel_controller.hpp"

#include <utility>

#include "app/match/main_game_match_manager.hpp"
#include "base/format.hpp"
#include "core/main_game_message.hpp"
#include "core/segment_type.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

struct Arrival {
  std::string zoneId;
  std::string ownerId;
};

Arrival& LastArrival() {
  static Arrival arrival;
  return arrival;
}

}  // namespace

std::string TravelController::MyRoomZoneId(std::int32_t floor) {
  return lv::Format("{0}{1:D2}", kMyRoomZonePrefix, floor);
}

const std::string& TravelController::CurrentZoneId() { return LastArrival().zoneId; }
const std::string& TravelController::CurrentOwnerId() { return LastArrival().ownerId; }

void TravelController::GoToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch, Action onFinish,
                                  bool isCheckWorking) {
  TravelToMyRoom(std::move(targetUserId), floor, leaveMatch, std::move(onFinish), isCheckWorking).Forget();
}

Task<bool> TravelController::TravelToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch,
                                            Action onFinish, bool isCheckWorking) {
  static_cast<void>(isCheckWorking);
  MainGameMatchManager* match = MainGameMatchManager::Current();
  if (!match) {
    lv::engine::Debug::LogError("A travel needs the main scene's match module");
    co_return false;
  }
  std::string zoneId = MyRoomZoneId(floor);
  const bool found = co_await match->GetAndCheckMatch(SegmentType::MyRoom, zoneId, -1, targetUserId, std::string(),
                                                      std::string());
  if (!found) co_return false;
  MainGameMessageState::SendMainGameMessage(MainGameMessage::LoadingSegment);
  if (leaveMatch) {
    const bool left = co_await match->LeaveMatch();
    if (!left && !match->currentMatchId.empty()) co_return false;
  }
  match->NakamaMatchConnect().SetTmpToTargetMatchId();
  LastArrival() = Arrival{zoneId, targetUserId};
  MainGameMessageState::SendMainGameMessage(MainGameMessage::FinishLoadingSegment);
  const bool joined = co_await match->JoinMatchAsync();
  if (!joined) {
    ShowPopupRetryTravel(std::move(onFinish));
    co_return false;
  }
  co_await match->OnMatchJoinedSuccess();
  if (onFinish) onFinish();
  co_return true;
}

void TravelController::ShowPopupRetryTravel(Action onFinish) {
  UIAlertPopupData record;
  record.message = LocalizationSystem::GetText(kRejoinErrorKey);
  record.confirm = LocalizationSystem::GetText("ok");
  record.canClose = false;
  record.OnConfirm = [onFinish] { GoToMyRoom(PlayerData::UserId, 1, false, onFinish, false); };
  SceneNavigator::ShowMessagePopup(std::move(record));
}

void TravelController::ResetForTests() { LastArrival() = Arrival(); }

}  // namespace Lumaville
