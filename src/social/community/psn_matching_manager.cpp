/*
 * Scores how well the local player's personality fits another player's, and shows the resulting
 * effect on the characters in the match. RegisterMatching and GetMatchingDataWith both lead to
 * CreateOrUpdateMatchingDataWith, which lets Compute fill in percentage, rank, rarity and effect,
 * and for players in the match goes on to CheckShouldApplyEffect. Each matched character can show
 * its own pair's effect, while the local character shows that of one pair, mostMatchingInMatch_.
 * Init has to run before any scoring, since every score uses the own values it loads into myPSN_.
 */
#include "social/community/psn_matching_manager.hpp"

#include <algorithm>
#include <utility>

#include "core/singleton.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/community/community_town.hpp"
#include "world/i_character_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville::Psn {

namespace {

// Holds the shared manager as a member. It is built with the default constructor, so it finds
// characters through CommunityTown.
class Holder : public Singleton<Holder> {
 public:
  PSNMatchingManager manager;
};

// Builds one row of the rank table, with three effects per rank numbered on from 21. Index 1 with
// rarity 1 gives 21, "021_psn_01_01"; index 5 with rarity 3 gives 21 + 12 + 2 = 35,
// "035_psn_05_03".
MatchingRankDefine Rank(eMatchingRank rank, std::int32_t required, int index) {
  auto effect = [index](int rarity) {
    const int number = 21 + (index - 1) * 3 + (rarity - 1);
    std::string id = (number < 100 ? "0" : "") + std::to_string(number) + "_psn_0" + std::to_string(index) + "_0" +
                     std::to_string(rarity);
    return id;
  };
  MatchingRankDefine define;
  define.rank = rank;
  define.requiredTotalPSN = required;
  // The last number is the priority. The steps of 5 put rarity before rank: a Rare BestFriend has
  // 11 and beats a Common Miracle with 10. The limits fall from 30 to 10, and Compute relies on
  // that order.
  define.rarityData = {RarityDefine{eRarity::Normal, 30, effect(1), index},
                       RarityDefine{eRarity::Common, 20, effect(2), index + 5},
                       RarityDefine{eRarity::Rare, 10, effect(3), index + 10}};
  return define;
}

}  // namespace

// Rows must stay in rising order of required total, because FindRankByCondition stops at the first
// one out of reach, and in the order of the rank values, because Compute uses rank - 1 as the
// index.
const std::array<MatchingRankDefine, 5>& PSNMatchingManager::MatchingConstDefine() {
  static const std::array<MatchingRankDefine, 5> table = {
      Rank(eMatchingRank::BestFriend, 900, 1), Rank(eMatchingRank::Dating, 1000, 2),
      Rank(eMatchingRank::Couple, 1400, 3), Rank(eMatchingRank::Soulmate, 1900, 4),
      Rank(eMatchingRank::Miracle, 2900, 5)};
  return table;
}

// The lambda asks for the character manager at each lookup instead of keeping a pointer, so a
// replaced or absent one is noticed.
PSNMatchingManager::PSNMatchingManager()
    : PSNMatchingManager([]() -> ICharacterManager* { return CommunityTown::Characters(); }) {}

PSNMatchingManager::PSNMatchingManager(CharacterSource characters) : characters_(std::move(characters)) {}

PSNMatchingManager& PSNMatchingManager::Instance() { return Holder::Instance().manager; }

void PSNMatchingManager::ResetForTests() { Holder::ResetForTests(); }

lv::engine::Task<void> PSNMatchingManager::InitMatching() {
  Instance().Init();
  co_return;
}

void PSNMatchingManager::Init() {
  matchingDict_.clear();
  mostMatchingInMatch_.reset();
  myPSN_ = PlayerData::PlayerInfo.PersonalityData();
  myPSN_.Process();
}

void PSNMatchingManager::RefreshMyMatchingData(PersonalityData latest) {
  // Processed before the comparison, because myPSN_ was stored in processed form.
  latest.Process();
  if (latest.IsSameValue(&myPSN_)) return;
  myPSN_ = std::move(latest);
  // A copy: recomputing may take effects away, never pairs, but the list is walked as it was.
  const std::vector<std::shared_ptr<PSNMatchingData>> pairs = matchingDict_;
  for (const std::shared_ptr<PSNMatchingData>& pair : pairs) {
    // Forced, since the other player's values are unchanged and the pair would otherwise be
    // returned with its old score.
    static_cast<void>(CreateOrUpdateMatchingDataWith(pair->targetUserId, pair->targetPSN, true, true));
  }
}

