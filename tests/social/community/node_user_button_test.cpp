// The community's player rows on the panel's own row templates: the gift-mode tap, the search
// source's personality and social-network parts, what a hidden row keeps, and the request rows of a
// friend request and of a club join request with and without the right to answer it.
#include "social/community/node_user_button.hpp"
#include "social/community/character_data_personality.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "player/player_records.hpp"
#include "social/community/community_panel.hpp"
#include "support/ui_fixture.hpp"

namespace lv::test {
namespace {

using Lumaville::CommunitySubtype;
using Lumaville::NodeApproveDetail;
using Lumaville::NodeUserButton;
using Lumaville::SearchSource;
using Lumaville::UserButtonData;

// Rows are copied from the prefabs of a real panel template and not built by hand, so the tests
// also notice when a prefab lacks a part that the row code uses.
class NodeUserButtonTest : public UiFixture {
 protected:
  NodeUserButtonTest() { panel = Lumaville::CommunityUI::CommunityPanel::BuildTemplate(); }
  // The template belongs to this fixture. The copied rows hang under the root of UiFixture and are
  // not destroyed with it.
  ~NodeUserButtonTest() override { engine::Object::DestroyImmediate(panel); }

  template <class T>
  T* Copy(engine::GameObject* prefab) {
    engine::GameObject* made = engine::ui::InstantiateWidget(prefab, root);
    // Switches the copy on whatever state its prefab has, so that a later SetActive(false) really
    // is a change and triggers the row's disable step.
    made->SetActive(true);
    return made->GetComponent<T>();
  }
  NodeUserButton* UserRow() {
    auto* template_ = panel->GetComponent<Lumaville::CommunityUI::CommunityPanel>();
    return Copy<NodeUserButton>(template_->friendNodePrefab.Get());
  }
  NodeApproveDetail* RequestRow() {
    auto* template_ = panel->GetComponent<Lumaville::CommunityUI::CommunityPanel>();
    return Copy<NodeApproveDetail>(template_->friendRequest.friendRequestPrefab.Get());
  }
  // Fills only onSelect; the answer and gift callbacks stay empty unless a test sets them. The
  // numbers are picked for their display: level 42 reads "42" and 1234 followers read "1.23K".
  std::shared_ptr<UserButtonData> Data(const std::string& name) {
    auto data = std::make_shared<UserButtonData>();
    data->userId = name + "-id";
    data->displayName = name;
    data->metadata.BaseLevel.Level = 42;
    data->metadata.Profile.FollowerCount = 1234;
    data->onSelect = [this](const UserButtonData& row) { selected.push_back(row.displayName); };
    return data;
  }

