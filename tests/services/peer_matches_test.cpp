// The matches of a world on several processes: a match named by its label runs on the process that
// claimed it in the directory; a player whose socket is on another process joins it there, its
// joins, leaves and messages forwarded to the holder and the holder's pushes back; a process whose
// lease lapsed loses its matches and its players in the others' matches. Two servers in one test,
// their traffic carried at once by a small bus, the directory a map.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "server/match_inbox.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_store.hpp"

namespace {

using namespace lv::services::gameserver;
using Inbox = Lumaville::Server::test::MatchInbox;

// Answers a request (type 1) with "<op>:<payload>" to its sender, tells every presence of a join,
// and refuses a join whose metadata says "deny".
class EchoHandler final : public MatchHandler {
 public:
  void Joined(MatchDispatcher& d, const UserPresence& p) override { d.BroadcastMessage(7, "joined:" + p.Username); }
  void Received(MatchDispatcher& d, const UserPresence& sender, std::int64_t opCode,
                const std::string& state) override {
    d.BroadcastMessage(2000 + opCode % 1000, "answer:" + state, {sender});
  }
  std::optional<std::string> JoinAttempt(MatchDispatcher&, const UserPresence&,
                                         const std::map<std::string, std::string>& metadata) override {
    const auto deny = metadata.find("deny");
    if (deny != metadata.end()) return deny->second;
    return std::nullopt;
  }
};

// The directory: a name held by one holder; a lapse takes what a holder held.
struct Directory {
  std::mutex mutex;
  std::map<std::string, std::string> held;

  LocalServer::MatchDirectory Functions() {
    LocalServer::MatchDirectory d;
    d.claim = [this](const std::string& name, const std::string& holder) {
      std::lock_guard lock(mutex);
      return held.emplace(name, holder).first->second;
    };
    d.holderOf = [this](const std::string& name) -> std::optional<std::string> {
      std::lock_guard lock(mutex);
      const auto it = held.find(name);
      if (it == held.end()) return std::nullopt;
      return it->second;
    };
    d.renew = [this](const std::string& name, const std::string& holder) {
      std::lock_guard lock(mutex);
      const auto it = held.find(name);
      return it != held.end() && it->second == holder;
    };
    d.release = [this](const std::string& name, const std::string& holder) {
      std::lock_guard lock(mutex);
      const auto it = held.find(name);
      if (it != held.end() && it->second == holder) held.erase(it);
    };
    return d;
  }
  // The leases of the node (its own and its matches') lapse.
  void Lapse(const std::string& node) {
    std::lock_guard lock(mutex);
    for (auto it = held.begin(); it != held.end();) {
      const bool its = it->first == LocalServer::NodeLeaseName(node) ||
                       (it->second.size() > node.size() && it->second.ends_with("." + node));
      it = its ? held.erase(it) : std::next(it);
    }
  }
};

class PeerMatches : public ::testing::Test {
 protected:
  void SetUp() override {
    for (LocalServer* server : {&first, &second}) {
      server->RegisterMatchHandler(
          "echo", [](const std::map<std::string, std::string>&) { return std::make_unique<EchoHandler>(); });
    }
    Link(first, "alpha");
    Link(second, "beta");
  }
  void TearDown() override {
    for (LocalServer* server : {&first, &second}) server->SetPeerPublish(nullptr);
  }

  // Links the server to the bus as the node: what it publishes reaches the other server (unless
  // one of them is down) and the requests for the other's node are answered by it.
  void Link(LocalServer& server, const std::string& node) {
    nodes[&server] = node;
    LocalServer& peer = &server == &first ? second : first;
    server.SetPeerPublish([this, &server, &peer](const std::string& subject, const std::string& body) {
      {
        std::lock_guard lock(busMutex);
        published.push_back(subject);
        if (down.count(&server) || down.count(&peer)) return;
      }
      peer.FromPeer(subject, body);
    });
    server.SetMatchHome(node, directory.Functions(),
                        [this, &server, &peer](const std::string& subject, const std::string& body) {
                          {
                            std::lock_guard lock(busMutex);
                            ++requests;
                            if (down.count(&server) || down.count(&peer)) throw std::runtime_error("no responders");
                          }
                          if (subject != LocalServer::kPeerMatchJoin + nodes.at(&peer))
                            throw std::runtime_error("no responders");
                          return peer.AnswerPeer(subject, body);
                        });
    server.KeepMatchLeases();
  }

  // Records whether the server let the connection go.
  struct ClosingInbox : Inbox {
    void Deliver(RealtimeEvent event) override {
      if (std::holds_alternative<SocketClosedByServer>(event)) closed = true;
      Inbox::Deliver(std::move(event));
    }
    std::atomic<bool> closed{false};
  };
  static bool Closed(Inbox& inbox) { return static_cast<ClosingInbox&>(inbox).closed; }
  // A player signed in on the server with a connection there.
  struct Player {
    Session session;
    std::shared_ptr<Inbox> inbox = std::make_shared<ClosingInbox>();
    UserPresence self;
  };
  Player Connect(LocalServer& server, const std::string& name) {
    Player p;
    p.session = server.AuthenticateCustom("custom-" + name, name, true, {});
    p.self = server.SocketConnect(p.session, true, "en", p.inbox);
    return p;
  }

