#pragma once
// The root of the running external game (a party game in its own additive scene): the scene
// singleton the framework finds, with the game's character module and the leave preparation.
// Each party game derives its root from it.
#include <string>
#include <string_view>

#include "app/match/match_records.hpp"
#include "core/mono_singleton.hpp"

namespace Lumaville {

class Character;

// The characters of an external game.
class ExternalCharacterModule {
 public:
  virtual ~ExternalCharacterModule() = default;
  // The local player's character in the game, or none.
  virtual Character* GetMainCharacter() { return nullptr; }
  // Whether the local player's character may play emotions now.
  virtual bool IsMainCharacterAbleEmotional() { return true; }
};

class ExternalGameRoot : public MonoSingletonNonCreation<ExternalGameRoot> {
 public:
  // The game's character module (the game sets it), or none.
  ExternalCharacterModule* characterModule = nullptr;
  ExternalCharacterModule* GetCharacterModule() const { return characterModule; }

  // Tells the game's manager to prepare for leaving; the base root has nothing to prepare.
  virtual void PrepareForLeave() {}
};

// The additive scene of each party game.
class PartyGameSceneKey {
 public:
  PartyGameSceneKey() = delete;
  static constexpr std::string_view kSceneExtension = ".scene";
  static constexpr std::string_view kVuduvAdidoScene = "PartyGame/Ravov Udoru";
  static constexpr std::string_view kRuDiruDivoveScene = "PartyGame/RuDiruDivove";

  // The scene's content address (the scene and the catalog's scene extension) for vuduvadidorun and
  // hideandseek; empty for any other game.
  static std::string GetPath(ePartyGame partyGame);
};

}  // namespace Lumaville
