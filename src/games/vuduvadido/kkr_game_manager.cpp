/*
 * Keeps the client's picture of a VuduvAdido round: server pushes are looked up by code, parsed
 * and applied to the house, the players, the bag and the ghosts, then passed on through optional
 * hooks for sound, view and effects. The requests near the end mostly send a message and leave the
 * state alone until the answering push arrives; walking is the exception and moves the local
 * player at once. ChangeState drives the round: entering play wipes the previous round, while a
 * win or a loss locks the state until the return to the lobby. The per-frame and per-second
 * methods run the countdowns that these steps set.
 */
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_announcements.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <boost/json/serialize.hpp>

#include "base/culture.hpp"
#include "base/format.hpp"
#include "base/json/json.hpp"
#include "base/text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/records/stats.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/debug.hpp"
#include "engine/input.hpp"
#include "engine/player_loop.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "protocol/party_game_codes.hpp"
#include "engine/transform.hpp"
#include "localization/localization_system.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_disguise_look.hpp"
#include "games/vuduvadido/kkr_game_root.hpp"
#include "world/characters/character.hpp"
#include "data/game_database.hpp"
#include "data/vuduv_adido_data_container.hpp"
#include "work/skill_and_effect.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace {

constexpr std::int64_t Code(KKRGameOpCode code) { return static_cast<std::int64_t>(code); }

std::optional<std::int32_t> NumberOf(std::string_view itemId) {
  // An id is exactly seven characters, "item" and three digits: item015 gives 15, while item15 and
  // item0155 are refused by their length before any parsing.
  if (itemId.size() != 7 || itemId.substr(0, 4) != "item") return std::nullopt;
  return lv::TryParseInt32(itemId.substr(4));
}

// Every payload of a push is read by one rule: a payload that does not parse changes nothing.
template <class T>
std::optional<T> Read(std::string_view payload, std::int64_t code) {
  // The parser reports a bad payload by throwing. Catching it here turns that into an empty
  // result, so a handler can return before it has touched the round, and one broken push does not
  // stop the ones after it.
  try {
    return lv::json::Parse<T>(payload);
  } catch (const std::exception& e) {
    Debug::LogWarning("VuduvAdido push " + std::to_string(code) + " does not parse: " + e.what());
    return std::nullopt;
  }
}

// The character's own defaults (the match's with its skills' walking speed); the given ones before it has stats.
Stats DefaultStatsOf(IKKRCharacterController& character, const Stats& fallback) {
  // A character may have no stats handler yet; the caller's fallback then stands in, so a spawn
  // can set hit points before the character has defaults of its own.
  StatsHandler* stats = character.statsHandler();
  return stats != nullptr ? stats->defaultStats : fallback;
}

std::string Place(KKRPoint at) { return lv::FormatNumber(at.x, "F1") + ", " + lv::FormatNumber(at.z, "F1"); }

}  // namespace

// ---- bag

KKRItemType KKRInventory::GetItemTypeById(std::string_view itemId) {
  // The number alone decides the type: item016 is 16 and so a Consumable, item025 lies in the gap
  // between 17 and 30 and gives None. Add and Remove both route by this type, so a new item range
  // needs an entry here and slots in Clear.
  const std::optional<std::int32_t> n = NumberOf(itemId);
  if (!n) return KKRItemType::None;
  if (*n >= 1 && *n <= 10) return KKRItemType::Mystic;
  if (*n >= 11 && *n <= 14) return KKRItemType::Key;
  if (*n >= 15 && *n <= 17) return KKRItemType::Consumable;
  if (*n >= 30 && *n <= 39) return KKRItemType::CipherDigit;
  return KKRItemType::None;
}

std::optional<std::int32_t> KKRInventory::DigitOf(std::string_view itemId) {
  if (GetItemTypeById(itemId) != KKRItemType::CipherDigit) return std::nullopt;
  // The type check above passes only for ids that NumberOf could read, so the result can be
  // dereferenced without another test. Example: item037 gives 37 - 30 = 7.
  return *NumberOf(itemId) - 30;
}

std::string KKRInventory::DigitItem(std::int32_t digit) {
  // The reverse of DigitOf: 7 gives item037. Clamping keeps the number at two digits, and with it
  // the id at seven characters; 12 would give item039.
  return "item0" + std::to_string(30 + std::clamp(digit, 0, 9));
}

// The slots are laid out from the start, since Add looks for an existing slot and never creates
// one.
KKRInventory::KKRInventory() { Clear(); }

// Emptying the bag means laying its slots out anew, not just dropping them. Mystic and digit slots
// start blank and take any item of their type, while key and potion slots are tied to one id each.
void KKRInventory::Clear() {
  slots_.clear();
  slots_[KKRItemType::Mystic].resize(kMysticSlots);
  slots_[KKRItemType::CipherDigit].resize(kCipherSlots);
  std::vector<Slot>& keys = slots_[KKRItemType::Key];
  // A key slot starts with its fixed id set and its held id blank, so IsFull sees it as open until
  // that very key has been added.
  for (const char* id : {"item011", "item012", "item013", "item014"}) keys.push_back(Slot{id, std::string(), 0});
  std::vector<Slot>& potions = slots_[KKRItemType::Consumable];
  // A potion slot carries its item id even at count 0, because Add finds the stack by that id. As
  // a result IsFull is true for Consumable at all times, and Count is what tells whether a potion
  // is held.
  for (const char* id : {"item015", "item016", "item017"}) potions.push_back(Slot{id, id, 0});
  items_.clear();
}

const std::vector<KKRInventory::Slot>& KKRInventory::Slots(KKRItemType type) const {
  // The result is returned by reference, so the empty list for an unknown type has to outlive the
  // call; hence the static.
  static const std::vector<Slot> none;
  const auto it = slots_.find(type);
  return it == slots_.end() ? none : it->second;
}

bool KKRInventory::IsFull(KKRItemType type) const {
  const std::vector<Slot>& slots = Slots(type);
  // all_of is true for an empty range, so without the first test a type that has no slots would
  // count as full.
  return !slots.empty() &&
         std::all_of(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.itemId.empty(); });
}

// items_ is a summary derived from the slots and rebuilt whole after each change, so the two
// cannot drift apart. The same mystic item in two slots adds up to 2, and a potion slot at count 0
// leaves no entry.
void KKRInventory::Recount() {
  items_.clear();
  for (const auto& [type, slots] : slots_) {
    for (const Slot& slot : slots) {
      if (!slot.itemId.empty() && slot.count > 0) items_[slot.itemId] += slot.count;
    }
  }
}

bool KKRInventory::Add(const std::string& itemId) {
  const KKRItemType type = GetItemTypeById(itemId);
  Debug::Log(lv::Format("ItemData type : {0}", std::to_string(static_cast<std::int32_t>(type))));
  if (type == KKRItemType::None) {
    Debug::LogWarning("No slot of the bag takes " + itemId);
    return false;
  }
  std::vector<Slot>& slots = slots_[type];
  if (type == KKRItemType::Consumable) {
    // A potion stacks on its own slot.
    const auto slot = std::find_if(slots.begin(), slots.end(), [&itemId](const Slot& s) { return s.itemId == itemId; });
    if (slot == slots.end()) return false;
    // Only the count grows here, so potions have no upper limit, whereas other items take one slot
    // each and are refused once their slots are taken.
    ++slot->count;
    Recount();
    return true;
  }
  // The first empty slot of its type that takes it (a key slot takes only its own key).
  const auto slot = std::find_if(slots.begin(), slots.end(), [&itemId](const Slot& s) {
    // With item012 the slot tied to item011 is skipped and the one tied to item012 is taken. A
    // second item012 finds that slot occupied and is refused, so a key is held at most once.
    return s.itemId.empty() && (s.fixedItemId.empty() || s.fixedItemId == itemId);
  });
  if (slot == slots.end()) {
    Debug::LogWarning("The bag has no free slot for " + itemId + ": not stored");
    return false;
  }
  slot->itemId = itemId;
  slot->count = 1;
  Recount();
  return true;
}

void KKRInventory::Remove(const std::string& itemId) {
  const KKRItemType type = GetItemTypeById(itemId);
  // An id of type None has no entry in slots_, so it ends in the same warning as an item that is
  // not held.
  const auto it = slots_.find(type);
  Slot* held = nullptr;
  if (it != slots_.end()) {
    for (Slot& slot : it->second) {
      if (slot.itemId == itemId && slot.count > 0) {
        held = &slot;
        break;
      }
    }
  }
  if (held == nullptr) {
    Debug::LogWarning("The bag holds no " + itemId + " to use");
    return;
  }
  // The count drops first and is then compared. At 0 an ordinary slot gives up its id and is free
  // again; a potion slot keeps the id, or the next Add of that potion would find no slot to stack
  // on.
  if (--held->count == 0 && type != KKRItemType::Consumable) held->itemId.clear();
  Recount();
}