  // ann of the first and bob of the second in the town the first holds; its id.
  std::string BothInTown(const Player& ann, const Player& bob) {
    const std::string town = first.NamedAuthoritativeMatch("echo", kTown);
    first.SocketJoinMatch(ann.self.SessionId, town, {});
    second.SocketJoinMatch(bob.self.SessionId, town, {});
    return town;
  }
  // The code of the refusal the call throws (Ok: none).
  template <class Call>
  static GrpcCode RefusalOf(Call&& call) {
    try {
      call();
    } catch (const ApiResponseException& e) {
      return static_cast<GrpcCode>(e.GrpcStatusCode());
    }
    return GrpcCode::Ok;
  }

  // The process goes down: nothing crosses to or from it and its leases lapse.
  void Down(LocalServer& server) {
    {
      std::lock_guard lock(busMutex);
      down.insert(&server);
    }
    directory.Lapse(nodes.at(&server));
  }

  static std::vector<std::string> Payloads(Inbox& inbox) {
    std::lock_guard lock(inbox.mutex);
    std::vector<std::string> out;
    for (const auto& s : inbox.states) out.push_back(s.State);
    return out;
  }
  static std::size_t PresenceEvents(Inbox& inbox) {
    std::lock_guard lock(inbox.mutex);
    return inbox.presences.size();
  }

  std::size_t Population(LocalServer& server, const Session& session, const std::string& matchId) {
    for (const IApiMatch& m :
         server.ListMatches(session, std::nullopt, std::nullopt, 100, true, std::nullopt).Matches) {
      if (m.MatchId == matchId) return static_cast<std::size_t>(m.Size);
    }
    return 0;
  }

  static constexpr const char* kTown = R"({"segment":"System","zoneId":"town","channel":1})";
  Directory directory;
  LocalServer first;
  LocalServer second;
  std::map<const LocalServer*, std::string> nodes;
  std::mutex busMutex;
  std::set<const LocalServer*> down;
  std::vector<std::string> published;
  int requests = 0;
};

TEST_F(PeerMatches, TwoPlayersOnTwoProcessesMeetInTheMatchItsHolderRuns) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  const std::string town = first.NamedAuthoritativeMatch("echo", kTown);
  EXPECT_TRUE(town.ends_with(".alpha")) << town;
  // The other process finds the name claimed: the same match, and none made there.
  EXPECT_EQ(second.NamedAuthoritativeMatch("echo", kTown), town);
  EXPECT_TRUE(second.MatchIds().empty());
  EXPECT_EQ(first.NamedAuthoritativeMatch("echo", kTown), town);
  EXPECT_EQ(first.MatchIds().size(), 1u);

  first.SocketJoinMatch(ann.self.SessionId, town, {});
  const IMatch joined = second.SocketJoinMatch(bob.self.SessionId, town, {});
  EXPECT_EQ(joined.Id, town);
  EXPECT_TRUE(joined.Authoritative);
  EXPECT_EQ(joined.Label, kTown);
  EXPECT_EQ(joined.Self.SessionId, bob.self.SessionId);
  ASSERT_EQ(joined.Presences.size(), 1u);
  EXPECT_EQ(joined.Presences[0].UserId, ann.session.UserId);
  EXPECT_EQ(Population(first, ann.session, town), 2u);
  // Each hears the holder's push of the other's join; ann the presence of bob.
  EXPECT_EQ(Payloads(*ann.inbox), (std::vector<std::string>{"joined:ann", "joined:bob"}));
  EXPECT_EQ(Payloads(*bob.inbox), (std::vector<std::string>{"joined:bob"}));
  {
    std::lock_guard lock(ann.inbox->mutex);
    ASSERT_EQ(ann.inbox->presences.size(), 1u);
    ASSERT_EQ(ann.inbox->presences[0].Joins.size(), 1u);
    EXPECT_EQ(ann.inbox->presences[0].Joins[0].SessionId, bob.self.SessionId);
  }
  ann.inbox->Clear();
  bob.inbox->Clear();

  // Client to client both ways, with the sender; bytes that are not text cross as they are.
  const std::string bytes("\x00\xff move \x80", 9);
  second.SocketSendMatchState(bob.self.SessionId, town, 15, bytes, {});
  first.SocketSendMatchState(ann.self.SessionId, town, 16, "wave", {bob.self});
  {
    std::lock_guard lock(ann.inbox->mutex);
    ASSERT_EQ(ann.inbox->states.size(), 1u);
    EXPECT_EQ(ann.inbox->states[0].State, bytes);
    ASSERT_TRUE(ann.inbox->states[0].UserPresence);
    EXPECT_EQ(ann.inbox->states[0].UserPresence->SessionId, bob.self.SessionId);
  }
  {
    std::lock_guard lock(bob.inbox->mutex);
    ASSERT_EQ(bob.inbox->states.size(), 2u);
    EXPECT_EQ(bob.inbox->states[0].State, bytes);  // the sender hears its own
    EXPECT_EQ(bob.inbox->states[1].State, "wave");
    EXPECT_EQ(bob.inbox->states[1].OpCode, 16);
    ASSERT_TRUE(bob.inbox->states[1].UserPresence);
    EXPECT_EQ(bob.inbox->states[1].UserPresence->UserId, ann.session.UserId);
  }
  ann.inbox->Clear();
  bob.inbox->Clear();

  // A request of the player elsewhere is answered by the holder's handler, to it alone.
  second.SocketSendMatchState(bob.self.SessionId, town, 1004, "hi", {});
  EXPECT_EQ(Payloads(*bob.inbox), std::vector<std::string>{"answer:hi"});
  EXPECT_TRUE(Payloads(*ann.inbox).empty());