  engine::GameObject* panel = nullptr;
  std::vector<std::string> selected;
};

TEST_F(NodeUserButtonTest, AGiftModeTapOnAUserThatCannotBeSelectedDoesNothing) {
  struct Case {
    const char* what;
    bool giftMode;
    bool canSelect;
    bool selectedAtBind;
    bool checkedAfterTap;
    std::size_t selects;
  };
  // Outside gift mode canSelect is not asked, so the first case reports its tap although it says
  // false. In gift mode a refusal swallows the tap, while picking and dropping both report it
  // once.
  for (const Case& c : {Case{"not in gift mode", false, false, false, false, 1},
                        Case{"a user that cannot get a gift", true, false, false, false, 0},
                        Case{"a user to pick", true, true, false, true, 1},
                        Case{"a picked user dropped", true, true, true, false, 1}}) {
    SCOPED_TRACE(c.what);
    selected.clear();
    NodeUserButton* row = UserRow();
    auto data = Data("bob");
    data->isGiftMode = c.giftMode;
    // Both callbacks refer to the case of the current round, which lives only as long as the loop;
    // a row bound here must not be tapped after it.
    data->canSelect = [&c](const std::string&) { return c.canSelect; };
    data->isSelected = [&c](const std::string&) { return c.selectedAtBind; };
    row->InitInfiniteScrollView(data);
    EXPECT_EQ(row->selectGraphicObject->activeSelf(), c.giftMode);
    if (c.giftMode) {
      EXPECT_EQ(row->checkedGraphicObject->activeSelf(), c.selectedAtBind);
    }
    row->button->onClick.Invoke();
    EXPECT_EQ(selected.size(), c.selects);
    if (c.giftMode) {
      // The row flips its own mark on the tap, without being bound again: true for the fresh pick,
      // false for the dropped one, and unchanged where the tap was refused.
      EXPECT_EQ(row->isSelect, c.checkedAfterTap);
      EXPECT_EQ(row->checkedGraphicObject->activeSelf(), c.checkedAfterTap);
    }
    EXPECT_EQ(row->textName->text(), "bob");
    EXPECT_EQ(row->levelText->text(), "42");
  }
}

TEST_F(NodeUserButtonTest, TheSearchSourceDecidesThePersonalityAndSocialPicturesAndAHiddenRowClearsThem) {
  struct Case {
    SearchSource source;
    bool psnShown;
    bool socialShown;
    std::string personalityOf;
  };
  for (const Case& c : {Case{SearchSource::Name, true, true, ""}, Case{SearchSource::PSN, true, false, "bob-id"},
                        Case{SearchSource::Facebook, false, true, ""}}) {
    SCOPED_TRACE(static_cast<int>(c.source));
    NodeUserButton* row = UserRow();
    // Both pictures are switched on before binding. For the name search, staying on therefore
    // means that the row left them alone, and for the other sources the one that goes off was
    // hidden by the row.
    row->psn->SetActive(true);  // the name search leaves both as the template has them
    row->fbUserIconObject->SetActive(true);
    auto data = Data("bob");
    data->searchSource = c.source;
    row->InitInfiniteScrollView(data);
    EXPECT_EQ(row->psn->activeSelf(), c.psnShown);
    EXPECT_EQ(row->fbUserIconObject->activeSelf(), c.socialShown);
    EXPECT_EQ(row->PersonalityUserId(), c.personalityOf);
    // A personality row draws the community's personality view, its chart its own.
    auto* view = row->psn->GetComponent<Lumaville::CharaterData::Personality>();
    // In the name case the psn object is active but carries no view, so the view is created by the
    // binding for the PSN source and is not part of the prefab.
    EXPECT_EQ(view != nullptr, !c.personalityOf.empty());
    if (view != nullptr) {
      EXPECT_NE(view->radarChart.Get(), nullptr);
    }
  }

  // Hidden: a row that clears on disable drops the personality view; the name-search row keeps it.
  for (const bool clears : {true, false}) {
    NodeUserButton* row = UserRow();
    auto data = Data("carol");
    data->searchSource = SearchSource::PSN;
    data->isClearOnDisable = clears;
    row->InitInfiniteScrollView(data);
    // Hiding the row runs its disable step, the point at which isClearOnDisable takes effect.
    row->gameObject()->SetActive(false);
    // activeSelf gives the object's own flag and ignores its parents, so hiding the row does not
    // change it. If it is off, the row itself has switched it off.
    EXPECT_EQ(row->psn->activeSelf(), !clears);
    EXPECT_EQ(row->PersonalityUserId().empty(), clears);
  }
}

TEST_F(NodeUserButtonTest, ARowWithoutOnlineStatusHidesTheOfflineMarks) {
  NodeUserButton* row = UserRow();
  // Turned on by hand first; with marks that the prefab already hides, the test would pass without
  // the row doing anything.
  row->overlayObject->SetActive(true);
  row->onlineTimeText->gameObject()->SetActive(true);
  auto data = Data("bob");
  // The pending list is the kind of list without online status, and the row decides this from the
  // subtype in its data.
  data->communityCategoryData.communitySubtype = CommunitySubtype::pending;
  row->InitInfiniteScrollView(data);
  EXPECT_FALSE(row->overlayObject->activeSelf());
  EXPECT_FALSE(row->onlineTimeText->gameObject()->activeSelf());
}

TEST_F(NodeUserButtonTest, AFriendRequestRowWiresTheCallbacksItHasAndRebindingDropsTheOldOnes) {
  NodeApproveDetail* row = RequestRow();
  std::vector<std::string> calls;
  auto first = Data("erin");
  first->onAccept = [&calls](const UserButtonData& r) { calls.push_back("accept " + r.displayName); };
  first->onReject = [&calls](const UserButtonData& r) { calls.push_back("reject " + r.displayName); };
  row->InitInfiniteScrollView(first);
  EXPECT_EQ(row->titleLabel->text(), "erin");
  EXPECT_EQ(row->levelLabel->text(), "42");
  EXPECT_EQ(row->followerLabel->text(), "1.23K");
  row->acceptButton->onClick.Invoke();
  row->rejectButton->onClick.Invoke();
  // The select button goes to onSelect, which fills selected and not calls. The two lists together
  // show that no button triggers another one's callback.
  row->selectButton->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"accept erin", "reject erin"}));
  EXPECT_EQ(selected, std::vector<std::string>{"erin"});

  // The recycled row shows gus, whose data has no answer callbacks.
  calls.clear();
  auto second = Data("gus");
  // The same row object is bound a second time, as a scroll list does when it recycles a row.
  // Listeners added without removing the old ones would still accept or reject erin here.
  row->InitInfiniteScrollView(second);
  row->acceptButton->onClick.Invoke();
  row->rejectButton->onClick.Invoke();
  EXPECT_TRUE(calls.empty()) << "erin's answers are gone";
}

