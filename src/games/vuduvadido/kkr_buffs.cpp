/*
 * Turns ghost-skill records into timed buffs on one character and undoes their changes when they
 * end. A record enters through AddNegativeBuff, AddBuffByPotion or AddBuff, its status id picks a
 * handler, and Make either restarts the buff already under that id or creates one, which Begin
 * applies to the local or the online character. Update counts the buffs down until Expire reverses
 * the change and takes the buff out of the controller. The map by id and the list in begin order
 * hold the same buffs and must change together.
 */
#include "games/vuduvadido/kkr_buffs.hpp"

#include <cmath>
#include <utility>

#include "engine/debug.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace kkr_buff_ids {

constexpr const char* kPotionMoveSpeed = "PotionMoveSpeed";
constexpr const char* kFrozenAura = "FrozenAura";
constexpr const char* kBabyGhostTouch = "BabyGhostTouch";
// Only a buff's id: the status that asks for this buff is "MS", so the two must not be mixed up
// when looking it up.
constexpr const char* kReduceMoveSpeed = "ReduceMoveSpeed";

}  // namespace kkr_buff_ids

using namespace kkr_buff_ids;

// The result refers into the record, so it is valid only as long as the record lives.
const std::string& GetStatusId(const GhostActiveSkillMessage& data, KKRBuffType type) {
  return type == KKRBuffType::increase ? data.addId : data.reduceId;
}

// ============================== one buff

void KKRBuff::Init(const KKRBuffData& data, KKRGameManager* game, KKRBuffController* controller) {
  Data = data;
  IsInfiny = data.isInfinity;
  controller_ = controller;
  if (GamePanel == nullptr) GamePanel = game;
  IsLocal = game != nullptr && !data.targetId.empty() && data.targetId == game->LocalId();
  IKKRCharacterController* character = game != nullptr ? game->CharacterOf(data.targetId) : nullptr;
  if (IsLocal) {
    LocalPlayer = dynamic_cast<VuduvAdidoLocalCharacterControl*>(character);
  } else {
    OnlinePlayer = dynamic_cast<VuduvAdidoOnlineCharacterControl*>(character);
  }
  // Only logged: the buff still begins, counts down and leaves the controller by its time, with
  // neither the local nor the online branch taken.
  if (LocalPlayer == nullptr && OnlinePlayer == nullptr) {
    Debug::Log("The buff " + data.id + " names no character of the round: " + data.targetId);
  }
}

void KKRBuff::ShowStatus(float current) const {
  if (IsLocal && GamePanel != nullptr) GamePanel->SetLocalStatus(Data.id, current, Data.duration);
}

void KKRBuff::Remove() {
  if (controller_ != nullptr) controller_->RemoveBuff(Data.id);
}

void KKRBuff::Begin() {
  CurrentDuration = Data.duration;
  IsProcess = true;
  ShowStatus(CurrentDuration);
  if (LocalPlayer != nullptr) {
    BeginLocal();
  } else if (OnlinePlayer != nullptr) {
    BeginOnline();
  }
}

void KKRBuff::Process(float deltaTime) {
  // A lasting buff is never counted, so it stays until something else expires or removes it.
  if (!IsProcess || IsInfiny) return;
  OnProcess(deltaTime);
}

void KKRBuff::OnProcess(float deltaTime) {
  CurrentDuration -= deltaTime;
  // Zero counts as ended, so a buff with a duration of 0 still begins and then ends at its first
  // count.
  if (CurrentDuration <= 0) {
    Expire();
    return;
  }
  ShowStatus(CurrentDuration);
}

void KKRBuff::Expire() {
  // Cleared before the owner's end runs, so that ClearAllBuff, working from its copy of the list,
  // does not end the same buff twice.
  IsProcess = false;
  ShowStatus(0);
  if (LocalPlayer != nullptr) {
    ExpireLocal();
  } else if (OnlinePlayer != nullptr) {
    ExpireOnline();
  }
  // Whatever the owner's end did, an ended buff is no longer the controller's.
  Remove();
}

// ---- movement

void MovementBuff::SetMultiplySpeed(float moveSpeed) {
  // A share of the speed, kept for the end: amount 0.5 at speed 4 gives 2, applied as -2 by a
  // reduction and given back as +2. Reading the speed again at the end could give a different
  // number and leave a remainder.
  speedValue = Data.amount * moveSpeed;
  multyply = Data.buffType == KKRBuffType::reduce ? -1 : 1;
}

static float KKRBuffMoveSpeedOf(IKKRCharacterController& control) {
  StatsHandler* stats = control.statsHandler();
  // Without stats the speed counts as 0, so the buff runs its time but changes the speed by
  // nothing.
  return stats != nullptr ? stats->stats.moveSpeed : 0;
}

