// Match messages between clients of a segment match of the embedded world, on the virtual clock:
// client-to-client routing to the receivers of the acting players, the kept lasting states, and the
// server's responses, errors and pushes routed by code to the tables' receivers and requesters.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
using lv::test::Player;

// One message as a receiver applied it. The fixture has a method of the same name, which hides
// this type inside the class; that is why it is written ::Lumaville::Seen there.
struct Seen {
  std::string client;     // whose client applied it
  std::string character;  // the receiver's user
  MatchOperationCode code;
  MessageStateData message;
};

// Stands for one character on one client and appends what it is given to a log it does not own.
// The receivers of all clients share that log, so it also shows the order across clients. The
// vector must outlive the receivers.
class RecordingReceiver final : public IMessageReceiver {
 public:
  RecordingReceiver(std::string client, std::string userId, std::vector<Seen>* log)
      : client_(std::move(client)), userId_(std::move(userId)), log_(log) {}
  const std::string& UserId() const override { return userId_; }
  void SetUserId(std::string userId) override { userId_ = std::move(userId); }
  void ReceiveMatchStateMessage(MatchOperationCode code, const MessageStateData& data) override {
    log_->push_back({client_, userId_, code, data});
  }

 private:
  std::string client_;
  std::string userId_;
  std::vector<Seen>* log_;
};

// One call to a pass-on receiver. The target is filled for pushes only; a response carries none
// and leaves it empty.
struct PassOnCall {
  std::string kind;
  std::string what;  // "response" or "push"
  std::int64_t code;
  std::string target;
};

// Records which kind of pass-on receiver was called and how. The dispatch tables take it by plain
// pointer and do not own it, so a test that puts one on its stack must take it out of the tables
// again.
class RecordingPassOn final : public IServerMessagePassOn {
 public:
  RecordingPassOn(std::string kind, std::vector<PassOnCall>* log) : kind_(std::move(kind)), log_(log) {}
  void OnServerResponse(std::int64_t code, const std::string&) override { log_->push_back({kind_, "response", code, ""}); }
  void OnServerPush(std::int64_t code, const std::string&, const std::string& target) override {
    log_->push_back({kind_, "push", code, target});
  }
  bool IsAllowShowErrorPopup(const MatchMessageData&, std::int64_t) override { return allowErrorPopup; }
  // Set to false by a test to decline the default error popup on behalf of the external game.
  bool allowErrorPopup = true;

 private:
  std::string kind_;
  std::vector<PassOnCall>* log_;
};

// One client of the match: its player, its receiver (reading its own user id and current match)
// and what failed in its handling.
struct MatchClient {
  // The receiver asks for currentMatch through its context each time, so a test can make a client
  // leave or re-enter the match by changing this string, while its socket stays joined and keeps
  // delivering.
  Player* player = nullptr;
  std::string currentMatch;
  std::unique_ptr<MatchMessageReceiver> receiver;
  std::vector<std::string> failures;
};

// Runs real clients against the embedded world. StartMatch joins them and gives each the receivers
// of the others; Send, SendRaw and Request go through a socket and the server, while Deliver hands
// a message straight to one client's receiver. What characters apply collects in `seen`, which
// Seen() reads and empties.
class MatchDispatchTest : public lv::test::RealtimeTest {
 protected:
  // A code that no domain takes, so its responses and pushes end up with the pass-on receivers,
  // where the tests can count them.
  static constexpr std::int64_t kTestRequest = 990;

  MatchDispatchTest() : world(server, Server::WorldRules()) {
    // A request of the test: refused when the payload says so, otherwise answered and pushed.
    world.AddMatchRequest(kTestRequest, [](const Server::MatchCall& call) {
      const boost::json::object& payload = call.PayloadObject();
      // The refusal is thrown before the push, so a refused request leaves the other clients
      // without any message.
      if (payload.contains("refuse")) throw Server::Refusal(Server::ReplyCode::Forbidden, "refused");
      call.PushToOthers(kTestRequest, boost::json::object{{"by", call.sender.UserId}});
      return boost::json::value(boost::json::object{{"done", true}});
    });
    world.Install();
    MatchDispatchTables::Clear();
  }
  ~MatchDispatchTest() override {
    // The tables, the waiting slots and the callbacks are static and outlive the test. Entries
    // left behind would refer to locals and requesters of a finished test, and the next test would
    // call them.
    MatchDispatchTables::Clear();
    PlantOpCodeExecute::PlantWaitingResponse.reset();
    PlantOpCodeExecute::HarvestMachineWaitingResponse.reset();
    FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
    FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage = nullptr;
  }

