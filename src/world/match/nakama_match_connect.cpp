/*
 * Every segment's look-up runs the same course: an RPC under the clear overlay yields a match id
 * and a player count, KeepIfAvailable tests them, and a match that passes becomes
 * tmpTargetMatchId. GetAndCheckMatch sets MaxPlayerClubAndRoom before it picks the look-up; the
 * limit starts at 0, so a segment method called without it finds every match full. A failed
 * look-up leaves the earlier candidate in place, so callers need the bool result before they
 * commit with SetTmpToTargetMatchId.
 */
#include "world/match/nakama_match_connect.hpp"
#include "ui_state/navigator_state.hpp"

#include <functional>

#include "core/config.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/records/room_records.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

// Both kinds of query record go to the same RPC and get the same kind of answer.
template <class Request>
Task<std::optional<SystemChannelResponse>> SendQuerySystemMatch(Request request) {
  auto [response, error] =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<std::optional<SystemChannelResponse>>(
          eNetworkApi::RpcQuerySystemMatch, std::move(request));
  // The error is dropped because the empty response already tells the callers that the call
  // failed.
  static_cast<void>(error);
  co_return response;
}

Task<NakamaMatchConnect::FoundMatch> SendRoomMatch(GetMyRoomPayload payload) {
  auto [response, error] = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<std::optional<MyRoomResponse>>(
      eNetworkApi::RpcGetOrCreateRoomMatch, std::move(payload));
  static_cast<void>(error);
  // Without an id, CheckMatchAvailable shows the channel error and refuses the match, whatever the
  // size.
  if (!response) co_return NakamaMatchConnect::FoundMatch(std::nullopt, 0);
  co_return NakamaMatchConnect::FoundMatch(response->MatchId, response->Size);
}

// A club room or a marital house: a group not found shows its own message first.
template <class Response, class Request>
Task<NakamaMatchConnect::FoundMatch> SendGroupRoomMatch(eNetworkApi api, Request request, std::string notFoundKey) {
  auto [response, error] =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<std::optional<Response>>(api, std::move(request));
  if (!response) {
    // ClubNotFound is the code tested for marital houses too; only the text differs, through
    // notFoundKey. The empty id returned below then leads to the general channel alert in
    // CheckMatchAvailable.
    if (error == ResponseErrorType::ClubNotFound) NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(notFoundKey));
    co_return NakamaMatchConnect::FoundMatch(std::string(), 0);
  }
  co_return NakamaMatchConnect::FoundMatch(response->matchId, response->size);
}

// The request comes as a function, not as a task already made, so nothing is sent until the
// overlay calls the job.
template <class T>
Task<T> UnderClearOverlay(std::function<Task<T>()> job) {
  T result = co_await WorldTown::Overlays().ExecuteWithClearOverlay<T>(std::move(job));
  co_return result;
}

// A club room or a marital house, asked under the clear overlay.
template <class Response, class Request>
Task<NakamaMatchConnect::FoundMatch> GroupRoomUnderOverlay(eNetworkApi api, Request request, std::string notFoundKey) {
  // The lambda holds copies and passes copies on, so neither the job nor the coroutine it starts
  // refers to the arguments of this function.
  std::function<Task<NakamaMatchConnect::FoundMatch>()> job = [api, request, notFoundKey] {
    return SendGroupRoomMatch<Response, Request>(api, request, notFoundKey);
  };
  NakamaMatchConnect::FoundMatch found = co_await UnderClearOverlay<NakamaMatchConnect::FoundMatch>(std::move(job));
  co_return found;
}

// The channel query under the clear overlay; without an answer the screen fades out.
template <class Request>
Task<std::optional<SystemChannelResponse>> QueryChannels(Request request) {
  std::function<Task<std::optional<SystemChannelResponse>>()> job = [request] {
    return SendQuerySystemMatch<Request>(request);
  };
  std::optional<SystemChannelResponse> response =
      co_await UnderClearOverlay<std::optional<SystemChannelResponse>>(std::move(job));
  // Only a missing answer fades the screen out. An answer with an empty channel list passes
  // through and is judged by the caller.
  if (!response) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->FadeOut();
  }
  co_return response;
}

}  // namespace

