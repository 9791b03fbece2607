// The VuduvAdido HUD on the virtual clock: the interact button's 1.3 s cooldown, a player slot's
// health and delay bars, the option panel's resume and leave, the ghost and difficulty marks, and
// the HUD following a round from the world's pushes (slots local first, down, escaped and gone
// players, the generator out, the lit flame towers, the slots gone in the lobby).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>

#include "core/extensions.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/screen.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "games/party/party_game_lobby_sub_info_panel.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_hud.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/screen_layout_check.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/player_character.hpp"

namespace Lumaville::test {
namespace {

// Holds the whole HUD and a game manager without a server or a network. A test feeds the manager
// with OnServerPush, as the world would, and then calls hud->Follow(game), which brings the panels
// in line with the manager's state. A push alone proves nothing about the panels, so a new test
// needs a Follow between the push and the checks.
class KKRHudTest : public lv::test::EngineFixture {
 protected:
  // The order of the steps matters: the save store and the item colours exist and the slot
  // templates are registered before Build and Initialize run. The three names set here are the
  // ones later read on the slots, in the log lines and in the rank S notice.
  KKRHudTest() {
    // The HUD's sounds read the player's sound settings.
    saveStore.emplace(dataDir.Path());
    KKRMainGamePanel::RegisterTemplates();
    // The cards' tier colours.
    ItemUtils::InitValues();
    lv::engine::GameObject* scene = lv::engine::GameObject::Create("VuduvAdido");
    hud = VuduvAdidoUIManager::Build(scene->transform());
    hud->Initialize();
    panel = hud->mainPanel();
    game.SetLocalPlayer("me");
    game.SetPlayerName("me", "Albina");
    game.SetPlayerName("you", "Bruno");
    game.SetPlayerName("zed", "Zora");
    // The same 100 that Play gives each player as hp, so a slot starts with both bars at 1. The
    // delay bar test counts on that full start when it hits the slot down to 0.6.
    game.DefaultPlayerStats.hp = 100;
  }
  // The alert popup belongs to static state of NavigatorState, not to this fixture, so one left
  // open by a test would still be showing in the next. The store is dropped here while dataDir,
  // the folder it was opened on, still exists.
  ~KKRHudTest() override {
    NavigatorState::HideAlertPopup();
    saveStore.reset();
  }