  // Players in one segment match, each client with the receivers of the others' characters.
  void StartMatch(int count) {
    matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
    const char* names[] = {"ann", "bob", "cid"};
    for (int i = 0; i < count; ++i) {
      auto client = std::make_unique<MatchClient>();
      client->player = &AddPlayer(names[i]);
      // The handlers below keep this plain pointer. It stays valid when the vector of clients
      // grows, because each client lives in its own allocation.
      MatchClient* self = client.get();
      const std::string id = client->player->Id();
      client->receiver = std::make_unique<MatchMessageReceiver>(
          MatchContext{[id] { return id; }, [self](const std::string& m) { return m == self->currentMatch; }});
      // Subscribed before joining, so nothing sent from the moment of the join is missed.
      // currentMatch is set only afterwards; until then the context answers that the match is not
      // the current one.
      subscriptions.emplace_back(client->player->socket->ReceivedMatchState().Add([self](const gs::IMatchState& e) {
        const MatchMessageData message = NetworkService::ToMatchMessageData(e);
        // Each message is guarded by itself. A body that cannot be handled is noted in `failures`
        // and does not escape into the socket's event, so the messages after it still arrive.
        try {
          self->receiver->ReceiveMatchStateMessage(message);
        } catch (const std::exception& error) {
          self->failures.push_back(error.what());
        }
      }));
      Await(client->player->socket->JoinMatchAsync(matchId));
      client->currentMatch = matchId;
      clients.push_back(std::move(client));
    }
    // A second pass, because a client needs the ids of all the others and those exist only after
    // everyone has joined. With three clients this makes six receivers: each client gets two, and
    // none for its own character.
    for (auto& c : clients) {
      for (auto& other : clients) {
        if (other == c) continue;
        c->receiver->GetOpCodeClientExecute().AddReceiver(
            std::make_shared<RecordingReceiver>(c->player->Id(), other->player->Id(), &seen));
      }
    }
    Settle();
  }

  MatchClient& Client(int i) { return *clients[static_cast<std::size_t>(i)]; }
  const std::string& Id(int i) { return Client(i).player->Id(); }

  // Sends what the client wrote: the body as it stands, to every presence.
  void SendRaw(int from, std::int64_t opCode, std::string body) {
    // Await only covers the sending. Settle then lets the server route the message and the other
    // clients handle it, so a test can check the result on its next line.
    Await(Client(from).player->socket->SendMatchStateAsync(matchId, opCode, std::move(body)));
    Settle();
  }
  // Without a target the message is a system message and concerns no character. An empty addressee
  // means that it is meant for every client.
  void Send(int from, MatchOperationCode code, std::optional<std::string> target, std::string addressee = "",
            std::map<OperationHashKey, MatchValue> data = {}) {
    // A client message is sent with the bare enum value as its code, while a request has its type
    // composed into the code, as in Request below.
    SendRaw(from, static_cast<std::int64_t>(code), NetworkService::MatchMessageBody(target, addressee, data));
  }
  void Request(int from, std::int64_t code, std::string payload) {
    SendRaw(from, MatchOpCode::Compose(OpCodeType::ClientRequest, code), std::move(payload));
  }
  // A server message as the dispatch of client i takes it.
  void Deliver(int to, OpCodeType type, std::int64_t code, std::string data, std::string sender = "") {
    // This skips the server and the socket, so a test can present responses, pushes and errors
    // that no request has caused. There is no try here: an exception from the receiver ends the
    // test.
    MatchMessageData message;
    message.Opcode = MatchOpCode::Compose(type, code);
    message.Data = std::move(data);
    if (!sender.empty()) message.SenderUserId = sender;
    message.MatchId = matchId;
    Client(to).receiver->ReceiveMatchStateMessage(message);
    Settle();
  }
  void Settle() { Ticks(3); }

