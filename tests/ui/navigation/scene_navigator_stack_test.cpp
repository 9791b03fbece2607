// The navigator's node table and node stack: what each open, re-open, back, clear and base road
// does to the stack and to the panels and scenes it opens, Back under the alert, core's hooks and
// the OpenNode analytics event.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation_hooks.hpp"
#include "ui_state/navigator_state.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/landing_script.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/navigator_fixture.hpp"
#include "ui/popups/ui_alert_popup.hpp"
#include "ui/popups/ui_tool_tip_popup.hpp"

namespace Lumaville::navigator_test {
namespace {

// Checks the static table that the navigator's records are built from: its size, unique nodes,
// names and kinds, then single rows, addresses and enum values that other code may rely on.
TEST(NodeTableTest, HoldsTheEightyNineNodesWithTheirKindsAndAddresses) {
  const auto table = NodeTable();
  ASSERT_EQ(table.size(), 89u);
  int scenes = 0, additive = 0, panels = 0;
  std::set<Node> seen;
  for (const NodeEntry& entry : table) {
    // insert reports false for a node that is already in the set, so a repeated row is named.
    // Counting the rows alone would let a duplicate hide a missing node.
    EXPECT_TRUE(seen.insert(entry.node).second) << entry.name << " twice";
    EXPECT_EQ(NodeName(entry.node), entry.name);
    // A comparison adds 1 or 0, so the three sums split the table by kind: 5 + 15 + 69 = 89. A
    // node moved to another kind changes two of them.
    scenes += entry.type == NodeType::Scene;
    additive += entry.type == NodeType::AdditiveScene;
    panels += entry.type == NodeType::Panel;
  }
  EXPECT_EQ(scenes, 5);
  EXPECT_EQ(additive, 15);
  EXPECT_EQ(panels, 69);
  // Unknown and Total are members of the enum without a row in the table, so looking up either as
  // a screen has to fail.
  EXPECT_FALSE(seen.contains(Node::Unknown));
  EXPECT_FALSE(seen.contains(Node::Total));
  EXPECT_FALSE(ParseNode("Unknown66").has_value());
  // Casting a number that belongs to no member gives an empty name, not an error, so callers can
  // test the name for emptiness.
  EXPECT_EQ(NodeName(static_cast<Node>(66)), "") << "66 is no member";

  struct Row {
    Node node;
    NodeType type;
  };
  // Rows picked from the three kinds. A wrong kind would send a node down another road of the
  // navigator, for instance loading a scene where a panel has to be made.
  for (const Row row : {Row{Node::TarnSecurityHouse, NodeType::AdditiveScene}, Row{Node::StickerBook, NodeType::AdditiveScene},
                        Row{Node::Monopoly, NodeType::AdditiveScene}, Row{Node::Stargazing, NodeType::Panel},
                        Row{Node::FightPirate, NodeType::Panel}, Row{Node::GameLobby, NodeType::Scene},
                        Row{Node::Minigame, NodeType::Scene}, Row{Node::ReviewGame, NodeType::Panel}}) {
    const auto it = std::find_if(table.begin(), table.end(), [&row](const NodeEntry& e) { return e.node == row.node; });
    ASSERT_NE(it, table.end());
    EXPECT_EQ(it->type, row.type) << it->name;
  }
  // The address is a fixed prefix plus the node's name, with its letters kept as they are:
  // NpcDialog and NPCRelationship are spelled differently on purpose. An additive scene has
  // another prefix and ends in ".scene".
  EXPECT_EQ(PanelAddress(Node::NpcDialog), "Prefabs/SceneNavigator/Panel/NpcDialog");
  EXPECT_EQ(PanelAddress(Node::NPCRelationship), "Prefabs/SceneNavigator/Panel/NPCRelationship");
  EXPECT_EQ(AdditiveSceneAddress(Node::UserProfile), "SceneNavigator/UserProfile.scene");
  EXPECT_EQ(ParseNode("maingame"), Node::MainGame) << "the active scene's name is matched ignoring case";
  // These numbers are pinned. The table has 89 rows but the values go up to 90, so a node's value
  // cannot serve as an index into the table.
  EXPECT_EQ(static_cast<int>(Node::ReviewGame), 67);
  EXPECT_EQ(static_cast<int>(Node::FightPirate), 90);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own and the cases
// below a type to work on.
class SceneNavigatorStackTest : public NavigatorFixture {};

TEST_F(SceneNavigatorStackTest, TheNavigatorIsMadeWithItsTableItsCanvasAndTheActiveScenesNode) {
  StartAt("MainGame");
  EXPECT_EQ(Navigator().sceneAndNodeDict().size(), 89u);
  // A node outside the table throws and does not get a new empty record, so a wrong node is
  // noticed where it is used.
  EXPECT_THROW(Navigator().Record(Node::Unknown), std::out_of_range);
  // The stack starts with the node of the scene that is already active, although nobody opened it
  // through the navigator.
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainGame"});
  NavigatorCanvas* canvas = Navigator().GetNavigatorCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->Content(), nullptr);
  EXPECT_NE(canvas->SceneFader(), nullptr);
  // These places must exist as soon as the navigator does, because popups are looked up by key and
  // an unknown key gives null.
  for (std::string_view key : {"Alert", "ToolTip", "DetailImage", "MatchSelect", "SlideValue", "MoreInfo", "InputField"}) {
    EXPECT_NE(canvas->GetPopupObjectByKey(key), nullptr) << key;
  }
  EXPECT_EQ(canvas->GetPopupObjectByKey("Nothing"), nullptr);
  EXPECT_EQ(Navigator().GetCurrentSceneNode(), Node::MainGame);

  StartAt("Lobby");
  EXPECT_TRUE(Stack().empty()) << "a scene that names no node";
  // With no node on the stack and a scene that names none, the current scene's node falls back to
  // StartGame.
  EXPECT_EQ(Navigator().GetCurrentSceneNode(), Node::StartGame);
}

TEST_F(SceneNavigatorStackTest, BeforeTheFirstDownloadTheCanvasIsTheBuiltInTemplateAndShowsTheAlert) {
  // A content system whose catalog is still empty, as at the splash before the content update.
  lv::services::content::ContentSettings settings;
  settings.remoteUrl = "http://127.0.0.1:9/content/";
  settings.cacheFolder = dataDir.Path() / "content";
  // Creating the content system without running an update keeps its catalog empty, so nothing
  // downloaded can supply the canvas.
  lv::services::content::ContentSystem content(settings, Loop());
  // The capture starts before the scene does, so that a failure to make the canvas on the way
  // would be in it.
  lv::test::LogCapture log;
  StartAt("Splash");
  NavigatorCanvas* canvas = Navigator().GetNavigatorCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(log.Contains("could not be made"));

  UIAlertPopupData data;
  data.message = "New content is ready";
  data.confirm = "OK";
  NavigatorState::ShowAlertPopup(std::move(data));
  // The alert is requested through the shared state, but the check goes to the canvas's own
  // widget. This shows that the built-in template is wired to the state and not merely present.
  const UIAlertPopup* widget = canvas->AlertPopup();
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->popupObject, nullptr);
  EXPECT_TRUE(widget->popupObject->activeInHierarchy());
  EXPECT_EQ(widget->message->text(), "New content is ready");
  NavigatorState::AlertPopup().HidePopup();
}

// Each road of the stack, from a given active scene: the stack after it and what the panels and
// scenes were told, in order.
TEST_F(SceneNavigatorStackTest, TheStackRules) {
  struct Case {
    const char* name;
    const char* startAt;
    std::function<void(SceneNavigatorStackTest&)> run;
    std::vector<std::string> stack;
    // An event reads as the node, the method and, in brackets, how many parameters came with it:
    // Bag opened with 1 and "two" is noted as "Bag.WhenOpen(2)".
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"a panel over a panel closes it; back makes it anew without its parameters",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         // The two parameters reach the first open alone. Opening Costume closes Bag and releases
         // its object, so Back has to make a new Bag, and that one is opened with 0 parameters.
         t.Navigator().GoTo(Node::Bag, OpenNodeParameters{std::any(1), std::any(std::string("two"))});
         t.Navigator().GoTo(Node::Costume);
         EXPECT_EQ(t.Stack(), (std::vector<std::string>{"MainGame", "Bag", "Costume"}));
         EXPECT_EQ(t.Navigator().Record(Node::Bag).nodeObject, nullptr) << "released, its entry kept";
         t.BackAndSettle();
       },
       {"MainGame", "Bag"},
       {"Bag.WhenOpen(2)", "Bag.WhenClose", "Costume.WhenOpen(0)", "Costume.WhenClose", "Bag.WhenOpen(0)"}},
      {"a shop closed under a panel is made anew on back with the shop it was last opened with",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         // Opening and leaving shop_one first puts an older id in play. When Back later makes the
         // shop anew, it has to use shop_two, the id of the latest open; a remembered first id
         // would show here.
         t.Navigator().GoTo(Node::Shop, SceneNavigator::ShopParameters("shop_one"));
         t.BackAndSettle();
         t.Navigator().GoTo(Node::Shop, SceneNavigator::ShopParameters("shop_two"));
         t.Navigator().GoTo(Node::InAppPurchaseStore, OpenNodeParameters{std::any(3)});
         EXPECT_EQ(t.Navigator().Record(Node::Shop).nodeObject, nullptr) << "released, its entry kept";
         t.BackAndSettle();
         NavigationNode* shop = t.Navigator().Record(Node::Shop).nodeObject;
         ASSERT_NE(shop, nullptr);
         // The id is read from the new object's own parameters. A shop needs them to know what to
         // show, so it gets its one parameter back where Bag above gets none.
         EXPECT_EQ(SceneNavigator::ShopIdOf(shop->initParameters), "shop_two");
       },
       {"MainGame", "Shop"},
       {"Shop.WhenOpen(1)", "Shop.WhenClose", "Shop.WhenOpen(1)", "Shop.WhenClose", "InAppPurchaseStore.WhenOpen(1)",
        "InAppPurchaseStore.WhenClose", "Shop.WhenOpen(1)"}},
      {"the node on top is not opened again",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         int finished = 0;
         // Bag is already on top, so the call is dropped as a whole: no push, no event, no finish
         // callback. The overlay must not stay up either, as it would keep blocking taps.
         t.Navigator().GoTo(Node::Bag, [&finished] { ++finished; });
         EXPECT_EQ(finished, 0);
         EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
       },
       {"MainGame", "Bag"},
       {"Bag.WhenOpen(0)"}},
      {"an additive panel keeps the panel below, which back shows again",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         // The last argument, true, keeps the panel below open. Bag therefore gets no WhenClose,
         // and Back tells the same object WhenReOpen where a closed panel would be made anew.
         t.Navigator().GoTo(Node::Costume, nullptr, false, true);
         t.BackAndSettle();
       },
       {"MainGame", "Bag"},
       {"Bag.WhenOpen(0)", "Costume.WhenOpen(0)", "Costume.WhenClose", "Bag.WhenReOpen"}},
      {"a node deeper in the stack is opened again",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         t.Navigator().GoTo(Node::Costume, nullptr, false, true);
         // Only the top of the stack blocks a repeated open. Bag lies deeper, so it gets a second
         // entry, and since its object is still open it is told WhenReOpen instead of being made
         // again.
         t.Navigator().GoTo(Node::Bag, nullptr, false, true);
       },
       {"MainGame", "Bag", "Costume", "Bag"},
       {"Bag.WhenOpen(0)", "Costume.WhenOpen(0)", "Bag.WhenReOpen"}},
      {"an additive scene is pushed before it loads, gets its parameters, and back unloads it",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         t.Navigator().GoTo(Node::UserProfile, OpenNodeParameters{std::any(7)});
         // The entry is on the stack although the scene is still loading, so a Back or another
         // open during the load sees UserProfile as the current node.
         EXPECT_EQ(t.Navigator().GetCurrentNode().node, Node::UserProfile) << "during the load";
         // The record stays in place while the scene comes and goes; its navigationScene is null
         // until the load has finished and again after the unload.
         NodeData* record = &t.Navigator().Record(Node::UserProfile);
         ASSERT_TRUE(t.TickUntil([record] { return record->navigationScene != nullptr; }));
         EXPECT_EQ(record->sceneInstancePath, "SceneNavigator/UserProfile.scene");
         t.Tick();
         // Opening it again while it is loaded only tells its root.
         t.Navigator().GoTo(Node::Bag, nullptr, false, true);
         // This open adds no entry, so the stack stays at MainGame, Bag, UserProfile, Bag. The
         // first Back closes the upper Bag and tells UserProfile WhenReOpen(0); the second unloads
         // UserProfile and makes the lower Bag anew.
         t.Navigator().GoTo(Node::UserProfile, OpenNodeParameters{std::any(1), std::any(2)});
         t.Ticks(2);
         t.BackAndSettle();
         t.BackAndSettle();
         EXPECT_EQ(record->navigationScene, nullptr);
         EXPECT_EQ(t.Scenes().GetSceneByName("UserProfile"), nullptr) << "unloaded";
       },
       {"MainGame", "Bag"},
       {"Bag.WhenOpen(0)", "Bag.WhenClose", "UserProfile.WhenOpen(1)", "UserProfile.Initialize", "Bag.WhenOpen(0)",
        "UserProfile.WhenReOpen(2)", "Bag.WhenClose", "UserProfile.WhenReOpen(0)", "Bag.WhenOpen(0)"}},
      {"the active scene's node is not opened again",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         int finished = 0;
         t.Navigator().GoTo(Node::MainGame, [&finished] { ++finished; });
         // A scene change would need time for its fade, so the test waits before it concludes that
         // nothing was started.
         t.Ticks(30);
         EXPECT_EQ(finished, 0);
         EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
       },
       {"MainGame"},
       {}},
      {"a scene node fades, is pushed and replaces the scenes; back over it only pops it",
       "Lobby",
       [](SceneNavigatorStackTest& t) {
         // Lobby names no node, so the stack starts empty and holds just the two scenes opened
         // here.
         t.OpenScene(Node::StartGame);
         t.OpenScene(Node::MainGame);
         EXPECT_EQ(t.Stack(), (std::vector<std::string>{"StartGame", "MainGame"}));
         t.BackAndSettle();
         // Back removes the entry but loads nothing: the stack now ends in StartGame while
         // MainGame is still the active scene. The two may differ after going back over a scene.
         EXPECT_EQ(t.Scenes().GetActiveScene()->name(), "MainGame");
       },
       {"StartGame"},
       {}},
      {"the base of StartGame is an empty stack",
       "StartGame",
       [](SceneNavigatorStackTest& t) { t.BackAndSettle(); },
       {},
       {}},
      {"the base of a gathering minigame is the main scene",
       "Lobby",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Fishing);
         // Fishing is the lowest entry, as Lobby put nothing below it. Back closes the panel and
         // then opens MainGame, which takes a scene load, so the test waits for the scene's name.
         t.Navigator().Back();
         ASSERT_TRUE(t.TickUntil([&t] { return t.Scenes().GetActiveScene()->name() == "MainGame"; }));
       },
       {"MainGame"},
       {"Fishing.WhenOpen(0)", "Fishing.WhenClose"}},
      {"the base of a dialog only closes it",
       "Lobby",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Dialog);
         // Dialog is the lowest entry too, yet no scene follows its close: the stack ends empty
         // and Lobby stays.
         t.BackAndSettle();
       },
       {},
       {"Dialog.WhenOpen(0)", "Dialog.WhenClose"}},
      {"the base of any other node is StartGame",
       "Lobby",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         // Bag has no base rule of its own, so Back loads StartGame. No Bag.WhenClose is expected
         // here, unlike Fishing above, which is told of its close first.
         t.Navigator().Back();
         ASSERT_TRUE(t.TickUntil([&t] { return t.Scenes().GetActiveScene()->name() == "StartGame"; }));
       },
       {"StartGame"},
       {"Bag.WhenOpen(0)"}},
      {"clearing pops the panels and scenes above the scene, without their close",
       "MainGame",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         t.OpenAdditive(Node::UserProfile);
         t.Navigator().GoTo(Node::Costume, nullptr, false, true);
         // Opening panels moved the main game to the Panel message. Clearing has to send Playing,
         // or the game would go on behaving as if a panel covered it.
         EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel);
         // The stack goes from MainGame, Bag, UserProfile, Costume to MainGame at once. Costume's
         // object is released without a WhenClose, so a panel cannot count on that call for its
         // cleanup on this road.
         SceneNavigator::ClearNode();
         // Unloading the additive scene takes a few ticks, so its absence is checked after them.
         t.Ticks(3);
         EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
         EXPECT_EQ(t.Navigator().Record(Node::Costume).nodeObject, nullptr);
         EXPECT_EQ(t.Scenes().GetSceneByName("UserProfile"), nullptr) << "unloaded";
       },
       {"MainGame"},
       {"Bag.WhenOpen(0)", "Bag.WhenClose", "UserProfile.WhenOpen(0)", "UserProfile.Initialize",
        "Costume.WhenOpen(0)"}},
      {"clearing a stack without a scene empties it",
       "Lobby",
       [](SceneNavigatorStackTest& t) {
         t.Navigator().GoTo(Node::Bag);
         t.Navigator().GoTo(Node::Costume, nullptr, false, true);
         // No scene node stops the clearing here, so both panels go and nothing is left.
         SceneNavigator::ClearNode();
         t.Ticks(2);
       },
       {},
       {"Bag.WhenOpen(0)", "Costume.WhenOpen(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture object. StartAt has to give each a fresh stack and an empty
    // event list, because both are compared in full.
    StartAt(c.startAt);
    c.run(*this);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(Events(), c.events);
  }
}

