// The wedding ceremony's controller on its own: the lines' texts by their mention, which senders
// a ceremony step counts from (the partner for the request's steps, an owner of the wedding for
// the ceremony's), the steps a message without a State or with a strange one never reaches, and
// the flags a new wedding starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "localization/localization_type.hpp"
#include "net/realtime/match_message.hpp"
#include "player/player_data.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_controller.hpp"
#include "social/marriage/wedding_lobby.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville {
namespace {

constexpr const char* kSelf = "user-self";
constexpr const char* kPartner = "user-partner";
constexpr const char* kGuest = "user-guest";

class WeddingControllerTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    lv::test::UseTexts();
    LocalizationSystem::Table lines{{"talk_plain", "Welcome, everyone."},
                                    {"talk_one", "Do you, {0}?"},
                                    {"talk_two", "{0} weds {1}."}};
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, LocalizationType::WeddingDialog, lines);
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, LocalizationType::WeddingDialog, lines);
    PlayerData::UserId = kSelf;
    PlayerData::PlayerInfo.Marry.PartnerUid = kPartner;
    MarriageManager::ResetForTests();
  }
  void TearDown() override {
    MarriageManager::ResetForTests();
    PlayerData::ResetForTests();
    lv::test::ResetTexts();
    EngineFixture::TearDown();
  }

  static WeddingController& Wedding() { return MarriageManager::Wedding(); }

  // The wedding of the couple (this player and the partner), made by the partner.
  static void EnterWedding() {
    WeddingMatchInfo info;
    info.id = "wedding-match";
    info.owners = {kPartner, kSelf};
    info.creator = kPartner;
    Wedding().Init(info);
  }

  static MessageStateData Message(const std::string& sender, std::optional<std::string> state) {
    MessageStateData message;
    message.SenderUserId = sender;
    message.TargetToExecuteUserId = sender;
    if (state) message.data.emplace(OperationHashKey::State, MatchValue::FromJson(*state));
    return message;
  }

  static MessageStateData Line(const std::string& sender, const DialogueWeddingData& line) {
    MessageStateData message = Message(sender, "4");
    const WeddingController::SpouseInfo first{kPartner, "Mali"};
    const WeddingController::SpouseInfo second{kSelf, "Somchai"};
    message.data.emplace(OperationHashKey::Value1, MatchValue::Of(lv::json::WriteText(line)));
    message.data.emplace(OperationHashKey::Value2, MatchValue::Of(lv::json::WriteText(first)));
    message.data.emplace(OperationHashKey::Value3, MatchValue::Of(lv::json::WriteText(second)));
    return message;
  }
};

TEST_F(WeddingControllerTest, ALinesTextTakesTheSpousesNamesInTheOrderItsMentionNames) {
  const WeddingController::SpouseInfo first{"a", "Mali"};
  const WeddingController::SpouseInfo second{"b", "Somchai"};
  struct Case {
    const char* talkId;
    MentionType mention;
    const char* text;
  };
  for (const Case& c : {Case{"talk_plain", MentionType::none, "Welcome, everyone."},
                        Case{"talk_one", MentionType::order01, "Do you, Mali?"},
                        Case{"talk_one", MentionType::order02, "Do you, Somchai?"},
                        Case{"talk_two", MentionType::order01_order02, "Mali weds Somchai."},
                        Case{"talk_two", MentionType::order02_order01, "Somchai weds Mali."},
                        // A format left without its names stays as it is.
                        Case{"talk_two", MentionType::none, "{0} weds {1}."}}) {
    SCOPED_TRACE(c.text);
    DialogueWeddingData line;
    line.talkId = c.talkId;
    line.mention = c.mention;
    EXPECT_EQ(WeddingController::GetWeddingDialogueText(line, first, second), c.text);
  }
}