  // The seen messages as "client<-character:code".
  std::vector<std::string> Seen() {
    std::vector<std::string> out;
    // User ids are turned into the position of the client, so expectations can be written down in
    // advance. "2<-1:8" reads as: client 2 applied a message with code 8 for the character of
    // client 1.
    auto index = [this](const std::string& id) {
      for (std::size_t i = 0; i < clients.size(); ++i) {
        if (clients[i]->player->Id() == id) return std::to_string(i);
      }
      return std::string("?");
    };
    for (const ::Lumaville::Seen& s : seen) {
      out.push_back(index(s.client) + "<-" + index(s.character) + ":" + std::to_string(static_cast<int>(s.code)));
    }
    // Reading empties the log, so each expectation covers only what came since the last one. A
    // test that needs the messages themselves must look at `seen` first.
    seen.clear();
    return out;
  }

  Server::World world;
  std::string matchId;
  std::vector<std::unique_ptr<MatchClient>> clients;
  // Declared after `clients`, so it is destroyed first. The handlers are disconnected before the
  // clients they point to are gone.
  std::vector<lv::ScopedConnection> subscriptions;
  std::vector<::Lumaville::Seen> seen;
};

using Strings = std::vector<std::string>;

TEST_F(MatchDispatchTest, MovesAndEmotesReachTheSendersCharacterOnTheOtherClients) {
  StartMatch(3);
  Send(0, MatchOperationCode::UnitMove, Id(0));
  EXPECT_EQ(Seen(), (Strings{"1<-0:0", "2<-0:0"})) << "the sender's own echo is not applied";
  Send(1, MatchOperationCode::ActionEmotion, Id(1), "", {{OperationHashKey::State, MatchValue::Of(3)}});
  EXPECT_EQ(Seen(), (Strings{"0<-1:8", "2<-1:8"}));
  for (auto& c : clients) EXPECT_TRUE(c->failures.empty());
}

TEST_F(MatchDispatchTest, AForgedActorOrSenderIsIgnored) {
  StartMatch(3);
  // Ann writes that Bob's character moves, and fills the sender in: nobody applies it.
  MessageStateData forged;
  // Both fields claim Bob, but the message goes out through Ann's socket. The actor does not match
  // the player who really sent it, so it is dropped.
  forged.SenderUserId = Id(1);
  forged.TargetToExecuteUserId = Id(1);
  forged.data[OperationHashKey::State] = MatchValue::Of(1);
  SendRaw(0, static_cast<std::int64_t>(MatchOperationCode::UnitMove), forged.ToJson());
  EXPECT_EQ(Seen(), Strings{});
  // A body that names Ann as sender but comes from Bob drives Bob's character.
  MessageStateData own = forged;
  // The other way round: the actor is Bob, the body names Ann as sender, and Bob's socket sends
  // it. It is applied, because the sender reported by the socket counts and the one written in the
  // body does not.
  own.SenderUserId = Id(0);
  SendRaw(1, static_cast<std::int64_t>(MatchOperationCode::UnitMove), own.ToJson());
  EXPECT_EQ(Seen(), (Strings{"0<-1:0", "2<-1:0"}));
  ASSERT_EQ(seen.size(), 0u);
}

TEST_F(MatchDispatchTest, RoomEditingCountsOnlyForTheEditorItself) {
  StartMatch(3);
  std::vector<std::pair<std::string, EditingRoomMessage>> editing;
  std::string applying;
  MatchDispatchTables::SetEditingRoomReceiver([&](const EditingRoomMessage& m) { editing.emplace_back(applying, m); });
  // Writes the value as a three-part object: Item1 is the segment type, Item2 whether editing is
  // on, Item3 the editor's user id. With 2, true and Ann's id it arrives as segmentType 2, editing
  // true and editorUserId Ann.
  auto tuple = [](const std::string& editor, bool on) {
    return MatchValue::FromJson(R"({"Item1":2,"Item2":)" + std::string(on ? "true" : "false") + R"(,"Item3":")" +
                                editor + "\"}");
  };
  Send(0, MatchOperationCode::EditingRoom, std::nullopt, "", {{OperationHashKey::Value1, tuple(Id(0), true)}});
  ASSERT_EQ(editing.size(), 3u) << "a system message reaches every client, the sender's too";
  for (const auto& [client, m] : editing) {
    EXPECT_EQ(m.editorUserId, Id(0));
    EXPECT_TRUE(m.editing);
    EXPECT_EQ(m.segmentType, 2);
  }
  editing.clear();
  Send(0, MatchOperationCode::EditingRoom, std::nullopt, "", {{OperationHashKey::Value1, tuple(Id(1), true)}});
  EXPECT_TRUE(editing.empty()) << "an editor id that is not the sender's is ignored";
  // Plain text where the three-part object belongs does not reach the receiver either.
  Send(0, MatchOperationCode::EditingRoom, std::nullopt, "", {{OperationHashKey::Value1, MatchValue::Of("x")}});
  EXPECT_TRUE(editing.empty());
  Send(0, MatchOperationCode::Invisible, std::nullopt, "", {});
  EXPECT_TRUE(editing.empty()) << "other system messages are ignored";
}

