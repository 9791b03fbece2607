/*
 * Runs the client side of a match from the server's messages. A main state machine moves between
 * lobby, playing and end; the playing state holds a second machine with six phases, which
 * ChangeParse switches. The ServerMsg methods update player records, characters and bushes, then
 * tell the panels through the root's hooks. Roles, scores and skills live in the records under
 * infosLock_; whether a player is alive or hidden lives in the character and bush managers.
 * Initialize has to build the states before phase or bush messages can take effect.
 */
#include "games/rudirudivove/mtf_game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>
#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks/awaiters.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_scene.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/voice_chat_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace {

std::string MtfRoleName(eMTFPlayerRole role) {
  switch (role) {
    case eMTFPlayerRole::RoleHider:
      return "Hider";
    case eMTFPlayerRole::RoleSeeker:
      return "Seeker";
    default:
      return "Unassigned";
  }
}

// A text of the game's table with its one placeholder filled.
std::string MtfFormatted(std::string_view key, const std::string& value) {
  // The first "{0}" is replaced, 3 being its length; a text without the placeholder comes back
  // unchanged, so the value is then missing from it.
  std::string text = LocalizationSystem::GetMTFLocalized(key);
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}


// The voice channel named by the match id; the game goes on without voice when it cannot be joined.
lv::engine::Task<void> MtfJoinVoice(std::string matchId) {
  if (matchId.empty()) co_return;
  // Initialize starts this task and forgets it, so a failed login is caught here and ends as a
  // warning instead of stopping the join.
  std::exception_ptr failure;
  try {
    co_await VoiceChat::VoiceChatManager::LoginAndJoin(PlayerData::Name, matchId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) Debug::LogWarning("RuDiruDivove: the voice channel " + matchId + " could not be joined");
}

// ---- the six phases

class MTFParseGameInit final : public MTFParse {
 public:
  using MTFParse::MTFParse;
  eMTFParseStateType Type() const override { return eMTFParseStateType::ParseGameInit; }
  void Enter() override {
    // Clear reaches all the phases, this one included, so it comes before the base Enter starts
    // this phase's countdown. The other phases keep the same order.
    root_.gameManager->PlayingState().Clear();
    root_.Log("RuDiruDivove: the game begins");
    MTFParse::Enter();
  }
};

class MTFParseWaitting final : public MTFParse {
 public:
  static constexpr float kWaitForReadySend = 1.2f;
  using MTFParse::MTFParse;
  eMTFParseStateType Type() const override { return eMTFParseStateType::ParseWaiting; }
  void Enter() override {
    root_.gameManager->PlayingState().Clear();
    MTFParse::Enter();
    MTFGameRoot* root = &root_;
    // The ready message goes out 1.2 s after the phase begins. After drops the step if the phase's
    // presentation has changed or the root is gone by then, and the captured root pointer is not
    // used in that case.
    After(kWaitForReadySend, [root] { root->gameManager->SendWaitingReday(); });
  }
};

// The hiding phase also records who was alive at its start. MTFParseRoundResult reads that set
// later, so it has to survive the seek phase and is emptied only by the next Enter here.
class MTFParseHide final : public MTFParse {
 public:
  using MTFParse::MTFParse;
  eMTFParseStateType Type() const override { return eMTFParseStateType::ParseHide; }
  void Enter() override {
    MTFGameManager& manager = *root_.gameManager;
    manager.PlayingState().Clear();
    // Hiding places of the last round are dropped along with its block, spray and warning marks.
    // Cameras stay, as they last for the whole match.
    root_.bushManager.ResetAllBushStackCount();
    root_.bushManager.ClearBushSkillEffectPerRound();
    // Who is alive as the round begins: the round's dead are those of this set who die.
    aliveAtStart_.clear();
    for (const auto& [id, character] : root_.characterManager.Characters()) {
      // Seekers go into the set as well; HasPlayerOut skips them by role when it reads the set.
      if (character.alive) aliveAtStart_.insert(id);
    }
    const eMTFPlayerRole local = manager.RoleOf(PlayerData::UserId);
    // Match and round count from 0, so match 0 round 2 is logged as "match 1 round 3". The
    // duration is rounded to whole seconds.
    root_.Log("RuDiruDivove: match " + std::to_string(currentMatch + 1) + " round " + std::to_string(currentRound + 1) +
              ": " + MtfFormatted("turn_title", LocalizationSystem::GetMTFLocalized("role_hider")) + " (" +
              std::to_string(static_cast<int>(std::lround(m_duration))) + " s)");
    // The role is looked up anew for each character instead of being stored there, so the records
    // stay the one source of roles.
    auto isSeeker = [&manager](const std::string& id) { return manager.RoleOf(id) == eMTFPlayerRole::RoleSeeker; };
    root_.characterManager.TransformSeekerToTotem(isSeeker, true);
    // A viewer who is not a seeker, even one without a role yet, is treated as a hider here and so
    // sees all names. A seeker sees the names of seekers alone.
    root_.characterManager.SetVisibleAllMatchingRoleName(local == eMTFPlayerRole::RoleSeeker ? eMTFPlayerRole::RoleSeeker
                                                                                          : eMTFPlayerRole::RoleHider,
                                                         [&manager](const std::string& id) { return manager.RoleOf(id); });
    if (local == eMTFPlayerRole::RoleSeeker) {
      root_.Log("RuDiruDivove: blindfolded as a totem while the hiders hide");
      root_.ShowBlindfold();
    }
    MTFParse::Enter();
  }
  void Exit() override {
    MTFGameManager& manager = *root_.gameManager;
    // Seekers get their own shape back as hiding ends. The seek phase's Enter repeats this, which
    // changes nothing because the flag is merely set to false again.
    root_.characterManager.TransformSeekerToTotem(
        [&manager](const std::string& id) { return manager.RoleOf(id) == eMTFPlayerRole::RoleSeeker; }, false);
    if (manager.RoleOf(PlayerData::UserId) == eMTFPlayerRole::RoleSeeker) root_.HideBlindfold();
  }
  std::set<std::string> aliveAtStart_;
};

class MTFParseSeek final : public MTFParse {
 public:
  using MTFParse::MTFParse;
  eMTFParseStateType Type() const override { return eMTFParseStateType::ParseSeek; }
  void Enter() override {
    MTFGameManager& manager = *root_.gameManager;
    manager.PlayingState().Clear();
    root_.soundManager.PlayOneShot(SfxEnum::ubutu_beginSeekAlert);
    // A player without a record gets RoleUnassign here. That value is passed on as the viewer
    // below, so unlike in the hide phase such a player sees only the names of others without a
    // role.
    const eMTFPlayerRole local = manager.RoleOf(PlayerData::UserId);
    root_.Log("RuDiruDivove: match " + std::to_string(currentMatch + 1) + " round " + std::to_string(currentRound + 1) +
              ": " + MtfFormatted("turn_title", LocalizationSystem::GetMTFLocalized("role_seeker")) + " (" +
              std::to_string(static_cast<int>(std::lround(m_duration))) + " s)");
    if (local == eMTFPlayerRole::RoleSeeker) {
      // The action limit starts afresh for each seek phase, and just for a local seeker.
      root_.ResetActionLimit();
      // The cameras of the match warn of the living hiders in their bushes.
      for (const MTFBush& bush : root_.bushManager.Bushes()) {
        // A camera placed in an earlier round of the same match still reports here, because the
        // per-round clearing leaves it on. It goes when the bush breaks, the match ends or the
        // bushes are rebuilt.
        if (bush.active && bush.camera && !bush.hidden.empty()) {
          root_.Log("RuDiruDivove: the camera sees someone in bush " + std::to_string(bush.id));
        }
      }
    }
    root_.characterManager.TransformSeekerToTotem(
        [&manager](const std::string& id) { return manager.RoleOf(id) == eMTFPlayerRole::RoleSeeker; }, false);
    root_.characterManager.SetVisibleAllMatchingRoleName(local, [&manager](const std::string& id) { return manager.RoleOf(id); });
    MTFParse::Enter();
  }
  // Warnings end with the seek phase. Blocked and sprayed marks remain until the round result's
  // delayed step or the next hide phase clears them.
  void Exit() override { root_.bushManager.HideAllWarning(); }
};

class MTFParseRoundResult final : public MTFParse {
 public:
  // Keeps a reference to the hide phase for its aliveAtStart_. MTFPlayingState owns both phases
  // for its own lifetime, so the reference stays valid as long as they are held together there.
  MTFParseRoundResult(MTFGameRoot& root, const MTFParseHide& hide) : MTFParse(root), hide_(hide) {}
  eMTFParseStateType Type() const override { return eMTFParseStateType::ParseRoundResult; }
  void Enter() override {
    MTFGameManager& manager = *root_.gameManager;
    manager.PlayingState().Clear();
    root_.soundManager.PlayOneShot(SfxEnum::ubutu_endroundAlert);
    root_.Log("RuDiruDivove: " + LocalizationSystem::GetMTFLocalized("end_round"));
    // The local character's animation of the round's end.
    const std::optional<MTFPlayerRuntimeInfo> local = manager.LocalPlayerInfo();
    const MTFCharacter* character = root_.characterManager.Local();
    // A seeker's mood depends on whether someone was put out this round; a hider plays Happy for
    // having survived. A dead hider, or a player without a role, plays nothing.
    if (local && local->role == eMTFPlayerRole::RoleSeeker) {
      const bool out = HasPlayerOut(manager.PlayerInfosCopy(), root_.characterManager, hide_.aliveAtStart_);
      root_.Log(std::string("RuDiruDivove: you play ") + (out ? "Happy" : "Sad"));
    } else if (local && local->role == eMTFPlayerRole::RoleHider && character != nullptr && character->alive) {
      root_.Log("RuDiruDivove: you play Happy");
    }
    MTFGameRoot* root = &root_;
    // Living non-seekers leave their bushes 0.4 s into the result. This resets hiddenIn on the
    // characters; the bushes' own hidden sets are emptied by the next hide phase.
    After(0.4f, [root] {
      MTFGameManager& m = *root->gameManager;
      root->characterManager.ForceUnhideAliveCharacter(
          [&m](const std::string& id) { return m.RoleOf(id) == eMTFPlayerRole::RoleSeeker; });
      root->bushManager.ClearBushSkillEffectPerRound();
    });
    MTFParse::Enter();
  }

 private:
  const MTFParseHide& hide_;
};

class MTFParseMatchResult final : public MTFParse {
 public:
  using MTFParse::MTFParse;
  eMTFParseStateType Type() const override { return eMTFParseStateType::ParseMatchResult; }
  void Enter() override {
    root_.gameManager->PlayingState().Clear();
    root_.Log("RuDiruDivove: " + MtfFormatted("end_match", std::to_string(currentMatch + 1)));
    // Unlike the round's clearing, this one switches the cameras off too, so no camera carries
    // over into the next match.
    root_.bushManager.ClearBushSkillEffectPerMatch();
    MTFParse::Enter();
  }
};

}  // namespace