  // Takes the game from the lobby ("2") into a round ("3"), sends the zones and then one spawn per
  // player, and lets the HUD follow once at the end. The players come in as zed, you, me, the
  // reverse of the order expected of the slots, so a correct slot order cannot come from the order
  // of arrival.
  void Play() {
    game.OnServerPush(671, "2");
    game.OnServerPush(671, "3");
    game.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
    for (const char* id : {"zed", "you", "me"}) {
      game.OnServerPush(632, std::string(R"({"playerId":")") + id + R"(","posX":0,"posY":0,"stat":{"hp":100}})");
    }
    hud->Follow(game);
  }

  // Gives null for a player without a slot. The slots go away when the round ends, so fetch the
  // pointer anew after a Follow that changes the state instead of keeping it.
  KKRPlayerHUD* Slot(const std::string& id) {
    const auto found = panel->playerHUDSlot.find(id);
    return found != panel->playerHUDSlot.end() ? found->second.Get() : nullptr;
  }
  // A missing part counts as hidden. Only the part's own active flag is read, so a part under a
  // hidden parent still counts as shown here; the layout tests ask activeInHierarchy where that
  // difference matters.
  static bool Shown(const lv::engine::Component* part) { return part != nullptr && part->gameObject()->activeSelf(); }

  // Declared before saveStore because members are destroyed in reverse order: the folder must
  // outlast the store that works in it.
  lv::test::TempDataDir dataDir;
  // Optional so that the constructor body can open it on dataDir.Path() and the destructor can
  // close it at a chosen moment, ahead of the other members.
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  KKRGameManager game;
  // Both pointers only observe. The HUD lives on the scene object made in the constructor, and
  // panel is the HUD's own main panel, so nothing here deletes them.
  VuduvAdidoUIManager* hud = nullptr;
  KKRMainGamePanel* panel = nullptr;
};

TEST_F(KKRHudTest, TheInteractButtonRestsForItsCooldownAndASecondStartDoesNotRestartIt) {
  panel->Active(true);
  panel->ActiveGamePlayGUI(true, false);
  panel->StartSearchCooldown();
  // During the rest the button refuses presses and the overlay is on and full. The fill is the
  // share of the cooldown still to go, so it runs from 1 down to 0.
  EXPECT_FALSE(panel->searchButton->interactable());
  EXPECT_TRUE(panel->searchCooldownImage->enabled());
  EXPECT_FLOAT_EQ(panel->searchCooldownImage->fillAmount(), 1);
  Ticks(39, 1.0 / 60);  // 0.65 s
  EXPECT_NEAR(panel->searchCooldownImage->fillAmount(), 0.5f, 0.03f);
  // The second start comes at 0.65 s. One tick later the fill must be 1 - 0.667 / 1.3, about 0.49;
  // had the start been taken anew, it would be back near 1 and the check below would fail.
  panel->StartSearchCooldown();
  Ticks(1, 1.0 / 60);
  EXPECT_LT(panel->searchCooldownImage->fillAmount(), 0.5f);
  // 39 + 1 + 40 ticks make 80 / 60 = 1.33 s since the first start, just past 1.3 s. A cooldown
  // restarted at 0.65 s would have run for only 0.68 s by now and the button would still be
  // locked.
  Ticks(40, 1.0 / 60);  // past 1.3 s from the first start
  EXPECT_TRUE(panel->searchButton->interactable());
  EXPECT_FALSE(panel->searchCooldownImage->enabled());
  EXPECT_FLOAT_EQ(panel->searchCooldownImage->fillAmount(), 0);
}

TEST_F(KKRHudTest, TheDelayBarHoldsThreeSecondsAfterTheLastHitThenDrainsAndHealingRaisesIt) {
  Play();
  KKRPlayerHUD* slot = Slot("you");
  ASSERT_NE(slot, nullptr);
  // The health bar jumps to the new value at once, while the delay bar stays where it was and
  // marks the health just lost.
  slot->SetHealth(0.6f);
  EXPECT_FLOAT_EQ(slot->hpImage->fillAmount(), 0.6f);
  EXPECT_FLOAT_EQ(slot->hpDelayImage->fillAmount(), 1);
  Ticks(120, 1.0 / 60);  // 2 s
  slot->SetHealth(0.4f);  // a second hit restarts the hold
  // By now 4.5 s have passed since the first hit but only 2.5 s since the second. The delay bar
  // still being full shows that the three seconds count from the latest hit.
  Ticks(150, 1.0 / 60);  // 2.5 s after it
  EXPECT_FLOAT_EQ(slot->hpDelayImage->fillAmount(), 1);
  // This second reaches 3.5 s after the last hit: half a second of hold is left, then half a
  // second of draining brings the bar to about 0.5. The exact value depends on the tick at which
  // the hold ends, so only a drop below 1 is checked.
  Ticks(60, 1.0 / 60);  // the hold ends and the bar drains a full bar per second
  EXPECT_LT(slot->hpDelayImage->fillAmount(), 1);
  // At one full bar per second the rest of the way to 0.4 takes far less than this second, so the
  // check also shows that the drain stops at the health and does not run below it.
  Ticks(60, 1.0 / 60);
  EXPECT_FLOAT_EQ(slot->hpDelayImage->fillAmount(), 0.4f);
  // Healing above the delay bar lifts it in the same call, with no tick between. Otherwise the bar
  // behind would be shorter than the health it is meant to trail.
  slot->SetHealth(0.9f);
  EXPECT_FLOAT_EQ(slot->hpDelayImage->fillAmount(), 0.9f);

  struct Case {
    float health;
    bool dead;
  };
  // The dead mark goes by health at or below zero. The order of the cases also shows that the mark
  // is taken off again: 0 sets it, 0.01 clears it, -1 sets it once more and 1 clears it.
  for (const Case c : {Case{0, true}, Case{0.01f, false}, Case{-1, true}, Case{1, false}}) {
    slot->SetHealth(c.health);
    EXPECT_EQ(Shown(slot->deadImage.Get()), c.dead) << c.health;
  }
}

TEST_F(KKRHudTest, TheOptionPanelResumesAndLeavesOnlyAfterTheConfirmation) {
  int leaves = 0;
  // The panel does not leave by itself; it calls this hook. Counting the calls separates the press
  // on Leave, which must only ask, from the confirmation, which must act exactly once.
  hud->optionPanel()->onLeave = [&leaves] { ++leaves; };
  panel->Active(true);
  ASSERT_TRUE(panel->settingButton->Click());
  EXPECT_TRUE(hud->optionPanel()->gameObject()->activeSelf());
  ASSERT_TRUE(hud->optionPanel()->resumeButton->Click());
  EXPECT_FALSE(hud->optionPanel()->gameObject()->activeSelf());

  // The panel was closed by Resume, so it has to be opened again before Leave can be tried.
  ASSERT_TRUE(panel->settingButton->Click());
  ASSERT_TRUE(hud->optionPanel()->leaveButton->Click());
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(leaves, 0);
  // Answers the popup as the player would. The confirmation runs the leave hook and also closes
  // the option panel that asked.
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(hud->optionPanel()->gameObject()->activeSelf());
}

// The frame's lobby as a game supplies it: a host with no other player yet.
class KKRHudTestLobby final : public lv::engine::Cloneable<KKRHudTestLobby, PartyGameLobbyPanel> {
 public:
  // Hands out a reference to the public match below, so a test that edits frame->match after
  // linking the frame changes what the lobby panel reads next.
  const PartyGameMatchData& GetMatchData() override { return match; }
  bool IsLocalIsHost() override { return host; }
  std::int32_t PlayerRequirmenetCount() override { return 1; }
  std::int32_t MaxPlayerCount() override { return 4; }
  std::string TicketId() override { return "eis00054__"; }
  bool IsElementAvaliable(const PartyGamePlayerLobbyInfo&) override { return true; }
  void OnLeaveTrigger() override { ++leaves; }
  void OnSettingTrigger() override { ++settings; }
  void OnRequestStartGame() override { ++starts; }
  PartyGameMatchData match;
  // Tests flip this to turn the local player from host into guest, which swaps the Start button
  // for the Ready button on the following tick.
  bool host = true;
  // The three counters record which trigger the lobby panel passed on, so a test can tell a press
  // that reached the frame from one that did not.
  int leaves = 0;
  int settings = 0;
  int starts = 0;
};

TEST_F(KKRHudTest, TheLobbyPanelOpensWithTheLobbyStepsAsideForTheChatAndAsksBeforeLeaving) {
  KKRLobbyPanel* lobby = hud->gameLobbyPanel();
  ASSERT_NE(lobby, nullptr);
  auto* frame = lobby->gameObject()->AddComponent<KKRHudTestLobby>();
  frame->match.meta.matchName = "Haunt";
  frame->match.meta.maxPlayer = 4;
  lobby->lobby = frame;
  int homes = 0;
  // Leave takes another way than Start and Settings: it ends in this hook of the panel, so it is
  // counted apart from the frame's triggers.
  lobby->onLeave = [&homes] { ++homes; };
  EXPECT_FALSE(lobby->gameObject()->activeSelf());
  // A match just joined is in its lobby before any state push.
  hud->Follow(game);
  EXPECT_TRUE(lobby->gameObject()->activeSelf());

  game.OnServerPush(671, "2");
  // The push confirms the state the HUD already assumed. The lobby must stay open through it, not
  // close and open again into some other screen.
  hud->Follow(game);
  EXPECT_TRUE(lobby->gameObject()->activeSelf());
  EXPECT_EQ(hud->ShownScreen(), "Lobby");
  // Start and Ready are settled while the engine ticks, from what the frame answers about the
  // host, so a tick has to pass before they are read.
  Tick();
  EXPECT_TRUE(lobby->startButton->gameObject()->activeSelf()) << "the host starts";
  EXPECT_FALSE(lobby->readyButton->gameObject()->activeSelf());
  EXPECT_EQ(lobby->showMoreGUI->roomNameText->text(), frame->RoomLine());
  EXPECT_TRUE(lobby->showMoreGUI->gameObject()->activeSelf()) << "the room line opens expanded";
  EXPECT_FALSE(lobby->showLessGUI->gameObject()->activeSelf());

  // The world chat closes it in the lobby and gives it back when it closes.
  hud->UnfocusMode(true);
  EXPECT_FALSE(lobby->gameObject()->activeSelf());
  hud->FocusMode();
  EXPECT_TRUE(lobby->gameObject()->activeSelf());

  // Start and Settings go to the frame's lobby; Leave only after its confirmation.
  ASSERT_TRUE(lobby->startButton->Click());
  ASSERT_TRUE(lobby->settingButton->Click());
  EXPECT_EQ(frame->starts, 1);
  EXPECT_EQ(frame->settings, 1);
  ASSERT_TRUE(lobby->leaveButton->Click());
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(homes, 0);
  // Cancelling closes the question without calling the hook, and it leaves Leave pressable: the
  // next press asks again and only its confirmation raises the count to 1.
  EXPECT_TRUE(NavigatorState::CancelPopup());
  EXPECT_EQ(homes, 0);
  ASSERT_TRUE(lobby->leaveButton->Click());
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  EXPECT_EQ(homes, 1);

  // A guest marks itself ready; the round's start closes the lobby.
  frame->host = false;
  Tick();
  EXPECT_FALSE(lobby->startButton->gameObject()->activeSelf());
  EXPECT_TRUE(lobby->readyButton->gameObject()->activeSelf());
  // Ready's label names what a press asks for: "Not ready" once the ready map has him ready.
  const std::string readyText = LocalizationSystem::GetPartyGameLocalized("Lobby_Ready");
  const std::string notReadyText = LocalizationSystem::GetPartyGameLocalized("Lobby_NotReady");
  // Guards the label checks below. If both keys gave the same text, those checks would pass
  // whichever label the button showed.
  ASSERT_NE(readyText, notReadyText);
  EXPECT_EQ(lobby->readyLabel->text(), readyText);
  EXPECT_EQ(lobby->leaveLabel->text(), LocalizationSystem::GetPartyGameLocalized("Leave"));
  // UserId is static and outlives this test, so it is put back further down. Keep the checks in
  // between as EXPECT: a failing ASSERT would return from the test and leave "guest" behind for
  // the tests after it.
  const std::string savedUser = PlayerData::UserId;
  PlayerData::UserId = "guest";
  frame->match.meta.hostUserId = "hostId";
  frame->GeneratePlayerListOnEntry({{"hostId", "Hana"}, {"guest", "Me"}});
  // The ready map is keyed by user id, and the label follows the entry of the local user, here
  // "guest". The list is filled first, so that the player whose readiness changes is already in
  // the lobby.
  frame->UpdatePlayerReadyStatus(std::map<std::string, bool>{{"guest", true}});
  Tick();
  EXPECT_EQ(lobby->readyLabel->text(), notReadyText);
  frame->UpdatePlayerReadyStatus(std::map<std::string, bool>{{"guest", false}});
  Tick();
  EXPECT_EQ(lobby->readyLabel->text(), readyText);
  PlayerData::UserId = savedUser;
  // Starts the round through the same pushes as in the other tests. Its Follow is what closes the
  // lobby and moves the shown screen on to "Play".
  Play();
  EXPECT_FALSE(lobby->gameObject()->activeSelf());
  EXPECT_EQ(hud->ShownScreen(), "Play");
}

// Shown as the game shows its HUD, the lobby stands down the right of the screen, clear of the
// HUD's corner at the left: every button labelled (the room line's by its icon), none over another.
TEST_F(KKRHudTest, TheLobbyStandsDownTheRightOfTheScreenEveryButtonLabelledAndNoneOverAnother) {
  KKRLobbyPanel* lobby = hud->gameLobbyPanel();
  ASSERT_NE(lobby, nullptr);
  auto* frame = lobby->gameObject()->AddComponent<KKRHudTestLobby>();
  frame->match.meta.matchName = "Haunt";
  frame->match.meta.maxPlayer = 4;
  // Makes the local user the match's host, in step with the frame's host flag, which is true by
  // default.
  frame->match.meta.hostUserId = PlayerData::UserId;
  lobby->lobby = frame;
  ArcadeSceneView::ShowPanels(hud->gameObject());
  hud->Follow(game);
  frame->GeneratePlayerListOnEntry({{PlayerData::UserId, "Albina"}, {"guest", "Bruno"}});
  // Gives the lists and the layout a few ticks to settle after the two players were entered; the
  // boxes are measured only after that.
  Ticks(10);
  ASSERT_TRUE(lobby->gameObject()->activeInHierarchy());
  EXPECT_EQ(lobby->settingLabel->text(), LocalizationSystem::GetPartyGameLocalized("Option_Header"));

  const lv::engine::Vector2 screen{static_cast<float>(lv::engine::Screen::width()),
                                   static_cast<float>(lv::engine::Screen::height())};
  // The content's icons of the room line's two forms and of a row's kick.
  const test::IconTable icons = [](std::string_view name) -> std::optional<bool> {
    // Answers true for the icons the content is known to have and gives no answer for other names.
    // A new icon-only button in this panel needs its icon's name here.
    if (name == "HidePanel" || name == "ShowPanel" || name == "Cancel") return true;
    return std::nullopt;
  };
  // Each finding becomes its own non-fatal failure with the path of the part, so one run reports
  // every layout fault and not just the first.
  for (const test::LayoutFinding& finding : test::CheckLayout(lobby->gameObject(), screen, icons)) {
    ADD_FAILURE() << finding.path << ": " << finding.detail;
  }
  // The first two rows are the ones filled by the two players entered above. Together with the
  // buttons they stand for the whole column.
  for (lv::engine::Component* part : std::vector<lv::engine::Component*>{
           lobby->showMoreGUI.Get(), lobby->rows[0].Get(), lobby->rows[1].Get(), lobby->leaveButton.Get(),
           lobby->startButton.Get(), lobby->settingButton.Get()}) {
    const test::ScreenRect box = test::ScreenBox(setting_page::RectOf(part));
    // The left edge itself must lie past the middle, so the complete box is in the right half: on
    // a screen 1920 wide it has to start after 960.
    EXPECT_GT(box.left, screen.x / 2) << part->gameObject()->name();
    EXPECT_LE(box.right, screen.x) << part->gameObject()->name();
  }
}

// In play the HUD stands at the screen's edges on a screen of each shape, the house between them
// clear: the players' slots down the upper left, the settings button at the upper right, the
// interact button at the lower right with the quick chat above it, the bag along the bottom; every
// button labelled or with its icon, none over another, nothing off the screen.
TEST_F(KKRHudTest, InPlayTheHudStandsAtTheScreensEdgesOnEveryShape) {
  Play();
  PartyGameMatchData match;
  // A named ghost shows its icon, so its sprite name must also stand in the icon table below or
  // the layout check has no answer for it.
  match.meta.ghostType = "ghost_030";
  match.meta.difficulty = 2;
  panel->SetGhostInfoDisplay(match);
  ArcadeSceneView::ShowPanels(hud->gameObject());
  // The content's icons of the HUD's buttons and of the match's ghost.
  const test::IconTable icons = [](std::string_view name) -> std::optional<bool> {
    if (name == "Interact" || name == "QuickChat" || name == "Setting" || name == "ghost_030") return true;
    return std::nullopt;
  };
  struct Shape {
    int width;
    int height;
  };
  // A 16:9, a 4:3 and a very wide screen of the same height. Only the width changes, so the parts
  // held to the left and right edges must move while their heights stay comparable.
  for (const Shape shape : {Shape{1920, 1080}, Shape{1440, 1080}, Shape{2340, 1080}}) {
    lv::engine::Screen::SetResolution(shape.width, shape.height);
    // The new resolution reaches the boxes only as the engine ticks; measuring straight after
    // SetResolution would read the previous shape.
    Ticks(5);
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const lv::engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    ASSERT_TRUE(panel->gameplayDisplay->activeInHierarchy()) << "in play";
    for (const test::LayoutFinding& finding : test::CheckLayout(panel->gameObject(), screen, icons)) {
      ADD_FAILURE() << finding.path << ": " << finding.detail;
    }
    struct Part {
      const char* name;
      lv::engine::Component* part;
      // Where it stands: at the left or the right, at the top or the bottom (0: either).
      int across;
      int along;
    };
    for (const Part& p :
         {Part{"the local player's slot", Slot("me"), -1, 1}, Part{"the last player's slot", Slot("zed"), -1, 1},
          Part{"settings", panel->settingButton.Get(), 1, 1}, Part{"interact", panel->searchButton.Get(), 1, -1},
          Part{"quick chat", hud->chatWeelButton()->openButton.Get(), 1, -1},
          Part{"the bag", hud->inventoryPanel(), 0, -1}}) {
      ASSERT_NE(p.part, nullptr) << p.name;
      const test::ScreenRect box = test::ScreenBox(setting_page::RectOf(p.part));
      // Thirds keep the middle clear: on a width of 1920 a left part must end before 640 and a
      // right part must start after 1280. The bag has 0 here and is held only to the lower half.
      if (p.across < 0) {
        EXPECT_LT(box.right, screen.x / 3) << p.name;
      }
      if (p.across > 0) {
        EXPECT_GT(box.left, screen.x * 2 / 3) << p.name;
      }
      // Screen boxes count upward from the bottom, so bottom is the smaller value. A part at the
      // top must have even its lower edge above the middle, for example above 540 on a height of
      // 1080.
      if (p.along > 0) {
        EXPECT_GT(box.bottom, screen.y / 2) << p.name;
      }
      if (p.along < 0) {
        EXPECT_LT(box.top, screen.y / 2) << p.name;
      }
    }
    // The local slot is compared with each of the others. A top edge equal to the upper slot's
    // bottom edge is allowed, so slots may touch but not overlap.
    const test::ScreenRect first = test::ScreenBox(setting_page::RectOf(Slot("me")));
    for (const char* other : {"you", "zed"}) {
      const test::ScreenRect below = test::ScreenBox(setting_page::RectOf(Slot(other)));
      EXPECT_LE(below.top, first.bottom) << "the local player's slot first, " << other << "'s under it";
    }
  }
  // The resolution is static state of the engine's screen and not part of the fixture, so the test
  // ends on 1920 by 1080 and does not leave the last, widest shape in force.
  lv::engine::Screen::SetResolution(1920, 1080);
}

// The panels opened over the play: the option panel and the cipher machine each on a card in the
// middle of the screen over a shade that takes the play's taps, and the quick-chat wheel as a ring
// of its phrases left of the interact button, on a screen of each shape; every button labelled or
// with its icon, none over another, nothing off the screen.
TEST_F(KKRHudTest, TheOptionPanelTheCipherMachineAndTheQuickChatWheelStandOnTheirCardsAndRing) {
  Play();
  ArcadeSceneView::ShowPanels(hud->gameObject());
  const test::IconTable icons = [](std::string_view name) -> std::optional<bool> {
    if (name == "Close" || name == "Submit" || name == "Interact" || name == "QuickChat" || name == "Setting") {
      return true;
    }
    return std::nullopt;
  };
  const auto box = [](const lv::engine::Component* part) {
    // RectOf takes a non-const component while the transforms found below come back const. The
    // cast only bridges the two, since the box is merely read.
    return test::ScreenBox(setting_page::RectOf(const_cast<lv::engine::Component*>(part)));
  };
  // Edges may coincide: a part flush with the border of its card still counts as inside.
  const auto inside = [](const test::ScreenRect& part, const test::ScreenRect& card) {
    return part.left >= card.left && part.right <= card.right && part.bottom >= card.bottom && part.top <= card.top;
  };
  const auto centre = [](const test::ScreenRect& r) {
    return lv::engine::Vector2{(r.left + r.right) / 2, (r.bottom + r.top) / 2};
  };
  const auto check = [&](lv::engine::Component* panelShown, lv::engine::Vector2 screen) {
    for (const test::LayoutFinding& finding : test::CheckLayout(panelShown->gameObject(), screen, icons)) {
      ADD_FAILURE() << finding.path << ": " << finding.detail;
    }
  };
  // The card in the middle of the screen, the shade under it over the whole screen.
  const auto onCard = [&](lv::engine::Component* panelShown, lv::engine::Vector2 screen) {
    const lv::engine::Transform* at = panelShown->transform();
    // Children are drawn in order, so the shade has to be the first child to lie under the card.
    // The count is tested first, so GetChild(0) is not asked of an empty panel in this condition.
    EXPECT_TRUE(at->childCount() >= 2 && at->GetChild(0)->gameObject()->name() == "Shade");
    const lv::engine::Transform* card = at->Find("Card");
    EXPECT_NE(card, nullptr);
    // A lambda that returns a value cannot use ASSERT, which returns nothing. The failed EXPECT
    // above records the fault, and an empty box lets the callers carry on to their own checks.
    if (card == nullptr) return test::ScreenRect{};
    const test::ScreenRect shade = box(at->GetChild(0));
    // Covering the full screen is what lets the shade take the taps meant for the play; a strip
    // left open at one edge would still pass them through.
    EXPECT_TRUE(shade.left <= 0 && shade.bottom <= 0 && shade.right >= screen.x && shade.top >= screen.y);
    const test::ScreenRect shown = box(card);
    EXPECT_NEAR(centre(shown).x, screen.x / 2, 1);
    EXPECT_NEAR(centre(shown).y, screen.y / 2, 1);
    return shown;
  };
  struct Shape {
    int width;
    int height;
  };
  for (const Shape shape : {Shape{1920, 1080}, Shape{1440, 1080}, Shape{2340, 1080}}) {
    lv::engine::Screen::SetResolution(shape.width, shape.height);
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const lv::engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};

    // The option panel: the header at the top, the close button at the corner, resume over leave.
    VuduvAdidoOptionPanel* options = hud->optionPanel();
    // Each panel is opened and closed again inside the pass for one shape. The next panel and the
    // next shape therefore start from the bare play, with the buttons underneath free to press.
    ASSERT_TRUE(panel->settingButton->Click());
    Ticks(3);
    ASSERT_TRUE(options->gameObject()->activeInHierarchy());
    check(options, screen);
    const test::ScreenRect card = onCard(options, screen);
    const test::ScreenRect header = box(options->headerText.Get());
    const test::ScreenRect close = box(options->closeButton.Get());
    const test::ScreenRect resume = box(options->resumeButton.Get());
    const test::ScreenRect leave = box(options->leaveButton.Get());
    for (const test::ScreenRect& part : {header, close, resume, leave}) EXPECT_TRUE(inside(part, card));
    // Corner means right of the card's middle and wholly above Resume. The header is not compared
    // with the close button, since both share the top of the card.
    EXPECT_GT(close.left, centre(card).x);
    EXPECT_GT(close.bottom, resume.top);
    EXPECT_LE(resume.top, header.bottom);
    EXPECT_LE(leave.top, resume.bottom);
    ASSERT_TRUE(options->closeButton->Click());
    EXPECT_FALSE(options->gameObject()->activeSelf());

    // The cipher machine: the four columns side by side, each its up key over its digit's window
    // over its down key; the submit key under them, the wrong code's alert between.
    KKRCipherMissionPanel* cipher = hud->cipherMissionPanel();
    // The open flag is kept by the game, not by the panel, so Follow is needed to bring the
    // machine onto the screen.
    game.OpenCipherPanel();
    hud->Follow(game);
    // Raises the wrong code's alert, because its box is measured below between the keys and
    // Submit. It comes after the Follow that opens the panel, so the alert belongs to the machine
    // as it now stands open.
    cipher->CipherMissionFailed();
    Ticks(3);
    ASSERT_TRUE(cipher->gameObject()->activeInHierarchy());
    check(cipher, screen);
    const test::ScreenRect machine = onCard(cipher, screen);
    const test::ScreenRect submit = box(cipher->buttonSummit.Get());
    const test::ScreenRect alert = box(cipher->decipherAlertPopup->transform());
    // The right edge of the column before, starting at the card's own left edge. Each column must
    // begin at or beyond it, which proves the order from left to right and the absence of overlap
    // in one pass.
    float right = machine.left;
    for (const auto& slot : cipher->slots) {
      const test::ScreenRect up = box(slot->buttonUp.Get());
      const test::ScreenRect digit = box(slot->textNumber.Get());
      const test::ScreenRect down = box(slot->buttonDown.Get());
      for (const test::ScreenRect& part : {up, digit, down}) EXPECT_TRUE(inside(part, machine));
      EXPECT_GE(up.left, right) << slot->gameObject()->name() << " beside the one before";
      EXPECT_LE(digit.top, up.bottom);
      EXPECT_LE(down.top, digit.bottom);
      EXPECT_NEAR(centre(up).x, centre(down).x, 1);
      // From top to bottom the machine reads down key, alert, Submit. The alert has its own strip,
      // so showing it covers neither the keys nor the submit button.
      EXPECT_GE(down.bottom, alert.top);
      right = up.right;
    }
    EXPECT_TRUE(inside(submit, machine));
    EXPECT_GE(alert.bottom, submit.top);
    ASSERT_TRUE(cipher->buttonClsoe->Click());
    // Closing changes the game's flag, and this Follow lets the HUD catch up before the wheel is
    // opened.
    hud->Follow(game);

    // The wheel: its phrases round its header and close button, all at one distance from its
    // middle, each in its own direction; the ring left of the interact button.
    QuickChatPanel* wheel = hud->chatWeelPanel();
    ASSERT_TRUE(hud->chatWeelButton()->openButton->Click());
    Ticks(3);
    ASSERT_TRUE(wheel->gameObject()->activeInHierarchy());
    check(wheel, screen);
    const test::ScreenRect ring = test::ScreenBox(wheel->windownTransform.Get());
    const lv::engine::Vector2 middle = centre(ring);
    EXPECT_LE(ring.right, box(panel->searchButton.Get()).left);
    EXPECT_LE(ring.right, box(hud->chatWeelButton()->openButton.Get()).left);
    EXPECT_TRUE(inside(box(wheel->headerDisplay.Get()), ring));
    EXPECT_TRUE(inside(box(wheel->closeButton.Get()), ring));
    std::vector<float> angles;
    // Taken from the first phrase and then used as the measure for the rest, so the test fixes no
    // size of its own and holds on each shape. Later phrases may differ by 2 pixels.
    std::optional<float> radius;
    for (const auto& phrase : wheel->messageElementBox) {
      const test::ScreenRect at = box(phrase->selectButton.Get());
      EXPECT_TRUE(inside(at, ring)) << phrase->id;
      const float dx = centre(at).x - middle.x;
      const float dy = centre(at).y - middle.y;
      const float distance = std::hypot(dx, dy);
      if (!radius) radius = distance;
      EXPECT_NEAR(distance, *radius, 2) << phrase->id;
      // Equal distances alone would also pass with every phrase piled up in the middle. A distance
      // above a quarter of the ring's height rules that out.
      EXPECT_GT(distance, ring.Height() / 4) << phrase->id << " stands on the ring, not in its middle";
      angles.push_back(std::atan2(dy, dx));
    }
    // Sorting puts neighbouring directions side by side, so comparing each with the one before is
    // enough. The gap of 0.5 is in radians, about 29 degrees, and two phrases in the same
    // direction would give nearly 0.
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 1; i < angles.size(); ++i)
      EXPECT_GT(angles[i] - angles[i - 1], 0.5f) << "each phrase its own direction";
    ASSERT_TRUE(wheel->closeButton->Click());
    EXPECT_FALSE(wheel->IsOpen());
  }
  lv::engine::Screen::SetResolution(1920, 1080);
}

TEST_F(KKRHudTest, TheGhostMarkAndOneSkullPerDifficultyLevel) {
  PartyGameMatchData match;
  match.meta.ghostType = "0";
  match.meta.difficulty = 3;
  // A marker value: ghost type "0" must show the random mark and leave the icon's sprite
  // untouched. Finding "kept" afterwards proves that nothing was written.
  panel->ghostIcon->SetSprite("kept");
  panel->SetGhostInfoDisplay(match);
  EXPECT_TRUE(panel->randomGhost->activeSelf());
  EXPECT_EQ(panel->ghostIcon->sprite(), "kept");
  int skulls = 0;
  for (const auto& skull : panel->difficultyImage) skulls += skull->activeSelf() ? 1 : 0;
  EXPECT_EQ(skulls, 3);
  // Goes down from 3 to 1 on the same panel, so the two skulls lit before must be switched off
  // again and not merely left alone.
  match.meta.difficulty = 1;
  match.meta.ghostType = "ghost_002";
  panel->SetGhostInfoDisplay(match);
  EXPECT_FALSE(panel->randomGhost->activeSelf());
  skulls = 0;
  for (const auto& skull : panel->difficultyImage) skulls += skull->activeSelf() ? 1 : 0;
  EXPECT_EQ(skulls, 1);

  // More lit towers than icons show the four.
  for (const auto& [count, shown] : {std::pair{2, 2}, std::pair{6, 4}, std::pair{0, 0}}) {
    // The count may exceed the four icons: 6 lights all four without reaching past the list. The
    // closing 0 shows that lit icons go out again.
    panel->EnabledFrameTowerIcon(count);
    int icons = 0;
    for (const auto& icon : panel->flameTowerSlot) icons += Shown(icon.Get()) ? 1 : 0;
    EXPECT_EQ(icons, shown) << count;
  }
}

TEST_F(KKRHudTest, TheHudFollowsTheRoundFromTheLobbyToItsEnd) {
  // In the lobby the main panel itself is on while its gameplay group is off and no slots exist
  // yet. These are two separate switches, and the end of this test reads both again.
  game.OnServerPush(671, "2");
  hud->Follow(game);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->gameplayDisplay->activeSelf());
  EXPECT_TRUE(panel->playerHUDSlot.empty());