TEST_F(MatchDispatchTest, KeptStatesAreReplayedOnceTheCharacterAppears) {
  StartMatch(2);
  OpCodeClientExecute& bobs = Client(1).receiver->GetOpCodeClientExecute();
  // With Ann's receiver taken away, Bob's client has joined the match but does not have her
  // character yet. This must happen before the sends, or the messages would be applied at once and
  // nothing would be kept.
  bobs.TryRemoveReceiver(Id(0));
  // Two moves with different State values, so that the replay can show which one was kept. Only
  // the latest per code is, hence a count of one with the value 2.
  Send(0, MatchOperationCode::UnitMove, Id(0), "", {{OperationHashKey::State, MatchValue::Of(1)}});
  Send(0, MatchOperationCode::UnitMove, Id(0), "", {{OperationHashKey::State, MatchValue::Of(2)}});
  Send(0, MatchOperationCode::ActionEmotion, Id(0));
  Send(0, MatchOperationCode::Work, Id(0));
  EXPECT_EQ(Seen(), Strings{});
  EXPECT_EQ(bobs.KeptCount(MatchOperationCode::UnitMove), 1u);

  // The replay happens inside AddReceiver, without a tick. `seen` is checked directly first,
  // because the call to Seen() below would empty it.
  bobs.AddReceiver(std::make_shared<RecordingReceiver>(Id(1), Id(0), &seen));
  ASSERT_EQ(seen.size(), 2u) << "the latest move, then the emotion; the work message is not kept";
  EXPECT_EQ(MessageStateData::TryGetInt64(seen[0].message.data, OperationHashKey::State), 2);
  EXPECT_EQ(Seen(), (Strings{"1<-0:0", "1<-0:8"}));
  EXPECT_EQ(bobs.KeptCount(MatchOperationCode::UnitMove), 0u);
  EXPECT_EQ(bobs.KeptCount(MatchOperationCode::ActionEmotion), 0u);

  // A second receiver for the user replaces the first; removing an unknown user changes nothing.
  std::vector<::Lumaville::Seen> second;
  // The kept states were used up by the first replay, so this receiver starts with nothing. The
  // single message it ends up with is the new move sent below.
  bobs.AddReceiver(std::make_shared<RecordingReceiver>(Id(1), Id(0), &second));
  bobs.TryRemoveReceiver("nobody");
  Send(0, MatchOperationCode::UnitMove, Id(0));
  EXPECT_EQ(Seen(), Strings{});
  EXPECT_EQ(second.size(), 1u);
}

TEST_F(MatchDispatchTest, AMessageToOneClientIsSeenByThatClientOnly) {
  StartMatch(3);
  // The body still goes out to every presence in the match; it is the receiving clients that leave
  // a message alone when it is addressed to somebody else.
  Send(0, MatchOperationCode::UnitMove, Id(0), Id(2));
  EXPECT_EQ(Seen(), Strings{"2<-0:0"});

  // A declined invitation addressed to Cid goes to the confirmation handling, not a character.
  std::vector<std::pair<std::optional<std::int64_t>, std::string>> rejections;
  MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectConfirm,
                                            [&](std::optional<std::int64_t> type, const std::string& sender) {
                                              rejections.emplace_back(type, sender);
                                            });
  // State is sent as the text "4" and must arrive as the number 4.
  Send(0, MatchOperationCode::RejectConfirm, Id(0), Id(2), {{OperationHashKey::State, MatchValue::Of("4")}});
  EXPECT_EQ(Seen(), Strings{});
  ASSERT_EQ(rejections.size(), 1u);
  EXPECT_EQ(rejections[0].first, 4);
  EXPECT_EQ(rejections[0].second, Id(0));
  // Without State it changes nothing and still reaches no character.
  Send(0, MatchOperationCode::RejectConfirm, Id(0), Id(2));
  EXPECT_EQ(rejections.size(), 1u);
  EXPECT_EQ(Seen(), Strings{});
}