// ---- records

MTFPlayerRuntimeInfo::MTFPlayerRuntimeInfo(std::string userId) : id(std::move(userId)) {
  for (const auto& list : {MTFProtocol::kHiderSkills, MTFProtocol::kSeekerSkills}) {
    for (std::string_view skill : list) {
      auto info = std::make_shared<MTFPlayerSkillInfo>();
      info->id = std::string(skill);
      skillCollection.emplace(info->id, info);
    }
  }
}

// Fills the slots from the role's skill list, in that list's order; a player without a role keeps
// empty slots. The slots share their objects with skillCollection and isReady is not reset here,
// so a skill already spent stays spent when roles are dealt again.
void MTFPlayerRuntimeInfo::GenerateSkill() {
  skills = {};
  if (role != eMTFPlayerRole::RoleSeeker && role != eMTFPlayerRole::RoleHider) return;
  const auto& ids = role == eMTFPlayerRole::RoleSeeker ? MTFProtocol::kSeekerSkills : MTFProtocol::kHiderSkills;
  // at() finds each id because the constructor filled the collection from the same two lists. A
  // skill added to a list therefore needs no change here, as long as the slots can hold it.
  for (std::size_t i = 0; i < ids.size(); ++i) skills[i] = skillCollection.at(std::string(ids[i]));
}

// Searches the current role's slots, so an id from the other role's list, or an unknown one,
// changes nothing.
void MTFPlayerRuntimeInfo::MarkUsedSkill(const std::string& skillId) {
  for (const auto& skill : skills) {
    if (skill && skill->id == skillId) {
      skill->isReady = false;
      return;
    }
  }
}

