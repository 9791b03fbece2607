/*
 * Takes the player into a wedding match, either as a guest joining a listed one or as a spouse
 * opening the couple's room. Both paths end alike: the lobby panel closes, the target match id is
 * set, the player travels, and only then does the wedding controller receive the match record.
 * Joining checks the fresh match list, while opening a room first checks the marriage and the
 * ticket. Refusals found by these checks are mostly told through an alert.
 */
#include "social/marriage/wedding_lobby.hpp"

#include <utility>

#include "social/marriage/marriage_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "player/player_records.hpp"
#include "protocol/wedding_records.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

namespace {

void Alert(std::string message, std::string confirm) {
  UIAlertPopupData data;
  data.message = std::move(message);
  data.confirm = std::move(confirm);
  NavigatorState::ShowAlertPopup(std::move(data));
}

// Reads both texts from the party game's localization, whereas TextAlert uses the general one; the
// confirm keys differ too, "OK" here and "ok" there.
void PartyAlert(std::string_view key) {
  Alert(LocalizationSystem::GetPartyGameLocalized(key), LocalizationSystem::GetPartyGameLocalized("OK"));
}

void TextAlert(std::string_view key) { Alert(LocalizationSystem::GetText(key), LocalizationSystem::GetText("ok")); }

}  // namespace

lv::engine::Task<std::vector<WeddingMatchInfo>> WeddingLobby::QueryWeddingMatch() {
  MainGameMatchManager* match = MarriageTown::Match();
  // Without a match manager the list is empty, which JoinWedding reports as an expired match.
  if (match == nullptr) co_return std::vector<WeddingMatchInfo>();
  co_return co_await match->QueryWeddingMatch();
}

std::string WeddingLobby::ZoneId(const std::string& zoneId) {
  // Any id other than the party's leads to the wedding zone, so an unknown id still gives a usable
  // destination.
  return std::string(zoneId == PartyMatchZoneId ? WeddingConfig::PartyZoneId : WeddingConfig::WeddingZoneId);
}

lv::engine::Task<WeddingLobby::JoinResult> WeddingLobby::JoinWedding(std::string matchId) {
  std::vector<WeddingMatchInfo> infos = co_await QueryWeddingMatch();
  const WeddingMatchInfo* found = nullptr;
  for (const WeddingMatchInfo& info : infos) {
    if (info.id == matchId) found = &info;
  }
  // Expiry is tested before room, so a match that is both ended and full is reported as expired.
  if (found == nullptr || found->isTerminated) {
    PartyAlert("Match_Is_Expaired");
    co_return JoinResult::Expired;
  }
  // The limit itself is already full: a match holding MaxPlayer players takes no one else.
  if (found->population >= MaxPlayer) {
    PartyAlert("Room_Is_Full");
    co_return JoinResult::Full;
  }
  WeddingMatchInfo chosen = *found;
  co_await LoadSegment(std::move(chosen));
  co_return JoinResult::Joined;
}

namespace {

// The lobby's panel, when it is the open node, closes before the travel.
void CloseLobby() {
  SceneNavigator* navigator = MarriageTown::Navigator();
  if (navigator == nullptr || navigator->IsStackEmpty()) return;
  // Goes back only when the lobby is on top; otherwise Back would act on some other open node.
  if (navigator->GetCurrentNode().node == Node::WeddingLobbyBrowse) navigator->Back();
}

}  // namespace

lv::engine::Task<void> WeddingLobby::LoadSegment(WeddingMatchInfo info) {
  MainGameMatchManager* match = MarriageTown::Match();
  if (match == nullptr) co_return;
  CloseLobby();
  // The target is set before the travel starts, and the id and zone are read before info is moved
  // into Init.
  match->SetTargetMatchId(info.id);
  std::string zone = ZoneId(info.zoneId);
  co_await TravelController::WarpToWedding(std::move(zone), WeddingConfig::DefualtSpawnPoint, nullptr);
  // Init comes after the wait because it resets the ceremony's state and starts following the
  // match's leave event for the wedding just reached.
  MarriageManager::Wedding().Init(std::move(info));
}

lv::engine::Task<bool> WeddingLobby::IsAvailable() {
  const PlayerMarryInfo marry = MarriageManager::playerMarry();
  if (marry.MarryState() != MarryState::Married) {
    TextAlert("marriage_registration_no_spouse_2");
    co_return false;
  }
  const ::Lumaville::Metadata partner = co_await NetworkService::GetPlayerInfoAsyncByUserId(marry.PartnerUid);
  // The marriage must hold from both sides. If this player's record names B but B's record names
  // someone else, the room is refused just as for an unmarried player.
  if (partner.Marry.PartnerUid != PlayerData::UserId) {
    TextAlert("marriage_registration_no_spouse_2");
    co_return false;
  }
  std::int32_t amount = 0;
  bool locked = false;
  PlayerData::Inventory.IsItemAvailable(MarriageManager::WeddingCreateRoomTicketId(), amount, locked, true, false);
  // A locked ticket ends the check with no alert from here; an amount of 0 does show one. The
  // ticket is only looked up at this point, not spent.
  if (locked) co_return false;
  if (amount < 1) {
    TextAlert("not_enough_ticket_wedding");
    co_return false;
  }
  co_return true;
}

WeddingMatchInfo WeddingLobby::DefualtWeddingMatch(std::string matchId) {
  WeddingMatchInfo info;
  info.id = std::move(matchId);
  // Both spouses are listed as owners, which is what the controller's permission check reads. The
  // creator is provisional, and RequestRoom may replace it.
  info.owners = {PlayerData::UserId, MarriageManager::playerMarry().PartnerUid};
  info.creator = PlayerData::UserId;
  info.population = 1;
  info.isTerminated = false;
  return info;
}

lv::engine::Task<bool> WeddingLobby::RequestRoom() {
  const bool available = co_await IsAvailable();
  if (!available) co_return false;
  WeddingRoomMatchRequest request;
  request.groupId = PlayerData::Marry.Uid;
  RpcOutcome<MarryRoomMatchResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<MarryRoomMatchResponse, WeddingRoomMatchRequest>(
          eNetworkApi::RpcWeddingGetOrCreateMatch, request, true);
  // An answer without a match id is treated as a failure, since there would be nothing to travel
  // to.
  if (!outcome.success || outcome.result.matchId.empty()) co_return false;
  MainGameMatchManager* match = MarriageTown::Match();
  if (match == nullptr) co_return false;
  const std::string matchId = outcome.result.matchId;
  // A wedding the partner opened first keeps the partner as its creator: the server's list names it.
  WeddingMatchInfo info = DefualtWeddingMatch(matchId);
  std::vector<WeddingMatchInfo> listed = co_await QueryWeddingMatch();
  for (const WeddingMatchInfo& known : listed) {
    // If the partner opened the room, the listed creator replaces this player's id. If the match
    // is not listed yet or its creator is empty, the player stays the creator.
    if (known.id == matchId && !known.creator.empty()) info.creator = known.creator;
  }
  CloseLobby();
  match->SetTargetMatchId(matchId);
  co_await TravelController::WarpToWedding(std::string(WeddingConfig::WeddingZoneId), WeddingConfig::DefualtSpawnPoint,
                                           nullptr);
  MarriageManager::Wedding().Init(std::move(info));
  FirebaseAnalyticsManager::LogEvent("Marry", "CreateWedding");
  co_return true;
}

}  // namespace Lumaville
