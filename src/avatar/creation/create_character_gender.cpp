/*
 * Runs the gender choice of character creation. Init loads the default avatars, shows the male
 * entry and hooks up the button; a click then goes through SetAvatarAndUIByGender, which informs
 * the owner's callback and redraws the icon and label. GetCurrentGenderAvatarData reads the
 * dictionary that Init fills, so Init has to come first.
 */
#include "avatar/creation/create_character_gender.hpp"

#include <exception>
#include <string>
#include <utility>

#include "content/sprite_loader.hpp"
#include "data/data_resource.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::CreateCharacter {

void CreateCharacterGender::Init(std::function<void(Gender)> callback) {
  std::optional<DefaultAvatarDataDict> loaded = DataResource::GetData<DefaultAvatarDataDict>(DefaultAvatarDataPath);
  if (!loaded) lv::engine::Debug::LogError("The default avatars (" + std::string(DefaultAvatarDataPath) + ") did not load");
  // A failed load is logged and replaced by a default-constructed dictionary, so the rest of the
  // setup still runs.
  defaultAvatarDataDict = loaded ? std::move(*loaded) : DefaultAvatarDataDict();
  onSwapGender = std::move(callback);
  currentGender_ = Gender::male;
  // Only the widgets are drawn here: the callback is not told of the starting gender.
  ShowGender(currentGender_);
  if (lv::engine::ui::Button* button = genderButton.Get()) {
    button->onClick.AddListener([this] { OnClickSwapGender(); });
  }
}

void CreateCharacterGender::OnClickSwapGender() {
  if (currentGender_ == Gender::male) {
    SetAvatarAndUIByGender(Gender::female);
  } else if (currentGender_ == Gender::female) {
    SetAvatarAndUIByGender(Gender::male);
  }
}

void CreateCharacterGender::SetAvatarAndUIByGender(Gender gender) {
  // The test matters because calling an empty std::function throws. The callback runs before the
  // widgets change.
  if (onSwapGender) onSwapGender(gender);
  ShowGender(gender);
}

std::string_view CreateCharacterGender::GenderTextKey(Gender gender) {
  switch (gender) {
    case Gender::male:
      return "male";
    case Gender::female:
      return "female";
    // Any value other than male or female gets this key, so the label always has one to look up.
    default:
      return "all";
  }
}

void CreateCharacterGender::ShowGender(Gender gender) {
  if (lv::engine::ui::Image* image = genderImage.Get()) {
    std::string name;
    try {
      const SpriteLoader::Sprite icon = SpriteLoader::LoadGenderIcon(gender);
      if (icon) name = icon->name();
    } catch (const std::exception& error) {
      // Without the icon the button still shows the gender's name.
      lv::engine::Debug::LogWarning(std::string("The gender icon did not load: ") + error.what());
    }
    // Reached after a failed load too, then with an empty name, so the image does not keep the
    // icon set before.
    image->SetSprite(name);
  }
  if (lv::engine::ui::Text* label = genderLabel.Get())
    label->SetText(LocalizationSystem::GetText(GenderTextKey(gender)));
}

void CreateCharacterGender::SetActiveGenderButton(bool isActive) {
  if (lv::engine::ui::Button* button = genderButton.Get()) {
    if (button->gameObject()->activeSelf() == isActive) button->gameObject()->SetActive(!isActive);
  }
}

// Hands out a copy, so the caller can edit the avatar without changing the defaults; nullopt means
// the dictionary has no entry for the gender.
std::optional<AvatarData> CreateCharacterGender::GetCurrentGenderAvatarData() const {
  const AvatarData* avatar = defaultAvatarDataDict.Find(currentGender_);
  if (avatar == nullptr) return std::nullopt;
  return *avatar;
}

}  // namespace Lumaville::CreateCharacter
