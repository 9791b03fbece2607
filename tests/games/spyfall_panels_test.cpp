// Spyfall's panels on the widgets kit: the countdown's text, the hint counter in UTF-16 units, the
// eight cards (distinct colours, the first free card for a joiner, none for a ninth, the vote
// button naming its player, vote marks in the voter's colour, no vote button on an outcast's
// card), the spy's choices (one a frame, each word once, only clickable for the answering spy),
// the lobby's buttons, the option, waiting, answer-result and result panels, the cards' avatar
// pictures, and the audio of the game's events and countdowns.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "core/count_down.hpp"
#include "core/load_action.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/sfx_data.hpp"
#include "engine/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "social/chat/board_game_chat_panel.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "games/board/spyfall/spyfall_text_mode.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "games/board/board_game_external_manager.hpp"
#include "player/player_data.hpp"
#include "engine/screen.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/screen_layout_check.hpp"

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

TEST_F(SpyfallPanelsTest, TheVoteMarksPopUpOneEach500MsAfterTheCountShowsEachWithItsEventAndSound) {
  auto* hub = holder->AddComponent<SpyfallGlobalEvent>();
  auto* audio = holder->AddComponent<SpyfallAudioPlayer>();
  std::vector<std::string> played;
  audio->onPlayed = [&played](const std::string& name) { played.push_back(name); };
  int pops = 0;
  lv::ScopedConnection popping = hub->UiEvent().OnVoteCountPoppingUp.Add([&pops] { ++pops; });
  Tick();
  SpyfallPlayerPanel& cards = *main->PlayerPanel;
  for (const char* id : {"me", "p1", "p2", "p3"}) cards.AddPlayerSlot(Info(id), [](const std::string&) {});
  cards.IncreaseVoteCount("p1", cards.GetPlayerColor("me"));
  cards.IncreaseVoteCount("p1", cards.GetPlayerColor("p2"));
  cards.IncreaseVoteCount("p2", cards.GetPlayerColor("p3"));
  EXPECT_EQ(pops, 0) << "a vote's mark does not pop up as it arrives";

  cards.EnabledVoteResultState();
  const auto& p1 = cards.GetPlayerSlot("p1")->voteDisplays;
  const auto& p2 = cards.GetPlayerSlot("p2")->voteDisplays;
  const auto shownMarks = [](const std::vector<lv::engine::Ref<lv::engine::ui::Image>>& marks) {
    return static_cast<int>(
        std::count_if(marks.begin(), marks.end(), [](const auto& mark) { return Shown(mark->gameObject()); }));
  };
  EXPECT_TRUE(Shown(cards.GetPlayerSlot("p1")->voteCountElement.Get()));
  EXPECT_EQ(shownMarks(p1), 0) << "the marks hidden first";
  EXPECT_EQ(shownMarks(p2), 0);
  // At each 500 ms each card brings back its next mark.
  const struct {
    int atMs;
    int p1Shown, p2Shown, pops;
  } steps[] = {{480, 0, 0, 0}, {560, 1, 1, 2}, {960, 1, 1, 2}, {1100, 2, 1, 3}, {2000, 2, 1, 3}};
  int elapsed = 0;
  for (const auto& step : steps) {
    while (elapsed < step.atMs) {
      Tick(0.02);
      elapsed += 20;
    }
    SCOPED_TRACE(step.atMs);
    EXPECT_EQ(shownMarks(p1), step.p1Shown);
    EXPECT_EQ(shownMarks(p2), step.p2Shown);
    EXPECT_EQ(pops, step.pops);
  }
  EXPECT_EQ(std::count(played.begin(), played.end(), "Pop"), 3) << "each pop-up with its sound";

  // Marks cleared during a wait are left alone and the pop-up ends.
  cards.IncreaseVoteCount("p3", cards.GetPlayerColor("me"));
  cards.EnabledVoteResultState();
  cards.ClearAllPlayersVoteCount();
  for (int i = 0; i < 60; ++i) Tick(0.02);
  EXPECT_EQ(pops, 3);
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

// The panels of a whole board-game scene: the UI manager with the three panels, the event hub and
// the audio player, whose sounds are heard.
class SpyfallScenePanelsTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    PlayerData::UserId = "me";
    holder = lv::engine::GameObject::Create("Spyfall");
    hub = holder->AddComponent<SpyfallGlobalEvent>();
    audio = holder->AddComponent<SpyfallAudioPlayer>();
    audio->onPlayed = [this](const std::string& name) { played.push_back(name); };
    auto* ui = holder->AddComponent<BoardGameExternalUIManager>();
    lobby = SpyfallLobbyPanel::Build(holder->transform());
    main = SpyfallMainPanel::Build(holder->transform());
    result = SpyfallResultPanel::Build(holder->transform());
    ui->lobbyPanel = lobby;
    ui->mainPanel = main;
    ui->resultPanel = result;
    main->Open();
    Tick();
    played.clear();
  }
  void TearDown() override {
    lv::engine::GameObject::DestroyImmediate(holder);
    PlayerData::UserId.clear();
    EngineFixture::TearDown();
  }
  static SpyfallPlayerInfo Info(const std::string& id, SpyfallPlayerRole role = SpyfallPlayerRole::villager) {
    SpyfallPlayerInfo info;
    info.id = id;
    info.name = "N" + id;
    info.role = role;
    return info;
  }
  static bool Shown(const lv::engine::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }
  template <class T>
  static bool Shown(const lv::engine::Ref<T>& part) {
    if constexpr (std::is_same_v<T, lv::engine::GameObject>) {
      return part && part->activeInHierarchy();
    } else {
      return part && part->gameObject()->activeInHierarchy();
    }
  }
  static std::string Sound(SfxEnum sfx) { return SfxData::GetSfxName(sfx); }

  lv::engine::GameObject* holder = nullptr;
  SpyfallGlobalEvent* hub = nullptr;
  SpyfallAudioPlayer* audio = nullptr;
  SpyfallLobbyPanel* lobby = nullptr;
  SpyfallMainPanel* main = nullptr;
  SpyfallResultPanel* result = nullptr;
  std::vector<std::string> played;
};

