/*
 * Clears this device's tutorial progress by deleting each listed key from the local save.
 */
#include "dialog/tutorial_controller.hpp"

#include "player/local_save_manager.hpp"

namespace Lumaville {

void TutorialPanel::ResetTutorial() {
  LocalSaveManager& store = LocalSaveManager::Instance();
  for (std::string_view key : kProgressKeys) store.DeleteKey(key);
}

}  // namespace Lumaville
