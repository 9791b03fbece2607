// The channel-selection popup: the limits and colours of its channel buttons, the full check, and,
// against the embedded world, the channels of a location's map listed by population and one of
// them chosen and joined; a channel without an entry of the map's first zone is left out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/client_navigator_features.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "core/color_utils.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/player_state_hooks.hpp"
#include "data/travel_data_container.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/scene_manager.hpp"
#include "world/match/match_fixture.hpp"
#include "server/masterdata_world.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;

// Hands the shipped travel data to the game database's travel container, as a load does, with the
// server clock inside the maps' open windows.
void LoadShippedTravels() {
  TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
  const std::string json = lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / "Travels.json");
  StorageRequestList requests;
  GameDatabase::Instance().TravelDataContainer().AddStaticStorageObjects(requests);
  // Every request gets the same JSON text. A failed ASSERT leaves only this helper, so the calling
  // test goes on with the travel data incomplete.
  for (const auto& request : requests) {
    request->SetValue(json, "v1");
    ASSERT_TRUE(request->ConvertJson() && request->InitializeContainer());
  }
}

// The id is made from zone and channel, so ("zone_a", 1) gives "m-zone_a-1". Braced initialisers
// are evaluated left to right, which is why `zone` can be read for the id before it is moved into
// the next field.
SystemChannelInfo Entry(std::string zone, std::int32_t channel, std::int32_t population) {
  return SystemChannelInfo{"m-" + zone + "-" + std::to_string(channel), std::move(zone), channel, population, false};
}

// Joins a popup under a bare root object with the match fixture's embedded server. The popup's
// limits and registration, the navigator state, the player hooks and the server clock are shared
// statics, so TearDown has to put each of them back for the next test.
class ChannelPopupTest : public lv::test::MatchFixture {
 protected:
  ChannelPopupTest() {
    UiChannelSelectPopup::ResetForTests();
    scenes.emplace(loop_);
    root = lv::engine::GameObject::Create("Canvas");
    popup.Build(root->transform());
    popup.Init();
  }
  void TearDown() override {
    lv::engine::Object::DestroyImmediate(root);
    UiChannelSelectPopup::Unregister();
    UiChannelSelectPopup::ResetForTests();
    NavigatorFeatures::Install(nullptr);
    PlayerStateHooks::ResetForTests();
    TimeUtils::ResetForTests();
    NavigatorState::ResetForTests();
    // The scene manager was built on `loop_`, so it goes before the base fixture is torn down.
    scenes.reset();
    MatchFixture::TearDown();
  }

  // A channel button made from the popup's template (the limits computed first).
  UiMatchButton* Button() {
    // A limit of 0 means that nothing has been computed yet; limits that a test computed itself
    // are kept.
    if (UiChannelSelectPopup::ChannelLimit == 0) UiChannelSelectPopup::ComputeLimits();
    auto* copy = lv::engine::Object::Instantiate(popup.channelButtonPrefab.Get(), root->transform());
    copy->TakeOwnWidgets();
    copy->gameObject()->SetActive(true);
    return copy;
  }
  static std::vector<std::string> RowTexts(UiMatchButton* button) {
    std::vector<std::string> texts;
    for (const auto& text : button->zonePopulationTexts) {
      // A text's parent is its row, and hiding a row switches that parent off. Only the row's own
      // flag is read, so the result does not depend on whether the button or the popup around it
      // is active.
      if (text->transform()->parent()->gameObject()->activeSelf()) texts.push_back(text->text());
    }
    return texts;
  }

  // Optional so that it can be created in the constructor body and destroyed at a chosen point of
  // TearDown.
  std::optional<lv::engine::SceneManager> scenes;
  lv::engine::GameObject* root = nullptr;
  UiChannelSelectPopup popup;
};

