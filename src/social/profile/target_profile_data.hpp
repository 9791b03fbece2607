#pragma once
// TargetProfileData: the profile on screen. The profile opener hands it the shown player's account;
// the profile screen loads the rest (the player's own data read again, or another player's friend
// and follow state, skills and club), every profile component reads the shown player from here,
// and the friend and follow changes made on the profile are collected into one change record that
// the opener's close callback receives when the screen goes. One profile at a time; between two
// openings it keeps what Reset does not clear. While no profile shows (none opened, or the last one
// closed), the one on screen counts as the local player's own: the sheets opened from the HUD show
// the player's own claims. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "player/marry_records.hpp"
#include "player/player_records.hpp"
#include "social/profile/profile_component.hpp"

namespace Lumaville {

class ClubMetadata;
class Wallet;
namespace CommunityUI {
struct CommunityActionData;
}

class TargetProfileData {
 public:
  using OnCloseCallback = std::function<void(std::shared_ptr<const CommunityUI::CommunityActionData>)>;

  static constexpr std::string_view ProfileSkinFormat = "_Profile";

  // The change record the close callback receives; made by the first friend or follow change.
  static inline std::shared_ptr<CommunityUI::CommunityActionData> actionData;
  // The couple's record, cached by GetMarryInfo until Reset.
  static inline std::shared_ptr<MarryProfileInfo> marryProfileInfo;
  // The shown player's account metadata.
  static inline ::Lumaville::Metadata Metadata;
  // UserId + "_Profile", set by Initialize.
  static inline std::optional<std::string> SkinId;
  // The local player's marriage record (own profile only).
  static inline ::Lumaville::PlayerMarryInfo PlayerMarryInfo;
  // The skills of the shown player's activity log active now (none for a game master or customer
  // service).
  static inline std::vector<std::string> SkillMeta;
  // The local player's friend relation to the shown player; unidentified until loaded.
  static inline CommunitySubtype FriendState = CommunitySubtype::unidentified;
  static inline OnCloseCallback OnClose;
  static inline AccountBulk Account;
  // The follower count's correction while the profile is open (+1 per follow, -1 per unfollow).
  static inline std::int32_t UpdateFollowingCount = 0;
  // following, follower or normal; unidentified until loaded.
  static inline CommunitySubtype FollowState = CommunitySubtype::unidentified;
  // The item or colour id chosen for each cosmetic component.
  static inline std::map<Profile::ProfileComponent, std::string> EditorComponents;
  // The shown player's club record; none without a club.
  static inline std::shared_ptr<const ClubMetadata> ClubData;

  static const std::string& UserId() { return Account.User.Id; }
  static const std::string& Username() { return Account.User.Username; }
  static const std::shared_ptr<const ::Lumaville::Wallet>& Wallet() { return Account.Wallet; }
  // The local player's own profile, or none shown.
  static bool IsSelf();
  static bool IsShown() { return shown_; }
  // The player changed the local player's active career: an own profile on screen shows it (the
  // listener handed to the work at registration, `WorkTown::Own()`).
  static void OnOwnCareerChanged(const std::string& career);

  static void SetData(AccountBulk account, OnCloseCallback onClose);
  static void Initialize();
  // The local player's own data, as the player state holds it.
  static void InitSelfData();
  // Another player's friend state (the friend list read again), skills, follow state and club.
  static lv::engine::Task<void> InitOtherPlayerData();
  static void TriggerOnClose();
  static void ClearOnClose() { OnClose = nullptr; }
  static void Reset();
  // The couple's record of the shown player: none for a single player (no request); read once and
  // kept until Reset.
  static lv::engine::Task<std::shared_ptr<MarryProfileInfo>> GetMarryInfo();

  // A friend-state change made on the profile: recorded for the opener (the state before it and
  // the new one) and applied to the local player's friend lists.
  static void SetActionFriendData(CommunitySubtype newState);
  // A follow change made on the profile, recorded for the opener beside any friend change.
  static void SetFollowActionData(bool isAdd, bool isRemove);

  // A profile of that user shown with no other data (sheets and tests).
  static void SetTargetUserId(std::string userId);
  // As Reset: none shown.
  static void Clear() { Reset(); }

 private:
  static inline bool shown_ = false;
};

}  // namespace Lumaville
