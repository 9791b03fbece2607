// The voice channels of a world on several processes: a channel is one channel across them. A join
// on one process answers the members of every process and is heard by the connections of every
// process with a member in the channel, as its leave and its connection's end are; an account is
// held by one player across them; a process that missed a change learns the other's whole part at
// its renewal, and the members of a process whose lease lapsed leave. What another process sends
// that does not read, or names a connection that is not its own, changes nothing. Two hubs in one
// test, their messages carried at once by a small bus.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/voice/local_voice_server.hpp"
#include "services/voice/voice_channels.hpp"

namespace lv::services::voice::peers {
namespace {

constexpr const char* kPeersKey = "Qw82Er19Ty30Ui47Op56As65Df74Gh83";

VoiceOptions Settings() {
  VoiceOptions options;
  options.server = "https://voice.lumaville.test/api/issuer-1";
  options.domain = "voice.lumaville";
  options.issuer = "issuer-1";
  options.key = kPeersKey;
  return options;
}

AccountId Account(const std::string& name) { return AccountId{"issuer-1", name, "voice.lumaville", name, "local"}; }

std::string JoinToken(const std::string& name, const std::string& channel) {
  const std::int64_t later =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
      60;
  return SignToken("join", Account(name).UniqueName(), channel, later, kPeersKey);
}

std::vector<std::string> Names(const std::vector<AccountId>& accounts) {
  std::vector<std::string> names;
  for (const AccountId& account : accounts) names.push_back(account.name);
  return names;
}

// A member of another process as its messages name it.
std::string PeerMember(const std::string& sid, const std::string& user, const std::string& name,
                       const std::string& channel = "lobby") {
  return R"({"sid":")" + sid + R"(","user_id":")" + user + R"(","channel":")" + channel +
         R"(","account":{"issuer":"issuer-1","name":")" + name + R"(","domain":"voice.lumaville","display_name":")" +
         name + R"(","environment_id":"local"}})";
}

class VoicePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    Link(first, "alpha");
    Link(second, "beta");
  }
  void TearDown() override {
    for (VoiceChannelHub* hub : {&first, &second}) hub->SetPeers("", nullptr, nullptr);
  }

  // What the hub publishes reaches the other (unless one of them is down); a node is alive until
  // it goes down.
  void Link(VoiceChannelHub& hub, const std::string& node) {
    nodes[&hub] = node;
    VoiceChannelHub& peer = &hub == &first ? second : first;
    hub.SetPeers(
        node,
        [this, &hub, &peer](const std::string& subject, const std::string& body) {
          EXPECT_EQ(subject, VoiceChannelHub::kPeerVoice);
          if (down.count(&hub) || down.count(&peer) || deaf.count(&peer)) return;
          peer.FromPeer(body);
        },
        [this](const std::string& other) {
          for (const auto& [hub, name] : nodes) {
            if (name == other) return !down.count(hub);
          }
          return false;
        });
  }

  // Opens a connection of the user on the hub, whose pushes are heard as "+name@channel".
  void Open(VoiceChannelHub& hub, const std::string& sid, const std::string& user) {
    hub.Open(sid, user, [this, sid](const VoiceMemberEvent& event) {
      heard[sid].push_back((event.joined ? "+" : "-") + event.account.name + "@" + event.channel);
    });
  }
  std::vector<AccountId> Join(VoiceChannelHub& hub, const std::string& sid, const std::string& name,
                              const std::string& channel = "lobby") {
    return hub.Join(sid, Account(name), channel, JoinToken(name, channel));
  }
  static std::vector<std::string> Members(const VoiceChannelHub& hub, const std::string& channel = "lobby") {
    std::vector<std::string> names;
    for (const std::string& key : hub.MembersOf(channel)) names.push_back(key.substr(9, key.find('.', 9) - 9));
    return names;
  }
  std::vector<std::string> Take(const std::string& sid) { return std::exchange(heard[sid], {}); }

  LocalVoiceServer firstServer{Settings()};
  LocalVoiceServer secondServer{Settings()};
  VoiceChannelHub first{firstServer};
  VoiceChannelHub second{secondServer};
  std::map<const VoiceChannelHub*, std::string> nodes;
  std::set<const VoiceChannelHub*> down;  // gone: nothing crosses, its lease lapsed
  std::set<const VoiceChannelHub*> deaf;  // hears nothing of the other, yet alive
  std::map<std::string, std::vector<std::string>> heard;
};