std::int32_t NakamaMatchConnect::MatchLimit(SegmentType segmentType) {
  // Zero or less counts as not configured: 0 gives the fallback of 20, while 35 stays 35.
  const std::int32_t limit = Config::GetMatchLimit(segmentType);
  return limit > 0 ? limit : kFallbackMatchLimit;
}

Task<bool> NakamaMatchConnect::GetAndCheckMatch(SegmentType segmentType, std::string zoneId,
                                                std::int32_t currentChannel, std::string targetUserId,
                                                std::string clubId, std::string groupUId) {
  // CheckMatchAvailable reads this after the awaits below, and all look-ups of this object share
  // it, so one look-up should end before another segment type is asked for.
  MaxPlayerClubAndRoom = MatchLimit(segmentType);
  // The zone goes to every look-up; the user, club and group ids each serve a single case and are
  // ignored in the others.
  switch (segmentType) {
    case SegmentType::System: {
      const bool found = co_await GetSystemMatch(std::move(zoneId), currentChannel);
      co_return found;
    }
    case SegmentType::MyRoom: {
      const bool found = co_await GetMyRoomMatch(std::move(targetUserId), std::move(zoneId));
      co_return found;
    }
    case SegmentType::MyClub: {
      const bool found = co_await GetMyClubMatch(std::move(clubId), std::move(zoneId));
      co_return found;
    }
    case SegmentType::MaritalHouse: {
      const bool found = co_await GetMarriageMatch(std::move(groupUId), std::move(zoneId));
      co_return found;
    }
  }
  co_return false;
}

Task<bool> NakamaMatchConnect::GetSystemMatch(std::string zoneId, std::int32_t currentChannel) {
  std::optional<std::vector<SystemChannelInfo>> channels = co_await QuerySystemArea(std::move(zoneId), currentChannel);
  // Starts as an empty id, which counts as no match. Only an answer with exactly one channel
  // replaces it: with none or with two, the id stays empty and the player sees the channel error.
  std::optional<std::string> id = std::string();
  std::int32_t population = 0;
  if (channels && channels->size() == 1) {
    id = channels->front().Id;
    population = channels->front().Population;
  }
  co_return KeepIfAvailable(FoundMatch(std::move(id), population), true, false);
}

Task<bool> NakamaMatchConnect::GetMyRoomMatch(std::string targetUserId, std::string myRoomZoneId) {
  // Compared before the next line moves targetUserId away.
  const bool isOwner = targetUserId == PlayerData::UserId;
  FoundMatch found = co_await ConnectCreateRoomMatch(std::move(targetUserId), std::move(myRoomZoneId));
  // With isBlockOwner false, the owner may enter their own room even when it is full. The other
  // look-ups pass true and so grant no such exception.
  co_return KeepIfAvailable(std::move(found), false, isOwner);
}

Task<bool> NakamaMatchConnect::GetMyClubMatch(std::string clubId, std::string zoneId) {
  FoundMatch found = co_await ConnectCreateClubMatch(std::move(clubId), std::move(zoneId));
  co_return KeepIfAvailable(std::move(found), true, false);
}

Task<bool> NakamaMatchConnect::GetMarriageMatch(std::string groupId, std::string zoneId) {
  FoundMatch found = co_await ConnectCreateMarryMatch(std::move(groupId), std::move(zoneId));
  co_return KeepIfAvailable(std::move(found), true, false);
}