// A scene opened over a panel that stays open (a profile from the community list) is not covered by
// it: the panel is out of sight, still open, until going back shows it again.
TEST_F(SceneNavigatorStackTest, AnAdditiveSceneOverAnOpenPanelPutsItOutOfSightUntilBackShowsItAgain) {
  StartAt("MainGame");
  Navigator().GoTo(Node::Bag);
  NodeData* bag = &Navigator().Record(Node::Bag);
  ASSERT_NE(bag->nodeObject, nullptr);
  // The GameObject is remembered, not looked up again, so the checks below can tell a hidden and
  // re-shown panel from one that was destroyed and made anew.
  lv::engine::GameObject* panel = bag->nodeObject->gameObject();
  ASSERT_TRUE(panel->activeSelf());
  // The last argument keeps Bag open under the scene; without it Bag would be closed and released
  // as in the cases above.
  Navigator().GoTo(Node::UserProfile, nullptr, false, true);
  NodeData* profile = &Navigator().Record(Node::UserProfile);
  ASSERT_TRUE(TickUntil([profile] { return profile->navigationScene != nullptr; }));
  Tick();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainGame", "Bag", "UserProfile"}));
  EXPECT_FALSE(panel->activeSelf()) << "the panel would draw over the scene";
  // Out of sight is not closed: the record still points to the component on the same object, so
  // whatever state the panel holds is still there on return.
  EXPECT_EQ(bag->nodeObject, panel->GetComponent<NavigationNode>()) << "kept open";
  BackAndSettle();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainGame", "Bag"}));
  EXPECT_TRUE(panel->activeSelf());
  // No Bag.WhenClose appears, and the return is a WhenReOpen. Hiding the panel is not reported to
  // it.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Bag.WhenOpen(0)", "UserProfile.WhenOpen(0)", "UserProfile.Initialize",
                                                "Bag.WhenReOpen"}));
}