bool MTFPlayerRuntimeInfo::IsSkillReady(const std::string& skillId) const {
  for (const auto& skill : skills) {
    if (skill && skill->id == skillId) return skill->isReady;
  }
  // A skill that the current role does not hold counts as not ready.
  return false;
}

std::string RankWithSuffix(std::int32_t rank) {
  // By the rank itself, not its last digit: "11th", and "21th" as the lists write it.
  const char* suffix = rank == 1 ? "st" : rank == 2 ? "nd" : rank == 3 ? "rd" : "th";
  return std::to_string(rank) + suffix;
}

// True when someone who is not a seeker was alive as the round began and is dead now. With a, b
// and seeker s alive at the start, a's death gives true and the death of s alone gives false. A
// player already dead at the start does not count again.
bool HasPlayerOut(const std::vector<MTFPlayerRuntimeInfo>& infos, const MTFCharacterManager& characters,
                  const std::set<std::string>& aliveAtRoundStart) {
  for (const MTFPlayerRuntimeInfo& info : infos) {
    if (info.role == eMTFPlayerRole::RoleSeeker) continue;
    const auto it = characters.Characters().find(info.id);
    // Someone who left has no character any more and is not taken for a player put out.
    if (it == characters.Characters().end()) continue;
    if (aliveAtRoundStart.contains(info.id) && !it->second.alive) return true;
  }
  return false;
}

// ---- bushes

void MTFBushManager::Initialize(const MTFGameSettings& settings) {
  sets_.clear();
  for (const auto& [count, points] : settings.bushSets) {
    try {
      // The sets are named by their bush count as text: "12" becomes key 12. A name that is no
      // number, or is too large for an int, makes stoi throw; that set is skipped with a warning
      // and the rest still load.
      sets_[std::stoi(count)] = points;
    } catch (const std::exception&) {
      Debug::LogWarning("A bush set is not named by its count: " + count);
    }
  }
  lobby_ = settings.lobbyArea;
  // Zero or a negative reach in the settings keeps the value already held.
  if (settings.reach > 0) reach_ = settings.reach;
}

void MTFBushManager::HideAll() { bushes_.clear(); }

// Builds a new field from the set of that size, so broken bushes, marks and hidden players are all
// gone afterwards. With no set of that size the field stays empty.
void MTFBushManager::ActiveBush(std::int32_t count) {
  bushes_.clear();
  const auto set = sets_.find(count);
  if (set == sets_.end()) {
    Debug::LogError("No bush set of " + std::to_string(count) + " bushes");
    return;
  }
  std::int32_t id = 0;
  for (const MTFBushPoint& point : set->second) {
    MTFBush bush;
    // Numbering starts at 1 and follows the order of the set's points, so a set of 8 has ids 1 to
    // 8. That leaves 0 free: a character's hiddenIn uses it for "in no bush" and a skill for "no
    // target".
    bush.id = ++id;
    bush.position = lv::engine::Vector3(point.x, 0, point.z);
    bush.active = true;
    bushes_.push_back(std::move(bush));
  }
}

// Looks a bush up by its id, not by its place in the vector. The pointer holds until HideAll or
// ActiveBush rebuilds the list, so it must not be stored across matches.
MTFBush* MTFBushManager::Find(std::int32_t index) {
  for (MTFBush& bush : bushes_) {
    if (bush.id == index) return &bush;
  }
  return nullptr;
}

void MTFBushManager::BraakBush(std::int32_t index) {
  MTFBush* bush = Find(index);
  if (bush == nullptr) return;
  // A broken bush keeps active set: Nearest passes over it, yet ActiveCount still counts it. Its
  // hidden players are left in place and go by their own messages.
  bush->broken = true;
  bush->blocked = false;
  bush->camera = false;
}

void MTFBushManager::AddBushStackCount(const std::string& playerId, std::int32_t index) {
  // Removing first keeps a player in at most one bush: hiding in 2 and then in 5 leaves the player
  // in 5 alone. With an unknown index the player ends up in none.
  RemoveBushStackCount(playerId);
  if (MTFBush* bush = Find(index)) bush->hidden.insert(playerId);
}

void MTFBushManager::RemoveBushStackCount(const std::string& playerId) {
  for (MTFBush& bush : bushes_) bush.hidden.erase(playerId);
}

void MTFBushManager::ResetAllBushStackCount() {
  for (MTFBush& bush : bushes_) bush.hidden.clear();
}

void MTFBushManager::ClearBushSkillEffectPerRound() {
  // The camera is left out on purpose of scope: it belongs to the match, while these three marks
  // belong to the round.
  for (MTFBush& bush : bushes_) bush.blocked = bush.sprayed = bush.warning = false;
}

void MTFBushManager::ClearBushSkillEffectPerMatch() {
  ClearBushSkillEffectPerRound();
  for (MTFBush& bush : bushes_) bush.camera = false;
}

void MTFBushManager::HideAllWarning() {
  for (MTFBush& bush : bushes_) bush.warning = false;
}

// Finds the closest usable bush within reach, measured on the ground with height ignored, or
// returns null.
MTFBush* MTFBushManager::Nearest(const lv::engine::Vector3& position, float reach) {
  MTFBush* best = nullptr;
  // Starting above the reach lets the first bush at exactly that distance pass both tests. With
  // reach 2 the start is 3, so a bush at 2.0 is accepted and one at 2.5 is refused by the reach
  // test.
  float bestDistance = reach + 1;
  for (MTFBush& bush : bushes_) {
    if (!bush.active || bush.broken) continue;
    const float dx = bush.position.x - position.x;
    const float dz = bush.position.z - position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // On equal distances the later bush in the list wins, because the second comparison accepts
    // equality.
    if (distance <= reach && distance <= bestDistance) {
      best = &bush;
      bestDistance = distance;
    }
  }
  return best;
}

// Tells how many players a viewer may see in a bush. Seekers, and viewers without a record, get 0,
// the same answer as for an empty or unknown bush, so the result must not be read as proof that
// nobody is there.
std::int32_t MTFBushManager::VisibleStack(std::int32_t index, eMTFPlayerRole viewer, bool hasRecord) const {
  if (viewer == eMTFPlayerRole::RoleSeeker || !hasRecord) return 0;
  for (const MTFBush& bush : bushes_) {
    if (bush.id == index) return static_cast<std::int32_t>(bush.hidden.size());
  }
  return 0;
}