  Play();
  EXPECT_TRUE(panel->gameplayDisplay->activeSelf());
  // Stops here if a slot is missing, because the lines below index the children directly.
  ASSERT_EQ(panel->playerHUDSlot.size(), 3u);
  // The local player's slot comes first under the slots' parent, then the others by id.
  const auto& children = panel->playerHUDContain->children();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0]->gameObject()->GetComponent<KKRPlayerHUD>()->playerInfo.userId, "me");
  EXPECT_EQ(children[0]->gameObject()->GetComponent<KKRPlayerHUD>()->PrefabName, KKRMainGamePanel::kLocalPlayerHUD);
  EXPECT_EQ(children[1]->gameObject()->GetComponent<KKRPlayerHUD>()->playerInfo.userId, "you");
  EXPECT_EQ(Slot("zed")->nameText->text(), "Zora");
  EXPECT_FALSE(panel->generatorDisplay->activeSelf());

  // The display is a warning: it appears when the generator is reported inactive and was hidden
  // while the generator ran.
  game.OnServerPush(673, R"({"isActive":false})");
  game.MarkDead("you");
  game.MarkEscape("me");
  // A player who leaves keeps the slot for the rest of the round. It then shows the disconnect
  // icon and an empty health bar, unlike the end of the round, which removes the slots.
  game.OnPlayerLeft("zed");
  // One Follow takes up all four changes, so the HUD works from the present state and needs no
  // call per event.
  hud->Follow(game);
  EXPECT_TRUE(panel->generatorDisplay->activeSelf());
  EXPECT_TRUE(Shown(Slot("you")->deadImage.Get()));
  EXPECT_TRUE(Shown(Slot("me")->escapeImage.Get()));
  EXPECT_TRUE(Slot("zed")->disconnectIcon->activeSelf());
  EXPECT_FLOAT_EQ(Slot("zed")->hpImage->fillAmount(), 0);

  game.OnServerPush(673, R"({"isActive":true})");
  game.OnServerPush(671, "4");
  hud->Follow(game);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The slots are removed as soon as the round ends, not first in the lobby, so pointers taken
  // with Slot before this point are no longer to be used.
  EXPECT_TRUE(panel->playerHUDSlot.empty());
  // Continuing from the victory brings the main panel back as the lobby had it: the panel on, the
  // gameplay group still off.
  game.ExecuteContiuseState(KKRGameManager::kVictory);
  hud->Follow(game);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->gameplayDisplay->activeSelf());
}

