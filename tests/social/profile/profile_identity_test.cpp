// The name, gender, popularity badge and self-introduction of a profile against the embedded world
// with two accounts: the badge's key as one table; the name's colour of a game master; the gender
// text and icon; an introduction edit on the own profile censored, sent and shown as stored, an
// unchanged one sent nowhere, and none editable on another player's profile.
#include "social/profile/profile_identity.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "content/in_game_color_const.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "profile_content_fixture.hpp"
#include "social/chat/profanity_checker.hpp"
#include "support/game/test_texts.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;

// Checks the identity parts one at a time: each is made under a bare root, given its text, image
// or input field by hand, and filled from the profile being shown. SetUp adds marked texts and the
// character profile data to the base fixture's world. A test then picks a profile with
// ShowProfile, or writes TargetProfileData::Metadata directly, and reads the outcome from the
// widgets, the stored account or the request log. Texts, colours and word lists are shared state,
// so TearDown resets them before the base fixture goes.
class ProfileIdentity : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    // The mark tells a looked-up text from a bare key: "male" comes back as "T:male", so a label
    // that merely showed its key would fail.
    lv::test::UseTexts(lv::test::MarkedTexts({"male", "female"}, "T:"));
    ASSERT_TRUE(Await(GameDatabase::Instance().CharacterProfileDataContainer().InitAsync()));
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
  }
  void TearDown() override {
    // When an assertion in SetUp fails, gtest skips the test body but still runs TearDown, and
    // root may then be null.
    if (root) lv::engine::Object::DestroyImmediate(root);
    ProfanityChecker::ResetForTests();
    lv::test::ResetTexts();
    InGameColor::InGameColorConst::ResetForTests();
    ProfileContentFixture::TearDown();
  }
  // Hangs the new object under root, so the returned pointer is borrowed and must not be used
  // after TearDown. The RectTransform goes on first, which makes the object a widget before T is
  // added.
  template <class T>
  T* Make(const char* name) {
    auto* object = lv::engine::GameObject::Create(name, root->transform());
    object->AddComponent<lv::engine::RectTransform>();
    return object->AddComponent<T>();
  }

  lv::engine::GameObject* root = nullptr;
};

