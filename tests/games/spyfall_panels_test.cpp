// Spyfall's panels on the widgets kit: the countdown's text, the hint counter in UTF-16 units, the
// eight cards (distinct colours, the first free card for a joiner, none for a ninth, the vote
// button naming its player, vote marks in the voter's colour, no vote button on an outcast's
// card), the spy's choices (one a frame, each word once, only clickable for the answering spy),
// and the audio of the game's events and countdowns.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "core/count_down.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

TEST(SpyfallCountdownPanel, ShowsWholeSecondsWithTheSymbolAndNothingAtZero) {
  const std::tuple<float, const char*> cases[] = {{4.6f, "5s."}, {0.4f, "0s."}, {15.f, "15s."}, {0.f, ""}, {-1.f, ""}};
  for (const auto& [duration, shown] : cases) {
    EXPECT_EQ(SpyfallCountdownPanel::DurationText(duration, "s."), shown) << duration;
  }
}

TEST(SpyfallHintPanel, CountsTheUnitsLeftInUtf16) {
  const std::tuple<std::string, const char*> cases[] = {
      {"", "40/40"}, {"red", "37/40"}, {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1", "37/40"}, {"\xF0\x9F\x98\x80", "38/40"}};
  for (const auto& [typed, shown] : cases) EXPECT_EQ(SpyfallHintPanel::CounterText(typed), shown) << typed;
}

class SpyfallPanelsTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    PlayerData::UserId = "me";
    holder = lv::engine::GameObject::Create("Holder");
    main = SpyfallMainPanel::Build(holder->transform());
    main->Open();
    Tick();
  }
  void TearDown() override {
    lv::engine::GameObject::DestroyImmediate(holder);
    PlayerData::UserId.clear();
    EngineFixture::TearDown();
  }
  static SpyfallPlayerInfo Info(const std::string& id) {
    SpyfallPlayerInfo info;
    info.id = id;
    info.name = "N" + id;
    return info;
  }
  static bool Shown(const lv::engine::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

  lv::engine::GameObject* holder = nullptr;
  SpyfallMainPanel* main = nullptr;
};

TEST_F(SpyfallPanelsTest, EightCardsOfDistinctColoursTakePlayersInOrderAndVoteForTheirPlayer) {
  SpyfallPlayerPanel& cards = *main->PlayerPanel;
  ASSERT_EQ(cards.playerSlot.size(), 8u);
  std::set<std::tuple<float, float, float>> colours;
  for (const auto& slot : cards.playerSlot) colours.insert({slot->PlayerColor().r, slot->PlayerColor().g, slot->PlayerColor().b});
  EXPECT_EQ(colours.size(), 8u);

  std::vector<std::string> voted;
  const auto onVoted = [&voted](const std::string& id) { voted.push_back(id); };
  for (int i = 0; i < 9; ++i) cards.AddPlayerSlot(Info(i == 0 ? "me" : "p" + std::to_string(i)), onVoted);
  EXPECT_EQ(cards.initedPlayerSlot.size(), 8u) << "a ninth player gets no card";
  EXPECT_EQ(cards.initedPlayerSlot.count("p8"), 0u);
  EXPECT_EQ(cards.GetPlayerSlot("p3"), cards.playerSlot[3].Get());
  EXPECT_EQ(cards.GetPlayerSlot("p3")->textName->text(), "Np3");
  EXPECT_TRUE(Shown(cards.GetPlayerSlot("me")->imageOwner->gameObject())) << "the own card is marked";
  EXPECT_FALSE(Shown(cards.GetPlayerSlot("p1")->imageOwner->gameObject()));

  cards.GetPlayerSlot("p2")->playerInfo->isOutcast = true;
  cards.EnabledVoteState();
  EXPECT_FALSE(cards.GetPlayerSlot("p2")->buttonVote->Click()) << "no vote for an outcast";
  EXPECT_TRUE(cards.GetPlayerSlot("p5")->buttonVote->Click());
  EXPECT_EQ(voted, std::vector<std::string>{"p5"});
  cards.DisabledVoteState();
  EXPECT_FALSE(cards.GetPlayerSlot("p5")->buttonVote->Click()) << "the vote is over";

  cards.EnabledVoteResultState();
  cards.IncreaseVoteCount("p5", cards.GetPlayerColor("me"));
  cards.IncreaseVoteCount("p5", cards.GetPlayerColor("p1"));
  EXPECT_EQ(cards.GetHigherVoteCount(), 2);
  const auto& marks = cards.GetPlayerSlot("p5")->voteDisplays;
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1]->color().r, cards.GetPlayerColor("p1").r) << "a mark in the voter's colour";
  cards.ClearAllPlayersVoteCount();
  EXPECT_EQ(cards.GetHigherVoteCount(), 0);

  cards.EnableLobbyMode();
  EXPECT_TRUE(cards.initedPlayerSlot.empty());
  EXPECT_EQ(cards.GetPlayerSlot("p5"), nullptr);
}