// The lobby: opening hides the start button the scene showed and the logo; ready plays the
// confirm sound, shows unready, tells the manager and the own card; unready the reverse with the
// cancel sound; a refresh from the manager changes the buttons without a sound; closing shows the
// logo again.
TEST_F(SpyfallScenePanelsTest, TheLobbysReadyButtonsFlipTheReadinessWithTheirSoundsAndTheOwnCardFollows) {
  main->PlayerPanel->AddPlayerSlot(Info("me"), nullptr);
  lobby->startButton->gameObject()->SetActive(true);
  lobby->logo->Open();
  lobby->Open();
  Tick();
  EXPECT_FALSE(Shown(lobby->startButton));
  EXPECT_FALSE(Shown(lobby->logo));
  EXPECT_TRUE(Shown(lobby->readyButton));
  EXPECT_FALSE(Shown(lobby->unreadyButton));
  EXPECT_FALSE(lobby->readyTextLabel->text().empty());

  std::vector<bool> told;
  lobby->OnReadyChanged = [&told](bool ready) { told.push_back(ready); };
  SpyfallPlayerSlot* own = main->PlayerPanel->GetPlayerSlot("me");
  const std::string notReady = own->textReady->text();
  ASSERT_TRUE(lobby->readyButton->Click());
  EXPECT_EQ(played, std::vector<std::string>{Sound(SfxEnum::confirm)});
  EXPECT_TRUE(Shown(lobby->unreadyButton));
  EXPECT_FALSE(Shown(lobby->readyButton));
  EXPECT_NE(own->textReady->text(), notReady) << "the own card shows the readiness";
  ASSERT_TRUE(lobby->unreadyButton->Click());
  EXPECT_EQ(played.back(), Sound(SfxEnum::cancel));
  EXPECT_EQ(own->textReady->text(), notReady);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  played.clear();
  lobby->SetReadyDispaly(true);
  EXPECT_TRUE(Shown(lobby->unreadyButton));
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(told.size(), 2u) << "a refresh tells nobody";

  EXPECT_FALSE(lobby->startButton->Click()) << "the start button stays hidden";
  lobby->Close();
  Ticks(3);
  EXPECT_TRUE(Shown(lobby->logo));
}

