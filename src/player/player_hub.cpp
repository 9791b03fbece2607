/*
 * Loads the local player's state in a fixed sequence and owns the wallet, the stamina model and
 * the registered load steps. Init reads the account first, then the player record, metadata and
 * wallet, and runs the steps that other features registered by name between its own. Records go
 * through PlayerData's full update, while the wallet is changed through the methods here. Later
 * stages use what earlier ones stored, such as the user id and the reward counters, so the order
 * of the calls must be kept.
 */
#include "player/player_hub.hpp"

#include "core/slot_list.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "player/community.hpp"
#include "player/mail.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/quest_records.hpp"
#include "player/record_fallback.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

namespace {

struct HubState {
  // Shared, so that a holder from SharedWallet or a running reload keeps its object alive when the
  // state is replaced.
  std::shared_ptr<::Lumaville::Wallet> wallet = std::make_shared<::Lumaville::Wallet>();
  std::shared_ptr<::Lumaville::Stamina> stamina = std::make_shared<::Lumaville::Stamina>();
  // By the index of the step's name in LoadStepNames.
  std::array<PlayerHub::LoadStep, PlayerHub::LoadStepNames.size()> steps;
};

std::unique_ptr<HubState>& PlayerHubState() {
  static std::unique_ptr<HubState> state = std::make_unique<HubState>();
  return state;
}

std::size_t LoadStepIndex(std::string_view name) {
  for (std::size_t i = 0; i < PlayerHub::LoadStepNames.size(); ++i) {
    if (PlayerHub::LoadStepNames[i] == name) return i;
  }
  // A misspelt name fails loudly here instead of registering a step that would not run.
  throw std::invalid_argument("No player load step is named " + std::string(name));
}

// Runs the registered step of that name, if any. The step is copied so that it outlives its task.
lv::engine::Task<void> RunLoadStep(std::string name) {
  PlayerHub::LoadStep step = PlayerHubState()->steps[LoadStepIndex(name)];
  // A step nobody registered is skipped, so the load also works without that feature.
  if (!step) co_return;
  co_await step();
}

::Lumaville::Metadata ReadMetadataText(const std::string& text) {
  if (text.empty()) return ::Lumaville::Metadata();
  return ReadKeepingDefaults<::Lumaville::Metadata>(text, "The player's metadata");
}

}  // namespace

const ::Lumaville::Wallet& PlayerHub::Wallet() { return *PlayerHubState()->wallet; }
std::shared_ptr<const ::Lumaville::Wallet> PlayerHub::SharedWallet() { return PlayerHubState()->wallet; }
::Lumaville::Stamina& PlayerHub::Stamina() { return *PlayerHubState()->stamina; }

void PlayerHub::SetLoadStep(std::string_view name, LoadStep step) { PlayerHubState()->steps[LoadStepIndex(name)] = std::move(step); }

bool PlayerHub::HasLoadStep(std::string_view name) {
  // Searches by itself because LoadStepIndex would throw: an unknown name has to answer false
  // here.
  for (std::size_t i = 0; i < LoadStepNames.size(); ++i) {
    if (LoadStepNames[i] == name) return static_cast<bool>(PlayerHubState()->steps[i]);
  }
  return false;
}

