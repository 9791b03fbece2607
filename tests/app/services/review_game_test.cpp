// The review prompt opened through the navigator against the world: the stars' tints, four stars
// and more to the store page, fewer to the comment that the world keeps, and the panel closing on
// each road.
#include "app/services/review_game.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/config.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

// Each test drives the panel by its buttons as a player does, then looks at what the outside got:
// the URLs the application opened, and the reviews in the world's storage under the session's
// user.
class ReviewGameTest : public test::ClientWorldFixture {
 protected:
  ReviewGameTest() {
    lv::engine::Application::ResetForTests();
    ReviewGame::RegisterTemplate();
  }
  void TearDown() override {
    lv::engine::Application::ResetForTests();
    // The base's part comes last, after this suite's own clean-up.
    ClientWorldFixture::TearDown();
  }

  // Gives null when the navigator holds no object for the node or one of another type, so the
  // tests assert on it before use.
  ReviewGame* Open() {
    SceneNavigator& navigator = *SceneNavigator::Instance();
    navigator.GoTo(Node::ReviewGame);
    return dynamic_cast<ReviewGame*>(navigator.Record(Node::ReviewGame).nodeObject);
  }
  // Waits until the navigator's record lets go of the panel. A pointer from an earlier Open must
  // not be used after this; the tests call Open again for a new one.
  bool Closed() {
    return TickUntilReal([] { return SceneNavigator::Instance()->Record(Node::ReviewGame).nodeObject == nullptr; });
  }
  // One entry per star, first star first, true where the image has exactly the panel's selected
  // colour.
  static std::vector<bool> White(const ReviewGame& panel) {
    std::vector<bool> white;
    for (const auto& star : panel.starButtons) {
      white.push_back(star->GetComponent<lv::engine::ui::Image>()->color() == panel.selectedColor);
    }
    return white;
  }
  // Reads the stored object through the server, not through the client. A user who never sent a
  // review has no object, which comes back as an empty array.
  boost::json::array Reviews() {
    const auto stored = server.AdminReadStorage({{"Reviews", session.UserId, ""}});
    if (stored.empty()) return {};
    return boost::json::parse(stored.front().Value).at("reviews").as_array();
  }
};

TEST_F(ReviewGameTest, ThePanelOpensWithFiveStarsAndATapTintsUpToTheStar) {
  ReviewGame* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->starCount, 5);
  EXPECT_TRUE(panel->starWindow->activeSelf());
  EXPECT_FALSE(panel->reviewWindow->activeSelf());
  EXPECT_EQ(White(*panel), std::vector<bool>(5, true));
  // The index counts from 0, so button 1 is the second star and the count becomes 2.
  panel->starButtons[1]->onClick.Invoke();
  EXPECT_EQ(panel->starCount, 2);
  EXPECT_EQ(White(*panel), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(panel->starButtons[4]->GetComponent<lv::engine::ui::Image>()->color(), panel->unSelectedColor);
}

TEST_F(ReviewGameTest, FourStarsAndMoreGoToTheStorePage) {
  for (int stars : {4, 5}) {
    SCOPED_TRACE(stars);
    // The check below compares the whole list of opened URLs. Without a reset in each round, the
    // round with five stars would also see the URL of the round with four.
    lv::engine::Application::ResetForTests();
    ReviewGame* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->starButtons[static_cast<std::size_t>(stars - 1)]->onClick.Invoke();
    panel->sendStarButton->onClick.Invoke();
    EXPECT_EQ(lv::engine::Application::OpenedUrls(), std::vector<std::string>{Config::StoreUrl()});
    EXPECT_TRUE(Closed());
  }
  EXPECT_TRUE(Reviews().empty());
}

TEST_F(ReviewGameTest, FewerStarsAskForACommentThatTheWorldKeeps) {
  struct Case {
    int stars;
    const char* comment;
  };
  // Both rounds write to the same world, and the second review is added after the first. The
  // checks after the loop rely on that order: 3 stars, then 1.
  for (const Case& c : {Case{3, "More fish, please"}, Case{1, ""}}) {
    SCOPED_TRACE(c.stars);
    ReviewGame* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->starButtons[static_cast<std::size_t>(c.stars - 1)]->onClick.Invoke();
    panel->sendStarButton->onClick.Invoke();
    EXPECT_FALSE(panel->starWindow->activeSelf());
    ASSERT_TRUE(panel->reviewWindow->activeSelf()) << "the comment window";
    panel->reviewInput->SetText(c.comment);
    // The world may answer before the click returns, so the overlay's showing is recorded.
    int overlayShows = 0;
    NavigatorState::SetAlphaOverlayPresenter([&overlayShows](bool shown) { overlayShows += shown ? 1 : 0; });
    panel->reviewButton->onClick.Invoke();
    EXPECT_TRUE(Closed());
    // The presenter holds a reference to this round's counter, so it is taken away before the
    // counter goes out of scope.
    NavigatorState::SetAlphaOverlayPresenter(nullptr);
    EXPECT_EQ(overlayShows, 1) << "the overlay is up while the comment is sent";
    EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  }
  const boost::json::array reviews = Reviews();
  ASSERT_EQ(reviews.size(), 2u);
  EXPECT_EQ(reviews[0].at("rating").as_int64(), 3);
  EXPECT_EQ(reviews[0].at("comment").as_string(), "More fish, please");
  EXPECT_EQ(reviews[1].at("rating").as_int64(), 1);
  EXPECT_EQ(reviews[1].at("comment").as_string(), "") << "an empty comment is sent as it is";
  EXPECT_TRUE(lv::engine::Application::OpenedUrls().empty());
}

TEST_F(ReviewGameTest, CancelClosesFromEitherWindow) {
  ReviewGame* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->cancelButton->onClick.Invoke();
  EXPECT_TRUE(Closed());
  panel = Open();
  ASSERT_NE(panel, nullptr);
  // One star leads to the comment window, so this second cancel is pressed there, with a rating
  // chosen but nothing sent.
  panel->starButtons[0]->onClick.Invoke();
  panel->sendStarButton->onClick.Invoke();
  panel->cancelButton->onClick.Invoke();
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(Reviews().empty());
}

}  // namespace
}  // namespace Lumaville