  // Its leave reaches the holder: ann sees it, the match has one presence.
  second.SocketLeaveMatch(bob.self.SessionId, town);
  EXPECT_EQ(Population(first, ann.session, town), 1u);
  {
    std::lock_guard lock(ann.inbox->mutex);
    ASSERT_EQ(ann.inbox->presences.size(), 1u);
    ASSERT_EQ(ann.inbox->presences[0].Leaves.size(), 1u);
    EXPECT_EQ(ann.inbox->presences[0].Leaves[0].SessionId, bob.self.SessionId);
  }
  EXPECT_EQ(RefusalOf([&] { second.SocketSendMatchState(bob.self.SessionId, town, 15, "after", {}); }),
            GrpcCode::NotFound);
}

TEST_F(PeerMatches, ADisconnectElsewhereLeavesTheMatchAndARefusalIsTheHolders) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  Player cid = Connect(second, "cid");
  const std::string town = first.NamedAuthoritativeMatch("echo", kTown);
  first.SocketJoinMatch(ann.self.SessionId, town, {});

  try {
    second.SocketJoinMatch(cid.self.SessionId, town, {{"deny", "not today"}});
    ADD_FAILURE() << "a refused join was admitted";
  } catch (const ApiResponseException& e) {
    EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(GrpcCode::PermissionDenied));
    EXPECT_EQ(e.Message(), "not today");
  }
  EXPECT_EQ(Population(first, ann.session, town), 1u);
  EXPECT_EQ(PresenceEvents(*ann.inbox), 0u);

  second.SocketJoinMatch(bob.self.SessionId, town, {});
  EXPECT_EQ(Population(first, ann.session, town), 2u);
  second.SocketDisconnect(bob.self.SessionId);
  EXPECT_EQ(Population(first, ann.session, town), 1u);
  EXPECT_EQ(PresenceEvents(*ann.inbox), 2u);  // bob's join and leave
}

TEST_F(PeerMatches, AMatchOfAGoneProcessEndsForItsPlayersElsewhereAndItsNameIsClaimedAnew) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  const std::string town = BothInTown(ann, bob);
  bob.inbox->Clear();

  Down(first);
  second.KeepMatchLeases();
  {
    // Told the match is gone, then let go: its client comes back as from a lost world.
    std::lock_guard lock(bob.inbox->mutex);
    ASSERT_EQ(bob.inbox->presences.size(), 1u);
    EXPECT_EQ(bob.inbox->presences[0].MatchId, town);
    ASSERT_EQ(bob.inbox->presences[0].Leaves.size(), 1u);
    EXPECT_EQ(bob.inbox->presences[0].Leaves[0].SessionId, bob.self.SessionId);
  }
  EXPECT_TRUE(Closed(*bob.inbox));
  EXPECT_TRUE(second.SocketsOf(bob.session.UserId).empty());
  EXPECT_THROW(second.SocketSendMatchState(bob.self.SessionId, town, 15, "anyone?", {}), SocketNotConnectedException);
  // Back, a join of the gone match is not found; the town is made anew where it is asked for.
  bob.self = second.SocketConnect(bob.session, true, "en", bob.inbox);
  EXPECT_EQ(RefusalOf([&] { second.SocketJoinMatch(bob.self.SessionId, town, {}); }), GrpcCode::NotFound);
  const std::string again = second.NamedAuthoritativeMatch("echo", kTown);
  EXPECT_NE(again, town);
  EXPECT_TRUE(again.ends_with(".beta")) << again;
  EXPECT_EQ(second.SocketJoinMatch(bob.self.SessionId, again, {}).Id, again);
}

TEST_F(PeerMatches, ThePlayersOfAGoneProcessLeaveTheMatchesHere) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  const std::string town = BothInTown(ann, bob);
  ann.inbox->Clear();

  first.KeepMatchLeases();  // both alive: nothing changes
  EXPECT_EQ(Population(first, ann.session, town), 2u);
  Down(second);
  first.KeepMatchLeases();
  EXPECT_EQ(Population(first, ann.session, town), 1u);
  std::lock_guard lock(ann.inbox->mutex);
  ASSERT_EQ(ann.inbox->presences.size(), 1u);
  ASSERT_EQ(ann.inbox->presences[0].Leaves.size(), 1u);
  EXPECT_EQ(ann.inbox->presences[0].Leaves[0].SessionId, bob.self.SessionId);
}

TEST_F(PeerMatches, AnEndedMatchLetsItsNameGo) {
  Player ann = Connect(first, "ann");
  const std::string town = first.NamedAuthoritativeMatch("echo", kTown);
  {
    std::lock_guard lock(directory.mutex);
    EXPECT_EQ(directory.held.size(), 3u);  // both nodes and the town
  }
  // A handler that ends its match on a request.
  class Ending final : public MatchHandler {
   public:
    void Received(MatchDispatcher& d, const UserPresence&, std::int64_t, const std::string&) override { d.Terminate(); }
  };
  first.RegisterMatchHandler("ending",
                             [](const std::map<std::string, std::string>&) { return std::make_unique<Ending>(); });
  const std::string party = first.NamedAuthoritativeMatch("ending", R"({"party":1})");
  first.SocketJoinMatch(ann.self.SessionId, party, {});
  first.SocketSendMatchState(ann.self.SessionId, party, 1001, "end", {});
  std::lock_guard lock(directory.mutex);
  EXPECT_EQ(directory.held.size(), 3u);
  for (const auto& [name, holder] : directory.held) EXPECT_NE(holder, party) << name;
  EXPECT_NE(town, party);
}

