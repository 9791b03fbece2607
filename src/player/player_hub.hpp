#pragma once
// PlayerHub: the loading of the local player's state (account, record, metadata, wallet, remote
// save and the features' own start-up), its refreshes, the account-binding gift and the reset on a
// restart. The state itself is PlayerData's; the wallet and the stamina model are held here.
#include <memory>

#include "engine/tasks.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/stamina.hpp"
#include "player/wallet.hpp"

namespace Lumaville {

// The start-up steps of features built above this folder (notices, badges, mail, clubs,
// community, matching, the navigator's restart event). Each default does nothing.
class IPlayerLoadSteps {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  virtual ~IPlayerLoadSteps() = default;
  virtual Task<void> InitMobileNotifications() { co_return; }
  virtual void SetBadgeData() {}
  virtual Task<void> InitMail() { co_return; }
  virtual Task<void> InitClub() { co_return; }
  virtual Task<void> InitCommunity() { co_return; }
  virtual void InitMatching() {}
  // Registers the reset to run when the game restarts to the title.
  virtual void SubscribeRestart(std::function<void()> /*reset*/) {}
};

class PlayerHub {
 public:
  PlayerHub() = delete;
  template <class T>
  using Task = lv::engine::Task<T>;

  static ::Lumaville::Wallet& Wallet();
  // The same wallet object, for records that share it (the local player's account record).
  static std::shared_ptr<::Lumaville::Wallet> SharedWallet();
  // The stamina model; registered as PlayerServices' stamina component by InstallComponents.
  static ::Lumaville::Stamina& Stamina();
  static std::shared_ptr<::Lumaville::GameData> GameData() { return ::Lumaville::GameData::Current(); }

  // Registers the hub's own components (stamina) with the player services. Init runs it.
  static void InstallComponents();
  static void SetLoadSteps(std::shared_ptr<IPlayerLoadSteps> steps);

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
  static void InitWallet();
  static bool IsAccountLinked();
  // PlayerData's reset and the remote save's.
  static void Reset();

  // A fresh wallet and stamina model, no load steps, no remote save (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
