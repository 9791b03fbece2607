// A wedding lobby's row as it reads: the couple's line in the wedding's or the party's words (a
// party is the match the server puts in its party zone), a couple of one owner with an empty second
// name, and the players against the room's fifty.
#include <gtest/gtest.h>

#include <string>

#include "world/match/match_records.hpp"
#include "social/marriage/wedding_lobby.hpp"
#include "social/marriage/wedding_match.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::test {
namespace {

class WeddingMatchTest : public ::testing::Test {
 protected:
  WeddingMatchTest() {
    lv::test::UseTexts({{"marriage_wedding_create_lobby_default_name", "Wedding of {0} and {1}"},
                        {"marriage_wedding_party_lobby_default_name", "Party of {0} and {1}"}});
  }
  ~WeddingMatchTest() override { lv::test::ResetTexts(); }

  static WeddingMatchInfo Match(std::string zoneId, int population) {
    WeddingMatchInfo info;
    info.id = "match-1";
    info.zoneId = std::move(zoneId);
    info.population = population;
    return info;
  }
};

TEST_F(WeddingMatchTest, TheCouplesLineSaysWeddingOrParty) {
  struct Case {
    const char* zone;
    const char* first;
    const char* second;
    const char* shown;
  };
  const std::string party(WeddingLobby::PartyMatchZoneId);
  const Case cases[] = {
      {"zone_church02", "Somchai", "Malee", "Wedding of Somchai and Malee"},
      {"", "Somchai", "Malee", "Wedding of Somchai and Malee"},
      {party.c_str(), "Somchai", "Malee", "Party of Somchai and Malee"},
      {"zone_church02", "Somchai", "", "Wedding of Somchai and "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeddingMatch::PlayerLine(Match(c.zone, 1), c.first, c.second), c.shown) << c.zone;
  }
}

TEST_F(WeddingMatchTest, ThePlayersCountAgainstTheRoomsFifty) {
  EXPECT_EQ(WeddingMatch::MemberLine(Match("zone_church02", 0)), "0/50");
  EXPECT_EQ(WeddingMatch::MemberLine(Match("zone_church02", 17)), "17/50");
}

}  // namespace
}  // namespace Lumaville::test