// A look-up on a process that does not hold a match asks its holder how many are in it: the true
// count as players come and go, none for a match the holder does not have or a holder whose lease
// lapsed, and a fault while a living holder does not answer.
TEST_F(PeerMatches, AMatchOfAnotherProcessTellsItsPopulationAsItsHolderCountsIt) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  const std::string town = first.NamedAuthoritativeMatch("echo", kTown);
  EXPECT_EQ(second.MatchPopulation(town), 0);
  const std::string found = BothInTown(ann, bob);
  ASSERT_EQ(found, town);
  EXPECT_EQ(second.MatchPopulation(town), 2);
  EXPECT_EQ(first.MatchPopulation(town), 2);
  second.SocketLeaveMatch(bob.self.SessionId, town);
  EXPECT_EQ(second.MatchPopulation(town), 1);
  EXPECT_EQ(second.MatchPopulation("no-such-match.alpha"), std::nullopt);
  EXPECT_EQ(second.MatchPopulation("no-such-match.beta"), std::nullopt);
  // A request that does not read is answered with an error, and counts nothing.
  const std::string refused = first.AnswerPeer(LocalServer::kPeerMatchJoin + std::string("alpha"),
                                               R"({"op":"population","node":"b/d","match":"x"})");
  EXPECT_NE(refused.find("\"error\""), std::string::npos) << refused;
  {
    std::lock_guard lock(busMutex);
    down.insert(&first);  // its lease still held: it may hold the match still
  }
  EXPECT_THROW(second.MatchPopulation(town), std::runtime_error);
  Down(first);
  EXPECT_EQ(second.MatchPopulation(town), std::nullopt);
}

// A follow on one process sees a player online on the other, and hears her status change and her
// going; a process that missed her status learns it at the next renewal, and a process whose lease
// lapsed shows its players offline. What does not read, or names a socket that is not the
// sender's, changes nothing.
TEST_F(PeerMatches, AStatusOnOneProcessIsFollowedOnTheOtherUntilItsSocketOrProcessGoes) {
  struct Statuses final : RealtimeSink {
    void Deliver(RealtimeEvent event) override {
      std::lock_guard lock(mutex);
      if (const auto* e = std::get_if<IStatusPresenceEvent>(&event)) {
        for (const UserPresence& p : e->Leaves) heard.push_back("left " + p.Username + " '" + p.Status + "'");
        for (const UserPresence& p : e->Joins) heard.push_back("joined " + p.Username + " '" + p.Status + "'");
      }
    }
    std::vector<std::string> Take() {
      std::lock_guard lock(mutex);
      return std::exchange(heard, {});
    }
    std::mutex mutex;
    std::vector<std::string> heard;
  };
  // One world's accounts on both processes, as their shared store gives them.
  const Session annSession = first.AuthenticateCustom("custom-ann", "ann", true, {});
  const Session bobSession = first.AuthenticateCustom("custom-bob", "bob", true, {});
  const std::filesystem::path state =
      std::filesystem::temp_directory_path() /
      ("peer-statuses-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  first.SaveToFile(state);
  ASSERT_TRUE(second.LoadFromFile(state));
  std::filesystem::remove(state);

  const UserPresence ann = first.SocketConnect(annSession, true, "en", std::make_shared<Statuses>());
  auto bobHears = std::make_shared<Statuses>();
  const UserPresence bob = second.SocketConnect(bobSession, false, "en", bobHears);
  const IStatus followed = second.SocketFollowUsers(bob.SessionId, {annSession.UserId}, {});
  ASSERT_EQ(followed.Presences.size(), 1u);
  EXPECT_EQ(followed.Presences[0].SessionId, ann.SessionId);
  EXPECT_EQ(followed.Presences[0].Username, "ann");

  first.SocketUpdateStatus(ann.SessionId, std::string("online"));
  EXPECT_EQ(bobHears->Take(), (std::vector<std::string>{"left ann ''", "joined ann 'online'"}));

  // Another process's word for a socket that is not its own, or that does not read: nothing.
  const std::string subject = LocalServer::kPeerStatus;
  const std::string bobBody =
      R"({"user_id":"x","session_id":")" + bob.SessionId + R"(","username":"x","persistence":false,"status":"online"})";
  // ann's socket is the first's: a third process does not speak for it
  const std::string annBody = R"({"user_id":")" + annSession.UserId + R"(","session_id":")" + ann.SessionId +
                              R"(","username":"ann","persistence":false,"status":"away"})";
  for (const std::string& body :
       {std::string("[1]"), std::string(R"({"node":"alpha","joins":[{"user_id":"x"}],"leaves":[]})"),
        std::string(R"({"node":"al/pha","presences":[]})"),
        R"({"node":"alpha","joins":[)" + bobBody + R"(],"leaves":[]})",
        R"({"node":"alpha","presences":[)" + bobBody + "]}",
        R"({"node":"gamma","joins":[)" + annBody + R"(],"leaves":[]})",
        R"({"node":"gamma","presences":[)" + annBody + "]}"}) {
    SCOPED_TRACE(body);
    second.FromPeer(subject, body);
  }
  EXPECT_TRUE(bobHears->Take().empty());
  EXPECT_EQ(second.SocketFollowUsers(bob.SessionId, {annSession.UserId}, {}).Presences.size(), 0u);  // followed already

  // A process that lost her status (its list replaced by an empty one) learns it again at the renewal.
  second.FromPeer(subject, R"({"node":"alpha","presences":[]})");
  EXPECT_EQ(bobHears->Take(), std::vector<std::string>{"left ann 'online'"});
  first.KeepMatchLeases();
  EXPECT_EQ(bobHears->Take(), std::vector<std::string>{"joined ann 'online'"});
  first.KeepMatchLeases();  // the same list again: nothing new
  EXPECT_TRUE(bobHears->Take().empty());

  first.SocketDisconnect(ann.SessionId);
  EXPECT_EQ(bobHears->Take(), std::vector<std::string>{"left ann 'online'"});
  const UserPresence again = first.SocketConnect(annSession, true, "en", std::make_shared<Statuses>());
  EXPECT_EQ(bobHears->Take(), std::vector<std::string>{"joined ann ''"});
  Down(first);
  second.KeepMatchLeases();
  EXPECT_EQ(bobHears->Take(), std::vector<std::string>{"left ann ''"});
  (void)again;
}

