// The profile's status parts as the client builds them, on the profile opened through the
// navigator against the embedded world: the level band, the VIP icon at and around a tier's point,
// the marital state, the club, the three amounts of the shown player's wallet, the store and the
// sheets they open, the character-data screen over the hidden body, and the editor opened twice
// from one loaded template on the own profile only.
#include "social/profile/status_components.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "app/detail/common_detail_panel.hpp"
#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/level_and_exp.hpp"
#include "player/wallet.hpp"
#include "profile_editor_fixture.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/character_data.hpp"
#include "social/profile/profile_look.hpp"
#include "social/profile/user_profile_navigator.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "store/in_app_purchase_store.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
using C = Profile::ProfileComponentValue;

// The tests share one pattern: write what the world should hold, Open a profile, take its parts
// with Part, then Close before opening another. The parts belong to the open profile, so a pointer
// taken from it has to be fetched again after the next Open.
class ProfileStatus : public ProfileEditorFixture {
 protected:
  void SetUp() override {
    ProfileEditorFixture::SetUp();
    // Both languages get the same entries, so the texts the tests expect hold whether the client
    // runs in English or in Thai.
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, LocalizationType::Default,
                                 {{"single", "Single"}, {"engaged", "Engaged"}, {"noti_unable_cashshop", "No store now"}});
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, LocalizationType::Default,
                                 {{"single", "Single"}, {"engaged", "Engaged"}, {"noti_unable_cashshop", "No store now"}});
    ClubManager::ResetForTests();
    NotiPoint::ResetForTests();
    // Playing is the state in which the moon button opens the store; the wallet test switches to
    // Working to see the refusal and back again.
    MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
    RegisterNavigatorCanvasTemplate();
    CommonDetailPanel::RegisterTemplate();
    // The status buttons open the information sheet through the client's doors, as in the client.
    HandClientTown();
    InAppPurchaseStore::RegisterTemplate();
    CharacterData::RegisterTemplate();
    // The look parts are needed beside the status parts because the editor test checks the
    // profile's own avatar frame. TearDown clears both registrations, so SetUp has to make them
    // again for the next test.
    P::RegisterLookComponents();
    P::RegisterStatusComponents();
    P::UserProfileScene::RegisterScene(*scenes);
    anna = Other("anna");
  }
  // Undoes the process-wide state that SetUp and the tests leave behind. The base fixture goes
  // last, as it was set up first and the steps above still run on top of it.
  void TearDown() override {
    TakeBackClientTown();
    SceneNavigator::ResetForTests();
    P::UserProfileScene::ClearRegisteredComponents();
    NotiPoint::ResetForTests();
    ClubManager::ResetForTests();
    MainGameMessageState::ResetForTests();
    ProfileEditorFixture::TearDown();
  }

  // The profile of the user opened through the navigator, every pass done.
  P::UserProfileScene* Open(const std::string& userId) {
    // The own profile is opened with the local player's metadata, any other with an empty record,
    // so nothing shown for anna can come from what the caller passed in.
    const Metadata known = userId == session.UserId ? PlayerData::Metadata : Metadata();
    if (!AwaitDecliningRetries(UserProfileNavigator::ShowUserProfile(userId, "", known, nullptr, false))) {
      ADD_FAILURE() << "the profile did not open";
      return nullptr;
    }
    NodeData& record = SceneNavigator::Instance()->Record(Node::UserProfile);
    // Looked up again on every poll, because the root component may not exist yet in the first
    // ticks. A component that exists but is still filling also counts as not ready.
    P::UserProfileScene* profile = nullptr;
    const bool ready = TickUntilReal([&record, &profile] {
      profile = record.GetSceneRootComponent<P::UserProfileScene>();
      return profile && profile->IsInitialized();
    });
    if (!ready) ADD_FAILURE() << "the profile did not fill";
    Settle();
    // Null stands for both an opening that was refused and one that never finished filling.
    // Callers check for it before they touch a part.
    return ready ? profile : nullptr;
  }
  void Close() {
    SceneNavigator::ClearNode();
    // Waits for the target data to report that no profile is shown, so the next Open does not
    // start while the last one is still going.
    TickUntilReal([] { return !TargetProfileData::IsShown(); });
    Settle();
  }
  // Waits for both overlays to go, then runs five more ticks of 0.02 so that work queued behind
  // them can finish before the test looks.
  void Settle() {
    TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown() && !NavigatorState::IsClearOverlayShown(); });
    Ticks(5, 0.02);
  }
  template <class T>
  static T* Part(P::UserProfileScene& profile, C value) {
    // Takes the first component registered under the value. The result is null when the value was
    // never registered, when its list is empty because the component faulted, or when the
    // component is of another type than T.
    const auto found = profile.mapProfileComponent.find(value);
    if (found == profile.mapProfileComponent.end() || found->second.empty()) return nullptr;
    return dynamic_cast<T*>(found->second.front().Get());
  }
  // A member of the player record, as the world keeps it.
  void SetRecordMember(const std::string& userId, const std::string& member, boost::json::value value) {
    // Reads the record, replaces one member as a whole and writes everything back. The other
    // members survive, but nothing inside the replaced member does, which is why the level cases
    // give "exp" along with "level".
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(userId);
    info[member] = std::move(value);
    records.Write(userId, info);
  }
  // Searches the whole stack and not just its top, so a screen covered by another one still counts
  // as open.
  static bool IsOnStack(Node node) {
    for (const NodeData* entry : SceneNavigator::GetNodeStack()) {
      if (entry->node == node) return true;
    }
    return false;
  }

  gs::Session anna;
};

