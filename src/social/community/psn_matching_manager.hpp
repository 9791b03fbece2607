#pragma once
// PSNMatchingManager: the personality matching of the local player with every other player met in
// the current match. Each pair is ranked by the two personalities' combined score and by how close
// they are; the pair with the highest effect priority puts its particle effect over the local
// player's character, and every other player whose pair has an effect wears that pair's effect.
// It also answers the character-data page (how well the player matches a user) and gives the
// personality search the player's current personality. One instance lives for the run
// (Instance()); a test makes its own with a character source of its own. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/personality_data.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {
class ICharacterManager;
class PlayerCharacter;
}  // namespace Lumaville

namespace Lumaville::Psn {

enum class eMatchingRank : std::int32_t { None = 0, BestFriend = 1, Dating = 2, Couple = 3, Soulmate = 4, Miracle = 5 };
enum class eRarity : std::int32_t { None = 0, Normal = 1, Common = 2, Rare = 3 };

struct RarityDefine {
  eRarity rarity = eRarity::None;
  // The largest difference percentage the entry accepts (a whole number of percent).
  std::int32_t maxDifferencePercentage = 0;
  std::string effectId;
  std::int32_t priority = 0;
};

struct MatchingRankDefine {
  eMatchingRank rank = eMatchingRank::None;
  std::int32_t requiredTotalPSN = 0;
  std::array<RarityDefine, 3> rarityData;
};

// One pair: the local player and another player.
struct PSNMatchingData {
  std::string targetUserId;
  float percent = 0;  // 0..100
  PersonalityData targetPSN;
  std::int32_t totalPSN = 0;
  std::int32_t rawMaxAttrValue = 0;
  eMatchingRank rank = eMatchingRank::None;
  eRarity matchRarity = eRarity::None;
  std::string effectId;  // empty: none
  std::int32_t effectPriority = 0;
  lv::engine::Ref<PlayerCharacter> playerChara;
};

class PSNMatchingManager {
 public:
  static constexpr float MaxPercentValue = 1.0f;
  static constexpr float ConstTotalPSNDivider = 2.0f;
  static constexpr float ConstPercent = 100.0f;
  static constexpr lv::engine::Vector3 OffsetMatchingEffectPosition{0, 3.8f, 0};
  static constexpr lv::engine::Vector3 MatchingEffectScale{2, 2, 2};

  // The ranks in order, each with its three rarities (30, 20 and 10 percent).
  static const std::array<MatchingRankDefine, 5>& MatchingConstDefine();

  // Where the characters of the match are found (the main scene's character manager by default).
  using CharacterSource = std::function<ICharacterManager*()>;
  PSNMatchingManager();
  explicit PSNMatchingManager(CharacterSource characters);

  // The run's instance.
  static PSNMatchingManager& Instance();
  // A fresh instance in its place (tests).
  static void ResetForTests();
  // The player load's step "InitMatching": Init of the run's instance.
  static lv::engine::Task<void> InitMatching();

  // The player load's step: no pairs, and the player's current personality.
  void Init();
  // The local player's personality may have changed: when its six scores differ, it is taken and
  // every pair is computed again, effects included.
  void RefreshMyMatchingData(PersonalityData latest);
  // The pair with that user, made or brought up to date; none for no personality, an empty id or
  // the local player's own id. isInMatch: the user's character is in the match (effects follow,
  // and a new pair is kept).
  std::shared_ptr<PSNMatchingData> RegisterMatching(const std::string& userId, const PersonalityData* psn,
                                                    bool isInMatch);
  // For the character-data page: none for the local player. Without shouldRequestFromServer the
  // known pair (or none); with it, the user's personality read from the server and matched
  // (a pair not in the match is returned but not kept).
  lv::engine::Task<std::shared_ptr<PSNMatchingData>> GetMatchingDataWith(std::string userId,
                                                                         bool shouldRequestFromServer);
  // The local player's character left the match: no pairs, and its effect removed.
  void ClearMatchingData(PlayerCharacter* myChara);
  // Another player's character was despawned: its pair forgotten and its effect removed.
  void ClearMatchingData(const std::string& userId, PlayerCharacter* playerChara);

  const PersonalityData& MyPSN() const { return myPSN_; }
  // The pairs of the match, in the order they were added.
  const std::vector<std::shared_ptr<PSNMatchingData>>& MatchingDict() const { return matchingDict_; }
  const std::shared_ptr<PSNMatchingData>& MostMatchingInMatch() const { return mostMatchingInMatch_; }
  std::shared_ptr<PSNMatchingData> Find(const std::string& userId) const;

  // The rank a combined score reaches.
  static eMatchingRank FindRankByCondition(std::int64_t totalPSN);

 private:
  std::shared_ptr<PSNMatchingData> CreateOrUpdateMatchingDataWith(const std::string& userId, PersonalityData other,
                                                                  bool forceProcess, bool isInMatch);
  void Compute(PSNMatchingData& pair, const PersonalityData& other) const;
  void CheckShouldApplyEffect(const std::shared_ptr<PSNMatchingData>& pair);
  void RemoveEffectForPlayerId(const std::string& userId, PlayerCharacter* character);
  PlayerCharacter* CharacterOf(const std::string& userId) const;
  PlayerCharacter* MainCharacter() const;
  static void PutEffect(PlayerCharacter& character, const PSNMatchingData& pair);

  CharacterSource characters_;
  PersonalityData myPSN_;
  std::vector<std::shared_ptr<PSNMatchingData>> matchingDict_;
  std::shared_ptr<PSNMatchingData> mostMatchingInMatch_;
};

}  // namespace Lumaville::Psn
