#pragma once
// CreateCharacterGender: the gender of the character being created and the default avatar of each
// gender (the local data file "Data/Avatar/DefaultAvatarData"). The gender button switches between
// male and female; the panel is told through onSwapGender. Main thread only.
#include <functional>
#include <optional>
#include <string_view>

#include "base/json/ordered_map.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/object.hpp"

namespace lv::engine::ui {
class Button;
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville::CreateCharacter {

using DefaultAvatarDataDict = lv::OrderedMap<Gender, AvatarData>;

class CreateCharacterGender {
 public:
  static constexpr std::string_view DefaultAvatarDataPath = "Data/Avatar/DefaultAvatarData";

  // Loads the default avatars, keeps the callback, starts as male and wires the gender button.
  void Init(std::function<void(Gender)> onSwapGender);
  // male -> female, female -> male; any other gender: nothing.
  void OnClickSwapGender();
  // Tells the panel (which sets CurrentGender) and shows the gender's icon and name.
  void SetAvatarAndUIByGender(Gender gender);
  // The gender button is shown when isActive is false (no colour palette is open).
  void SetActiveGenderButton(bool isActive);
  // The default avatar of the current gender; nothing when the file has none for it.
  std::optional<AvatarData> GetCurrentGenderAvatarData() const;
  Gender CurrentGender() const { return currentGender_; }
  // The text key of the gender's name on the button ("male", "female"; "all" for any other).
  static std::string_view GenderTextKey(Gender gender);
  void SetCurrentGender(Gender gender) { currentGender_ = gender; }

  lv::engine::Ref<lv::engine::ui::Image> genderImage;
  lv::engine::Ref<lv::engine::ui::Text> genderLabel;
  lv::engine::Ref<lv::engine::ui::Button> genderButton;
  DefaultAvatarDataDict defaultAvatarDataDict;
  std::function<void(Gender)> onSwapGender;

 private:
  void ShowGender(Gender gender);
  Gender currentGender_ = Gender::male;
};

}  // namespace Lumaville::CreateCharacter