TEST_F(SceneNavigatorStackTest, ThePanelsCallbackGetsThePanelAfterThePushAndBeforeItsOpen) {
  StartAt("MainGame");
  std::vector<std::string> seen;
  // The callback notes four things at the moment it runs: the panel exists, its entry is on top of
  // the stack, no event has been sent yet, and the overlay is already down. A caller can thus
  // prepare the panel before its WhenOpen.
  Navigator().GoToNode(Node::Bag, [&seen](NavigationNode* panel) {
    seen.push_back(panel ? panel->gameObject()->name() : "none");
    seen.push_back(Stack().back());
    seen.push_back(std::to_string(Events().size()));
    seen.push_back(NavigatorState::IsClearOverlayShown() ? "overlay" : "clear");
  });
  // There is no tick before these checks, so a panel's open completes within the call, unlike an
  // additive scene's.
  EXPECT_EQ(seen, (std::vector<std::string>{"Bag", "Bag", "0", "clear"}));
  EXPECT_EQ(Events(), std::vector<std::string>{"Bag.WhenOpen(0)"});
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel);
  EXPECT_TRUE(Navigator().IsPanelShowing());
}

TEST_F(SceneNavigatorStackTest, APanelOpenedInAMinigameSendsNoMessage) {
  StartAt("MainGame");
  // Opening a panel normally sends the Panel message. While the main game is in Minigame it must
  // not, or the minigame's state would be overwritten.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Minigame);
  Navigator().GoTo(Node::CameraMode);
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Minigame);
}

