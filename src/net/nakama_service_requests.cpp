// The request operations of NakamaService: the remote procedure, storage objects, users, friends
// and groups, each one client call run through the request executor.
#include <set>
#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "base/text.hpp"
#include "net/nakama_request_helpers.hpp"
#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

namespace gs = lv::services::gameserver;
using Retry = gs::RetryConfigurationPtr;
// Declared inside the unnamed namespace, so these short names stay local to this source and cannot
// clash with other code in Lumaville.
template <class T>
using Task = lv::engine::Task<T>;
template <class T>
using RequestFunction = NetworkRequestExecute::RequestFunction<T>;

// Wraps a client answer in a filled optional. The methods below can then tell a request that gave
// no answer (nullopt) from an answer whose list is empty. Nothing is caught here, so an exception
// from the awaited call leaves through this task.
template <class T>
Task<std::optional<T>> AsOptional(Task<T> task) {
  T value = co_await std::move(task);
  co_return std::optional<T>(std::move(value));
}

// Turns a call that answers with a value into one that answers with nothing, to fit
// RequestFunction<void>. It still awaits the call, so the returned task ends, or fails, only when
// the call does.
template <class T>
Task<void> Discard(Task<T> task) {
  T value = co_await std::move(task);
  (void)value;
}

// Ends a paged listing when the server hands back a cursor it gave before (it would never end).
bool SeenBefore(std::set<std::string>& seen, const std::string& cursor) {
  // insert reports false in its second member when the cursor is already in the set. With cursors
  // "a", "b", "a" the first two calls return false and the third returns true. The call also
  // records the cursor, so it must run once per page: asking twice about the same cursor would end
  // the listing early.
  return !seen.insert(cursor).second;
}

}  // namespace

// Reads the session held by NetworkService on each call and keeps no copy here, so the answer is
// empty whenever no session is current.
std::optional<gs::Session> NakamaService::session() { return NetworkService::CurrentSession(); }

// ---- the remote procedure

Task<ResponseData<std::optional<gs::Rpc>>> NakamaService::RpcAsync(eNetworkApi method,
                                                                   std::string payload) {
  ApiRequestConfig config = GetApiConfig(method);
  // The name is copied out of the config before the config is moved into the executor below. An
  // entry without an rpcName gives an empty name here and does not throw.
  std::string name = config.rpcName.value_or(std::string());
  std::string label = name + " : " + payload;
  // One id for the call, through the client's retries and the player's manual retry: the world
  // answers a repeat with its first answer instead of acting twice.
  std::string requestId = requestExecute().NewRequestId();
  // The captures are copies and are passed on without being moved from, so the function can be
  // called again and send the same name, payload and request id. Only the retry configuration
  // differs between calls.
  RequestFunction<std::optional<gs::Rpc>> call = [name, payload, requestId](Retry retry) {
    // Client and session are looked up inside the function, not captured. A repeated call
    // therefore uses whichever ones are current then, for example after a session has been
    // renewed. The other requests here follow the same pattern.
    auto client = RequireNakamaClient();
    return AsOptional(client->RpcAsync(RequireNakamaSession(), name, payload, std::move(retry),
                                       lv::engine::CancellationToken::None(), requestId));
  };
  // ExecuteWithResult hands back the whole ResponseData, so the caller sees the success flag and
  // the error type as well as the answer. The methods that use Execute pass on only the value or a
  // bool.
  ResponseData<std::optional<gs::Rpc>> answer =
      co_await requestExecute().ExecuteWithResult<std::optional<gs::Rpc>>(
          std::move(call), std::move(config), std::move(label));
  co_return answer;
}

// ---- storage objects

