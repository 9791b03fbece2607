/*
 * Picks the id each look component shows, turns it into a sprite address or a pair of colours, and
 * puts the result on the component's images and texts. The ids pass through ChooseLookId, which
 * keeps them in TargetProfileData::EditorComponents, the map these components share. The picture
 * components release what they hold, start a pinned load, wait for it, and check through a Ref
 * that they still exist before they touch an image. The header colours come straight from the
 * colour data and need no wait. RegisterLookComponents gives the screen one builder per component.
 */
#include "social/profile/profile_look.hpp"

#include <utility>

#include "base/format.hpp"
#include "content/in_game_color_const.hpp"
#include "core/extensions.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"

namespace Lumaville::Profile {

namespace {

using InGameColor::ColorConstExtension;
using InGameColor::InGameColorConst;

std::string MemberName(ProfileComponentValue value) { return std::string(ProfileComponentName(value)); }

// A load that ends without a sprite leaves the image enabled with an empty sprite name. The image
// is given a name and not the pin, so the component itself keeps the pin while the picture is
// shown.
void ShowSprite(lv::engine::ui::Image* image, const SpritePin::Result& sprite) {
  if (image == nullptr) return;
  image->SetSprite(sprite ? sprite->name() : std::string());
  image->SetEnabled(true);
}

// The image lets go of the sprite before the pin is disposed, so it does not go on naming a sprite
// that is no longer held. The reset makes a second call do nothing. Without a pin the image is
// left as it is.
void ReleasePin(std::optional<SpritePin>& pin, lv::engine::ui::Image* image) {
  if (!pin) return;
  if (image != nullptr) image->SetSprite("");
  pin->Dispose();
  pin.reset();
}

// The first header colour of the colour data; "" without any.
std::string FirstProfileColorId() {
  const auto& colors = InGameColorConst::ProfileColors();
  return colors.empty() ? std::string() : colors.begin()->first;
}

// The header colour of the id; none (with a log line) for an id the colour data lacks.
const InGameColor::ProfileColor* FindProfileColor(const std::string& id, const char* part) {
  // The result points into the colour data and is not a copy. `part` is worded as a plural because
  // it goes into the middle of the log sentence, as in "the header bars keep their colours".
  const InGameColor::ProfileColor* color = InGameColorConst::ProfileColors().Find(id);
  if (color == nullptr) {
    lv::engine::Debug::LogWarning(std::string("The profile colour \"") + id + "\" is not in the colour data; the " +
                                  part + " keep their colours");
  }
  return color;
}

}  // namespace

// The first call for a value settles its id: with no entry, an empty stored id and the fallback
// "efa00000__", it writes "efa00000__" into the map and returns it. Later calls return that entry
// even if the stored profile has changed since, until something replaces or removes the entry.
std::string ChooseLookId(ProfileComponentValue value, const std::string& stored, std::string_view fallback) {
  auto entry = TargetProfileData::EditorComponents.find(value);
  // An entry wins by being there, so an id that is empty in the map is returned as it is and the
  // fallback is not tried.
  if (entry != TargetProfileData::EditorComponents.end()) return entry->second;
  std::string id = stored.empty() ? std::string(fallback) : stored;
  TargetProfileData::EditorComponents[value] = id;
  return id;
}

// ---- BgAvatar

std::string BgAvatar::GetBackgroundAvatarId() {
  return ChooseLookId(ProfileComponentValue::BackgroundAvatar, TargetProfileData::Metadata.Profile.AvatarBackground,
                      DefaultBackgroundAvatar);
}

lv::engine::Task<void> BgAvatar::SetValueAsync() {
  const std::string id = GetBackgroundAvatarId();
  // The old pin has to be released before the next line assigns a new one, since ClearImage works
  // on whatever pinAsset holds at that moment.
  ClearImage();
  // With the default id the address begins "Profile[eba00000__", followed by the component value's
  // name and the closing bracket.
  pinAsset = SpritePin::LoadAssetAsync(lv::Format("Profile[{0}{1}]", id, MemberName(ProfileComponent())));
  // The coroutine waits on its own copy, because ClearImage can reset the member while the load is
  // still running.
  const SpritePin pin = *pinAsset;
  // Taken before the wait and tested after it: the component may be destroyed meanwhile, and
  // `image` is a member that could then no longer be read.
  const lv::engine::Ref<BgAvatar> self(this);
  const SpritePin::Result sprite = co_await pin.GetResultOrDefaultAsync();
  if (self.Get()) ShowSprite(image.Get(), sprite);
}

void BgAvatar::ClearImage() { ReleasePin(pinAsset, image.Get()); }

// ---- the frames

lv::engine::Task<void> BaseFrameImage::SetValueAsync() { co_await ShowFrameImage(FrameId()); }

// Shows either the built-in frame or a loaded one. ClearImage first turns off whichever was on,
// then one branch turns its own image on. The id is taken by value so that the coroutine owns it
// across the wait.
lv::engine::Task<void> BaseFrameImage::ShowFrameImage(std::string id) {
  ClearImage();
  // For the avatar frame, "efa00000__" equals DefaultId, so the built-in image is enabled and the
  // coroutine ends before an address is made. No pin is held afterwards.
  if (id == DefaultId()) {
    if (lv::engine::ui::Image* frame = defaultFrameImage.Get()) frame->SetEnabled(true);
    co_return;
  }
  pinAsset = SpritePin::LoadAssetAsync(Address(id));
  const SpritePin pin = *pinAsset;
  const lv::engine::Ref<BaseFrameImage> self(this);
  const SpritePin::Result sprite = co_await pin.GetResultOrDefaultAsync();
  if (self.Get()) ShowSprite(image.Get(), sprite);
}

void BaseFrameImage::ClearImage() {
  if (lv::engine::ui::Image* frame = defaultFrameImage.Get()) frame->SetEnabled(false);
  // The loaded image is switched off only when a pin is held, which relies on it being disabled
  // from the start, as BuildFrame leaves it.
  if (pinAsset) {
    if (lv::engine::ui::Image* shown = image.Get()) shown->SetEnabled(false);
    ReleasePin(pinAsset, image.Get());
  }
}

std::string FrameAvatar::GetFrameAvatarId() {
  return ChooseLookId(ProfileComponentValue::FrameAvatar, TargetProfileData::Metadata.Profile.FrameAvatar,
                      DefaultFrameAvatar);
}

// The value's name stands twice in the path, once as the folder and once as the end of the file
// name after the id. FrameLevel uses the bracketed form instead, so the two frames cannot share
// one Address.
std::string FrameAvatar::Address(const std::string& id) const {
  const std::string member = MemberName(ProfileComponent());
  return lv::Format("{0}/{1}{2}.png", member, id, member);
}

std::string FrameLevel::GetFrameLevelId() {
  return ChooseLookId(ProfileComponentValue::FrameLevel, TargetProfileData::Metadata.Profile.FrameLevel,
                      DefaultFrameLevel);
}

std::string FrameLevel::Address(const std::string& id) const {
  return lv::Format("Profile[{0}{1}]", id, MemberName(ProfileComponent()));
}

// ---- BgProfile

lv::engine::Task<void> BgProfile::InitializeAsync() {
  pinAssetsGroup = {};
  co_return;
}

std::string BgProfile::GetBackgroundProfileId() {
  return ChooseLookId(ProfileComponentValue::BackgroundProfile, TargetProfileData::Metadata.Profile.Background,
                      DefaultBgProfile);
}

// Loads the front layer, then the back layer, then applies the skin colours, and last tells the
// dependent components. The back layer is not requested until the front one has finished.
lv::engine::Task<void> BgProfile::SetValueAsync() {
  const std::string id = GetBackgroundProfileId();
  // An id that is already shown is not loaded again. currentBgId is written after both layers are
  // done, so during a load it still names the earlier background.
  if (currentBgId && !currentBgId->empty() && *currentBgId == id) co_return;
  ClearImage();
  const lv::engine::Ref<BgProfile> self(this);
  co_await ShowProfileImage(frontBgImage, FrontImageFormat, id);
  // Each wait may outlast the component, so the check is repeated before members are used again.
  if (!self.Get()) co_return;
  co_await ShowProfileImage(backBgImage, BackImageFormat, id);
  if (!self.Get()) co_return;
  SetSkinColors(id);
  // Has to be worked out before currentBgId is overwritten. The first background shown is not a
  // change: with no currentBgId, "ebf00000__" is displayed and noted without a refresh, and a
  // different id after that makes `changed` true and passes on the eight values of
  // updateComponents.
  const bool changed = currentBgId && !currentBgId->empty();
  currentBgId = id;
  if (changed && updateComponentValues) {
    updateComponentValues(std::vector<ProfileComponentValue>(updateComponents.begin(), updateComponents.end()));
  }
}

// All three arguments are taken by value because the coroutine still needs `target` after the
// wait, when the caller's variables may be gone.
lv::engine::Task<void> BgProfile::ShowProfileImage(lv::engine::Ref<lv::engine::ui::Image> target, std::string format,
                                                   std::string id) {
  // For "ebf00000__" the file name is "ebf00000__f_backgroundprofile.png" in front and
  // "ebf00000__b_backgroundprofile.png" behind, both in the folder named after the component
  // value.
  const std::string address = lv::Format(format, MemberName(ProfileComponent()), id);
  std::optional<SpritePin> pin;
  pinAssetsGroup.LoadSingleAssetAsync(address, pin);
  // The pin is looked up in the group by its address. If the group has none, the layer stays
  // disabled and without a sprite, as ClearImage left it.
  const SpritePin* held = pinAssetsGroup.GetOrDefault(address);
  if (held == nullptr) co_return;
  // A copy again, since ClearImage can dispose the group during the wait.
  const SpritePin loading = *held;
  const lv::engine::Ref<BgProfile> self(this);
  const SpritePin::Result sprite = co_await loading.GetResultOrDefaultAsync();
  if (self.Get()) ShowSprite(target.Get(), sprite);
}

void BgProfile::SetSkinColors(const std::string& id) {
  const InGameColor::ProfileSkinColorData* skin = InGameColorConst::ProfileSkinColorDatas().Find(id);
  // Returning before either image is touched keeps the two colours a matching pair: both come from
  // one skin or both stay.
  if (skin == nullptr) {
    lv::engine::Debug::LogWarning("The profile background \"" + id +
                                  "\" has no skin in the colour data; the frames keep their colours");
    return;
  }
  if (lv::engine::ui::Image* frame = frameInfoImage.Get()) {
    frame->SetColor(ColorConstExtension::ToColor(skin->infoFrame));
    frame->SetEnabled(true);
  }
  if (lv::engine::ui::Image* panel = introductionBgImage.Get()) {
    panel->SetColor(ColorConstExtension::ToColor(skin->introductionBg));
    panel->SetEnabled(true);
  }
}

// Both layers drop their sprites before the group that pins them is disposed. The two skin images
// are not touched, so their colours stay until SetSkinColors finds another skin.
void BgProfile::ClearImage() {
  for (lv::engine::ui::Image* layer : {frontBgImage.Get(), backBgImage.Get()}) {
    if (layer == nullptr) continue;
    layer->SetEnabled(false);
    layer->SetSprite("");
  }
  pinAssetsGroup.Dispose();
}

// ---- the header colours

std::string HeaderBarColor::GetHeaderColorId() {
  return ChooseLookId(ProfileComponentValue::HeaderBarColor, TargetProfileData::Metadata.Profile.HeaderBarColor,
                      FirstProfileColorId());
}

// Runs to its end without a wait, so the pointer into the colour data is used at once and not
// kept. One record supplies both colours, color01 for the bar01 list and color02 for bar02.
lv::engine::Task<void> HeaderBarColor::SetValueAsync() {
  const InGameColor::ProfileColor* color = FindProfileColor(GetHeaderColorId(), "header bars");
  if (color == nullptr) co_return;
  const auto paint = [](const std::vector<lv::engine::Ref<lv::engine::ui::Graphic>>& bars, const std::string& code) {
    for (const auto& ref : bars) {
      if (lv::engine::ui::Graphic* bar = ref.Get()) {
        bar->SetColor(ColorConstExtension::ToColor(code));
        bar->SetEnabled(true);
      }
    }
  };
  paint(bar01, color->color01);
  paint(bar02, color->color02);
}

std::string HeaderFontColor::GetHeaderColorId() {
  return ChooseLookId(ProfileComponentValue::HeaderFontColor, TargetProfileData::Metadata.Profile.HeaderBarFontColor,
                      FirstProfileColorId());
}

// The texts have their own id, apart from the bars' one, so fontColor may come from a different
// record than the colours of the bars behind them.
lv::engine::Task<void> HeaderFontColor::SetValueAsync() {
  const InGameColor::ProfileColor* color = FindProfileColor(GetHeaderColorId(), "header texts");
  if (color == nullptr) co_return;
  for (const auto& ref : texts) {
    if (lv::engine::ui::Text* label = ref.Get()) {
      label->SetColor(ColorConstExtension::ToColor(color->fontColor));
      label->SetEnabled(true);
    }
  }
}

// ---- the screen's parts

namespace {


// T has to derive from BaseFrameImage, whose two image references are filled here.
template <class T>
T* BuildFrame(const char* name, lv::engine::Transform* panel) {
  lv::engine::GameObject* object = CreateUiPart(name, panel, 320, 320);
  T* frame = object->AddComponent<T>();
  frame->defaultFrameImage = CreateUiPart("DefaultFrame", object->transform(), 320, 320)->AddComponent<lv::engine::ui::Image>();
  frame->image = CreateUiPart("Frame", object->transform(), 320, 320)->AddComponent<lv::engine::ui::Image>();
  // Starts disabled because ClearImage leaves this image alone while no pin is held; with the
  // default id it would otherwise stay on over the built-in frame.
  frame->image->SetEnabled(false);
  return frame;
}

}  // namespace

// Each builder makes its objects below `panel`, wires the component's references and returns the
// component. The second transform is not used by these builders.
void RegisterLookComponents() {
  using Pass = UserProfileScene::Pass;
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("BgProfile", panel, 1080, 1920);
    auto* background = object->AddComponent<BgProfile>();
    background->backBgImage = CreateUiPart("Back", object->transform(), 1080, 1920)->AddComponent<lv::engine::ui::Image>();
    background->frontBgImage = CreateUiPart("Front", object->transform(), 1080, 1920)->AddComponent<lv::engine::ui::Image>();
    // BgProfile loads no sprite for this image or the next one; SetSkinColors gives them their
    // colour.
    background->frameInfoImage = CreateUiPart("InfoFrame", object->transform(), 1000, 600)->AddComponent<lv::engine::ui::Image>();
    background->introductionBgImage =
        CreateUiPart("IntroductionBg", object->transform(), 1000, 200)->AddComponent<lv::engine::ui::Image>();
    return background;
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("BgAvatar", panel, 320, 320);
    auto* background = object->AddComponent<BgAvatar>();
    background->image = object->AddComponent<lv::engine::ui::Image>();
    return background;
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildFrame<FrameAvatar>("FrameAvatar", panel);
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildFrame<FrameLevel>("FrameLevel", panel);
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("HeaderBarColor", panel, 1080, 96);
    auto* header = object->AddComponent<HeaderBarColor>();
    // The bars are kept as lists, so one colour can paint several graphics; here each list gets a
    // single image.
    header->bar01.emplace_back(CreateUiPart("Bar01", object->transform(), 1080, 48)->AddComponent<lv::engine::ui::Image>());
    header->bar02.emplace_back(CreateUiPart("Bar02", object->transform(), 1080, 48)->AddComponent<lv::engine::ui::Image>());
    return header;
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("HeaderFontColor", panel, 1080, 48);
    auto* header = object->AddComponent<HeaderFontColor>();
    header->texts.emplace_back(CreateUiPart("Title", object->transform(), 600, 48)->AddComponent<lv::engine::ui::Text>());
    return header;
  });
}

}  // namespace Lumaville::Profile