TEST_F(VoicePeers, AJoinLeaveAndClosedConnectionOnOneProcessAreHeardOnTheOther) {
  Open(first, "s-alice", "u-alice");
  Open(first, "s-carol", "u-carol");
  Open(second, "s-bob", "u-bob");
  EXPECT_TRUE(Join(first, "s-alice", "alice").empty());
  EXPECT_EQ(Names(Join(second, "s-bob", "bob")), (std::vector<std::string>{"alice"}));
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"+bob@lobby"}));
  EXPECT_EQ(Names(Join(first, "s-carol", "carol")), (std::vector<std::string>{"alice", "bob"}));
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"+carol@lobby"}));
  EXPECT_EQ(Take("s-bob"), (std::vector<std::string>{"+carol@lobby"}));
  for (const VoiceChannelHub* hub : {&first, &second}) {
    EXPECT_EQ(Members(*hub), (std::vector<std::string>{"alice", "bob", "carol"}));
  }
  // Another channel of the same process's member is not the lobby's business.
  Join(second, "s-bob", "bob", "hall");
  EXPECT_TRUE(Take("s-alice").empty());

  second.Leave("s-bob", Account("bob").UniqueName(), "lobby");
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"-bob@lobby"}));
  EXPECT_EQ(Take("s-carol"), (std::vector<std::string>{"-bob@lobby"}));
  Join(second, "s-bob", "bob");
  Take("s-alice");
  Take("s-carol");
  first.Close("s-carol");
  EXPECT_EQ(Take("s-bob"), (std::vector<std::string>{"-carol@lobby"}));
  second.Close("s-bob");
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"-carol@lobby", "-bob@lobby"}));
  EXPECT_EQ(Members(first), (std::vector<std::string>{"alice"}));
  EXPECT_TRUE(Members(first, "hall").empty());
  EXPECT_EQ(Members(second), (std::vector<std::string>{"alice"}));
}

// A process that heard nothing of the other learns its whole part at the renewal, also that a
// member went; a process whose lease lapsed has its members leave; the same part again tells
// nobody anything.
TEST_F(VoicePeers, ARenewalTellsTheWholePartAndAGoneProcessesMembersLeave) {
  deaf.insert(&second);
  Open(first, "s-alice", "u-alice");
  Open(first, "s-carol", "u-carol");
  Open(second, "s-bob", "u-bob");
  Join(first, "s-alice", "alice");
  Join(first, "s-carol", "carol");
  EXPECT_TRUE(Join(second, "s-bob", "bob").empty()) << "the second heard nothing yet";
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"+carol@lobby", "+bob@lobby"}));
  first.Close("s-carol");
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"-carol@lobby"}));
  EXPECT_EQ(Members(second), (std::vector<std::string>{"bob"}));
  deaf.clear();
  first.KeepPeers();
  EXPECT_EQ(Take("s-bob"), (std::vector<std::string>{"+alice@lobby"}));
  EXPECT_EQ(Members(second), (std::vector<std::string>{"bob", "alice"}));
  first.KeepPeers();
  second.KeepPeers();
  EXPECT_TRUE(Take("s-bob").empty());
  EXPECT_TRUE(Take("s-alice").empty());

  // What the second shows is its whole part: a member it no longer shows leaves.
  deaf.insert(&first);
  second.Close("s-bob");
  deaf.clear();
  EXPECT_EQ(Members(first), (std::vector<std::string>{"alice", "bob"}));
  second.KeepPeers();
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"-bob@lobby"}));

  Open(second, "s-bob-2", "u-bob");
  Join(second, "s-bob-2", "bob");
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"+bob@lobby"}));
  first.KeepPeers();  // the second lives on: nothing changes
  EXPECT_TRUE(Take("s-alice").empty());
  down.insert(&second);
  first.KeepPeers();
  EXPECT_EQ(Take("s-alice"), (std::vector<std::string>{"-bob@lobby"}));
  EXPECT_EQ(Members(first), (std::vector<std::string>{"alice"}));
}