Task<std::vector<gs::StorageObject>> NakamaService::GetUserStorageDataListByCollectionIdAsync(
    std::string collectionId, std::int32_t limitPerCall, std::string userId) {
  // Objects from all pages collect here. A page that fails or comes back empty ends the loop
  // without an exception, so the caller gets what was gathered up to then, and an empty list can
  // also mean that the first request failed.
  std::vector<gs::StorageObject> gathered;
  std::string cursor;
  std::set<std::string> seen;
  const std::string label =
      lv::Format("{0}: {1}/{2}/{3}", "ListUserStorage", collectionId, limitPerCall, userId);
  for (;;) {
    // A new function is built for each page because the cursor is captured by value. A repeat of
    // this page's request keeps this page's cursor, and the assignment further down affects only
    // the next round.
    RequestFunction<std::optional<gs::StorageObjectList>> call =
        [collectionId, limitPerCall, userId, cursor](Retry retry) {
          auto client = RequireNakamaClient();
          gs::Session session = RequireNakamaSession();
          // An empty userId means the signed-in user. The owner is worked out in its own statement
          // because the session is moved into the call below, and its UserId must be read before
          // that.
          std::string owner = userId.empty() ? session.UserId : userId;
          return AsOptional(client->ListUsersStorageObjectsAsync(
              std::move(session), collectionId, std::move(owner), limitPerCall, cursor,
              std::move(retry)));
        };
    std::optional<gs::StorageObjectList> page =
        co_await requestExecute().Execute<std::optional<gs::StorageObjectList>>(
            std::move(call), GetApiConfig(eNetworkApi::ListUsersStorageObjectsAsync), label);
    // The optional is tested first, since reading Objects from an empty one would be undefined. An
    // empty page stops the listing even if it carries a cursor.
    if (!page || page->Objects.empty()) break;
    for (auto& object : page->Objects) gathered.push_back(std::move(object));
    cursor = std::move(page->Cursor);
    // An empty cursor marks the last page. The emptiness test comes first, so the empty string is
    // never put into the set.
    if (cursor.empty() || SeenBefore(seen, cursor)) break;
  }
  co_return gathered;
}

// Unlike the per-user listing, this one is all or nothing: a failed page throws StorageListError
// and the objects gathered so far are dropped. A caller that gets a list back knows that no page
// request failed on the way.
Task<std::vector<gs::StorageObject>> NakamaService::GetSystemStorageObjectListByCollectionIdAsync(
    std::string collectionId) {
  std::vector<gs::StorageObject> gathered;
  std::string cursor;
  std::set<std::string> seen;
  for (;;) {
    // The page size is fixed at 100, so a collection of 250 objects takes at least three requests.
    RequestFunction<std::optional<gs::StorageObjectList>> call = [collectionId, cursor](Retry retry) {
      auto client = RequireNakamaClient();
      return AsOptional(client->ListStorageObjectsAsync(RequireNakamaSession(), collectionId, 100, cursor,
                                                        std::move(retry)));
    };
    // The full ResponseData is needed here because the exception text below names the error type.
    ResponseData<std::optional<gs::StorageObjectList>> page =
        co_await requestExecute().ExecuteWithResult<std::optional<gs::StorageObjectList>>(
            std::move(call), GetApiConfig(eNetworkApi::ListStorageObjectsAsync), "ListUserStorage");
    // Both tests are needed: the first catches a failed request, the second protects the reads of
    // page.Result that follow.
    if (!page.Success || !page.Result) {
      throw StorageListError("The public listing of \"" + collectionId + "\" failed (" +
                             ResponseErrorTypeName(page.ResponseErrorType) + ")");
    }
    // An empty page adds nothing but does not end the loop. Only the cursor decides that here, so
    // a page without objects that still has a cursor is followed by another request.
    for (auto& object : page.Result->Objects) gathered.push_back(std::move(object));
    cursor = std::move(page.Result->Cursor);
    if (cursor.empty() || SeenBefore(seen, cursor)) break;
  }
  co_return gathered;
}

