#include "world/characters/base_interactable_object.hpp"

namespace Lumaville {

lv::engine::Task<void> BaseInteractableObject::InitAsync() { co_return; }

}  // namespace Lumaville
