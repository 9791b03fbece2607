// The profile's look over the world's content: the defaults of a profile without choices (the
// built-in frames, the default backgrounds, the first header colour), the editor's previews shown
// instead of the stored choices, the background reloaded and the skinned buttons refreshed only on
// a change, and an id the colour data lacks keeping the colours shown with a log line.
#include "social/profile/profile_look.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/in_game_color_const.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "profile_content_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville::profile_test {
namespace {

namespace P = Profile;
using Profile::ProfileComponentValue;
using InGameColor::ColorConstExtension;

// Fills the frames, backgrounds and header colours of the own profile and compares sprites,
// colours and enabled flags with the ids that should be in effect. SetUp downloads the content,
// initialises the colour data and shows the profile, in that order. Tests then choose a look by
// writing ids into TargetProfileData::EditorComponents, which Fill prefers to the stored metadata
// and also writes back to when nothing was chosen. Asset loads and refresh callbacks are counted
// to tell a real change from a repeated display.
class ProfileLook : public ProfileContentFixture {
 protected:
  void SetUp() override {
    ProfileContentFixture::SetUp();
    auto download = system->DownloadDependencies("g_Data");
    ASSERT_TRUE(Done(download));
    // The handle is only needed to see that the download succeeded, so it is given back at once.
    download.Release();
    Await(InGameColor::InGameColorConst::InitProfileColorData());
    root = lv::engine::GameObject::Create("UserProfile");
    root->AddComponent<lv::engine::RectTransform>();
    ShowProfile(session.UserId);
  }
  void TearDown() override {
    if (root) lv::engine::Object::DestroyImmediate(root);
    InGameColor::InGameColorConst::ResetForTests();
    ProfileContentFixture::TearDown();
  }
  template <class T>
  T* Make(const char* name) {
    auto* object = lv::engine::GameObject::Create(name, root->transform());
    object->AddComponent<lv::engine::RectTransform>();
    return object->AddComponent<T>();
  }
  // Both images start switched off, so whichever is on after a Fill was turned on by the frame
  // itself. A test can then tell the built-in frame from a loaded one.
  template <class T>
  T* MakeFrame(const char* name) {
    T* frame = Make<T>(name);
    frame->image = Make<lv::engine::ui::Image>("Frame");
    frame->image->SetEnabled(false);
    frame->defaultFrameImage = Make<lv::engine::ui::Image>("Default");
    frame->defaultFrameImage->SetEnabled(false);
    return frame;
  }
  // Wires the four images and a callback that records each refresh request. The callback holds
  // this fixture, so the background must not outlive it; TearDown destroys root, under which the
  // background hangs.
  P::BgProfile* MakeBackground() {
    auto* background = Make<P::BgProfile>("BgProfile");
    background->frontBgImage = Make<lv::engine::ui::Image>("Front");
    background->backBgImage = Make<lv::engine::ui::Image>("Back");
    background->frameInfoImage = Make<lv::engine::ui::Image>("Info");
    background->introductionBgImage = Make<lv::engine::ui::Image>("Intro");
    background->SetActionUpdateComponent([this](std::vector<ProfileComponentValue> values) { refreshes.push_back(values); },
                                         nullptr);
    return background;
  }
  // A running total that includes loads from SetUp, so compare two readings instead of expecting a
  // fixed number.
  std::size_t Loads() const { return system->Stats().assetLoads; }