// The history button opens and closes the history with its sounds; the option button opens the
// option panel, whose resume closes it with the close sound and whose quit quits and closes it.
TEST_F(SpyfallScenePanelsTest, TheHistoryAndOptionButtonsOpenTheirPanelsAndTheOptionsQuitQuits) {
  std::vector<std::string> quits;
  main->SettingPanel->onQuit = [&quits] { quits.push_back("quit"); };
  main->Initialize();
  main->SettingPanel->Initialize();
  EXPECT_FALSE(main->historyButtonLabel->text().empty());

  ASSERT_TRUE(main->historyButton->Click());
  Tick();
  EXPECT_TRUE(Shown(main->HistoryPanel));
  EXPECT_EQ(played.back(), Sound(SfxEnum::openMenu));
  ASSERT_TRUE(main->historyButton->Click());
  Ticks(3);
  EXPECT_FALSE(Shown(main->HistoryPanel));
  EXPECT_EQ(played.back(), Sound(SfxEnum::menuTab));

  ASSERT_TRUE(main->SettingButton->Click());
  Tick();
  ASSERT_TRUE(Shown(main->SettingPanel));
  EXPECT_FALSE(main->SettingPanel->titleLabel->text().empty());
  ASSERT_TRUE(main->SettingPanel->resumeButton->Click());
  Ticks(3);
  EXPECT_FALSE(Shown(main->SettingPanel));
  EXPECT_EQ(played.back(), Sound(SfxEnum::menuTab));
  EXPECT_TRUE(quits.empty());

  ASSERT_TRUE(main->SettingButton->Click());
  Tick();
  ASSERT_TRUE(main->SettingPanel->quitButton->Click());
  Ticks(3);
  EXPECT_EQ(quits, std::vector<std::string>{"quit"});
  EXPECT_FALSE(Shown(main->SettingPanel));
}

// The statement panels, the answer result and the waiting panel among them, hide at once; the
// waiting panel shows what it is given; an alert carries its message as given, OK, and Cancel
// with its action only when it can be cancelled.
TEST_F(SpyfallScenePanelsTest, StatementPanelsHideAtOnceAndAnAlertCarriesItsMessageAsGiven) {
  main->waitingPanel->SetInfo("Wait", "The spy chooses");
  main->waitingPanel->Open();
  main->spyAnswerResultPanel->Open();
  main->KeywordPanel->Open();
  Tick();
  EXPECT_EQ(main->waitingPanel->textDescription->text(), "The spy chooses");
  main->HideAllStatementPanel();
  EXPECT_FALSE(Shown(main->waitingPanel));
  EXPECT_FALSE(Shown(main->spyAnswerResultPanel));
  EXPECT_FALSE(Shown(main->KeywordPanel));
  EXPECT_TRUE(Shown(main->PlayerPanel)) << "the cards stay";

  std::vector<UIAlertPopupData> alerts;
  main->alertPopup = [&alerts](UIAlertPopupData data) { alerts.push_back(std::move(data)); };
  int accepted = 0;
  int cancelled = 0;
  main->AlertPopup("Want_To_Leave", true, [&accepted] { ++accepted; }, [&cancelled] { ++cancelled; });
  EXPECT_EQ(played.back(), Sound(SfxEnum::cancel));
  main->AlertPopup("Gone", false, [&accepted] { ++accepted; }, [&cancelled] { ++cancelled; });
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].message, "Want_To_Leave") << "not looked up";
  EXPECT_FALSE(alerts[0].confirm.empty());
  EXPECT_FALSE(alerts[0].cancel.empty());
  alerts[0].OnConfirm();
  alerts[0].OnCancel();
  EXPECT_TRUE(alerts[1].cancel.empty());
  EXPECT_FALSE(alerts[1].OnCancel) << "no cancel action without the cancel button";
  alerts[1].OnConfirm();
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(cancelled, 1);
}