TEST_F(KKRHudTest, TheCipherWheelsWrapARepeatedDigitFailsHereAndTheWorldsAnswerClosesOrAlerts) {
  std::vector<std::string> sent;
  // Keeps each message as its code and payload in one string. It is set before Play, so a stray
  // message sent during the start would also show up in the check that nothing was sent.
  game.SetSender([&sent](std::int64_t code, std::optional<std::string> payload) {
    sent.push_back(std::to_string(code) + " " + payload.value_or("null"));
  });
  Play();
  KKRCipherMissionPanel* cipher = hud->cipherMissionPanel();
  ASSERT_EQ(cipher->slots.size(), 4u);
  game.OpenCipherPanel();
  hud->Follow(game);
  ASSERT_TRUE(cipher->IsOpen());
  // Reads the four windows from left to right as one string, so a single comparison such as "0000"
  // or "1234" covers all the wheels.
  const auto wheels = [cipher] {
    std::string text;
    for (const auto& slot : cipher->slots) text += slot->textNumber->text();
    return text;
  };
  const auto set = [cipher](std::vector<int> digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
      // Turns each wheel upward until it shows the wanted digit. Ten presses are a full turn, so
      // the limit ends the loop even if a wheel never reaches its digit; from 1 1 2 3 to 1 2 3 4
      // it takes 0, 1, 1 and 1 presses.
      for (int press = 0; press < 10 && cipher->slots[i]->currentNumber() != digits[i]; ++press) {
        cipher->slots[i]->buttonUp->Click();
      }
    }
  };
  // From 0 the down key wraps to 9, and the up key wraps from 9 back to 0. This leaves the wheel
  // where it began, so all four read 0 afterwards.
  cipher->slots[0]->buttonDown->Click();
  EXPECT_EQ(cipher->slots[0]->currentNumber(), 9);
  cipher->slots[0]->buttonUp->Click();
  EXPECT_EQ(wheels(), "0000");

  set({1, 1, 2, 3});
  // The code 1123 holds 1 twice. It is refused on the client: the alert shows and nothing goes to
  // the world.
  ASSERT_TRUE(cipher->buttonSummit->Click());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(cipher->decipherAlertPopup->activeSelf());
  // Cleared by hand so that the alert seen after the world's refusal must be a new one and not
  // this one left over.
  cipher->decipherAlertPopup->SetActive(false);

  set({1, 2, 3, 4});
  int submitted = 0;
  cipher->onSubmited = [&submitted] { ++submitted; };
  ASSERT_TRUE(cipher->buttonSummit->Click());
  ASSERT_EQ(sent.size(), 1u);
  // Each digit is sent as an item id and in the order of the wheels: 1, 2, 3, 4 become item031,
  // item032, item033, item034. The order matters because it is the code itself.
  EXPECT_NE(sent[0].find(R"("itemIds":["item031","item032","item033","item034"])"), std::string::npos) << sent[0];
  EXPECT_EQ(submitted, 1);
  // The world refuses it: the alert, the wheels as entered, the panel open.
  game.OnDecipherResponse(R"({"success":false})");
  // A refusal must keep the entered digits and the open panel, so the player can change one wheel
  // and try again. Only the alert changes.
  hud->Follow(game);
  EXPECT_TRUE(cipher->decipherAlertPopup->activeSelf());
  EXPECT_EQ(wheels(), "1234");
  EXPECT_TRUE(cipher->IsOpen());

  // Closed and opened again: 0 on every wheel; another player's accepted code closes it.
  ASSERT_TRUE(cipher->buttonClsoe->Click());
  // The press clears the game's flag at once, before any Follow. Without that the next Follow
  // would find the panel still wanted and keep it open.
  EXPECT_FALSE(game.CipherPanelOpen());
  hud->Follow(game);
  EXPECT_FALSE(cipher->IsOpen());
  game.OpenCipherPanel();
  hud->Follow(game);
  EXPECT_EQ(wheels(), "0000");
  // Nobody has pressed Submit since the machine was opened again, so this push stands for a code
  // accepted from elsewhere. It closes the panel whatever the local wheels show.
  game.OnServerPush(642, "null");
  hud->Follow(game);
  EXPECT_FALSE(cipher->IsOpen());
}