std::int32_t KKRInventory::Count(std::string_view itemId) const {
  const auto it = items_.find(itemId);
  return it == items_.end() ? 0 : it->second;
}

bool KKRInventory::HasAllKeys() const { return IsFull(KKRItemType::Key); }

std::string KKRInventory::Describe() const {
  std::string line;
  for (const auto& [id, count] : items_) line += (line.empty() ? "" : ", ") + id + " x" + std::to_string(count);
  return line.empty() ? "(empty)" : line;
}

// ---- manager

void KKRGameManager::SetPlayerName(const std::string& userId, const std::string& name) {
  // The name is stored apart from the player records and outlives ClearGameInfo, so a name that
  // arrives before the player's spawn is picked up by OnPlayerSpawn through NameOf. A record that
  // already exists is updated directly.
  names_[userId] = name;
  if (KKRPlayerRuntimeInfo* player = Player(userId)) player->name = name;
}

KKRPlayerRuntimeInfo* KKRGameManager::Player(const std::string& userId) {
  const auto it = players_.find(userId);
  return it == players_.end() ? nullptr : &it->second;
}

std::string KKRGameManager::NameOf(const std::string& userId) const {
  const auto it = names_.find(userId);
  // Without a known name the user id itself is shown, so a line or notice does not come out blank.
  return it == names_.end() ? userId : it->second;
}

const KKRPlayerRuntimeInfo* KKRGameManager::LocalPlayer() const {
  const auto it = players_.find(localId_);
  return it == players_.end() ? nullptr : &it->second;
}

const KKRRoom* KKRGameManager::LocalRoom() const {
  const KKRPlayerRuntimeInfo* local = LocalPlayer();
  // Null has two causes, a local player who has not spawned and a position outside the rooms;
  // callers have to allow for both.
  return local != nullptr ? house_.RoomAt(local->at) : nullptr;
}

float KKRGameManager::Health(std::int32_t hp, float defaultHp) {
  // Written as a negated comparison so that NaN is caught along with 0 and negative values, before
  // the division. The share is not clamped: 50 of 100 gives 0.5 and 150 of 100 gives 1.5.
  if (!(defaultHp > 0)) {
    Debug::LogWarning("The master data's default hit points are not above 0: health reads 0");
    return 0;
  }
  return static_cast<float>(hp) / defaultHp;
}

void KKRGameManager::AddLine(std::string line) {
  // The log gets its copy first, because the next step moves the text away.
  Debug::Log("VuduvAdido: " + line);
  lines_.push_back(std::move(line));
}

void KKRGameManager::Sound(SoundCue cue, SfxEnum sfx, const std::string& roomId) const {
  if (soundHook_) soundHook_(cue, sfx, roomId);
}

void KKRGameManager::OnRequestRefused(std::int64_t code) {
  // Search and Repair start their looping sound when the request goes out. A refused request
  // brings no push that would end the loop, so it is ended here.
  if (code == Code(KKRGameOpCode::StartGetItem)) Sound(SoundCue::StopLoop, SfxEnum::searching);
  if (code == Code(KKRGameOpCode::StartLightOn)) Sound(SoundCue::StopLoop, SfxEnum::repairGenerator);
}

void KKRGameManager::ClearGameInfo() {
  // What belongs to one round is reset below. Names, registered characters and the serial counters
  // stay, because they span rounds; this counter tells how often the wipe has happened.
  ++clearCount_;
  // A new round starts with the local player's own view.
  if (!focusedUserId_.empty() && viewHook_) viewHook_(localId_, std::string());
  // Cleared after the test above, which needs the old value to know whether the view was on
  // someone else.
  focusedUserId_.clear();
  house_.Clear();
  draw_.clear();
  bag_.Clear();
  ghosts_.Clear();
  players_.clear();
  downPlaces_.clear();
  lightOn_ = false;
  generatorWorking_ = false;
  ringEnabled_ = false;
  circleMade_ = false;
  circleCasts_ = 0;
  finds_.clear();
  ItemDropManager.ResetData();
  solved_ = false;
  totems_.clear();
  relic_.clear();
  escapeLeft_.reset();
  logs_.reset();
  localReward_.reset();
  rewards_.reset();
  // The entries are set to no time left instead of being erased; DropEndedStatuses removes them on
  // its next call.
  for (auto& [id, status] : statuses_) status.left = 0;
  localBlind_ = false;
}

void KKRGameManager::SetLocalStatus(const std::string& id, float left, float total) {
  // The potion guard's empty id has no box.
  if (id.empty()) return;
  // A second effect with the same id overwrites the time left and the total, so effects refresh
  // rather than add up.
  Status& status = statuses_[id];
  status.left = left;
  status.total = total;
}

void KKRGameManager::DropEndedStatuses() {
  std::erase_if(statuses_, [](const auto& entry) { return entry.second.left <= 0; });
}

KKRBuffController* KKRGameManager::BuffsOf(const std::string& userId) const {
  IKKRCharacterController* character = CharacterOf(userId);
  // Null both for a user without a character and for a character without a buff controller, so one
  // test in the caller covers the two cases.
  return character != nullptr ? character->BuffController() : nullptr;
}

void KKRGameManager::AddNegativeBuff(const GhostActiveSkillMessage& data, KKRBuffType type) {
  KKRBuffController* buffs = BuffsOf(data.targetId);
  if (buffs == nullptr) {
    Debug::Log("A ghost's effect names a player without a character: " + data.targetId);
    return;
  }
  buffs->AddNegativeBuff(data, type);
}

void KKRGameManager::ClearBuff(const std::string& userId, const std::string& buffId) {
  if (KKRBuffController* buffs = BuffsOf(userId)) buffs->ClearBuff(buffId);
}

void KKRGameManager::ApplyBuff(const std::string& itemId, const std::string& playerId) {
  // Potions travel in the same message type as the ghosts' skills, with only target, duration, id
  // and amount filled in, so the buff controller can take both.
  GhostActiveSkillMessage potion;
  potion.targetId = playerId;
  potion.duration = kPotionSeconds;
  if (itemId == "item016") {
    potion.addId = "PotionMoveSpeed";
    potion.addAmount = 1.0f;
  } else if (itemId == "item017") {
    // Searches are the local player's own: another player's potion changes nothing here.
    if (playerId != localId_) return;
    potion.addId = "PotionSearchSpeed";
    potion.addAmount = 0.5f;
  } else {
    // Any other item has no lasting buff. That includes item015, although it is a Consumable too.
    return;
  }
  KKRBuffController* buffs = BuffsOf(playerId);
  if (buffs == nullptr) {
    Debug::Log("A potion names a player without a character: " + playerId);
    return;
  }
  buffs->AddBuffByPotion(potion, KKRBuffType::increase);
}

void KKRGameManager::OnState(std::int64_t, const std::string& payload) {
  const std::optional<std::int32_t> parsed = lv::TryParseInt32(lv::Trim(payload));
  if (!parsed) Debug::LogWarning("OnReceiveGameState => Cant' cast <" + payload + "> to int");
  // Text that is no number becomes 0, which ChangeState refuses with its own warning, so a bad
  // payload leaves the current state in place.
  ChangeState(parsed.value_or(0));
}

// The checks run in a fixed order: lock, range, then repetition. Only a state that passes all
// three is stored, and its entry actions run once, after state_ already holds the new value.
void KKRGameManager::ChangeState(State state) {
  // Set on victory and on defeat, so that a later state push cannot pull the result off the
  // screen. Defeat also starts a timer in UpdateStates that lifts the lock; victory starts none
  // and waits for ExecuteContiuseState.
  if (stateLocked_) {
    Debug::Log("VuduvAdido state " + std::to_string(state) + " ignored: the state machine is locked");
    return;
  }
  if (state < kInit || state > kLose) {
    // The main states' own names where they have one (no state is registered for None and GameError).
    const std::string name = state == 0 ? "None" : state == 6 ? "GameError" : std::to_string(state);
    Debug::LogWarning(lv::Format("The type {0} of not exit or set contein on state machine contein", name));
    return;
  }
  // A repeated push of the same state must do nothing: a second Playing would otherwise run
  // ClearGameInfo in mid-round and lose the house, the bag and the players.
  if (state == state_) return;
  const State before = state_;
  state_ = state;
  switch (state) {
    case kPlaying:
      FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                         FirebaseAnalyticsManager::EventCountType::StartKKR);
      ClearGameInfo();
      // Ends the wait for the start. If it ran on, the host's countdown would reach zero during
      // the round and send StartGame.
      startLeft_.reset();
      for (const auto& [id, character] : characters_) character->ResetAll();
      Sound(SoundCue::PlayingMusic);
      AddLine("The round begins");
      break;
    case kVictory:
      FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                         FirebaseAnalyticsManager::EventCountType::EndKKR);
      stateLocked_ = true;
      Sound(SoundCue::StopAll);
      AddLine("Victory");
      for (const auto& [id, character] : characters_) character->ResetAll();
      break;
    case kLose:
      FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                         FirebaseAnalyticsManager::EventCountType::EndKKR);
      stateLocked_ = true;
      // The wait is counted down by UpdateStates, which then unlocks and returns to the lobby
      // without any push.
      loseWaitLeft_ = kLoseWaitSeconds;
      Sound(SoundCue::StopAll);
      AddLine("Defeat");
      for (const auto& [id, character] : characters_) character->ResetAll();
      break;
    case kLobby:
      escapeLeft_.reset();
      Sound(SoundCue::LobbyMusic);
      // The first arrival comes from kInit, when nobody has been away yet, so the line is left
      // out.
      if (before != kInit) AddLine("Back in the lobby");
      break;
    default:
      break;
  }
}