// The answer result: "Key : " and the word; one card a recorded answer from the pool, marked right
// or wrong, each raising the revealed answer's event once with its own correctness; a second game
// shows only its own cards, on the same pooled objects.
TEST_F(SpyfallScenePanelsTest, TheAnswerResultShowsTheRightWordAndOneMarkedCardAnAnswerOnPooledCards) {
  std::vector<bool> revealed;
  const lv::ScopedConnection heard = hub->UiEvent().OnRevealSpyAnswer.Add([&revealed](bool right) { revealed.push_back(right); });
  SpyfallSpyAnswerResultPanel& answers = *main->spyAnswerResultPanel;
  answers.Open();
  answers.SetCorrectWord("Mango");
  EXPECT_EQ(answers.textCorrectWord->text(), "Key : Mango");
  EXPECT_EQ(played.back(), Sound(SfxEnum::openMenu));
  answers.AddPlayerAnswerSlot(Info("ann", SpyfallPlayerRole::Spy), lv::engine::Color{1, 0, 0, 1}, "Apple", false);
  answers.AddPlayerAnswerSlot(Info("bob", SpyfallPlayerRole::Spy), lv::engine::Color{0, 1, 0, 1}, "Mango", true);
  ASSERT_EQ(answers.answerSlots.size(), 2u);
  EXPECT_EQ(revealed, (std::vector<bool>{false, true}));
  SpyfallSpyAnswerSlot* first = answers.answerSlots[0].Get();
  EXPECT_EQ(first->textAnswer->text(), "Apple");
  EXPECT_EQ(first->textName->text(), "Nann");
  EXPECT_FALSE(Shown(first->correctIcon));
  EXPECT_TRUE(Shown(first->IncorrectIcon));
  EXPECT_TRUE(Shown(answers.answerSlots[1]->correctIcon));
  EXPECT_NE(first->textName.Get(), answers.answerSlotTemplate->textName.Get()) << "a card names its own parts";
  EXPECT_EQ(answers.container->transform()->childCount(), 2);

  answers.ClearPlayerAnswerSlots();
  Tick();
  EXPECT_TRUE(answers.answerSlots.empty());
  EXPECT_FALSE(Shown(first->gameObject()));
  answers.AddPlayerAnswerSlot(Info("cat", SpyfallPlayerRole::Spy), lv::engine::Color{0, 0, 1, 1}, "No Answer", false);
  ASSERT_EQ(answers.answerSlots.size(), 1u);
  EXPECT_EQ(answers.answerSlots[0]->textAnswer->text(), "No Answer");
  int shown = 0;
  for (int i = 0; i < answers.container->transform()->childCount(); ++i) {
    shown += answers.container->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1) << "only the second game's card shows";
}

// The result screen: each player's card under his team's column, from the pool, in his colour;
// the banner of the winners only; no column or banner for another value; cleared back to the pool.
TEST_F(SpyfallScenePanelsTest, TheResultPutsEachPlayerUnderHisTeamAndShowsTheWinnersBanner) {
  result->ClearWinnerPlayerSlot();
  result->ShowWinnerRole(SpyfallPlayerRole::Spy);
  result->SetKeywordRoleDisplay("Mango", "Apple");
  result->AddPlayerSlot(Info("ann", SpyfallPlayerRole::Spy), lv::engine::Color{1, 0, 0, 1});
  result->AddPlayerSlot(Info("bob"), lv::engine::Color{0, 1, 0, 1});
  result->AddPlayerSlot(Info("cat"), lv::engine::Color{0, 0, 1, 1});
  result->Open();
  Tick();
  EXPECT_EQ(result->spyContainer->transform()->childCount(), 1);
  EXPECT_EQ(result->villangerContainer->transform()->childCount(), 2);
  ASSERT_EQ(result->createdSlots.size(), 3u);
  EXPECT_EQ(result->createdSlots[2]->textName->text(), "Ncat");
  EXPECT_EQ(result->createdSlots[2]->imageFrame->color().b, 1.f);
  EXPECT_TRUE(Shown(result->spyWindow.Get()));
  EXPECT_FALSE(Shown(result->villangerWindow.Get()));
  EXPECT_EQ(result->villageKey->text(), "Mango");
  EXPECT_FALSE(result->headerLabel->text().empty());
  EXPECT_EQ(result->GetContainer(static_cast<SpyfallPlayerRole>(7)), nullptr);
  EXPECT_EQ(result->GetWindow(static_cast<SpyfallPlayerRole>(7)), nullptr);
  result->ShowWinnerRole(static_cast<SpyfallPlayerRole>(7));
  EXPECT_FALSE(Shown(result->spyWindow.Get()));

  lv::engine::GameObject* first = result->createdSlots[0]->gameObject();
  result->ClearWinnerPlayerSlot();
  Tick();
  EXPECT_TRUE(result->createdSlots.empty());
  EXPECT_FALSE(Shown(first)) << "back in its pool";
}

