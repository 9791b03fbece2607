// The personality views of the character-data pages and the personality-search rows: one shared
// scale for every view shown in the run, destroyed views left out of the rescaling, zero scores, the
// labels, and another player's personality read from the world.
#include "social/community/character_data_personality.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "../profile/profile_fixture.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "ui/widgets/radar_chart.hpp"

namespace Lumaville::profile_test {
namespace {

using CharaterData::Personality;

// Checks the views that draw six personality scores as a radar chart on one scale common to them,
// so that adding a view can redraw the earlier ones. Scores makes the data, with its arguments in
// the order of the chart's axes, and View assembles a view from bare objects.
// AddToCompareGroupAndSetData then enters it into the compare group, after which the charts and
// labels are read back. The group, its maximum and the matching manager outlive a single test, so
// they are reset both before and after each one.
PersonalityData Scores(std::int32_t realistic, std::int32_t artistic, std::int32_t enterprising, std::int32_t social,
                       std::int32_t conventional, std::int32_t investigative) {
  PersonalityData psn;
  psn.realistic = realistic;
  psn.artistic = artistic;
  psn.enterprising = enterprising;
  psn.social = social;
  psn.conventional = conventional;
  psn.investigative = investigative;
  return psn.Process();
}

class PersonalityViews : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    Personality::ResetForTests();
    Psn::PSNMatchingManager::ResetForTests();
  }
  void TearDown() override {
    Personality::ResetForTests();
    Psn::PSNMatchingManager::ResetForTests();
    ProfileFixture::TearDown();
  }

  // A view with its chart and its labels under an active details object.
  Personality* View(const std::string& name) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create(name);
    auto* view = object->AddComponent<Personality>();
    view->radarChart = lv::engine::GameObject::Create("Chart", object->transform())->AddComponent<RadarChart>();
    lv::engine::GameObject* details = lv::engine::GameObject::Create("Details", object->transform());
    // The labels are created under this object, so switching it off hides them together; the view
    // also leaves them unfilled then, while the chart is still drawn.
    view->details = details;
    auto label = [details](const char* labelName) {
      return lv::engine::GameObject::Create(labelName, details->transform())->AddComponent<lv::engine::ui::Text>();
    };
    view->realisticText = label("Realistic");
    view->artisticText = label("Artistic");
    view->enterprisingText = label("Enterprising");
    view->socialText = label("Social");
    view->conventional = label("Conventional");
    view->investigtiveText = label("Investigative");
    view->totalPSN = label("Total");
    return view;
  }
  // Reads a chart without values as an empty list; the tests that ask whether values were set at
  // all look at Parameters directly.
  static std::vector<float> Chart(const Personality& view) { return view.radarChart->Parameters().value_or(std::vector<float>()); }
};

TEST_F(PersonalityViews, EveryViewDrawsAgainstTheLargestScoreShownInTheRun) {
  Personality* first = View("First");
  first->AddToCompareGroupAndSetData(Scores(50, 25, 10, 0, 5, 40));
  EXPECT_EQ(Personality::MaxAttributeValue(), 50);
  // Axis 0 is realistic, then artistic, enterprising, social, conventional, investigative; a 0 draws
  // a short spike.
  EXPECT_EQ(Chart(*first), (std::vector<float>{1.0f, 0.5f, 0.2f, RadarChart::MinimumVisibleValue, 0.1f, 0.8f}));

  Personality* second = View("Second");
  second->AddToCompareGroupAndSetData(Scores(100, 100, 100, 100, 100, 100));
  EXPECT_EQ(Personality::MaxAttributeValue(), 100);
  // With the maximum now 100 the same scores come out halved, except for the zero, whose short
  // spike is a fixed length and does not scale.
  EXPECT_EQ(Chart(*first), (std::vector<float>{0.5f, 0.25f, 0.1f, RadarChart::MinimumVisibleValue, 0.05f, 0.4f}))
      << "a later view with a larger score rescales the earlier one";
  EXPECT_EQ(Chart(*second), std::vector<float>(6, 1.0f));

  // A smaller personality never lowers the scale.
  Personality* third = View("Third");
  third->AddToCompareGroupAndSetData(Scores(10, 0, 0, 0, 0, 0));
  EXPECT_EQ(Personality::MaxAttributeValue(), 100);
  // 10 against the kept maximum of 100; on its own scale this view would have drawn 1.0.
  EXPECT_FLOAT_EQ(Chart(*third)[0], 0.1f);
  EXPECT_EQ(Personality::CompareGroup().size(), 3u);

  // A view shown twice stands in the group once.
  first->AddToCompareGroupAndSetData(Scores(50, 25, 10, 0, 5, 40));
  EXPECT_EQ(Personality::CompareGroup().size(), 3u);
}

