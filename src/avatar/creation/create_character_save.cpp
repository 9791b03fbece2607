/*
 * Turns a click on the confirm button into a saved character. The click reads the name and opens a
 * popup; the popup's callback starts CreateCharacterRequest, which puts the lock, the error log
 * and the outcome around RunSave. RunSave goes in a fixed order (equipment, profile, local
 * account, name) and stops at the first step that answers false. Steps stored before that stay
 * stored, so a retry sends them again. saving_ is what keeps two saves from overlapping.
 */
#include "avatar/creation/create_character_save.hpp"

#include <exception>
#include <utility>

#include "avatar/avatar_town.hpp"
#include "avatar/preview/avatar_equip_data.hpp"
#include "base/exception_text.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_hub.hpp"
#include "player/player_records.hpp"
#include "player/profile_update_request.hpp"
#include "player/reward_set_data.hpp"
#include "town/character_creation_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville::CreateCharacter {

void CreateCharacterSave::Init(lv::engine::ui::Button* button, std::function<void()> onSaveSuccess) {
  confirmButton = button;
  OnSaveSuccess = std::move(onSaveSuccess);
  characterNameInput.Init();
}

void CreateCharacterSave::SetNameInputInteractable(bool isOpen) { characterNameInput.SetInteractable(!isOpen); }

void CreateCharacterSave::SetConfirmInteractable(bool interactable) {
  if (lv::engine::ui::Button* button = confirmButton.Get()) button->SetInteractable(interactable);
}

// The start look and the chosen parts are copied here, so a change on the preview while the popup
// is open does not reach the save. Without a start look a default AvatarData takes its place.
void CreateCharacterSave::OnClickConfirm(const ShopAndExchange::AvatarEquipData& avatarEquipData) {
  OnClickConfirm(avatarEquipData.StartAvatarData.value_or(AvatarData()), avatarEquipData.NewEquipItemDict);
}

void CreateCharacterSave::OnClickConfirm(AvatarData startAvatarData, SubtypeItems newItemIds) {
  // Drops a click during a save before a popup opens. CreateCharacterRequest tests the flag again,
  // because a popup may already be open when a save begins.
  if (saving_) return;
  std::string nameText;
  if (!characterNameInput.TryGetNameText(nameText)) return;
  ShowPopupConfirmName(std::move(nameText), std::move(startAvatarData), std::move(newItemIds));
}

void CreateCharacterSave::ShowPopupConfirmName(std::string nameText, AvatarData startAvatarData,
                                               SubtypeItems newItemIds) {
  SceneNavigator* navigator = AvatarTown::Navigator();
  if (navigator == nullptr) return;
  // nameText is copied rather than moved, since the popup's text below still needs it. The
  // coroutine takes its arguments by value, so it keeps its own copies once the popup has let go
  // of this callback.
  auto confirm = [this, nameText, startAvatarData = std::move(startAvatarData),
                  newItemIds = std::move(newItemIds)] {
    CreateCharacterRequest(nameText, startAvatarData, newItemIds).Forget();
  };
  navigator->ShowConfirmationPopup(LocalizationSystem::GetText(kConfirmTitleKey),
                                   LocalizationSystem::GetTextFormat(kConfirmNameKey, nameText),
                                   LocalizationSystem::GetText("ok"), LocalizationSystem::GetText("cancel"),
                                   std::move(confirm), [] {});
}

