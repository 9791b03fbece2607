/*
 * Takes a typed name through the local rule, then the server, then on to the main scene, stopping
 * at the first refusal.
 */
#include "avatar/create_character.hpp"

#include "core/account_helper.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

lv::engine::Task<bool> CreateCharacter::SubmitName(std::string name) {
  // A call made while another waits for the server returns false and leaves nameInput and
  // errorText alone.
  if (submitting) co_return false;
  nameInput = name;
  std::string rule;
  if (!AccountHelper::IsLegalUsername(name, rule)) {
    errorText = rule;
    co_return false;
  }
  // Set before the co_await, because a second call can arrive while this one is suspended.
  submitting = true;
  errorText.clear();
  const bool updated = co_await NetworkService::UpdateNameToAccount(name);
  submitting = false;
  if (!updated) {
    // The world refuses a name another account holds (its own rule is the one checked above).
    errorText = LocalizationSystem::GetText(kNameUsedKey);
    co_return false;
  }
  nameSet = true;
  if (SceneNavigator* navigator = SceneNavigator::Instance()) {
    navigator->GoTo(Node::MainGame);
  } else {
    lv::engine::Debug::LogError("Character creation needs the navigator to go on to the main scene");
  }
  co_return true;
}

}  // namespace Lumaville
