// The character-data screen through the navigator against the embedded world: the target's column
// and the own column (kept across a restart of the client), the tabs that fill each page once, the
// data list's texts, the copy of the id, and the own profile compared with itself.
#include "social/profile/character_data.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "player/local_save_manager.hpp"
#include "profile_fixture.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/test_texts.hpp"
#include "support/temp_data_dir.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/radar_chart.hpp"

namespace Lumaville::profile_test {
namespace {

// Opens the character-data screen through the navigator from its registered template, and checks
// its columns, tabs and texts. Open puts an account into the static TargetProfileData, goes to the
// screen's node and waits until the screen has set up. Close falls back to the title scene and
// Restart reopens the save store on the same file, so together they carry a saved setting from one
// run of the client to the next. The navigator, the personality data and the matching manager are
// shared between tests and are reset around each one.
class CharacterDataScreen : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // The store lies in a directory of this test's own, so the first opening finds no saved choice
    // about the own column.
    save.emplace(data.Path());
    CharaterData::Personality::ResetForTests();
    Psn::PSNMatchingManager::ResetForTests();
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    // The navigator makes its canvas and the screen from these templates, so both are registered
    // before the first GoTo.
    RegisterNavigatorCanvasTemplate();
    CharacterData::RegisterTemplate();
    lv::test::UseTexts({{"single", "Single"}, {"married", "Married"}, {"male", "Male"}, {"female", "Female"},
                        {"all", "Not set"}, {"copy_id", "Copied {0}"}, {"data_total_number", "Total {0}"}});
    anna = Other("anna");
    SetMetadataMember(anna.UserId, "personality", boost::json::object{{"realistic", 40}, {"artistic", 10}});
  }
  void TearDown() override {
    // The navigator goes first, while the texts and the save store that its screens use still
    // exist.
    SceneNavigator::ResetForTests();
    lv::test::ResetTexts();
    CharaterData::Personality::ResetForTests();
    Psn::PSNMatchingManager::ResetForTests();
    save.reset();
    ProfileFixture::TearDown();
  }

  // Shows the user's profile data and opens the screen; null when it did not set up.
  CharacterData* Open(const std::string& userId) {
    AccountBulk account;
    // The own account comes from the client's copy, refreshed in SetUp; another player's is
    // fetched from the server, so metadata for it must be written before Open.
    if (userId == session.UserId) {
      account = AccountBulk::GetSelfAccount();
    } else {
      account = *Await(NetworkService::GetAccount(userId));
      account.Initialize();
    }
    TargetProfileData::Reset();
    TargetProfileData::SetData(std::move(account), nullptr);
    SceneNavigator::Instance()->GoTo(Node::CharacterData);
    // The record is held by reference and its nodeObject read again on each tick, because the
    // screen appears there only some frames after GoTo. Until then the cast gives null and the
    // wait goes on.
    NodeData& record = SceneNavigator::Instance()->Record(Node::CharacterData);
    CharacterData* screen = nullptr;
    const bool ready = TickUntilReal([&record, &screen] {
      screen = dynamic_cast<CharacterData*>(record.nodeObject);
      return screen && screen->IsInitialized();
    });
    if (!ready) {
      // ASSERT cannot be used in a function that returns a value, so the failure is added by hand
      // and null returned; callers check for it before using the screen.
      ADD_FAILURE() << (screen ? "the screen did not set up" : "no screen");
      return nullptr;
    }
    Ticks(5, 0.02);
    return screen;
  }
  // The only screen closed, the navigator falls back to the title scene; until that scene is up
  // (a few frames on a slow machine) the screen is still there, to be put away with the others then.
  void Close() {
    SceneNavigator::CloseCurrentNode();
    EXPECT_TRUE(TickUntilReal([] {
      SceneNavigator* navigator = SceneNavigator::Instance();
      // The emptiness is tested first, since the stack may hold no node to ask for between the
      // closing and the title scene.
      return !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::StartGame;
    })) << "the title scene did not come";
    Ticks(5, 0.02);
  }
  // The client stops and starts again: the save store is opened anew from its file.
  void Restart() {
    // The old store is closed before the new one opens the same file. Only the store is renewed;
    // static data stays as it was.
    save.reset();
    save.emplace(data.Path());
  }
  // Looks at the whole hierarchy, so a page that is active itself but lies under a hidden parent
  // does not count as shown.
  template <class T>
  static bool Active(const lv::engine::Ref<T>& page) {
    return page && page->gameObject()->activeInHierarchy();
  }
  // Only for the two pages of characterDataPanel, which are of the list's type; for another page
  // the cast would give null, and that must not be dereferenced.
  static CharaterData::CharacterDataList& List(const lv::engine::Ref<CharaterData::BaseShowDataCharacterData>& page) {
    return *dynamic_cast<CharaterData::CharacterDataList*>(page.Get());
  }

  // Declared before the store, so the directory is destroyed after it.
  lv::test::TempDataDir data;
  std::optional<lv::test::ScopedLocalSaveStore> save;
  gs::Session anna;
};