void KKRGameManager::ExecuteContiuseState(State) {
  // The lock has to go first or ChangeState would ignore the lobby. The timer goes too, since a
  // defeat's wait left running would later force the lobby on whatever state has followed. The
  // state passed in has no influence.
  stateLocked_ = false;
  loseWaitLeft_.reset();
  ChangeState(kLobby);
}

void KKRGameManager::UpdateStates(float deltaTime) {
  if (!loseWaitLeft_) return;
  *loseWaitLeft_ -= deltaTime;
  if (*loseWaitLeft_ > 0) return;
  // The timer is emptied before the change, so the next frame does not trigger it again, and the
  // lock is lifted because ChangeState would otherwise return early.
  loseWaitLeft_.reset();
  stateLocked_ = false;
  ChangeState(kLobby);
}

void KKRGameManager::BindGhosts() {
  // Binding happens on first need, and every entry point that reaches the ghosts calls this first,
  // so the work is done once. The hooks capture this manager's address, which must therefore not
  // change afterwards.
  if (ghostsBound_) return;
  ghostsBound_ = true;
  KKRGhostManager::Hooks hooks;
  hooks.localId = [this] { return localId_; };
  hooks.localRoomId = [this] {
    // An empty string stands for "in no room" in this hook and in roomAt, so the ghosts need no
    // null check for rooms.
    const KKRRoom* room = LocalRoom();
    return room != nullptr ? room->id : std::string();
  };
  hooks.nameOf = [this](const std::string& userId) { return NameOf(userId); };
  hooks.placeOf = [this](const std::string& userId) -> std::optional<KKRPoint> {
    const KKRPlayerRuntimeInfo* player = Player(userId);
    if (player == nullptr) return std::nullopt;
    return player->at;
  };
  hooks.buffsOf = [this](const std::string& userId) -> KKRBuffController* {
    // CharacterOf may give null, and dynamic_cast of a null pointer is null as well, so an unknown
    // user falls through both casts to the final return. Another kind of character also gets no
    // buffs here.
    IKKRCharacterController* character = CharacterOf(userId);
    if (auto* local = dynamic_cast<VuduvAdidoLocalCharacterControl*>(character)) return &local->buffManager;
    if (auto* online = dynamic_cast<VuduvAdidoOnlineCharacterControl*>(character)) return &online->buffManager;
    return nullptr;
  };
  hooks.roomAt = [this](KKRPoint at) {
    const KKRRoom* room = house_.RoomAt(at);
    return room != nullptr ? room->id : std::string();
  };
  hooks.touchOf = [](std::string_view ghostId) -> std::optional<GhostActiveSkillMessage> {
    const VuduvAdidoDataContainer& data = VuduvAdidoTown::Database().VuduvAdidoDataContainer();
    // The snow ghost's room slow is its aura skill; the babies' touches their own skills.
    if (ghostId == "ghost_014") return data.GhostSkill(VuduvAdidoDataContainer::YukiSlowSkillId);
    return data.GetGhostSkill(ghostId);
  };
  hooks.line = [this](std::string line) { AddLine(std::move(line)); };
  // The ghosts are told lightOn_, what the world says of the generator, and not generatorWorking_,
  // which is only its look. The two differ during the nightmare, when the lamps stay dark while
  // the generator may be running.
  hooks.generatorActive = [this] { return lightOn_; };
  hooks.shake = [this](float intensity, float smoothTime) {
    if (shakeHook_) shakeHook_(intensity, smoothTime);
  };
  hooks.isNearRoom = [this](const std::string& a, const std::string& b) { return house_.AreNeighbours(a, b); };
  // One hook both starts and ends the knocking: the flag selects the loop or its stop for the same
  // sound.
  hooks.doorKnock = [this](bool on) { Sound(on ? SoundCue::Loop : SoundCue::StopLoop, SfxEnum::doorKnock); };
  hooks.generatorWorking = [this](bool working) { SetGeneratorWorking(working); };
  hooks.effect = [this](const std::string& effect, KKRPoint at, std::int32_t delayMs) {
    if (ghostEffectHook_) ghostEffectHook_(effect, at, delayMs);
  };
  hooks.sound = [this](SfxEnum sfx, const std::string& roomId) { Sound(SoundCue::Once, sfx, roomId); };
  hooks.avatarOf = [this](const std::string& userId) -> std::shared_ptr<const AvatarData> {
    return avatarHook_ ? avatarHook_(userId) : nullptr;
  };
  hooks.popIconOf = [this](const std::string& userId) { return popIconHook_ ? popIconHook_(userId) : std::string(); };
  hooks.slowingWithAura = [this]() -> bool* {
    auto* local = dynamic_cast<VuduvAdidoLocalCharacterControl*>(CharacterOf(localId_));
    // Gives a pointer to the flag itself, so the ghosts can read and write it on the local
    // character. It is null while that character is not registered.
    return local != nullptr ? &local->isSlowingWithAura : nullptr;
  };
  hooks.skillLooksOf = [](const std::string& userId) { return SkillLooksOf(GetActiveSkill(userId)); };
  hooks.fetchLook = [this](const std::string& userId, std::function<void(std::optional<KKRDisguiseLook>)> done) {
    if (fetchLookHook_) {
      fetchLookHook_(userId, std::move(done));
    } else {
      // The callback has to be answered in either case: without a hook it gets an empty look at
      // once, so the caller is not left waiting for a reply.
      done(std::nullopt);
    }
  };
  ghosts_.SetHooks(std::move(hooks));
}

void KKRGameManager::SetGeneratorWorking(bool working) {
  // Pushes, spawns and the ghosts' hook can all ask for the same look again; returning here keeps
  // the line and the look hook to real changes.
  if (working == generatorWorking_) return;
  generatorWorking_ = working;
  AddLine(working ? "The generator's lamps glow" : "The generator's lamps are dark");
  if (generatorLookHook_) generatorLookHook_(working);
}

void KKRGameManager::OnLocalRoomChanged() {
  // Either of the two checks below asks for the local room through the hooks, so these must be
  // bound first.
  BindGhosts();
  ghosts_.CheckActiveGhostNearySound();
  ghosts_.SlowLocalPlayerInTheSameYukiRoom();
}

void KKRGameManager::UpdateGhosts(float deltaTime) {
  BindGhosts();
  ghosts_.Update(deltaTime);
}