TEST_F(SceneNavigatorStackTest, APanelWithoutATemplateIsNeitherPushedNorFinished) {
  StartAt("MainGame");
  // Removing the registered template makes the creation of the panel fail. A failure has to leave
  // the stack as it was, because an entry without an object could not be shown or closed.
  lv::engine::PrefabRegistry::Unregister(PanelAddress(Node::Bag));
  lv::test::LogCapture log;
  int finished = 0;
  Navigator().GoTo(Node::Bag, [&finished] { ++finished; });
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainGame"});
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "the taps come back";
  EXPECT_TRUE(log.Contains("The panel Bag could not be made"));
}

// Back does nothing while the alert popup shows, whatever road then takes the alert away.
TEST_F(SceneNavigatorStackTest, BackWaitsForTheAlertWhateverAnswersIt) {
  struct Road {
    const char* name;
    std::function<bool()> answer;
  };
  // The four ways an alert can go away. Hiding it from the code has no answer to report, so that
  // road returns true for the shared assertion.
  const std::vector<Road> roads = {
      {"confirm", [] { return NavigatorState::ConfirmPopup(); }},
      {"cancel", [] { return NavigatorState::CancelPopup(); }},
      {"close cross", [] { return NavigatorState::DismissPopup(); }},
      {"hidden from the code", [] {
         NavigatorState::HideAlertPopup();
         return true;
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    StartAt("MainGame");
    Navigator().GoTo(Node::Bag);
    UIAlertPopupData data;
    data.message = "Sell the hat?";
    data.confirm = "Sell";
    data.cancel = "Keep";
    // The alert needs its cross for the third road: dismissing is refused when canClose is false.
    data.canClose = true;
    NavigatorState::ShowAlertPopup(data);
    // Both ways back are tried while the alert is up, the navigator's own and core's. Neither may
    // pop Bag, and neither may be kept and carried out later: after the answer one Back leads to
    // MainGame, not past it.
    Navigator().Back();
    NavigationHooks::CloseCurrentNode();
    Ticks(2);
    ASSERT_EQ(Stack(), (std::vector<std::string>{"MainGame", "Bag"})) << "the alert holds the node";
    ASSERT_TRUE(road.answer());
    BackAndSettle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainGame"});
  }
}

TEST_F(SceneNavigatorStackTest, CoresHooksOpenCloseAndShowThroughTheNavigator) {
  StartAt("MainGame");
  SceneNavigator::InstallHooks();
  // Core names a node by text, which is matched to the enum. A name that matches nothing is
  // logged, and the stack stays as it was.
  NavigationHooks::OpenNode("Bag");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainGame", "Bag"}));
  lv::test::LogCapture log;
  NavigationHooks::OpenNode("NoSuchScreen");
  EXPECT_TRUE(log.Contains("No node is named NoSuchScreen"));
  UIAlertPopupData alert;
  alert.message = "Hello";
  NavigationHooks::ShowMessagePopup(alert);
  // The alert shown through core's hook is the same popup that Back looks at, so core's own close
  // request is held back by it as well.
  NavigationHooks::CloseCurrentNode();
  Ticks(2);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainGame", "Bag"})) << "core's alert holds the node too";
  ASSERT_TRUE(NavigatorState::DismissPopup());
  NavigationHooks::CloseCurrentNode();
  Ticks(2);
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainGame"});
}

TEST_F(SceneNavigatorStackTest, EveryOpenIsLoggedAsOpenNodeWithTheNodesName) {
  lv::services::analytics::LocalAnalytics analytics;
  StartAt("MainGame");
  // The analytics are set after the start scene is up, so the list begins with the first open
  // below.
  SceneNavigator::SetAnalytics(&analytics);
  Navigator().GoTo(Node::Bag);
  Navigator().GoTo(Node::Bag);  // the top: nothing
  // NPCRelationship closes Bag, so the Back that follows makes Bag again and logs it once more.
  // This gives three events from four calls to the navigator.
  Navigator().GoTo(Node::NPCRelationship);
  BackAndSettle();  // the re-open of the node below is an open too
  std::vector<std::string> values;
  for (const auto& event : analytics.EventsNamed("OpenNode")) {
    ASSERT_EQ(event.Parameters.size(), 1u);
    EXPECT_EQ(event.Parameters[0].Name, "value");
    // std::get throws if the value is held as another type, so this also checks that the name is
    // sent as a string.
    values.push_back(std::get<std::string>(event.Parameters[0].Value));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"Bag", "NPCRelationship", "Bag"}));
  // The navigator holds a pointer to the local analytics object, so it is cleared before that
  // object goes out of scope.
  SceneNavigator::SetAnalytics(nullptr);
}