lv::engine::Task<void> CreateCharacterSave::CreateCharacterRequest(std::string nameText, AvatarData startAvatarData,
                                                                   SubtypeItems newItemIds) {
  co_await lv::engine::SwitchToMainThread();
  // No co_await stands between this test and the set, so on the main thread two confirmed popups
  // cannot both pass: the second finds saving_ true and ends.
  if (saving_) co_return;
  saving_ = true;
  SetConfirmInteractable(false);
  bool done = false;
  std::exception_ptr failure;
  try {
    done = co_await RunSave(std::move(nameText), std::move(startAvatarData), std::move(newItemIds));
  } catch (...) {
    // Keeping the exception lets the lines after the block run on failure too, so the lock is
    // released; done is still false then, and the button comes back.
    failure = std::current_exception();
  }
  saving_ = false;
  if (failure) {
    lv::engine::Debug::LogError("The character could not be saved: " + lv::DescribeException(failure));
  }
  // On success the button stays locked, since only the path below unlocks it. saving_ is already
  // false when OnSaveSuccess runs.
  if (done) {
    if (OnSaveSuccess) OnSaveSuccess();
    co_return;
  }
  // Any save that did not end in the main game: the player tries again with the same choices.
  SetConfirmInteractable(true);
}

lv::engine::Task<bool> CreateCharacterSave::RunSave(std::string nameText, AvatarData startAvatarData,
                                                    SubtypeItems newItemIds) {
  const bool saved = co_await SaveAvatarDataAsync(std::move(startAvatarData), std::move(newItemIds));
  if (!saved) co_return false;
  // When the name is refused, the equipment and the profile are already saved. Panels, tutorial
  // and sound wait until both steps have passed.
  const bool named = co_await UpdateAccount(nameText);
  if (!named) co_return false;
  SceneNavigator::ClearNode();
  // The new character starts the tutorial from its beginning.
  if (const CharacterCreationDoors* doors = AvatarTown::Door<const CharacterCreationDoors>();
      doors != nullptr && doors->resetTutorial) {
    doors->resetTutorial();
  }
  if (SoundManager* sound = AvatarTown::Sound()) sound->PlayOneShotSFX(std::string(kConfirmSound));
  co_return true;
}

lv::engine::Task<bool> CreateCharacterSave::SaveAvatarDataAsync(AvatarData startAvatarData, SubtypeItems newItemIds) {
  std::string skin;
  for (const auto& [subtype, id] : newItemIds) {
    // Find points at an existing entry, so a choice replaces a value the start look already has
    // and adds no subtype to either map.
    if (std::string* costume = startAvatarData.costumes.Find(subtype)) *costume = id;
    if (std::string* appearance = startAvatarData.appearances.Find(subtype)) *appearance = id;
    if (subtype == ItemSubtype::head) skin = id;
  }
  startAvatarData.skin = skin;
  const CommonResponse response =
      co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse>(eNetworkApi::RpcUpdateEquipment, startAvatarData);
  // Refers into response, which lives in the coroutine's frame and so stays valid across the
  // awaits below.
  const std::shared_ptr<AvatarData>& stored = response.PlayerInfo.AvatarData;
  // A missing record or a gender other than the one sent counts as a failure, before the profile
  // is touched.
  if (!stored || stored->info.gender != startAvatarData.info.gender) co_return false;
  const bool profileSaved = co_await SaveDefaultProfileData(response.PlayerInfo.Profile, startAvatarData.info.gender);
  if (!profileSaved) co_return false;
  co_await NetworkService::UpdateLocalAccount();
  co_return true;
}

lv::engine::Task<bool> CreateCharacterSave::SaveDefaultProfileData(PlayerProfileInfo myProfile, Gender gender) {
  const UpdateProfileRequest request = UpdateProfileRequest::WithGender(myProfile, static_cast<std::int32_t>(gender));
  Metadata metadata = co_await NetworkService::SendAndReceiveRpcAsync<Metadata>(eNetworkApi::RpcUpdateProfile, request);
  // A failed request answers the empty record: the gender is not saved, and the player's metadata
  // must not be replaced by nothing.
  if (metadata.IsEmpty()) co_return false;
  co_await PlayerHub::RefreshMetadata(true, std::move(metadata));
  co_return true;
}

lv::engine::Task<bool> CreateCharacterSave::UpdateAccount(std::string nameText) {
  const bool updated = co_await NetworkService::UpdateNameToAccount(std::move(nameText));
  co_return updated;
}

}  // namespace Lumaville::CreateCharacter