TEST_F(ProfileIdentity, TheBadgesKeyOfEachKindOfPlayer) {
  struct Case {
    const char* name;
    bool gameMaster;
    bool customerService;
    const char* pop;
    float points;
    const char* key;
  };
  // The rows follow the order of precedence: the game master flag beats both a chosen badge and
  // 5000 points, and a chosen badge beats the points. Zero already counts as the first step while
  // -1 falls below it, and the key for -1 has a different form from the step keys.
  const std::vector<Case> cases = {
      {"game master, whatever the points", true, false, "icon_pop_chosen", 5000, "icon_pop_gm"},
      {"customer service", false, true, "", 0, "icon_pop_cs"},
      {"a chosen badge as stored", false, false, "pop_custom", 5000, "pop_custom"},
      {"the first step", false, false, "", 0, "icon_pop_icon_00"},
      {"between steps", false, false, "", 499.5f, "icon_pop_icon_01"},
      {"the last step", false, false, "", 2000, "icon_pop_icon_03"},
      {"below the first step", false, false, "", -1, "icon_pop_00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh metadata for each row, so a flag or badge set by an earlier row cannot decide a later
    // one.
    TargetProfileData::Metadata = ::Lumaville::Metadata();
    TargetProfileData::Metadata.IsGameMaster = c.gameMaster;
    TargetProfileData::Metadata.IsCustomerService = c.customerService;
    TargetProfileData::Metadata.Profile.Pop = c.pop;
    TargetProfileData::Metadata.Profile.PopularPoint = c.points;
    EXPECT_EQ(P::Popular::GetPopImageKey(), c.key);
  }
}

TEST_F(ProfileIdentity, AnotherPlayersNameGenderAndBadgeShowWhatTheirAccountHolds) {
  const gs::Session anna = Other("anna");
  SetMetadataMember(anna.UserId, "isGameMaster", true);
  // This replaces the whole avatar member, leaving only the gender in it. The value 1 has to come
  // out as the male text and icon below.
  SetMetadataMember(anna.UserId, "avatar", boost::json::object{{"info", boost::json::object{{"gender", 1}}}});
  InGameColor::InGameColorData colors;
  // The two colours differ only in red, 0.25 against 0.5, so the name's colour shows which entry
  // was picked.
  colors.nameColor.GameMaster = lv::engine::Color{0.25f, 0, 0, 1};
  colors.nameColor.Other = lv::engine::Color{0.5f, 0, 0, 1};
  InGameColor::InGameColorConst::SetInGameColorData(colors);
  ShowProfile(anna.UserId);

  auto* name = Make<P::PlayerName>("PlayerName");
  name->text = Make<lv::engine::ui::Text>("Name");
  name->image = Make<lv::engine::ui::Image>("Frame");
  // Switched off beforehand, so finding it enabled later proves that Fill turned it on.
  name->image->SetEnabled(false);
  Fill(name);
  EXPECT_EQ(name->text->text(), TargetProfileData::Username());
  EXPECT_EQ(name->text->color(), (lv::engine::Color{0.25f, 0, 0, 1})) << "the game master's colour";
  EXPECT_TRUE(name->image->enabled());

  auto* gender = Make<P::Gender>("Gender");
  gender->text = Make<lv::engine::ui::Text>("Label");
  gender->image = Make<lv::engine::ui::Image>("Icon");
  Fill(gender);
  EXPECT_EQ(gender->text->text(), "T:male");
  EXPECT_EQ(gender->image->sprite(), "icon_gender_male");
  EXPECT_TRUE(gender->image->enabled());

  auto* badge = Make<P::Popular>("Popular");
  badge->image = Make<lv::engine::ui::Image>("Badge");
  Fill(badge);
  EXPECT_EQ(badge->image->sprite(), "icon_pop_gm");
  EXPECT_TRUE(badge->image->enabled());

  // Only the shown copy changes here; the account still says game master. The second Fill must
  // therefore take the colour from TargetProfileData, and must replace the one set before.
  TargetProfileData::Metadata.IsGameMaster = false;
  Fill(name);
  EXPECT_EQ(name->text->color(), (lv::engine::Color{0.5f, 0, 0, 1})) << "another player's colour";
}

TEST_F(ProfileIdentity, AChosenBadgeIsStoredShownAndWornByTheLocalCharacter) {
  ShowProfile(session.UserId);
  auto* badge = Make<P::Popular>("Popular");
  badge->image = Make<lv::engine::ui::Image>("Badge");
  Fill(badge);
  EXPECT_EQ(badge->image->sprite(), "icon_pop_icon_00") << "the first step, no badge chosen";
  // The local account is no game master, as the first-step badge above shows, so this key counts
  // purely as a stored choice. The image has to change without another Fill.
  auto choose = badge->OnSelectPopular("icon_pop_gm");
  ASSERT_TRUE(Completed(choose));
  choose.GetResult();
  EXPECT_EQ(StoredProfile(session.UserId).at("pop").as_string(), "icon_pop_gm");
  EXPECT_EQ(badge->image->sprite(), "icon_pop_gm") << "the stored choice as it is";
  EXPECT_EQ(PlayerSocial::Popular().CurrentPopSpriteName, "icon_pop_gm") << "the local character's badge";
}

TEST_F(ProfileIdentity, TheOwnIntroductionIsCensoredSentAndShownAsStoredAndAnotherCannotBeEdited) {
  ProfanityChecker::Initialize();  // the shipped word lists
  ShowProfile(session.UserId);
  auto* intro = Make<P::SelfIntroduction>("SelfIntroduction");
  intro->introductionTextInput = intro->gameObject()->AddComponent<lv::engine::ui::InputField>();
  Fill(intro);
  EXPECT_TRUE(intro->introductionTextInput->interactable());
  EXPECT_EQ(intro->introductionTextInput->text(), "");

  // Later checks compare against this count, so requests made while the profile was opened do not
  // matter.
  const std::size_t before = Calls("update_profile");
  intro->introductionTextInput->onEndEdit.Invoke("");
  // A request that should not happen cannot be waited for, so a few ticks give a wrong one time to
  // appear in the log.
  Ticks(3);
  EXPECT_EQ(Calls("update_profile"), before) << "nothing changed";

  intro->introductionTextInput->onEndEdit.Invoke("hello damn world");
  // No tick lies between the edit and this check, so the censoring has to happen inside the
  // handler. The four letters of "damn" become four asterisks.
  EXPECT_EQ(intro->introductionTextInput->text(), "hello **** world") << "censored before it shows";
  // A logged request alone does not mean the edit is finished, so the wait also needs the overlay
  // to be gone before the stored and shown values are compared.
  ASSERT_TRUE(TickUntilReal([this, before] { return Calls("update_profile") > before && !NavigatorState::IsAlphaOverlayShown(); }));
  Ticks(3);
  EXPECT_EQ(StoredProfile(session.UserId).at("description").as_string(), "hello **** world");
  EXPECT_EQ(intro->introductionTextInput->text(), "hello **** world");
  EXPECT_EQ(intro->tmpText, "") << "kept until the value is shown again";

  const gs::Session anna = Other("anna");
  SetMetadataMember(anna.UserId, "profile", boost::json::object{{"description", "hi from anna"}});
  ShowProfile(anna.UserId);
  // A new component with its own field, so the locked state comes from filling it on anna's
  // profile and not from the earlier edit.
  auto* other = Make<P::SelfIntroduction>("Other");
  other->introductionTextInput = other->gameObject()->AddComponent<lv::engine::ui::InputField>();
  Fill(other);
  EXPECT_FALSE(other->introductionTextInput->interactable());
  EXPECT_EQ(other->introductionTextInput->text(), "hi from anna");
}

}  // namespace
}  // namespace Lumaville::profile_test
