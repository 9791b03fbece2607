#include "games/party/external_game_root.hpp"

namespace Lumaville {

std::string PartyGameSceneKey::GetPath(ePartyGame partyGame) {
  switch (partyGame) {
    case ePartyGame::vuduvadidorun:
      return std::string(kVuduvAdidoScene) + std::string(kSceneExtension);
    case ePartyGame::hideandseek:
      return std::string(kRuDiruDivoveScene) + std::string(kSceneExtension);
    default:
      return std::string();
  }
}

}  // namespace Lumaville