TEST_F(MatchDispatchTest, LateTrafficOfALeftMatchAndBlankOrBrokenBodiesAreDropped) {
  StartMatch(3);
  Client(2).currentMatch = "another-match";
  Send(0, MatchOperationCode::UnitMove, Id(0));
  EXPECT_EQ(Seen(), Strings{"1<-0:0"}) << "Cid left: late traffic of the match is dropped";
  // An empty current match equals no match id, so this client drops everything until the value is
  // set again.
  Client(1).currentMatch.clear();
  Send(0, MatchOperationCode::UnitMove, Id(0));
  EXPECT_EQ(Seen(), Strings{}) << "nothing is applied outside a match";
  Client(1).currentMatch = matchId;
  Client(2).currentMatch = matchId;

  // Two bad bodies but one failure per client: the blank one is dropped quietly, and only the
  // second gets as far as the parser.
  SendRaw(0, 0, " ");
  SendRaw(0, 0, "not json");
  EXPECT_TRUE(Client(1).failures.size() == 1 && Client(2).failures.size() == 1)
      << "blank data is dropped before parsing; a body that is not JSON fails that message alone";
  Send(0, MatchOperationCode::UnitMove, Id(0));
  EXPECT_EQ(Seen(), (Strings{"1<-0:0", "2<-0:0"})) << "the next message goes through";
}

TEST_F(MatchDispatchTest, RequestsAreAnsweredToTheSenderAndPushedToTheOthers) {
  StartMatch(3);
  std::vector<PassOnCall> passOn;
  RecordingPassOn external("external", &passOn);
  RecordingPassOn board("board", &passOn);
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, &external);
  MatchDispatchTables::SetPassOn(PassOnKind::BoardGame, &board);

  Request(0, kTestRequest, "{}");
  // A code of no domain goes on to the external game, then the board game.
  ASSERT_EQ(passOn.size(), 6u);
  std::size_t pushes = 0;
  std::size_t responses = 0;
  for (std::size_t i = 0; i < passOn.size(); ++i) {
    const PassOnCall& call = passOn[i];
    EXPECT_EQ(call.code, kTestRequest);
    // Both receivers are called for one message before the next message is handled, external game
    // first. The kinds therefore alternate, whichever client comes first.
    EXPECT_EQ(call.kind, i % 2 == 0 ? "external" : "board");
    if (call.what == "push") {
      ++pushes;
      EXPECT_EQ(call.target, Id(0)) << "the push names its sender";
    } else {
      ++responses;
    }
  }
  EXPECT_EQ(responses, 2u) << "the response goes to the sender only";
  EXPECT_EQ(pushes, 4u) << "two other clients, two pass-on receivers each";
  for (auto& c : clients) EXPECT_TRUE(c->failures.empty());
  // The tables hold plain pointers to the two locals, so they are taken out before those go out of
  // scope.
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, nullptr);
  MatchDispatchTables::SetPassOn(PassOnKind::BoardGame, nullptr);
}