// The spy's choices come from their pool: a second list takes the same objects again, each
// choice with its own word; a click on a choice reaches the answer panel.
TEST_F(SpyfallScenePanelsTest, TheChoicesOfASecondListAreThePooledChoicesOfTheFirst) {
  SpyfallSpyAnswerPanel& answer = *main->spyAnswerPanel;
  std::vector<std::string> chosen;
  answer.onSelect = [&chosen](const std::string& word) { chosen.push_back(word); };
  answer.Open();
  answer.SetInteracable(true);
  answer.SetInfo({"Mango", "Apple"}).Forget();
  Ticks(4);
  ASSERT_EQ(answer.createdChoices.size(), 2u);
  std::set<lv::engine::GameObject*> firstObjects;
  for (const auto& choice : answer.createdChoices) firstObjects.insert(choice->gameObject());
  answer.SetInfo({"Durian", "Lime"}).Forget();
  Ticks(4);
  ASSERT_EQ(answer.createdChoices.size(), 2u);
  EXPECT_EQ(answer.createdChoices[0]->textTitle->text(), "Durian");
  EXPECT_EQ(answer.createdChoices[1]->textTitle->text(), "Lime");
  for (const auto& choice : answer.createdChoices) EXPECT_EQ(firstObjects.count(choice->gameObject()), 1u);
  answer.SetInfo({}).Forget();
  Tick();
  EXPECT_TRUE(answer.createdChoices.empty()) << "an empty group shows no choice";
  answer.SetInfo({"Kiwi"}).Forget();
  Ticks(2);
  ASSERT_TRUE(answer.choicesDict.at("Kiwi")->selectButton->Click());
  EXPECT_EQ(chosen, std::vector<std::string>{"Kiwi"});
  EXPECT_EQ(played.back(), Sound(SfxEnum::confirm));
}

// A card taken again (the next game) first clears the old picture (no texture, transparent)
// before the new one loads; the answer card and the result card each have a picture of their own.
TEST_F(SpyfallScenePanelsTest, ACardTakenAgainClearsItsOldPictureFirst) {
  SpyfallPlayerPanel& cards = *main->PlayerPanel;
  cards.AddPlayerSlot(Info("ann"), nullptr);
  SpyfallPlayerSlot* card = cards.GetPlayerSlot("ann");
  ASSERT_NE(card->playerAvatarUI.Get(), nullptr);
  ASSERT_TRUE(card->loadAction);
  card->playerAvatarUI->SetTextureObject(std::make_shared<lv::engine::RenderTexture>(4, 4));
  card->playerAvatarUI->SetColor(lv::engine::Color{1, 1, 1, 1});
  cards.EnableLobbyMode();
  EXPECT_TRUE(card->playerAvatarUI->hasTexture()) << "a free card keeps its picture until taken again";
  cards.AddPlayerSlot(Info("bob"), nullptr);
  EXPECT_EQ(cards.GetPlayerSlot("bob"), card);
  EXPECT_FALSE(card->playerAvatarUI->hasTexture());
  EXPECT_EQ(card->playerAvatarUI->color().a, 0.f);

  SpyfallSpyAnswerResultPanel& answers = *main->spyAnswerResultPanel;
  answers.AddPlayerAnswerSlot(Info("ann"), lv::engine::Color{1, 0, 0, 1}, "Apple", false);
  result->AddPlayerSlot(Info("ann"), lv::engine::Color{1, 0, 0, 1});
  ASSERT_EQ(answers.answerSlots.size(), 1u);
  EXPECT_NE(answers.answerSlots[0]->playerAvatarUI.Get(), answers.answerSlotTemplate->playerAvatarUI.Get());
  EXPECT_NE(result->createdSlots[0]->playerAvatarUi.Get(), result->slotTemplate->playerAvatarUi.Get());
  EXPECT_TRUE(answers.answerSlots[0]->loadAction);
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

namespace Lumaville {
namespace {

lv::engine::GameObject* builtSpyfallRoot = nullptr;

// The scene as the game builds it, on a canvas over a 1920 x 1080 screen: the lobby and the game's
// panel open with four players on their cards.
class SpyfallSceneLayoutTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    PlayerData::UserId = "me";
    BuildSpyfallScene(BoardGameType::SpyfallTextMode, [](lv::engine::GameObject* root) { builtSpyfallRoot = root; });
    ASSERT_NE(builtSpyfallRoot, nullptr);
    ui = builtSpyfallRoot->GetComponentInChildren<BoardGameExternalUIManager>(true);
    ASSERT_NE(ui, nullptr);
    canvas = dynamic_cast<lv::engine::RectTransform*>(ui->transform());
    main = static_cast<SpyfallMainPanel*>(ui->mainPanel.Get());
    lobby = static_cast<SpyfallLobbyPanel*>(ui->lobbyPanel.Get());
    lobby->Open();
    main->Open();
    for (const char* id : {"me", "b", "c", "d"}) {
      SpyfallPlayerInfo info;
      info.id = id;
      info.name = std::string("Player ") + id;
      main->PlayerPanel->AddPlayerSlot(info, nullptr);
    }
    Ticks(3);
  }
  void TearDown() override {
    lv::engine::GameObject::DestroyImmediate(builtSpyfallRoot);
    builtSpyfallRoot = nullptr;
    PlayerData::UserId.clear();
    EngineFixture::TearDown();
  }
  // The part's rectangle in the canvas's space (its lower left corner, its size).
  lv::engine::Rect On(const lv::engine::Component* part) const {
    lv::engine::Vector3 corners[4];
    lv::engine::ui::RectTransformUtility::GetWorldCorners(dynamic_cast<const lv::engine::RectTransform*>(part->transform()),
                                                          corners);
    const lv::engine::Vector3 low = canvas->InverseTransformPoint(corners[0]);
    const lv::engine::Vector3 high = canvas->InverseTransformPoint(corners[2]);
    return lv::engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y);
  }
  bool OnScreen(const lv::engine::Rect& r) const {
    const lv::engine::Rect screen = canvas->rect();
    return r.width > 0 && r.height > 0 && r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
           r.x + r.width <= screen.x + screen.width + 0.5f && r.y + r.height <= screen.y + screen.height + 0.5f;
  }
  static bool Overlap(const lv::engine::Rect& a, const lv::engine::Rect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
  }
  static std::string Describe(const lv::engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
  }

  BoardGameExternalUIManager* ui = nullptr;
  lv::engine::RectTransform* canvas = nullptr;
  SpyfallMainPanel* main = nullptr;
  SpyfallLobbyPanel* lobby = nullptr;
};