std::int32_t MTFBushManager::ActiveCount() const {
  return static_cast<std::int32_t>(std::count_if(bushes_.begin(), bushes_.end(), [](const MTFBush& b) { return b.active; }));
}

// ---- characters

MTFCharacter* MTFCharacterManager::Get(const std::string& userId) {
  auto it = characters_.find(userId);
  return it == characters_.end() ? nullptr : &it->second;
}

// Creates the character at first sight of the id and updates it afterwards. An empty name keeps
// the one already known, which lets the role update call this without having names at hand.
MTFCharacter& MTFCharacterManager::Ensure(const std::string& userId, const std::string& userName, bool isLocal) {
  MTFCharacter& character = characters_[userId];
  character.userId = userId;
  if (!userName.empty()) character.userName = userName;
  character.isLocal = isLocal;
  return character;
}

// Returns null until Ensure has marked a character as local, so callers have to test the result.
MTFCharacter* MTFCharacterManager::Local() {
  for (auto& [id, character] : characters_) {
    if (character.isLocal) return &character;
  }
  return nullptr;
}

// Puts the state of a game back to its beginning for the lobby; name, position and the local mark
// are kept.
void MTFCharacterManager::ResetAllCharacter() {
  for (auto& [id, character] : characters_) {
    character.alive = true;
    character.hiddenIn = 0;
    character.totem = false;
    character.nameVisible = true;
  }
}

// Restores life alone. Hiding place, totem shape and name visibility stay as they are, which is
// why the lobby uses ResetAllCharacter instead.
void MTFCharacterManager::ReviveAllCharacter() {
  for (auto& [id, character] : characters_) character.alive = true;
}

void MTFCharacterManager::ForceUnhideAliveCharacter(const std::function<bool(const std::string&)>& isSeeker) {
  for (auto& [id, character] : characters_) {
    if (character.alive && !isSeeker(id)) character.hiddenIn = 0;
  }
}

// Characters for whom isSeeker is false are left untouched, whatever the flag.
void MTFCharacterManager::TransformSeekerToTotem(const std::function<bool(const std::string&)>& isSeeker, bool totem) {
  for (auto& [id, character] : characters_) {
    if (isSeeker(id)) character.totem = totem;
  }
}

void MTFCharacterManager::SetVisibleAllMatchingRoleName(eMTFPlayerRole viewer,
                                                        const std::function<eMTFPlayerRole(const std::string&)>& roleOf) {
  for (auto& [id, character] : characters_) {
    // A hider sees all names, another viewer just those of the same role. For a seeker viewer, a
    // hider's name is hidden and a fellow seeker's is shown.
    character.nameVisible = viewer == eMTFPlayerRole::RoleHider || roleOf(id) == viewer;
  }
}

// ---- phases

void MTFParse::Enter() {
  MTFGameRoot* root = &root_;
  // The countdown only informs the panel. It has no callback for its end, so reaching zero does
  // not change the phase here; ChangeParse does that when the server says so. The hook is looked
  // up at each tick, so one filled in later is used too.
  m_timer.Start(
      m_duration,
      [root](float remaining) {
        if (root->hooks.parseCountdown) root->hooks.parseCountdown(remaining);
      },
      nullptr);
}

namespace {

// The arguments are taken by value because the coroutine goes on after the caller has returned.
// The exception is current, which points at the phase's live counter so that it can be compared
// with the value at scheduling time.
lv::engine::Task<void> MtfRunAfter(std::int64_t ms, const std::uint64_t* current, std::uint64_t presentation,
                                lv::core::LifetimeToken alive, std::function<void()> step) {
  co_await lv::engine::Delay(ms, true);
  // The lifetime token is tested first: once the root is gone, current may point into a destroyed
  // phase and must not be read. A changed number means that the step belongs to an earlier showing
  // of the phase and is dropped.
  if (!alive || *current != presentation) co_return;
  step();
}

}  // namespace

void MTFParse::After(float seconds, std::function<void()> step) {
  // Seconds become whole milliseconds with any fraction cut off: 1.2 gives 1200 and 0.4 gives 400.
  // The present counter value is passed beside its address as the mark to compare with.
  MtfRunAfter(static_cast<std::int64_t>(seconds * 1000), &presentation_, presentation_, root_.Alive(), std::move(step)).Forget();
}

MTFPlayingState::MTFPlayingState(MTFGameRoot& root) : root_(root) {
  // The hide phase is created apart from the others because the round result needs it by its own
  // type.
  auto hide = std::make_shared<MTFParseHide>(root);
  const std::shared_ptr<MTFParse> phases[] = {std::make_shared<MTFParseGameInit>(root),
                                              std::make_shared<MTFParseWaitting>(root),
                                              hide,
                                              std::make_shared<MTFParseSeek>(root),
                                              std::make_shared<MTFParseRoundResult>(root, *hide),
                                              std::make_shared<MTFParseMatchResult>(root)};
  // Each phase exists once and is used again in every round, so whatever it stores must be reset
  // in its Enter. The map and the controller have to hold the same objects, since Current
  // translates from one to the other.
  for (const std::shared_ptr<MTFParse>& phase : phases) {
    m_parseDict[phase->Type()] = phase;
    m_parseController.SetContein(phase);
  }
}

void MTFPlayingState::Enter() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::StartUBT);
  root_.Log("RuDiruDivove: playing");
  root_.environmentController.ActiveGameMap(true);
  root_.soundManager.PlayGameModeBGM();
}

void MTFPlayingState::Exit() {
  root_.environmentController.ActiveGameMap(false);
  if (root_.hooks.rankingClear) root_.hooks.rankingClear();
  if (root_.hooks.playerOutClear) root_.hooks.playerOutClear();
  if (root_.hooks.profileResetDisplay) root_.hooks.profileResetDisplay();
  root_.bushManager.HideAll();
  // Without this, SetupBush would return early in the next game and leave it with no bushes, as
  // HideAll has just removed them.
  m_isBushSetup = false;
  // A later game in the same scene counts its matches from 0 again.
  m_currentRound = 0;
  m_currentMatch = 0;
}