TEST_F(ProfileStatus, TheLevelShowsItsBandsBackground) {
  struct Case {
    int level;
    const char* background;
  };
  // Two band colours: the bands past them keep the text's outline as it is.
  InGameColor::InGameColorData colors;
  // The two colours serve bands 0 and 1. Bands from 2 up have no entry, which is the case the last
  // two levels below run into.
  colors.levelColor.Colors = {lv::engine::Color::red(), lv::engine::Color::green()};
  InGameColor::InGameColorConst::SetInGameColorData(colors);
  // The level is 8 bits: 255 is the top of the last band; 300 and above fall back to the first.
  EXPECT_EQ(LevelAndExp::GetLevelIndex(300), 0);
  // The cases fit bands of 50 levels in whole division: 49 / 50 = 0, 50 / 50 = 1, 99 / 50 = 1, 250
  // / 50 = 5 and 255 / 50 = 5. They sit on the edges, where an off-by-one would show.
  for (const Case c :
       {Case{49, "Level00"}, Case{50, "Level01"}, Case{99, "Level01"}, Case{250, "Level05"}, Case{255, "Level05"}}) {
    SCOPED_TRACE(c.level);
    SetRecordMember(anna.UserId, "baseLevel", boost::json::object{{"level", c.level}, {"exp", 0}});
    P::UserProfileScene* profile = Open(anna.UserId);
    ASSERT_NE(profile, nullptr);
    P::Level* level = Part<P::Level>(*profile, C::Level);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text->text(), std::to_string(c.level));
    EXPECT_EQ(level->bgImage->sprite(), c.background);
    EXPECT_TRUE(level->bgImage->enabled());
    const lv::engine::Color outline = level->TextMaterial().GetColor(P::Level::UnderlayColorProperty);
    // Level 49 expects the first colour, 50 and 99 the second. For 250 and 255 the band index 5
    // lies past the two colours, so the outline keeps its white.
    EXPECT_EQ(outline, c.level < 50 ? lv::engine::Color::red() : c.level < 100 ? lv::engine::Color::green()
                                                                                 : lv::engine::Color::white());
    Close();
  }
}

TEST_F(ProfileStatus, TheVipIconIsTheTierThePointsReach) {
  struct Case {
    int points;
    const char* icon;
  };
  // 499 and 500 lie on the two sides of one tier's point: a single point more moves the icon from
  // icon_vip001 to icon_vip002. 0 covers a player without points.
  for (const Case c : {Case{0, "icon_vip000"}, Case{499, "icon_vip001"}, Case{500, "icon_vip002"}}) {
    SCOPED_TRACE(c.points);
    SetRecordMember(anna.UserId, "activities", boost::json::object{{"vipPoint", c.points}});
    P::UserProfileScene* profile = Open(anna.UserId);
    ASSERT_NE(profile, nullptr);
    P::Vip* vip = Part<P::Vip>(*profile, C::Vip);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->image->sprite(), c.icon);
    Close();
  }
  // The sheet opens on another's profile too; the badge stays off there.
  NotiPoint::SetCategoryStatus(NotiCategory::vipRankReward, [] { return true; });
  P::UserProfileScene* profile = Open(anna.UserId);
  ASSERT_NE(profile, nullptr);
  P::Vip* vip = Part<P::Vip>(*profile, C::Vip);
  // The category reports true here, so a dark badge can only come from the profile being another
  // player's and not from there being nothing to claim.
  EXPECT_FALSE(vip->notiVipReward->IsShown()) << "another's profile";
  ASSERT_TRUE(vip->button->Click());
  EXPECT_TRUE(TickUntilReal([] { return IsOnStack(Node::CommonDetail); })) << "the VIP sheet";
  SceneNavigator::ResetForTests();
}