TEST_F(ChannelPopupTest, WithoutAServerLimitTheChannelsCountTwentyAndDevelopersFiveMore) {
  UiChannelSelectPopup::ComputeLimits();
  EXPECT_EQ(UiChannelSelectPopup::ChannelLimit, 20);
  EXPECT_EQ(UiChannelSelectPopup::ChannelLimitForDev, 25);
  // The bounds lie at one third and two thirds of 20, rounded down.
  EXPECT_EQ(UiChannelSelectPopup::lowDense, 6);
  EXPECT_EQ(UiChannelSelectPopup::mediumDense, 13);

  struct Case {
    std::int32_t population;
    bool developer;
    bool chosen;
  };
  // Each pair sits on both sides of a limit: 19 is let in and 20 is full for a player, 24 is let
  // in and 25 is full for a developer.
  const Case cases[] = {{19, false, true}, {20, false, false}, {24, true, true}, {25, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.population) + (c.developer ? " developer" : " player"));
    PlayerData::PlayerInfo.IsGameMaster = c.developer;
    // A refused case leaves its alert up, and the next case would then see a popup that it did not
    // cause.
    NavigatorState::HideAlertPopup();
    UiMatchButton* button = Button();
    // The button's callback holds a reference to this pass's variable, so a button must not be
    // clicked after its own pass.
    std::optional<SystemChannelInfo> chosen;
    ASSERT_TRUE(button->SetMatchData({Entry("zone_a", 1, c.population)},
                                     [&chosen](const SystemChannelInfo& info) { chosen = info; }, "zone_a"));
    // The click itself succeeds on a full channel too; the refusal shows only in the alert and in
    // the callback not being called.
    ASSERT_TRUE(button->button->Click());
    EXPECT_EQ(chosen.has_value(), c.chosen);
    EXPECT_EQ(NavigatorState::IsPopupShowing(), !c.chosen);
    if (!c.chosen) {
      EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "[popup_channel_full]");
    }
  }
}

TEST_F(ChannelPopupTest, EachZoneRowShowsItsPopulationOutOfTheLimitInItsColour) {
  UiMatchButton* button = Button();
  // The second population is above the limit of 20 and is shown capped, as "20/20" and not
  // "30/20".
  ASSERT_TRUE(button->SetMatchData({Entry("zone_a", 2, 3), Entry("zone_b", 2, 30)}, nullptr, "zone_a"));
  EXPECT_EQ(button->buttonNameText->text(), "[channel] 2");
  EXPECT_EQ(RowTexts(button), (std::vector<std::string>{"3/20", "20/20"}));
  EXPECT_EQ(button->zonePopulationTexts[0]->color(), ColorUtils::GetRGBColor("#84FF6E"));
  EXPECT_EQ(button->zonePopulationTexts[1]->color(), ColorUtils::GetRGBColor("#FF395A"));
  // The same button is filled a second time, so the row of zone_b from the first call has to
  // disappear. 13 is exactly the medium bound and gets a colour different from both 3 and a full
  // zone.
  ASSERT_TRUE(button->SetMatchData({Entry("zone_a", 1, 13)}, nullptr, "zone_a"));
  EXPECT_EQ(RowTexts(button), std::vector<std::string>{"13/20"}) << "the rows without an entry are hidden";
  EXPECT_EQ(button->zonePopulationTexts[0]->color(), ColorUtils::GetRGBColor("#EFDC66"));
  EXPECT_FALSE(button->SetMatchData({Entry("zone_b", 1, 1)}, nullptr, "zone_a")) << "no entry of the target zone";
}

TEST_F(ChannelPopupTest, TheWorldsChannelsOfTheMapAreListedByPopulationAndOneIsJoined) {
  LoadShippedTravels();
  ConnectSocket();
  MainGameMatchManager manager;
  OtherPlayer& anna = AddOtherPlayer("annaplayer");
  // Asks the server directly, not through the popup, for the match id of channel 2 in the map's
  // second zone.
  const boost::json::object envelope = boost::json::parse(
      server.CallRpc(session, "query_system_match", R"({"area":"zone_town02","ChannelNumber":2})").Payload).as_object();
  const std::string busy(envelope.at("data").at("matchInfos").as_array()[0].at("Id").as_string());
  // Anna has to be in before the popup opens, because its query reads the populations.
  Await(anna.socket->JoinMatchAsync(busy));

  std::optional<SystemChannelInfo> chosen;
  std::string chosenMap;
  popup.ShowChannelsPopup("loc_downtown", [&](const SystemChannelInfo& channel, const std::string& mapId) {
    chosen = channel;
    chosenMap = mapId;
  });
  EXPECT_TRUE(popup.IsOpen());
  // Waits for the overlay as well as the buttons, so that the query and the listing are both over
  // before anything is checked.
  ASSERT_TRUE(Until([this] { return popup.MatchButtons().size() == 2 && !NavigatorState::IsClearOverlayShown(); }));
  EXPECT_TRUE(popup.MapNodes().empty()) << "one open map: its picture, no nodes";
  EXPECT_EQ(popup.CurrentMapId(), "map_town01");
  EXPECT_EQ(RowTexts(popup.MatchButtons()[0]), (std::vector<std::string>{"0/20", "0/20"}));
  // The rows follow the map's zones, so Anna appears in the second one, zone_town02. The index
  // follows the channel number: here population 0 comes before 1, while in the next test 2 comes
  // before 0.
  EXPECT_EQ(RowTexts(popup.MatchButtons()[1]), (std::vector<std::string>{"0/20", "1/20"}));
  EXPECT_EQ(popup.zoneText->text(), "[map_town01_zone]");

  // Choosing a channel closes the popup and empties the button list, so button pointers taken
  // earlier must not be used after this click.
  ASSERT_TRUE(popup.MatchButtons()[1]->button->Click());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->ChannelNumber, 2);
  EXPECT_EQ(chosen->Area, "zone_town01") << "the button stands for the map's first zone";
  EXPECT_EQ(chosenMap, "map_town01");
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_TRUE(popup.MatchButtons().empty());

  // The id handed to the callback is a real match of the embedded server, which joining it proves.
  manager.SetTargetMatchId(chosen->Id);
  ASSERT_TRUE(Await(manager.JoinMatchAsync()));
  EXPECT_EQ(manager.currentMatchId, chosen->Id);
}