Task<std::optional<std::vector<gs::StorageObject>>>
NakamaService::GetStorageObjectByCollectionIdAndKeyIdAsync(std::string collectionId,
                                                          std::string keyId, std::string userId) {
  // The label has to be built before the three strings are moved into the id below; afterwards
  // their contents are unspecified.
  std::string label = "ReadStorage: " + collectionId + "/" + keyId + "/" + userId;
  std::vector<gs::StorageObjectId> ids(1);
  ids[0].Collection = std::move(collectionId);
  ids[0].Key = std::move(keyId);
  ids[0].UserId = std::move(userId);
  // The ids are captured by copy and handed over as they are, which leaves the list whole for a
  // repeated call.
  RequestFunction<std::optional<std::vector<gs::StorageObject>>> call = [ids](Retry retry) {
    auto client = RequireNakamaClient();
    return AsOptional(client->ReadStorageObjectsAsync(RequireNakamaSession(), ids, std::move(retry)));
  };
  std::optional<std::vector<gs::StorageObject>> objects =
      co_await requestExecute().Execute<std::optional<std::vector<gs::StorageObject>>>(
          std::move(call), GetApiConfig(eNetworkApi::ReadStorageObjectsAsync), std::move(label));
  // The answer is passed on unchanged, so a filled optional may hold an empty list. Callers need
  // to check both before taking the first object.
  co_return objects;
}

Task<std::optional<std::vector<gs::StorageObject>>>
NakamaService::GetStorageObjectByCollectionIdAndKeyIdAsync(
    std::vector<std::pair<std::string, std::string>> collectionKeys) {
  // The pairs carry a collection and a key but no user, so the owner in each id is whatever
  // MakeStorageObjectIds puts there. The request itself is left to
  // GetStorageObjectByStorageObjectIds.
  std::vector<gs::StorageObjectId> ids = MakeStorageObjectIds(std::move(collectionKeys));
  std::optional<std::vector<gs::StorageObject>> objects =
      co_await GetStorageObjectByStorageObjectIds(std::move(ids));
  co_return objects;
}

Task<std::optional<std::vector<gs::StorageObject>>>
NakamaService::GetStorageObjectByStorageObjectIds(std::vector<gs::StorageObjectId> storageObjectIds) {
  std::string names;
  for (const auto& id : storageObjectIds) names += id.Collection + "-" + id.Key;
  std::string label = lv::Format("{0}: {1}", "ReadStorage", names);
  // All ids travel in a single request, so they succeed or fail together and there is one answer
  // for the whole list.
  RequestFunction<std::optional<std::vector<gs::StorageObject>>> call =
      [storageObjectIds](Retry retry) {
        auto client = RequireNakamaClient();
        return AsOptional(
            client->ReadStorageObjectsAsync(RequireNakamaSession(), storageObjectIds, std::move(retry)));
      };
  std::optional<std::vector<gs::StorageObject>> objects =
      co_await requestExecute().Execute<std::optional<std::vector<gs::StorageObject>>>(
          std::move(call), GetApiConfig(eNetworkApi::ReadStorageObjectsAsync), std::move(label));
  co_return objects;
}

Task<bool> NakamaService::SaveStorageDataAsync(std::string collectionId, std::string keyId,
                                               std::string value, std::int32_t permissionRead,
                                               std::int32_t permissionWrite) {
  // The client call takes a list, so the one object is wrapped in a list of one. The permission
  // numbers are passed through without a range check.
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = std::move(collectionId);
  writes[0].Key = std::move(keyId);
  writes[0].Value = std::move(value);
  writes[0].PermissionRead = permissionRead;
  writes[0].PermissionWrite = permissionWrite;
  // The write's answer is dropped by Discard, so the caller learns only whether the save
  // succeeded. A repeated call sends the same object again, since the captured list is never moved
  // from.
  RequestFunction<void> call = [writes](Retry retry) {
    auto client = RequireNakamaClient();
    return Discard(client->WriteStorageObjectsAsync(RequireNakamaSession(), writes, std::move(retry)));
  };
  const bool saved = co_await requestExecute().Execute(
      std::move(call), GetApiConfig(eNetworkApi::WriteStorageObjectsAsync), "SaveStorage");
  co_return saved;
}

// ---- users

