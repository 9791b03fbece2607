#pragma once
// MTFScene: the RuDiruDivove scene's own parts beside the game root: the players' characters (the
// root's character module), the bush sets with the pooled break effect, the skill effects, the
// camera's spirit effect and the presenter that keeps them as the game's records say. It lives on
// the root's object and goes with the scene.
#include <memory>
#include <string>
#include <vector>

#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/external_game_root.hpp"

namespace Lumaville {
class MTFGameRoot;
}

namespace Lumaville::PartyGame::RuDiruDivove {

class MTFBushManager;
class MTFCharacterManager;
class MTFScenePresenter;
class MTFSkillEffectController;
class MTFCameraScreenEffectController;

class MTFScene final : public lv::engine::Cloneable<MTFScene>, public ExternalCharacterModule {
 public:
  // The bush break effect's template in the prefab registry.
  static constexpr const char* kBushBreakEffect = "Partygames/MTF/Prefabs/Effects/BushBreak";

  MTFScene() = default;
  MTFScene(const MTFScene& other) : Cloneable(other) {}

  lv::engine::Ref<MTFGameRoot> root;
  std::shared_ptr<MTFCharacterManager> characters;
  lv::engine::Ref<MTFBushManager> bushes;
  lv::engine::Ref<MTFSkillEffectController> skills;
  lv::engine::Ref<MTFScenePresenter> presenter;
  lv::engine::Ref<MTFCameraScreenEffectController> spirit;

  // The parts made under the root's object, the root's character module set.
  static MTFScene* Build(MTFGameRoot& root);
  // The running scene's parts, or none.
  static MTFScene* Of(const MTFGameRoot& root);
  // The templates of the two characters and of the bush break effect.
  static void RegisterTemplates();

  // The bush sets of the game's settings.
  void BuildBushes(const MTFGameSettings& settings);
  // The characters' module ready and the local player's character made.
  lv::engine::Task<void> PrepareCharacters();
  // A confirmed skill (push 642) as the scene shows it.
  void OnSkillUsed(const MTFPlayerUseSkillMessage& message);
  // A seeker's attack the world reported (push 641): the attacker's character swings in a loop.
  void OnAttack(const std::string& playerId);
  // What the scene shows, for the text client.
  std::vector<std::string> DescribeBushes() const;
  std::vector<std::string> DescribeCharacters() const;
  std::vector<std::string> DescribeSkills() const;

  Character* GetMainCharacter() override;
  ICharacterManager* GetCharacterManager() override;

 protected:
  void OnDestroy() override;
};

}  // namespace Lumaville::PartyGame::RuDiruDivove