Task<NakamaMatchConnect::FoundMatch> NakamaMatchConnect::ConnectCreateRoomMatch(std::string targetUserId,
                                                                                std::string myRoomZoneId) {
  GetMyRoomPayload payload;
  payload.userId = std::move(targetUserId);
  // An empty zone falls back to the default area, so the payload carries one unless the default is
  // empty itself.
  payload.areaId = myRoomZoneId.empty() ? std::string(GetMyRoomPayload::DefaultAreaId) : std::move(myRoomZoneId);
  std::function<Task<FoundMatch>()> job = [payload] { return SendRoomMatch(payload); };
  FoundMatch found = co_await UnderClearOverlay<FoundMatch>(std::move(job));
  co_return found;
}

Task<NakamaMatchConnect::FoundMatch> NakamaMatchConnect::ConnectCreateClubMatch(std::string clubId,
                                                                                std::string zoneId) {
  GetOrCreateRoomRequest request{std::move(clubId), std::move(zoneId)};
  // The key is copied into a std::string because the coroutines below take it by value and keep it
  // across their awaits.
  FoundMatch found = co_await GroupRoomUnderOverlay<GetOrCreateRoomResponse>(eNetworkApi::RpcClubGetOrCreateRoom,
                                                                              std::move(request),
                                                                              std::string(kClubNotFoundKey));
  co_return found;
}

Task<NakamaMatchConnect::FoundMatch> NakamaMatchConnect::ConnectCreateMarryMatch(std::string marryId,
                                                                                 std::string zoneId) {
  MarryRoomMatchRequest request{std::move(marryId), std::move(zoneId)};
  FoundMatch found = co_await GroupRoomUnderOverlay<MarryRoomMatchResponse>(eNetworkApi::RpcMarryGetOrCreateMatch,
                                                                             std::move(request),
                                                                             std::string(kMarryNotFoundKey));
  co_return found;
}

Task<std::optional<SystemChannelResponse>> NakamaMatchConnect::QuerySystemArea(QuerySystemMatchRequest request) {
  std::optional<SystemChannelResponse> response = co_await QueryChannels(std::move(request));
  co_return response;
}

Task<std::optional<std::vector<SystemChannelInfo>>> NakamaMatchConnect::QuerySystemArea(std::string roomId,
                                                                                      std::int32_t channel) {
  QuerySystemChannelMatchRequest request;
  request.area = std::move(roomId);
  request.ChannelNumber = channel;
  std::optional<SystemChannelResponse> response = co_await QueryChannels(std::move(request));
  // Keeps a failed call (none) apart from an answer without channels (an empty vector), although
  // GetSystemMatch treats both alike.
  if (!response) co_return std::nullopt;
  co_return std::optional<std::vector<SystemChannelInfo>>(std::move(response->matchInfos));
}

bool NakamaMatchConnect::KeepIfAvailable(FoundMatch found, bool isBlockOwner, bool isOwner) {
  if (!CheckMatchAvailable(found.first, found.second, isBlockOwner, isOwner)) return false;
  // The dereference relies on CheckMatchAvailable, which returns true only for an id that is
  // present and not empty. A refused match returns earlier and leaves the old candidate untouched.
  tmpTargetMatchId = *found.first;
  return true;
}

bool NakamaMatchConnect::CheckMatchAvailable(const std::optional<std::string>& matchId, std::int32_t size,
                                             bool isBlockOwner, bool isOwner) const {
  // Stays the channel error unless an id is present, so the full message appears only for a match
  // that exists.
  std::string_view key = kChannelErrorKey;
  if (matchId && !matchId->empty()) {
    // The limit includes the player about to enter: with a limit of 20, a match of 19 passes and
    // one of 20 is full. The owner and developer exceptions follow the id test, so they lift the
    // limit but never replace a missing id.
    if (size < MaxPlayerClubAndRoom) return true;
    if (isOwner && !isBlockOwner) return true;
    if (PlayerData::IsDeveloper()) return true;
    key = kChannelFullKey;
  }
  UIAlertPopupData record;
  record.message = LocalizationSystem::GetText(key);
  NavigatorState::ShowAlertPopup(std::move(record));
  return false;
}

}  // namespace Lumaville