Task<std::optional<std::vector<gs::User>>> NakamaService::GetUsersById(
    std::vector<std::string> userIds) {
  std::string label = "GetUsersById " + lv::Join(",", userIds);
  // The client call can look users up in three ways. Only the ids are filled in here, and the
  // other two lists stay empty.
  RequestFunction<std::optional<std::vector<gs::User>>> call = [userIds](Retry retry) {
    auto client = RequireNakamaClient();
    std::vector<std::string> noNames;
    std::vector<std::string> noSocialIds;
    return AsOptional(client->GetUsersAsync(RequireNakamaSession(), userIds, std::move(noNames),
                                            std::move(noSocialIds), std::move(retry)));
  };
  std::optional<std::vector<gs::User>> users =
      co_await requestExecute().Execute<std::optional<std::vector<gs::User>>>(
          std::move(call), GetApiConfig(eNetworkApi::GetUsersAsync), std::move(label));
  // A missing answer and an empty one both become nullopt. A filled result therefore holds at
  // least one user, and GetMetadata depends on that when it calls front().
  if (!users || users->empty()) co_return std::nullopt;
  co_return users;
}

Task<std::string> NakamaService::GetMetadata(std::string userId) {
  std::vector<std::string> ids;
  ids.push_back(std::move(userId));
  std::optional<std::vector<gs::User>> users = co_await GetUsersById(std::move(ids));
  // An empty string covers several cases: the request failed, no such user was found, or the
  // user's metadata is itself empty. The caller cannot tell them apart.
  if (!users) co_return std::string();
  co_return std::move(users->front().Metadata);
}

Task<std::vector<std::string>> NakamaService::GetMetadatas(std::vector<std::string> userIds) {
  // The result follows the users in the answer, not the ids asked for. If three ids go in and two
  // users come back, the list has two entries, so positions must not be matched against userIds.
  std::optional<std::vector<gs::User>> users = co_await GetUsersById(std::move(userIds));
  std::vector<std::string> metadatas;
  if (users) {
    for (auto& user : *users) metadatas.push_back(std::move(user.Metadata));
  }
  co_return metadatas;
}

Task<std::string> NakamaService::GetUserIdFromDisplayName(std::string displayName) {
  std::string label = "GetUserByName " + displayName;
  // The name goes into the second list of the user lookup, and the id list stays empty. The
  // one-element list is built inside the function so that the captured name survives a repeated
  // call.
  RequestFunction<std::optional<std::vector<gs::User>>> call = [displayName](Retry retry) {
    auto client = RequireNakamaClient();
    std::vector<std::string> noIds;
    std::vector<std::string> names(1, displayName);
    return AsOptional(
        client->GetUsersAsync(RequireNakamaSession(), std::move(noIds), std::move(names), {}, std::move(retry)));
  };
  std::optional<std::vector<gs::User>> users =
      co_await requestExecute().Execute<std::optional<std::vector<gs::User>>>(
          std::move(call), GetApiConfig(eNetworkApi::GetUsersAsync), std::move(label));
  // Only a single match counts. No answer, zero users, or two and more all give an empty id, so an
  // ambiguous name is never resolved to the first hit.
  if (!users || users->size() != 1) co_return std::string();
  co_return std::move(users->front().Id);
}

// ---- friends

Task<std::vector<gs::Friend>> NakamaService::GetFriendsList(std::int32_t limit,
                                                            std::optional<gs::FriendState> state) {
  std::vector<gs::Friend> gathered;
  std::string cursor;
  std::set<std::string> seen;
  for (;;) {
    // The state filter and the limit stay the same on every page and only the cursor moves on. The
    // limit applies to one page, not to the total that is returned.
    RequestFunction<std::optional<gs::FriendList>> call = [state, limit, cursor](Retry retry) {
      auto client = RequireNakamaClient();
      return AsOptional(
          client->ListFriendsAsync(RequireNakamaSession(), state, limit, cursor, std::move(retry)));
    };
    std::optional<gs::FriendList> page =
        co_await requestExecute().Execute<std::optional<gs::FriendList>>(
            std::move(call), GetApiConfig(eNetworkApi::ListFriendsAsync), "GetFriendsList");
    if (!page) break;  // a failed page gives no cursor
    // A page without friends does not stop the loop as long as it brings a new cursor. If a later
    // page fails, the friends gathered before it are still returned.
    for (auto& entry : page->Friends) gathered.push_back(std::move(entry));
    cursor = std::move(page->Cursor);
    if (cursor.empty() || SeenBefore(seen, cursor)) break;
  }
  co_return gathered;
}