lv::engine::Task<bool> PlayerHub::Init() {
  // The flag is set at the very end of the load, so an attempt that throws midway starts again
  // from the first step at the next call.
  if (PlayerData::IsInitialized) co_return true;
  co_await RunLoadStep("InitMobileNotifications");
  // Sets UserId, which RefreshPlayerInfo uses as the owner of the record it reads.
  co_await UpdateUsername(false);
  co_await RunLoadStep("SetBadgeData");
  const bool accepted = co_await RefreshPlayerInfo(true);
  if (!accepted) {
    // The refused full update has stored the arriving ban in the hub. The local pointer keeps the
    // ban alive during the wait, even if the hub's record is replaced meanwhile.
    std::shared_ptr<PlayerAccountBanInfo> ban = PlayerData::PlayerInfo.SoftBan;
    if (!ban) throw std::runtime_error("The player record was refused and carries no ban record");
    co_await ban->WaitUntilBanExpire();
    const bool second = co_await RefreshPlayerInfo(true);
    // A second refusal does not stop the load; it goes on with what the refused update left in the
    // hub.
    if (!second) lv::engine::Debug::LogWarning("The player record was refused again after the ban");
  }
  co_await RefreshMetadata(false, ::Lumaville::Metadata());
  // Needs the record's reward counters, so it cannot move ahead of RefreshPlayerInfo.
  co_await CheckGivawayMoon();
  InitWallet();
  co_await Mail::Current().Init();
  auto game = std::make_shared<::Lumaville::GameData>();
  ::Lumaville::GameData::Current() = game;
  // The game data is already current while it loads, and the local pointer keeps it alive if the
  // current one is reset in between.
  co_await game->Initialize();
  co_await RunLoadStep("InitClub");
  // Must come before InitMarriage: it clears the couple record and name, and would erase what that
  // step hands over.
  co_await PlayerData::Marry.Initialize();
  co_await RunLoadStep("InitMarriage");
  co_await PlayerSocial::Community().Init();
  co_await RunLoadStep("InitMatching");
  co_await RunLoadStep("SubscribeRestart");
  PlayerData::IsInitialized = true;
  co_return true;
}

lv::engine::Task<bool> PlayerHub::RefreshPlayerInfo(bool update) {
  std::string collection(PlayerData::playerInfoCollectionId);
  std::string key(PlayerData::playerInfoKeyId);
  std::string owner = PlayerData::UserId;
  std::optional<std::string> text = co_await PlayerServer::Get().ReadStorageValue(collection, key, owner);
  ::Lumaville::PlayerInfo record;
  // A value the record cannot hold keeps its default: a damaged value must not stop every start.
  if (text) record = ReadKeepingDefaults<::Lumaville::PlayerInfo>(*text, "The player record");
  // Without update the hub stays as it is, and true then says nothing about whether the record
  // would be accepted.
  if (!update) co_return true;
  co_return PlayerData::UpdatePlayerInfoDataAll(std::move(record));
}

lv::engine::Task<void> PlayerHub::RefreshMetadata(bool syncFromServer, ::Lumaville::Metadata metadata) {
  // The sources have a fixed priority: metadata given by the caller, then a fresh read from the
  // server, then the copy PlayerServer already has. Empty metadata means that the caller gives
  // none.
  if (!metadata.IsEmpty()) {
    PlayerData::Metadata = std::move(metadata);
    co_return;
  }
  if (syncFromServer) {
    std::string owner = PlayerData::UserId;
    std::string text = co_await PlayerServer::Get().ReadMetadata(owner);
    PlayerData::Metadata = ReadMetadataText(text);
    co_return;
  }
  PlayerData::Metadata = PlayerServer::Get().MainPlayerMetadata();
}

lv::engine::Task<void> PlayerHub::UpdateUsername(bool loadFromServer) {
  if (loadFromServer) co_await PlayerServer::Get().ReloadAccount();
  const PlayerAccountView account = PlayerServer::Get().Account();
  PlayerData::Name = account.DisplayName.empty() ? account.UserName : account.DisplayName;
  PlayerData::UserId = account.UserId;
  PlayerData::CreateTime = account.CreateTime.value_or(lv::DateTimeOffset());
}

lv::engine::Task<void> PlayerHub::CheckGivawayMoon() {
  const auto& counts = PlayerData::PlayerInfo.RewardCount;
  // A record without counters counts as not having received the gift, so the claim is then left to
  // the server to decide.
  if ((counts && counts->HaveRecieveGivawayMoon()) || !IsAccountLinked()) co_return;
  const bool claimed = co_await PlayerServer::Get().ClaimAccountBindingGift();
  if (!claimed) co_return;
  co_await RefreshMetadata(false, ::Lumaville::Metadata());
}

void PlayerHub::InitWallet() { PlayerHubState()->wallet->Init(); }

void PlayerHub::InitWallet(std::string_view walletJson) { PlayerHubState()->wallet->Init(walletJson); }

void PlayerHub::SetWallet(std::shared_ptr<WalletData> amounts) { PlayerHubState()->wallet->UpdateWallet(std::move(amounts)); }

lv::engine::Task<void> PlayerHub::ReloadWallet() {
  // The hub's own object: a reset during the reload leaves the new wallet alone.
  std::shared_ptr<::Lumaville::Wallet> wallet = PlayerHubState()->wallet;
  co_await wallet->UpdateWalletAsync();
}