// The round's pushes by code, one handler each.
const std::map<std::int64_t, KKRGameManager::PushHandler>& KKRGameManager::PushHandlers() {
  // Built at the first call and shared from then on. Two codes may share a handler: both movement
  // codes do, and the two spawn codes are told apart inside OnGhostSpawned. The swap codes lead to
  // an empty handler so that they do not end in the "not handled" warning.
  static const std::map<std::int64_t, PushHandler> handlers = {
      {Code(KKRGameOpCode::GameStateChanged), &KKRGameManager::OnState},
      {Code(KKRGameOpCode::GenerateMap), &KKRGameManager::OnGenerateMap},
      {Code(KKRGameOpCode::TutorialInfo), &KKRGameManager::OnTutorialInfo},
      {Code(KKRGameOpCode::PlayerSpawn), &KKRGameManager::OnPlayerSpawn},
      {Code(KKRGameOpCode::GetItem), &KKRGameManager::OnGetItem},
      {Code(KKRGameOpCode::SetLight), &KKRGameManager::OnSetLight},
      {Code(KKRGameOpCode::HideInJar), &KKRGameManager::OnHideInJar},
      {Code(KKRGameOpCode::PutMythicToTorch), &KKRGameManager::OnPutMythicToTorch},
      {Code(KKRGameOpCode::EnableMagicRing), &KKRGameManager::OnEnableMagicRing},
      {Code(KKRGameOpCode::CreateMythicCircle), &KKRGameManager::OnCreateMythicCircle},
      {Code(KKRGameOpCode::StartUseItem), &KKRGameManager::OnStartUseItem},
      {Code(KKRGameOpCode::UpdatePlayerHp), &KKRGameManager::OnUpdatePlayerHp},
      {Code(KKRGameOpCode::Resurrected), &KKRGameManager::OnResurrected},
      {Code(KKRGameOpCode::Decipher), &KKRGameManager::OnDecipher},
      {Code(KKRGameOpCode::InteractExitDoor), &KKRGameManager::OnInteractExitDoor},
      {Code(KKRGameOpCode::EndGame), &KKRGameManager::OnEndGame},
      {Code(KKRGameOpCode::EndGameReward), &KKRGameManager::OnEndGameReward},
      {Code(KKRGameOpCode::PlayerMoved), &KKRGameManager::OnPlayerMoved},
      {Code(KKRGameOpCode::UpdatePlayerPosition), &KKRGameManager::OnPlayerMoved},
      {Code(KKRGameOpCode::GhostBossSpawned), &KKRGameManager::OnGhostSpawned},
      {Code(KKRGameOpCode::GhostBabySpawned), &KKRGameManager::OnGhostSpawned},
      {Code(KKRGameOpCode::UnspawnGhostBoss), &KKRGameManager::OnUnspawnGhostBoss},
      {Code(KKRGameOpCode::DespawnGhostBaby), &KKRGameManager::OnDespawnGhostBaby},
      {Code(KKRGameOpCode::GhostMoved), &KKRGameManager::OnGhostMoved},
      {Code(KKRGameOpCode::GhostBeginAttack), &KKRGameManager::OnGhostBeginAttack},
      {Code(KKRGameOpCode::GhostBossActiveSkill), &KKRGameManager::OnGhostBossActiveSkill},
      {Code(KKRGameOpCode::DarkSideGirlShadows), &KKRGameManager::OnDarkSideGirlShadows},
      {Code(KKRGameOpCode::LoliTaneeSwap), &KKRGameManager::OnGhostSwap},
      {Code(KKRGameOpCode::LoliTaneeBeginSwap), &KKRGameManager::OnGhostSwap},
  };
  return handlers;
}

void KKRGameManager::OnServerPush(std::int64_t code, const std::string& payload) {
  // Comes before the lookup because many handlers call into the ghosts, which need their hooks by
  // then.
  BindGhosts();
  const std::map<std::int64_t, PushHandler>& handlers = PushHandlers();
  const auto handler = handlers.find(code);
  if (handler == handlers.end()) {
    Debug::LogWarning("VuduvAdido push " + std::to_string(code) + " is not handled");
    return;
  }
  (this->*handler->second)(code, payload);
}

void KKRGameManager::OnGenerateMap(std::int64_t code, const std::string& payload) {
  const std::optional<GenerateMapMassage> map = Read<GenerateMapMassage>(payload, code);
  if (!map) return;
  house_.Load();
  // If the drawn zones cannot be built, the old draw and the loading cover stay as they are; the
  // cover is lifted only once there is a house to show.
  if (!house_.Build(map->randomZone)) return;
  draw_ = map->randomZone;
  loadingCover_ = false;
  std::string rooms;
  for (const KKRRoom& room : house_.Rooms()) rooms += (rooms.empty() ? "" : ", ") + room.name + " (" + room.id + ")";
  AddLine("The house: " + rooms);
}

void KKRGameManager::OnTutorialInfo(std::int64_t code, const std::string& payload) {
  const std::optional<TutorialInfoMessage> info = Read<TutorialInfoMessage>(payload, code);
  if (!info) return;
  totems_ = info->totemItemIds;
  // Kept for CastCircle, which sends this item when it is called without one.
  relic_ = info->pieceOfRelationshipItemId;
}

void KKRGameManager::OnPlayerSpawn(std::int64_t code, const std::string& payload) {
  const std::optional<PlayerSpawnMessage> spawn = Read<PlayerSpawnMessage>(payload, code);
  if (!spawn) return;
  // The master data's player stats as the world stores them.
  const std::optional<Stats> stat = Read<Stats>(boost::json::serialize(spawn->stat), code);
  // The stats are parsed before the player's record is touched, so a spawn with unreadable stats
  // registers nobody instead of leaving a half-filled player.
  if (!stat) return;
  KKRPlayerRuntimeInfo& player = players_[spawn->playerId];
  player.userId = spawn->playerId;
  player.name = NameOf(spawn->playerId);
  // The world's positions are flat: its Y is the house's z. OnPlayerMoved and WalkTo make the same
  // swap.
  player.at = KKRPoint{static_cast<float>(spawn->posX), static_cast<float>(spawn->posY)};
  player.hp = static_cast<std::int32_t>(stat->hp);
  player.state = KKRPlayerState::Alive;
  // The HUD's bar: the master default's share, the push's own while the master data holds none.
  player.health = Health(player.hp, static_cast<float>(DefaultPlayerStats.hp > 0 ? DefaultPlayerStats.hp : stat->hp));
  // The house may not be built yet, or the spot may lie outside its rooms; the line then just says
  // "house".
  const KKRRoom* room = house_.RoomAt(player.at);
  AddLine(player.name + " appears in the " + (room ? room->name : std::string("house")));
  if (spawn->playerId == localId_) {
    // The local player's own spawn marks the generator as running, since ClearGameInfo has set it
    // to off. The look follows only outside the nightmare, as in OnSetLight.
    lightOn_ = true;
    if (!ghosts_.IsOnNightmareMode()) SetGeneratorWorking(true);
  }
  // The master data's stats; the push's own while the master data holds no hit points.
  ApplyToCharacter(spawn->playerId, [this, &stat](IKKRCharacterController& character) {
    // The callback runs before ApplyToCharacter returns, so taking the local stats by reference is
    // enough. The character's own defaults win over both sets of stats when it has a stats
    // handler.
    character.SetStatsValue(DefaultStatsOf(character, DefaultPlayerStats.hp > 0 ? DefaultPlayerStats : *stat), true);
    character.ExecuteResurection();
  });
}

void KKRGameManager::OnGetItem(std::int64_t code, const std::string& payload) {
  const std::optional<GetItemMessage> got = Read<GetItemMessage>(payload, code);
  if (!got) return;
  // A find without furniture is an item the world granted (a developer's request).
  if (got->decorateId.empty() && !got->itemId.empty() && Player(got->playerId) != nullptr) {
    // If no slot takes the gift, the method ends without sound or line; the bag has already logged
    // the reason.
    if (!bag_.Add(got->itemId)) return;
    Sound(SoundCue::Once, SfxEnum::foundItem);
    AddLine(NameOf(got->playerId) + " was given " + got->itemId);
    return;
  }
  KKRFurniture* furniture = house_.FindFurniture(got->decorateId);
  if (furniture == nullptr || Player(got->playerId) == nullptr) {
    Debug::LogWarning("VuduvAdido push 672 names an unknown player or furniture: " + payload);
    return;
  }
  // Set for an empty find too, because the furniture has been searched either way.
  furniture->searched = true;
  // Only the local player's searching plays as a loop here, so another player's find must not cut
  // it off.
  if (got->playerId == localId_) Sound(SoundCue::StopLoop, SfxEnum::searching);
  if (got->itemId.empty()) {
    AddLine(NameOf(got->playerId) + " found nothing in " + furniture->id);
  } else {
    // Finds of every player go into this one bag, and UseItem and torch pushes take from it in the
    // same way whoever sent them. The place of the find is kept separately in finds_.
    bag_.Add(got->itemId);
    finds_.push_back(FoundItem{got->itemId, furniture->id, furniture->at});
    Sound(SoundCue::Once, SfxEnum::foundItem);
    AddLine(NameOf(got->playerId) + " found " + got->itemId + " in " + furniture->id);
    OnScreen(NameOf(got->playerId), "Player_GetItem_Msg", true, got->itemId);
    // Tested only after a key was found; otherwise each later potion or digit would repeat the
    // line once the four keys are held.
    if (bag_.HasAllKeys() && KKRInventory::GetItemTypeById(got->itemId) == KKRItemType::Key) AddLine("The four keys are in the bag");
  }
}

