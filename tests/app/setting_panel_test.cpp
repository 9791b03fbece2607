// The settings panel opened through the navigator with test pages: the menu built in order once the
// show animation completes, every page initialised once per opening before one shows, switching
// and re-tapping; the single-choice toggle group of the pages; and the FPS counter following the
// settings record.
#include "app/settings/setting_panel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/setting_manager.hpp"
#include "app/settings/setting_menu_button.hpp"
#include "ui/widgets/toggle_single_value.hpp"
#include "content/in_game_color_const.hpp"
#include "core/color_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui_animation.hpp"
#include "player/setting_data.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/navigation/navigator_fixture.hpp"

namespace Lumaville {
namespace {

using InGameColor::InGameColorConst;
using lv::engine::Color;
using lv::engine::GameObject;
using navigator_test::NavigatorFixture;

// One log shared by all probe pages. The pages are built inside a prefab factory and hold no link
// back to the running test, so a function-level static is how the test reads their calls. It
// outlives a single test, which is why SetUp and TearDown clear it and why tests clear it again
// before a step whose events they compare exactly.
std::vector<std::string>& PageEvents() {
  static std::vector<std::string> events;
  return events;
}

// A page controller that records its calls and what the base gave it.
class ProbePage final : public BaseSettingComponent {
 public:
  explicit ProbePage(SettingPanelType type) : type_(type) {}
  void Initialize() override {
    // The base runs first because the check below reads settingData and settingManager, which have
    // to be in place by then. The check compares addresses, so a page handed a copy of the record
    // would leave sawRecord false.
    BaseSettingComponent::Initialize();
    PageEvents().push_back("Initialize(" + std::string(SettingPanelTypeName(type_)) + ")");
    sawRecord = settingData == &SettingManager::Instance().SettingData() && settingManager == &SettingManager::Instance();
  }
  // Logged as the sign that a page was brought to the front: the tests expect one entry per switch
  // and none when the shown page's button is tapped again.
  void RefreshPanel() override {
    PageEvents().push_back("RefreshPanel(" + std::string(SettingPanelTypeName(type_)) + ")");
  }
  bool sawRecord = false;

 private:
  SettingPanelType type_;
};

// Two colours that read on each other, so the labels keep them.
constexpr Color kActive{0.1f, 0.9f, 0.2f, 1};
// The two colours swap roles between tab and label: a chosen tab is kActive with a kInActive
// label, an unchosen one the reverse.
constexpr Color kInActive{0.25f, 0.25f, 0.25f, 1};

class SettingPanelTest : public NavigatorFixture {
 protected:
  // The manager and the colours are process-wide, so both are reset before this test's own values
  // go in. The save store is in place before the manager is reset, and the colours are set before
  // the start scene is entered, so whatever reads them from then on sees the test's values.
  void SetUp() override {
    saveStore.emplace(dataDir.Path());
    SettingManager::ResetForTests();
    InGameColorConst::ResetForTests();
    InGameColor::InGameColorData colors;
    colors.uiColor.Active = kActive;
    colors.uiColor.InActive = kInActive;
    InGameColorConst::SetInGameColorData(colors);
    PageEvents().clear();
    SettingPanel::ClearRegisteredPages();
    StartAt("MainGame");
  }
  void TearDown() override {
    // The scene and its objects go first, while the colours, the manager and the save store still
    // exist; the store is dropped last.
    NavigatorFixture::TearDown();
    InGameColorConst::ResetForTests();
    SettingManager::ResetForTests();
    saveStore.reset();
    PageEvents().clear();
  }