TEST_F(CharacterDataScreen, TheOwnColumnIsKeptAcrossARestart) {
  CharacterData* screen = Open(anna.UserId);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->CurrentState(), CharacterDataState::CharacterDataList);
  // Nothing saved: the own column is off.
  EXPECT_FALSE(screen->IsShowMine());
  // The two buttons take turns: the one that would change the present state is the one shown.
  EXPECT_TRUE(screen->showButton->gameObject()->activeSelf());
  EXPECT_FALSE(screen->hideButton->gameObject()->activeSelf());
  EXPECT_TRUE(Active(screen->characterDataPanel.targetShowData));
  EXPECT_FALSE(Active(screen->characterDataPanel.ownShowData));
  EXPECT_EQ(List(screen->characterDataPanel.targetShowData).nameText->text(), "anna");
  EXPECT_EQ(screen->targetNameText->text(), "anna");

  ASSERT_TRUE(screen->showButton->Click());
  EXPECT_TRUE(screen->IsShowMine());
  EXPECT_TRUE(screen->hideButton->gameObject()->activeSelf());
  EXPECT_TRUE(screen->bgMine->activeSelf());
  EXPECT_TRUE(Active(screen->characterDataPanel.ownShowData));
  EXPECT_EQ(List(screen->characterDataPanel.ownShowData).nameText->text(), "road");
  // Read before the screen closes, so the choice is saved by the tap itself and not on leaving.
  EXPECT_EQ(LocalSaveManager::Instance().LoadInt(CharacterData::IsComparingKey), 1);
  // Only the shown page fills its own column.
  EXPECT_FALSE(screen->personalityPanel.ownShowData->IsInit());
  Close();

  Restart();
  // The former screen was put away by Close, so the pointer is taken anew.
  screen = Open(anna.UserId);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsShowMine()) << "restored from the save store";
  EXPECT_TRUE(Active(screen->characterDataPanel.ownShowData));
  EXPECT_EQ(List(screen->characterDataPanel.ownShowData).nameText->text(), "road");
  ASSERT_TRUE(screen->hideButton->Click());
  EXPECT_FALSE(Active(screen->characterDataPanel.ownShowData));
  Close();

  Restart();
  screen = Open(anna.UserId);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsShowMine());
  // The choice to hide is kept too: the last saved value is 0, and the screen opens without the
  // own column.
  EXPECT_EQ(LocalSaveManager::Instance().LoadInt(CharacterData::IsComparingKey), 0);
}

TEST_F(CharacterDataScreen, TabsShowEachPageAndFillItOnce) {
  CharacterData* screen = Open(anna.UserId);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->personalityButton->button->Click());
  EXPECT_EQ(screen->CurrentState(), CharacterDataState::Personality);
  EXPECT_FALSE(Active(screen->characterDataPanel.targetShowData));
  // The personality arrives after the page is shown, so the test ticks until there is data. The 40
  // below is the value SetUp wrote for anna.
  ASSERT_TRUE(TickUntilReal([screen] { return screen->personalityPanel.targetShowData->Data().has_value(); }));
  EXPECT_EQ(screen->personalityPanel.targetShowData->Data()->realistic, 40);
  EXPECT_TRUE(Active(screen->personalityPanel.targetShowData));
  EXPECT_FALSE(screen->personalityPanel.matchObject->activeSelf()) << "the match line only while comparing";
  // The same tab again changes nothing.
  ASSERT_TRUE(screen->personalityButton->button->Click());
  EXPECT_EQ(screen->CurrentState(), CharacterDataState::Personality);

  // Turning the own column on shows only the current page's.
  ASSERT_TRUE(screen->showButton->Click());
  Ticks(5, 0.02);
  // Showing the own column fills it on the current page only. The trophy page's own column stays
  // unfilled until its tab is tapped below.
  EXPECT_TRUE(screen->personalityPanel.ownShowData->IsInit());
  EXPECT_TRUE(screen->personalityPanel.matchObject->activeSelf());
  EXPECT_FALSE(screen->trophyPanel.ownShowData->IsInit());
  ASSERT_TRUE(screen->trophyButton->button->Click());
  EXPECT_TRUE(screen->trophyPanel.ownShowData->IsInit());
  // Comparing is still on here, but the match line belongs to the personality page and goes with
  // it.
  EXPECT_FALSE(screen->personalityPanel.matchObject->activeSelf());
  ASSERT_TRUE(screen->charaterDataListButton->button->Click());
  EXPECT_TRUE(Active(screen->characterDataPanel.targetShowData));
}