void KKRGameManager::OnSetLight(std::int64_t code, const std::string& payload) {
  const std::optional<SetLightMessage> light = Read<SetLightMessage>(payload, code);
  if (!light) return;
  // Updated before the ghosts are told, because their generatorActive hook reads this field and
  // would still see the old state.
  lightOn_ = light->isActive;
  // The nightmare keeps the generator's look dark whatever the world says of it.
  if (!ghosts_.IsOnNightmareMode()) SetGeneratorWorking(light->isActive);
  ghosts_.ExecuteOnGeneratorStatusUpdate(light->isActive);
  // Ends the loop that Repair started. When the generator breaks there is no finished repair, so
  // the loop is left alone.
  if (light->isActive) Sound(SoundCue::StopLoop, SfxEnum::repairGenerator);
  Sound(SoundCue::Once, light->isActive ? SfxEnum::lightOn : SfxEnum::lightOff);
  AddLine(light->isActive ? "The generator runs again" : "The generator broke");
  OnScreen(std::string(), light->isActive ? "Generator_Repaired" : "Generator_Brorken", false, std::string());
}

void KKRGameManager::OnHideInJar(std::int64_t code, const std::string& payload) {
  const std::optional<HideInJarMessage> hide = Read<HideInJarMessage>(payload, code);
  // A payload that did not parse and a player who is unknown both end as null, so one test handles
  // them before hide is read again.
  KKRPlayerRuntimeInfo* player = hide ? Player(hide->playerId) : nullptr;
  if (player == nullptr) return;
  player->hidden = hide->isHide;
  ApplyToCharacter(hide->playerId, [&hide](IKKRCharacterController& character) { character.ExecuteHide(hide->isHide); });
  AddLine(player->name + (hide->isHide ? " hides in a jar" : " leaves the jar"));
}

void KKRGameManager::OnPutMythicToTorch(std::int64_t code, const std::string& payload) {
  const std::optional<PutInTorchMessage> torch = Read<PutInTorchMessage>(payload, code);
  if (!torch) return;
  // The tower exists twice: as a record in the house, checked and marked lit here, and as a piece
  // in the scene, which FurnitureManager changes.
  KKRFurniture* tower = house_.FindFurniture(torch->decorateId);
  if (tower == nullptr || tower->type != KKRFurnitureType::FlameTower) {
    Debug::LogWarning("VuduvAdido push 641 names an unknown tower: " + payload);
    return;
  }
  // The tower in the scene: lit, or extinguished for its cooldown after a failed lighting.
  FurnitureManager.SetKindFrameTowerLight(torch->decorateId, torch->enable);
  if (torch->enable) {
    tower->lit = true;
    Sound(SoundCue::Once, SfxEnum::kindTouch, tower->roomId);
    // The item is spent only when the tower lights; after a failed try it stays in the bag.
    bag_.Remove(torch->itemId);
    AddLine(NameOf(torch->playerId) + " lit " + tower->id + " with " + torch->itemId);
    OnScreen(NameOf(torch->playerId), "Active_Touch_Msg", true, std::string());
  } else {
    AddLine(torch->itemId + " does not light " + tower->id);
  }
}

void KKRGameManager::OnEnableMagicRing(std::int64_t, const std::string&) {
  ringEnabled_ = true;
  AddLine("The magic ring glows");
  OnScreen(std::string(), "Active_MagicCircle_Msg", false, std::string());
  if (circleHook_) circleHook_(true);
}

void KKRGameManager::OnCreateMythicCircle(std::int64_t code, const std::string& payload) {
  const std::optional<GetItemMessage> cast = Read<GetItemMessage>(payload, code);
  if (!cast) return;
  circleMade_ = true;
  // The cast as such spends nothing: the item stays in the bag, resting with the others.
  ++circleCasts_;
  AddLine(NameOf(cast->playerId) + " made the magic circle");
  if (castHook_) castHook_(cast->playerId);
}

void KKRGameManager::OnStartUseItem(std::int64_t code, const std::string& payload) {
  const std::optional<GetItemMessage> used = Read<GetItemMessage>(payload, code);
  if (!used) return;
  // The item leaves the bag even when the push names no player; the notice, the buff and the
  // effect need a player and are skipped then.
  bag_.Remove(used->itemId);
  AddLine(NameOf(used->playerId) + " used " + used->itemId);
  if (!used->playerId.empty()) OnScreen(NameOf(used->playerId), "Player_UseItem_Msg", true, used->itemId);
  if (!used->playerId.empty()) ApplyBuff(used->itemId, used->playerId);
  if (!used->playerId.empty() && itemEffectHook_) itemEffectHook_(used->itemId, used->playerId);
}

void KKRGameManager::OnUpdatePlayerHp(std::int64_t code, const std::string& payload) {
  const std::optional<UpdateHpOrAttackMessage> hp = Read<UpdateHpOrAttackMessage>(payload, code);
  KKRPlayerRuntimeInfo* player = hp ? Player(hp->playerId) : nullptr;
  if (player == nullptr) return;
  player->hp = hp->hp;
  // Only a living player can go down, so the line appears once however many pushes at 0 follow,
  // and one who escaped or left keeps that state. Hit points above 0 do not raise a dead player
  // here; OnResurrected does that.
  if (hp->hp <= 0 && player->state == KKRPlayerState::Alive) {
    player->state = KKRPlayerState::Dead;
    AddLine(player->name + " is down");
    // A player going down lets go of what it was doing.
    if (hp->playerId == localId_) {
      Sound(SoundCue::StopLoop, SfxEnum::searching);
      Sound(SoundCue::StopLoop, SfxEnum::repairGenerator);
    }
  }
  ApplyToCharacter(hp->playerId, [&hp](IKKRCharacterController& character) {
    StatsHandler* stats = character.statsHandler();
    if (stats == nullptr) return;
    // The current stats are copied and only the hit points replaced, so walking speed and other
    // values changed by buffs survive the hit.
    Stats changed = stats->stats;
    changed.hp = static_cast<float>(hp->hp);
    character.SetStatsValue(changed, false);
  });
  // A negative Attacker means that no ghost caused the change, for example when health goes up;
  // from 0 on it is handed to the ghosts as the index of the one that struck.
  if (hp->Attacker >= 0) {
    AddLine(player->name + " is hit: hp " + std::to_string(hp->hp));
    ghosts_.ExecuteGhostDealDamageServerPushMsg(hp->Attacker, hp->playerId);
  }
}

void KKRGameManager::OnResurrected(std::int64_t code, const std::string& payload) {
  const std::optional<RessurectedMessage> up = Read<RessurectedMessage>(payload, code);
  KKRPlayerRuntimeInfo* player = up ? Player(up->targetPlayerId) : nullptr;
  if (player == nullptr) return;
  // Only Dead turns into Alive, so a revival that arrives late cannot bring back a player marked
  // as escaped or disconnected.
  if (player->state == KKRPlayerState::Dead) player->state = KKRPlayerState::Alive;
  // The place belongs to the fall that has just ended; left in, DownPlaceOf would still report it
  // for a player who is up again.
  downPlaces_.erase(up->targetPlayerId);
  AddLine(NameOf(up->sourcePlayerId) + " revived " + player->name);
  Sound(SoundCue::Once, SfxEnum::revived);
  OnScreen(player->name, "Player_Revived_Msg", true, std::string());
  ApplyToCharacter(up->targetPlayerId, [this](IKKRCharacterController& character) {
    character.SetStatsValue(DefaultStatsOf(character, DefaultPlayerStats), true);
    character.ExecuteResurection();
  });
}

void KKRGameManager::OnDecipher(std::int64_t, const std::string&) {
  solved_ = true;
  FurnitureManager.SetDeciphered();
  cipherPanelOpen_ = false;
  AddLine("The code is solved");
  Sound(SoundCue::Once, SfxEnum::codeSuccess);
  OnScreen(std::string(), "Decipher_Activated", false, std::string());
}

void KKRGameManager::OnInteractExitDoor(std::int64_t, const std::string& payload) {
  // The id as a JSON string, its quotes trimmed.
  std::string id(lv::Trim(payload));
  // Turns "u1" with its quotes into u1, and takes an id without quotes as it is. The size test
  // keeps a lone quote, which is both first and last character, from passing as a pair.
  if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
  KKRPlayerRuntimeInfo* player = Player(id);
  if (player == nullptr) {
    Debug::LogWarning("VuduvAdido push 639 names an unknown player: " + payload);
    return;
  }
  // A player who has left the match stays Disconnected. MarkDead and MarkEscape keep to the same
  // rule.
  if (player->state != KKRPlayerState::Disconnected) player->state = KKRPlayerState::Escape;
  AddLine(player->name + " escaped");
  OnScreen(player->name, "Player_Escap_Msg", true, std::string());
  ApplyToCharacter(id, [](IKKRCharacterController& character) { character.Exited(); });
  // The first one out starts the countdown for everybody; later escapes find it running and do not
  // give it a fresh start.
  if (!escapeLeft_) escapeLeft_ = kEscapeSeconds;
  // Out of the house, the local player watches someone still in it.
  if (id == localId_) SpectorOtherPlayerInRoom();
}