TEST_F(PersonalityViews, ADestroyedViewIsLeftOutOfTheRescaling) {
  Personality* kept = View("Kept");
  kept->AddToCompareGroupAndSetData(Scores(10, 0, 0, 0, 0, 0));
  Personality* gone = View("Gone");
  gone->AddToCompareGroupAndSetData(Scores(20, 0, 0, 0, 0, 0));
  // Nothing tells the group about this here, so the next rescaling has to notice that the view is
  // gone instead of drawing through a stale pointer.
  lv::engine::Object::DestroyImmediate(gone->gameObject());

  Personality* later = View("Later");
  later->AddToCompareGroupAndSetData(Scores(40, 0, 0, 0, 0, 0));
  const std::vector<Personality*> group = Personality::CompareGroup();
  EXPECT_EQ(group, (std::vector<Personality*>{kept, later}));
  // 10 divided by the new maximum of 40; the destroyed view's 20 plays no part.
  EXPECT_FLOAT_EQ(Chart(*kept)[0], 0.25f);
}

TEST_F(PersonalityViews, WhileEveryScoreIsZeroNoChartValuesAreSet) {
  Personality* view = View("Zero");
  view->AddToCompareGroupAndSetData(Scores(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(Personality::MaxAttributeValue(), 0);
  // With a maximum of 0 there is nothing to divide by, so the chart is left without values, while
  // the labels still show their zeros.
  EXPECT_FALSE(view->radarChart->Parameters()) << "the graphic draws its full rectangle";
  EXPECT_EQ(view->realisticText->text(), "0");
}

TEST_F(PersonalityViews, TheLabelsShowTheScoresWithSeparatorsOnlyWhileTheDetailsShow) {
  Personality* view = View("Labels");
  view->AddToCompareGroupAndSetData(Scores(1234, 2, 3, 4, 5, 6));
  EXPECT_EQ(view->realisticText->text(), "1,234");
  EXPECT_EQ(view->artisticText->text(), "2");
  EXPECT_EQ(view->enterprisingText->text(), "3");
  EXPECT_EQ(view->socialText->text(), "4");
  EXPECT_EQ(view->conventional->text(), "5");
  EXPECT_EQ(view->investigtiveText->text(), "6");
  // No "data_total_number" text in this run: the total stays empty rather than showing the key.
  EXPECT_EQ(view->totalPSN->text(), "");

  Personality* hidden = View("Hidden");
  // Switched off before the data is set, because that is when the view decides whether to fill the
  // labels.
  hidden->details->SetActive(false);
  hidden->AddToCompareGroupAndSetData(Scores(7, 0, 0, 0, 0, 0));
  EXPECT_EQ(hidden->realisticText->text(), "");
  EXPECT_TRUE(hidden->radarChart->Parameters()) << "the chart is drawn all the same";
}

TEST_F(PersonalityViews, TheOwnViewShowsTheLocalPersonalityAndAnotherIsReadFromTheWorld) {
  // ShowOwnData takes no data itself; it shows what the matching manager holds as the player's
  // own.
  Psn::PSNMatchingManager::Instance().RefreshMyMatchingData(Scores(30, 0, 0, 0, 0, 0));
  Personality* own = View("Own");
  // Switched off first to prove that ShowOwnData turns the view on by itself.
  own->gameObject()->SetActive(false);
  own->ShowOwnData();
  EXPECT_TRUE(own->gameObject()->activeSelf());
  ASSERT_TRUE(own->Data());
  EXPECT_EQ(own->Data()->realistic, 30);

  const gs::Session anna = Other("anna");
  SetMetadataMember(anna.UserId, "personality", boost::json::object{{"realistic", 60}});
  Personality* target = View("Target");
  target->ShowData(anna.UserId);
  // A repeated request, made before the loop has ticked, must still end with the data shown.
  target->ShowData(anna.UserId);
  // ShowData returns before the answer is there, so the loop has to tick until the data arrives.
  EXPECT_TRUE(TickUntilReal([target] { return target->Data().has_value(); }));
  ASSERT_TRUE(target->Data());
  EXPECT_EQ(target->Data()->realistic, 60);
  // The own score of 30 against the new maximum of 60.
  EXPECT_FLOAT_EQ(Chart(*own)[0], 0.5f) << "the target's larger score rescales the own view";

  // A user without a personality leaves the page empty.
  const gs::Session bob = Other("bob");
  Personality* empty = View("Empty");
  empty->ShowData(bob.UserId);
  // A second read of the same user ends after the page's own.
  EXPECT_FALSE(Await(Psn::PSNMatchingManager::Instance().GetMatchingDataWith(bob.UserId, true)));
  // A few more ticks give a late answer time to arrive, so that an empty page means there was no
  // data and not that the check came too early.
  Ticks(5, 0.02);
  EXPECT_FALSE(empty->Data());
}

}  // namespace
}  // namespace Lumaville::profile_test