TEST_F(SpyfallPanelsTest, TheHintPanelSendsTheCensoredTypedTextAndCountsDown) {
  SpyfallHintPanel& hint = *main->HintPanel;
  std::vector<std::string> sent;
  hint.onSendHint = [&sent](const std::string& text) { sent.push_back(text); };
  hint.SetRoleKeywordDisplay("Apple");
  hint.Open();
  Tick();
  EXPECT_EQ(hint.countText->text(), "40/40");
  hint.inputField->SetText("round");
  EXPECT_EQ(hint.countText->text(), "35/40");
  EXPECT_TRUE(hint.ButtonSentHint->Click());
  EXPECT_EQ(sent, std::vector<std::string>{"round"});
  EXPECT_TRUE(hint.isHintSent);
}

// The history: one entry a player and round, a line before every round but the first, everything
// back to the pools when cleared (a later game takes the same objects again).
TEST_F(SpyfallPanelsTest, TheHistoryKeepsOneHintAPlayerAndRoundWithALineBetweenRounds) {
  SpyfallHistoryPanel& history = *main->HistoryPanel;
  const lv::engine::Color red{1, 0, 0, 1};
  history.ClearHintedInRoundId();
  history.AddLine();
  EXPECT_TRUE(history.roundLines.empty()) << "no line above the first round";
  history.CreateHintLogs(Info("ann"), "round", red);
  history.CreateHintLogs(Info("ann"), "again", red);
  history.CreateHintLogs(Info("bob"), "yellow", red);
  ASSERT_EQ(history.hintLogsBoxs.size(), 2u) << "one entry a player and round";
  EXPECT_EQ(history.hintLogsBoxs[0]->nameText->text(), "Nann");
  EXPECT_EQ(history.hintLogsBoxs[0]->hintText->text(), ": round");
  EXPECT_EQ(history.hintLogsBoxs[0]->colorImage->color().r, 1.f);

  history.ClearHintedInRoundId();
  history.AddLine();
  history.CreateHintLogs(Info("ann"), "sweet", red);
  ASSERT_EQ(history.roundLines.size(), 1u);
  ASSERT_EQ(history.hintLogsBoxs.size(), 3u) << "a new round takes the player again";
  // In the container: the two first entries, the line, the third entry.
  lv::engine::Transform* entries = history.container->transform();
  ASSERT_EQ(entries->childCount(), 4);
  EXPECT_EQ(entries->GetChild(2)->gameObject(), history.roundLines[0].Get());

  lv::engine::GameObject* first = history.hintLogsBoxs[0]->gameObject();
  history.ClearHintLogs();
  EXPECT_TRUE(history.hintLogsBoxs.empty());
  EXPECT_TRUE(history.roundLines.empty());
  Tick();
  EXPECT_FALSE(Shown(first)) << "back in its pool";
}

TEST_F(SpyfallPanelsTest, TheRevealedRoleReadsItsNameInItsColour) {
  SpyfallShowRolePanel& role = *main->ShowRolePanel;
  SpyfallPlayerInfo spy = Info("ann");
  spy.role = SpyfallPlayerRole::Spy;
  role.Open();
  role.SetInfo(spy, lv::engine::Color{0, 0, 1, 1});
  EXPECT_EQ(role.textRole->text(), "Spy");
  EXPECT_EQ(role.textRole->color().r, role.spyColorText.r);
  EXPECT_EQ(role.textName->text(), "Nann");
  EXPECT_EQ(role.imagePlayerColor->color().b, 1.f);
  role.SetInfo(Info("bob"), lv::engine::Color{0, 0, 1, 1});
  EXPECT_EQ(role.textRole->text(), "villager");
  EXPECT_EQ(role.textRole->color().g, role.villageColorText.g);
  EXPECT_TRUE(Shown(role.content.Get()));
}

