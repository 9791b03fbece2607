#pragma once
// CreateCharacterSave: the confirmation of character creation. The confirm button checks the name
// (CharacterNameInput), asks the player to confirm it, then saves: the chosen parts as the
// avatar's equipment ("update_equipment"), the gender into the profile ("update_profile"), the
// name as the account's user and display name; then the navigator's panels close, the tutorial
// starts over and OnSaveSuccess goes on to the main game. The confirm button is locked for the
// whole save and usable again after any unsuccessful one, an unexpected error included; the
// player stays on the screen with the choices intact. Main thread only.
#include <functional>
#include <string>

#include "avatar/creation/character_name_input.hpp"
#include "base/json/ordered_map.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace lv::engine::ui {
class Button;
}

namespace Lumaville {
struct PlayerProfileInfo;
}

namespace Lumaville::ShopAndExchange {
class AvatarEquipData;
}

namespace Lumaville::CreateCharacter {

class CreateCharacterSave {
 public:
  using SubtypeItems = lv::OrderedMap<ItemSubtype, std::string>;
  static constexpr std::string_view kConfirmTitleKey = "create_character_confirm";
  static constexpr std::string_view kConfirmNameKey = "create_character_confirm_name";
  static constexpr std::string_view kConfirmSound = "confirm";

  // Stores both and sets the name field up.
  void Init(lv::engine::ui::Button* confirmButton, std::function<void()> onSaveSuccess);
  // The name field accepts input when isOpen is false (no colour palette is open).
  void SetNameInputInteractable(bool isOpen);
  // With a name that passes the checks, the confirmation popup for it: the preview's start look
  // with its chosen parts.
  void OnClickConfirm(const ShopAndExchange::AvatarEquipData& avatarEquipData);
  void OnClickConfirm(AvatarData startAvatarData, SubtypeItems newItemIds);
  void ShowPopupConfirmName(std::string nameText, AvatarData startAvatarData, SubtypeItems newItemIds);
  // The save after the confirmation.
  lv::engine::Task<void> CreateCharacterRequest(std::string nameText, AvatarData startAvatarData,
                                                SubtypeItems newItemIds);
  // The chosen parts written into the start look and saved; true when the server stored it with
  // the chosen gender and the profile was saved too.
  lv::engine::Task<bool> SaveAvatarDataAsync(AvatarData startAvatarData, SubtypeItems newItemIds);
  // The profile with the gender saved and stored as the player's metadata; false when the server
  // answered no metadata.
  lv::engine::Task<bool> SaveDefaultProfileData(PlayerProfileInfo myProfile, Gender gender);
  lv::engine::Task<bool> UpdateAccount(std::string nameText);

  // The save is under way (the confirm button is locked).
  bool IsSaving() const { return saving_; }

  CharacterNameInput characterNameInput;
  std::function<void()> OnSaveSuccess;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;

 private:
  void SetConfirmInteractable(bool interactable);
  // The steps of the save; true when the game goes on to the main game.
  lv::engine::Task<bool> RunSave(std::string nameText, AvatarData startAvatarData, SubtypeItems newItemIds);

  bool saving_ = false;
};

}  // namespace Lumaville::CreateCharacter