// A match id a client gives carries the holder's node into a subject: only letters and digits
// name one, anything else is a match not found, asked of nobody.
TEST_F(PeerMatches, AMatchIdWhoseNodeIsNotANodeNameIsNotFoundAndNobodyIsAsked) {
  Player bob = Connect(second, "bob");
  for (const char* id : {"abc.alpha.>", "abc.al*pha", "abc.", "abc", "abc.al pha", "abc.local", "abc.beta",
                         "abc.a123456789012345678901234567890123"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(RefusalOf([&] { second.SocketJoinMatch(bob.self.SessionId, id, {}); }), GrpcCode::NotFound);
  }
  EXPECT_EQ(requests, 0);
}

// Sets its label to what a request carries, and ends its match on "end".
class RoomHandler final : public MatchHandler {
 public:
  void Received(MatchDispatcher& d, const UserPresence&, std::int64_t, const std::string& state) override {
    if (state == "end") {
      d.Terminate();
      return;
    }
    d.SetLabel(state);
  }
};

class ListedMatches : public PeerMatches {
 protected:
  void SetUp() override {
    PeerMatches::SetUp();
    for (LocalServer* server : {&first, &second}) {
      server->RegisterMatchHandler(
          "room", [](const std::map<std::string, std::string>&) { return std::make_unique<RoomHandler>(); });
      server->ListAcrossProcesses("room");
    }
  }
  // The listed rooms the server knows: id, label and size, oldest first.
  static std::vector<std::string> Rooms(const LocalServer& server) {
    std::vector<std::string> rooms;
    for (const LocalServer::ListedMatch& m : server.ListedMatches("room")) {
      rooms.push_back(m.match.MatchId + " " + m.match.Label + " " + std::to_string(m.match.Size));
    }
    return rooms;
  }
  void Up(LocalServer& server) {
    std::lock_guard lock(busMutex);
    down.erase(&server);
  }
};

TEST_F(ListedMatches, ARoomOfOneProcessIsListedOnTheOtherAsItChangesUntilItEnds) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  const std::string one = first.CreateAuthoritativeMatch("room", "one");
  const std::string two = first.CreateAuthoritativeMatch("room", "two");
  const std::string three = first.CreateAuthoritativeMatch("room", "three");
  // A match of a handler that is not listed across stays the first's alone.
  const std::string town = first.NamedAuthoritativeMatch("echo", kTown);
  EXPECT_EQ(Rooms(second), (std::vector<std::string>{one + " one 0", two + " two 0", three + " three 0"}));
  EXPECT_EQ(Rooms(first), Rooms(second));
  EXPECT_EQ(Population(second, bob.session, town), 0u);

  // Joins here and from the other process, and a new label, reach the other's list; the list
  // finds it by its label, as it finds one of its own.
  first.SocketJoinMatch(ann.self.SessionId, two, {});
  second.SocketJoinMatch(bob.self.SessionId, two, {});
  first.SocketSendMatchState(ann.self.SessionId, two, 1001, "two, playing", {});
  EXPECT_EQ(Rooms(second)[1], two + " two, playing 2");
  const IApiMatchList found = second.ListMatches(bob.session, 0, 2, 10, true, std::string("two, playing"));
  ASSERT_EQ(found.Matches.size(), 1u);
  EXPECT_EQ(found.Matches[0].MatchId, two);
  EXPECT_EQ(found.Matches[0].HandlerName, "room");
  EXPECT_TRUE(second.ListMatches(bob.session, 0, 1, 10, true, std::string("two, playing")).Matches.empty());
  second.SocketLeaveMatch(bob.self.SessionId, two);
  EXPECT_EQ(Rooms(second)[1], two + " two, playing 1");

  // A room of the second comes after the first's older ones (made in the same millisecond, after
  // those of the node named first), on both; an ended one is listed nowhere.
  const std::string four = second.CreateAuthoritativeMatch("room", "four");
  first.SocketSendMatchState(ann.self.SessionId, two, 1001, "end", {});
  EXPECT_EQ(Rooms(second), (std::vector<std::string>{one + " one 0", three + " three 0", four + " four 0"}));
  EXPECT_EQ(Rooms(first), Rooms(second));
}