void KKRGameManager::OnEndGame(std::int64_t code, const std::string& payload) {
  const std::optional<EndGameInfoMessage> logs = Read<EndGameInfoMessage>(payload, code);
  if (!logs) return;
  logs_ = logs;
  // Grows with every result that could be read and is not reset between rounds, so a new result
  // can be told from the previous one even if their contents are equal.
  ++endGameSerial_;
  escapeLeft_.reset();
  std::string line = "Round over: rank " + logs->rank;
  for (const auto& [id, log] : logs->playLogs) {
    line += "; " + NameOf(id) + " searched " + std::to_string(log.uniqueSearch) + ", revived " +
            std::to_string(log.revive) + ", downs " + std::to_string(log.death);
  }
  if (logs->isThankyou) line += "; the code was solved";
  AddLine(line);
}

void KKRGameManager::OnEndGameReward(std::int64_t code, const std::string& payload) {
  const std::optional<EndGameRewardMessage> rewards = Read<EndGameRewardMessage>(payload, code);
  if (!rewards) return;
  rewards_ = rewards;
  ++rewardSerial_;
  for (const KKRPlayerReward& reward : rewards->players) {
    // rewards_ keeps the whole message for all players, while localReward_ and the line concern
    // the local player alone. If the message does not name that player, localReward_ stays as it
    // was.
    if (reward.userId != localId_) continue;
    localReward_ = reward;
    std::string others;
    for (const KKRRewardCard& left : reward.leftOverItems) others += (others.empty() ? "" : ", ") + left.itemId;
    AddLine("Reward: " + reward.item.itemId + " x" + std::to_string(reward.item.amount) + " and " +
            std::to_string(reward.currency01) + " currency01 (the other cards: " + others + ")");
  }
}

void KKRGameManager::OnPlayerMoved(std::int64_t code, const std::string& payload) {
  const std::optional<PlayerMovedMessage> moved = Read<PlayerMovedMessage>(payload, code);
  KKRPlayerRuntimeInfo* player = moved ? Player(moved->PlayerId) : nullptr;
  if (player != nullptr) player->at = KKRPoint{moved->PosX, moved->PosY};
}

void KKRGameManager::OnGhostSpawned(std::int64_t code, const std::string& payload) {
  const std::optional<GhostSpawnMessage> spawn = Read<GhostSpawnMessage>(payload, code);
  if (!spawn) return;
  // A ghost can appear only in a running round, so its spawn lifts the cover as a built house
  // does.
  loadingCover_ = false;
  // Bosses and babies share one payload; only the push's code tells which it is.
  ghosts_.ExecuteSpawnGhostServerPushMsg(*spawn, code == Code(KKRGameOpCode::GhostBossSpawned));
}

void KKRGameManager::OnUnspawnGhostBoss(std::int64_t code, const std::string& payload) {
  const std::optional<UnspawnGhostBossMessage> gone = Read<UnspawnGhostBossMessage>(payload, code);
  if (!gone) return;
  OnScreen(std::string(), "Ghost_Dead_Msg", false, std::string());
  ghosts_.ExecuteDespawnGhostBossServerPushMsg(*gone);
  // Sent to hell, the boss takes the circle with it.
  if (gone->type == SendGhostOption::SendToHell && circleHook_) circleHook_(false);
  // The boss may vanish while its knocking is still looping, and nothing else in this handler
  // would end the sound.
  Sound(SoundCue::StopLoop, SfxEnum::doorKnock);
}

void KKRGameManager::OnDespawnGhostBaby(std::int64_t, const std::string& payload) {
  // The payload is a bare number rather than a JSON object, so it is read directly and not through
  // Read.
  const std::optional<std::int32_t> index = lv::TryParseInt32(lv::Trim(payload));
  if (!index) {
    Debug::LogWarning("VuduvAdido push 657 is no ghost index: " + payload);
    return;
  }
  ghosts_.ExecuteDespawnBabyGhostServerPushMsg(*index);
}

void KKRGameManager::OnGhostMoved(std::int64_t code, const std::string& payload) {
  if (const std::optional<GhostMoveMessage> moved = Read<GhostMoveMessage>(payload, code)) {
    ghosts_.ExecuteGhostMoveServerPushMsg(*moved);
  }
}

void KKRGameManager::OnGhostBeginAttack(std::int64_t code, const std::string& payload) {
  if (const std::optional<UpdateHpOrAttackMessage> attack = Read<UpdateHpOrAttackMessage>(payload, code)) {
    ghosts_.ExecuteGhostBeginAttackServerPushMsg(attack->Attacker, attack->playerId);
  }
}

void KKRGameManager::OnGhostBossActiveSkill(std::int64_t code, const std::string& payload) {
  if (const std::optional<GhostActiveSkillMessage> skill = Read<GhostActiveSkillMessage>(payload, code)) {
    ghosts_.ExecuteGhostActiveSkillServerPushMsg(*skill);
  }
}

void KKRGameManager::OnDarkSideGirlShadows(std::int64_t code, const std::string& payload) {
  // The payload's outermost value is an array, one entry per shadow, and it is passed on whole.
  if (const auto shadows = Read<std::vector<DarkSideGirlShadowsMessage>>(payload, code)) {
    ghosts_.ExecuteShadowForDarksideServerPushMsg(*shadows);
  }
}

void KKRGameManager::OnGhostSwap(std::int64_t, const std::string&) {
  // No ghost of the house swaps places.
}

void KKRGameManager::OnDecipherResponse(const std::string& data) {
  const std::optional<DecipherStatus> status = Read<DecipherStatus>(data, Code(KKRGameOpCode::Decipher));
  if (!status) return;
  // This is the reply to the local player's own attempt, and success merely closes the panel. The
  // solved state is set by OnDecipher, the push that comes separately.
  if (status->success) {
    cipherPanelOpen_ = false;
    return;
  }
  // A running count, so that two wrong codes in a row still show as two separate failures.
  ++decipherFailures_;
  AddLine("Wrong code");
}

void KKRGameManager::OnPlayerLeft(const std::string& userId) {
  KKRPlayerRuntimeInfo* player = Player(userId);
  // Outside play nothing is marked. During play the record is kept, not erased, so names and
  // results still find the player, and the state Disconnected holds until a new spawn.
  if (player == nullptr || state_ != kPlaying) return;
  player->state = KKRPlayerState::Disconnected;
  // What the player was working at stops with him.
  FurnitureManager.StopFurnitureAnimationByUserId(userId);
  AddLine(player->name + " left the house");
}

void KKRGameManager::OnSecond() {
  if (!escapeLeft_ || state_ != kPlaying) return;
  // The value is shown first and lowered afterwards: starting from 3 the calls show 3, 2, 1, 0. At
  // 0 it stays there until the end of the game or the return to the lobby empties it.
  Announce(LocalizationSystem::GetKKRLocalized("GameCountdown") + " : " + std::to_string(*escapeLeft_) + " s.", 1, true);
  if (*escapeLeft_ > 0) --*escapeLeft_;
}

// ---- characters


void KKRGameManager::SendPeer(std::int64_t code, std::optional<std::string> payload) {
  if (peerSender_) peerSender_(code, std::move(payload));
}

void KKRGameManager::RegisterCharacter(const std::string& userId, IKKRCharacterController* character) {
  if (character == nullptr) return;
  // The pointer is kept as given, so a character has to unregister before it goes away.
  // Registering again under the same id replaces the earlier one.
  characters_[userId] = character;
}

void KKRGameManager::UnregisterCharacter(const std::string& userId, const IKKRCharacterController* character) {
  const auto it = characters_.find(userId);
  // The pointer is compared as well as the id: when a new character has already taken over the id,
  // the late goodbye of the old one must not remove it.
  if (it != characters_.end() && it->second == character) characters_.erase(it);
}

IKKRCharacterController* KKRGameManager::CharacterOf(const std::string& userId) const {
  const auto it = characters_.find(userId);
  return it == characters_.end() ? nullptr : it->second;
}

void KKRGameManager::MarkDead(const std::string& userId) {
  KKRPlayerRuntimeInfo* player = Player(userId);
  if (player != nullptr && player->state != KKRPlayerState::Disconnected) player->state = KKRPlayerState::Dead;
}