// Before the first phase this answers ParseWaiting, just as in the real waiting phase. Code that
// needs to tell the two apart has to use Current, which gives null.
eMTFParseStateType MTFPlayingState::CurrentParse() const {
  const auto* current = m_parseController.CurrentState();
  return current != nullptr ? current->Type() : eMTFParseStateType::ParseWaiting;
}

MTFParse* MTFPlayingState::Current() const {
  const auto* current = m_parseController.CurrentState();
  if (current == nullptr) return nullptr;
  const auto it = m_parseDict.find(current->Type());
  return it == m_parseDict.end() ? nullptr : it->second.get();
}

// Takes the server's phase, round and match. A match number above the stored one first restores
// the field and the players; the phase is then prepared and entered. The first match is number 0
// and so does not trigger the restoring.
void MTFPlayingState::ChangeParse(eMTFParseStateType type, float duration, std::int32_t match, std::int32_t round) {
  // Going from match 0 to 1 rebuilds the bushes whole and revives the dead. A further phase of
  // match 1 compares 1 with 1 and leaves the field as it was played.
  if (match > m_currentMatch) {
    ShowOrResetBushAll();
    // The ranking has to be told before ReviveAllCharacter, because the dead are recognised here
    // by their alive flag.
    for (const auto& [id, character] : root_.characterManager.Characters()) {
      if (!character.alive && root_.hooks.rankingMarkAlive) root_.hooks.rankingMarkAlive(id);
    }
    root_.characterManager.ReviveAllCharacter();
    root_.SetSpirit(false);
  }
  m_currentRound = round;
  m_currentMatch = match;
  const auto it = m_parseDict.find(type);
  if (it == m_parseDict.end()) {
    Debug::LogWarning("No phase " + std::to_string(static_cast<int>(type)));
    return;
  }
  // Duration, round and match must be set before the change of state: the phase's Enter reads them
  // for its log line and its countdown.
  it->second->SetDuration(duration);
  it->second->SetRoundMatch(round, match);
  if (root_.hooks.matchInfoSetDisplay) root_.hooks.matchInfoSetDisplay(round, match);
  m_parseController.ChangeByType(type);
}

void MTFPlayingState::SetupBush(std::int32_t count) {
  // The first count holds for the whole game; a repeated message would otherwise rebuild the
  // bushes and lose what has happened in them. Exit opens the way for a new count.
  if (m_isBushSetup) return;
  // Stored before the rebuild because ShowOrResetBushAll reads it, now and again at each new
  // match.
  m_bushCount = count;
  ShowOrResetBushAll();
  m_isBushSetup = true;
  root_.Log("RuDiruDivove: " + std::to_string(root_.bushManager.ActiveCount()) + " bushes");
}

void MTFPlayingState::ShowOrResetBushAll() {
  root_.bushManager.HideAll();
  root_.bushManager.ActiveBush(m_bushCount);
}

void MTFPlayingState::CalculateCurrentParseTimeOnResume(float seconds) {
  MTFParse* phase = Current();
  if (phase == nullptr) return;
  // The time spent away is taken off what was left: with 30 s left, 12 s away gives 18, and 40 s
  // away gives 0 instead of a negative time.
  const float remaining = phase->currentDuration() - seconds;
  phase->UpdateDuration(remaining > 0 ? remaining : 0);
}

// Goes through all the phases, not just the current one, so steps scheduled by a phase already
// left are covered as well.
void MTFPlayingState::Clear() {
  for (auto& [type, phase] : m_parseDict) phase->Clear();
}

// ---- main states

void MTFLobbyState::Enter() {
  root_.environmentController.ActiveLobbyMap(true);
  if (root_.lobby) root_.lobby->isOpen = true;
  if (root_.hooks.rankingClear) root_.hooks.rankingClear();
  if (root_.hooks.playerOutClear) root_.hooks.playerOutClear();
  if (root_.hooks.profileResetDisplay) root_.hooks.profileResetDisplay();
  root_.characterManager.ResetAllCharacter();
  // Dropping the records also drops their spent skills: the next role update creates new ones.
  // Until then RoleOf answers RoleUnassign for everyone.
  root_.gameManager->ClearPlayerInfo();
  root_.HideBlindfold();
  root_.SetSpirit(false);
  // The local character waits at a random point of the lobby area.
  if (MTFCharacter* local = root_.characterManager.Local()) {
    const MTFLobbyArea& area = root_.bushManager.LobbyArea();
    std::random_device device;
    std::uniform_real_distribution<float> across(-0.5f, 0.5f);
    // The area's x and z are its centre. With x 4 and width 10 the point lies between -1 and 9;
    // the height is 0.
    local->position = lv::engine::Vector3(area.x + across(device) * area.width, 0, area.z + across(device) * area.depth);
  }
  root_.soundManager.PlayLobbyModeBGM();
}

void MTFLobbyState::Exit() {
  root_.environmentController.ActiveLobbyMap(false);
  if (root_.lobby) root_.lobby->isOpen = false;
}

void MTFEndState::Enter() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::EndUBT);
  // Leaving the playing state switched the game map off, so it is switched on again behind the
  // rewards.
  root_.environmentController.ActiveGameMap(true);
  if (root_.rewardPanel) root_.rewardPanel->Open();
  // The main states stay locked while the rewards are shown; the timer's UnlockToLobby lifts the
  // lock.
  root_.gameManager->LockStates();
  MTFGameRoot* root = &root_;
  // The callback is set before Start so that it is in place for the whole countdown.
  backToLobby_.onComplete = [root] { root->gameManager->UnlockToLobby(); };
  backToLobby_.Start(kBackToLobbySec);
}

void MTFEndState::Exit() {
  // Stops the countdown if the state is left before it has run out, so it cannot call for the
  // lobby a second time.
  backToLobby_.Cancel();
  root_.environmentController.ActiveGameMap(false);
  if (root_.rewardPanel) root_.rewardPanel->Close();
}

// ---- manager

void MTFGameManager::OnJoinMatchSuccess(const std::string& matchId) {
  Initialize(matchId);
  ExternalGameManager::OnJoinMatchSuccess(matchId);
}

