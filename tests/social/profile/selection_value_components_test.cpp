// The profile's value fields against the embedded world with two accounts: on the own profile each
// opens the popup, sends nothing for the value shown and sends another through its request, shows
// what the server stored and closes the popup; on another player's profile it shows that player's
// values and opens nothing. The birth date's checks and zodiac signs as one table, its impossible
// days kept in the open popup, and 29 February sent in a year that has it; the career's choices
// from the local player's experience and a career the server refuses.
#include "social/profile/selection_value_components.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "core/scroll_snap.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/level_and_exp.hpp"
#include "player/player_data.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "profile_content_fixture.hpp"
#include "server/masterdata_world.hpp"
#include "social/profile/selection_node.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
using P::SelectionPopupComponent;

// Drives one value field at a time. Make builds the field and remembers it in component,
// ShowProfile and Fill give it an account's values, Tap opens its popup, Pick or Turn chooses, and
// Confirm sends. The result is then checked in the label and icon, in the number of requests and
// in what the server stored.
class SelectionValueComponents : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    lv::test::UseTexts(
        lv::test::MarkedTexts({"female", "male", "gay", "single", "married", "car_0001", "car_0002"}, "T:"));
    // Both languages get the same table, so the expected texts do not depend on which is current.
    // Keys left out on purpose, such as the popup headers, show how a missing text appears.
    for (auto language : {lv::engine::SystemLanguage::English, lv::engine::SystemLanguage::Thai}) {
      LocalizationSystem::SetTable(language, LocalizationType::Profile,
                                   lv::test::MarkedTexts({"Undisclosed", "AB", "ENTP", "January", "February", "April",
                                                          "December", "invalidDate"},
                                                         "P:"));
    }
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({1080, 1920});
  }
  void TearDown() override {
    // Disposed while its objects still exist. A test that disposes the field itself sets the
    // pointer to null first.
    if (component) component->Dispose();
    if (root) lv::engine::Object::DestroyImmediate(root);
    lv::test::ResetTexts();
    ProfileContentFixture::TearDown();
  }


 public:
  // Public because the make functions of the parameter cases call it from outside the fixture. It
  // overwrites component without disposing the earlier field, so a test that makes several has to
  // dispose each one before the next.
  template <class T>
  T* Make() {
    auto* object = lv::engine::GameObject::Create("Field", root->transform());
    object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({300, 80});
    T* made = object->AddComponent<T>();
    made->button = object->AddComponent<lv::engine::ui::Button>();
    auto* icon = lv::engine::GameObject::Create("Icon", object->transform());
    icon->AddComponent<lv::engine::RectTransform>();
    made->image = icon->AddComponent<lv::engine::ui::Image>();
    auto* label = lv::engine::GameObject::Create("Label", object->transform());
    label->AddComponent<lv::engine::RectTransform>();
    made->text = label->AddComponent<lv::engine::ui::Text>();
    // The popup is placed directly under root, which is where PopupOpen looks for it.
    made->popupContainer = root->transform();
    // Records each overlay switch in order: true when the popup opens, false when it closes.
    made->SetActionUpdateComponent(nullptr, [this](bool on) { overlay.push_back(on); });
    component = made;
    return made;
  }

 protected:
  // The tap: the popup opened and filled.
  P::SelectionPopup* Tap() {
    component->OnInteract();
    // The popup exists before it is usable, so the wait also asks for its selection component and
    // for the loading overlay to be gone.
    const bool opened = TickUntilReal([this] {
      P::SelectionPopup* popup = component->selectionPopup.Get();
      return popup && popup->selectionComponent.Get() && !NavigatorState::IsAlphaOverlayShown();
    });
    // Null after a timeout, so that the test can stop with its own assertion.
    return opened ? component->selectionPopup.Get() : nullptr;
  }
  // Confirms the popup and waits for the request started by it.
  void Confirm(P::SelectionPopup* popup) {
    popup->OnConfirm();
    // The condition asks just for a hidden overlay, so a confirm that sends nothing passes too.
    // Whether a request was made has to be checked through Calls.
    ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); }));
    Ticks(2);
  }
  // The index counts from 0, so on the day wheel 28 means the 29th.
  static void Turn(P::SelectionPopup* popup, const std::string& key, int index) {
    auto* snap = dynamic_cast<P::SelectionSnap*>(popup->selectionComponent.Get());
    ASSERT_NE(snap, nullptr);
    snap->scrolls.At(key)->MoveToIndex(index);
  }
  // Finds the node by the position of the value in the popup's first entry, which relies on nodes
  // and values having the same order. A value that is not offered selects nothing.
  static void Pick(P::SelectionPopup* popup, const std::string& value) {
    auto* grid = dynamic_cast<P::SelectionValue*>(popup->selectionComponent.Get());
    ASSERT_NE(grid, nullptr);
    const std::vector<std::string>& values = popup->selectionPopupData->Values->begin()->second;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i] == value) grid->OnSelectNode(grid->Nodes()[i].Get(), value);
    }
  }
  std::string Label() const { return component->text->text(); }
  std::string Icon() const { return component->image->sprite(); }
  // Searches by object name among root's children, so it tells whether the popup object still
  // exists, not whether it is visible.
  bool PopupOpen() const { return root->transform()->Find("SelectionPopup") != nullptr; }

  lv::engine::GameObject* root = nullptr;
  SelectionPopupComponent* component = nullptr;
  std::vector<bool> overlay;
};

