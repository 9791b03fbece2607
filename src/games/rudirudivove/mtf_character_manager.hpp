#pragma once
// MTFCharacterManager: the players' characters of the RuDiruDivove scene, the one place where the
// game finds the character of a player id. It makes the local character (with its bush radar) and
// one online character per other player from the two templates under
// "Partygames/MTF/Prefabs/Characters/", resets every new one, and runs the operations the phases
// apply to all characters at once (reset, revive, names by role, seekers to totems and back,
// living hiders out of their bushes, the dead shown only to the dead, the lobby warp).
//
// MTFScenePresenter keeps the scene as the game's records say: the bush set and each bush's
// break, hidden stack and marks, each character's role, hide, life, totem and name, the radar of
// the local player's phase. The game manager's records stay the source of truth; the presenter
// turns their changes into the scene's calls.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/records/avatar_animation_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "games/rudirudivove/mtf_characters.hpp"
#include "world/managers/external_game_character_manager.hpp"

namespace Lumaville {
class MTFGameRoot;
}

namespace Lumaville::PartyGame::RuDiruDivove {

class MTFBushManager;
class MTFSkillEffectController;

class MTFCharacterManager final : public ExternalGameCharacterManager {
 public:
  static constexpr const char* kPrefabPath = "Partygames/MTF/Prefabs/Characters/";
  static constexpr const char* kLocalPlayer = "MTF_LocalPlayer";
  static constexpr const char* kOnlinePlayer = "MTF_OnlinePlayer";

  std::string prefabPath() const override { return kPrefabPath; }
  std::string localCharacterPrefabName() const override { return kLocalPlayer; }
  std::string onlineCharacterPrefabName() const override { return kOnlinePlayer; }
  lv::engine::Transform* parent() const override { return group.Get(); }

  lv::engine::Ref<lv::engine::Transform> group;
  lv::engine::Vector3 centerLobby;
  lv::engine::Vector3 areaSize;
  // What every character is given (the bushes, the records, the senders).
  MTFCharacterContext context;

  static void RegisterTemplates();

  lv::engine::Task<void> OnCreateAndInitlocalCharater() override;
  lv::engine::Task<PlayerCharacter*> CreateOnlineCharacter(std::string userId, std::string username) override;
  void DespawnCharacter(const std::string& userId) override;
  lv::engine::Task<void> DespawnCharacterAsync(std::string userId) override;
  using CharacterManager::DespawnCharacterAsync;

  IMTFCharacterController* GetCharController(const std::string& playerId) const;
  MTFLocalCharacterController* LocalController() const;
  std::string GetCharacterName(const std::string& id) const;
  std::vector<std::string> GetAllSeekerName() const;
  bool IsLocalDead() const;

  void ResetAllCharacter();
  void ReviveAllCharacter();
  void SetVisibleAllMatchingRoleName(eMTFPlayerRole role);
  void TransformSeekerToTotem();
  void TransformSeekerToNormal();
  void ForceUnhideAliveCharacter();
  // The attacker's character plays the attack (the mining swing) in a loop; nothing without one.
  void PlayAttackAnimation(const std::string& playerId);
  void ShowAllOnlineCharacter();
  void HideDeadOnlineCharacter();
  // A point of the lobby area drawn uniformly (bounds included).
  lv::engine::Vector3 RandomLobbyPoint(std::mt19937& random) const;
  void WarpMainCharacterToRandomPositionOnLobbyArea();

  // A character registered by hand (a test's, or one made outside the templates).
  void Register(const std::string& userId, PlayerCharacter* character, bool isLocal);

 private:
  void Bind(PlayerCharacter& character);
  std::optional<eMTFPlayerRole> RoleOf(const std::string& id) const;
  template <class Fn>
  void ForEachController(Fn&& fn) const;
  // The draw of the lobby points the local character is warped to.
  std::mt19937 lobbyRandom_{std::random_device{}()};
};

// A RuDiruDivove player template: every copy builds its character with the game's control.
class MTFPlayerCharacterBuilder final : public lv::engine::Cloneable<MTFPlayerCharacterBuilder> {
 public:
  bool isOnlinePlayer = false;
  std::string templateName;

 protected:
  void Awake() override;
};

// The local character's animation at a round's end: a seeker is Happy when a non-seeker alive at
// the round's start died in it, Sad otherwise; a living hider is Happy; anyone else plays none.
// `outOfRound` holds, for each non-seeker alive when the round began, whether it is dead now.
std::optional<AvatarAnimationType> MTFRoundEndAnimation(eMTFPlayerRole localRole, bool localAlive,
                                                        const std::map<std::string, bool>& outOfRound);

class MTFScenePresenter final : public lv::engine::Cloneable<MTFScenePresenter> {
 public:
  lv::engine::Ref<MTFGameRoot> root;
  lv::engine::Ref<MTFBushManager> bushes;
  lv::engine::Ref<MTFSkillEffectController> skills;
  MTFCharacterManager* characters = nullptr;

  // The scene brought up to the records now (Update does it every frame).
  void Sync();
  // The scene's index of a bush of the records (its place in the shown set), or -1.
  static std::int32_t SceneIndex(const ::Lumaville::MTFBushManager& records, std::int32_t id);
  // What the scene shows, for the text client: the bushes and the characters.
  std::vector<std::string> DescribeBushes() const;
  std::vector<std::string> DescribeCharacters() const;

 protected:
  void Update() override { Sync(); }

 private:
  void SyncBushes();
  void SyncCharacters();
  void SyncPhase();
  std::int32_t shownCount_ = 0;
  std::set<std::int32_t> broken_;
  std::map<std::string, std::int32_t> hiddenIn_;
  std::map<std::string, bool> alive_;
  std::map<std::string, eMTFPlayerRole> roles_;
  std::map<std::string, bool> totem_;
  std::optional<eMTFParseStateType> parse_;
  std::int32_t match_ = -1;
  std::int32_t round_ = -1;
  // The non-seekers alive when the hide phase began.
  std::set<std::string> aliveAtHide_;
};

}  // namespace Lumaville::PartyGame::RuDiruDivove