void KKRGameManager::MarkAlive(const std::string& userId) {
  KKRPlayerRuntimeInfo* player = Player(userId);
  // Narrower than MarkDead and MarkEscape, which change everything but Disconnected: only a dead
  // player becomes alive again.
  if (player != nullptr && player->state == KKRPlayerState::Dead) player->state = KKRPlayerState::Alive;
}

void KKRGameManager::MarkEscape(const std::string& userId) {
  KKRPlayerRuntimeInfo* player = Player(userId);
  if (player != nullptr && player->state != KKRPlayerState::Disconnected) player->state = KKRPlayerState::Escape;
}

void KKRGameManager::NoteDownPlace(const std::string& userId, KKRPoint at) {
  KKRPlayerRuntimeInfo* player = Player(userId);
  // An unknown player gets no place, so DownPlaceOf answers only for players of this round.
  if (player == nullptr) return;
  player->at = at;
  downPlaces_[userId] = at;
}

std::optional<KKRPoint> KKRGameManager::DownPlaceOf(const std::string& userId) const {
  const auto it = downPlaces_.find(userId);
  if (it == downPlaces_.end()) return std::nullopt;
  return it->second;
}

void KKRGameManager::SetHealthPlayer(const std::string& userId, float health) {
  if (KKRPlayerRuntimeInfo* player = Player(userId)) player->health = health;
}

void KKRGameManager::ShowAnnouncement(const std::string& userName, const std::string& messageId, bool isUseFormat,
                                      const std::string& itemId) {
  Announce(AnnouncementManager::ComposeLine(userName, messageId, isUseFormat, itemId));
}

void KKRGameManager::ShowQuickChat(const std::string& userName, const std::string& messageId) {
  Announce(AnnouncementManager::ComposeQuickChatLine(userName, messageId));
}

void KKRGameManager::OnScreen(const std::string& userName, const std::string& messageId, bool isUseFormat,
                              const std::string& itemId) {
  // Unlike Announce, this adds no game line; the handlers that call it write their own, and the
  // event would otherwise appear twice.
  announcements_.push_back(Announcement{AnnouncementManager::ComposeLine(userName, messageId, isUseFormat, itemId)});
}

void KKRGameManager::Announce(std::string text, float lifeTime, bool first) {
  // The line gets a copy of the text here, before the next step moves the original into the queue.
  AddLine(text);
  announcements_.push_back(Announcement{std::move(text), lifeTime, first});
}

void KKRGameManager::ActiveSearchMark(const std::string& furnitureId) {
  if (KKRFurniture* furniture = house_.FindFurniture(furnitureId)) furniture->marked = true;
}

void KKRGameManager::StartCountdownDoorLock() {
  // The same guard as in OnInteractExitDoor: whichever comes first starts the countdown, and the
  // other leaves it running.
  if (!escapeLeft_) escapeLeft_ = kEscapeSeconds;
}

bool KKRGameManager::SwitchToFocusOtherView(const std::string& userId) {
  // Watching oneself is the local view, which has its own conditions and clears the focus, so
  // focusedUserId_ never holds the local id.
  if (userId == localId_) return SwitchToFocusLocalView();
  IKKRCharacterController* character = CharacterOf(userId);
  // On refusal the current view stays. A dead player may still be watched on request; only one who
  // has left the house, or has no character, is refused.
  if (character == nullptr || character->isExited()) return false;
  const std::string room = character->currentArriveRoomId();
  focusedUserId_ = userId;
  if (viewHook_) viewHook_(userId, room);
  BindGhosts();
  ghosts_.ShowCoolfilterOtherPlayerInTheSamePreviewRoom(room);
  AddLine("Watching " + NameOf(userId) + " in room " + room);
  return true;
}

bool KKRGameManager::SwitchToFocusLocalView() {
  IKKRCharacterController* local = CharacterOf(localId_);
  // After leaving the house there is no own view to return to. A local player without a character
  // is let through, so the view can be reset before the character exists.
  if (local != nullptr && local->isExited()) return false;
  // Read before the focus is cleared; it decides whether the line about the returning view is
  // written.
  const bool watching = !focusedUserId_.empty();
  focusedUserId_.clear();
  if (viewHook_) viewHook_(localId_, std::string());
  BindGhosts();
  ghosts_.ShowCoolfitlerLocalPlayerInTheSamePrimaryRoom();
  if (watching) AddLine("The view is back on " + NameOf(localId_));
  return true;
}

void KKRGameManager::SpectorOtherPlayerInRoom() {
  for (const auto& [id, character] : characters_) {
    // Picks the first living player still in the house, in the order of the map, and stops there.
    // If nobody qualifies, the view stays where it is.
    if (id == localId_ || character->isDead() || character->isExited()) continue;
    SwitchToFocusOtherView(id);
    return;
  }
}

void KKRGameManager::SendClientStartingGameMessage() {
  // A second press while the countdown runs is ignored, so it neither restarts nor tells the
  // others twice.
  if (startLeft_) return;
  loadingCover_ = true;
  if (lobbyPeerSender_) lobbyPeerSender_(static_cast<std::int64_t>(PartyGameLobbyOpCode::ClientOnly_Starting));
  startIsHost_ = true;
  startLeft_ = kHostStartSeconds;
  // No real second equals -1, so the first update always shows its number.
  startSecondShown_ = -1;
  AddLine("The round starts in " + std::to_string(static_cast<std::int32_t>(kHostStartSeconds)) + " s");
}

void KKRGameManager::OnReceiveGameStarting() {
  startIsHost_ = false;
  // The other players only wait here: when this time runs out, UpdateStartCountdown gives them the
  // lobby back instead of sending a request.
  startLeft_ = kOthersStartSeconds;
  startSecondShown_ = -1;
  loadingCover_ = true;
  AddLine("The host starts the round");
}

void KKRGameManager::CancelStartGame() {
  startLeft_.reset();
  loadingCover_ = false;
  AddLine(LocalizationSystem::GetPartyGameLocalized("OtherPlayerJoin"));
}

void KKRGameManager::OnPlayerJoined() {
  // The second condition covers the gap after the host's countdown has ended: startLeft_ is empty
  // by then, but the cover is still up and play has not begun, so a join still cancels.
  if (startLeft_ || (loadingCover_ && state_ == kLobby)) CancelStartGame();
}

void KKRGameManager::UpdateStartCountdown(float deltaTime) {
  if (!startLeft_) return;
  *startLeft_ -= deltaTime;
  // Rounded up, so 4.9 s left reads 5 and 4.0 reads 4. Comparing with the last number shown writes
  // one line per second instead of one per frame.
  const auto second = static_cast<std::int32_t>(std::ceil(*startLeft_));
  if (startIsHost_ && second > 0 && second != startSecondShown_) {
    startSecondShown_ = second;
    AddLine("GameStarting : " + std::to_string(second) + " s.");
  }
  if (*startLeft_ > 0) return;
  startLeft_.reset();
  if (startIsHost_) {
    // Only the host sends the request. The cover stays up until the map or a ghost arrives.
    Send(static_cast<std::int64_t>(PartyGameLobbyOpCode::StartGame), std::nullopt);
    return;
  }
  // The wait ended without a map: a player still in the lobby gets the lobby back.
  if (state_ != kPlaying) {
    loadingCover_ = false;
    AddLine("The start did not come");
  }
}

void KKRGameManager::ApplyToCharacter(const std::string& userId, const std::function<void(IKKRCharacterController&)>& apply) {
  if (IKKRCharacterController* character = CharacterOf(userId)) apply(*character);
}

// ---- requests

void KKRGameManager::Send(std::int64_t code, std::optional<std::string> payload) {
  if (sender_) sender_(code, std::move(payload));
}