namespace {

// Selects which client call WriteFriend makes; the three calls take the same arguments.
enum class FriendWrite { Add, Delete, Block };

// A coroutine with parameters taken by value, so the id and the retry configuration live in its
// own frame while it is suspended. The lambdas that call it are plain functions returning this
// task, so the task does not depend on their captures staying alive.
Task<void> WriteFriend(FriendWrite kind, std::string userId, Retry retry) {
  auto client = RequireNakamaClient();
  gs::Session session = RequireNakamaSession();
  std::vector<std::string> ids(1, std::move(userId));
  std::vector<std::string> noNames;
  // There is no default case. A new kind added without its own case would fall through the switch
  // and complete normally, and the caller would be told of success although nothing was sent.
  switch (kind) {
    case FriendWrite::Add:
      co_await client->AddFriendsAsync(std::move(session), std::move(ids), std::move(noNames),
                                       std::move(retry));
      break;
    case FriendWrite::Delete:
      co_await client->DeleteFriendsAsync(std::move(session), std::move(ids), std::move(noNames),
                                          std::move(retry));
      break;
    case FriendWrite::Block:
      co_await client->BlockFriendsAsync(std::move(session), std::move(ids), std::move(noNames),
                                         std::move(retry));
      break;
  }
}

}  // namespace

// True means the request went through. The kind given to WriteFriend and the config entry given to
// the executor are chosen separately, so they have to be kept in step, here and in the two methods
// below.
Task<bool> NakamaService::AddFriendByIdAsync(std::string userId) {
  std::string label = "AddFriendByIdAsync " + userId;
  RequestFunction<void> call = [userId](Retry retry) {
    return WriteFriend(FriendWrite::Add, userId, std::move(retry));
  };
  const bool done = co_await requestExecute().Execute(
      std::move(call), GetApiConfig(eNetworkApi::AddFriendsAsync), std::move(label));
  co_return done;
}

Task<bool> NakamaService::RemoveFriendByIdAsync(std::string userId) {
  std::string label = "RemoveFriendByIdAsync " + userId;
  // The id is copied into WriteFriend on each call, so the captured one stays usable for a repeat.
  RequestFunction<void> call = [userId](Retry retry) {
    return WriteFriend(FriendWrite::Delete, userId, std::move(retry));
  };
  const bool done = co_await requestExecute().Execute(
      std::move(call), GetApiConfig(eNetworkApi::DeleteFriendsAsync), std::move(label));
  co_return done;
}

Task<bool> NakamaService::BlockUserByIdAsync(std::string userId) {
  std::string label = "BlockUserByIdAsync " + userId;
  RequestFunction<void> call = [userId](Retry retry) {
    return WriteFriend(FriendWrite::Block, userId, std::move(retry));
  };
  // The kind of error is not passed on: a failed block reaches the caller only as false.
  const bool done = co_await requestExecute().Execute(
      std::move(call), GetApiConfig(eNetworkApi::BlockFriendsAsync), std::move(label));
  co_return done;
}

// ---- groups

Task<std::optional<std::vector<gs::UserGroup>>> NakamaService::GetUserGroupByUserId(
    std::string userId) {
  // Makes one request for up to 100 groups with an empty start cursor and no state filter. There
  // is no loop over further pages.
  RequestFunction<std::optional<gs::UserGroupList>> call = [userId](Retry retry) {
    auto client = RequireNakamaClient();
    return AsOptional(client->ListUserGroupsAsync(RequireNakamaSession(), userId, std::nullopt, 100,
                                                  std::string(), std::move(retry)));
  };
  std::optional<gs::UserGroupList> page =
      co_await requestExecute().Execute<std::optional<gs::UserGroupList>>(
          std::move(call), GetApiConfig(eNetworkApi::ListUserGroupsAsync), "ListGroupByUser");
  // As in GetUsersById, no answer and no groups both give nullopt, so a filled result is never
  // empty.
  if (!page || page->UserGroups.empty()) co_return std::nullopt;
  co_return std::optional<std::vector<gs::UserGroup>>(std::move(page->UserGroups));
}

