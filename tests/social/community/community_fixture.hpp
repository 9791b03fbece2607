#pragma once
// The community against the embedded world: the chat fixture's signed-in player with the world's
// features, the community's parts installed as the client installs them, the player's Community
// made through them, and helpers that make other players (with names shown to others, saves and
// wallets) and drive their status on sockets of their own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "services/gameserver/local_server.hpp"
#include "social/chat/chat_fixture.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/follow.hpp"
#include "social/community/friend.hpp"
#include "social/community/online_status.hpp"
#include "support/game/test_texts.hpp"

namespace lv::test {

class CommunityFixture : public ChatFixture {
 protected:
  using Sub = Lumaville::CommunitySubtype;
  using Session = services::gameserver::Session;

  CommunityFixture() {
    Lumaville::SocialServices::ResetForTests();
    Lumaville::CommunityParts::Install();
    Lumaville::PlayerSocial::Install();
    // The features reach the chat module through the town, as in the client.
    Lumaville::HandClientTown();
    UseTexts({{"friend_online", "{0} the friend is online"},
              {"clubMember_online", "{0} of the club is online"},
              {"following_online", "{0} whom you follow is online"}});
  }

  void TearDown() override {
    Lumaville::TakeBackClientTown();
    Lumaville::PlayerSocial::ResetForTests();
    Lumaville::SocialServices::ResetForTests();
    ChatFixture::TearDown();
  }

  Lumaville::Community& Community() { return Lumaville::PlayerSocial::Community(); }
  Lumaville::Friend& Friends() { return Lumaville::CommunityParts::Friends(); }
  Lumaville::OnlineStatus& Presence() { return Lumaville::CommunityParts::Presence(); }
  Lumaville::Follow& Following() {
    Lumaville::Follow* follow = Lumaville::CommunityParts::Following();
    if (!follow) throw std::logic_error("the community is not initialised");
    return *follow;
  }

  // A player of the world with its display name, set up as a new account, without a socket.
  Session NewPlayer(const std::string& name, bool withDisplayName = true) {
    Session other = server.AuthenticateCustom("custom-" + name, name, true, {});
    world->SetUpAccount(other.UserId);
    if (withDisplayName) {
      services::gameserver::AccountUpdate update;
      update.DisplayName = name;
      server.AdminUpdateAccount(other.UserId, update);
    }
    return other;
  }
  void BeFriends(const Session& a, const Session& b) {
    server.AddFriends(a, {b.UserId}, {});
    server.AddFriends(b, {a.UserId}, {});
  }
  // The player's profile and level as the world keeps them (others read them as metadata).
  void SetRecord(const std::string& userId, const boost::json::object& profile, std::int64_t level) {
    Lumaville::Server::PlayerRecords records(server);
    boost::json::object info = records.Read(userId);
    boost::json::object& own = info["profile"].as_object();
    for (const auto& member : profile) own[member.key()] = member.value();
    info["baseLevel"] = boost::json::object{{"level", level}, {"exp", 0}};
    records.Write(userId, info);
  }
  void SetWallet(const std::string& userId, std::int64_t mint, std::int64_t moon) {
    Lumaville::Server::PlayerRecords(server).WriteWallet(userId,
                                                         boost::json::object{{"currency01", mint}, {"currency02", moon}});
  }
  // The player's save object as its own client writes it (public read).
  void WriteSave(const std::string& userId, const std::string& lastPlayed) {
    std::vector<services::gameserver::StorageObjectWrite> writes(1);
    writes[0].Collection = "game";
    writes[0].Key = "game";
    writes[0].Value = R"({"playedTimeInSeconds":10,"lastPlayedTimeUpdate":")" + lastPlayed + R"("})";
    writes[0].PermissionRead = 2;
    writes[0].PermissionWrite = 1;
    server.AdminWriteStorage(userId, writes);
  }
  // The world's follow relation of a player (as the seeds write it).
  void SetFollowings(const std::string& followerId, const std::vector<std::string>& followedIds) {
    Lumaville::Server::SetFollowings(*world, followerId, followedIds);
  }

  // Another player on a socket of its own, with its status set when one is given.
  OtherPlayer& Online(const Session& other, std::optional<std::string> status) {
    OtherPlayer player;
    player.session = other;
    player.socket = client->NewSocket(true);
    Await(player.socket->ConnectAsync(other));
    if (status) Await(player.socket->UpdateStatusAsync(status));
    Tick();
    others.push_back(std::move(player));
    return others.back();
  }

  // The system lines the chat panel received.
  std::vector<std::string> SystemLines() const {
    std::vector<std::string> lines;
    for (const auto& content : recorder.panel) {
      if (content.SenderId == "system") lines.push_back(content.Message);
    }
    return lines;
  }
};

}  // namespace lv::test