  // The panel's template with a test page for each of `types`.
  static void RegisterPanelWithPages(std::vector<SettingPanelType> types) {
    lv::engine::PrefabRegistry::Register(PanelAddress(Node::Setting), [types] {
      GameObject* root = SettingPanel::BuildTemplate();
      auto* panel = root->GetComponent<SettingPanel>();
      for (SettingPanelType type : types) {
        GameObject* page = GameObject::Create(std::string(SettingPanelTypeName(type)) + "Page", root->transform());
        page->AddComponent<lv::engine::RectTransform>();
        // The panel takes ownership of the controller here; tests reach it afterwards through
        // GetPage or menuButtonDict.
        panel->SetPage(type, page, std::make_unique<ProbePage>(type));
      }
      return root;
    });
  }

  // Returns right after GoTo without ticking, so the caller gets the panel before its show
  // animation has ended and can check the state before the menu exists. The result is null when
  // the record holds no node or a node of another type. The pointer is good until the panel is
  // closed.
  SettingPanel* OpenPanel() {
    Navigator().GoTo(Node::Setting);
    NavigationNode* node = Navigator().Record(Node::Setting).nodeObject;
    return dynamic_cast<SettingPanel*>(node);
  }

  // Lets the show animation run to its end.
  bool Shown(SettingPanel* panel) {
    // A panel without an animation fails the condition instead of being dereferenced, so the
    // caller's ASSERT_TRUE reports it.
    return TickUntil([panel] { return panel->uiAnimation && panel->uiAnimation->IsShown(); });
  }

  // Walks the container's children by index, so the result is the order on screen and not the
  // order of the dictionary. Children without a menu button or a label are skipped, and hidden
  // ones are not filtered out.
  static std::vector<std::string> ButtonKeys(const SettingPanel& panel) {
    std::vector<std::string> keys;
    for (int i = 0; i < panel.menuButtonContainer->childCount(); ++i) {
      auto* button = panel.menuButtonContainer->GetChild(i)->gameObject()->GetComponent<SettingMenuButton>();
      if (button && button->localizedText) keys.push_back(button->localizedText->key);
    }
    return keys;
  }

  // Null for a page that has no menu entry; ExpectSelected turns that into a test failure.
  static SettingMenuButton* Button(SettingPanel& panel, SettingPanelType type) {
    auto it = panel.menuButtonDict.find(type);
    return it == panel.menuButtonDict.end() ? nullptr : it->second.menuButton;
  }

  // Goes through all menu pages instead of stopping at the first visible one, so two pages left
  // visible together give two entries and fail a comparison with a one-element list.
  static std::vector<SettingPanelType> ShownPages(SettingPanel& panel) {
    std::vector<SettingPanelType> shown;
    for (SettingPanelType type : kSettingMenuPages) {
      const SettingPanel::Page* page = panel.GetPage(type);
      if (page && page->panel && page->panel->activeSelf()) shown.push_back(type);
    }
    return shown;
  }

  static void ExpectSelected(SettingMenuButton* button, bool selected) {
    // ASSERT leaves this helper alone, not the calling test: a missing button is reported and the
    // test carries on with its next check.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->buttonImage->color(), selected ? kActive : kInActive);
    EXPECT_EQ(button->menuText->color(), selected ? kInActive : kActive);
  }

