#pragma once
// PlayerData: the one place where the client keeps the local player's state: the merged server
// record, the account metadata, the account's name and id, and the components that present parts
// of the record to the features. Every accepted server answer goes through UpdatePlayerInfoData.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/date_time.hpp"
#include "base/event.hpp"
#include "player/inventory.hpp"
#include "player/level_and_exp.hpp"
#include "player/marry_records.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/storage_documents.hpp"

namespace Lumaville {

class PlayerData {
 public:
  PlayerData() = delete;

  static constexpr std::string_view playerInfoCollectionId = StorageDocuments::kMetadata;
  static constexpr std::string_view playerInfoKeyId = StorageDocuments::kPlayerInfo;

  // Components owned here; the stamina model and the wallet are the hub's (PlayerHub), popularity
  // and the other social components PlayerSocial's. Defined in player_data.cpp, so that a source
  // including this header does not compile their construction and destruction.
  static PlayerInventory Inventory;
  static ::Lumaville::LevelAndExp LevelAndExp;
  static MarryData Marry;

  static std::string Name;
  static std::string UserId;
  static lv::DateTimeOffset CreateTime;
  static std::shared_ptr<::Lumaville::AvatarData> AvatarData;
  static ::Lumaville::PlayerInfo PlayerInfo;
  static ::Lumaville::Metadata Metadata;
  static inline bool IsInitialized = false;
  // Raised at the end of every accepted update.
  static lv::Event<> OnFinishUpdatePlayerInfo;

  static bool IsGameMaster() { return PlayerInfo.IsGameMaster; }
  static bool IsCustomerService() { return PlayerInfo.IsCustomerService; }
  static bool IsDeveloper() { return IsGameMaster() || IsCustomerService(); }
  // The gender of the record's avatar; all without an avatar.
  static Gender Info() { return PlayerInfo.AvatarData ? PlayerInfo.AvatarData->info.gender : Gender::all; }
  // The career of the current record (every accepted update takes over the record's career).
  static std::string ActiveCareer() { return PlayerInfo.Career; }
  static const std::shared_ptr<PlayerActivityInfo>& Activities() { return PlayerInfo.Activity; }
  static lv::DateTimeOffset ResetTimer() { return PlayerInfo.ResetTimer; }
  static const std::shared_ptr<PlayerRewardCount>& RewardCount() { return PlayerInfo.RewardCount; }
  static PlayerProfileInfo Profile() { return PlayerInfo.Profile; }
  static const std::shared_ptr<PlayerClubInfo>& ClubInfo() { return PlayerInfo.Club; }
  static const std::shared_ptr<PlayerQuestInfo>& Quest() { return PlayerInfo.Quest; }
  static bool IsAccountValid() { return PlayerInfo.ToBeDeleteAt == lv::DateTimeOffset(); }

  // The partial update of the pipeline; false when the record was refused. The record is the
  // caller's copy (its shared sub-records may be changed).
  static bool UpdatePlayerInfoData(::Lumaville::PlayerInfo record, const std::shared_ptr<RewardSetData>& rewardSet);
  static void UpdatePlayerInfoDataPartial(::Lumaville::PlayerInfo record);
  // The full update: the record replaces the local one, collections included.
  static bool UpdatePlayerInfoDataAll(::Lumaville::PlayerInfo record);
  // A new look of the local avatar (absent: nothing).
  static void UpdateAvatarData(std::shared_ptr<::Lumaville::AvatarData> avatarData);

  // Marks the hub not initialised and drops the listeners screens attached to the components.
  static void Reset();

  // Lets the master-data containers read the current record (developer flag, gender, quest keys,
  // sticker-book stats). The client installs it at start-up; until then the containers answer as
  // for a player who has nothing. Calling it again re-installs the same queries.
  static void InstallPlayerStateHooks();

  // Empty records, fresh components, no listeners, the record events cleared (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