  lv::engine::GameObject* root = nullptr;
  // One entry for each refresh callback, holding the components it named, so the size is the
  // number of refreshes.
  std::vector<std::vector<ProfileComponentValue>> refreshes;
};

TEST_F(ProfileLook, AProfileWithoutChoicesShowsTheDefaults) {
  auto* avatarFrame = MakeFrame<P::FrameAvatar>("FrameAvatar");
  auto* levelFrame = MakeFrame<P::FrameLevel>("FrameLevel");
  Fill(avatarFrame);
  Fill(levelFrame);
  // Both frame kinds are checked through their common base, since the default handling has to be
  // the same for each.
  for (P::BaseFrameImage* frame : std::vector<P::BaseFrameImage*>{avatarFrame, levelFrame}) {
    EXPECT_TRUE(frame->defaultFrameImage->enabled()) << "the built-in frame";
    EXPECT_FALSE(frame->image->enabled());
    EXPECT_EQ(frame->image->sprite(), "") << "nothing loaded";
  }

  auto* avatarBg = Make<P::BgAvatar>("BgAvatar");
  avatarBg->image = Make<lv::engine::ui::Image>("Image");
  Fill(avatarBg);
  // A sprite's name is the chosen id followed by the part's own suffix: "eba00000__" and
  // "BackgroundAvatar" here. The profile background has two suffixes, one starting with f_ for the
  // front and one with b_ for the back.
  EXPECT_EQ(avatarBg->image->sprite(), "eba00000__BackgroundAvatar");
  EXPECT_TRUE(avatarBg->image->enabled());

  // Capturing starts before the background is filled, because the line about its missing skin is
  // logged during that Fill.
  lv::test::LogCapture logs;
  auto* background = MakeBackground();
  Fill(background);
  EXPECT_EQ(background->frontBgImage->sprite(), "ebf00000__f_backgroundprofile");
  EXPECT_EQ(background->backBgImage->sprite(), "ebf00000__b_backgroundprofile");
  EXPECT_TRUE(logs.Contains("ebf00000__")) << "the default has no skin in the colour data";
  EXPECT_EQ(background->frameInfoImage->color(), lv::engine::Color::white()) << "kept";

  auto* bars = Make<P::HeaderBarColor>("HeaderBarColor");
  bars->bar01.emplace_back(Make<lv::engine::ui::Image>("Bar01"));
  bars->bar02.emplace_back(Make<lv::engine::ui::Image>("Bar02"));
  auto* texts = Make<P::HeaderFontColor>("HeaderFontColor");
  texts->texts.emplace_back(Make<lv::engine::ui::Text>("Title"));
  Fill(bars);
  Fill(texts);
  EXPECT_EQ(bars->bar01[0]->color(), ColorConstExtension::ToColor("#5FB8FF")) << "the first colour of the data";
  EXPECT_EQ(bars->bar02[0]->color(), ColorConstExtension::ToColor("#3A9BDC"));
  EXPECT_EQ(texts->texts[0]->color(), ColorConstExtension::ToColor("#FFFFFF"));

  using C = ProfileComponentValue;
  // The whole map is compared, so an extra entry fails as well as a missing one. The background's
  // id is noted even though the colour data has no skin for it.
  EXPECT_EQ(TargetProfileData::EditorComponents,
            (std::map<C, std::string>{{C::FrameAvatar, "efa00000__"},
                                      {C::BackgroundAvatar, "eba00000__"},
                                      {C::FrameLevel, "efl00000__"},
                                      {C::BackgroundProfile, "ebf00000__"},
                                      {C::HeaderFontColor, "color_default"},
                                      {C::HeaderBarColor, "color_default"}}))
      << "what is shown, noted for the editor";
}

TEST_F(ProfileLook, PreviewsShowInsteadOfTheStoredChoicesAndTheBackgroundReloadsOnlyOnAChange) {
  using C = ProfileComponentValue;
  // The stored and previewed ids differ, so the sprite's name reveals the source:
  // "efa00001__FrameAvatar" can only come from the preview.
  TargetProfileData::Metadata.Profile.FrameAvatar = "efa99999__";  // stored, but previewed over
  TargetProfileData::EditorComponents[C::FrameAvatar] = "efa00001__";
  TargetProfileData::EditorComponents[C::FrameLevel] = "efl00001__";
  // This id has no trailing underscores and is joined to the suffix as it stands, which gives
  // "skin_defaultf_backgroundprofile" below.
  TargetProfileData::EditorComponents[C::BackgroundProfile] = "skin_default";
  auto* avatarFrame = MakeFrame<P::FrameAvatar>("FrameAvatar");
  auto* levelFrame = MakeFrame<P::FrameLevel>("FrameLevel");
  Fill(avatarFrame);
  Fill(levelFrame);
  EXPECT_EQ(avatarFrame->image->sprite(), "efa00001__FrameAvatar");
  EXPECT_TRUE(avatarFrame->image->enabled());
  EXPECT_FALSE(avatarFrame->defaultFrameImage->enabled());
  EXPECT_EQ(levelFrame->image->sprite(), "efl00001__FrameLevel");

  auto* background = MakeBackground();
  Fill(background);
  EXPECT_EQ(background->frontBgImage->sprite(), "skin_defaultf_backgroundprofile");
  EXPECT_EQ(background->frameInfoImage->color(), ColorConstExtension::ToColor("#FFFFFF"));
  EXPECT_EQ(background->introductionBgImage->color(), ColorConstExtension::ToColor("#F4F4F4"));
  EXPECT_TRUE(refreshes.empty()) << "the first display refreshes nothing";

  // Read after the first display, so the next Fill with the same id must add nothing to it.
  const std::size_t loads = Loads();
  Fill(background);
  EXPECT_EQ(Loads(), loads) << "the same background is not loaded again";
  EXPECT_TRUE(refreshes.empty());

  // The first real change of background: new sprites, new skin colours and a single refresh are
  // all expected from one Fill.
  TargetProfileData::EditorComponents[C::BackgroundProfile] = "skin_sakura";
  Fill(background);
  EXPECT_EQ(background->frontBgImage->sprite(), "skin_sakuraf_backgroundprofile");
  EXPECT_EQ(background->backBgImage->sprite(), "skin_sakurab_backgroundprofile");
  EXPECT_EQ(background->frameInfoImage->color(), ColorConstExtension::ToColor("#FFE4EF"));
  // Three fills have run by now, yet only the one that changed a background already on display may
  // refresh the others.
  ASSERT_EQ(refreshes.size(), 1u);
  // Vectors compare in order, so both the set of components and their sequence are fixed here. The
  // frames and header colours are not in the list.
  EXPECT_EQ(refreshes[0], (std::vector<C>{C::Travel, C::Career, C::SexualOrientation, C::Status, C::FavoriteItems,
                                          C::TrophyItems, C::CloseFriends, C::DonateItems}));

  // Back to the default frame: the chosen one is put away.
  avatarFrame->ShowFrameImage("efa00000__").Forget();
  // Nothing is ticked after the forgotten task, so putting the frame away has to finish within the
  // call. The sprite is cleared too, not just hidden.
  EXPECT_FALSE(avatarFrame->image->enabled());
  EXPECT_EQ(avatarFrame->image->sprite(), "");
  EXPECT_TRUE(avatarFrame->defaultFrameImage->enabled());
}

TEST_F(ProfileLook, AHeaderColourTheDataLacksKeepsTheColoursShownWithALogLine) {
  // A colour other than the default is shown first. If the unknown id fell back to the default,
  // the bar would turn "#5FB8FF" instead of staying "#FFB23F", and the test would notice.
  TargetProfileData::EditorComponents[ProfileComponentValue::HeaderBarColor] = "color_sunset";
  auto* bars = Make<P::HeaderBarColor>("HeaderBarColor");
  bars->bar01.emplace_back(Make<lv::engine::ui::Image>("Bar01"));
  Fill(bars);
  const lv::engine::Color sunset = ColorConstExtension::ToColor("#FFB23F");
  EXPECT_EQ(bars->bar01[0]->color(), sunset);

  TargetProfileData::EditorComponents[ProfileComponentValue::HeaderBarColor] = "color_missing";
  // Started after the successful Fill, so the captured line must come from the unknown id.
  lv::test::LogCapture logs;
  Fill(bars);
  EXPECT_EQ(bars->bar01[0]->color(), sunset) << "kept";
  EXPECT_TRUE(logs.Contains("color_missing"));
}

}  // namespace
}  // namespace Lumaville::profile_test