TEST_F(MatchDispatchTest, RefusedUnknownAndBrokenRequestsLeaveTheOthersUntold) {
  StartMatch(2);
  std::vector<ServerMessage> got;
  auto record = [&](const ServerMessage& m) { got.push_back(m); };
  // Entries for the error type only. The refusal below is a response, so it passes them by and
  // reaches the pass-on receiver instead.
  MatchDispatchTables::SetServerReceiver(OpCodeType::RpcError, 777, record);
  MatchDispatchTables::SetServerReceiver(OpCodeType::RpcError, kTestRequest, record);
  std::vector<PassOnCall> passOn;
  RecordingPassOn external("external", &passOn);
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, &external);

  Request(0, kTestRequest, R"({"refuse":true})");
  ASSERT_EQ(passOn.size(), 1u) << "a refusal is a response with ok false, to the sender only";
  EXPECT_EQ(passOn[0].what, "response");
  passOn.clear();

  Request(0, 777, "{}");
  Request(0, kTestRequest, "{not json");
  ASSERT_EQ(got.size(), 2u) << "an unknown code and a payload that is not JSON are errors of that code";
  EXPECT_EQ(got[0].code, 777);
  EXPECT_EQ(got[0].type, OpCodeType::RpcError);
  EXPECT_EQ(got[1].code, kTestRequest);
  // An error that has an entry of its own is taken by it and is not passed on as well.
  EXPECT_TRUE(passOn.empty());
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, nullptr);
}

// ---- the server's answers routed to the requesters

struct PlotLog {
  std::vector<std::string> calls;
};

// Writes down which of the three endings the plot was given: a response to apply, a plain end, or
// a state error. The furniture id in front tells which plot it was.
class TestPlot final : public IPlotRequester {
 public:
  TestPlot(std::string furnitureId, PlotLog* log) : furnitureId_(std::move(furnitureId)), log_(log) {}
  std::string FurnitureId() const override { return furnitureId_; }
  void ExecuteServerResponse(const std::string&) override { log_->calls.push_back(furnitureId_ + ":response"); }
  void EndExcutedResponse() override { log_->calls.push_back(furnitureId_ + ":end"); }
  void OnPlantStateError() override { log_->calls.push_back(furnitureId_ + ":error"); }

 private:
  std::string furnitureId_;
  PlotLog* log_;
};

// Keeps the answers in order. A refused request is told with success false.
class TestMachine final : public IMachineRequester {
 public:
  void HandleResponse(bool success, std::optional<std::string> responses) override {
    answers.emplace_back(success, std::move(responses));
  }
  std::vector<std::pair<bool, std::optional<std::string>>> answers;
};

// These bodies are built with the server's own reply helpers, so they have the form a client
// really receives. A refusal is a response whose ok is false, not a message of the error type.
std::string Ok(const std::string& data) { return Server::OkReply(boost::json::parse(data)); }
std::string Refused() { return Server::ErrorReply(Server::ReplyCode::Forbidden, "no"); }

TEST_F(MatchDispatchTest, PlotAnswersReachTheWaitingPlotOnlyForItsFurniture) {
  StartMatch(1);
  PlotLog log;
  std::vector<std::string> pushed;
  // Registered for a push, although what arrives below is a response with code 12. An answer for
  // furniture that is not the waiting one is handed to this entry as news about that furniture.
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodePlantSeed,
                                         [&](const ServerMessage& m) { pushed.push_back(m.data); });
  auto plot = std::make_shared<TestPlot>("f1", &log);
  PlantOpCodeExecute::PlantWaitingResponse = plot;

  // A late answer for f2 is that furniture's new state; f1 keeps waiting.
  Deliver(0, OpCodeType::ServerResponse, 12, Ok(R"({"furnitureId":"f2","action":2})"));
  EXPECT_TRUE(log.calls.empty());
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(boost::json::parse(pushed[0]).at("furnitureId").as_string(), "f2");
  EXPECT_EQ(PlantOpCodeExecute::PlantWaitingResponse, plot);

  Deliver(0, OpCodeType::ServerResponse, 11, Ok(R"({"furnitureId":"f1","action":1})"));
  EXPECT_EQ(log.calls, Strings{"f1:response"});
  EXPECT_EQ(PlantOpCodeExecute::PlantWaitingResponse, nullptr) << "an answered seed frees the slot";

  struct Case {
    OpCodeType type;
    std::string data;
    std::string expected;
  };
  const Case cases[] = {
      {OpCodeType::ServerResponse, Refused(), "f1:end"},  // a refusal reaches the plot
      {OpCodeType::RpcError, "failed", "f1:error"},
  };
  for (const Case& c : cases) {
    log.calls.clear();
    // The slot has to be filled again for each case, because any answer meant for the waiting plot
    // empties it, refusals and errors included.
    PlantOpCodeExecute::PlantWaitingResponse = plot;
    Deliver(0, c.type, 13, c.data);
    EXPECT_EQ(log.calls, Strings{c.expected});
    EXPECT_EQ(PlantOpCodeExecute::PlantWaitingResponse, nullptr);
  }
  // An answer when nothing waits is ignored.
  log.calls.clear();
  Deliver(0, OpCodeType::ServerResponse, 14, Ok(R"({"furnitureId":"f1"})"));
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(MatchDispatchTest, AWaterPushSkipsWhatFailsAndAppliesTheRest) {
  StartMatch(1);
  std::vector<std::string> applied;
  MatchDispatchTables::SetServerReceiver(OpCodeType::ServerPush, OpCodeConst::OpCodePlantWaterAll,
                                         [&](const ServerMessage& m) {
                                           // The push carries a list, but the receiver is called
                                           // once per element with a single object. The exception
                                           // for "gone" ends only that element's call, so "c" is
                                           // still applied after it.
                                           const std::string id(boost::json::parse(m.data).at("furnitureId").as_string());
                                           if (id == "gone") throw std::runtime_error("no such furniture");
                                           applied.push_back(id);
                                         });
  Deliver(0, OpCodeType::ServerPush, 15, R"([{"furnitureId":"a"},{"furnitureId":"gone"},{"furnitureId":"c"}])");
  EXPECT_EQ(applied, (Strings{"a", "c"}));
}