TEST_F(ChannelPopupTest, AChannelWithoutAnEntryOfTheFirstZoneIsLeftOutAndTheRestListed) {
  LoadShippedTravels();
  MainGameMatchManager manager;
  // Replaces the server's answer with a fixed one: channels 1, 3 and 5 have an entry in the first
  // zone, channel 2 only in the second, and channel 4 is absent.
  server.RegisterRpc("query_system_match", [](const lv::services::gameserver::RpcContext&, const std::string&) {
    return std::string(R"({"ok":true,"code":0,"message":"","data":{"matchInfos":[)"
                       R"({"Id":"a1","Area":"zone_town01","ChannelNumber":1,"Population":2},)"
                       R"({"Id":"b2","Area":"zone_town02","ChannelNumber":2,"Population":1},)"
                       R"({"Id":"a3","Area":"zone_town01","ChannelNumber":3,"Population":0},)"
                       R"({"Id":"a5","Area":"zone_town01","ChannelNumber":5,"Population":0}]}})");
  });
  // Capturing starts before the popup opens, so that the message about channel 2 is caught.
  lv::test::LogCapture log;
  popup.ShowChannelsPopup("loc_downtown", nullptr);

  ASSERT_TRUE(Until([this] { return !popup.MatchButtons().empty() && !NavigatorState::IsClearOverlayShown(); }));
  // The wait above ends at the first button; a few more ticks give a surplus one the chance to
  // appear before the count.
  Ticks(3);
  // A number that is in the answer but lacks the first zone is skipped, while a number missing
  // altogether ends the list. So 1 is listed, 2 skipped, 3 listed, and 4 stops it before 5.
  ASSERT_EQ(popup.MatchButtons().size(), 2u) << "channel 2 left out, 5 past the gap at 4";
  EXPECT_EQ(popup.MatchButtons()[0]->channelInfo->Id, "a1");
  EXPECT_EQ(popup.MatchButtons()[1]->channelInfo->Id, "a3");
  EXPECT_TRUE(log.Contains("Channel 2 has no single entry of the zone zone_town01"));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
}

TEST_F(ChannelPopupTest, AFailedQueryClosesThePopupWithTheOverlayDown) {
  LoadShippedTravels();
  MainGameMatchManager manager;
  server.RegisterRpc("query_system_match", [](const lv::services::gameserver::RpcContext&, const std::string&) {
    return std::string(R"({"ok":false,"code":500,"message":"down","data":null})");
  });
  popup.ShowChannelsPopup("loc_downtown", nullptr);
  // The popup is open until the failed answer arrives, so the test waits for it to close by
  // itself.
  ASSERT_TRUE(Until([this] { return !popup.IsOpen(); }));
  EXPECT_TRUE(popup.MatchButtons().empty());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_EQ(popup.headerText->text(), "[main_travel]");
}

TEST_F(ChannelPopupTest, TheMatchModuleOpensItAndHidingAllPopupsClosesItThroughTheClientsNavigatorFeatures) {
  LoadShippedTravels();
  MainGameMatchManager manager;
  GiveMatchModuleDoors(manager);  // as the main scene gives them
  const ClientNavigatorFeatures features;
  NavigatorFeatures::Install(&features);
  EXPECT_FALSE(NavigatorFeatures::Current().ChannelSelectOpen());
  // Counts the callback's calls; it has to stay 0, since hiding the popup is not a choice of
  // channel.
  int chosen = 0;
  manager.GetTravelSegmentMatch("loc_downtown", [&chosen](const SystemChannelInfo&, const std::string&) { ++chosen; });
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_TRUE(NavigatorFeatures::Current().ChannelSelectOpen());
  ASSERT_TRUE(Until([this] { return popup.MatchButtons().size() == 2; }));
  SceneNavigator::HideAllPopups();
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_TRUE(popup.MatchButtons().empty());
  EXPECT_EQ(chosen, 0);
  // `features` is a local installed by its address, so it is taken out here, before it goes out of
  // scope. TearDown would come too late for that.
  NavigatorFeatures::Install(nullptr);
}

