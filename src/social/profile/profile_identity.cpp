/*
 * Fills the name, gender, popularity badge and introduction of a user profile from the shared
 * TargetProfileData, and sends a newly chosen badge or edited introduction to UpdateProfile.
 * SetValueAsync shows the current data in each component, while InitializeAsync hooks up input for
 * the two that can be changed. Those changes run as overlay tasks. The component can be destroyed
 * while a coroutine waits, so the coroutines hold a Ref to it and test that before touching
 * members again. RegisterIdentityComponents builds the objects and fills the references that the
 * methods read.
 */
#include "social/profile/profile_identity.hpp"

#include <memory>
#include <utility>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "social/chat/profanity_checker.hpp"
#include "content/pin_asset.hpp"
#include "engine/ui/button.hpp"
#include "social/profile/popular_selection.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/relationship_actions.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/update_profile.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville::Profile {

// ---- PlayerName

lv::engine::Color PlayerName::GetNameTextColor() {
  using InGameColor::InGameColorConst;
  // The game master flag is tested first, so a profile with both flags gets the game master's
  // colour. GetPopImageKey uses the same order, which keeps name and badge in agreement.
  if (TargetProfileData::Metadata.IsGameMaster) return InGameColorConst::GmName();
  if (TargetProfileData::Metadata.IsCustomerService) return InGameColorConst::CsName();
  return InGameColorConst::OtherName();
}

lv::engine::Task<void> PlayerName::SetValueAsync() {
  if (lv::engine::ui::Text* label = text.Get()) {
    label->SetText(TargetProfileData::Username());
    label->SetColor(GetNameTextColor());
  }
  if (lv::engine::ui::Image* frame = image.Get()) frame->SetEnabled(true);
  co_return;
}

// ---- Gender

lv::engine::Task<void> Gender::SetValueAsync() {
  const std::shared_ptr<AvatarData>& avatar = TargetProfileData::Metadata.AvatarData;
  // Without avatar data the gender falls back to `all`, so a label and an icon are still
  // requested.
  const ::Lumaville::Gender gender = avatar ? avatar->info.gender : ::Lumaville::Gender::all;
  // The same string is the localization key and the {0} of the icon name: "all" would give
  // "icon_gender_all".
  const std::string name = lv::EnumToString(gender);
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(LocalizationSystem::GetText(name, true));
  co_await SetGenderImage(name);
}

// The string is taken by value because a coroutine keeps its own copy of such a parameter; a
// reference could dangle once the load suspends.
lv::engine::Task<void> Gender::SetGenderImage(std::string gender) {
  const lv::engine::Ref<Gender> self(this);
  const SpriteLoader::Sprite sprite = co_await SpriteLoader::LoadUIIconAndMainSpriteAsync(lv::Format(IconGenderPathFormat, gender));
  if (!self.Get()) co_return;
  if (lv::engine::ui::Image* icon = image.Get()) {
    // A failed load sets an empty sprite name, so the icon of a previously shown gender does not
    // linger.
    icon->SetSprite(sprite ? sprite->name() : std::string());
    icon->SetEnabled(true);
  }
}

void Gender::Dispose() {
  if (lv::engine::ui::Image* icon = image.Get()) icon->SetSprite("");
}

// ---- Popular

std::string Popular::GetPopKey() {
  const PlayerProfileInfo& profile = TargetProfileData::Metadata.Profile;
  // A stored badge is already a full sprite key and is returned unchanged. Only an id looked up
  // from the popularity points gets the prefix: id "03" becomes "icon_03".
  if (!profile.Pop.empty()) return profile.Pop;
  const std::string id =
      ProfileTown::Database().CharacterProfileDataContainer().GetCurrentPopularId(profile.PopularPoint);
  return id.empty() ? std::string() : lv::Format(PopularImageFormat, id);
}

std::string Popular::GetPopImageKey() {
  if (TargetProfileData::Metadata.IsGameMaster) return std::string(::Lumaville::Popular::GameMasterPopSpriteName);
  if (TargetProfileData::Metadata.IsCustomerService) return std::string(::Lumaville::Popular::CustomerServicePopSpriteName);
  const std::string key = GetPopKey();
  // The placeholder is applied here and not in GetPopKey, so that ShowPopup can still tell "no
  // badge" (an empty key) from a real one.
  return key.empty() ? std::string("icon_pop_00") : key;
}