// A store both processes share: it keeps nothing but its sequences' numbers.
class SequenceStore final : public detail::Store {
 public:
  explicit SequenceStore(std::shared_ptr<std::atomic<std::uint64_t>> next)
      : Store("sequence store"), next_(std::move(next)) {}
  bool HoldsWorld() override { return false; }
  void WriteAll(const detail::Data&) override {}
  void Write(const detail::PreparedCommit&) override {}
  void KeepMessage(std::uint64_t, const IApiChannelMessage&) override {}
  void DropMessage(std::uint64_t) override {}
  void KeepNotification(std::uint64_t, const std::string&, const IApiNotification&) override {}
  void DropNotifications(const std::vector<std::uint64_t>&) override {}
  std::optional<std::uint64_t> NextInSequence(std::string_view) override { return ++*next_; }

 protected:
  std::unique_ptr<Rows> Select(const char*) override {
    struct None final : Rows {
      bool Next() override { return false; }
      std::string_view Text(int) override { return {}; }
      std::int64_t Int(int) override { return 0; }
    };
    return std::make_unique<None>();
  }
  std::optional<std::vector<ChangedRow>> ChangedRows() override { return std::vector<ChangedRow>{}; }
  [[noreturn]] void Rethrow(const char*) const override { throw; }

 private:
  std::shared_ptr<std::atomic<std::uint64_t>> next_;
};

