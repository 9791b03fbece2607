#pragma once
// A game server with the shipped master data and the world's features installed, a clock the test
// sets, and the calls two players make to it through the server's own API.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/game/world_groups.hpp"

namespace Lumaville::Server::test {

namespace gs = lv::services::gameserver;

// A reply envelope as the client reads it.
struct Reply {
  bool ok = false;
  std::int64_t code = -1;
  std::string message;
  boost::json::value data;
};

inline Reply ReadReply(const std::string& text) {
  const boost::json::object envelope = boost::json::parse(text).as_object();
  Reply reply;
  reply.ok = envelope.at("ok").as_bool();
  reply.code = envelope.at("code").as_int64();
  reply.message = std::string(envelope.at("message").as_string());
  reply.data = envelope.at("data");
  return reply;
}

using lv::test::WorldGroup;

class WorldFixture : public ::testing::Test {
 protected:
  // 2026-12-27 12:00:00 +07:00.
  static constexpr std::int64_t kNoon = 1'798'347'600;

  WorldFixture() {
    server.SetClock([this] { return clock; });
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()));
    AddFeatures(*world);
    world->Install();
  }

  gs::Session SignIn(const std::string& customId) {
    return server.AuthenticateCustom(customId, std::nullopt, true, {});
  }

  Reply Call(const gs::Session& session, const std::string& name, const std::string& payload = "") {
    return ReadReply(server.CallRpc(session, name, payload).Payload);
  }

  boost::json::object PlayerInfo(const std::string& userId) { return PlayerRecords(server).Read(userId); }
  boost::json::object Wallet(const std::string& userId) { return PlayerRecords(server).Wallet(userId); }
  boost::json::object Metadata(const std::string& userId) {
    return boost::json::parse(server.AdminGetAccount(userId)->User.Metadata).as_object();
  }
  std::vector<std::string> MailKeys(const std::string& userId) {
    std::vector<std::string> keys;
    for (const gs::StorageObject& mail : server.AdminListStorage("Mails", userId, 100, "").Objects) {
      keys.push_back(mail.Key);
    }
    return keys;
  }
  // Everything the world keeps of the players: to show that a refused request changed nothing.
  std::string Snapshot(const std::vector<std::string>& userIds) {
    std::string text;
    for (const std::string& id : userIds) {
      text += boost::json::serialize(PlayerInfo(id)) + server.AdminGetAccount(id)->Wallet +
              server.AdminGetAccount(id)->User.Metadata;
      for (const std::string& key : MailKeys(id)) text += key;
    }
    return text;
  }

  std::int64_t clock = kNoon;
  gs::LocalServer server;
  std::unique_ptr<World> world;  // after the server: it leaves the server first
};

// One player, alice, at noon: her record and wallet changed in place.
class OnePlayerWorld : public WorldFixture {
 protected:
  OnePlayerWorld() : alice(SignIn("alice-000001")) { clock = kNoon; }
  void Change(const std::function<void(boost::json::object&)>& change) {
    PlayerRecords records(server);
    boost::json::object info = records.Read(alice.UserId);
    change(info);
    records.Write(alice.UserId, info);
  }
  void Hold(const std::string& itemId, std::int64_t amount, boost::json::object extra = {}) {
    Change([&](boost::json::object& info) {
      extra["amount"] = amount;
      ObjectMember(info, "items")[itemId] = std::move(extra);
    });
  }
  void Fund(const std::string& currency, std::int64_t amount) {
    PlayerRecords records(server);
    boost::json::object wallet = records.Wallet(alice.UserId);
    wallet[currency] = amount;
    records.WriteWallet(alice.UserId, wallet);
  }

  gs::Session alice;
};

}  // namespace Lumaville::Server::test