// The parts a player sees at once lie on the screen, none over another: the state line, the
// countdown, the eight cards, the chat, the word and category, the history and option buttons and
// the lobby's buttons; each card's avatar picture is large and over the card's colour, its name
// below the picture; the panels shown over the grid stay on the screen.
TEST_F(SpyfallSceneLayoutTest, TheScreensPartsLieOnTheScreenWithoutCoveringOneAnother) {
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->rect().width, 1920);
  EXPECT_EQ(canvas->rect().height, 1080);
  std::vector<std::pair<std::string, const lv::engine::Component*>> parts{
      {"state", main->stateText.Get()},          {"countdown", main->countdownPanel.Get()},
      {"keyword", main->KeywordPanel.Get()},     {"mission", main->MissionPanel.Get()},
      {"history button", main->historyButton.Get()}, {"option button", main->SettingButton.Get()},
      {"chat", main->chatPanel.Get()},           {"ready", lobby->readyButton.Get()},
      {"start", lobby->startButton.Get()},       {"invite", lobby->inviteButton.Get()},
      {"quit", lobby->quitButton.Get()},         {"logo", lobby->logo.Get()}};
  for (std::size_t i = 0; i < main->PlayerPanel->playerSlot.size(); ++i) {
    parts.emplace_back("card " + std::to_string(i), main->PlayerPanel->playerSlot[i].Get());
  }
  for (const auto& [name, part] : parts) {
    ASSERT_NE(part, nullptr) << name;
    EXPECT_TRUE(OnScreen(On(part))) << name << " at " << Describe(On(part));
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      EXPECT_FALSE(Overlap(On(parts[i].second), On(parts[j].second)))
          << parts[i].first << " at " << Describe(On(parts[i].second)) << " covers " << parts[j].first << " at "
          << Describe(On(parts[j].second));
    }
  }
  EXPECT_FALSE(Overlap(On(lobby->readyButton.Get()), On(lobby->unreadyButton.Get())) &&
               lobby->readyButton->gameObject()->activeSelf() && lobby->unreadyButton->gameObject()->activeSelf());
  for (const auto& slot : main->PlayerPanel->playerSlot) {
    const lv::engine::Rect card = On(slot.Get()), picture = On(slot->playerAvatarUI.Get()), name = On(slot->textName.Get());
    EXPECT_GE(picture.width, 150);
    EXPECT_GE(picture.height, 150);
    EXPECT_TRUE(picture.x >= card.x && picture.x + picture.width <= card.x + card.width && picture.y >= card.y &&
                picture.y + picture.height <= card.y + card.height)
        << Describe(picture) << " outside its card " << Describe(card);
    EXPECT_FALSE(Overlap(picture, name)) << "the name covers the picture";
    EXPECT_FALSE(Overlap(name, On(slot->buttonVote.Get()))) << "the vote button covers the name";
  }
  // The panels over the grid and the hint's bar, shown in turn.
  const std::vector<std::pair<std::string, lv::engine::Component*>> overlays{
      {"history", main->HistoryPanel.Get()},      {"role", main->ShowRolePanel.Get()},
      {"vote draw", main->VoteDrawPanel.Get()},   {"outcast", main->OutcastResultPanel.Get()},
      {"answer", main->spyAnswerPanel.Get()},     {"answer result", main->spyAnswerResultPanel.Get()},
      {"waiting", main->waitingPanel.Get()},      {"option", main->SettingPanel.Get()},
      {"hint", main->HintPanel.Get()},            {"result", ui->resultPanel.Get()}};
  for (const auto& [name, panel] : overlays) {
    ASSERT_NE(panel, nullptr) << name;
    panel->gameObject()->SetActive(true);
    Ticks(2);
    EXPECT_TRUE(OnScreen(On(panel))) << name << " at " << Describe(On(panel));
    for (const lv::engine::ui::Graphic* shown : panel->GetComponentsInChildren<lv::engine::ui::Graphic>()) {
      EXPECT_TRUE(OnScreen(On(shown))) << name << ": " << shown->gameObject()->name() << " at " << Describe(On(shown));
    }
    panel->gameObject()->SetActive(false);
  }
  // The hint's bar stands below the cards.
  for (const auto& slot : main->PlayerPanel->playerSlot) EXPECT_FALSE(Overlap(On(main->HintPanel.Get()), On(slot.Get())));
  // The result's cards, three villagers and a spy, lie each on the screen beside one another.
  auto* result = static_cast<SpyfallResultPanel*>(ui->resultPanel.Get());
  result->ClearWinnerPlayerSlot();
  for (const char* id : {"me", "b", "c", "d"}) {
    SpyfallPlayerInfo info;
    info.id = id;
    info.name = std::string("Player ") + id;
    info.role = std::string(id) == "d" ? SpyfallPlayerRole::Spy : SpyfallPlayerRole::villager;
    result->AddPlayerSlot(info, lv::engine::Color{1, 0, 0, 1});
  }
  result->Open();
  Ticks(3);
  ASSERT_EQ(result->createdSlots.size(), 4u);
  for (std::size_t i = 0; i < result->createdSlots.size(); ++i) {
    const lv::engine::Rect a = On(result->createdSlots[i].Get());
    EXPECT_TRUE(OnScreen(a)) << i << " at " << Describe(a);
    for (std::size_t j = i + 1; j < result->createdSlots.size(); ++j) {
      EXPECT_FALSE(Overlap(a, On(result->createdSlots[j].Get()))) << i << " at " << Describe(a) << " covers " << j;
    }
  }
}

