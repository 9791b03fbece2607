/*
 * Turns the server's friend records into shared entries and keeps them in two indexes, one by user
 * id and one by state, both pointing at the same objects after a load. A full load empties both,
 * waits for the records and stores them one by one. Ids, names and counts per state come from the
 * state index, while IsFriend and the subtype lookup read the id index. A change reported by a
 * screen moves an entry only within the state index, so the two can disagree until the next load.
 * The red-dot tables at the end do not depend on this data.
 */
#include "social/community/friend.hpp"

#include <exception>
#include <utility>

#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "services/gameserver/records.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;
using lv::engine::Debug;

namespace {

// There is no default label: a value outside the four cases, which an enum object can still hold,
// reaches the nullopt after the switch and leaves the decision to the caller.
std::optional<CommunitySubtype> SubtypeOf(gs::FriendState state) {
  switch (state) {
    case gs::FriendState::Friend: return CommunitySubtype::friend_;
    case gs::FriendState::InviteSent: return CommunitySubtype::pending;
    case gs::FriendState::InviteReceived: return CommunitySubtype::request;
    case gs::FriendState::Blocked: return CommunitySubtype::block;
  }
  return std::nullopt;
}

// The constructor makes one dictionary for each element, so a state missing here would have no
// place in the state index and its lookup would give null.
constexpr CommunitySubtype kStates[] = {CommunitySubtype::friend_, CommunitySubtype::pending,
                                        CommunitySubtype::request, CommunitySubtype::block};

}  // namespace

// ---- FriendData

FriendData::FriendData(CommunitySubtype state, ::Lumaville::User user)
    : State(state), Subtype(state), User(std::move(user)) {
  // Metadata and time are read from the member User, because the parameter has already been moved
  // from in the initializer list.
  Metadata = User.Metadata;
  LastUpdateTime = User.UpdateTime;
}

void FriendData::SetWallet(const WalletData& amounts) {
  auto wallet = std::make_shared<::Lumaville::Wallet>();
  // The wallet gets its own copy of the amounts and is filled before it is assigned, since the
  // Wallet member points to const.
  wallet->Init(std::make_shared<WalletData>(amounts));
  Wallet = std::move(wallet);
}

std::shared_ptr<FriendData> FriendData::Clone() const { return std::make_shared<FriendData>(State, User); }

std::shared_ptr<FriendData> ExtensionIApiFriend::CloneToFriendData(const gs::Friend& record) {
  // UpdateFriendData turns away unmapped states before it calls this, so the fallback to normal
  // matters only to direct callers.
  return ToFriendData(SubtypeOf(record.State).value_or(CommunitySubtype::normal), record.User);
}

std::shared_ptr<FriendData> ExtensionIApiFriend::ToFriendData(CommunitySubtype state, const gs::User& apiUser) {
  try {
    return std::make_shared<FriendData>(state, ::Lumaville::User(apiUser));
  } catch (const std::exception& error) {
    Debug::LogWarning("The metadata of user " + apiUser.Id + " does not read (" + error.what() +
                      "); the user is listed without it");
    // The record is const, so the metadata is cleared on a copy. This second attempt runs outside
    // the try block: whatever it throws goes on to the caller.
    gs::User withoutMetadata = apiUser;
    withoutMetadata.Metadata.clear();
    return std::make_shared<FriendData>(state, ::Lumaville::User(withoutMetadata));
  }
}

// ---- Friend

Friend::Friend() {
  // Indexing the map inserts an empty dictionary for the key. HasFriendRequest depends on that,
  // since at() throws on a missing key.
  for (const CommunitySubtype state : kStates) FriendsDataBySubtype[state];
}

lv::engine::Task<void> Friend::RefreshFriendsData() {
  // Clearing comes before the wait, so until the records arrive lookups find nobody and the four
  // counts are 0.
  ClearData();
  std::vector<gs::Friend> records = co_await GetFriendDataDict();
  UpdateFriendDatasByRawData(records);
}

lv::engine::Task<std::vector<gs::Friend>> Friend::GetFriendDataDict() {
  std::vector<gs::Friend> records = co_await NetworkService::GetFriendDatas(std::nullopt);
  co_return records;
}

void Friend::UpdateFriendDatasByRawData(const std::vector<gs::Friend>& records) {
  for (const gs::Friend& record : records) UpdateFriendData(record.User.Id, record);
}

void Friend::UpdateFriendData(const std::string& userId, const gs::Friend& record) {
  // Checked before anything is stored, so a record with an unknown state leaves an earlier entry
  // of the same user untouched.
  if (!SubtypeOf(record.State)) {
    Debug::LogWarning("A friend entry of user " + userId + " has an unknown state; it is left out");
    return;
  }
  std::shared_ptr<FriendData> entry = ExtensionIApiFriend::CloneToFriendData(record);
  FriendsDataDict.Set(userId, entry);
  // The same pointer goes into both indexes, so a later change to the entry's State is seen
  // through either one.
  if (FriendDict* byState = GetFriendDataDictBySubtype(entry->State)) byState->Set(userId, entry);
}

lv::engine::Task<CommunitySubtype> Friend::UpdateFriendAndGetState(std::string userId) {
  std::vector<gs::Friend> records = co_await NetworkService::GetFriendDatas(std::nullopt);
  for (const gs::Friend& record : records) {
    if (record.User.Id != userId) continue;
    UpdateFriendData(userId, record);
    // The fallback covers a record that UpdateFriendData has just refused: nothing was stored and
    // the caller gets normal.
    co_return SubtypeOf(record.State).value_or(CommunitySubtype::normal);
  }
  co_return CommunitySubtype::normal;
}