// Null comes back for missing values, an empty id or the local player. The caller's data is copied
// before processing and stays untouched.
std::shared_ptr<PSNMatchingData> PSNMatchingManager::RegisterMatching(const std::string& userId,
                                                                      const PersonalityData* psn, bool isInMatch) {
  if (!psn || userId.empty() || userId == PlayerData::UserId) return nullptr;
  PersonalityData processed = *psn;
  processed.Process();
  return CreateOrUpdateMatchingDataWith(userId, std::move(processed), false, isInMatch);
}

// Without a server request only a stored pair is returned, or null. With one, the player's current
// values are scored as not in match: a new pair is handed back but not stored, and no effect is
// touched.
lv::engine::Task<std::shared_ptr<PSNMatchingData>> PSNMatchingManager::GetMatchingDataWith(
    std::string userId, bool shouldRequestFromServer) {
  if (userId == PlayerData::UserId) co_return nullptr;
  if (!shouldRequestFromServer) co_return Find(userId);
  Metadata metadata = co_await NetworkService::GetPlayerInfoAsyncByUserId(userId);
  co_return RegisterMatching(userId, metadata.Personality.get(), false);
}

void PSNMatchingManager::ClearMatchingData(PlayerCharacter* myChara) {
  matchingDict_.clear();
  mostMatchingInMatch_.reset();
  if (myChara) myChara->RemoveMatchingEffect();
}

void PSNMatchingManager::ClearMatchingData(const std::string& userId, PlayerCharacter* playerChara) {
  // The pair is erased first so that the search for a new strongest pair below cannot choose it
  // again.
  std::erase_if(matchingDict_, [&](const std::shared_ptr<PSNMatchingData>& pair) { return pair->targetUserId == userId; });
  RemoveEffectForPlayerId(userId, playerChara);
}

std::shared_ptr<PSNMatchingData> PSNMatchingManager::Find(const std::string& userId) const {
  for (const std::shared_ptr<PSNMatchingData>& pair : matchingDict_) {
    if (pair->targetUserId == userId) return pair;
  }
  return nullptr;
}

// Returns the highest rank whose required total is reached: 899 gives None, 1399 gives Dating and
// 1400 gives Couple.
eMatchingRank PSNMatchingManager::FindRankByCondition(std::int64_t totalPSN) {
  eMatchingRank rank = eMatchingRank::None;
  for (const MatchingRankDefine& define : MatchingConstDefine()) {
    if (define.requiredTotalPSN > totalPSN) break;
    rank = define.rank;
  }
  return rank;
}

std::shared_ptr<PSNMatchingData> PSNMatchingManager::CreateOrUpdateMatchingDataWith(const std::string& userId,
                                                                                    PersonalityData other,
                                                                                    bool forceProcess,
                                                                                    bool isInMatch) {
  std::shared_ptr<PSNMatchingData> pair = Find(userId);
  const bool isNew = !pair;
  if (!isNew && other.IsSameValue(&pair->targetPSN) && !forceProcess) return pair;
  if (isNew) {
    pair = std::make_shared<PSNMatchingData>();
    pair->targetUserId = userId;
  }
  other.Process();
  Compute(*pair, other);
  if (isInMatch) CheckShouldApplyEffect(pair);
  // Only pairs in the match are stored, so RefreshMyMatchingData and the choice of the strongest
  // pair see no others.
  if (isNew && isInMatch) {
    pair->playerChara = CharacterOf(userId);
    matchingDict_.push_back(pair);
  }
  return pair;
}