void MovementBuff::BeginLocal() {
  SetMultiplySpeed(KKRBuffMoveSpeedOf(*LocalPlayer));
  LocalPlayer->ModiflyMoveSpeed(speedValue * static_cast<float>(multyply));
}

void MovementBuff::BeginOnline() {
  SetMultiplySpeed(KKRBuffMoveSpeedOf(*OnlinePlayer));
  OnlinePlayer->ModifyMoveSpeed(speedValue * static_cast<float>(multyply));
}

void MovementBuff::ExpireLocal() {
  LocalPlayer->ModiflyMoveSpeed(-speedValue * static_cast<float>(multyply));
  // Must come before the aura is asked for again below: FrozenAura turns a new slow away while Has
  // still finds the potion. The second Remove in Expire then finds no entry and does nothing.
  Remove();
  if (Data.id != kPotionMoveSpeed) return;
  // The potion's end lets the boss's aura slow the player again where it stands.
  LocalPlayer->isSlowingWithAura = false;
  if (GamePanel != nullptr) GamePanel->GhostManagerForCharacters().SlowLocalPlayerInTheSameYukiRoom();
}

void MovementBuff::ExpireOnline() {
  OnlinePlayer->ModifyMoveSpeed(-speedValue * static_cast<float>(multyply));
  Remove();
}

// ---- search, revive and potion (the local player only)

void SearchBuff::BeginLocal() {
  StatsHandler* stats = LocalPlayer->statsHandler();
  // With a search speed of 10 and an amount of 0.2 this is 2: a reduction makes the search 12, a
  // potion 8, and the end applies the opposite sign.
  speedValue = (stats != nullptr ? stats->stats.searchSpeed : 0) * Data.amount;
  // The search speed is a duration: a reduction lengthens it, a potion shortens it.
  multyply = Data.buffType == KKRBuffType::reduce ? 1 : -1;
  LocalPlayer->ModiflySearchSpeed(speedValue * static_cast<float>(multyply));
}

void SearchBuff::ExpireLocal() {
  LocalPlayer->ModiflySearchSpeed(-speedValue * static_cast<float>(multyply));
  Remove();
}

void ReducePullupBuff::BeginLocal() { LocalPlayer->ModiflyPullup(Data.amount); }

void ReducePullupBuff::ExpireLocal() {
  // The end resets the value instead of subtracting the amount, so nothing has to be kept from the
  // beginning.
  LocalPlayer->ResetPullup();
  Remove();
}

// Leaves the controller as soon as it begins, so it is never counted down and the next one is a
// new buff rather than a restart. AddedBuff stores a buff before Begin, which is why Remove finds
// it here.
void ReducePotionBuff::BeginLocal() { Remove(); }

// ---- freeze, charm, blind

void FreezeBuff::BeginLocal() { LocalPlayer->Freeze(); }
void FreezeBuff::BeginOnline() { OnlinePlayer->Freeze(); }
void FreezeBuff::ExpireLocal() {
  LocalPlayer->UnFreeze();
  Remove();
}
void FreezeBuff::ExpireOnline() {
  OnlinePlayer->UnFreeze();
  Remove();
}

void CharmBuff::BeginLocal() { LocalPlayer->Charm(); }
void CharmBuff::BeginOnline() { OnlinePlayer->Charm(); }
void CharmBuff::ExpireLocal() {
  LocalPlayer->UnCharm();
  Remove();
}
void CharmBuff::ExpireOnline() {
  OnlinePlayer->UnCharm();
  Remove();
}

void VisionBlindBuff::BeginLocal() {
  if (GamePanel != nullptr) GamePanel->SetLocalBlind(true);
  LocalPlayer->Blinding();
}
void VisionBlindBuff::BeginOnline() { OnlinePlayer->ExecuteBlind(); }
void VisionBlindBuff::ExpireLocal() {
  if (GamePanel != nullptr) GamePanel->SetLocalBlind(false);
  LocalPlayer->ExecuteUnblind();
  Remove();
}
void VisionBlindBuff::ExpireOnline() {
  OnlinePlayer->ExecuteUnblind();
  Remove();
}

// ============================== the controller

KKRBuffController::~KKRBuffController() = default;

// Refused also holds when no dead check is bound, so SetupAction must have run before a buff can
// be added. The type only chooses which id is read; the handlers below take the reduce amount in
// any case.
void KKRBuffController::AddNegativeBuff(const GhostActiveSkillMessage& data, KKRBuffType type) {
  if (Refused()) return;
  const std::string& status = GetStatusId(data, type);
  if (status == kBabyGhostTouch) return BabyTouch(kBabyGhostTouch, data);
  if (status == kFrozenAura) return FrozenAura(kFrozenAura, data);
  if (status == "Freeze") return Freeze("Freeze", data);
  if (status.empty()) return ReducePotionBuff(std::string(), data);
  if (status == "MS") return ReduceMoveSpeed(kReduceMoveSpeed, data);
  // One status makes two buffs under separate ids, each restarted and ended on its own.
  if (status == "SS,PU") {
    ReduceSearchSpeed("ReduceSearch", data);
    ReducePullup("ReducePullup", data);
    return;
  }
  if (status == "VisionBlind") return VisionBlind("VisionBlind", data);
  if (status == "Charm") return Charm("Charm", data);
  Debug::Log("A ghost's status " + status + " has no buff");
}

