// The popularity popup of the profile's badge against the embedded world's master data: the four
// tabs' entries with their names, points and icons, which entries the own profile may confirm (a
// point equal to a step's activates it, a player without a club reaches only a club rank of 0),
// another player's profile where nothing can be confirmed, a badge that is a fame trophy marked
// only on its own tab, the current tab tapped again, and the badge component's tap that opens it and
// saves the confirmed badge.
#include "social/profile/popular_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/character_profile_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "profile_content_fixture.hpp"
#include "social/profile/profile_identity.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
using Type = P::PopularSubMenuButton::PopularType;

// Drives a popup built from its registered template under a bare root object, with the session's
// player and the game database loaded by the base fixture. A test first sets the points and the
// shown profile, then opens the popup, because the entries' active flags are checked right after
// opening. Confirmed ids and cancels are collected in the fixture through the two callbacks, so a
// test reads the outcome there rather than from the popup. The root is the parent of what the
// tests create and goes before the base fixture is torn down.
class PopularSelectionTest : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    LoadGameDatabase();
    // The popup is instantiated by its key in OpenPopup, so its templates have to be registered
    // before a test body runs.
    P::PopularSelection::RegisterTemplates();
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
  }
  void TearDown() override {
    // The null check covers a SetUp that stopped before the root was made.
    if (root) lv::engine::Object::DestroyImmediate(root);
    ProfileContentFixture::TearDown();
  }
  // Writes the points into the stored metadata, then waits for the hub to refresh its local copy.
  // The tests call it before OpenPopup so that the entries are judged by the new points.
  void SetPopularPoint(float points) {
    SetMetadataMember(session.UserId, "profile", boost::json::object{{"popularPoint", points}});
    Await(PlayerHub::RefreshMetadata(true, Metadata()));
  }
  // The popup made from its template and opened with the badge.
  P::PopularSelection* OpenPopup(const std::string& badge) {
    auto* popup = lv::engine::Object::Instantiate(P::Popular::PopularSelectionKey, root->transform())
                      ->GetComponent<P::PopularSelection>();
    // Both callbacks capture the fixture and just record; neither closes the popup, which is why a
    // test can confirm and then still press cancel and close.
    auto opening = popup->Initialize(badge, [this](std::string id) { confirmed.push_back(id); }, [this] { ++cancels; });
    EXPECT_TRUE(Completed(opening));
    return popup;
  }
  // Gives null when no tab has the type.
  P::PopularSubMenuButton* Tab(P::PopularSelection& popup, Type type) {
    for (const auto& tab : popup.subMenuButtons) {
      if (tab->Type == type) return tab.Get();
    }
    return nullptr;
  }
  void Show(P::PopularSelection& popup, Type type) {
    auto shown = popup.ShowSelect(Tab(popup, type));
    ASSERT_TRUE(Completed(shown));
  }
  // Reads the entries' data and not the nodes, so a tab that has not been shown yet can be checked
  // too. The flags come in entry order, and a type without data throws from at().
  static std::vector<bool> Active(const P::PopularSelection& popup, Type type) {
    std::vector<bool> active;
    for (const auto& entry : popup.popularDatas.at(type)) active.push_back(entry.isActive);
    return active;
  }

  lv::engine::GameObject* root = nullptr;
  std::vector<std::string> confirmed;
  int cancels = 0;
};

TEST_F(PopularSelectionTest, TheOwnStepsAndRanksAreActiveFromTheirPointsAndShowTheirNamesPointsAndIcons) {
  // With 500 points the steps up to and including 500 are active and the one at 2,000 is not,
  // which gives true, true, true, false. A strict comparison would already drop the third.
  SetPopularPoint(500);  // exactly the third step
  ShowProfile(session.UserId);
  P::PopularSelection* popup = OpenPopup("");
  ASSERT_TRUE(popup->isInitialize);
  EXPECT_EQ(Active(*popup, Type::Player), (std::vector<bool>{true, true, true, false}));
  const auto& steps = popup->popularDatas.at(Type::Player);
  EXPECT_EQ(steps[3].pointText, "2,000 Points") << "with a thousands separator";
  EXPECT_EQ(steps[1].iconKey, "icon_pop_icon_01");
  EXPECT_EQ(steps[1].nameText, LocalizationSystem::GetText("pop_icon_01", true));
  // No compliments, no club and no marriage: only the ranks of 0 points.
  EXPECT_EQ(Active(*popup, Type::House), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Active(*popup, Type::Club), (std::vector<bool>{true, false}));
  EXPECT_EQ(Active(*popup, Type::Marital), (std::vector<bool>{true, false}));
  const auto& house = popup->popularDatas.at(Type::House);
  EXPECT_EQ(house[1].nameText, "player_fame_rank_1") << "fame names as stored";
  EXPECT_EQ(house[1].iconKey, "trp00301");
  EXPECT_EQ(house[2].pointText, "1,000 Points");

  // The first tab is shown; an inactive entry can be marked but not confirmed.
  ASSERT_EQ(popup->Nodes().size(), 4u);
  // Nodes follow the order of the tab's entries, so node 3 shows entry 3, the step at 2,000
  // points.
  EXPECT_EQ(popup->Nodes()[3]->pointText->text(), "2,000 Points");
  ASSERT_TRUE(popup->Nodes()[3]->Button->Click());
  EXPECT_EQ(popup->currentId, "icon_pop_icon_03");
  EXPECT_TRUE(popup->Nodes()[3]->IsSelected());
  EXPECT_FALSE(popup->confirmButton->interactable());
  // Moving from the inactive entry to an active one has to clear the old mark and enable the
  // confirm button again.
  ASSERT_TRUE(popup->Nodes()[2]->Button->Click());
  EXPECT_FALSE(popup->Nodes()[3]->IsSelected()) << "one mark at a time";
  EXPECT_TRUE(popup->confirmButton->interactable());
  ASSERT_TRUE(popup->confirmButton->Click());
  EXPECT_EQ(confirmed, (std::vector<std::string>{"icon_pop_icon_02"}));
  // Cancel and close share one callback, so a click on both brings the counter to 2.
  ASSERT_TRUE(popup->cancelButton->Click());
  ASSERT_TRUE(popup->closeButton->Click());
  EXPECT_EQ(cancels, 2);
  popup->Dispose();
}