// The outcast result: each player covered in his team's column from the deal, once; a reveal
// names him in his colour with the outcast mark; an unknown player is logged and changes nothing.
// The tie's cards come from their pool, and closing the tie hides its picture.
TEST_F(SpyfallPanelsTest, TheOutcastResultCoversEachPlayerInHisColumnUntilRevealedAndATieShowsItsCards) {
  SpyfallOutcastResultPanel& result = *main->OutcastResultPanel;
  SpyfallPlayerInfo spy = Info("ann");
  spy.role = SpyfallPlayerRole::Spy;
  result.AddPlayerSlot(spy);
  result.AddPlayerSlot(Info("bob"));
  result.AddPlayerSlot(Info("bob"));
  ASSERT_EQ(result.createdSlots.size(), 2u);
  EXPECT_EQ(result.spyContainer->transform()->childCount(), 1);
  EXPECT_EQ(result.villangerContainer->transform()->childCount(), 1);
  SpyfallOutcastPlayerSlot* bob = result.createdSlots.at("bob").Get();
  EXPECT_EQ(bob->textName->text(), "???");
  EXPECT_FALSE(Shown(bob->outcastMask.Get()));
  result.RevealOutcastedPlayer("bob", lv::engine::Color{0, 1, 0, 1});
  EXPECT_EQ(bob->textName->text(), "Nbob");
  EXPECT_EQ(bob->imageFrame->color().g, 1.f);
  EXPECT_TRUE(bob->outcastMask->activeSelf());
  EXPECT_EQ(result.createdSlots.at("ann")->textName->text(), "???") << "the other card stays covered";
  result.RevealOutcastedPlayer("nobody", lv::engine::Color{0, 1, 0, 1});
  result.ClearAllPlayerSlot();
  EXPECT_TRUE(result.createdSlots.empty());

  SpyfallVoteDrawPanel& tie = *main->VoteDrawPanel;
  tie.ClearAllSlot();
  tie.AddDrawSlot(Info("ann"), lv::engine::Color{1, 0, 0, 1});
  tie.AddDrawSlot(Info("cat"), lv::engine::Color{0, 0, 1, 1});
  ASSERT_EQ(tie.createdSlots.size(), 2u);
  EXPECT_EQ(tie.createdSlots[1]->textName->text(), "Ncat");
  EXPECT_NE(tie.createdSlots[0].Get(), tie.createdSlots[1].Get());
  tie.ShowThumbnail();
  tie.Open();
  tie.Close();
  EXPECT_FALSE(tie.thumbnail->activeSelf());
}

TEST_F(SpyfallPanelsTest, TheSpysChoicesAreBuiltOneAFrameEachWordOnceAndOnlyTheSpyChooses) {
  SpyfallSpyAnswerPanel& answer = *main->spyAnswerPanel;
  std::vector<std::string> chosen;
  answer.onSelect = [&chosen](const std::string& word) { chosen.push_back(word); };
  answer.Open();
  answer.SetInteracable(false);
  const std::vector<std::string> group = {"Mango", "Apple", "Mango", "Durian"};
  answer.SetInfo(group).Forget();
  EXPECT_TRUE(answer.createdChoices.empty()) << "the first choice comes a frame later";
  Tick();
  EXPECT_EQ(answer.createdChoices.size(), 1u);
  Ticks(5);
  ASSERT_EQ(answer.createdChoices.size(), 3u);
  EXPECT_EQ(answer.createdChoices[2]->textTitle->text(), "Durian");
  EXPECT_FALSE(answer.choicesDict.at("Apple")->selectButton->Click()) << "another player cannot choose";
  answer.SetInteracable(true);
  EXPECT_TRUE(answer.choicesDict.at("Apple")->selectButton->Click());
  EXPECT_EQ(chosen, std::vector<std::string>{"Apple"});
  EXPECT_TRUE(Shown(answer.choicesDict.at("Apple")->selectMask.Get()));
  answer.ActiveSelectMaskWithMatchesWord("Durian", true);
  EXPECT_TRUE(Shown(answer.choicesDict.at("Durian")->selectMask.Get()));
  answer.ClearCurrentChoices();
  EXPECT_TRUE(answer.choicesDict.empty());
}

}  // namespace
}  // namespace Lumaville

