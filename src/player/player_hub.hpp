#pragma once
// PlayerHub: the loading of the local player's state (account, record, metadata, wallet, remote
// save and the features' own start-up), its refreshes, the account-binding gift and the reset on a
// restart. The state itself is PlayerData's; the wallet and the stamina model are held here.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/tasks.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/stamina.hpp"
#include "player/wallet.hpp"

namespace Lumaville {

class SlotList;
struct RewardSetData;

class PlayerHub {
 public:
  PlayerHub() = delete;
  template <class T>
  using Task = lv::engine::Task<T>;

  // The player's wallet, to read and to subscribe to: only the hub writes it (InitWallet,
  // SetWallet, ReloadWallet, TakeRewardWallet).
  static const ::Lumaville::Wallet& Wallet();
  // The same wallet object, for records that share it (the local player's account record).
  static std::shared_ptr<const ::Lumaville::Wallet> SharedWallet();
  // The stamina model; the update pipeline initialises it with every accepted record.
  static ::Lumaville::Stamina& Stamina();
  static std::shared_ptr<::Lumaville::GameData> GameData() { return ::Lumaville::GameData::Current(); }

  // The start-up steps of the features built above this folder, by name, in the order Init runs
  // them at their places in the load: the phone notices, the badges, the mail, the club, the
  // couple's record and name (after the marriage data took its uid), the community, the
  // matching, and the subscription of Reset to the game's restart to the title.
  using LoadStep = std::function<Task<void>()>;
  // The features' steps of the load (above the player folder). The mailbox and the community live
  // in this folder: the hub loads them itself, the mailbox before the save object and the
  // community after the marriage.
  static constexpr std::array<std::string_view, 6> LoadStepNames = {
      "InitMobileNotifications", "SetBadgeData", "InitClub", "InitMarriage", "InitMatching", "SubscribeRestart"};
  // Registers the step of that name (an empty step removes it); a name not in LoadStepNames throws
  // std::invalid_argument. A name without a step is passed over.
  static void SetLoadStep(std::string_view name, LoadStep step);
  // Whether a step of that name is registered (false for a name not in LoadStepNames).
  static bool HasLoadStep(std::string_view name);
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // Loads everything once; true (also when already loaded). A failure of any step faults the task
  // and leaves the hub not initialised. A record refused without a ban record faults it with
  // std::runtime_error.
  static Task<bool> Init();
  // Reads "Metadata"/"PlayerInfo" of the user (a missing object reads as the empty record; a failed
  // read faults); with update, the result of the full update.
  static Task<bool> RefreshPlayerInfo(bool update);
  static Task<void> RefreshMetadata(bool syncFromServer, ::Lumaville::Metadata metadata);
  static Task<void> UpdateUsername(bool loadFromServer);
  static Task<void> CheckGivawayMoon();
  // The signed-in account's wallet (PlayerServer's account), or the amounts of a wallet text
  // (Wallet::ParseWallet's rules), without raising OnWalletUpdate.
  static void InitWallet();
  static void InitWallet(std::string_view walletJson);
  // The amounts replaced whole (absent: nothing); raises OnWalletUpdate.
  static void SetWallet(std::shared_ptr<WalletData> amounts);
  // Reloads the signed-in account, then its wallet; raises OnWalletUpdate.
  static Task<void> ReloadWallet();
  // A reward set's new totals (its UpdatedWallet) into the wallet, merged into its amounts so the
  // currencies the set does not name keep theirs; the wallet raises OnWalletUpdate. Nothing for a
  // set without totals.
  static void TakeRewardWallet(const RewardSetData& set);
  static bool IsAccountLinked();
  // PlayerData's reset and the remote save's.
  static void Reset();

  // A fresh wallet and stamina model, no load steps, no remote save (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