lv::engine::Task<void> Popular::InitializeAsync() {
  // Only the own profile chooses its badge, and not over the friend suggestion.
  if (!TargetProfileData::IsSelf() || IsOpenedFromFriendSuggestion()) co_return;
  const lv::engine::Ref<Popular> self(this);
  std::shared_ptr<Loader> loader = co_await Loader::LoadLocationAsync(PopularSelectionKey);
  if (!self.Get()) co_return;
  // This pointer doubles as the permission to choose: it stays null on profiles where
  // InitializeAsync returned early, and OnInteract and ShowPopup then do nothing. It is stored
  // only after the check that the component still exists.
  instantiateAsset = std::move(loader);
  if (lv::engine::ui::Button* widget = button.Get()) {
    widget->onClick.AddListener([self] {
      if (Popular* badge = self.Get()) badge->OnInteract();
    });
  }
}

void Popular::OnInteract() {
  if (!instantiateAsset) return;
  BaseProfileComponent::OnInteract();
  const lv::engine::Ref<Popular> self(this);
  // The lambda is no coroutine itself; it hands back the task of ShowPopup, so the running task
  // does not depend on the lambda's captures.
  ProfileTown::Overlays().ExecuteWithClearOverlayVoid([self]() -> lv::engine::Task<void> {
    if (Popular* badge = self.Get()) return badge->ShowPopup();
    return lv::engine::CompletedTask();
  });
}

lv::engine::Task<void> Popular::ShowPopup() {
  // A popup that is already stored blocks a second one.
  if (!instantiateAsset || !instantiateAsset->IsValid() || popularSelection) co_return;
  if (setOverlayPopup) setOverlayPopup(true);
  const lv::engine::Ref<Popular> self(this);
  // The local shared_ptr keeps the loader alive during the wait, even if Dispose resets the member
  // meanwhile.
  std::shared_ptr<Loader> loader = instantiateAsset;
  PopularSelection* popup = co_await loader->InstantiateAsync(popupContainer.Get());
  if (!self.Get()) co_return;
  if (popup == nullptr) {
    // Takes back the setOverlayPopup(true) made above, which would otherwise stay set with no
    // popup on screen.
    ClearInstance();
    co_return;
  }
  popularSelection = popup;
  std::function<void(std::string)> onSelect = [self](std::string id) {
    if (!self) return;
    ProfileTown::Overlays().ExecuteWithClearOverlayVoid([self, id]() -> lv::engine::Task<void> {
      if (Popular* badge = self.Get()) return badge->OnSelectPopular(id);
      return lv::engine::CompletedTask();
    });
  };
  std::function<void()> onCancel = [self] {
    if (Popular* badge = self.Get()) badge->ClearInstance();
  };
  // The popup receives the player's own key, not GetPopImageKey, so a game master's fixed sprite
  // or the placeholder is never passed as the current choice.
  co_await popup->Initialize(GetPopKey(), onSelect, onCancel);
}

// Closes the popup but keeps the loader, so the next tap can open it again; Dispose drops the
// loader too. It also works when no popup was stored, as after a failed instantiation.
void Popular::ClearInstance() {
  if (setOverlayPopup) setOverlayPopup(false);
  if (PopularSelection* popup = popularSelection.Get()) popup->Dispose();
  popularSelection = nullptr;
  if (instantiateAsset) instantiateAsset->ReleaseInstances();
}

void Popular::Dispose() {
  if (setOverlayPopup) setOverlayPopup(false);
  if (PopularSelection* popup = popularSelection.Get()) popup->Dispose();
  popularSelection = nullptr;
  if (instantiateAsset) instantiateAsset->Dispose();
  instantiateAsset.reset();
}

lv::engine::Task<void> Popular::SetValueAsync() { co_await SetPopImage(); }

lv::engine::Task<void> Popular::SetPopImage() {
  const lv::engine::Ref<Popular> self(this);
  const SpriteFromAtlasLoader::Sprite sprite = co_await SpriteLoader::SpriteAtlasManager().LoadSpriteByAtlasGroupAsync(
      SpriteAtlasGroup::Profile, GetPopImageKey(), SpriteFromAtlasLoader::LoadSpriteType::Panel);
  if (!self.Get()) co_return;
  if (lv::engine::ui::Image* icon = image.Get()) {
    icon->SetSprite(sprite ? sprite->name() : std::string());
    icon->SetEnabled(true);
  }
}

lv::engine::Task<void> Popular::OnSelectPopular(std::string id) {
  // The popup closes before the save is awaited. `id` is this coroutine's own copy, so disposing
  // the popup that supplied it does no harm.
  ClearInstance();
  const lv::engine::Ref<Popular> self(this);
  const bool saved = co_await UpdateProfile::UpdatePopular(id);
  (void)saved;  // a refused choice shows the badge stored before
  if (!self.Get()) co_return;
  // Nothing after this wait uses a member, so `self` needs no further test.
  co_await SetPopImage();
  // The local player's badge in the world follows (the world listens to the player's pop sprite).
  PlayerSocial::Popular().RefreshPopSpriteName();
}