// The first user to join as an account holds it on every process, also after leaving, and on a
// process that learns of it at the renewal; its own second connection elsewhere takes the
// member's place; a process that lapsed lets its holds go.
TEST_F(VoicePeers, AnAccountIsHeldByOnePlayerAcrossTheProcesses) {
  Open(first, "s-alice", "u-alice");
  Open(second, "s-mallory", "u-mallory");
  Join(first, "s-alice", "alice");
  EXPECT_THROW(Join(second, "s-mallory", "alice"), VoiceError);
  EXPECT_THROW(second.Leave("s-mallory", Account("alice").UniqueName(), "lobby"), VoiceError);
  first.Leave("s-alice", Account("alice").UniqueName(), "lobby");
  EXPECT_THROW(Join(second, "s-mallory", "alice", "hall"), VoiceError) << "held after leaving";

  // A process linked later learns the hold at the renewal.
  LocalVoiceServer thirdServer{Settings()};
  VoiceChannelHub third{thirdServer};
  third.SetPeers(
      "gamma", [](const std::string&, const std::string&) {}, [](const std::string&) { return true; });
  first.SetPeers(
      "alpha", [&third](const std::string&, const std::string& body) { third.FromPeer(body); },
      [](const std::string&) { return true; });
  Open(third, "s-eve", "u-eve");
  first.KeepPeers();
  EXPECT_THROW(Join(third, "s-eve", "alice"), VoiceError);

  // Her own connection on another process takes her member's place there and here.
  Link(first, "alpha");
  Join(first, "s-alice", "alice");
  Open(second, "s-alice-2", "u-alice");
  EXPECT_TRUE(Join(second, "s-alice-2", "alice").empty());
  EXPECT_EQ(Members(first), (std::vector<std::string>{"alice"}));
  first.Close("s-alice");
  EXPECT_EQ(Members(second), (std::vector<std::string>{"alice"})) << "the older connection's end takes nothing";

  // A hold another process tells for an account held here by another player is left out.
  Open(second, "s-dave", "u-dave");
  Join(second, "s-dave", "dave");
  second.FromPeer(R"({"node":"alpha","joins":[)" + PeerMember("s-fake", "u-mallory", "dave") + R"(],"leaves":[]})");
  EXPECT_EQ(Members(second), (std::vector<std::string>{"alice", "dave"}));
  EXPECT_TRUE(Take("s-dave").empty());

  // A gone process's holds go with it.
  Open(first, "s-frank", "u-frank");
  Join(first, "s-frank", "frank");
  EXPECT_THROW(Join(second, "s-mallory", "frank"), VoiceError);
  down.insert(&first);
  second.KeepPeers();
  EXPECT_NO_THROW(Join(second, "s-mallory", "frank"));
  third.SetPeers("", nullptr, nullptr);
}

TEST_F(VoicePeers, WhatDoesNotReadOrIsNotTheSendersChangesNothing) {
  Open(first, "s-alice", "u-alice");
  Open(second, "s-bob", "u-bob");
  Join(first, "s-alice", "alice");
  Join(second, "s-bob", "bob");
  Take("s-alice");
  const std::string good = PeerMember("s-zed", "u-zed", "zed");
  const std::string cases[] = {
      "",
      "[1]",
      R"({"node":"alpha"})",
      R"({"node":"al/pha","joins":[)" + good + R"(],"leaves":[]})",
      R"({"node":"alpha","joins":[)" + good + "]}",
      R"({"node":"alpha","joins":[{"sid":"s-zed","user_id":"u-zed","channel":"lobby"}],"leaves":[]})",
      R"({"node":"alpha","joins":[)" + PeerMember("s-zed", "", "zed") + R"(],"leaves":[]})",
      R"({"node":"alpha","joins":[)" + PeerMember("s-zed", "u-zed", "zed", "") + R"(],"leaves":[]})",
      R"({"node":"alpha","members":[)" + good + "]}",
      R"({"node":"alpha","members":[)" + good + R"(],"holds":[{"account_key":"k"}]})",
      // bob's connection is the second's own: no other process speaks for it, not even with a
      // good member beside it
      R"({"node":"alpha","joins":[)" + good + "," + PeerMember("s-bob", "u-bob", "bob", "hall") + R"(],"leaves":[]})",
      R"({"node":"alpha","joins":[],"leaves":[)" + PeerMember("s-bob", "u-bob", "bob") + "]}",
      // alice's stands here for the first, not for a third
      R"({"node":"gamma","joins":[],"leaves":[)" + PeerMember("s-alice", "u-alice", "alice") + "]}",
      R"({"node":"gamma","members":[)" + good + "," + PeerMember("s-alice", "u-alice", "alice") + R"(],"holds":[]})",
      // the second's own node: a process does not hear itself
      R"({"node":"beta","joins":[)" + good + R"(],"leaves":[]})",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE(body);
    second.FromPeer(body);
    EXPECT_EQ(Members(second), (std::vector<std::string>{"alice", "bob"}));
    EXPECT_TRUE(Take("s-bob").empty());
  }
  EXPECT_TRUE(Members(second, "hall").empty());
  // The first's member is still its own: its leave is heard.
  first.Close("s-alice");
  EXPECT_EQ(Take("s-bob"), (std::vector<std::string>{"-alice@lobby"}));
}

// A hub that is not linked to any other process publishes nothing and takes nothing.
TEST(VoiceAlone, AHubWithoutPeersTakesNothingFromOthers) {
  LocalVoiceServer server{Settings()};
  VoiceChannelHub hub{server};
  std::vector<std::string> heard;
  hub.Open("s-bob", "u-bob", [&heard](const VoiceMemberEvent& event) { heard.push_back(event.account.name); });
  hub.Join("s-bob", Account("bob"), "lobby", JoinToken("bob", "lobby"));
  hub.FromPeer(R"({"node":"alpha","joins":[)" + PeerMember("s-zed", "u-zed", "zed") + R"(],"leaves":[]})");
  hub.KeepPeers();
  EXPECT_EQ(hub.MembersOf("lobby"), (std::vector<std::string>{Account("bob").UniqueName()}));
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace lv::services::voice::peers