void PlayerHub::TakeRewardWallet(const RewardSetData& set) {
  // Amounts from a reward set go through MergeWallet, unlike the ones SetWallet passes to
  // UpdateWallet. A set without a wallet changes nothing.
  if (set.UpdatedWallet) PlayerHubState()->wallet->MergeWallet(::Lumaville::Wallet::FromJson(*set.UpdatedWallet));
}

bool PlayerHub::IsAccountLinked() { return PlayerServer::Get().IsAccountLinked(); }

void PlayerHub::Reset() {
  // The wallet, the stamina model and the registered steps survive this, so the next Init needs no
  // new registration.
  PlayerData::Reset();
  if (auto& game = ::Lumaville::GameData::Current()) game->Reset();
}

void PlayerHub::ResetForTests() {
  ::Lumaville::GameData::Current().reset();
  // Replaces the wallet, the stamina model and all steps at once. References taken earlier from
  // Wallet() or Stamina() must not be used after this.
  PlayerHubState() = std::make_unique<HubState>();
}

void PlayerHub::AddSlots(SlotList& list) {
  // The returned lambdas keep a string_view, so the names passed in must outlive the slot list, as
  // the literals below do.
  const auto filled = [](std::string_view name) { return [name] { return HasLoadStep(name); }; };
  const auto reset = [](std::string_view name) { return [name] { SetLoadStep(name, nullptr); }; };
  // Each name must match an entry of LoadStepNames: with another name the slot would report itself
  // unfilled and its reset would throw.
  list.Add("`PlayerHub` load step \"InitMobileNotifications\"", "player",
           "`PlayerHub::SetLoadStep(\"InitMobileNotifications\", &MobileScheduleNotification::InitMobileNotifications);` "
           "(the push registration, the channel and the daily reminder)",
           filled("InitMobileNotifications"), reset("InitMobileNotifications"));
  list.Add("`PlayerHub` load step \"SetBadgeData\"", "player",
           "`PlayerHub::SetLoadStep(\"SetBadgeData\", &NotiPointController::SetBadgeData);` (the badges' seen ids)",
           filled("SetBadgeData"), reset("SetBadgeData"));
  list.Add("`PlayerHub` load step \"InitClub\"", "player",
           "`PlayerHub::SetLoadStep(\"InitClub\", &ClientPlayerLoadSteps::InitClub);` (the player's club holder "
           "loaded with its members, the kick handler and the daily reset)",
           filled("InitClub"), reset("InitClub"));
  list.Add("`PlayerHub` load step \"InitMarriage\"", "player",
           "`PlayerHub::SetLoadStep(\"InitMarriage\", &MarriageManager::LoadCoupleRecord);` (the couple's record and "
           "name handed to the player's marriage data)",
           filled("InitMarriage"), reset("InitMarriage"));
  list.Add("`PlayerHub` load step \"InitMatching\"", "player",
           "`PlayerHub::SetLoadStep(\"InitMatching\", &Psn::PSNMatchingManager::InitMatching);` (the matching's pairs "
           "emptied, the player's personality taken)",
           filled("InitMatching"), reset("InitMatching"));
  list.Add("`PlayerHub` load step \"SubscribeRestart\"", "player",
           "`PlayerHub::SetLoadStep(\"SubscribeRestart\", &ClientPlayerLoadSteps::SubscribeRestart);`",
           filled("SubscribeRestart"), reset("SubscribeRestart"));
  // The slot counts as filled by the applied hook alone, while its reset clears all three hooks
  // together.
  list.Add("`PlayerDataUpdater` work hooks", "player",
           "`PlayerDataUpdater::SetWorkHooks(WorkPlayerHooks())` (each accepted record: `Career::Init` with its career, "
           "then `LocalSkillAndEffect::InitSelf` not forced; the hub's reset: the career's listeners cleared; the "
           "stamina capacity and popularity cap read `LocalSkillAndEffect::GetEffectValueInt`)",
           [] { return static_cast<bool>(Data::PlayerDataUpdater::WorkHooks().applied); },
           [] { Data::PlayerDataUpdater::SetWorkHooks({}); });
}

}  // namespace Lumaville
