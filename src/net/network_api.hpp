#pragma once
// eNetworkApi: the number of every request the client makes to the game server (remote procedures
// from 1000, client operations from 2000, developer commands from 9000), with its name table for
// logs and JSON (written as numbers).
#include <cstdint>

#include "base/json/json.hpp"
#include "protocol/procedures.hpp"

// The members that are not procedures of the world, with their numbers; the procedures' members
// (from 1001) are the entries of protocol/procedures.hpp. The enum and its description are both
// made from these lists (one description list takes at most 52 members, this enum has 197).
// clang-format off
#define LUMAVILLE_NETWORK_API_FIRST_MEMBERS(X) \
  X(None, 0) \
  X(AddressableDownload, 1) \
  X(FetchFirebaseRemoteConfig, 2) \
  X(Rpc, 1000)
#define LUMAVILLE_NETWORK_API_LAST_MEMBERS(X) \
  X(Nakama, 2000) \
  X(AuthenticateCustomAsync, 2001) \
  X(LinkCustomAsync, 2002) \
  X(SessionLogoutAsync, 2003) \
  X(UpdateGroupAsync, 2004) \
  X(LeaveGroupAsync, 2005) \
  X(ListGroupUsersAsync, 2006) \
  X(ListGroupsAsync, 2007) \
  X(ListUserGroupsAsync, 2008) \
  X(GetUsersAsync, 2009) \
  X(BlockFriendsAsync, 2010) \
  X(DeleteFriendsAsync, 2011) \
  X(AddFriendsAsync, 2012) \
  X(GetAccountAsync, 2013) \
  X(UpdateAccountAsync, 2014) \
  X(ListUsersStorageObjectsAsync, 2015) \
  X(ListStorageObjectsAsync, 2016) \
  X(ReadStorageObjectsAsync, 2017) \
  X(WriteStorageObjectsAsync, 2018) \
  X(ListChannelMessagesAsync, 2019) \
  X(ConnectAsync, 2020) \
  X(CloseAsync, 2021) \
  X(SocketError, 2022) \
  X(WriteChatMessageAsync, 2023) \
  X(ListFriendsAsync, 2024) \
  X(JoinChat, 2025) \
  X(LeaveChatAsync, 2026) \
  X(JoinMatch, 2027) \
  X(LeaveMatchAsync, 2028) \
  X(FollowUserAsync, 2029) \
  X(UnfollowUserAsync, 2030) \
  X(Cheat, 9000) \
  X(RpcCheatAddCurrency, 9001) \
  X(RpcCheatAddItem, 9002) \
  X(RpcCheatSendMail, 9003) \
  X(RpcCheatBlukSendMail, 9004) \
  X(RpcCheatSetLevel, 9005) \
  X(RpcCheatSetPlayerInfo, 9006) \
  X(RpcCheatPatchPlayerInfo, 9007) \
  X(RpcCheatDeleteRedeemed, 9008) \
  X(RpcGMSoftBan, 9009) \
  X(RpcSystemGetCommonStorage, 9010) \
  X(RpcClubGmAdvancedCraftSet, 9011) \
  X(RpcClubGmAdvancedCraftFinish, 9012)
// clang-format on

namespace Lumaville {

#define LUMAVILLE_NETWORK_API_ENUMERATOR(name, number) name = number,
#define LUMAVILLE_NETWORK_API_PROCEDURE(name, number, ...) name = number,
enum class eNetworkApi : std::int32_t {
  LUMAVILLE_NETWORK_API_FIRST_MEMBERS(LUMAVILLE_NETWORK_API_ENUMERATOR)
  LUMAVILLE_PROCEDURES(LUMAVILLE_NETWORK_API_PROCEDURE)
  LUMAVILLE_NETWORK_API_LAST_MEMBERS(LUMAVILLE_NETWORK_API_ENUMERATOR)
};
#undef LUMAVILLE_NETWORK_API_PROCEDURE
#undef LUMAVILLE_NETWORK_API_ENUMERATOR

#define LUMAVILLE_NETWORK_API_ENTRY(name, number) BOOST_DESCRIBE_ENUM_ENTRY(eNetworkApi, name)
#define LUMAVILLE_NETWORK_API_PROCEDURE_ENTRY(name, number, ...) BOOST_DESCRIBE_ENUM_ENTRY(eNetworkApi, name)
BOOST_DESCRIBE_ENUM_BEGIN(eNetworkApi)
LUMAVILLE_NETWORK_API_FIRST_MEMBERS(LUMAVILLE_NETWORK_API_ENTRY)
LUMAVILLE_PROCEDURES(LUMAVILLE_NETWORK_API_PROCEDURE_ENTRY)
LUMAVILLE_NETWORK_API_LAST_MEMBERS(LUMAVILLE_NETWORK_API_ENTRY)
BOOST_DESCRIBE_ENUM_END(eNetworkApi)
#undef LUMAVILLE_NETWORK_API_PROCEDURE_ENTRY
#undef LUMAVILLE_NETWORK_API_ENTRY
static_assert(::boost::describe::has_describe_enumerators<eNetworkApi>::value);
LV_JSON_DETAIL_HOOKS(eNetworkApi, )

}  // namespace Lumaville