TEST_F(KKRHudTest, AStatusBoxShowsItsSecondsAndFillALastingOneIsFullAndAnIdWithoutBoxChangesNothing) {
  KKRStatusBox* search = panel->increaseSearchDisplay.Get();
  ASSERT_NE(search, nullptr);
  struct Case {
    float left, total;
    bool shown;
    const char* text;
    float fill;
  };
  // Seconds are rounded to the nearest whole and the fill is left / total: 12.6 of 20 gives "13"
  // and 0.63, 0.4 of 20 gives "0" and 0.02. A lasting status has a total of 0 here and must come
  // out full with no text. At zero or below, the box is hidden.
  for (const Case& c : {Case{12.6f, 20, true, "13", 0.63f}, Case{0.4f, 20, true, "0", 0.02f},
                        Case{KKRStatusBox::kLasting, 0, true, "", 1}, Case{0, 20, false, nullptr, 0},
                        Case{-1, 20, false, nullptr, 0}}) {
    panel->UpdateStatusDisplay("PotionSearchSpeed", c.left, c.total);
    EXPECT_EQ(search->gameObject()->activeSelf(), c.shown) << c.left;
    // A null text marks the hidden cases, whose label and fill do not matter. The lasting case has
    // an empty text instead, which is compared.
    if (!c.text) continue;
    EXPECT_EQ(search->durationText->text(), c.text) << c.left;
    EXPECT_NEAR(search->imageTimerfill->fillAmount(), c.fill, 1e-4f) << c.left;
  }
  // Freeze, Charm and VisionBlind have no box.
  for (const char* id : {"Freeze", "Charm", "VisionBlind", ""}) panel->UpdateStatusDisplay(id, 5, 5);
  // The search box is left out because the cases above have used it; these five have not been
  // touched and must still be hidden after ids that belong to none of them.
  for (const auto* box : {&panel->increaseMoveSpeedDisplay, &panel->reduceMoveSpeedDisplay, &panel->frozenAuraDisplay,
                          &panel->babyGhostTouchDisplay, &panel->reducePotionDisplay}) {
    EXPECT_FALSE((*box)->gameObject()->activeSelf());
  }
  // Showing the panel hides every box but the baby ghost's touch.
  panel->UpdateStatusDisplay("BabyGhostTouch", 4, 5);
  // Opens a second box so that Active(true) has one to hide next to the one it must keep.
  panel->UpdateStatusDisplay("FrozenAura", KKRStatusBox::kLasting, KKRStatusBox::kLasting);
  panel->Active(true);
  EXPECT_TRUE(panel->babyGhostTouchDisplay->gameObject()->activeSelf());
  EXPECT_FALSE(panel->frozenAuraDisplay->gameObject()->activeSelf());
}

TEST_F(KKRHudTest, TheLocalPlayersSpeedPotionShowsItsBoxForTwentySecondsAndAnotherPlayersShowsNone) {
  Play();
  game.OnServerPush(681, R"({"totemItems":[],"pieceOfRelationshipItem":""})");
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item017","decorateId":"r1_f1"})");
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item016","decorateId":"r1_f2"})");
  // The players' controls carry their buffs.
  auto* local = lv::engine::GameObject::Create("me")->AddComponent<VuduvAdidoLocalCharacterControl>();
  auto* online = lv::engine::GameObject::Create("you")->AddComponent<VuduvAdidoOnlineCharacterControl>();
  // The controls are made by hand here, so each has to be linked to the game and given its stats
  // before it is registered under its player's id.
  local->game = &game;
  online->game = &game;
  // The base value to return to. The last check finds 4 again once the potion has run out, so the
  // boost must be taken back completely.
  game.DefaultPlayerStats.searchSpeed = 4;
  local->InitStats(game.DefaultPlayerStats);
  online->InitStats(game.DefaultPlayerStats);
  game.RegisterCharacter("me", local);
  game.RegisterCharacter("you", online);
  // One frame by hand: the buffs advance, the HUD reads the statuses, and only then are the ended
  // ones dropped. With the drop before Follow, the HUD would not see the status in its ended
  // state, which is its cue to hide the box.
  const auto frame = [&](float seconds) {
    local->buffManager.Update(seconds);
    online->buffManager.Update(seconds);
    hud->Follow(game);
    game.DropEndedStatuses();
  };
  game.OnServerPush(634, R"({"playerId":"you","itemId":"item016"})");
  // No time passes, so this checks the moment of use: Bruno's buff is on his own control, yet the
  // local player's HUD shows no box for it.
  frame(0);
  EXPECT_FALSE(panel->increaseMoveSpeedDisplay->gameObject()->activeSelf());
  EXPECT_TRUE(online->buffManager.Has("PotionMoveSpeed"));
  game.OnServerPush(634, R"({"playerId":"me","itemId":"item017"})");
  frame(5);
  EXPECT_TRUE(panel->increaseSearchDisplay->gameObject()->activeSelf());
  EXPECT_EQ(panel->increaseSearchDisplay->durationText->text(), "15");
  // A second potion starts the 20 s again.
  game.OnServerPush(634, R"({"playerId":"me","itemId":"item017"})");
  // Shows 20 - 1 = 19. Without the restart it would be 15 - 1 = 14, and two potions added together
  // would show far more than 20.
  frame(1);
  EXPECT_EQ(panel->increaseSearchDisplay->durationText->text(), "19");
  // Half a second more than the 19 left, so the remaining time falls below zero in a single step.
  // The box must hide and the status must be gone even though no frame landed on exactly 0.
  frame(19.5f);
  EXPECT_FALSE(panel->increaseSearchDisplay->gameObject()->activeSelf());
  EXPECT_TRUE(game.LocalStatuses().empty());
  EXPECT_FLOAT_EQ(local->statsHandler()->stats.searchSpeed, 4);
}