// The second process's clock is hours behind the first's: on a store that keeps the shared
// sequence, both list the rooms in the order they were made; without one, by the clocks.
TEST_F(ListedMatches, RoomsStandInTheStoresSharedOrderWhateverTheProcessesClocksSay) {
  second.SetClock([] { return std::int64_t{1'000'000'000}; });
  const auto madeInTurn = [&] {
    return std::vector<std::string>{first.CreateAuthoritativeMatch("room", "one") + " one 0",
                                    second.CreateAuthoritativeMatch("room", "two") + " two 0",
                                    first.CreateAuthoritativeMatch("room", "three") + " three 0"};
  };
  const std::vector<std::string> byClocks = madeInTurn();
  std::vector<std::string> listed{byClocks[1], byClocks[0], byClocks[2]};
  EXPECT_EQ(Rooms(first), listed);
  EXPECT_EQ(Rooms(second), listed);

  // Those made before the store stay first, by their clocks.
  const auto sequence = std::make_shared<std::atomic<std::uint64_t>>(0);
  for (LocalServer* server : {&first, &second}) server->AdoptStore(std::make_unique<SequenceStore>(sequence));
  const std::vector<std::string> made = madeInTurn();
  listed.insert(listed.end(), made.begin(), made.end());
  EXPECT_EQ(Rooms(first), listed);
  EXPECT_EQ(Rooms(second), listed);
}

// An open lobby named by its label is the one both processes are given; once its label changes (its
// game starts) the name is free and the next asking makes a lobby of its own, the first keeping
// its match without the name, also at its renewals.
TEST_F(ListedMatches, ANamedLobbyLetsItsNameGoWhenItsLabelChanges) {
  Player ann = Connect(first, "ann");
  const std::string lobby = first.NamedAuthoritativeMatch("room", "open lobby");
  EXPECT_EQ(second.NamedAuthoritativeMatch("room", "open lobby"), lobby);
  first.SocketJoinMatch(ann.self.SessionId, lobby, {});
  first.SocketSendMatchState(ann.self.SessionId, lobby, 1001, "playing", {});
  first.KeepMatchLeases();
  const std::string next = second.NamedAuthoritativeMatch("room", "open lobby");
  EXPECT_NE(next, lobby);
  EXPECT_TRUE(next.ends_with(".beta")) << next;
  EXPECT_EQ(first.NamedAuthoritativeMatch("room", "open lobby"), next);
  EXPECT_EQ(first.MatchPopulation(lobby), 1);
  std::lock_guard lock(directory.mutex);
  for (const auto& [name, holder] : directory.held) EXPECT_NE(holder, lobby) << name;
}

TEST_F(ListedMatches, AProcessThatMissedTheListLearnsItAtTheNextRenewalAndLosesItWithTheProcess) {
  {
    std::lock_guard lock(busMutex);
    down.insert(&second);
  }
  const std::string room = first.CreateAuthoritativeMatch("room", "early");
  EXPECT_TRUE(Rooms(second).empty());
  Up(second);
  first.KeepMatchLeases();
  EXPECT_EQ(Rooms(second), std::vector<std::string>{room + " early 0"});
  second.KeepMatchLeases();  // the first lives on: its list stays
  EXPECT_EQ(Rooms(second).size(), 1u);

  Down(first);
  second.KeepMatchLeases();
  EXPECT_TRUE(Rooms(second).empty());
  EXPECT_EQ(Rooms(first).size(), 1u);
}

// A list that does not read, or names a match of another process or of a handler not listed
// across, is dropped whole: what was listed stays as it was.
TEST_F(ListedMatches, AListThatDoesNotReadOrIsNotTheSendersChangesNothing) {
  const std::string room = first.CreateAuthoritativeMatch("room", "kept");
  const std::vector<std::string> before{room + " kept 0"};
  ASSERT_EQ(Rooms(second), before);
  const auto entry = [](const std::string& id, const std::string& rest) {
    return R"({"match":")" + id + R"(",)" + rest + "}";
  };
  const std::string good = R"("handler":"room","label":"forged","size":1,"made":1,"place":1)";
  const std::string bodies[] = {
      "",
      "[]",
      R"({"matches":[]})",
      R"({"node":"al.pha","matches":[]})",
      R"({"node":"alpha"})",
      R"({"node":"alpha","matches":{}})",
      // a match of a third process, or of none a subject can name
      R"({"node":"alpha","matches":[)" + entry("x.gamma", good) + "]}",
      R"({"node":"alpha","matches":[)" + entry("x", good) + "]}",
      // the good one beside a bad one
      R"({"node":"alpha","matches":[)" + entry("x.alpha", good) + "," +
          entry("y.alpha", R"("handler":"echo","label":"forged","size":1,"made":1,"place":1)") + "]}",
      R"({"node":"alpha","matches":[)" + entry("x.alpha", R"("handler":"room","label":7,"size":1,"made":1,"place":1)") +
          "]}",
      R"({"node":"alpha","matches":[)" + entry("x.alpha", R"("handler":"room","label":"forged","size":-1,"made":1)") +
          "]}",
      R"({"node":"alpha","matches":[)" + entry("x.alpha", R"("handler":"room","label":"forged","size":1,"place":1)") +
          "]}",
      R"({"node":"alpha","matches":[)" + entry("x.alpha", R"("handler":"room","label":"forged","size":1,"made":1)") +
          "]}",
      R"({"node":"alpha","matches":[)" +
          entry("x.alpha", R"("handler":"room","label":"forged","size":1,"made":1,"place":-1)") + "]}",
      // a list in the second's own name
      R"({"node":"beta","matches":[)" + entry("x.beta", good) + "]}",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    second.FromPeer(LocalServer::kPeerListing, body);
    EXPECT_EQ(Rooms(second), before);
  }
}

TEST(PeerMatchHome, ANodeNameIsLettersAndDigits) {
  LocalServer server;
  for (const char* bad : {"", "a.b", "a>", "a b", "local", "a123456789012345678901234567890123"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(server.SetMatchHome(bad, {}, nullptr), std::invalid_argument);
  }
  server.SetMatchHome("Node42", {}, nullptr);
  // Without a directory a named match is this process's own, under its node.
  server.RegisterMatchHandler(
      "echo", [](const std::map<std::string, std::string>&) { return std::make_unique<EchoHandler>(); });
  EXPECT_TRUE(server.NamedAuthoritativeMatch("echo", "{}").ends_with(".Node42"));
}

TEST(PeerMatchHome, WithoutAHomeANamedMatchIsANewMatchOfThisProcess) {
  LocalServer server;
  server.RegisterMatchHandler(
      "echo", [](const std::map<std::string, std::string>&) { return std::make_unique<EchoHandler>(); });
  const std::string one = server.NamedAuthoritativeMatch("echo", "{}");
  EXPECT_TRUE(one.ends_with(".local")) << one;
  EXPECT_NE(server.NamedAuthoritativeMatch("echo", "{}"), one);
}

// What another process sends that does not read, or that names a socket it does not stand for,
// is dropped (a join answered with an error) and changes nothing.
TEST_F(PeerMatches, WhatDoesNotReadOrIsNotTheSendersChangesNothing) {
  Player ann = Connect(first, "ann");
  Player bob = Connect(second, "bob");
  const std::string town = BothInTown(ann, bob);
  ann.inbox->Clear();
  bob.inbox->Clear();
  const std::string annSid = ann.self.SessionId;
  const std::string bobSid = bob.self.SessionId;
  const std::string toFirst = LocalServer::kPeerMatch + std::string("alpha");
  const std::string toSecond = LocalServer::kPeerSocket + std::string("beta");
  const struct {
    std::string subject;
    std::string body;
  } cases[] = {
      {toFirst, ""},
      {toFirst, "[1]"},
      {toFirst, R"({"op":"send"})"},
      // ann's socket is the first's own: no other process speaks for it
      {toFirst, R"({"op":"send","node":"beta","match":")" + town + R"(","sid":")" + annSid +
                    R"(","op_code":15,"data":"aGk=","presences":[]})"},
      {toFirst, R"({"op":"leave","node":"beta","match":")" + town + R"(","sid":")" + annSid + R"("})"},
      // bob's socket stands for the second, not a third
      {toFirst, R"({"op":"leave","node":"gamma","match":")" + town + R"(","sid":")" + bobSid + R"("})"},
      {toFirst, R"({"op":"send","node":"be.ta","match":")" + town + R"(","sid":")" + bobSid +
                    R"(","op_code":15,"data":"aGk=","presences":[]})"},
      {toFirst, R"({"op":"send","node":"beta","match":")" + town + R"(","sid":")" + bobSid +
                    R"(","op_code":15,"data":"not base64!","presences":[]})"},
      {toFirst, R"({"op":"shout","node":"beta","match":")" + town + R"(","sid":")" + bobSid + R"("})"},
      {toSecond, R"({"sid":")" + bobSid + R"("})"},
      // a push for bob from a node that does not hold the match
      {toSecond,
       R"({"sid":")" + bobSid + R"(","node":"gamma","state":{"match":")" + town + R"(","op_code":15,"data":"aGk="}})"},
      {toSecond, R"({"sid":")" + bobSid + R"(","node":"alpha","presence":{"match":")" + town +
                     R"(","joins":[{"user_id":"x"}],"leaves":[]}})"},
      {toSecond, R"({"sid":")" + bobSid + R"(","node":"alpha","state":{"match":")" + town +
                     R"(","op_code":"15","data":"aGk="}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    (c.subject == toFirst ? first : second).FromPeer(c.subject, c.body);
  }
  EXPECT_TRUE(Payloads(*ann.inbox).empty());
  EXPECT_TRUE(Payloads(*bob.inbox).empty());
  EXPECT_EQ(PresenceEvents(*ann.inbox) + PresenceEvents(*bob.inbox), 0u);
  EXPECT_EQ(Population(first, ann.session, town), 2u);

  const std::string join = LocalServer::kPeerMatchJoin + std::string("alpha");
  const std::string bodies[] = {
      "",
      R"({"op":"join"})",
      // ann's session id is a socket of the first itself
      R"({"op":"join","node":"beta","match":")" + town + R"(","metadata":{},"presence":{"user_id":"x","session_id":")" +
          annSid + R"(","username":"x","persistence":false,"status":""}})",
      // bob's, asked by a third process
      R"({"op":"join","node":"gamma","match":")" + town +
          R"(","metadata":{},"presence":{"user_id":"x","session_id":")" + bobSid +
          R"(","username":"x","persistence":false,"status":""}})",
      R"({"op":"join","node":"beta","match":")" + town + R"(","metadata":{"deny":1},"presence":{"user_id":"x",)" +
          R"("session_id":"s1","username":"x","persistence":false,"status":""}})",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_NE(first.AnswerPeer(join, body).find("\"error\""), std::string::npos);
  }
  EXPECT_NE(first.AnswerPeer(LocalServer::kPeerMatchJoin + std::string("beta"), bodies[2]).find("\"error\""),
            std::string::npos);
  EXPECT_EQ(Population(first, ann.session, town), 2u);
  EXPECT_EQ(PresenceEvents(*ann.inbox), 0u);
}