TEST_F(CharacterDataScreen, TheDataListShowsTheAccountsRecordAndCopiesTheId) {
  // Written before Open, which fetches the account. The point 12.9 is cut to "12", where rounding
  // would give "13", and the follower count gets its thousands separated.
  SetMetadataMember(anna.UserId, "profile", boost::json::object{{"popularPoint", 12.9}, {"followerCount", 1234567}});
  CharacterData* screen = Open(anna.UserId);
  ASSERT_NE(screen, nullptr);
  CharaterData::CharacterDataList& list = List(screen->characterDataPanel.targetShowData);
  EXPECT_EQ(list.idText->text(), anna.UserId);
  EXPECT_EQ(list.popularText->text(), "12");
  EXPECT_EQ(list.followerText->text(), "1,234,567");
  // The account has no marriage written here, so the single text stands and the spouse line is
  // off.
  EXPECT_EQ(list.marryText->text(), "Single");
  EXPECT_FALSE(list.spouseElement->activeSelf()) << "no spouse line for a single player";
  ASSERT_TRUE(list.copyIdButton->Click());
  EXPECT_EQ(lv::engine::Application::ClipboardText(), anna.UserId);
  // The copy reports itself in an alert whose "{0}" is filled with the id, the same id that went
  // to the clipboard.
  EXPECT_EQ(AlertMessage(), "Copied " + anna.UserId);
}

TEST_F(CharacterDataScreen, TheOwnProfileFillsBothColumnsWithTheLocalPlayer) {
  PersonalityData mine;
  mine.realistic = 20;
  // The local player's personality is given to the matching manager before the screen opens, so
  // both columns can find it there.
  Psn::PSNMatchingManager::Instance().RefreshMyMatchingData(mine);
  CharacterData* screen = Open(session.UserId);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(List(screen->characterDataPanel.targetShowData).nameText->text(), "road");
  // The own column is turned on first, because the match line is shown only while comparing.
  ASSERT_TRUE(screen->showButton->Click());
  ASSERT_TRUE(screen->personalityButton->button->Click());
  // The same player stands on both sides, realistic 20 against 20, so the match has to be full.
  ASSERT_TRUE(TickUntilReal([screen] { return screen->personalityPanel.matchPercentText->text() == "100%"; }));
  ASSERT_TRUE(screen->personalityPanel.ownShowData->Data());
  ASSERT_TRUE(screen->personalityPanel.targetShowData->Data());
  EXPECT_EQ(screen->personalityPanel.ownShowData->radarChart->Parameters(),
            screen->personalityPanel.targetShowData->radarChart->Parameters())
      << "both columns draw the same chart";
}

}  // namespace
}  // namespace Lumaville::profile_test

namespace Lumaville::profile_test {
namespace {

// A trophy cell as the trophy list makes it: the texts, the new badge and the record's own tap.
TEST_F(CharacterDataScreen, ATrophyCellShowsItsRecordAndTapsOnlyWithAnAction) {
  // The cell is put together by hand and the screen is never opened, so only the filling of one
  // cell is tested.
  lv::engine::GameObject* row = lv::engine::GameObject::Create("TrophyRow");
  auto* cell = row->AddComponent<TrophyButton>();
  cell->titleText = lv::engine::GameObject::Create("Title", row->transform())->AddComponent<lv::engine::ui::Text>();
  cell->descText = lv::engine::GameObject::Create("Desc", row->transform())->AddComponent<lv::engine::ui::Text>();
  cell->itemButton = lv::engine::GameObject::Create("ItemButton", row->transform())->AddComponent<lv::engine::ui::Button>();
  cell->noti = lv::engine::GameObject::Create("Noti", cell->itemButton->transform())->AddComponent<NotiPoint>();
  cell->loadingImage = lv::engine::GameObject::Create("Loading", row->transform());

  TrophyData record;
  record.id = "trp00301";
  record.name = "Famous room";
  record.desc = "100 compliments";
  record.isNew = true;
  // Fills the cell from one record, which has no onClick yet; the button must then be left without
  // a listener.
  cell->InitInfiniteScrollView(record);
  EXPECT_EQ(cell->titleText->text(), "Famous room");
  EXPECT_EQ(cell->descText->text(), "100 compliments");
  EXPECT_TRUE(cell->noti->IsShown());
  EXPECT_TRUE(cell->loadingImage->activeSelf()) << "no picture without the content";
  EXPECT_EQ(cell->itemButton->onClick.GetListenerCount(), 0u) << "the page's records have no tap";

  int tapped = 0;
  // The same cell is filled a second time, as happens when a scrolling list reuses it. The badge
  // therefore has to be switched off again, not only on.
  record.isNew = false;
  // The action gets the record itself, so one handler can tell which trophy was tapped.
  record.onClick = [&tapped](TrophyData& tapRecord) {
    EXPECT_EQ(tapRecord.id, "trp00301");
    ++tapped;
  };
  cell->InitInfiniteScrollView(record);
  EXPECT_FALSE(cell->noti->IsShown());
  ASSERT_TRUE(cell->itemButton->Click());
  // Exactly one call: filling the cell twice must not leave two listeners on its button.
  EXPECT_EQ(tapped, 1);
}

}  // namespace
}  // namespace Lumaville::profile_test