// The grid fields: the default shown, the same value sent nowhere, another value stored and shown.
struct GridCase {
  const char* name;
  // Returns the common base type, so one test body can serve fields of different classes.
  std::function<SelectionPopupComponent*(SelectionValueComponents&)> make;
  const char* defaultLabel;
  const char* defaultIcon;
  const char* chosen;
  const char* member;  // of the stored profile
  const char* chosenLabel;
  const char* chosenIcon;
};

class GridFields : public SelectionValueComponents, public ::testing::WithParamInterface<GridCase> {};

// The first round confirms without a choice and must not reach the server; the second picks
// another value and must reach it exactly once. Each round opens a new popup, because a confirm
// closes it.
TEST_P(GridFields, OnTheOwnProfileTheSameValueSendsNothingAndAnotherIsStoredAndShown) {
  const GridCase& c = GetParam();
  c.make(*this);
  ShowProfile(session.UserId);
  Fill(component);
  EXPECT_TRUE(component->HasPopupTemplate());
  EXPECT_TRUE(component->button->interactable());
  EXPECT_EQ(Label(), c.defaultLabel);
  EXPECT_EQ(Icon(), c.defaultIcon);

  // Taken as a baseline, since the checks count the requests made from here on and not those of
  // the set-up.
  const std::size_t before = Calls("update_profile");
  P::SelectionPopup* popup = Tap();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(overlay, (std::vector<bool>{true}));
  // SetUp's Profile table has no entry for this header, and a missing text is shown as its key in
  // brackets.
  EXPECT_EQ(popup->headerText->text(), "[" + std::string(ProfileComponentName(component->ProfileComponent())) + "_Profile]");
  Confirm(popup);
  EXPECT_EQ(Calls("update_profile"), before) << "the value shown is not sent";
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(overlay.back(), false);

  popup = Tap();
  ASSERT_NE(popup, nullptr);
  Pick(popup, c.chosen);
  Confirm(popup);
  EXPECT_FALSE(PopupOpen()) << "closed while the request ran";
  EXPECT_EQ(Calls("update_profile"), before + 1);
  // The raw value is stored, while the label shows its localized text: "gay" against "T:gay".
  EXPECT_EQ(StoredProfile(session.UserId)[c.member].as_string(), c.chosen);
  EXPECT_EQ(Label(), c.chosenLabel);
  EXPECT_EQ(Icon(), c.chosenIcon);
}