TEST_F(WeddingControllerTest, TheCeremonysStepsCountOnlyFromTheOwnersAndTheRequestsOnlyFromThePartner) {
  EnterWedding();
  EXPECT_TRUE(Wedding().CheckPermissionForWedding(kSelf));
  EXPECT_TRUE(Wedding().CheckPermissionForWedding(kPartner));
  EXPECT_FALSE(Wedding().CheckPermissionForWedding(kGuest));

  // A guest's readiness or start is forged: nothing changes.
  Wedding().ExecuteWeddingCeremony(Message(kGuest, "2"));
  EXPECT_FALSE(Wedding().IsPartnerReady());
  Wedding().ExecuteWeddingCeremony(Message(kGuest, "3"));
  EXPECT_FALSE(Wedding().isCeremonyStarted);
  DialogueWeddingData line;
  line.talkId = "talk_plain";
  line.npcId = "system";
  Wedding().ExecuteWeddingCeremony(Line(kGuest, line));
  EXPECT_TRUE(Wedding().ShownLines().empty());
  // Nor does a message that names this player as its sender, one without a State or with a
  // State beyond the last step.
  Wedding().ExecuteWeddingCeremony(Message(kSelf, "3"));
  Wedding().ExecuteWeddingCeremony(Message(kPartner, std::nullopt));
  Wedding().ExecuteWeddingCeremony(Message(kPartner, "6"));
  Wedding().ExecuteWeddingCeremony(Message(kPartner, "\"x\""));
  EXPECT_FALSE(Wedding().isCeremonyStarted);

  // The partner's readiness counts.
  Wedding().ExecuteWeddingCeremony(Message(kPartner, "2"));
  EXPECT_TRUE(Wedding().IsPartnerReady());
  // An owner's line starts the ceremony here and shows; a line of no known speaker shows nothing.
  Wedding().ExecuteWeddingCeremony(Line(kPartner, line));
  EXPECT_TRUE(Wedding().isCeremonyStarted);
  line.npcId = "npc_nobody";
  Wedding().ExecuteWeddingCeremony(Line(kPartner, line));
  line.talkId = "talk_two";
  line.npcId = "order02";
  line.mention = MentionType::order02_order01;
  Wedding().ExecuteWeddingCeremony(Line(kPartner, line));
  EXPECT_EQ(Wedding().ShownLines(), (std::vector<std::string>{"system: Welcome, everyone.", "Somchai: Somchai weds Mali."}));
}

TEST_F(WeddingControllerTest, ANewWeddingStartsWithEveryFlagClearedAndAnEmptySpouseTable) {
  EnterWedding();
  Wedding().ExecuteWeddingCeremony(Message(kPartner, "2"));
  Wedding().ExecuteWeddingCeremony(Message(kPartner, "3"));
  Wedding().isCancel = true;
  Wedding().isCeremonyFinished = true;
  Wedding().isTravelToParty = true;
  ASSERT_TRUE(Wedding().isCeremonyStarted);

  WeddingMatchInfo next;
  next.id = "next-wedding";
  next.owners = {kSelf, kPartner};
  next.creator = kSelf;
  Wedding().Init(next);
  EXPECT_FALSE(Wedding().isCeremonyStarted);
  EXPECT_FALSE(Wedding().isCeremonyFinished);
  EXPECT_FALSE(Wedding().isTravelToParty);
  EXPECT_FALSE(Wedding().isCancel);
  EXPECT_FALSE(Wedding().IsPartnerReady());
  EXPECT_FALSE(Wedding().IsYourSelfReady());
  EXPECT_TRUE(Wedding().Spouses().empty());
  ASSERT_TRUE(Wedding().MatchInfo());
  EXPECT_EQ(Wedding().MatchInfo()->creator, kSelf);
}

TEST_F(WeddingControllerTest, TheLobbyJoinsAPartyOnThePartyZoneAndANewWeddingNamesItsCouple) {
  EXPECT_EQ(WeddingLobby::ZoneId("zone_wedding02"), "zone_church03");
  EXPECT_EQ(WeddingLobby::ZoneId("zone_church02"), "zone_church02");
  EXPECT_EQ(WeddingLobby::ZoneId(""), "zone_church02");
  const WeddingMatchInfo made = WeddingLobby::DefualtWeddingMatch("new-wedding");
  EXPECT_EQ(made.id, "new-wedding");
  EXPECT_EQ(made.owners, (std::vector<std::string>{kSelf, kPartner}));
  EXPECT_EQ(made.creator, kSelf);
  EXPECT_EQ(made.population, 1);
  EXPECT_FALSE(made.isTerminated);
}

}  // namespace
}  // namespace Lumaville