TEST_F(PopularSelectionTest, OnAnotherPlayersProfileNothingCanBeConfirmed) {
  // 5000 is above the highest step of 2,000, so on the own profile every step would be active. The
  // inactive flags below therefore come from whose profile is shown, not from missing points.
  SetPopularPoint(5000);
  const gs::Session anna = Other("anna");
  ShowProfile(anna.UserId);
  P::PopularSelection* popup = OpenPopup("");
  // Even the ranks of 0 points, active on the own profile, have to be inactive here.
  for (Type type : {Type::Player, Type::House, Type::Club, Type::Marital}) {
    for (bool active : Active(*popup, type)) EXPECT_FALSE(active);
  }
  // Switched off by hand first, so the loop proves that no click on a node turns it on.
  popup->confirmButton->SetInteractable(false);
  for (const auto& node : popup->Nodes()) {
    ASSERT_TRUE(node->Button->Click());
    EXPECT_FALSE(popup->confirmButton->interactable());
  }
  popup->Dispose();
}

TEST_F(PopularSelectionTest, AFameBadgeIsMarkedOnlyOnItsTabAndTheCurrentTabIsNotRebuilt) {
  ShowProfile(session.UserId);
  P::PopularSelection* popup = OpenPopup("trp00301");
  // The popup opens on the steps' tab, while this badge is the second entry of the House tab, so
  // no node may be marked yet.
  for (const auto& node : popup->Nodes()) EXPECT_FALSE(node->IsSelected()) << "not on the steps' tab";
  EXPECT_FALSE(popup->currentSelectNode);
  Show(*popup, Type::House);
  ASSERT_EQ(popup->Nodes().size(), 3u);
  EXPECT_TRUE(popup->Nodes()[1]->IsSelected());
  EXPECT_EQ(popup->currentId, "trp00301");
  EXPECT_FALSE(popup->confirmButton->interactable()) << "a rank of 100 points not reached";
  // Kept as a bare address for comparing identity: equal ids would not reveal that the nodes had
  // been rebuilt.
  P::PopularNode* marked = popup->Nodes()[1].Get();
  Show(*popup, Type::House);
  ASSERT_EQ(popup->Nodes().size(), 3u);
  EXPECT_EQ(popup->Nodes()[1].Get(), marked) << "the same nodes";
  // Changing to a different tab replaces the nodes, so the pointer to the marked node must be
  // cleared while the chosen id survives.
  Show(*popup, Type::Club);
  EXPECT_FALSE(popup->currentSelectNode) << "the marked node went with its tab";
  EXPECT_EQ(popup->currentId, "trp00301") << "the choice is kept across tabs";
  popup->Dispose();
}

TEST_F(PopularSelectionTest, TheOwnBadgeOpensThePopupAndSavesTheConfirmedBadge) {
  ASSERT_TRUE(Await(GameDatabase::Instance().CharacterProfileDataContainer().InitAsync()));
  ShowProfile(session.UserId);
  auto* object = lv::engine::GameObject::Create("Popular", root->transform());
  object->AddComponent<lv::engine::RectTransform>();
  auto* badge = object->AddComponent<P::Popular>();
  // The component is added bare, so its references are wired by hand before Fill.
  badge->image = object->AddComponent<lv::engine::ui::Image>();
  badge->button = object->AddComponent<lv::engine::ui::Button>();
  badge->popupContainer = root->transform();
  Fill(badge);
  ASSERT_TRUE(badge->CanChoose());
  ASSERT_TRUE(badge->button->Click());
  // The click starts an asynchronous opening. Both conditions are needed, since the popup can
  // exist before its nodes are ready.
  ASSERT_TRUE(TickUntilReal([badge] { return badge->popularSelection && badge->popularSelection->isInitialize; }));
  P::PopularSelection& popup = *badge->popularSelection;
  EXPECT_TRUE(popup.Nodes()[0]->IsSelected()) << "the badge shown now is marked";
  ASSERT_TRUE(popup.confirmButton->Click());
  ASSERT_TRUE(TickUntilReal([this] { return StoredProfile(session.UserId).contains("pop"); }));
  // The stored value can be seen before the badge's own code after the save has run; these frames
  // let it release the popup. From here the popup reference must not be used, so the check goes
  // through the badge.
  Ticks(3);
  EXPECT_EQ(StoredProfile(session.UserId).at("pop").as_string(), "icon_pop_icon_00");
  EXPECT_FALSE(badge->popularSelection) << "released after the choice";

  const gs::Session anna = Other("anna");
  ShowProfile(anna.UserId);
  auto* other = lv::engine::GameObject::Create("Other", root->transform());
  other->AddComponent<lv::engine::RectTransform>();
  auto* theirs = other->AddComponent<P::Popular>();
  theirs->image = other->AddComponent<lv::engine::ui::Image>();
  Fill(theirs);
  EXPECT_FALSE(theirs->CanChoose()) << "another player's badge is not chosen here";
}

}  // namespace
}  // namespace Lumaville::profile_test