void PSNMatchingManager::Compute(PSNMatchingData& pair, const PersonalityData& other) const {
  pair.targetPSN = other;
  // Combined in 64 bits: the rank and rarity tests never wrap.
  const std::int64_t total = static_cast<std::int64_t>(myPSN_.summary()) + other.summary();
  pair.totalPSN = static_cast<std::int32_t>(total);
  const std::int64_t difference = PersonalityData::Subtract(&myPSN_, &other).summary();
  // Guards the division. A total below 1 counts as a full match; otherwise the result is held
  // between 0 and MaxPercentValue before scaling.
  if (total >= 1) {
    const float ratio = static_cast<float>(difference) / (static_cast<float>(total) / ConstTotalPSNDivider);
    pair.percent = 1 - ratio < 0 ? 0 : std::min(1 - ratio, MaxPercentValue) * ConstPercent;
  } else {
    pair.percent = ConstPercent;
  }
  pair.rawMaxAttrValue = std::max(myPSN_.rawMaxAttr(), other.rawMaxAttr());
  pair.rank = FindRankByCondition(total);

  // Results of an earlier run are cleared first, so a pair that falls to no rank keeps neither its
  // old effect nor its priority.
  pair.matchRarity = eRarity::None;
  pair.effectPriority = 0;
  pair.effectId.clear();
  if (pair.rank == eMatchingRank::None) return;
  const MatchingRankDefine& define = MatchingConstDefine()[static_cast<std::size_t>(pair.rank) - 1];
  // Later rows overwrite earlier ones, so the strictest limit met wins. Total 1000 and difference
  // 100 give 20000, within 30 * 1000 and just within 20 * 1000 but not 10 * 1000: Common, and with
  // rank Dating priority 7 and effect "025_psn_02_02".
  for (const RarityDefine& rarity : define.rarityData) {
    // The difference percentage is 100 * difference / (total / 2); compared in integers so that a
    // difference of exactly the limit reaches it (0 when the total is below 1).
    const bool within = total < 1 || 2 * 100 * difference <= static_cast<std::int64_t>(rarity.maxDifferencePercentage) * total;
    if (!within) continue;
    pair.matchRarity = rarity.rarity;
    pair.effectPriority = rarity.priority;
    pair.effectId = rarity.effectId;
  }
}

void PSNMatchingManager::CheckShouldApplyEffect(const std::shared_ptr<PSNMatchingData>& pair) {
  if (pair->targetUserId == PlayerData::UserId) return;
  if (pair->rank == eMatchingRank::None || pair->effectId.empty()) {
    // A new pair has no character stored yet, so it is looked up by id.
    PlayerCharacter* character = pair->playerChara.Get();
    if (!character) character = CharacterOf(pair->targetUserId);
    RemoveEffectForPlayerId(pair->targetUserId, character);
    return;
  }
  PlayerCharacter* character = CharacterOf(pair->targetUserId);
  if (!character) return;
  // On equal priority the latest pair wins. With 7 showing on the local character, another 7
  // replaces it, while a 6 appears only on the other player's character.
  if (!mostMatchingInMatch_ || pair->effectPriority >= mostMatchingInMatch_->effectPriority) {
    mostMatchingInMatch_ = pair;
    if (PlayerCharacter* mine = MainCharacter()) {
      mine->RemoveMatchingEffect();
      PutEffect(*mine, *pair);
    }
  }
  PutEffect(*character, *pair);
}

// Always clears the given character, if there is one. The local character changes only when this
// user's pair was the one it showed; the stored pair with the highest priority then takes over,
// the earliest on a tie.
void PSNMatchingManager::RemoveEffectForPlayerId(const std::string& userId, PlayerCharacter* character) {
  if (character) character->RemoveMatchingEffect();
  if (!mostMatchingInMatch_ || mostMatchingInMatch_->targetUserId != userId) return;
  mostMatchingInMatch_.reset();
  std::shared_ptr<PSNMatchingData> chosen;
  for (const std::shared_ptr<PSNMatchingData>& pair : matchingDict_) {
    // Priority 0 marks a pair without an effect, which must not be chosen.
    if (pair->effectPriority > 0 && (!chosen || pair->effectPriority > chosen->effectPriority)) chosen = pair;
  }
  PlayerCharacter* mine = MainCharacter();
  if (mine) mine->RemoveMatchingEffect();
  // With no pair left to show, the local character stays without an effect.
  if (!chosen) return;
  mostMatchingInMatch_ = chosen;
  if (mine) PutEffect(*mine, *chosen);
}

// Null when there is no character source or no manager at the moment; callers have to check.
PlayerCharacter* PSNMatchingManager::CharacterOf(const std::string& userId) const {
  ICharacterManager* manager = characters_ ? characters_() : nullptr;
  return manager ? manager->GetPlayerCharacter(userId) : nullptr;
}

PlayerCharacter* PSNMatchingManager::MainCharacter() const {
  ICharacterManager* manager = characters_ ? characters_() : nullptr;
  return manager ? manager->GetMainCharacter() : nullptr;
}

void PSNMatchingManager::PutEffect(PlayerCharacter& character, const PSNMatchingData& pair) {
  character.SetMatchingEffect(pair.effectId, OffsetMatchingEffectPosition, MatchingEffectScale);
}

}  // namespace Lumaville::Psn