TEST_F(KKRHudTest, TheLogPinsTheNewestCountdownLineReturnsLinesAtTheirEndAndClearsAllAtOnce) {
  AnnounceMessagePanel* log = hud->announceMessagePanel();
  ASSERT_NE(log, nullptr);
  // Two lines are ready before the first message. Lines move between the panel and the idle pool,
  // and IdleCount is how this test follows them.
  EXPECT_EQ(log->IdleCount(), 2u);
  log->CreateMessageElement("a", 3);
  // The first-place option pins a line above the others. Line "b" comes later and yet goes below
  // "a", so ordinary lines keep their order of arrival under the pin.
  log->CreateMessageElement("T 60", 1, SortOption::First);
  log->CreateMessageElement("b", 3);
  EXPECT_EQ(log->ShownTexts(), (std::vector<std::string>{"T 60", "a", "b"}));
  Ticks(40);  // 0.67 s
  log->CreateMessageElement("T 59", 1, SortOption::First);
  // The older countdown line loses its pin and stays as an ordinary line until its second is over.
  EXPECT_EQ(log->ShownTexts(), (std::vector<std::string>{"T 59", "T 60", "a", "b"}));
  EXPECT_EQ(log->messageElementAtFirst->messageDispaly->text(), "T 59");
  log->CreateMessageElement("c", 3);
  EXPECT_EQ(log->ShownTexts().front(), "T 59");
  // Now at about 1.17 s: "T 60" has lived its second and is gone, while "T 59", made at 0.67 s,
  // has half a second left.
  Ticks(30);
  EXPECT_EQ(log->ShownTexts(), (std::vector<std::string>{"T 59", "a", "b", "c"}));
  // At about 1.83 s "T 59" has ended too. The pin must then be empty, because a pointer to a line
  // already back in the pool would name a line that may be reused for another text.
  Ticks(40);
  EXPECT_EQ(log->ShownTexts(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(log->messageElementAtFirst.Get(), nullptr);
  for (const char* line : {"d", "e"}) log->CreateMessageElement(line, 3);
  ASSERT_EQ(log->ShownTexts().size(), 5u);
  // Taken while five lines are out, so the clear must raise the count by exactly those five,
  // wherever it stood before.
  const std::size_t idle = log->IdleCount();
  // Kept only to compare identities: the line created after the clear has to be one of these same
  // objects.
  std::vector<const AnnounceMessageElement*> cleared;
  for (const auto& shown : log->announceMessageElementList) cleared.push_back(shown.Get());
  log->Clearlogs();
  EXPECT_TRUE(log->ShownTexts().empty());
  EXPECT_EQ(log->IdleCount(), idle + 5);
  EXPECT_EQ(log->container->childCount(), 0u) << "the cleared lines wait in the shared pool";
  // The lines come back from the pool, not made anew; a second clear returns nothing twice.
  const AnnounceMessageElement* reused = log->CreateMessageElement("f", 3);
  EXPECT_NE(std::find(cleared.begin(), cleared.end(), reused), cleared.end());
  EXPECT_EQ(log->IdleCount(), idle + 4);
  EXPECT_EQ(reused->transform()->parent(), log->container.Get());
  // The single line "f" goes back and the count returns to idle + 5. The second clear finds
  // nothing to return; a line put back twice would raise the count and could later be handed out
  // for two messages.
  log->Clearlogs();
  log->Clearlogs();
  EXPECT_EQ(log->IdleCount(), idle + 5);
}

TEST_F(KKRHudTest, TheRoundsAnnouncementsReachTheLogAndTheWheelSendsThePhraseUnderTheLocalName) {
  std::vector<std::string> peers;
  // Messages to the other players use a sender of their own, apart from the one set with SetSender
  // for the world. The quick chat is expected on this one.
  game.SetPeerSender([&peers](std::int64_t code, std::optional<std::string> payload) {
    peers.push_back(std::to_string(code) + " " + payload.value_or("null"));
  });
  Play();
  game.OnServerPush(672, R"({"playerId":"you","itemId":"item011","decorateId":"r1_f1"})");
  hud->Follow(game);
  const std::vector<std::string> shown = hud->announceMessagePanel()->ShownTexts();
  ASSERT_FALSE(shown.empty());
  // The finder's name in the text, the item's icon after three spaces.
  const std::string found = shown.back();
  EXPECT_NE(found.find("Bruno"), std::string::npos) << found;
  EXPECT_NE(found.find(R"(   <sprite name="item011">)"), std::string::npos) << found;
  // A line of the round itself names nobody: its text alone, without the name's separator.
  EXPECT_EQ(AnnouncementManager::ComposeLine("", "Decipher_Activated", false, ""),
            LocalizationSystem::GetKKRLocalized("Decipher_Activated"));
  EXPECT_EQ(AnnouncementManager::ComposeLine("Bruno", "Decipher_Activated", false, ""),
            "Bruno : " + LocalizationSystem::GetKKRLocalized("Decipher_Activated"));
  // On the screen the tag is the line's icon: the text shows without it.
  const auto& lines = hud->announceMessagePanel()->announceMessageElementList;
  // The line is looked up by shownMessage, which keeps the full text with its sprite tag. The
  // visible text has lost the tag, so searching by that would not find it.
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&found](const auto& element) { return element && element->shownMessage == found; });
  ASSERT_NE(line, lines.end());
  EXPECT_EQ((*line)->messageDispaly->text().find("<sprite"), std::string::npos) << (*line)->messageDispaly->text();
  EXPECT_NE((*line)->messageDispaly->text().find("Bruno"), std::string::npos);
  ASSERT_TRUE((*line)->itemIcon);
  EXPECT_TRUE((*line)->itemIcon->gameObject()->activeSelf());
  EXPECT_EQ((*line)->itemIcon->sprite(), "item011");

  QuickChatPanel* wheel = hud->chatWeelPanel();
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(hud->chatWeelButton()->openButton->Click());
  EXPECT_TRUE(wheel->IsOpen());
  EXPECT_EQ(hud->ShownScreen(), "QuickChat");
  ASSERT_FALSE(wheel->messageElementBox.empty());
  QuickChatElementBox* phrase = wheel->messageElementBox[1].Get();
  EXPECT_EQ(phrase->messageText->text(), LocalizationSystem::GetKKRQuickChat(phrase->id));
  // Choosing a phrase does two things at once: it closes the wheel and sends one message to the
  // other players.
  ASSERT_TRUE(phrase->selectButton->Click());
  EXPECT_FALSE(wheel->IsOpen());
  ASSERT_EQ(peers.size(), 1u);
  // A search allowed only at position 0 is a test for the beginning, so the message must start
  // with the code 108 and its space.
  EXPECT_EQ(peers[0].rfind("108 ", 0), 0u) << peers[0];
  EXPECT_NE(peers[0].find(R"("messageId":")" + phrase->id + "\""), std::string::npos) << peers[0];
  hud->Follow(game);
  // The sender sees the phrase in the log after the next Follow, under the local name and without
  // any answer from the others.
  EXPECT_EQ(hud->announceMessagePanel()->ShownTexts().back(), "Albina : " + LocalizationSystem::GetKKRQuickChat(phrase->id));

  // Back in the lobby the log is empty.
  game.OnServerPush(671, "2");
  hud->Follow(game);
  EXPECT_TRUE(hud->announceMessagePanel()->ShownTexts().empty());
}

TEST_F(KKRHudTest, TheWorldChatHidesTheWheelAndNarrowsTheStatusAreaInPlayAndClosingItRestoresThePlay) {
  Play();
  EXPECT_EQ(hud->ShownScreen(), "Play");
  hud->chatWeelButton()->openButton->Click();
  // Called with the wheel open, so it has three things to do: close the wheel, hide the gameplay
  // group and pull the status area in to the left half, with its right anchor at 0.5.
  hud->UnfocusMode(true);
  EXPECT_FALSE(hud->chatWeelPanel()->IsOpen());
  EXPECT_FALSE(panel->gameplayDisplay->activeSelf());
  EXPECT_FLOAT_EQ(panel->rootEffectRectTransform->anchorMax().x, 0.5f);
  // Restores only the gameplay group and the full width of the status area; what the player had
  // open over the play is not brought back.
  hud->FocusMode();
  EXPECT_TRUE(panel->gameplayDisplay->activeSelf());
  EXPECT_FLOAT_EQ(panel->rootEffectRectTransform->anchorMax().x, 1);
  // The wheel is not opened again.
  EXPECT_FALSE(hud->chatWeelPanel()->IsOpen());
  // In the lobby the gameplay group stays as it is.
  game.OnServerPush(671, "2");
  hud->Follow(game);
  // The same pair in the lobby. If FocusMode switched the gameplay group on regardless of the
  // state, the play's controls would appear over the lobby.
  hud->UnfocusMode(true);
  hud->FocusMode();
  EXPECT_FALSE(panel->gameplayDisplay->activeSelf());
  EXPECT_EQ(hud->ShownScreen(), "Lobby");
}

TEST_F(KKRHudTest, PressingASlotTurnsTheCameraToThatPlayerAndTheFollowedOnesSlotChangesNothing) {
  std::map<std::string, PlayerCharacter*> characters;
  // Only two of the three players get a character. Zora has a slot but nothing to look at, which
  // is the case tried at the end.
  for (const char* id : {"me", "you"}) {
    auto* character = lv::engine::GameObject::Create(std::string("Character ") + id)->AddComponent<PlayerCharacter>();
    character->UserId = id;
    characters[id] = character;
  }
  auto* camera = lv::engine::GameObject::Create("Camera")->AddComponent<PartyGameCameraControl>();
  hud->cameraControl = camera;
  int asked = 0;
  // Looks up the character for a slot's player. The counter tells whether the HUD asked at all,
  // and contains is tested first because operator[] on the map would add a null entry for an
  // unknown id.
  hud->characterOf = [&](const std::string& id) -> PlayerCharacter* {
    ++asked;
    return characters.contains(id) ? characters[id] : nullptr;
  };
  camera->SetFollowTarget(characters["me"]);
  Play();
  ASSERT_TRUE(Slot("me")->selectButton->Click());
  // The camera already follows this player, so the press must end before the lookup, not merely
  // set the same target again.
  EXPECT_EQ(asked, 0);
  ASSERT_TRUE(Slot("you")->selectButton->Click());
  EXPECT_TRUE(camera->IsCurrentFocusTarget("you"));
  ASSERT_TRUE(Slot("me")->selectButton->Click());
  EXPECT_TRUE(camera->IsCurrentFocusTarget("me"));
  // One lookup for the turn to Bruno and one for the turn back, the first press still counting for
  // nothing.
  EXPECT_EQ(asked, 2);
  // A player without a character leaves the camera where it is.
  ASSERT_TRUE(Slot("zed")->selectButton->Click());
  EXPECT_TRUE(camera->IsCurrentFocusTarget("me"));
}