TEST_F(SceneNavigatorStackTest, AFeatureNotRegisteredIsSkippedWithALogLineAndARegisteredOneRuns) {
  StartAt("MainGame");
  lv::test::LogCapture log;
  // The navigator does not show item details itself but hands the id to a registered feature. With
  // none registered the call ends in a log line, so a missing feature does not break the screen.
  Navigator().ShowItemDetailPopup("cht00001__");
  EXPECT_TRUE(log.Contains("No feature is registered for ShowCommonItemDetailPopup"));
  // Creating this object registers the recording features; the same call as before now arrives
  // there with its id unchanged.
  lv::test::RecordedNavigatorFeatures features;
  Navigator().ShowItemDetailPopup("cht00001__");
  EXPECT_EQ(features.itemDetails, std::vector<std::string>{"cht00001__"});
}

TEST_F(SceneNavigatorStackTest, AFeatureFillsTheChannelPlaceOnlyAndTheRoomOverlayIsFoundByItsGetter) {
  lv::engine::GameObject* room = nullptr;
  lv::test::LogCapture log;
  // Registrations come before the navigator is made, because the canvas fills its popup places as
  // it is built.
  EXPECT_TRUE(NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kMatchSelect, [](lv::engine::Transform* parent) {
    return lv::engine::GameObject::Create("ChannelWidget", parent);
  }));
  // The tooltip belongs to the canvas, so a feature's attempt to fill it returns false and is
  // logged. The object found under this key later is still the canvas's own.
  EXPECT_FALSE(NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kToolTip, [](lv::engine::Transform* parent) {
    return lv::engine::GameObject::Create("TooltipWidget", parent);
  }));
  EXPECT_TRUE(log.Contains("The popup place ToolTip is not a feature's"));
  // The getter captures room by reference and is asked at each lookup. It gives null while there
  // is no room and finds the overlay as soon as one is set, without registering again.
  NavigatorCanvas::RegisterPopupObjectGetter(NavigatorCanvas::kRoomObjectOverlay, [&room] { return room; });
  Navigator();  // made now, with the registrations above
  NavigatorCanvas* canvas = Navigator().GetNavigatorCanvas();
  ASSERT_NE(canvas->GetPopupObjectByKey("MatchSelect"), nullptr);
  EXPECT_EQ(canvas->GetPopupObjectByKey("MatchSelect")->name(), "ChannelWidget");
  ASSERT_NE(canvas->GetPopupObjectByKey("ToolTip"), nullptr);
  EXPECT_EQ(canvas->GetPopupObjectByKey("ToolTip"), canvas->toolTipPopup->popupObject.Get()) << "the canvas's own";
  EXPECT_EQ(canvas->GetPopupObjectByKey("RoomObjectOverlay"), nullptr) << "no room yet";
  room = lv::engine::GameObject::Create("FurnitureOverlay");
  EXPECT_EQ(canvas->GetPopupObjectByKey("RoomObjectOverlay"), room);
  EXPECT_EQ(canvas->GetPopupObjectByKey("Unknown"), nullptr);
  SceneNavigator::ShowTooltipPopup(TooltipType::Travel);
  EXPECT_TRUE(canvas->GetPopupObjectByKey("ToolTip")->activeSelf());
  SceneNavigator::HideAllPopups();
  EXPECT_FALSE(canvas->GetPopupObjectByKey("ToolTip")->activeSelf());
}