  // Declared before saveStore, which is built on its path: members are destroyed in reverse order,
  // so the directory outlasts the store.
  lv::test::TempDataDir dataDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

// Copied from the menu's own list, so a page type added there gets a probe page here by itself.
// The literal event and key lists and the counts 8 and 9 below then have to grow with it.
const std::vector<SettingPanelType> kAllPages(kSettingMenuPages.begin(), kSettingMenuPages.end());

TEST_F(SettingPanelTest, TheMenuIsBuiltInOrderAfterTheShowAndEveryPageIsInitialisedOnceBeforeOneShows) {
  RegisterPanelWithPages(kAllPages);
  SettingPanel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(PageEvents().empty()) << "the menu waits for the show animation";
  EXPECT_TRUE(ButtonKeys(*panel).empty());
  EXPECT_TRUE(ShownPages(*panel).empty()) << "the pages are made hidden";
  ASSERT_TRUE(Shown(panel));

  // Comparing the whole log pins the order as well as the calls: eight Initialize entries in menu
  // order, then a single RefreshPanel for the first page. A page refreshed before the last one was
  // initialised would break the match.
  EXPECT_EQ(PageEvents(), (std::vector<std::string>{
                              "Initialize(NoticeA)", "Initialize(NoticeB)", "Initialize(Display)", "Initialize(SFX)",
                              "Initialize(Systems)", "Initialize(Notification)", "Initialize(Account)",
                              "Initialize(RedeemCode)", "RefreshPanel(NoticeA)"}));
  EXPECT_EQ(ButtonKeys(*panel),
            (std::vector<std::string>{"game_setting_NoticeA", "game_setting_NoticeB", "game_setting_Display",
                                      "game_setting_SFX", "game_setting_Systems", "game_setting_Notification",
                                      "game_setting_Account", "game_setting_RedeemCode"}));
  EXPECT_FALSE(panel->settingMenuButtonPrefab->gameObject()->activeSelf()) << "the template stays hidden";
  for (SettingPanelType type : kSettingMenuPages) {
    SCOPED_TRACE(std::string(SettingPanelTypeName(type)));
    const SettingPanelStructure& entry = panel->menuButtonDict.at(type);
    // The dictionary entry refers to the same controller and page object that the panel's Page
    // owns, so it has to be the same address and not an equal copy.
    EXPECT_EQ(entry.settingComponent, panel->GetPage(type)->controller.get());
    EXPECT_EQ(entry.panel.Get(), panel->GetPage(type)->panel.Get());
    // The cast holds because every page in this test was registered with a ProbePage controller.
    EXPECT_TRUE(static_cast<ProbePage*>(entry.settingComponent)->sawRecord) << "the manager's one record";
    EXPECT_EQ(entry.menuButton->SettingPanelType(), type);
    EXPECT_TRUE(entry.menuButton->gameObject()->activeSelf());
    EXPECT_EQ(entry.menuButton->localizedText->gameObject()->transform()->parent(), entry.menuButton->transform())
        << "each button its own label";
    EXPECT_EQ(entry.menuButton->menuText->text(), LocalizationSystem::GetText(SettingMenuKey(type)))
        << "the localized label";
    // rfind with start 0 can match at the first character alone: it gives 0 when the text begins
    // with a bracket and npos otherwise. The equality above compares two results of the same
    // lookup, so it could not tell a real text from a fallback.
    EXPECT_NE(entry.menuButton->menuText->text().rfind('[', 0), 0u) << "the key is among the texts";
  }
  EXPECT_EQ(panel->currentSettingPanelType(), SettingPanelType::NoticeA);
  EXPECT_EQ(ShownPages(*panel), std::vector<SettingPanelType>{SettingPanelType::NoticeA});
  ExpectSelected(Button(*panel, SettingPanelType::NoticeA), true);
  for (SettingPanelType type : kAllPages) {
    SCOPED_TRACE(std::string(SettingPanelTypeName(type)));
    if (type != SettingPanelType::NoticeA) ExpectSelected(Button(*panel, type), false);
  }

  // The show completing again (hidden and shown) does not build a second menu.
  panel->uiAnimation->Hide();
  // Complete ends an animation at once, without ticks, so these four calls run the show to its end
  // a second time on the same panel. The log was not cleared since the first show, so 9 still
  // means eight initialisations and one refresh, with nothing added.
  panel->uiAnimation->Complete();
  panel->uiAnimation->Show();
  panel->uiAnimation->Complete();
  EXPECT_EQ(PageEvents().size(), 9u);
  EXPECT_EQ(panel->menuButtonContainer->childCount(), 8);

  // A new opening is a new panel: the pages are initialised again, once.
  BackAndSettle();
  // Closing clears the record's node, so the old panel pointer must not be used from here on; the
  // second opening gets its own variable.
  EXPECT_EQ(Navigator().Record(Node::Setting).nodeObject, nullptr);
  PageEvents().clear();
  SettingPanel* again = OpenPanel();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(Shown(again));
  // An ASSERT because front() and back() below are undefined on an empty vector. The count is
  // again eight initialisations plus one refresh.
  ASSERT_EQ(PageEvents().size(), 9u);
  EXPECT_EQ(PageEvents().front(), "Initialize(NoticeA)");
  EXPECT_EQ(PageEvents().back(), "RefreshPanel(NoticeA)");
}

TEST_F(SettingPanelTest, TappingAMenuButtonSwitchesPagesAndTheShownPagesButtonChangesNothing) {
  RegisterPanelWithPages(kAllPages);
  SettingPanel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Shown(panel));
  PageEvents().clear();