// Prepares a joined match: builds the states, checks the host, registers the players present and
// enters the lobby.
void MTFGameManager::Initialize(const std::string& matchId) {
  if (!root) return;
  MTFGameRoot& game = *root;
  // The states are made on the first join and kept for later ones, so their Enter and Exit have to
  // leave nothing behind from an earlier match.
  if (!m_playingState) {
    m_lobbyState = std::make_shared<MTFLobbyState>(game);
    m_playingState = std::make_shared<MTFPlayingState>(game);
    m_endState = std::make_shared<MTFEndState>(game);
  }
  const std::map<std::string, std::string> presences = game.GetPlayerPresence();
  // With the host already gone there is no game to join: the player goes back before voice,
  // characters or the lobby state are started.
  if (!game.IsHostAlive(presences)) {
    game.BackToMainGame(LocalizationSystem::GetText("disconnected_kkr"));
    return;
  }
  MtfJoinVoice(matchId).Forget();
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  // The characters must exist before the lobby is entered below, because its Enter places the
  // local one.
  for (const auto& [id, name] : presences) game.characterManager.Ensure(id, name, game.IsLocalPlayer(id));
  if (game.lobby) game.lobby->GeneratePlayerListOnEntry(presences);
  m_endState->AppyControlelr(&m_stateController);
  m_stateController.SetContein(m_lobbyState);
  m_stateController.SetContein(m_playingState);
  m_stateController.SetContein(m_endState);
  m_stateController.ChangeByType(eMTFMainStateType::Lobby);
}

void MTFGameManager::OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) {
  if (!root) return;
  for (const auto& [id, name] : userPresences) root->characterManager.Ensure(id, name, root->IsLocalPlayer(id));
  if (root->lobby) root->lobby->AddPlayerOnJoined(userPresences);
}

// Handles players who leave. In the playing state their records are marked as disconnected but
// kept, so the panels can still list them, while their characters and hiding places are removed.
void MTFGameManager::OnUserLeaveMatch(const std::vector<std::string>& userPresencesId) {
  if (!root) return;
  if (root->lobby) root->lobby->RemovePlayerOnLeaved(userPresencesId);
  const bool playing = CurrentMainStateType() == eMTFMainStateType::Playing;
  for (const std::string& id : userPresencesId) {
    if (root->IsHost(id)) {
      root->OnHostLeaveOrDisconnected();
      // The host's leaving ends the handling for everyone: the remaining ids and the clean-up
      // below are skipped.
      return;
    }
    if (playing) {
      // The lock covers just the change of one record and is released before the hook below is
      // called.
      std::lock_guard lock(infosLock_.mutex);
      if (auto it = m_playerInfos.find(id); it != m_playerInfos.end()) it->second.MarkDisconnected();
    }
  }
  if (playing && root->hooks.rankingMarkDisconnected) root->hooks.rankingMarkDisconnected(userPresencesId);
  for (const std::string& id : userPresencesId) {
    if (playing) root->Log("RuDiruDivove: " + root->UserName(id) + " left the game");
    root->characterManager.Despawn(id);
    root->bushManager.RemoveBushStackCount(id);
  }
}

// Gives callers a list they can walk without holding the lock; records added later do not appear
// in it.
std::vector<MTFPlayerRuntimeInfo> MTFGameManager::PlayerInfosCopy() {
  std::lock_guard lock(infosLock_.mutex);
  std::vector<MTFPlayerRuntimeInfo> copy;
  for (const auto& [id, info] : m_playerInfos) copy.push_back(info);
  return copy;
}

std::optional<MTFPlayerRuntimeInfo> MTFGameManager::GetPlayerInfo(const std::string& playerId) {
  std::lock_guard lock(infosLock_.mutex);
  const auto it = m_playerInfos.find(playerId);
  if (it == m_playerInfos.end()) return std::nullopt;
  return it->second;
}

std::optional<MTFPlayerRuntimeInfo> MTFGameManager::LocalPlayerInfo() { return GetPlayerInfo(PlayerData::UserId); }

// Takes the lock and copies the record on each call. The bush and character loops call it per
// player, which also works from inside a locked section because the lock is re-entrant.
eMTFPlayerRole MTFGameManager::RoleOf(const std::string& playerId) {
  const std::optional<MTFPlayerRuntimeInfo> info = GetPlayerInfo(playerId);
  return info ? info->role : eMTFPlayerRole::RoleUnassign;
}

eMTFMainStateType MTFGameManager::CurrentMainStateType() const {
  const auto* current = m_stateController.CurrentState();
  return current != nullptr ? current->Type() : eMTFMainStateType::Lobby;
}

eMTFParseStateType MTFGameManager::CurrentPlayParse() const {
  return m_playingState ? m_playingState->CurrentParse() : eMTFParseStateType::ParseWaiting;
}

// This asks the server and changes nothing locally; the state moves when the server's message
// arrives. The same holds for the two requests below.
void MTFGameManager::RequestStartGame() {
  if (root) root->SendRequest(static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame), std::nullopt);
}

void MTFGameManager::SendWaitingReday() {
  if (root) root->SendRequest(static_cast<std::int64_t>(MTFGameOpCode::WaitingReady), std::nullopt);
}

void MTFGameManager::CheatNextParse() {
  if (root) root->SendRequest(static_cast<std::int64_t>(MTFGameOpCode::CheatNextParse), std::nullopt);
}

void MTFGameManager::ClearPlayerInfo() {
  std::lock_guard lock(infosLock_.mutex);
  m_playerInfos.clear();
}

void MTFGameManager::CalculateParseTimeOnResume(double elapsedSeconds) {
  if (m_playingState) m_playingState->CalculateCurrentParseTimeOnResume(static_cast<float>(elapsedSeconds));
}

void MTFGameManager::UnlockToLobby() {
  // The lock set by MTFEndState has to be lifted before the change to the lobby is asked for.
  m_stateController.Unlock();
  m_stateController.ChangeByType(eMTFMainStateType::Lobby);
}

void MTFGameManager::Update() {
  // Unscaled time keeps the states and the reward panel running at real speed whatever the time
  // scale.
  const float dt = lv::engine::Time::UnscaledDeltaTime();
  m_stateController.Update(dt);
  if (root && root->rewardPanel) root->rewardPanel->Update(dt);
}

void MTFGameManager::ChangeMainGameStateServerMsg(std::int32_t code) {
  // The server's number is used directly as the enum value, so the enum's numbering is part of the
  // protocol and must not be rearranged. The phase codes work the same way.
  m_stateController.ChangeByType(static_cast<eMTFMainStateType>(code));
}