TEST_F(SceneNavigatorStackTest, ClearingAllPanelsAndReplacingTheTopNode) {
  StartAt("MainGame");
  Navigator().GoTo(Node::Bag);
  // Bag is closed and its entry removed before Costume goes on, so Back from Costume would lead to
  // MainGame and not to Bag.
  Navigator().CloseAndOpenNewNode(Node::Costume);
  Ticks(2);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MainGame", "Costume"}));
  Navigator().GoTo(Node::Gift, nullptr, false, true);
  UIAlertPopupData alert;
  alert.message = "Gone with the panels";
  NavigatorState::ShowAlertPopup(alert);
  // Unlike ClearNode, this road closes the panels one after the other from the top: Gift is
  // closed, Costume below it is told WhenReOpen, and then Costume is closed too. The alert goes
  // with them.
  SceneNavigator::ClearAllPanel();
  Ticks(2);
  EXPECT_EQ(Stack(), std::vector<std::string>{"MainGame"});
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(Events(), (std::vector<std::string>{"Bag.WhenOpen(0)", "Bag.WhenClose", "Costume.WhenOpen(0)",
                                                "Gift.WhenOpen(0)", "Gift.WhenClose", "Costume.WhenReOpen",
                                                "Costume.WhenClose"}));
  EXPECT_FALSE(Navigator().IsPanelShowing());

  StartAt("Lobby");
  // Without an entry there is no current node to return or hide. Both calls throw, so a caller has
  // to know that the stack is not empty.
  EXPECT_THROW(SceneNavigator::HideCurrentNode(), std::out_of_range) << "an empty stack";
  EXPECT_THROW(Navigator().GetCurrentNode(), std::out_of_range);
}

TEST_F(SceneNavigatorStackTest, TheFirstScenesLandingOpensTheSplash) {
  // The scene holds one object with the landing script. The test opens nothing itself, so the way
  // to the splash comes from the script alone.
  Scenes().RegisterScene("Landing", [](lv::engine::Scene&) {
    lv::engine::GameObject::Create("Landing")->AddComponent<LandingScript>();
  });
  StartAt("Landing");
  ASSERT_TRUE(TickUntil([this] { return Scenes().GetActiveScene()->name() == "Splash"; }));
  // Landing leaves no entry of its own, so the splash is the lowest one and Back cannot lead to
  // the landing scene.
  EXPECT_EQ(Stack(), std::vector<std::string>{"Splash"});
}

}  // namespace
}  // namespace Lumaville::navigator_test