void KKRBuffController::AddBuffByPotion(const GhostActiveSkillMessage& data, KKRBuffType type) {
  if (Refused()) return;
  const std::string& status = GetStatusId(data, type);
  if (status == kPotionMoveSpeed) return PotionMoveSpeed(kPotionMoveSpeed, data);
  if (status == "PotionSearchSpeed") return IncreaseSearchSpeed("PotionSearchSpeed", data);
  Debug::Log("A potion's status " + status + " has no buff");
}

// The record is taken by value because the status id is written into it. The answer tells whether
// the buff is running now, not whether this call began it: "MS" during a speed potion gives false,
// while a repeated "MS" gives true.
bool KKRBuffController::AddBuff(const std::string& statusId, GhostActiveSkillMessage data) {
  if (statusId == kPotionMoveSpeed || statusId == "PotionSearchSpeed") {
    data.addId = statusId;
    AddBuffByPotion(data, KKRBuffType::increase);
    return Has(statusId);
  }
  data.reduceId = statusId;
  AddNegativeBuff(data, KKRBuffType::reduce);
  if (statusId == "MS") return Has(kReduceMoveSpeed);
  if (statusId == "SS,PU") return Has("ReduceSearch") || Has("ReducePullup");
  return Has(statusId);
}

// When the id is already running, the new record is dropped whole: a 5 second slow with 2 seconds
// left goes back to 5, even if the new record says 8 or has another amount. The body is defined
// here, so handlers that use Make belong in this source file.
template <class B>
void KKRBuffController::Make(const std::string& buffId, const GhostActiveSkillMessage& data, float amount,
                             KKRBuffType type, bool isInfinity) {
  if (TryResetAlreadyBuffDuration(buffId)) return;
  auto buff = std::make_shared<B>();
  buff->Init(KKRBuffData{buffId, static_cast<float>(data.duration), amount, type, isInfinity, data.targetId}, game,
             this);
  AddedBuff(buffId, std::move(buff));
}

void KKRBuffController::PotionMoveSpeed(const std::string& buffId, const GhostActiveSkillMessage& data) {
  // The potion ends the slows it meets and keeps new ones off while it runs.
  for (const char* slow : {kReduceMoveSpeed, kBabyGhostTouch, kFrozenAura}) ClearBuff(slow);
  // Made after the slows have expired, so their changes are taken back before MovementBuff reads
  // the speed.
  Make<MovementBuff>(buffId, data, data.addAmount, KKRBuffType::increase);
}

// Empty here because SearchBuff acts only on the local player; that player's controller overrides
// it.
void KKRBuffController::IncreaseSearchSpeed(const std::string&, const GhostActiveSkillMessage&) {}

void KKRBuffController::BabyTouch(const std::string& buffId, const GhostActiveSkillMessage& data) {
  if (Has(kPotionMoveSpeed)) return;
  Make<MovementBuff>(buffId, data, data.reduceAmount, KKRBuffType::reduce);
}

void KKRBuffController::FrozenAura(const std::string& buffId, const GhostActiveSkillMessage& data) {
  if (Has(kPotionMoveSpeed)) return;
  // Lasting, so the record's duration is never counted; the speed potion is one thing that ends
  // it.
  Make<MovementBuff>(buffId, data, data.reduceAmount, KKRBuffType::reduce, true);
}

void KKRBuffController::ReduceMoveSpeed(const std::string& buffId, const GhostActiveSkillMessage& data) {
  if (Has(kPotionMoveSpeed)) return;
  Make<MovementBuff>(buffId, data, data.reduceAmount, KKRBuffType::reduce);
}

void KKRBuffController::Freeze(const std::string& buffId, const GhostActiveSkillMessage& data) {
  // FreezeBuff reads neither the amount nor the type, so only the duration and the target matter;
  // the same goes for the blind and charm buffs.
  Make<FreezeBuff>(buffId, data, data.reduceAmount, KKRBuffType::increase);
}

void KKRBuffController::VisionBlind(const std::string& buffId, const GhostActiveSkillMessage& data) {
  Make<VisionBlindBuff>(buffId, data, data.reduceAmount, KKRBuffType::increase);
}

void KKRBuffController::Charm(const std::string& buffId, const GhostActiveSkillMessage& data) {
  Make<CharmBuff>(buffId, data, data.reduceAmount, KKRBuffType::increase);
}