void MTFGameManager::ChangeParseGameStateServerMsg(std::int32_t code, float duration, std::int32_t match, std::int32_t round) {
  if (!m_playingState) return;
  m_playingState->ChangeParse(static_cast<eMTFParseStateType>(code), duration, match, round);
  if (root && root->IsPause()) root->UpdatePauseDateTime();
}

// Stores the dealt roles under the lock, then informs the panels after releasing it. Players
// missing from the message keep the role they had.
void MTFGameManager::UpdatePlayerRoleServerMsg(const MTFPlayerRoleUpdateMessage& roles) {
  if (!root) return;
  {
    std::lock_guard lock(infosLock_.mutex);
    for (const auto& [id, role] : roles.roles) {
      auto it = m_playerInfos.find(id);
      // An existing record is used again, so its score, rank and spent skills survive a new
      // dealing of roles.
      if (it == m_playerInfos.end()) it = m_playerInfos.insert_or_assign(id, MTFPlayerRuntimeInfo(id)).first;
      it->second.role = static_cast<eMTFPlayerRole>(role);
      // Must follow the role's assignment, since the skills are chosen by it.
      it->second.GenerateSkill();
      root->characterManager.Ensure(id, std::string(), root->IsLocalPlayer(id));
      if (root->hooks.onRoleInitialized) root->hooks.onRoleInitialized(id, it->second);
    }
  }
  const std::optional<MTFPlayerRuntimeInfo> local = LocalPlayerInfo();
  if (local) root->Log("RuDiruDivove: roles dealt: you are " + MtfRoleName(local->role));
  // The panels walk a copy: a later role update may add records while one of them builds its rows.
  const MTFGameHooks& hooks = root->hooks;
  if (local && hooks.skillPanelSetDisplay) hooks.skillPanelSetDisplay(*local);
  if (local && hooks.profileSetDisplay) hooks.profileSetDisplay(*local);
  if (hooks.rankingGenerate) hooks.rankingGenerate(PlayerInfosCopy());
  if (local && hooks.showRole) hooks.showRole(*local, 2);
  if (hooks.playerOutGenerate) hooks.playerOutGenerate(PlayerInfosCopy());
}

void MTFGameManager::SpawnBushServerMsg(std::int32_t bushCount) {
  // A count of 0 leaves the choice to the client, by the number of records: 11 players get the
  // small set and 12 the large one. The records come from the role update, so that has to arrive
  // first for the number to be right.
  if (bushCount == 0) {
    const std::size_t records = PlayerInfosCopy().size();
    Debug::Log("Client local fix bush count follow player count <" + std::to_string(records) + ">");
    bushCount = records > 11 ? MTFProtocol::kLargeBushSet : MTFProtocol::kSmallBushSet;
  }
  if (m_playingState) m_playingState->SetupBush(bushCount);
}

void MTFGameManager::UpdatePlayerDeadServerMsg(const std::string& playerId) {
  if (playerId.empty()) {
    Debug::LogError("UpdatePlayerDeadServerMsg => player id is null");
    return;
  }
  if (!root) return;
  root->soundManager.PlayOneShot(SfxEnum::ububu_scream);
  // The ranking row is marked even if no character exists for the id; the announcement below needs
  // the character.
  if (root->hooks.rankingMarkDead) root->hooks.rankingMarkDead(playerId);
  if (MTFCharacter* character = root->characterManager.Get(playerId)) {
    character->alive = false;
    character->hiddenIn = 0;
    const std::string line = MtfFormatted("player_dead", root->UserName(playerId));
    root->Log("RuDiruDivove: " + line);
    if (root->hooks.announce) root->hooks.announce(line, 3);
  }
  // A dead player must leave the bush's hidden set too, or the camera report of the seek phase
  // would still count that bush as occupied.
  root->bushManager.RemoveBushStackCount(playerId);
  if (root->IsLocalPlayer(playerId)) {
    root->soundManager.PlayOneShot(SfxEnum::ubutu_deadAlert);
    root->SetSpirit(true);
    root->Log("RuDiruDivove: you are a spirit now");
  }
}

void MTFGameManager::UpdatePlayerScoreServerMsg(const MTFPlayerScoreUpdate& msg) {
  // The list is optional; a message without it changes nothing.
  if (!msg.scores) return;
  std::lock_guard lock(infosLock_.mutex);
  for (const MTFPlayerScoreAndRank& entry : *msg.scores) {
    auto it = m_playerInfos.find(entry.userId);
    // Scores do not create records: an id that was never dealt a role is passed over. The hooks
    // below run with the lock held and receive the stored record itself.
    if (it == m_playerInfos.end()) continue;
    it->second.score = entry.score;
    it->second.rank = entry.rank;
    if (!root) continue;
    if (root->IsLocalPlayer(entry.userId) && root->hooks.profileUpdateScoreAndRank) {
      root->hooks.profileUpdateScoreAndRank(it->second);
    }
    if (root->hooks.rankingUpdateSlot) root->hooks.rankingUpdateSlot(it->second);
  }
}

void MTFGameManager::UpdateBushBreakServerMsg(std::int32_t index) {
  if (!root) return;
  root->bushManager.BraakBush(index);
  root->soundManager.PlayOneShot(SfxEnum::ubutu_bushBreak);
  root->Log("RuDiruDivove: bush " + std::to_string(index) + " broke");
}

void MTFGameManager::UpdateRewardSeverMsg(const MTFEndGameRewardMessage& reward) {
  // Without a reward panel the message is dropped. The panel is filled here and opened by
  // MTFEndState.
  if (!root || !root->rewardPanel) return;
  root->rewardPanel->SetRewardPlayer(reward);
  root->rewardPanel->SetupPlayerSlotDisplay(PlayerInfosCopy());
}

void MTFGameManager::UpdateRevivePlayerServerMsg(const std::string& playerId) {
  if (playerId.empty()) {
    Debug::LogError("UpdateRevivePlayerServerMsg => player id is null");
    return;
  }
  if (!root) return;
  // Reviving sets the alive flag alone; death has already put hiddenIn to 0, so the player comes
  // back outside the bushes.
  if (MTFCharacter* character = root->characterManager.Get(playerId)) {
    character->alive = true;
    root->soundManager.PlayOneShot(SfxEnum::revived);
    const std::string line = MtfFormatted("player_revive", root->UserName(playerId));
    root->Log("RuDiruDivove: " + line);
    if (root->hooks.announce) root->hooks.announce(line, 3);
  }
  if (root->hooks.rankingMarkAlive) root->hooks.rankingMarkAlive(playerId);
  if (root->IsLocalPlayer(playerId)) root->SetSpirit(false);
}