TEST_F(ProfileStatus, TheOwnVipBadgeIsLiveWhileTheProfileShows) {
  NotiPoint::SetCategoryStatus(NotiCategory::vipRankReward, [] { return true; });
  P::UserProfileScene* profile = Open(session.UserId);
  ASSERT_NE(profile, nullptr);
  P::Vip* vip = Part<P::Vip>(*profile, C::Vip);
  ASSERT_NE(vip, nullptr);
  EXPECT_TRUE(vip->notiVipReward->IsShown());
  // Dispose is called by hand so that the part can still be read afterwards; Close would end the
  // profile it belongs to.
  vip->Dispose();
  EXPECT_FALSE(vip->notiVipReward->IsShown()) << "switched off when the profile goes";
}

TEST_F(ProfileStatus, TheMaritalStateAndTheCoupleSheet) {
  P::UserProfileScene* profile = Open(anna.UserId);
  ASSERT_NE(profile, nullptr);
  P::MarryStatus* marry = Part<P::MarryStatus>(*profile, C::MarryStatus);
  ASSERT_NE(marry, nullptr);
  // The test writes no marital state for anna, so this is the text for an unset one, looked up in
  // the table from SetUp.
  EXPECT_EQ(marry->text->text(), "Single");
  EXPECT_EQ(marry->marryLevelText->text(), "") << "a single target leaves the level as the template has it";
  ASSERT_TRUE(marry->button->Click());
  EXPECT_TRUE(TickUntilReal([] { return IsOnStack(Node::CommonDetail); })) << "the couple-level sheet";
}

TEST_F(ProfileStatus, AClubShowsOnlyWhenTheTargetHasOne) {
  P::UserProfileScene* profile = Open(anna.UserId);
  ASSERT_NE(profile, nullptr);
  P::Club* club = Part<P::Club>(*profile, C::Club);
  ASSERT_NE(club, nullptr);
  EXPECT_FALSE(club->gameObject()->activeSelf()) << "no club: the part stays hidden";
  EXPECT_EQ(club->text->text(), "");
  Close();

  // The own club as the club feature holds it.
  auto mine = std::make_shared<ClubMetadata>();
  gs::Group group;
  // The same id goes into the club held by the manager and into the player's record below, which
  // ties the two together.
  group.Id = "club-1";
  // The group name carries a prefix up to the colon. The part is expected to show what follows it:
  // "Club:Lanterns" becomes "Lanterns".
  group.Name = "Club:Lanterns";
  mine->InitClubData(group);
  ClubManager::Instance().MyClubMetadata = mine;
  SetRecordMember(session.UserId, "club", boost::json::object{{"clubUid", "club-1"}});
  profile = Open(session.UserId);
  ASSERT_NE(profile, nullptr);
  club = Part<P::Club>(*profile, C::Club);
  EXPECT_TRUE(club->gameObject()->activeSelf());
  EXPECT_EQ(club->text->text(), "Lanterns");
}

TEST_F(ProfileStatus, TheAmountsAreTheShownPlayersAndOnlyTheOwnMoonOpensTheStore) {
  Server::PlayerRecords(server).WriteWallet(anna.UserId,
                                             boost::json::object{{"currency01", 1500}, {"currency02", 42}, {"currency07", 7}});
  P::UserProfileScene* profile = Open(anna.UserId);
  ASSERT_NE(profile, nullptr);
  const auto amount = [&profile](C value) {
    auto* part = Part<P::CurrencyAmount>(*profile, value);
    return part ? part->text->text() : std::string("<none>");
  };
  // A reference into the target data of the open profile, so it is used only up to the Close
  // below.
  const Wallet& wallet = *TargetProfileData::Wallet();
  EXPECT_EQ(amount(C::Mint), wallet.MintText());
  EXPECT_EQ(amount(C::Moon), wallet.MoonText());
  EXPECT_EQ(amount(C::Sun), wallet.SunText());
  EXPECT_EQ(amount(C::Mint), "1,500") << "anna's, in the currency format";
  EXPECT_EQ(amount(C::Moon), "42");
  EXPECT_EQ(amount(C::Sun), "7") << "currency07";
  P::Moon* moon = Part<P::Moon>(*profile, C::Moon);
  EXPECT_FALSE(moon->button->gameObject()->activeSelf()) << "hidden on another's profile";
  Close();

  profile = Open(session.UserId);
  ASSERT_NE(profile, nullptr);
  moon = Part<P::Moon>(*profile, C::Moon);
  ASSERT_TRUE(moon->button->gameObject()->activeSelf());
  // The click itself succeeds in this state, but it ends in a notice and leaves the stack alone.
  // The same button is pressed again after the state changes, so the state is what makes the
  // difference.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Working);
  ASSERT_TRUE(moon->button->Click());
  ASSERT_FALSE(NavigatorState::Notices().empty());
  EXPECT_EQ(NavigatorState::Notices().back().text, "No store now");
  EXPECT_TRUE(IsOnStack(Node::UserProfile)) << "the profile stays";
  EXPECT_FALSE(IsOnStack(Node::InAppPurchaseStore));

  MainGameMessageState::SetCurrentMessage(MainGameMessage::Playing);
  ASSERT_TRUE(moon->button->Click());
  ASSERT_TRUE(TickUntilReal([] { return IsOnStack(Node::InAppPurchaseStore); }));
  EXPECT_FALSE(IsOnStack(Node::UserProfile)) << "the store takes the profile's place";
  auto* store = dynamic_cast<InAppPurchaseStore*>(SceneNavigator::Instance()->Record(Node::InAppPurchaseStore).nodeObject);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->CurrentPanel(), Store::ShopPanelType::Shop);
}

