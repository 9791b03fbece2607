// VuduvAdido's wire records: the codes as the peer envelope carries them, the members whose JSON
// keys differ from the usual form, optional bonuses and the master data's nested records.
#include <gtest/gtest.h>

#include <string>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "data/records/stats.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "data/records/vuduvadido/vuduvadido_master_records.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "data/records/vuduvadido/vuduvadido_rewards.hpp"

namespace Lumaville {
namespace {

// Feeds short JSON literals to the parser and compares the members that come out, and in some
// cases writes a record back and compares the exact text. Key spelling, key order and number
// format are therefore all pinned here, and renaming or reordering a member shows up as a failing
// string. Many literals leave keys out on purpose, since an absent key must leave the member at
// its default. The tests share no state and can run in any order.
TEST(VuduvAdidoRecordsTest, CodesParseFromTheirNumberOrNameAndOnlyDeclaredOnes) {
  struct Case {
    const char* text;
    // nullopt means the text must be refused.
    std::optional<KKRGameOpCode> code;
  };
  // The refused rows cover separate traps: "10x" must not be read as 10 with a tail, and the
  // twenty-digit number is beyond 64 bits, so it must be refused rather than wrapped onto some
  // code.
  const Case cases[] = {
      {"100", KKRGameOpCode::ClientOnly_ChangeRoom},
      {"110", KKRGameOpCode::ClientOnly_OnPlayerDead},
      {"3", KKRGameOpCode::PlayingStateId},
      {"699", KKRGameOpCode::CheatGetCipherItem},
      {"ClientOnly_WeelChat", KKRGameOpCode::ClientOnly_WeelChat},
      {"111", std::nullopt},  // between the peer codes and the requests
      {"616", std::nullopt},  // a lobby code, not the game's
      {"901", std::nullopt},  // the debug message has no member
      {"0", std::nullopt},
      {"-100", std::nullopt},
      {"", std::nullopt},
      {"10x", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"NoSuchCode", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKKRGameOpCode(c.text), c.code) << c.text;
  // Writing is narrower than reading: a name is accepted on the way in, but the number alone goes
  // out, without quotes.
  EXPECT_EQ(lv::json::WriteText(KKRGameOpCode::Decipher), "642");
}

TEST(VuduvAdidoRecordsTest, MessagesTravelUnderTheirOwnKeys) {
  // The values are given by position, in the order the keys appear in the text below, so a member
  // added in between shifts them.
  PlayerMovedMessage moved{"", "u1", 1.5f, -2.0f};
  // An empty roomId is still written, and a whole float keeps its ".0".
  EXPECT_EQ(lv::json::WriteText(moved), R"({"roomId":"","PlayerId":"u1","PosX":1.5,"PosY":-2.0})");
  // The lower-case forms are other members: they leave the record as it was.
  const auto lower = lv::json::Parse<PlayerMovedMessage>(R"({"playerId":"u2","posX":3,"PosY":4})");
  EXPECT_EQ(lower.PlayerId, "");
  EXPECT_EQ(lower.PosX, 0.0f);
  EXPECT_EQ(lower.PosY, 4.0f);

  // The key typeId fills bossId, and the key ghostId fills babyAvatarId. A boss message has no
  // ghostId, so babyAvatarId stays empty.
  const auto boss = lv::json::Parse<GhostSpawnMessage>(R"({"typeId":"ghost_030","posX":2,"posY":3})");
  EXPECT_EQ(boss.bossId, "ghost_030");
  EXPECT_EQ(boss.babyAvatarId, "");
  const auto baby = lv::json::Parse<GhostSpawnMessage>(R"({"typeId":"","ghostBabyId":4,"ghostId":"ghost_001"})");
  EXPECT_EQ(baby.bossId, "");
  EXPECT_EQ(baby.babyId, 4);
  EXPECT_EQ(baby.babyAvatarId, "ghost_001");
  // The writer uses the same wire keys as the reader, and positions that were absent on the way in
  // go out as 0.0.
  EXPECT_EQ(lv::json::WriteText(baby), R"({"typeId":"","ghostBabyId":4,"ghostId":"ghost_001","posX":0.0,"posY":0.0})");

  // Attacker is capitalised next to lower-case keys in the same message, and it must be able to
  // hold a negative number.
  const auto hit = lv::json::Parse<UpdateHpOrAttackMessage>(R"({"playerId":"u1","hp":40,"Attacker":-1})");
  EXPECT_EQ(hit.Attacker, -1);
  // Enum members travel as plain numbers: 3 becomes LowerRight here, and 2 becomes Generator and
  // SendToHell in the two messages that follow.
  const auto room = lv::json::Parse<ChangeRoomMessageData>(R"({"currentRoomId":"1","targetRoomId":"2","enterDoorAnchor":3})");
  EXPECT_EQ(room.enterDoorAnchor, DoorAnchor::LowerRight);
  const auto action = lv::json::Parse<KKRClientOnlyFurnitureActionMessage>(R"({"furnitureId":"f1","furnitureType":2})");
  EXPECT_EQ(action.furnitureType, KKRFurnitureType::Generator);
  const auto sent = lv::json::Parse<UnspawnGhostBossMessage>(R"({"type":2,"playerId":"u3"})");
  EXPECT_EQ(sent.type, SendGhostOption::SendToHell);

  // Boost's own serializer writes fractions with an exponent, 3.5 as 3.5E0, whereas WriteText
  // gives plain forms such as 1.5. The two expected strings are not interchangeable.
  const auto spawn = lv::json::Parse<PlayerSpawnMessage>(
      R"({"playerId":"u1","posX":1,"posY":2,"stat":{"hp":100,"moveSpeed":3.5,"debuffDurationReduction":0.25}})");
  // The stats stay as the world stored them; the client reads its Stats from them.
  EXPECT_EQ(boost::json::serialize(spawn.stat), R"({"hp":100,"moveSpeed":3.5E0,"debuffDurationReduction":2.5E-1})");
  // Parentheses matter here: with braces, Boost.JSON can pick its initializer-list constructor and
  // wrap the stats in a one-element array.
  const auto stat = lv::json::Read<Stats>(boost::json::value(spawn.stat));
  // The sample fractions are exact in binary, so comparing floats for equality holds.
  EXPECT_EQ(stat.hp, 100.0f);
  EXPECT_EQ(stat.moveSpeed, 3.5f);
  EXPECT_EQ(stat.debuffDurationReduction, 0.25f);

  const auto shadows = lv::json::Parse<std::vector<DarkSideGirlShadowsMessage>>(R"([{"x":1,"y":2},{"x":3,"y":4}])");
  ASSERT_EQ(shadows.size(), 2u);
  EXPECT_EQ(shadows[1].y, 4.0f);
  // A value of the wrong kind throws, unlike an unknown key, which is passed over. A lone string
  // is not taken as a list of one.
  EXPECT_THROW(lv::json::Parse<DecipherMessage>(R"({"userId":"u1","itemIds":"item030"})"), std::exception);
}

TEST(VuduvAdidoRecordsTest, RewardsKeepBonusesAbsentAndLogsInServerOrder) {
  const auto rewards = lv::json::Parse<EndGameRewardMessage>(
      R"({"players":[{"userId":"u1","item":{"itemId":"item001","amount":2,"star3":{"s":0.5}},)"
      R"("leftOverItems":[{"itemId":"item002"},{"itemId":"item003"}],"holyItem":{"itemId":"holy"},)"
      R"("currency01":5000000000,"rewardSet":{"BaseExp":10},"finalRewardCount":3}]})");
  // Stops the test here on a wrong size, because the next line binds a reference to the first
  // element.
  ASSERT_EQ(rewards.players.size(), 1u);
  const KKRPlayerReward& player = rewards.players[0];
  EXPECT_EQ(player.item.amount, 2);
  ASSERT_EQ(player.leftOverItems.size(), 2u);
  EXPECT_EQ(player.leftOverItems[1].itemId, "item003");
  // Presence depends on the key alone: holyItem carries just an itemId and still counts as
  // present, with its amount left at 0.
  ASSERT_TRUE(player.holyItem.has_value());
  EXPECT_FALSE(player.thankyouItem.has_value());
  EXPECT_FALSE(player.box.has_value());
  // 5000000000 does not fit in 32 bits, so this fails if the member is ever narrowed.
  EXPECT_EQ(player.currency01, 5000000000);
  ASSERT_TRUE(player.rewardSet.is_object());
  // rewardSet stays raw JSON. as_int64 throws unless the number is held as a signed integer, which
  // is how Boost parses 10.
  EXPECT_EQ(player.rewardSet.as_object().at("BaseExp").as_int64(), 10);
  // Written back as the world writes it: the currency before the bonuses, an absent bonus left out
  // (never null), a card without the master row's weights.
  EXPECT_EQ(lv::json::WriteText(player, lv::json::WriteOptions{}),
            R"({"userId":"u1","item":{"rewardId":"","itemId":"item001","tier":0,"amount":2},)"
            R"("leftOverItems":[{"rewardId":"","itemId":"item002","tier":0,"amount":0},)"
            R"({"rewardId":"","itemId":"item003","tier":0,"amount":0}],"currency01":5000000000,)"
            R"("holyItem":{"rewardId":"","itemId":"holy","tier":0,"amount":0},"rewardSet":{"BaseExp":10},)"
            R"("finalRewardCount":3})");
  // The developer reply reads as the world wrote it.
  const auto status = lv::json::Parse<DebugMatchStatus>(
      R"({"playing":true,"light":false,"solved":true,"players":2,"bag":[{"itemId":"item011","count":1}]})");
  // One flag is false between two true ones, so swapped keys would show.
  EXPECT_TRUE(status.playing && status.solved && !status.light);
  EXPECT_EQ(status.players, 2);
  ASSERT_EQ(status.bag.size(), 1u);
  EXPECT_EQ(status.bag[0].itemId, "item011");

  const auto end = lv::json::Parse<EndGameInfoMessage>(
      R"({"playLogs":{"u2":{"death":1},"u1":{"uniqueSearch":4,"turnOnLight":1}},"rank":"A","isHoly":true})");
  ASSERT_EQ(end.playLogs.size(), 2u);
  // u2 comes before u1 in the text. A map sorted by key would start with u1, so this check holds
  // the log order to that of the message.
  EXPECT_EQ(end.playLogs.begin()->first, "u2");
  EXPECT_EQ(end.playLogs.Find("u1")->uniqueSearch, 4);
  EXPECT_TRUE(end.isHoly);
}

TEST(VuduvAdidoRecordsTest, MasterDataReadsItsNestedTables) {
  const auto data = lv::json::Parse<VuduvAdidoData>(
      R"({"playerStat":{"hp":100,"searchSpeed":1.25},)"
      R"("ghostDatas":[{"ghostId":"ghost_002","stat":{"attackDamage":20},"apg4":3,"ai":{"vision":6,"respawnTime":12}}],)"
      R"("stageDatas":[{"rank":1,"slot":2,"babyGhostSpawn":3}],)"
      R"("skillData":[{"id":"skill_001","reduceId":"x","reduceAmount":0.5,"duration":4,"delayFirstCast":1}]})");
  EXPECT_EQ(data.playerStat.searchSpeed, 1.25f);
  ASSERT_EQ(data.ghostDatas.size(), 1u);
  EXPECT_EQ(data.ghostDatas[0].stat.attackDamage, 20.0f);
  // apg4 belongs to the ghost itself, beside the nested stat and ai records and not inside either.
  EXPECT_EQ(data.ghostDatas[0].apg4, 3);
  EXPECT_EQ(data.ghostDatas[0].ai.respawnTime, 12.0f);
  EXPECT_EQ(data.stageDatas[0].babyGhostSpawn, 3);
  EXPECT_EQ(data.skillData[0].delayFirstCast, 1.0f);
}

}  // namespace
}  // namespace Lumaville
