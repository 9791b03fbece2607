// The party games' records: the game ids both ways, the available games, each game's scene, and
// the lobby player's keys and the listed match's members on the wire.
#include <gtest/gtest.h>

#include <string>

#include "base/json/json.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "protocol/party_game_records.hpp"

namespace Lumaville {
namespace {

TEST(PartyGameRecordsTest, GameIdsParseByNameOrNumberAndAllHasNoText) {
  struct Case {
    const char* id;
    bool parses;
  };
  const Case cases[] = {{"vuduvadidorun", true}, {"hideandseek", true}, {"All", true}, {"2", true},
                        {"7", true},             {"VuduvAdidoRun", false}, {"", false}, {"hide and seek", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPartyGameId(c.id), c.parses) << c.id;
  EXPECT_EQ(EnumPartyGameExtention::Parse("2"), ePartyGame::hideandseek);
  EXPECT_EQ(EnumPartyGameExtention::ToGameId(ePartyGame::All), "");
  EXPECT_EQ(EnumPartyGameExtention::ToGameId(ePartyGame::vuduvadidorun), "vuduvadidorun");
  EXPECT_TRUE(PartyGameConfigure::IsAvaiable(""));
  EXPECT_TRUE(PartyGameConfigure::IsAvaiable("hideandseek"));
  EXPECT_FALSE(PartyGameConfigure::IsAvaiable("All"));
  EXPECT_FALSE(PartyGameConfigure::IsAvaiable(static_cast<ePartyGame>(7)));
}

TEST(PartyGameRecordsTest, OnlyTheTwoGamesHaveAScene) {
  EXPECT_EQ(PartyGameSceneKey::GetPath(ePartyGame::vuduvadidorun), "PartyGame/Ravov Udoru.scene");
  EXPECT_EQ(PartyGameSceneKey::GetPath(ePartyGame::hideandseek), "PartyGame/RuDiruDivove.scene");
  EXPECT_EQ(PartyGameSceneKey::GetPath(ePartyGame::All), "");
  EXPECT_EQ(PartyGameSceneKey::GetPath(static_cast<ePartyGame>(7)), "");
}

TEST(PartyGameRecordsTest, ALobbyPlayerTravelsUnderItsOwnKeysAndAListedMatchReadsItsMeta) {
  PartyGamePlayerLobbyInfo info{"u1", "Hana", true, false};
  EXPECT_EQ(lv::json::WriteText(info), R"({"id":"u1","displayName":"Hana","host":true,"status":false})");
  const auto read = lv::json::Parse<PartyGamePlayerLobbyInfo>(R"({"id":"u2","displayName":"Bo","status":true})");
  EXPECT_EQ(read.name, "Bo");
  EXPECT_TRUE(read.isReady);
  EXPECT_FALSE(read.isHost);

  const auto listed = lv::json::Parse<QueryMinigameMatchResponse>(
      R"({"matchInfos":[{"matchId":"m.local","population":2,"isPlaying":false,)"
      R"("meta":{"maxPlayer":4,"matchName":"Room","hasPassword":true,"hostUserId":"u1",)"
      R"("gameId":"vuduvadidorun","difficulty":3,"ghostType":"ghost_030"}}]})");
  ASSERT_EQ(listed.matchInfos.size(), 1u);
  const PartyGameMatchData& match = listed.matchInfos[0];
  EXPECT_EQ(match.meta.ghostType, "ghost_030");
  EXPECT_TRUE(match.meta.hasPassword);
  EXPECT_EQ(match.meta.password, "");
  const PartyGameEditMatch edit = match.GetMatchEditMsg();
  EXPECT_EQ(edit.maxPlayer, 4);
  EXPECT_EQ(edit.difficulty, 3);
}

// The lobby's ready map (616) keeps the order the world wrote it in, both ways; a map with an entry
// that is no flag, or a text that is no object, is refused whole.
TEST(PartyGameRecordsTest, TheReadyMapKeepsItsOrderAndRefusesAnEntryThatIsNoFlag) {
  PartyGameReadyMap map;
  map.Set("u2", true);
  map.Set("u1", false);
  const std::string text = WriteReadyMap(map);
  EXPECT_EQ(text, R"({"u2":true,"u1":false})");
  const PartyGameReadyMap read = ReadReadyMap(text);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.begin()->first, "u2");
  EXPECT_FALSE(*read.Find("u1"));
  for (const char* bad : {R"({"u2":true,"u1":"yes"})", R"({"u2":1})", R"(["u2"])", "not json"}) {
    EXPECT_THROW(ReadReadyMap(bad), lv::json::JsonError) << bad;
  }
}

}  // namespace
}  // namespace Lumaville