TEST_F(ProfileStatus, TheCharacterDataEntryHidesTheBodyAndOpensTheScreen) {
  P::UserProfileScene* profile = Open(anna.UserId);
  ASSERT_NE(profile, nullptr);
  P::CharacterData* entry = Part<P::CharacterData>(*profile, C::CharacterData);
  ASSERT_NE(entry, nullptr);
  // The entry has to hold the very panel of this profile, since hiding it is how the click clears
  // the body away.
  EXPECT_EQ(entry->mainPanel.Get(), profile->mainPanel.Get());
  ASSERT_TRUE(entry->button->Click());
  // Checked without a tick in between: the body is hidden within the click, before the new screen
  // has arrived on the stack.
  EXPECT_FALSE(profile->mainPanel->activeSelf()) << "the body is hidden";
  EXPECT_TRUE(TickUntilReal([] { return IsOnStack(Node::CharacterData); }));
  EXPECT_TRUE(IsOnStack(Node::UserProfile)) << "opened over the profile";
}

TEST_F(ProfileStatus, TheEditorOpensOnlyOnTheOwnProfileAndTwiceFromOneTemplate) {
  P::UserProfileScene* profile = Open(anna.UserId);
  ASSERT_NE(profile, nullptr);
  P::EditMode* edit = Part<P::EditMode>(*profile, C::Edit);
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->HasEditorTemplate()) << "nothing wired on another's profile";
  EXPECT_FALSE(edit->gameObject()->activeSelf()) << "and no edit button shown";
  // The result is left unchecked because the button is hidden. What counts is that no editor
  // exists after the pass has settled.
  edit->button->Click();
  Settle();
  EXPECT_EQ(edit->profileEditor.Get(), nullptr);
  Close();

  // The frame has to be held before the editor opens: it is expected as the second entry of the
  // avatar frames and has to be owned to be saved.
  HoldItems({"efa00001__"});
  profile = Open(session.UserId);
  ASSERT_NE(profile, nullptr);
  edit = Part<P::EditMode>(*profile, C::Edit);
  ASSERT_TRUE(edit->HasEditorTemplate());
  EXPECT_TRUE(edit->gameObject()->activeSelf());
  // Kept to compare addresses after the loop. Both editors are released by then, so these pointers
  // must not be dereferenced.
  std::vector<P::ProfileEditor*> opened;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(edit->button->Click());
    Settle();
    P::ProfileEditor* editor = edit->profileEditor.Get();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->transform()->parent(), edit->editorContainer.Get()) << "over the profile";
    opened.push_back(editor);
    EXPECT_TRUE(TickUntilReal([editor] { return editor->itemNodes.selectionNodes.size() == 3; })) << "the level frames";
    // A preview reaches the profile's own frame.
    editor->menuToggles.SetToggleOn(1);
    // The previous list also had three nodes, so the count alone could pass before the new list
    // arrives. The item id tells them apart, and the count is tested first to keep index 1 in
    // range.
    ASSERT_TRUE(TickUntilReal([editor] {
      return editor->itemNodes.selectionNodes.size() == 3 && editor->itemNodes.selectionNodes[1]->ItemId == "efa00001__";
    }));
    ASSERT_TRUE(editor->itemNodes.selectionNodes[1]->Button->Click());
    Settle();
    // Taken from the profile and not from the editor, to show that the choice reaches the screen
    // underneath while the editor is still open.
    auto* frame = Part<P::FrameAvatar>(*profile, C::FrameAvatar);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->image->sprite(), "efa00001__FrameAvatar") << "the previewed frame is shown";
    ASSERT_TRUE(editor->closeButton->Click());
    Settle();
    EXPECT_EQ(edit->profileEditor.Get(), nullptr) << "the instance is released";
    EXPECT_TRUE(edit->HasEditorTemplate()) << "the template stays loaded for the next opening";
  }
  EXPECT_NE(opened[0], opened[1]) << "a new editor each time";
  // No save button is pressed in the loop: after the preview comes just the close button, so
  // closing is what stores the choice.
  EXPECT_EQ(StoredProfile(session.UserId).at("frameAvatar"), "efa00001__") << "the owned frame is saved";
}

}  // namespace
}  // namespace Lumaville::profile_test