TEST_F(NodeUserButtonTest, AClubJoinRequestIsAnsweredOnlyWithTheRight) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right);
    // The right is a static flag shared by all request rows and is read while binding, so it has
    // to be set before InitInfiniteScrollView.
    Lumaville::ClubRequestNodeData::hasPermission = right;
    NodeApproveDetail* row = RequestRow();
    std::vector<std::string> calls;
    Lumaville::ClubRequestNodeData data;
    data.index = 3;
    data.clubMemberData.user.DisplayName = "ivy";
    data.onApprove = [&calls](const Lumaville::ClubRequestNodeData& r) { calls.push_back("approve " + std::to_string(r.index)); };
    data.onReject = [&calls](const Lumaville::ClubRequestNodeData& r) { calls.push_back("reject " + std::to_string(r.index)); };
    row->InitInfiniteScrollView(data);
    EXPECT_EQ(row->titleLabel->text(), "ivy") << "a member without metadata still shows";
    EXPECT_EQ(row->acceptButton->gameObject()->activeSelf(), right);
    EXPECT_EQ(row->rejectButton->gameObject()->activeSelf(), right);
    // Invoke runs the listeners even on a hidden button. An empty call list without the right thus
    // shows that the answers are not reachable at all, not merely out of sight.
    row->acceptButton->onClick.Invoke();
    row->rejectButton->onClick.Invoke();
    EXPECT_EQ(calls, right ? (std::vector<std::string>{"approve 3", "reject 3"}) : std::vector<std::string>{});
  }
  // Puts the shared flag back so that it does not leak into tests that run later in the same
  // process.
  Lumaville::ClubRequestNodeData::hasPermission = false;
}

TEST_F(NodeUserButtonTest, ThePopularityBadgeOfARequestRow) {
  struct Case {
    const char* what;
    bool gameMaster;
    bool customerService;
    std::string chosen;
    std::string icon;
  };
  // The first case sets both staff flags and a chosen badge, so it fixes the order: game master
  // before customer service, and both before the player's own choice.
  for (const Case& c : {Case{"a game master", true, true, "icon_pop_icon_02", "icon_pop_gm"},
                        Case{"customer service", false, true, "icon_pop_icon_02", "icon_pop_cs"},
                        Case{"the chosen badge", false, false, "icon_pop_icon_02", "icon_pop_icon_02"}}) {
    SCOPED_TRACE(c.what);
    Lumaville::Metadata metadata;
    metadata.IsGameMaster = c.gameMaster;
    metadata.IsCustomerService = c.customerService;
    metadata.Profile.Pop = c.chosen;
    // Starts with a leftover value, because PopIconName has to clear the label itself when it does
    // not look up a step; an empty start would hide a missing reset.
    std::string popularId = "stale";
    EXPECT_EQ(NodeApproveDetail::PopIconName(metadata, popularId), c.icon);
    EXPECT_EQ(popularId, "") << "only a step looked up from the points has a label";
  }
}

}  // namespace
}  // namespace lv::test