void MTFGameManager::UpdatePlayerHideServerMsg(const std::string& playerId, std::int32_t index, bool isHide) {
  if (!root) return;
  MTFCharacter* character = root->characterManager.Get(playerId);
  // A message about an unknown character is ignored entirely, including the report to Answered at
  // the end.
  if (character == nullptr) return;
  const bool local = root->IsLocalPlayer(playerId);
  // What the others see: a hider sees the other hiders' hides, a seeker only the bushes.
  const bool shown = local || RoleOf(PlayerData::UserId) != eMTFPlayerRole::RoleSeeker || root->IsSpirit();
  if (isHide) {
    // The character's hiddenIn and the bush's hidden set describe the same fact and have to change
    // together, here and on leaving.
    character->hiddenIn = index;
    root->bushManager.AddBushStackCount(playerId, index);
    if (shown) root->Log("RuDiruDivove: " + (local ? std::string("you") : root->UserName(playerId)) + " hid in bush " + std::to_string(index));
  } else {
    character->hiddenIn = 0;
    root->bushManager.RemoveBushStackCount(playerId);
    if (shown) root->Log("RuDiruDivove: " + (local ? std::string("you") : root->UserName(playerId)) + " left bush " + std::to_string(index));
  }
  // Only the local player's own message counts as an answer; leaving a bush is answered as
  // PlayerMoved.
  if (local) root->Answered(isHide ? MTFGameOpCode::PlayerHide : MTFGameOpCode::PlayerMoved);
}

void MTFGameManager::PlayerAttackServerMsg(const std::string& playerId, std::int32_t index) {
  if (!root) return;
  root->Log("RuDiruDivove: " + (root->IsLocalPlayer(playerId) ? std::string("you") : root->UserName(playerId)) +
            " attacked bush " + std::to_string(index));
  if (root->IsLocalPlayer(playerId)) root->Answered(MTFGameOpCode::PlayerAttack);
  if (auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(*root)) scene->OnAttack(playerId);
}

// Spends the skill in the caster's record, puts its mark on the bushes, and then decides whether
// this client shows it. The marks are set on every client, so the state agrees even where nothing
// is shown.
void MTFGameManager::UpdatePlayerUseSkillServerMsg(const MTFPlayerUseSkillMessage& msg) {
  if (!root) return;
  {
    std::lock_guard lock(infosLock_.mutex);
    if (auto it = m_playerInfos.find(msg.playerId); it != m_playerInfos.end()) {
      it->second.MarkUsedSkill(msg.skillId);
      if (root->hooks.rankingUpdateSlot) root->hooks.rankingUpdateSlot(it->second);
    }
  }
  // Every client sets the marks; they show only to those who may see them.
  const eMTFPlayerRole localRole = RoleOf(PlayerData::UserId);
  const bool caster = root->IsLocalPlayer(msg.playerId);
  // Null for a skill without a target, since index 0 matches no bush; the branches below test for
  // it.
  MTFBush* bush = root->bushManager.Find(msg.targetIndex);
  eMTFPlayerRole visibleRole = eMTFPlayerRole::RoleUnassign;
  bool localOnly = false;
  bool hasMark = true;
  if (msg.skillId == MTFProtocol::kBlockSkill) {
    if (bush != nullptr) bush->blocked = true;
    visibleRole = eMTFPlayerRole::RoleHider;
    // Being local-only overrides the role named above: another hider does not see the block, just
    // the caster and spirits do.
    localOnly = true;
  } else if (msg.skillId == MTFProtocol::kSpraySkill) {
    if (bush != nullptr) bush->sprayed = true;
    visibleRole = eMTFPlayerRole::RoleSeeker;
  } else if (msg.skillId == MTFProtocol::kScanSkill) {
    for (MTFBush& each : const_cast<std::vector<MTFBush>&>(root->bushManager.Bushes())) {
      for (const std::string& id : each.hidden) {
        const MTFCharacter* c = root->characterManager.Get(id);
        // One living non-seeker is enough to mark the bush. Bushes that hold none keep whatever
        // warning they had.
        if (RoleOf(id) != eMTFPlayerRole::RoleSeeker && c != nullptr && c->alive) each.warning = true;
      }
    }
    visibleRole = eMTFPlayerRole::RoleSeeker;
  } else if (msg.skillId == MTFProtocol::kCameraSkill) {
    if (bush != nullptr) bush->camera = true;
    visibleRole = eMTFPlayerRole::RoleSeeker;
  } else {
    hasMark = false;
  }
  // A skill without a mark shows only in the caster's own display.
  const bool visible = hasMark ? root->IsSpirit() || caster ||
                                     (!localOnly && (visibleRole == eMTFPlayerRole::RoleUnassign || localRole == visibleRole))
                               : caster;
  // For a spray by someone else, a seeker sees the line and a hider does not, unless that hider is
  // a spirit.
  if (visible) {
    std::string line = "RuDiruDivove: " + (caster ? std::string("you") : root->UserName(msg.playerId)) + " used " + msg.skillId;
    if (msg.targetIndex != 0) line += " on bush " + std::to_string(msg.targetIndex);
    root->Log(line);
    if (msg.skillId == MTFProtocol::kScanSkill) {
      root->soundManager.PlayOneShot(SfxEnum::ububu_scan);
      // The warned bushes are listed just for those who may see the scan, although the warning
      // flags were set on every client.
      for (const MTFBush& each : root->bushManager.Bushes()) {
        if (each.warning) root->Log("RuDiruDivove: the scan warns of bush " + std::to_string(each.id));
      }
    }
  }
  if (caster) root->Answered(MTFGameOpCode::PlayerUseSkill);
  // The scene is told of each use, shown or not, so it has to decide on visibility itself.
  if (auto* scene = PartyGame::RuDiruDivove::MTFScene::Of(*root)) scene->OnSkillUsed(msg);
}

}  // namespace Lumaville