// The typed hint's bar: the title and the word on its first line, the field across most of it
// under them, seen, with the letters' count and the send button at its right on the field's line;
// nothing of it over another or past its box.
TEST_F(SpyfallSceneLayoutTest, TheHintsFieldRunsAcrossItsBarUnderTheTitleWithTheSendButtonAtItsRight) {
  SpyfallHintPanel& hint = *main->HintPanel;
  hint.gameObject()->SetActive(true);
  hint.titleTextLabel->SetText("Describe your keyword");
  hint.keywordText->SetText("Orange");
  hint.countText->SetText("40/40");
  Ticks(2);
  const lv::engine::Rect bar = On(&hint), title = On(hint.titleTextLabel.Get()), word = On(hint.keywordText.Get());
  const lv::engine::Rect field = On(hint.inputField.Get()), count = On(hint.countText.Get());
  const lv::engine::Rect send = On(hint.ButtonSentHint.Get());
  EXPECT_GE(field.width, bar.width / 2) << "the field runs across the bar: " << Describe(field);
  EXPECT_GE(title.y, field.y + field.height - 0.5f) << "the title over the field";
  EXPECT_GE(word.x, title.x + title.width - 0.5f) << "the word beside the title";
  EXPECT_NEAR(send.y, field.y, 0.5f) << "the send button on the field's line";
  EXPECT_GE(count.x, field.x + field.width - 0.5f);
  EXPECT_GE(send.x, count.x + count.width - 0.5f) << "the send button at the right";
  for (const lv::engine::Rect& part : {title, word, field, count, send}) {
    EXPECT_TRUE(part.x >= bar.x - 0.5f && part.x + part.width <= bar.x + bar.width + 0.5f && part.y >= bar.y - 0.5f &&
                part.y + part.height <= bar.y + bar.height + 0.5f)
        << Describe(part) << " outside the bar " << Describe(bar);
  }
  const lv::engine::ui::Image* box = hint.inputField->GetComponent<lv::engine::ui::Image>();
  ASSERT_NE(box, nullptr) << "the field is seen";
  EXPECT_GT(box->color().a, 0.5f);
  const lv::engine::Vector2 screen{static_cast<float>(lv::engine::Screen::width()),
                                   static_cast<float>(lv::engine::Screen::height())};
  for (const test::LayoutFinding& finding : test::CheckLayout(hint.gameObject(), screen)) {
    if (finding.fault == test::LayoutFault::Overlap || finding.fault == test::LayoutFault::Overflow) {
      ADD_FAILURE() << finding.path << ": " << finding.detail;
    }
  }
}