// The case's name becomes part of the test's name, so it has to be unique in this list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, GridFields,
    ::testing::Values(
        GridCase{"SexualOrientation", [](SelectionValueComponents& t) { return t.Make<P::SexualOrientation>(); },
                 "T:female", "icon_gender_female", "gay", "genderOrientation", "T:gay", "icon_gender_gay"},
        GridCase{"Status", [](SelectionValueComponents& t) { return t.Make<P::Status>(); }, "T:single",
                 "icon_status_single", "married", "status", "T:married", "icon_status_married"}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// The wheel fields: "Undisclosed" by default, the answered value shown.
struct WheelCase {
  const char* name;
  std::function<SelectionPopupComponent*(SelectionValueComponents&)> make;
  // Position on the wheel counted from 0, where "Undisclosed" stands.
  int index;
  const char* member;
  const char* stored;
  const char* shown;
};

class WheelFields : public SelectionValueComponents, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelFields, OnTheOwnProfileTheWheelsChoiceIsStoredAndTheAnswerShown) {
  const WheelCase& c = GetParam();
  c.make(*this);
  ShowProfile(session.UserId);
  Fill(component);
  EXPECT_EQ(Label(), "P:Undisclosed");
  EXPECT_EQ(Icon(), "") << "no icon";

  P::SelectionPopup* popup = Tap();
  ASSERT_NE(popup, nullptr);
  auto* snap = dynamic_cast<P::SelectionSnap*>(popup->selectionComponent.Get());
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap->scrolls.At("type")->CurrentIndex(), 0) << "\"Undisclosed\" preselected";
  const std::size_t before = Calls("update_profile");
  // The choice is given as a position, so this also fixes the order of the offered values: 3 has
  // to be "AB" and 12 has to be "ENTP".
  Turn(popup, "type", c.index);
  Confirm(popup);
  EXPECT_EQ(Calls("update_profile"), before + 1);
  EXPECT_EQ(StoredProfile(session.UserId)[c.member].as_string(), c.stored);
  EXPECT_EQ(Label(), c.shown);
  EXPECT_FALSE(PopupOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WheelFields,
    ::testing::Values(WheelCase{"BloodType", [](SelectionValueComponents& t) { return t.Make<P::BloodType>(); }, 3,
                                "bloodType", "AB", "P:AB"},
                      WheelCase{"PersonalityType",
                                [](SelectionValueComponents& t) { return t.Make<P::PersonalityType>(); }, 12, "mbti",
                                "ENTP", "P:ENTP"}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// The values come from the other account's stored profile. Without a popup template, an active
// button or a listener, there are three separate signs that the field cannot be edited.
TEST_F(SelectionValueComponents, OnAnotherPlayersProfileTheirValuesShowAndNothingOpens) {
  const gs::Session anna = Other("anna");
  // The whole profile member is written back below, so it is read first and changed in place;
  // writing just the three values would drop the rest.
  boost::json::object profile = StoredProfile(anna.UserId);
  profile["genderOrientation"] = "male";
  profile["bloodType"] = "AB";
  // The date carries year 1, and the label shows day and month alone. The 25th of December lies
  // after the change of sign on the 23rd, hence capricorn.
  profile["birthDate"] = "0001-12-25T00:00:00+00:00";
  SetMetadataMember(anna.UserId, "profile", profile);

  struct Shown {
    // A function and not a finished field, because each field may be made only after the one
    // before it has been disposed.
    std::function<SelectionPopupComponent*()> make;
    const char* label;
    const char* icon;
  };
  const std::vector<Shown> fields = {
      {[this] { return Make<P::SexualOrientation>(); }, "T:male", "icon_gender_male"},
      {[this] { return Make<P::BloodType>(); }, "P:AB", ""},
      {[this] { return Make<P::DateBirth>(); }, "25 P:December", "icon_capricorn"},
      {[this] { return Make<P::Career>(); }, "T:car_0001", "icon_car_0001"},  // a new player's first career
  };
  ShowProfile(anna.UserId);
  ASSERT_FALSE(TargetProfileData::IsSelf());
  for (const Shown& field : fields) {
    field.make();
    Fill(component);
    Ticks(3);  // the zodiac's load
    EXPECT_FALSE(component->HasPopupTemplate()) << Label();
    EXPECT_FALSE(component->button->interactable());
    EXPECT_EQ(component->button->onClick.GetListenerCount(), 0u);
    EXPECT_EQ(Label(), field.label);
    EXPECT_EQ(Icon(), field.icon) << field.label;
    component->Dispose();
    // Cleared after the dispose so that neither the next round nor TearDown touches the old field.
    component = nullptr;
  }
}

struct DateCase {
  int day;
  int month;
  bool valid;
  const char* zodiac;  // of the date sent, when valid
};

// The rules are static functions, so this needs neither the fixture nor the server.
TEST(DateBirthRules, ValidityAndZodiacOfEachDay) {
  // The valid days stand on both sides of each change of sign, for example 19 January as capricorn
  // and 20 January as aquarius. Capricorn runs over the turn of the year, so 31 December and 1
  // January are both listed. The invalid ones cover short months and a day or month just outside
  // its range.
  const std::vector<DateCase> cases = {
      {1, 1, true, "icon_capricorn"},     {19, 1, true, "icon_capricorn"},   {20, 1, true, "icon_aquarius"},
      {17, 2, true, "icon_aquarius"},     {18, 2, true, "icon_pisces"},      {29, 2, true, "icon_pisces"},
      {18, 3, true, "icon_pisces"},       {19, 3, true, "icon_aries"},       {18, 4, true, "icon_aries"},
      {19, 4, true, "icon_taurus"},       {19, 5, true, "icon_taurus"},      {20, 5, true, "icon_gemini"},
      {19, 6, true, "icon_gemini"},       {20, 6, true, "icon_cancer"},      {22, 7, true, "icon_cancer"},
      {23, 7, true, "icon_leo"},          {21, 8, true, "icon_leo"},         {22, 8, true, "icon_virgo"},
      {21, 9, true, "icon_virgo"},        {22, 9, true, "icon_libra"},       {21, 10, true, "icon_libra"},
      {22, 10, true, "icon_scorpio"},     {19, 11, true, "icon_scorpio"},    {20, 11, true, "icon_sagittarius"},
      {22, 12, true, "icon_sagittarius"}, {23, 12, true, "icon_capricorn"},  {31, 12, true, "icon_capricorn"},
      {31, 4, false, ""},                 {30, 2, false, ""},                {31, 9, false, ""},
      {0, 1, false, ""},                  {32, 1, false, ""},                {1, 0, false, ""},
      {1, 13, false, ""},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month));
    EXPECT_EQ(P::DateBirth::IsValidDayAndMonth(c.day, c.month), c.valid);
    // BirthDateOf is asked only for a day that passed the check, since an impossible one has no
    // date to build.
    if (!c.valid) continue;
    const lv::DateTimeOffset date = P::DateBirth::BirthDateOf(c.day, c.month);
    // Year 1 is not a leap year, so 29 February cannot be built in it; year 4 is the first that
    // has the day. Other dates stay in year 1.
    EXPECT_EQ(date.Year(), c.day == 29 && c.month == 2 ? 4 : 1);
    EXPECT_EQ(date.Month(), c.month);
    EXPECT_EQ(date.Day(), c.day);
    // A zero offset keeps the day from moving when the date is written and read back.
    EXPECT_EQ(date.Offset().Ticks(), 0);
    EXPECT_EQ(P::DateBirth::GetZodiacSign(date), c.zodiac);
  }
}