void KKRBuffController::ReducePotionBuff(const std::string&, const GhostActiveSkillMessage&) {}
void KKRBuffController::ReducePullup(const std::string&, const GhostActiveSkillMessage&) {}
void KKRBuffController::ReduceSearchSpeed(const std::string&, const GhostActiveSkillMessage&) {}

void KKRBuffLocalCharacterController::IncreaseSearchSpeed(const std::string& buffId, const GhostActiveSkillMessage& data) {
  Make<SearchBuff>(buffId, data, data.addAmount, KKRBuffType::increase);
}

void KKRBuffLocalCharacterController::ReduceSearchSpeed(const std::string& buffId, const GhostActiveSkillMessage& data) {
  Make<SearchBuff>(buffId, data, data.reduceAmount, KKRBuffType::reduce);
}

void KKRBuffLocalCharacterController::ReducePullup(const std::string& buffId, const GhostActiveSkillMessage& data) {
  Make<ReducePullupBuff>(buffId, data, data.reduceAmount, KKRBuffType::increase);
}

void KKRBuffLocalCharacterController::ReducePotionBuff(const std::string& buffId, const GhostActiveSkillMessage& data) {
  // Fully qualified because inside this class the plain name finds the method, not the buff type.
  Make<::Lumaville::ReducePotionBuff>(buffId, data, data.reduceAmount, KKRBuffType::increase);
}

void KKRBuffController::ClearBuff(const std::string& buffId) {
  const auto it = buffs.find(buffId);
  if (it == buffs.end()) return;
  // Expire erases the controller's own pointers to the buff; this copy keeps the object alive
  // until its method has returned.
  const std::shared_ptr<KKRBuff> buff = it->second;
  buff->Expire();
}

void KKRBuffController::ClearAllBuff() {
  // A copy, since each Expire erases from runtimeBuff and would break the iteration.
  const std::vector<std::shared_ptr<KKRBuff>> running = runtimeBuff;
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    if ((*it)->IsProcess) (*it)->Expire();
  }
  buffs.clear();
  runtimeBuff.clear();
}

// Only forgets the buff and reverses nothing; to undo its change as well, use ClearBuff. An
// unknown id is ignored, which lets Expire call this after the buff has already removed itself.
void KKRBuffController::RemoveBuff(const std::string& buffId) {
  const auto it = buffs.find(buffId);
  if (it == buffs.end()) return;
  // Kept past the map's erase, both to find the entry in the list and because buffId may be the
  // buff's own Data.id.
  const std::shared_ptr<KKRBuff> buff = it->second;
  buffs.erase(it);
  std::erase(runtimeBuff, buff);
}

bool KKRBuffController::TryResetAlreadyBuffDuration(const std::string& buffId) {
  const auto it = buffs.find(buffId);
  if (it == buffs.end()) return false;
  it->second->ResetDuration();
  return true;
}

void KKRBuffController::AddedBuff(const std::string& buffId, std::shared_ptr<KKRBuff> buff) {
  // A buff whose id is taken is dropped without beginning, so its change is not applied twice.
  if (buff == nullptr || buffs.contains(buffId)) return;
  runtimeBuff.push_back(buff);
  buffs.emplace(buffId, buff);
  // Last, because Begin may remove the buff again and needs to find it in both containers; the
  // parameter keeps it alive meanwhile.
  buff->Begin();
}

const KKRBuff* KKRBuffController::Find(const std::string& buffId) const {
  const auto it = buffs.find(buffId);
  return it == buffs.end() ? nullptr : it->second.get();
}

void KKRBuffController::Update(float deltaTime) {
  // A buff ending (or ending another) in this frame does not make the others miss their turn.
  const std::vector<std::shared_ptr<KKRBuff>> running = runtimeBuff;
  for (const std::shared_ptr<KKRBuff>& buff : running) {
    const auto it = buffs.find(buff->Data.id);
    // Skips a buff that ended earlier in this frame. The pointers are compared as well as the ids,
    // so a new buff begun under the same id waits for the next frame.
    if (it == buffs.end() || it->second != buff) continue;
    buff->Process(deltaTime);
  }
}

std::string KKRBuffController::Describe() const {
  std::string out;
  for (const std::shared_ptr<KKRBuff>& buff : runtimeBuff) {
    if (!out.empty()) out += ", ";
    out += buff->Data.id.empty() ? std::string("(potion guard)") : buff->Data.id;
    // Rounded up, so 11.2 seconds reads 12s and the last fraction of a second still reads 1s.
    out += buff->IsInfiny ? std::string(" lasting")
                          : " " + std::to_string(static_cast<int>(std::ceil(buff->CurrentDuration))) + "s";
  }
  return out.empty() ? "none" : out;
}

}  // namespace Lumaville