// The seats: a taken one in its player's colour, a free one (also one freed when fewer come back)
// an empty seat's sheet; the chat's lines at the top of its column and the send button at its
// foot beside the field it sends, both on the chat.
TEST_F(SpyfallSceneLayoutTest, AFreeSeatShowsNoColourAndTheChatsSendButtonSitsBesideItsField) {
  SpyfallPlayerPanel& cards = *main->PlayerPanel;
  const auto colours = [&cards] {
    std::vector<bool> shown;
    for (const auto& slot : cards.playerSlot) {
      shown.push_back(slot->imageColorPlayer->gameObject()->activeInHierarchy());
    }
    return shown;
  };
  EXPECT_EQ(colours(), (std::vector<bool>{true, true, true, true, false, false, false, false}));
  for (const auto& slot : cards.playerSlot) {
    const lv::engine::ui::Image* sheet = slot->GetComponent<lv::engine::ui::Image>();
    ASSERT_NE(sheet, nullptr) << "the seat's own sheet under its colour";
    EXPECT_GT(sheet->color().a, 0.5f);
  }
  cards.EnableLobbyMode();
  for (const char* id : {"me", "b"}) {
    SpyfallPlayerInfo info;
    info.id = id;
    cards.AddPlayerSlot(info, nullptr);
  }
  EXPECT_EQ(colours(), (std::vector<bool>{true, true, false, false, false, false, false, false}));

  GeneralChatPanel* chat = main->chatPanel.Get();
  ASSERT_NE(chat, nullptr);
  const lv::engine::Rect column = On(chat), lines = On(chat->messageContainer->transform());
  const lv::engine::Rect field = On(chat->textInputField.Get()), send = On(chat->submitButton.Get());
  for (const lv::engine::Rect& part : {lines, field, send}) {
    EXPECT_TRUE(part.x >= column.x - 0.5f && part.x + part.width <= column.x + column.width + 0.5f &&
                part.y >= column.y - 0.5f && part.y + part.height <= column.y + column.height + 0.5f)
        << Describe(part) << " outside the chat " << Describe(column);
  }
  EXPECT_LT(field.y, column.y + 1) << "the typed line at the chat's foot";
  EXPECT_NEAR(send.y, field.y, 0.5f) << "the send button on the field's line";
  EXPECT_GE(send.x, field.x + field.width - 0.5f) << "the send button at the field's right";
  EXPECT_GE(lines.y, field.y + field.height - 0.5f) << "the lines over the field";
  const lv::engine::ui::Image* box = chat->textInputField->GetComponent<lv::engine::ui::Image>();
  ASSERT_NE(box, nullptr) << "the field is seen";
  EXPECT_GT(box->color().a, 0.5f);
}

}  // namespace
}  // namespace Lumaville