TEST_F(SelectionValueComponents, TheBirthDateKeepsAnImpossibleDayOpenAndStoresTheTwentyNinthOfFebruary) {
  auto* birth = Make<P::DateBirth>();
  ShowProfile(session.UserId);
  Fill(component);
  // The zodiac icon is loaded after the label is set, so it has to be waited for.
  ASSERT_TRUE(TickUntilReal([this] { return !Icon().empty(); }));
  EXPECT_EQ(Label(), "1 P:January") << "an unset date";
  EXPECT_EQ(Icon(), "icon_capricorn");
  EXPECT_EQ(birth->currentZodiac, "icon_capricorn");

  P::SelectionPopup* popup = Tap();
  ASSERT_NE(popup, nullptr);
  const std::size_t before = Calls("update_profile");
  // Index 30 is the 31st and index 3 is April, a day that does not exist.
  Turn(popup, "Day", 30);
  Turn(popup, "Month", 3);
  // Called directly and not through Confirm, because no request is expected and the alert must
  // still be there to read.
  popup->OnConfirm();
  Ticks(3);
  EXPECT_EQ(AlertMessage(), "P:invalidDate");
  DismissAlerts();
  EXPECT_TRUE(PopupOpen()) << "kept for another choice";
  EXPECT_EQ(Calls("update_profile"), before);

  // The same popup pointer is used again, which is valid only because the refused date left the
  // popup open. The wheels now stand on the 29th and February.
  Turn(popup, "Day", 28);
  Turn(popup, "Month", 1);
  Confirm(popup);
  EXPECT_EQ(Calls("update_profile"), before + 1);
  // Compared as parsed dates, so the way the server writes the text does not matter.
  EXPECT_EQ(lv::DateTimeOffset::Parse(std::string(StoredProfile(session.UserId)["birthDate"].as_string())),
            lv::DateTimeOffset(4, 2, 29, 0, 0, 0, lv::TimeSpan()));
  // Waits for the new icon by name. The old capricorn icon stays until the load ends, so a wait
  // for a non-empty icon would be over at once.
  ASSERT_TRUE(TickUntilReal([this] { return Icon() == "icon_pisces"; }));
  EXPECT_EQ(Label(), "29 P:February");
  EXPECT_FALSE(PopupOpen());

  // The same date again is sent again.
  popup = Tap();
  ASSERT_NE(popup, nullptr);
  Confirm(popup);
  // Unlike the grid fields, this one does not compare the choice with the value shown, so the
  // count rises from 1 to 2.
  EXPECT_EQ(Calls("update_profile"), before + 2);
}