TEST_F(KKRHudTest, TheSmallAlertShowsItsTextHidesAnEmptyOneAndClosesByItsButton) {
  KKRUiAlertPopup* alert = hud->alertPopup();
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(alert->IsShowing());
  alert->ShowAlertPopup("Wrong");
  EXPECT_TRUE(alert->IsShowing());
  EXPECT_EQ(alert->popupText->text(), "Wrong");
  EXPECT_TRUE(alert->popupText->gameObject()->activeSelf());
  ASSERT_TRUE(alert->closePopupBtn->Click());
  EXPECT_FALSE(alert->IsShowing());
  // With an empty text the label's object is switched off, so it must be switched on again by a
  // later alert that has a text.
  alert->ShowAlertPopup("");
  EXPECT_FALSE(alert->popupText->gameObject()->activeSelf());
}

TEST_F(KKRHudTest, EveryPlayersFaceIsAskedForOnTheSlotsTheLogsAndTheRewardBoxesAndClearedWithTheSlot) {
  std::vector<std::pair<const KKRAvatarIconUI*, std::string>> asked;
  const KKRAvatarIconHook record = [&asked](KKRAvatarIconUI& icon, const std::string& userId) {
    asked.emplace_back(&icon, userId);
  };
  // The hooks are set before Play because the slots ask for their faces as they are made; set
  // later, they would miss those requests.
  hud->showAvatar = record;
  hud->logsPanel()->showAvatar = record;
  hud->rewardBoardPanel()->showAvatar = record;
  // Gives the icons asked for under one user id, in the order of the requests, so the caller can
  // check both which icon was meant and how many times it was asked for.
  auto faceOf = [&asked](const std::string& userId) {
    std::vector<const KKRAvatarIconUI*> icons;
    for (const auto& [icon, id] : asked) {
      if (id == userId) icons.push_back(icon);
    }
    return icons;
  };

  Play();
  for (const char* id : {"me", "you", "zed"}) {
    ASSERT_NE(Slot(id), nullptr) << id;
    // Comparing whole lists demands exactly one request per player and that it named the icon of
    // that player's own slot.
    EXPECT_EQ(faceOf(id), (std::vector<const KKRAvatarIconUI*>{Slot(id)->characterIconUI.Get()})) << id;
  }
  // Drops the requests from the round, so whatever is found below comes from the end screens.
  asked.clear();
  game.OnServerPush(677, R"({"rank":"a","isThankyou":false,"isHoly":false,"playLogs":{"you":{"uniqueSearch":2},"me":{"uniqueSearch":5}}})");
  game.OnServerPush(671, "4");
  hud->Follow(game);
  std::vector<const KKRAvatarIconUI*> rowFaces;
  for (const auto& box : hud->logsPanel()->logPlayerBox) {
    // The panel may hold boxes that no player has filled; only those set up for a player have a
    // face to ask for.
    if (box->Inited()) rowFaces.push_back(box->playerAvatarUi.Get());
  }
  const std::vector<const KKRAvatarIconUI*> mine = faceOf("me");
  ASSERT_FALSE(rowFaces.empty());
  EXPECT_NE(std::find(mine.begin(), mine.end(), hud->rewardBoardPanel()->localPlayerReward->characterIconUI.Get()), mine.end())
      << "the local player's reward box shows its face";
  // Checks by icon instead of by user, so it holds in whichever order the rows were filled.
  for (const KKRAvatarIconUI* face : rowFaces) {
    EXPECT_NE(std::find_if(asked.begin(), asked.end(), [face](const auto& entry) { return entry.first == face; }), asked.end());
  }
  EXPECT_FALSE(faceOf("you").empty());
}

// Adds the way from a running round to its end screens. The base has built the HUD by the time
// this constructor runs; it starts the round and has Zora leave, so each test begins with two
// players present and one gone.
class KKREndScreensTest : public KKRHudTest {
 protected:
  KKREndScreensTest() {
    // Only the codes are kept, since these tests ask how often something was requested and not
    // with what content.
    game.SetSender([this](std::int64_t code, std::optional<std::string>) { codes.push_back(code); });
    Play();
    game.OnPlayerLeft("zed");
    hud->Follow(game);
    rewards = hud->rewardBoardPanel();
  }

  // Ends the round as the world does: first the play logs, then the new state, then one Follow.
  // State "4" leads to the win banner and "5" to the fail banner. Zora's nine searches are the
  // highest on purpose of the check: she has left and must not appear in the ranking.
  void End(const char* state) {
    game.OnServerPush(677, R"({"rank":"a","isThankyou":true,"isHoly":false,"playLogs":{)"
                           R"("zed":{"uniqueSearch":9},"you":{"uniqueSearch":2,"death":3},"me":{"uniqueSearch":5,"death":1}}})");
    game.OnServerPush(671, state);
    hud->Follow(game);
  }
  // The local player's entry comes second and has other items and another amount than Bruno's, so
  // a panel that simply took the first entry would show itemY and 999.
  void Rewards() {
    game.OnServerPush(680, R"({"players":[)"
                           R"({"userId":"you","item":{"itemId":"itemY"},"leftOverItems":[{"itemId":"y1"},{"itemId":"y2"},{"itemId":"y3"}],"currency01":999},)"
                           R"({"userId":"me","item":{"itemId":"itemM","amount":2},"leftOverItems":[{"itemId":"m1"},{"itemId":"m2"},{"itemId":"m3"}],)"
                           R"("cipherItem":{"itemId":"bonusC"},"currency01":1500,"finalRewardCount":2}]})");
    hud->Follow(game);
  }
  // Counts the pick requests sent so far, code 618. Tests compare it before and after a wait to
  // find a second, unwanted request.
  long Picks() const { return std::count(codes.begin(), codes.end(), 618); }
  // Reads the local player's cards only, with n from 0 to 3 from left to right.
  std::string Card(int n) const { return rewards->localPlayerReward->rewardSlot[n]->itemId; }

  std::vector<std::int64_t> codes;
  KKRRewardPanel* rewards = nullptr;
};

// On a screen of each shape the result covers the screen on its opaque sheet: the local player's
// four cards side by side, the others' boxes under his, the logs' plate at the bottom over the
// result while its slideshow runs; nothing off the screen, no card over another.
TEST_F(KKREndScreensTest, TheResultCoversTheScreenWithTheCardsSideBySideAndTheLogsUnderThem) {
  ArcadeSceneView::ShowPanels(hud->gameObject());
  End("4");
  // The logs' own object is not what is measured below; its child "Plate" is the visible part, and
  // the comparisons of position need it.
  const lv::engine::Transform* plate = hud->logsPanel()->transform()->Find("Plate");
  ASSERT_NE(plate, nullptr);
  ASSERT_TRUE(hud->logsPanel()->gameObject()->activeInHierarchy());
  EXPECT_GT(hud->logsPanel()->transform()->GetSiblingIndex(), rewards->transform()->GetSiblingIndex())
      << "the logs are drawn over the result";
  struct Shape {
    int width;
    int height;
  };
  for (const Shape shape : {Shape{1920, 1080}, Shape{1440, 1080}, Shape{2340, 1080}}) {
    lv::engine::Screen::SetResolution(shape.width, shape.height);
    Ticks(3);
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const lv::engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    for (const std::string& fault : test::CoverFaults(rewards->gameObject(), 0)) ADD_FAILURE() << fault;
    for (const test::LayoutFinding& finding : test::CheckLayout(rewards->gameObject(), screen)) {
      // Of all the kinds of finding only these two count here. Cards that are still face down are
      // not judged by their labels or icons.
      if (finding.fault == test::LayoutFault::OffScreen || finding.fault == test::LayoutFault::Overlap) {
        ADD_FAILURE() << finding.path << ": " << finding.detail;
      }
    }
    const auto box = [](lv::engine::Component* part) { return test::ScreenBox(setting_page::RectOf(part)); };
    const test::ScreenRect mine = box(rewards->localPlayerReward.Get());
    // Walks along the cards with the right edge of the one before, as it should never run
    // backwards; after the loop it holds the last card's edge, which must still lie inside the
    // box.
    float right = mine.left;
    for (const auto& card : rewards->localPlayerReward->rewardSlot) {
      const test::ScreenRect shown = box(card.Get());
      EXPECT_GE(shown.left, right) << card->gameObject()->name() << " beside the one before";
      EXPECT_GE(shown.bottom, mine.bottom);
      EXPECT_LE(shown.top, mine.top);
      right = shown.right;
    }
    EXPECT_LE(right, mine.right);
    EXPECT_GE(mine.left, 0);
    EXPECT_LE(mine.right, screen.x);
    // Bruno has the only other box, since Zora left. Using at makes the test fail with an
    // exception if the box is missing, instead of adding an empty one.
    const test::ScreenRect theirs = box(rewards->rewardboxPresentDict.at("you").Get());
    EXPECT_LE(theirs.top, mine.bottom) << "the others' boxes under the local player's";
    const test::ScreenRect logs = box(const_cast<lv::engine::Transform*>(plate));
    EXPECT_GE(logs.bottom, 0);
    EXPECT_LE(logs.top, theirs.bottom) << "the logs' plate under the boxes";
  }
  lv::engine::Screen::SetResolution(1920, 1080);
}