namespace Lumaville {
namespace {

// The audio of the game's events: the ticks of each countdown kind with frames of 0.25 s (one a
// second from 3 s left, in the start, hint, vote and spy-answer countdowns only), the finish only
// after a tick, and the sounds of the hub's events.
class SpyfallAudioTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    holder = lv::engine::GameObject::Create("Spyfall");
    hub = holder->AddComponent<SpyfallGlobalEvent>();
    audio = holder->AddComponent<SpyfallAudioPlayer>();
    audio->onPlayed = [this](const std::string& name) { played.push_back(name); };
    Tick();
  }
  void TearDown() override {
    lv::engine::GameObject::DestroyImmediate(holder);
    EngineFixture::TearDown();
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(played.begin(), played.end(), name)); }

  lv::engine::GameObject* holder = nullptr;
  SpyfallGlobalEvent* hub = nullptr;
  SpyfallAudioPlayer* audio = nullptr;
  std::vector<std::string> played;
};

TEST_F(SpyfallAudioTest, TicksOnceASecondInTheLastThreeSecondsOfTheTickingCountdowns) {
  struct Case {
    const char* what;
    SpyfallGameState state;
    float duration;
    std::vector<float> ticksAt;
  };
  const Case cases[] = {
      {"the vote's 15 s", SpyfallGameState::Vote, 15, {3, 2, 1, 0}},
      {"the start's 5 s", SpyfallGameState::Default, 5, {3, 2, 1, 0}},
      {"a countdown begun under 3 s", SpyfallGameState::SpyAnswer, 2.5f, {2.25f, 2, 1, 0}},
      {"the hint results' 15 s", SpyfallGameState::HintKeywordResult, 15, {}},
      {"the vote result's 7 s", SpyfallGameState::VoteResult, 7, {}},
  };
  for (const Case& c : cases) {
    played.clear();
    std::vector<float> ticks;
    CountDown countdown;
    countdown.onStart = [&](float) { hub->GameEvent().OnStartCountdown(c.state); };
    countdown.onUpdate = [&](float remaining) {
      const int before = Count("CountdownTick");
      audio->OnCountdownUpdate(c.state, remaining, 0.25f);
      if (Count("CountdownTick") > before) ticks.push_back(remaining);
    };
    countdown.Start(c.duration);
    for (int i = 0; i < 100 && countdown.isProcessing; ++i) countdown.Update(0.25f);
    EXPECT_EQ(ticks, c.ticksAt) << c.what;
    hub->GameEvent().OnClearOrStopCountdown();
    EXPECT_EQ(Count("CountdownFinish"), c.ticksAt.empty() ? 0 : 1) << c.what;
  }
  played.clear();
  hub->GameEvent().OnStartCountdown(SpyfallGameState::Vote);
  audio->OnCountdownUpdate(SpyfallGameState::Vote, 10, 0.25f);
  hub->GameEvent().OnClearOrStopCountdown();
  EXPECT_TRUE(played.empty()) << "cleared before 3 s left: no finish";
}

TEST_F(SpyfallAudioTest, TheHubsEventsPlayTheirSoundsAndTheWinnersSideDecides) {
  hub->GameEvent().OnSelectVoted();
  hub->GameEvent().OnPlayerWasOutcasted();
  hub->GameEvent().OnEndGameEnter(SpyfallPlayerRole::villager);
  hub->GameEvent().OnEndGameEnter(SpyfallPlayerRole::Spy);
  hub->UiEvent().OnShowHintMark();
  hub->UiEvent().OnRevealSpyAnswer(true);
  hub->UiEvent().OnRevealSpyAnswer(false);
  hub->GameEvent().OnVoteEnter();
  EXPECT_EQ(played, (std::vector<std::string>{"voting", "VoteOut", "Positive_9", "Negative_9", "Pop", "Positive_5", "Negative_6"}));
}

}  // namespace
}  // namespace Lumaville