// The popup's place on the navigator's canvas spans the screen, the canvas fitted to the screen on
// the reference canvas: on a small screen the panel as drawn is scaled down to fit inside it, and on
// a large one the panel keeps its own size on the canvas.
TEST_F(ChannelPopupTest, OnTheNavigatorsCanvasThePanelIsFittedInsideTheScreen) {
  struct Case {
    lv::engine::Vector2 screen;
    bool scaledDown;
  };
  for (const Case c : {Case{{1280, 720}, true}, Case{{2560, 1440}, false}}) {
    SCOPED_TRACE(c.screen.x);
    // The size is copied into the lambda because the installed source outlives this pass's `c`. It
    // is set before the canvas is created, since the canvas is fitted to it.
    lv::engine::ui::Canvas::SetScreenSizeSource([screen = c.screen] { return screen; });
    RegisterNavigatorCanvasTemplate();
    UiChannelSelectPopup::Register();
    lv::test::LogCapture log;
    lv::engine::GameObject* canvasObject = lv::engine::PrefabRegistry::Instantiate(kCanvasPath);
    ASSERT_NE(canvasObject, nullptr);
    auto* canvas = canvasObject->GetComponent<NavigatorCanvas>();
    canvas->Init();
    // This is the popup placed on the navigator's canvas, not the fixture's own `popup` member.
    UiChannelSelectPopup* placed = UiChannelSelectPopup::Canvas();
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->subPopupObject, nullptr);
    EXPECT_FALSE(log.Contains("Max size is lower than zero")) << "the place has the screen's size";
    const float scale = placed->subPopupObject->localScale().x;
    // `scale` is the panel's own factor, `drawn` also includes those of its parents. Fitting
    // inside the screen is judged by `drawn`, with one unit of tolerance; keeping its own size is
    // judged by `scale`, as the canvas may itself be scaled on a large screen.
    const float drawn = placed->subPopupObject->lossyScale().x;
    EXPECT_LE(placed->subPopupObject->rect().width * drawn, c.screen.x + 1);
    if (c.scaledDown) {
      EXPECT_LT(drawn, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(scale, 1.0f);
    }
    // The canvas and the registration go at the end of each pass, so that the next screen size
    // starts with a fresh popup.
    lv::engine::Object::DestroyImmediate(canvasObject);
    UiChannelSelectPopup::Unregister();
  }
  // The size source is static too, and this fixture's TearDown does not put it back.
  lv::engine::ui::Canvas::SetScreenSizeSource(nullptr);
}

TEST_F(ChannelPopupTest, ADeveloperSeesEveryMapAsANodeAndReselectingTheSelectedOneAsksNothing) {
  LoadShippedTravels();
  MainGameMatchManager manager;
  PlayerData::InstallPlayerStateHooks();       // the travel data asks the player record
  PlayerData::PlayerInfo.IsGameMaster = true;  // the disabled map shows too, without its picture
  popup.ShowChannelsPopup("loc_downtown", nullptr);
  ASSERT_TRUE(Until([this] { return popup.MatchButtons().size() == 2 && !NavigatorState::IsClearOverlayShown(); }));
  // The same location gives a player one open map and no nodes; for a developer the disabled map
  // makes two, so nodes replace the single picture.
  ASSERT_EQ(popup.MapNodes().size(), 2u);
  EXPECT_EQ(popup.CurrentMapId(), "map_town01") << "the first map is selected";
  MapSelect* first = popup.MapNodes().at("map_town01");
  EXPECT_TRUE(first->selectImage->activeSelf());
  EXPECT_FALSE(popup.MapNodes().at("map_town02")->selectImage->activeSelf());
  EXPECT_FALSE(popup.singleMapImage->gameObject()->activeSelf());
  EXPECT_EQ(popup.headerText->text(), "[loc_downtown]");

  const auto queriesBefore = server.RequestLog().size();
  ASSERT_TRUE(first->button->Click());
  // Gives a query time to reach the server, so that an unchanged request log really means that
  // none was sent.
  Ticks(3);
  EXPECT_EQ(server.RequestLog().size(), queriesBefore) << "the selected map is not asked again";
  EXPECT_EQ(popup.MatchButtons().size(), 2u);

  popup.CloseChannelSelectPopup();
  EXPECT_TRUE(popup.MapNodes().empty());
  EXPECT_FALSE(popup.IsOpen());
}

}  // namespace
}  // namespace Lumaville
