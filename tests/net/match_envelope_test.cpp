// The match message envelope: opcode composition, the client-to-client codes and keys, and the body
// read back by the text form of its values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {
namespace {

// Checks how a match message is packed into an opcode and a JSON body and unpacked again, with no
// server or socket involved. The opcode tests go through fixed tables of numbers, so they fail if
// a code is renumbered. The body tests build MessageStateData, or take the text NetworkService
// makes for sending, and read it back with Parse; values are then fetched from the data map by
// key. The tests share no state, so their order does not matter.
TEST(MatchEnvelope, OpcodesComposeAndDecomposeAsTypeTimesThousandPlusCode) {
  struct Case {
    std::int64_t opCode;
    OpCodeType type;
    std::int64_t code;
  };
  // The rows hold both ends of one type's range (1000 and 1999) and a code with a leading zero:
  // 3050 is type 3 with code 50. Numbers below 1000 belong to ClientToClient, so there the opcode
  // equals the code, as with 35.
  const Case cases[] = {
      {1000, OpCodeType::ClientRequest, 0},   {1999, OpCodeType::ClientRequest, 999},
      {2000, OpCodeType::ServerResponse, 0},  {3050, OpCodeType::RpcError, 50},
      {5901, OpCodeType::ServerPush, 901},    {35, OpCodeType::ClientToClient, 35},
      {1021, OpCodeType::ClientRequest, 21},  {0, OpCodeType::ClientToClient, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opCode);
    EXPECT_EQ(MatchOpCode::TypeOf(c.opCode), c.type);
    EXPECT_EQ(MatchOpCode::CodeOf(c.opCode), c.code);
    EXPECT_EQ(MatchOpCode::Compose(c.type, c.code), c.opCode);
    EXPECT_EQ(NetworkService::WireOpCode(c.type, c.code), c.opCode);
    // Only Opcode is set, so the type and the code must both be derived from it.
    MatchMessageData message;
    message.Opcode = c.opCode;
    EXPECT_EQ(message.GetOpCodeType(), c.type);
    EXPECT_EQ(message.OpcodeConst(), c.code);
  }
}

TEST(MatchEnvelope, TheMinigameSetLeavesMiningOut) {
  for (int code = 0; code <= 35; ++code) {
    // The set is spelt out as numbers, so adding a minigame code or renumbering the enum up to 35
    // has to be matched here.
    const bool expected = code == 3 || code == 5 || code == 6 || code == 7 || code == 18 || code == 27 ||
                          code == 29 || code == 30 || code == 34 || code == 35;
    EXPECT_EQ(MatchOperationCodeExtensions::IsMinigame(static_cast<MatchOperationCode>(code)), expected) << code;
  }
}

TEST(MatchEnvelope, KeysAreWrittenAndReadByName) {
  for (int i = 0; i <= 12; ++i) {
    const auto key = static_cast<OperationHashKey>(i);
    // An unknown name gives an empty optional, which never equals a key, so a key without a
    // readable name fails here.
    EXPECT_EQ(OperationHashKeyFromName(OperationHashKeyName(key)), key) << i;
  }
  // The round trip would also pass with a misspelt name; this pins the spelling that goes into the
  // body.
  EXPECT_EQ(OperationHashKeyName(OperationHashKey::BoardGameSmg), "BoardGameSmg");
  EXPECT_FALSE(OperationHashKeyFromName("Value7").has_value());
}

TEST(MatchEnvelope, TheBodyWritesNullIdsAndReadsBackWhateverTheMemberOrder) {
  MessageStateData body;
  body.TargetToExecuteUserId = "u1";
  body.timeStamp = "638000000000000000";
  body.data[OperationHashKey::State] = MatchValue::Of(2);
  // A nested object and, further down, a text with quotes check that structure and escaping
  // survive the round trip.
  body.data[OperationHashKey::Value1] = MatchValue::FromJson(R"({"Item1":2,"Item2":true,"Item3":"u1"})");
  body.data[OperationHashKey::IsVisible] = MatchValue::Of(true);
  body.data[OperationHashKey::WorldObjectId] = MatchValue::Of("obj \"7\"");
  const std::string json = body.ToJson();
  // The raw text is searched because an empty optional after Parse does not show that the member
  // was written out.
  EXPECT_NE(json.find(R"("SenderUserId":null)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("ClientToReceiveUserId":null)"), std::string::npos) << json;

  const MessageStateData read = MessageStateData::Parse(json);
  EXPECT_EQ(read.TargetToExecuteUserId, "u1");
  EXPECT_FALSE(read.SenderUserId.has_value());
  EXPECT_EQ(read.timeStamp, body.timeStamp);
  EXPECT_EQ(read.data, body.data);

  // Here data comes before the ids, and an unknown member holding an array is passed over. Of the
  // three data entries, Value2 and State remain.
  const MessageStateData reordered = MessageStateData::Parse(
      R"({"ClientToReceiveUserId":"u2","data":{"Value2":3.0,"Unknown":1,"State":"4"},"extra":[1],)"
      R"("TargetToExecuteUserId":"u1","SenderUserId":"forged","timeStamp":"1"})");
  EXPECT_EQ(reordered.ClientToReceiveUserId, "u2");
  EXPECT_EQ(reordered.SenderUserId, "forged");
  EXPECT_EQ(reordered.data.size(), 2u) << "a key that is no OperationHashKey is skipped";
  EXPECT_FALSE(reordered.IsSystemMessage());
}

TEST(MatchEnvelope, ValuesAreReadByTheirTextForm) {
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::FromJson("\"4\"");   // a number sent as text
  data[OperationHashKey::Value1] = MatchValue::FromJson("3.0");    // a whole number as a fraction
  data[OperationHashKey::Value2] = MatchValue::FromJson("true");
  data[OperationHashKey::Value3] = MatchValue::FromJson("\"False\"");
  data[OperationHashKey::Value4] = MatchValue::FromJson(R"({"Item1":1})");
  data[OperationHashKey::Value5] = MatchValue::FromJson("2.5");

  EXPECT_EQ(MessageStateData::TryGetInt64(data, OperationHashKey::State), 4);
  EXPECT_EQ(MessageStateData::TryGetInt64(data, OperationHashKey::Value1), 3);
  // 2.5 has no whole value, so the result is empty and not rounded, while 3.0 above reads as 3.
  EXPECT_FALSE(MessageStateData::TryGetInt64(data, OperationHashKey::Value5).has_value());
  EXPECT_FALSE(MessageStateData::TryGetInt64(data, OperationHashKey::Value4).has_value());
  EXPECT_FALSE(MessageStateData::TryGetInt64(data, OperationHashKey::Value6).has_value()) << "absent";
  EXPECT_EQ(MessageStateData::TryGetBool(data, OperationHashKey::Value2), true);
  // The result is an optional: a text that could not be read would be empty, and that does not
  // equal false. So this proves "False" was understood, capital letter included.
  EXPECT_EQ(MessageStateData::TryGetBool(data, OperationHashKey::Value3), false);
  EXPECT_EQ(MessageStateData::TryGetText(data, OperationHashKey::State), "4");
  // An object comes back as its JSON text, whereas the quoted "4" above loses its quotes.
  EXPECT_EQ(MessageStateData::TryGetText(data, OperationHashKey::Value4), R"({"Item1":1})");

  // TryGetValue takes only a value that already has the type.
  bool flag = false;
  std::string text;
  EXPECT_TRUE(MessageStateData::TryGetValue(data, OperationHashKey::Value2, flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(MessageStateData::TryGetValue(data, OperationHashKey::Value3, flag)) << "a text is no flag";
  EXPECT_TRUE(MessageStateData::TryGetValue(data, OperationHashKey::State, text));
  EXPECT_EQ(text, "4");
  EXPECT_FALSE(MessageStateData::TryGetValue(data, OperationHashKey::Value1, text)) << "a number is no text";
}

TEST(MatchEnvelope, ABodyThatIsNotAMessageIsRefused) {
  // In order: empty text, text that is not JSON, an array at the root, data that is not an object,
  // and an id that is not a text. All end in the same exception type.
  for (const char* text : {"", "not json", "[1,2]", R"({"data":[1]})", R"({"TargetToExecuteUserId":5})"}) {
    EXPECT_THROW(MessageStateData::Parse(text), std::invalid_argument) << text;
  }
}

TEST(MatchEnvelope, TheSendersBodyNamesTheActorAndTheAddressee) {
  std::map<OperationHashKey, MatchValue> data{{OperationHashKey::State, MatchValue::Of(1)}};
  const MessageStateData move = MessageStateData::Parse(NetworkService::MatchMessageBody("me", "", data));
  EXPECT_EQ(move.TargetToExecuteUserId, "me");
  EXPECT_FALSE(move.ClientToReceiveUserId.has_value()) << "an empty addressee is every client";
  // No argument carries a time, so the sender fills in the stamp itself.
  EXPECT_FALSE(move.timeStamp.empty());
  // Without an actor the body counts as a system message, so a player's message must always pass
  // its id.
  const MessageStateData system = MessageStateData::Parse(NetworkService::MatchMessageBody(std::nullopt, "", data));
  EXPECT_TRUE(system.IsSystemMessage());
  const MessageStateData addressed = MessageStateData::Parse(NetworkService::MatchMessageBody("me", "you", data));
  EXPECT_EQ(addressed.ClientToReceiveUserId, "you");
}

}  // namespace
}  // namespace Lumaville