TEST_F(KKREndScreensTest, TheLogsRankThePlayersStillHereAndThePickedCardShowsTheRewardWon) {
  End("4");
  KKRLogsPanel* logs = hud->logsPanel();
  EXPECT_TRUE(logs->gameObject()->activeSelf());
  // Each activity's title is its text, not its name.
  const auto titled = [logs](const char* activity) {
    // The text must be the localized one and also differ from the key, so a lookup that just hands
    // back its key does not pass.
    EXPECT_EQ(logs->titleText->text(), LocalizationSystem::GetKKRLocalized(activity));
    EXPECT_NE(logs->titleText->text(), activity);
    EXPECT_EQ(logs->activityImage->sprite(), std::string(KKRLogsPanel::IMAGE_PATH) + activity);
  };
  titled("EXPOLOER");
  std::vector<std::string> rows;
  for (const auto& box : logs->logPlayerBox) {
    if (box->Inited()) rows.push_back(box->userId);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"you", "me"}));  // the one who left is not shown
  // Ranked: the most searches first.
  EXPECT_EQ(logs->logPlayerBox[1]->transform()->GetSiblingIndex(), 0);
  // Boxes are stored in the order of the players, you before me, while the rank shows in the
  // sibling index. With 5 searches against 2, the second stored box moves to the first place on
  // the screen.
  EXPECT_EQ(logs->logPlayerBox[1]->countText->text(), "5");
  EXPECT_TRUE(rewards->gameObject()->activeSelf());
  EXPECT_TRUE(rewards->winElement->activeSelf());
  EXPECT_FALSE(rewards->failElement->activeSelf());
  EXPECT_EQ(rewards->rewardboxPresentDict.size(), 2u);
  // The cards and their pick countdown wait for the slideshow's ten seconds.
  EXPECT_FALSE(rewards->localPlayerReward->rewardGroup->activeSelf());
  EXPECT_FALSE(rewards->randomRewardTimer.has_value());
  for (const char* activity : {"ENGINEER", "CONSUMER", "SAINT", "SLEEPER"}) {
    // Each activity stands for 2 s; 121 ticks are 2.02 s, one tick over, so each step lands just
    // behind the change. The four steps here and one more after the loop make up the ten seconds.
    Ticks(121, 1.0 / 60);
    titled(activity);
  }
  Ticks(121, 1.0 / 60);
  EXPECT_FALSE(logs->gameObject()->activeSelf());
  EXPECT_TRUE(rewards->localPlayerReward->rewardGroup->activeSelf());
  ASSERT_TRUE(rewards->randomRewardTimer.has_value());

  ASSERT_TRUE(rewards->localPlayerReward->rewardSlot[2]->rewardButton->Click());
  // The second press still counts as a click on the button, but the choice has been made: one
  // request is sent and card 2 stays the chosen one.
  ASSERT_TRUE(rewards->localPlayerReward->rewardSlot[0]->rewardButton->Click());
  EXPECT_EQ(Picks(), 1);
  EXPECT_EQ(rewards->selectedNumberSlot, 2);
  // Eight seconds, longer than the 7.5 s after which the panel would pick by itself. The choice
  // made by hand must have stopped that countdown.
  Ticks(480, 1.0 / 60);  // past the automatic pick
  EXPECT_EQ(Picks(), 1);

  Rewards();
  // The reward won goes onto the card that was picked, and the leftovers fill the other places in
  // order: m1, m2, m3 on cards 0, 1 and 3.
  EXPECT_EQ(Card(2), "itemM");
  EXPECT_EQ(Card(0), "m1");
  EXPECT_EQ(Card(1), "m2");
  EXPECT_EQ(Card(3), "m3");
  EXPECT_EQ(rewards->currencyRewardText->text(), LongExtension::ToCurrencyFormat(1500));
  EXPECT_TRUE(rewards->localPlayerReward->bonusGroup->activeSelf());
  // The push carries a cipher item but no holy one, so the bonus group opens with only the one
  // slot shown.
  EXPECT_FALSE(rewards->localPlayerReward->bonusSlot[RewardPlayerBox::HolySlotId]->gameObject()->activeSelf());
  EXPECT_TRUE(rewards->localPlayerReward->bonusSlot[RewardPlayerBox::CipherSlotId]->gameObject()->activeSelf());

  // The cards stay for their ten seconds, a state push of the world meanwhile changes nothing, and
  // the client goes back to the lobby by itself.
  game.OnServerPush(671, "2");
  hud->Follow(game);
  EXPECT_TRUE(rewards->gameObject()->activeSelf());
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kVictory);
  // 590 ticks are 9.83 s and the victory still stands; the 30 after them make 10.33 s, past the
  // ten, and the client has moved on.
  Ticks(590, 1.0 / 60);
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kVictory);
  Ticks(30, 1.0 / 60);
  EXPECT_EQ(game.CurrentState(), KKRGameManager::kLobby);
  EXPECT_FALSE(rewards->gameObject()->activeSelf());
}

TEST_F(KKREndScreensTest, NoPressPicksARandomCardOnceAndRewardsBeforeAPickSendNoRequest) {
  End("4");
  // The slideshow's ten seconds, then the pick's 7.5.
  Ticks(605, 1.0 / 60);
  // With the 605 ticks before it this makes 17.42 s, just short of 10 + 7.5. The 20 that follow
  // reach 17.75 s, so the pick must fall between the two checks.
  Ticks(440, 1.0 / 60);
  EXPECT_EQ(Picks(), 0);
  Ticks(20, 1.0 / 60);
  EXPECT_EQ(Picks(), 1);
  EXPECT_TRUE(rewards->isSelected);
  Ticks(60, 1.0 / 60);
  EXPECT_EQ(Picks(), 1);

  // The next round's rewards come before any pick: a card shows the reward, no request.
  game.ExecuteContiuseState(KKRGameManager::kVictory);
  game.OnServerPush(671, "3");
  for (const char* id : {"you", "me"}) {
    game.OnServerPush(632, std::string(R"({"playerId":")") + id + R"(","posX":0,"posY":0,"stat":{"hp":100}})");
  }
  hud->Follow(game);
  End("4");
  // Forgets the request of the first round, so the count below speaks for this round alone.
  codes.clear();
  Rewards();
  EXPECT_EQ(Picks(), 0);
  // The panel had to choose a card itself, and which one is not fixed, so the test asks for the
  // chosen number instead of naming a card.
  EXPECT_EQ(Card(rewards->selectedNumberSlot), "itemM");
}

TEST_F(KKREndScreensTest, ADefeatShowsTheFailBannerAndRefusesAPick) {
  End("5");
  EXPECT_TRUE(rewards->failElement->activeSelf());
  EXPECT_FALSE(rewards->winElement->activeSelf());
  Ticks(605, 1.0 / 60);  // the play logs' slideshow
  ASSERT_TRUE(rewards->localPlayerReward->rewardSlot[1]->rewardButton->Click());
  // Ten seconds after the slideshow, well past the 7.5 s, so neither the press nor the automatic
  // pick has sent a request after a defeat.
  Ticks(600, 1.0 / 60);
  EXPECT_EQ(Picks(), 0);
}

}  // namespace
TEST_F(KKREndScreensTest, ACardTakesItsTiersColoursFaceDownTheEmptyOnesAndRankSTellsTheWorldOnlyAtTheHardestLevel) {
  std::vector<std::string> notices;
  // Set before the first End, since the notice is raised while the HUD follows the results.
  rewards->sendRankSNotice = [&notices](const std::string& name) { notices.push_back(name); };
  End("4");
  RewardSlot* card = rewards->localPlayerReward->rewardSlot[0].Get();
  // A pair of colours: the first is for the frame, the second for the card's tier image.
  // GetItemTierColor gives its two in the same order.
  const auto empty = ItemUtils::GetNonItemColor();
  EXPECT_EQ(card->frameTierImage->color(), empty.first);
  EXPECT_EQ(card->tierImage->color(), empty.second);
  KKRRewardCard reward;
  reward.itemId = "itemT";
  reward.tier = 3;
  card->SetRewardDisplay(reward);
  EXPECT_EQ(card->frameTierImage->color(), ItemUtils::GetItemTierColor(3).first);
  EXPECT_EQ(card->tierImage->color(), ItemUtils::GetItemTierColor(3).second);
  // Turns the card back to its face-down look, which must also take away the colours of tier 3, or
  // the next round would start with a card that still shows its old tier.
  card->SetDefault(true);
  EXPECT_EQ(card->tierImage->color(), empty.second);

  struct Case {
    const char* rank;
    std::int32_t difficulty;
    std::size_t notices;
  };
  // Each of the first two cases misses one condition: rank s at level 5, and level 6 with rank a.
  // Only both together give the notice.
  for (const Case& c : {Case{"s", 5, 0}, Case{"a", 6, 0}, Case{"s", 6, 1}}) {
    notices.clear();
    game.difficulty = c.difficulty;
    game.OnServerPush(677, std::string(R"({"rank":")") + c.rank + R"(","isThankyou":false,"isHoly":false,"playLogs":{}})");
    hud->Follow(game);
    // A second Follow with no new push. The notice goes out once per result, not once per frame,
    // so the count must stay at 1.
    hud->Follow(game);
    ASSERT_EQ(notices.size(), c.notices) << c.rank << " " << c.difficulty;
    if (c.notices > 0) {
      EXPECT_EQ(notices[0], "Albina");
    }
  }
}

}  // namespace Lumaville::test