bool KKRGameManager::WalkTo(KKRPoint at) {
  KKRPlayerRuntimeInfo* local = Player(localId_);
  // A player who is dead, has escaped or has not spawned does not move, and nothing is sent.
  if (local == nullptr || local->state != KKRPlayerState::Alive) return false;
  // Has to be read before the position changes; afterwards the old room can no longer be worked
  // out.
  const KKRRoom* before = LocalRoom();
  local->at = at;
  local->hidden = false;
  // The body stands there too (placed as it is; the request below tells the world).
  if (auto* body = dynamic_cast<VuduvAdidoLocalCharacterControl*>(CharacterOf(localId_))) {
    // The house knows only x and z, so the body keeps its present height.
    const lv::engine::Vector3 now = body->GetCharacter() != nullptr ? body->GetCharacter()->transform()->position() : body->Position();
    PlaceCharacterAt(*body, lv::engine::Vector3{at.x, now.y, at.z});
  }
  PlayerMovedMessage moved;
  moved.PlayerId = localId_;
  moved.PosX = at.x;
  moved.PosY = at.z;
  Send(Code(KKRGameOpCode::PlayerMoved), lv::json::WriteText(moved));
  // Into another room: the knocking and the snow ghost's aura follow, the room manager holds the
  // room the player now stands in (its doors are the ones that lead on), and the other clients see
  // the player come in through the door of the room's upper left corner.
  const KKRRoom* after = LocalRoom();
  // Rooms are compared by their address in the house, and two nulls count as equal: moving about
  // outside the rooms is no change of room.
  if (after == before) return true;
  OnLocalRoomChanged();
  if (after == nullptr) return true;
  if (auto* body = dynamic_cast<VuduvAdidoLocalCharacterControl*>(CharacterOf(localId_))) {
    // Coming from outside the rooms, the old room is sent as an empty id.
    body->SendChangeRoomMessage(before != nullptr ? before->id : std::string(), after->id,
                                static_cast<std::int32_t>(DoorAnchor::UperLeft));
    // The room manager belongs to the scene's root and serves only that root's own game manager.
    // For another manager, or without a room manager, the room is set on the body directly.
    if (KKRGameRoot::Root != nullptr && &KKRGameRoot::Root->GameManager == this && KKRGameRoot::Root->RoomManager) {
      KKRGameRoot::Root->RoomManager->PrimaryChangeRoom(after->id);
    } else {
      body->SetArriveRoomId(after->id, true);
    }
  }
  return true;
}

bool KKRGameManager::WalkToRoom(std::string_view room) {
  const KKRRoom* found = house_.FindRoom(room);
  if (found == nullptr) return false;
  if (!WalkTo(found->at)) return false;
  AddLine("Walked to the " + found->name + " at " + Place(found->at));
  return true;
}

bool KKRGameManager::WalkToFurniture(std::string_view furnitureId) {
  const KKRFurniture* furniture = house_.FindFurniture(furnitureId);
  if (furniture == nullptr) return false;
  // Beside it, within the reach of a search.
  return WalkTo(KKRPoint{furniture->at.x + 0.5f, furniture->at.z});
}

void KKRGameManager::Search(const std::string& furnitureId) {
  StartGetItemMessage message;
  message.decorateId = furnitureId;
  // The loop starts before the world has agreed. It ends with the find, with a refusal, or when
  // the player goes down; a new way to end a search has to stop it too.
  Sound(SoundCue::Loop, SfxEnum::searching);
  Send(Code(KKRGameOpCode::StartGetItem), lv::json::WriteText(message));
}

void KKRGameManager::Repair() {
  StartGetItemMessage message;
  // The generator is named by this fixed word, not by the decoration id of its piece.
  message.decorateId = "LIGHT";
  Sound(SoundCue::Loop, SfxEnum::repairGenerator);
  Send(Code(KKRGameOpCode::StartLightOn), lv::json::WriteText(message));
}

void KKRGameManager::Hide(const std::string& jarId) {
  StartGetItemMessage message;
  message.playerId = localId_;
  message.decorateId = jarId;
  Send(Code(KKRGameOpCode::HideInJar), lv::json::WriteText(message));
}

void KKRGameManager::Torch(const std::string& towerId, const std::string& itemId) {
  PutInTorchMessage message;
  message.playerId = localId_;
  message.decorateId = towerId;
  message.itemId = itemId;
  Send(Code(KKRGameOpCode::PutMythicToTorch), lv::json::WriteText(message));
}

void KKRGameManager::CastCircle(const std::string& itemId) {
  StartUseItemMessage message;
  message.playerId = localId_;
  // Called without an item, it uses the one that the tutorial push named.
  message.itemId = itemId.empty() ? relic_ : itemId;
  Send(Code(KKRGameOpCode::StartMythicCircle), lv::json::WriteText(message));
}

void KKRGameManager::UseItem(const std::string& itemId) {
  const KKRItemType type = KKRInventory::GetItemTypeById(itemId);
  // The sound plays on the press, but the item stays in the bag until the push in OnStartUseItem
  // confirms the use.
  if (type == KKRItemType::Consumable) Sound(SoundCue::Once, SfxEnum::useConsumableItem);
  if (type == KKRItemType::Mystic) Sound(SoundCue::Once, SfxEnum::useMysticItem);
  StartUseItemMessage message;
  message.playerId = localId_;
  message.itemId = itemId;
  Send(Code(KKRGameOpCode::StartUseItem), lv::json::WriteText(message));
}

void KKRGameManager::Revive(const std::string& userId) {
  StartResurrectMessage message;
  // Here playerId is the one to be revived, not the sender as in Hide or Torch.
  message.playerId = userId;
  Send(Code(KKRGameOpCode::StartResurrect), lv::json::WriteText(message));
}

bool KKRGameManager::Decipher(const std::vector<std::int32_t>& digits) {
  std::set<std::int32_t> seen;
  for (std::int32_t digit : digits) {
    // insert reports false for a digit seen before, so 1, 2, 2, 4 is turned down at the second 2.
    // A digit outside 0 to 9 gets the same line.
    if (digit < 0 || digit > 9 || !seen.insert(digit).second) {
      AddLine("A digit repeats");
      return false;
    }
  }
  if (digits.size() != 4) return false;
  DecipherMessage message;
  message.userId = localId_;
  // Built from the input and not from the sorted set, because the order is part of the code: 4, 0,
  // 7, 2 becomes item034, item030, item037, item032.
  for (std::int32_t digit : digits) message.itemIds.push_back(KKRInventory::DigitItem(digit));
  Send(Code(KKRGameOpCode::Decipher), lv::json::WriteText(message));
  return true;
}

void KKRGameManager::Escape() {
  InteractExitDoorMassage message;
  message.playerId = localId_;
  Send(Code(KKRGameOpCode::InteractExitDoor), lv::json::WriteText(message));
}

void KKRGameManager::PickReward(std::int32_t card) {
  // Cards count from 0, and the line shows them from 1. The number is not sent: the request only
  // says that a pick was made.
  AddLine("Picked card " + std::to_string(card + 1));
  Send(Code(KKRGameOpCode::MarkPickedReward), std::nullopt);
}

// ---- developer requests

void KKRGameManager::GetKeyItem() { Send(static_cast<std::int64_t>(KKRGameOpCode::CheatGetKeys), "true"); }
void KKRGameManager::GetHolyItem() { Send(static_cast<std::int64_t>(KKRGameOpCode::CheatGetHolyItem), std::nullopt); }
void KKRGameManager::ActivateLight() {
  // Asks for the opposite of the present state: "true" while dark, "false" while lit. lightOn_
  // itself changes only with the push that follows.
  Send(static_cast<std::int64_t>(KKRGameOpCode::CheatSetLight), lightOn_ ? "false" : "true");
}
void KKRGameManager::GetMythicItem() { Send(static_cast<std::int64_t>(KKRGameOpCode::CheatGetMythicItem), std::nullopt); }
void KKRGameManager::GetCipherItem() { Send(static_cast<std::int64_t>(KKRGameOpCode::CheatGetCipherItem), std::nullopt); }
void KKRGameManager::SendDebugMatchMessage() { Send(kKKRDebugMatchMessageCode, std::nullopt); }

void KKRGameManager::ChestInputDetection() {
  if (state_ != kPlaying) return;
  using lv::engine::Input;
  using lv::engine::KeyCode;
  // The frame whose keys are read: the running one, or the next between frames. Its keys act once
  // however often they are read.
  const lv::engine::PlayerLoop* loop = lv::engine::PlayerLoop::Current();
  // With a count of 120, a call inside the tick gives 120 and a call between ticks gives 121, the
  // frame about to run, so both callers of one frame arrive at the same number.
  const std::int64_t frame = loop == nullptr ? 0 : loop->InTick() ? loop->FrameCount() : loop->FrameCount() + 1;
  if (frame == keysActedFrame_) return;
  const std::pair<KeyCode, void (KKRGameManager::*)()> keys[] = {{KeyCode::Q, &KKRGameManager::ActivateLight},
                                                                 {KeyCode::E, &KKRGameManager::GetMythicItem},
                                                                 {KeyCode::F, &KKRGameManager::GetKeyItem},
                                                                 {KeyCode::R, &KKRGameManager::GetHolyItem},
                                                                 {KeyCode::T, &KKRGameManager::GetCipherItem}};
  // The list's order is the priority: if two keys go down in one frame, the earlier entry acts and
  // the other is dropped.
  for (const auto& [key, request] : keys) {
    if (!Input::GetKeyDown(key)) continue;
    // Noted before the request is made, so a second call in the same frame returns above.
    keysActedFrame_ = frame;
    (this->*request)();
    return;
  }
}

}  // namespace Lumaville