TEST_F(MatchDispatchTest, RefusedAnswersReachTheirRequesters) {
  StartMatch(1);
  // The test keeps its own reference, so the answers can still be read after the slot has been
  // cleared.
  auto machine = std::make_shared<TestMachine>();
  PlantOpCodeExecute::HarvestMachineWaitingResponse = machine;
  Deliver(0, OpCodeType::ServerResponse, 17, Refused());
  ASSERT_EQ(machine->answers.size(), 1u);
  EXPECT_FALSE(machine->answers[0].first);
  EXPECT_EQ(PlantOpCodeExecute::HarvestMachineWaitingResponse, nullptr);

  std::vector<std::optional<GachaResponse>> draws;
  // The callback gets an empty value for a refusal and stays in place, so the draw that follows
  // still finds it. The successful draw delivers tier 3 and then clears it.
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = [&](std::optional<GachaResponse> d) { draws.push_back(d); };
  Deliver(0, OpCodeType::ServerResponse, 10, Refused());
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FALSE(draws[0].has_value());
  EXPECT_TRUE(FeatureOpCodeExecute::OnReceieveGachaMachineMessage) << "a refusal keeps the callback";
  Deliver(0, OpCodeType::ServerResponse, 10, Ok(R"({"rewardTier":3,"rewards":[]})"));
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1]->rewardTier, 3);
  EXPECT_FALSE(FeatureOpCodeExecute::OnReceieveGachaMachineMessage) << "a draw clears it";

  // Refused with nobody waiting: the player is told and the overlays are freed.
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
  for (std::int64_t code : {5, 10}) {
    // Shown again for each code, because the refusal before it has already hidden the overlay.
    NavigatorState::ShowAlphaOverlay();
    Deliver(0, OpCodeType::ServerResponse, code, Refused());
    EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown()) << code;
  }

  std::vector<bool> saved;
  FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage = [&](bool s) { saved.push_back(s); };
  // An answer without "value" is told as false and leaves the callback set. The second answer,
  // with true, still reaches it and then clears it.
  Deliver(0, OpCodeType::ServerResponse, 21, Ok(R"({"key":"k"})"));
  Deliver(0, OpCodeType::ServerResponse, 21, Ok(R"({"key":"k","value":true})"));
  EXPECT_EQ(saved, (std::vector<bool>{false, true}));
  EXPECT_FALSE(FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage);

  // The onsen and the marriage accepts tell a refusal with RequestFailed and free the overlays.
  std::vector<ServerMessage> steps;
  for (std::int64_t code : {301, 402}) {
    MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, code,
                                           [&](const ServerMessage& m) { steps.push_back(m); });
    NavigatorState::ShowAlphaOverlay();
    Deliver(0, OpCodeType::ServerResponse, code, Refused());
    EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown()) << code;
    EXPECT_TRUE(steps.empty()) << code;
    // The step receives only the data inside the reply, not the reply around it, so "startedAt" is
    // found at the top level. After the refusal above it was not called at all.
    Deliver(0, OpCodeType::ServerResponse, code, Ok(R"({"startedAt":"x"})"));
    ASSERT_EQ(steps.size(), 1u) << code;
    EXPECT_EQ(boost::json::parse(steps[0].data).at("startedAt").as_string(), "x") << "the step gets the data";
    steps.clear();
  }
}