// ---- SelfIntroduction

lv::engine::Task<void> SelfIntroduction::InitializeAsync() {
  lv::engine::ui::InputField* input = introductionTextInput.Get();
  if (input == nullptr) co_return;
  const lv::engine::Ref<SelfIntroduction> self(this);
  input->onSelect.AddListener([self](const std::string&) {
    if (SelfIntroduction* component = self.Get()) component->OnInteract();
  });
  input->onEndEdit.AddListener([self](const std::string& edited) {
    if (SelfIntroduction* component = self.Get()) component->OnEndEditIntroduction(edited);
  });
  // Both listeners are added on any profile; this line is what limits editing to the player's own.
  input->SetInteractable(TargetProfileData::IsSelf());
}

lv::engine::Task<void> SelfIntroduction::SetValueAsync() {
  tmpText = TargetProfileData::Metadata.Profile.Description;
  SetIntroductionText(tmpText);
  co_return;
}

void SelfIntroduction::OnEndEditIntroduction(const std::string& text) {
  OnInteract();
  // tmpText holds the description as SetValueAsync loaded it, so leaving a freshly loaded field
  // untouched starts no save.
  if (text == tmpText) return;
  const std::string censored = ProfanityChecker::Censoring(text);
  SetIntroductionText(censored);
  const lv::engine::Ref<SelfIntroduction> self(this);
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self, censored]() -> lv::engine::Task<void> {
    if (SelfIntroduction* component = self.Get()) return component->SaveProfileData(censored);
    return lv::engine::CompletedTask();
  });
}

lv::engine::Task<void> SelfIntroduction::SaveProfileData(std::string text) {
  const lv::engine::Ref<SelfIntroduction> self(this);
  const std::optional<std::string> saved = co_await UpdateProfile::UpdateSelfIntroduction(text);
  // A missing or empty result leaves the censored text in the field; otherwise the returned text
  // replaces it.
  if (self.Get() && saved && !saved->empty()) SetIntroductionText(*saved);
}

void SelfIntroduction::SetIntroductionText(const std::string& text) {
  // Setting the text without notifying keeps a fill from code from being reported as a change by
  // the player.
  if (lv::engine::ui::InputField* input = introductionTextInput.Get()) input->SetTextWithoutNotify(text);
}

// ---- the screen's parts

void RegisterIdentityComponents() {
  using Pass = UserProfileScene::Pass;
  // LayOutProfileScreen finds these parts by their names, so renaming "PlayerName" or its child
  // "Name" here leaves them unplaced. It also replaces the sizes given here: 400 by 64 becomes 560
  // by 64.
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("PlayerName", panel, 400, 64);
    auto* name = object->AddComponent<PlayerName>();
    name->image = object->AddComponent<lv::engine::ui::Image>();
    name->text = CreateUiPart("Name", object->transform(), 380, 56)->AddComponent<lv::engine::ui::Text>();
    return name;
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("Gender", panel, 200, 64);
    auto* gender = object->AddComponent<Gender>();
    gender->image = CreateUiPart("Icon", object->transform(), 48, 48)->AddComponent<lv::engine::ui::Image>();
    gender->text = CreateUiPart("Label", object->transform(), 140, 56)->AddComponent<lv::engine::ui::Text>();
    return gender;
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform* popupLayer) {
    lv::engine::GameObject* object = CreateUiPart("Popular", panel, 72, 72);
    auto* popular = object->AddComponent<Popular>();
    popular->image = object->AddComponent<lv::engine::ui::Image>();
    popular->button = object->AddComponent<lv::engine::ui::Button>();
    // The popup is parented to the separate popup layer, not to the badge or its panel.
    popular->popupContainer = popupLayer;
    return popular;
  });
  UserProfileScene::RegisterComponent(Pass::PreInit, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    lv::engine::GameObject* object = CreateUiPart("SelfIntroduction", panel, 600, 160);
    auto* introduction = object->AddComponent<SelfIntroduction>();
    // The input field sits on the component's own object and must be assigned here, because
    // InitializeAsync returns without adding listeners when it is null.
    introduction->introductionTextInput = object->AddComponent<lv::engine::ui::InputField>();
    return introduction;
  });
}

}  // namespace Lumaville::Profile