// A kept chat message its sender edits or removes on its process changes alike on the other: its
// members hear the change, and the history there holds the message as it stands, or not at all.
TEST_F(PeerMatches, AChatMessagesEditAndRemovalReachTheOtherProcessAndItsHistory) {
  struct Heard final : RealtimeSink {
    void Deliver(RealtimeEvent event) override {
      std::lock_guard lock(mutex);
      if (const auto* msg = std::get_if<IApiChannelMessage>(&event)) messages.push_back(*msg);
    }
    std::mutex mutex;
    std::vector<IApiChannelMessage> messages;
  };
  const Session annSession = first.AuthenticateCustom("custom-ann", "ann", true, {});
  const Session bobSession = second.AuthenticateCustom("custom-bob", "bob", true, {});
  const auto annHeard = std::make_shared<Heard>();
  const auto bobHeard = std::make_shared<Heard>();
  const UserPresence ann = first.SocketConnect(annSession, true, "en", annHeard);
  const UserPresence bob = second.SocketConnect(bobSession, true, "en", bobHeard);
  const IChannel there = first.SocketJoinChat(ann.SessionId, "town", ChannelType::Room, true, false);
  const IChannel here = second.SocketJoinChat(bob.SessionId, "town", ChannelType::Room, true, false);
  ASSERT_EQ(there.Id, here.Id);
  const std::string id = first.SocketWriteChatMessage(ann.SessionId, there.Id, R"({"text":"helo"})").MessageId;
  const auto history = [&] { return second.ListChannelMessages(bobSession, here.Id, 10, true, "").Messages; };
  ASSERT_EQ(history().size(), 1u);

  first.SocketUpdateChatMessage(ann.SessionId, there.Id, id, R"({"text":"hello"})");
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].Content, R"({"text":"hello"})");
  {
    std::lock_guard lock(bobHeard->mutex);
    ASSERT_EQ(bobHeard->messages.size(), 2u);
    EXPECT_EQ(bobHeard->messages[1].MessageId, id);
    EXPECT_EQ(bobHeard->messages[1].Code, 1);
    EXPECT_EQ(bobHeard->messages[1].Content, R"({"text":"hello"})");
  }

  first.SocketRemoveChatMessage(ann.SessionId, there.Id, id);
  EXPECT_TRUE(history().empty());
  std::lock_guard lock(bobHeard->mutex);
  ASSERT_EQ(bobHeard->messages.size(), 3u);
  EXPECT_EQ(bobHeard->messages[2].MessageId, id);
  EXPECT_EQ(bobHeard->messages[2].Code, 2);
}

// A change of a kept message that names no place in the history, or no change the world makes, is
// dropped: the history stays as it was.
TEST_F(PeerMatches, AChatChangeThatDoesNotReadChangesNothing) {
  const Session bobSession = second.AuthenticateCustom("custom-bob", "bob", true, {});
  const UserPresence bob = second.SocketConnect(bobSession, true, "en", std::make_shared<Inbox>());
  const IChannel town = second.SocketJoinChat(bob.SessionId, "town", ChannelType::Room, true, false);
  const std::string kept = second.SocketWriteChatMessage(bob.SessionId, town.Id, R"({"text":"mine"})").MessageId;
  const auto listed = second.ListChannelMessages(bobSession, town.Id, 10, true, "").Messages;
  ASSERT_EQ(listed.size(), 1u);
  IApiChannelMessage other = listed[0];
  other.Content = R"({"text":"not mine"})";
  // The kept message is the first of this process's order.
  for (const auto& [seq, change] :
       std::vector<std::pair<int, std::string>>{{0, "update"}, {1, "rename"}, {1, "Remove"}}) {
    SCOPED_TRACE(change);
    boost::json::object body{{"seq", seq}, {"message", detail::Store::MessageBody(other)}, {"change", change}};
    second.FromPeer(LocalServer::kPeerChat, boost::json::serialize(body));
  }
  const auto after = second.ListChannelMessages(bobSession, town.Id, 10, true, "").Messages;
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].MessageId, kept);
  EXPECT_EQ(after[0].Content, R"({"text":"mine"})");
}

}  // namespace