void Friend::ClearData() {
  HasNotiFriendRequest = false;
  // Empties the dictionaries but keeps the four keys, because the lookup by subtype only finds and
  // does not insert.
  for (auto& [state, dict] : FriendsDataBySubtype) dict.Clear();
  FriendsDataDict.Clear();
}

FriendDict* Friend::GetFriendDataDictBySubtype(CommunitySubtype subtype) {
  auto it = FriendsDataBySubtype.find(subtype);
  return it == FriendsDataBySubtype.end() ? nullptr : &it->second;
}

const FriendDict* Friend::GetFriendDataDictBySubtype(CommunitySubtype subtype) const {
  auto it = FriendsDataBySubtype.find(subtype);
  return it == FriendsDataBySubtype.end() ? nullptr : &it->second;
}

std::shared_ptr<FriendData> Friend::GetFriendDataByUserId(const std::string& userId) const {
  const std::shared_ptr<FriendData>* entry = FriendsDataDict.Find(userId);
  return entry ? *entry : nullptr;
}

CommunitySubtype Friend::GetFriendSubtypeByUserId(const std::string& userId) const {
  const std::shared_ptr<FriendData> entry = GetFriendDataByUserId(userId);
  // Reads Subtype rather than State: after a local move from request to friend_, the entry's State
  // is friend_ but this still answers request.
  return entry ? entry->Subtype : CommunitySubtype::normal;
}

bool Friend::IsFriend(const std::string& userId) const {
  const std::shared_ptr<FriendData> entry = GetFriendDataByUserId(userId);
  return entry && entry->Subtype == CommunitySubtype::friend_;
}

std::vector<std::string> Friend::GetUserIdsBySubtype(CommunitySubtype subtype) const {
  std::vector<std::string> ids;
  if (const FriendDict* dict = GetFriendDataDictBySubtype(subtype)) {
    ids.reserve(dict->size());
    for (const auto& [id, entry] : *dict) ids.push_back(id);
  }
  return ids;
}

std::int32_t Friend::GetFriendCountBySubtype(CommunitySubtype subtype) const {
  const FriendDict* dict = GetFriendDataDictBySubtype(subtype);
  return dict ? static_cast<std::int32_t>(dict->size()) : -1;
}

std::vector<CommunityMember> Friend::GetFriendsBySubtype(CommunitySubtype subtype) const {
  std::vector<CommunityMember> members;
  if (const FriendDict* dict = GetFriendDataDictBySubtype(subtype)) {
    members.reserve(dict->size());
    for (const auto& [id, entry] : *dict) members.emplace_back(id, entry->User.Username);
  }
  return members;
}

bool Friend::HasFriendRequest() const {
  // Either source is enough. A local accept that empties the request dictionary does not lower the
  // flag, so this stays true until ClearData if a notification had set it.
  return HasNotiFriendRequest || !FriendsDataBySubtype.at(CommunitySubtype::request).empty();
}

bool Friend::IsStateUpdate(const CommunityUI::CommunityActionData* actionData) {
  return actionData && actionData->IsUpdateFriendState;
}

void Friend::UpdateState(const CommunityUI::CommunityActionData* actionData, const ::Lumaville::User& user) {
  if (!IsStateUpdate(actionData)) return;
  std::shared_ptr<FriendData> entry;
  // With CurrentFriendState request and ReplaceFriendState friend_, the entry leaves the request
  // dictionary and is put under friend_, carrying its new State.
  if (TryRemoveUserFromPreviousState(*actionData, user, entry)) TryAddUserToReplaceState(*actionData, entry);
}

bool Friend::TryRemoveUserFromPreviousState(const CommunityUI::CommunityActionData& actionData,
                                            const ::Lumaville::User& user, std::shared_ptr<FriendData>& entry) {
  entry = nullptr;
  FriendDict* previous = GetFriendDataDictBySubtype(actionData.CurrentFriendState);
  if (!previous) return false;
  if (std::shared_ptr<FriendData>* found = previous->Find(actionData.UserId)) {
    // The pointer is copied out before Remove, because found points into the dictionary and the
    // element is about to go.
    entry = *found;
    entry->State = actionData.ReplaceFriendState;
    previous->Remove(actionData.UserId);
  } else {
    entry = std::make_shared<FriendData>(actionData.ReplaceFriendState, user);
  }
  return true;
}

void Friend::TryAddUserToReplaceState(const CommunityUI::CommunityActionData& actionData,
                                      std::shared_ptr<FriendData> entry) {
  // A move to normal finds no dictionary, so the entry simply drops out of the state index.
  if (FriendDict* next = GetFriendDataDictBySubtype(actionData.ReplaceFriendState)) {
    next->Set(actionData.UserId, std::move(entry));
  }
}

// ---- NotiCategoryConst

const std::map<CommunityCategory, std::vector<NotiCategory>>& NotiCategoryConst::NotiCommunityCategory() {
  static const std::map<CommunityCategory, std::vector<NotiCategory>> table{
      {CommunityCategory::friend_, {NotiCategory::friendAdded, NotiCategory::friendGift}}};
  return table;
}

const std::map<CommunitySubtype, std::vector<NotiCategory>>& NotiCategoryConst::NotiCommunitySubtype() {
  // The subtype table splits what the friend_ category holds together: friendGift belongs to the
  // friend tab and friendAdded to the request tab.
  static const std::map<CommunitySubtype, std::vector<NotiCategory>> table{
      {CommunitySubtype::friend_, {NotiCategory::friendGift}},
      {CommunitySubtype::request, {NotiCategory::friendAdded}}};
  return table;
}

}  // namespace Lumaville