// Fetches one page and leaves the paging to the caller, who passes the returned cursor into the
// next call. Starting with an empty cursor and getting back "x", the next call passes "x"; an
// empty cursor in the result means there is nothing further to ask for.
Task<std::pair<std::optional<std::vector<gs::Group>>, std::string>> NakamaService::GetUserGroups(
    std::string groupFilter, std::int32_t maxCount, std::string cursor) {
  using Page = std::pair<std::optional<std::vector<gs::Group>>, std::string>;
  RequestFunction<std::optional<gs::GroupList>> call = [groupFilter, maxCount, cursor](Retry retry) {
    auto client = RequireNakamaClient();
    return AsOptional(client->ListGroupsAsync(RequireNakamaSession(), groupFilter, maxCount, cursor,
                                              std::string(), std::nullopt, std::nullopt,
                                              std::move(retry)));
  };
  std::optional<gs::GroupList> page = co_await requestExecute().Execute<std::optional<gs::GroupList>>(
      std::move(call), GetApiConfig(eNetworkApi::ListGroupsAsync), "ListGroups");
  // The cursor is cleared together with the list, so a caller that loops until the cursor is empty
  // also stops after a failed or empty page.
  if (!page || page->Groups.empty()) co_return Page(std::nullopt, std::string());
  co_return Page(std::move(page->Groups), std::move(page->Cursor));
}

// Pages in the same way as GetUserGroups, with the caller carrying the cursor from one call to the
// next. No state filter is passed to the client.
Task<std::pair<std::optional<std::vector<gs::GroupUser>>, std::string>>
NakamaService::GetUserGroupMemberList(std::string groupId, std::int32_t maxCount,
                                      std::string cursor) {
  using Page = std::pair<std::optional<std::vector<gs::GroupUser>>, std::string>;
  RequestFunction<std::optional<gs::GroupUserList>> call = [groupId, maxCount, cursor](Retry retry) {
    auto client = RequireNakamaClient();
    return AsOptional(client->ListGroupUsersAsync(RequireNakamaSession(), groupId, std::nullopt, maxCount,
                                                  cursor, std::move(retry)));
  };
  std::optional<gs::GroupUserList> page =
      co_await requestExecute().Execute<std::optional<gs::GroupUserList>>(
          std::move(call), GetApiConfig(eNetworkApi::ListGroupUsersAsync), "ListGroupMembers");
  if (!page || page->GroupUsers.empty()) co_return Page(std::nullopt, std::string());
  co_return Page(std::move(page->GroupUsers), std::move(page->Cursor));
}

Task<bool> NakamaService::LeaveUserGroup(std::string groupId) {
  // The leave call already gives a Task<void>, so it is returned directly, without Discard.
  RequestFunction<void> call = [groupId](Retry retry) {
    auto client = RequireNakamaClient();
    return client->LeaveGroupAsync(RequireNakamaSession(), groupId, std::move(retry));
  };
  const bool done = co_await requestExecute().Execute(
      std::move(call), GetApiConfig(eNetworkApi::LeaveGroupAsync), "LeaveGroup");
  co_return done;
}

Task<bool> NakamaService::UpdateGroupDetail(gs::Group group, std::string avatarId) {
  // The group is captured whole, and its name, open flag, description and language tag are sent
  // exactly as given. The avatar comes from the separate parameter; any avatar held in the group
  // is not read.
  RequestFunction<void> call = [group, avatarId](Retry retry) {
    auto client = RequireNakamaClient();
    return client->UpdateGroupAsync(RequireNakamaSession(), group.Id, group.Name, group.Open,
                                    group.Description, avatarId, group.LangTag, std::move(retry));
  };
  const bool done = co_await requestExecute().Execute(
      std::move(call), GetApiConfig(eNetworkApi::UpdateGroupAsync), "UpdateGroupData");
  co_return done;
}

}  // namespace Lumaville