TEST_F(SelectionValueComponents, TheCareerOffersTheLocalPlayersCareersAndARefusedOneLeavesTheShownOne) {
  // The server needs the career data to judge a request, such as the level that car_0003 asks for.
  MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());  // the careers
  auto jobs = std::make_shared<TextMap<ExpData>>();
  jobs->Set("car_0001", ExpData{});
  jobs->Set("car_0002", ExpData{});
  jobs->Set("car_0003", ExpData{});  // needs level 10
  // The popup takes its choices from the keys of this map, in the order they were set. That is why
  // car_0003 can be picked although the server will refuse it.
  PlayerData::LevelAndExp.Init(ExpData{}, jobs);
  Await(NetworkService::SyncServerTime());  // the client knows the world's time before it takes a record
  Make<P::Career>();
  ShowProfile(session.UserId);
  Fill(component);
  EXPECT_EQ(Label(), "T:car_0001") << "a new player's first career";

  P::SelectionPopup* popup = Tap();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->selectionPopupData->Values->begin()->second,
            (std::vector<std::string>{"car_0001", "car_0002", "car_0003"}));
  Pick(popup, "car_0003");
  // A career goes through a request of its own and not through update_profile, so that is the one
  // counted.
  const std::size_t before = Calls("activate_career");
  popup->OnConfirm();
  // A refusal ends in an alert, so the wait asks for both: the request has been made and a popup
  // is showing.
  ASSERT_TRUE(TickUntilReal([this, before] { return Calls("activate_career") > before && NavigatorState::IsPopupShowing(); }));
  EXPECT_FALSE(DismissAlerts().empty()) << "the request-failed message";
  EXPECT_EQ(Label(), "T:car_0001") << "the shown career stays";
  EXPECT_EQ(PlayerData::ActiveCareer(), "") << "no record taken";

  // Opened anew for the second choice instead of using the pointer from the refused attempt.
  popup = Tap();
  ASSERT_NE(popup, nullptr);
  Pick(popup, "car_0002");
  Confirm(popup);
  EXPECT_EQ(Label(), "T:car_0002");
  EXPECT_EQ(Icon(), "icon_car_0002");
  EXPECT_EQ(PlayerData::ActiveCareer(), "car_0002") << "the world's changed record is taken";
  const boost::json::object metadata =
      boost::json::parse(server.AdminGetAccount(session.UserId)->User.Metadata).as_object();
  // The career is stored at the top level of the metadata and not inside "profile", so it is read
  // from the account directly.
  EXPECT_EQ(metadata.at("career").as_string(), "car_0002");
}

}  // namespace
}  // namespace Lumaville::profile_test