TEST_F(MatchDispatchTest, CodesRouteByTypeAndPassOnOnlyWhatNoDomainTakes) {
  StartMatch(1);
  std::vector<std::string> steps;
  for (auto [type, code] : std::vector<std::pair<OpCodeType, std::int64_t>>{
           {OpCodeType::ServerPush, 10}, {OpCodeType::ServerResponse, 31}, {OpCodeType::ServerPush, 501}}) {
    // The captures are written as type = type because C++17 lambdas cannot capture a structured
    // binding directly.
    MatchDispatchTables::SetServerReceiver(type, code, [&steps, type = type, code = code](const ServerMessage&) {
      // A step is noted as type number and code, so "5/10" is a push with code 10 and "2/31" a
      // response with code 31. Code 10 is registered for the push only.
      steps.push_back(std::to_string(static_cast<int>(type)) + "/" + std::to_string(code));
    });
  }
  std::vector<PassOnCall> passOn;
  RecordingPassOn external("external", &passOn);
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, &external);

  struct Case {
    OpCodeType type;
    std::int64_t code;
    std::string data;
    Strings steps;
    // Only the external game is registered here, so a message that is passed on counts once, not
    // twice as with both receivers.
    std::size_t passedOn;
  };
  const Case cases[] = {
      {OpCodeType::ServerPush, 10, "{}", {"5/10"}, 0},       // a push 10 is a plot's new state
      {OpCodeType::ServerResponse, 31, "{}", {"2/31"}, 0},   // finish all is not passed on
      {OpCodeType::ServerResponse, 302, "{}", {}, 1},        // no domain: passed on only
      {OpCodeType::ServerPush, 650, "{}", {}, 1},            // a party game's own code
      {OpCodeType::ServerPush, 405, "{}", {}, 0},            // no entry: logged and dropped
      {OpCodeType::ClientRequest, 21, "{}", {}, 0},          // a stray request is ignored
      {OpCodeType::RpcError, 411, "x", {}, 0},               // love-activity errors show nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.code));
    steps.clear();
    passOn.clear();
    Deliver(0, c.type, c.code, c.data);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(passOn.size(), c.passedOn);
  }
  // A push 501 waits for the confirm of the disband popup before its step.
  steps.clear();
  // The entry for this code was registered above, so the empty list shows that the step is waiting
  // and not that it has no receiver.
  Deliver(0, OpCodeType::ServerPush, 501, "{}");
  EXPECT_TRUE(steps.empty());

  // An error of no entry goes to the default popup unless the external game declines it.
  int onErrorRuns = 0;
  OpCodeRpcExecute::onError = [&] { ++onErrorRuns; };
  external.allowErrorPopup = false;
  // The overlay is up before the error arrives. It must go away even though the popup is declined,
  // because hiding it does not depend on the popup.
  NavigatorState::ShowClearOverlay();
  Deliver(0, OpCodeType::RpcError, 15, "failed");
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "every error hides the clear overlay";
  EXPECT_EQ(onErrorRuns, 0);
  // The callback is static and refers to a local counter, so it must not stay set after the test.
  OpCodeRpcExecute::onError = nullptr;
  MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, nullptr);
}

TEST(MatchDispatch, ALockedItemIsToldFromAnyOtherFailure) {
  // The id is picked out of the middle of the message. The texts below each miss by a little: one
  // underscore instead of two, capital letters, four digits instead of five, or no id at all.
  EXPECT_EQ(FeatureOpCodeExecute::LockedItemOf("ring rng00012__ is locked"), "rng00012__");
  for (const char* text : {"rng00012_ is locked", "RNG00012__ is locked", "rng0001__ is locked", "locked", ""}) {
    EXPECT_FALSE(FeatureOpCodeExecute::LockedItemOf(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace Lumaville