  // One tap and the state expected after it. An empty events list marks a tap on the page already
  // shown.
  struct Tap {
    SettingPanelType tapped;
    SettingPanelType shown;
    std::vector<std::string> events;
  };
  // The rows run in sequence on one panel, each starting from the page the row before left open.
  // From NoticeA, the first tap on Display refreshes it, the second finds it shown and logs
  // nothing, and the two NoticeA rows repeat that pattern after RedeemCode. Reordering rows
  // changes the expected events.
  const Tap taps[] = {
      {SettingPanelType::Display, SettingPanelType::Display, {"RefreshPanel(Display)"}},
      {SettingPanelType::Display, SettingPanelType::Display, {}},
      {SettingPanelType::RedeemCode, SettingPanelType::RedeemCode, {"RefreshPanel(RedeemCode)"}},
      {SettingPanelType::NoticeA, SettingPanelType::NoticeA, {"RefreshPanel(NoticeA)"}},
      {SettingPanelType::NoticeA, SettingPanelType::NoticeA, {}},
  };
  SettingPanelType previous = SettingPanelType::NoticeA;
  for (const Tap& tap : taps) {
    SCOPED_TRACE("tap " + std::string(SettingPanelTypeName(tap.tapped)));
    PageEvents().clear();
    SettingMenuButton* button = Button(*panel, tap.tapped);
    ASSERT_NE(button, nullptr);
    button->button->onClick.Invoke();  // the button's own click, as a tap makes it
    EXPECT_EQ(PageEvents(), tap.events);
    EXPECT_EQ(panel->currentSettingPanelType(), tap.shown);
    EXPECT_EQ(ShownPages(*panel), std::vector<SettingPanelType>{tap.shown}) << "one page at a time";
    ExpectSelected(Button(*panel, tap.shown), true);
    // Skipped on a repeated tap, where previous and shown are the same button and it has to stay
    // selected.
    if (previous != tap.shown) ExpectSelected(Button(*panel, previous), false);
    previous = tap.shown;
  }
}

// The first case registers SFX before NoticeB yet expects NoticeB first, which shows that the menu
// follows its own order and not the order of registration. With no pages the menu is empty and the
// current type stays Unknown.
TEST_F(SettingPanelTest, TheMenuListsOnlyThePagesThatExist) {
  struct Case {
    const char* name;
    std::vector<SettingPanelType> pages;
    std::vector<std::string> keys;
    SettingPanelType first;
  };
  const Case cases[] = {
      {"two pages", {SettingPanelType::SFX, SettingPanelType::NoticeB},
       {"game_setting_NoticeB", "game_setting_SFX"}, SettingPanelType::NoticeB},
      {"no page yet", {}, {}, SettingPanelType::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageEvents().clear();
    // Each case registers its template at the same address, so the later one has to take the place
    // of the earlier. The BackAndSettle that ends the loop body closes the panel, so the next GoTo
    // builds a new one from the new registration.
    RegisterPanelWithPages(c.pages);
    SettingPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(ButtonKeys(*panel), c.keys);
    EXPECT_EQ(panel->menuButtonDict.size(), c.keys.size());
    EXPECT_EQ(panel->currentSettingPanelType(), c.first);
    BackAndSettle();
  }
}

TEST_F(SettingPanelTest, TheClientsTemplateOpensThroughTheNavigator) {
  // SetUp cleared the registered pages, so this template is built without any; the test is about
  // opening and closing through the navigator, not about the menu.
  SettingPanel::RegisterTemplate();
  SettingPanel* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Shown(panel));
  EXPECT_EQ(Stack().back(), "Setting");
  EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
  BackAndSettle();
  // back() is undefined on an empty stack, so that case is handled before it is called.
  EXPECT_NE(Stack().empty() ? std::string() : Stack().back(), "Setting");
}

TEST_F(SettingPanelTest, TheFpsCounterFollowsTheRecord) {
  NavigatorCanvas* canvas = Navigator().GetNavigatorCanvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->fpsCounter, nullptr);
  GameObject* counter = canvas->fpsCounter->gameObject();
  EXPECT_FALSE(counter->activeSelf());
  SettingManager& settings = SettingManager::Instance();
  // The sequence covers turning on from off, applying the same value twice, and switching both
  // ways. The counter is read straight after SettingFps with no tick between, so the change has to
  // be immediate.
  for (bool showFps : {true, true, false, true, false}) {
    SCOPED_TRACE(showFps);
    settings.SettingData().showFps = showFps;
    settings.SettingFps();
    EXPECT_EQ(counter->activeSelf(), showFps);
  }
  // Applied with the rest of the settings when the title starts.
  settings.SettingData().showFps = true;
  // The loop ended on false, so the counter is hidden here and can only become visible through
  // Initialize reading the record.
  settings.Initialize();
  EXPECT_TRUE(counter->activeSelf());
}

// The client's road: the navigator and the panel made from the world's content.
class SettingPanelContentTest : public lv::test::ContentPartsFixture {
 protected:
  // The catalog and the prefab download come first because the panel is to be made from that
  // content. The navigator is reset before the templates are registered, and the scene is
  // registered before it is loaded. The wait at the end means a test body starts with the scene in
  // place.
  void SetUp() override {
    BringUpCatalog();
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    SettingManager::ResetForTests();
    NavigatorFixture::Reset();
    RegisterNavigatorCanvasTemplate();
    SettingPanel::RegisterTemplate();
    Scenes().RegisterScene("MainGame", [](lv::engine::Scene&) {});
    auto load = Scenes().LoadScene("MainGame");
    ASSERT_TRUE(TickUntil([&load] { return load->isDone(); }));
  }
  void TearDown() override {
    // This class does not derive from NavigatorFixture and borrows its static Reset. The navigator
    // goes first and the content fixture last, so the content outlives what was made from it.
    NavigatorFixture::Reset();
    SettingManager::ResetForTests();
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

TEST_F(SettingPanelContentTest, ThePanelOpensFromTheWorldsContent) {
  SceneNavigator& navigator = *SceneNavigator::Instance();
  ASSERT_NE(navigator.GetNavigatorCanvas(), nullptr);
  navigator.GoTo(Node::Setting);
  auto* panel = dynamic_cast<SettingPanel*>(navigator.Record(Node::Setting).nodeObject);
  ASSERT_NE(panel, nullptr) << "the content names the panel's template";
  ASSERT_TRUE(TickUntil([panel] { return panel->uiAnimation->IsShown(); }));
  EXPECT_EQ(panel->currentSettingPanelType(), SettingPanelType::Unknown) << "no page exists yet";
  navigator.Back();
  Ticks(3);
  EXPECT_EQ(navigator.Record(Node::Setting).nodeObject, nullptr);
}

// A probe page as the template builds a registered one.
template <SettingPanelType type>
SettingPanel::Page ProbePageOf(lv::engine::Transform* pages) {
  // The page type is a template argument, so each instantiation takes nothing but the parent
  // transform and can be passed to RegisterPage by address.
  GameObject* page = GameObject::Create(std::string(SettingPanelTypeName(type)) + "Page", pages);
  page->AddComponent<lv::engine::RectTransform>();
  return SettingPanel::Page{lv::engine::Ref<GameObject>(page), std::make_unique<ProbePage>(type)};
}

// The shipped content's green and grey do not read on each other: every label still reads on its
// tab, chosen or not, while the tabs keep the named colours.
TEST_F(SettingPanelContentTest, EveryMenuLabelReadsOnItsTabChosenOrNot) {
  auto load = InGameColorConst::LoadData();
  ASSERT_TRUE(WaitTask(load));
  // Guards the test's premise. If the two colours had a contrast of 4.5 or more, simply swapping
  // them would satisfy the checks below and the test would prove nothing about adjusted labels.
  ASSERT_LT(ColorUtils::ContrastRatio(InGameColorConst::Active(), InGameColorConst::InActive()), 4.5f);
  // Registration is emptied first so that exactly two pages exist, which the count of two buttons
  // below relies on.
  SettingPanel::ClearRegisteredPages();
  SettingPanel::RegisterPage(SettingPanelType::NoticeA, &ProbePageOf<SettingPanelType::NoticeA>);
  SettingPanel::RegisterPage(SettingPanelType::Display, &ProbePageOf<SettingPanelType::Display>);
  SettingPanel::RegisterTemplate();
  SceneNavigator& navigator = *SceneNavigator::Instance();
  navigator.GoTo(Node::Setting);
  auto* panel = dynamic_cast<SettingPanel*>(navigator.Record(Node::Setting).nodeObject);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(TickUntil([panel] { return panel->uiAnimation->IsShown(); }));
  std::vector<SettingMenuButton*> buttons;
  for (int i = 0; i < panel->menuButtonContainer->childCount(); ++i) {
    auto* button = panel->menuButtonContainer->GetChild(i)->gameObject()->GetComponent<SettingMenuButton>();
    // Hidden buttons are left out, so the count covers just what a player can see.
    if (button && button->gameObject()->activeSelf()) buttons.push_back(button);
  }
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(buttons[0]->IsSelected()) << "the first page shows";
  for (SettingMenuButton* button : buttons) {
    ASSERT_TRUE(button->buttonImage && button->menuText);
    // The tab has to keep the named colour exactly, while the label is judged by its contrast with
    // that tab and not by a fixed colour. ExpectSelected, which expects the plain swap, would
    // therefore not fit these colours.
    const Color tab = button->buttonImage->color();
    EXPECT_EQ(tab, button->IsSelected() ? InGameColorConst::Active() : InGameColorConst::InActive());
    EXPECT_GE(ColorUtils::ContrastRatio(button->menuText->color(), tab), 4.5f)
        << button->localizedText->key << (button->IsSelected() ? " chosen" : "");
  }
  // The colours and the registered pages are static and this fixture's TearDown does not reset
  // them, so the test clears them itself to keep them out of later tests.
  InGameColorConst::ResetForTests();
  SettingPanel::ClearRegisteredPages();
}

// The toggles of one exclusive group on an active object, as a page holds them.
class ToggleSingleValueTest : public NavigatorFixture {
 protected:
  // Builds three toggles in one group, so turning one on turns the others off.
  void SetUp() override {
    StartAt("Lobby");
    GameObject* root = GameObject::Create("Toggles");
    auto* group = root->AddComponent<lv::engine::ui::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      GameObject* object = GameObject::Create("Toggle" + std::to_string(i), root->transform());
      auto* toggle = object->AddComponent<lv::engine::ui::Toggle>();
      toggle->SetGroup(group);
      toggles.push_back(toggle);
    }
    Tick();  // the group starts
  }

  // Hands over the first `count` toggles. The rest stay in the same group but are unknown to the
  // value, as toggle 2 is when a test uses a pair.
  void Use(ToggleSingleValue& value, int count) {
    for (int i = 0; i < count; ++i) value.toggles.emplace_back(toggles[static_cast<std::size_t>(i)]);
  }
  // Reads the toggles themselves, so a test can compare what is shown with what currentValue
  // claims.
  std::vector<int> IsOn() const {
    std::vector<int> on;
    for (lv::engine::ui::Toggle* toggle : toggles) on.push_back(toggle->isOn() ? 1 : 0);
    return on;
  }

  std::vector<lv::engine::ui::Toggle*> toggles;
  std::vector<int> calls;
};

TEST_F(ToggleSingleValueTest, TheStartingValueNeverFiresAndATapOnAnotherChoiceDoes) {
  ToggleSingleValue pair;
  Use(pair, 2);
  // The on/off form maps true to index 0 and false to index 1, so false selects the second toggle.
  pair.Init(false, [this](int value) { calls.push_back(value); });
  EXPECT_EQ(pair.currentValue, 1);
  EXPECT_EQ(IsOn(), (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(calls.empty()) << "the starting value is set before the listeners";

  // Toggle 1 is on already, so nothing changes and no listener fires.
  toggles[1]->SetIsOn(true);  // the shown choice tapped again
  EXPECT_TRUE(calls.empty());
  // One click changes two toggles, 0 to on and 1 to off, yet the callback is expected once, with
  // 0. A listener that also reported the toggle going off would add a second entry.
  EXPECT_TRUE(toggles[0]->Click());  // a tap on "on"
  EXPECT_EQ(calls, std::vector<int>{0}) << "once, for the toggle turned on, not for the one turned off";
  EXPECT_EQ(pair.currentValue, 0);
  pair.Trigger(1, true);  // as a tap
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));
  EXPECT_EQ(pair.currentValue, 1);

  // A second set-up replaces the callback and does not double the listeners.
  std::vector<int> later;
  // The current choice is 1 here, so turning toggle 0 on is a real change. A single entry in
  // `later` shows one listener per toggle, and the unchanged `calls` shows that the old callback
  // is gone.
  pair.SetupToggles([&later](int value) { later.push_back(value); });
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(later, std::vector<int>{0});
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

TEST_F(ToggleSingleValueTest, IndexesOutsideTheGroupAreIgnored) {
  ToggleSingleValue choice;
  Use(choice, 3);
  choice.Init(2, [this](int value) { calls.push_back(value); });
  EXPECT_EQ(IsOn(), (std::vector<int>{0, 0, 1}));
  // 3 is the first index past a group of three, 7 lies well past it and -1 lies below it. All
  // three entry points have to leave the value at 2, the toggles as they were and the callback
  // silent.
  for (int index : {3, 7, -1}) {
    SCOPED_TRACE(index);
    choice.SetValue(index);
    choice.Trigger(index, true);
    choice.SetInteractable(index, false);
    EXPECT_EQ(choice.currentValue, 2);
    EXPECT_EQ(IsOn(), (std::vector<int>{0, 0, 1}));
  }
  EXPECT_TRUE(calls.empty());

  choice.SetInteractable(0, false);
  // Click reports whether the tap was taken; once the toggle is interactable again, the same click
  // succeeds and fires with 0.
  EXPECT_FALSE(toggles[0]->Click()) << "not interactable";
  EXPECT_TRUE(calls.empty());
  choice.SetInteractable(0, true);
  EXPECT_TRUE(toggles[0]->Click());
  EXPECT_EQ(calls, std::vector<int>{0});

  // The on/off form on a group of one: the off toggle does not exist, only the value changes.
  ToggleSingleValue single;
  single.toggles.emplace_back(toggles[0]);
  // False maps to index 1, which a group of one does not have. Unlike the integer form above,
  // which leaves currentValue alone for such an index, this form still stores 1. Toggle 0, on
  // since the click above, stays on because there is no second toggle to take over.
  single.SetValue(false);
  EXPECT_EQ(single.currentValue, 1);
  EXPECT_TRUE(toggles[0]->isOn());
}

}  // namespace
}  // namespace Lumaville
