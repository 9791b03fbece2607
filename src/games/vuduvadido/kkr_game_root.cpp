#include "games/vuduvadido/kkr_game_root.hpp"

namespace Lumaville {

void KKRGameRoot::OnDestroy() {
  if (Root == this) Root = nullptr;
}

}  // namespace Lumaville
