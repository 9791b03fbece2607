#pragma once
// Small records shared by many requests: the base answers that carry the changed player record and
// the rewards of a request, the item-use payloads (protocol/bag_records.hpp), the plain reply envelope whose data is text (the
// board game's host answer), and the rewrite of content download addresses at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "player/player_records.hpp"
#include "protocol/bag_records.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

class WebRequest;

// The answer of a request that changed the player: the parts of the player record it changed.
// An answer without "playerInfo" (or with null) leaves the empty record (PlayerInfo::IsEmpty), which
// the update pipeline refuses.
struct BasePlayerInfoResponse {
  ::Lumaville::PlayerInfo playerInfo;
};
LV_JSON_STRUCT(BasePlayerInfoResponse, (), (playerInfo))

// The answer of a request that changed the player and gave rewards; feature answers extend it.
// rewardSet is absent when the answer has no "rewardSet" (or null).
struct BaseRewardResponse : BasePlayerInfoResponse {
  std::shared_ptr<::Lumaville::RewardSetData> rewardSet;
};
LV_JSON_STRUCT(BaseRewardResponse, (BasePlayerInfoResponse), (rewardSet))

// A reply envelope whose data is a text value.
struct RawResponse {
  bool Success = false;
  std::int32_t Code = 0;
  std::string Message;
  std::string Data;
};
LV_JSON_STRUCT(RawResponse, (), (Success, Code, Message, Data))
LV_JSON_RENAME(RawResponse, {"Success", "ok"}, {"Code", "code"}, {"Message", "message"},
               {"Data", "data"})

// Rewrites every content download address to the content root of one version and platform.
class AddressableUpdateRequest {
 public:
  static constexpr std::string_view BundleSizeFilePath = "_BundleSize.json";
  static constexpr char SlashCharacter = '/';

  // The content root: Config::CommonFileStorageUrl() + "/Asset/" + version.
  explicit AddressableUpdateRequest(std::string version);

  // Sets the platform (Config::GetBuildTarget()) and gives the bundle-size manifest's address:
  // the content root + "/" + platform + "_BundleSize.json".
  std::string GetBundleSizeRemotePath();
  // Rewrites one outgoing address in place (the content system's web-request hook): an address
  // holding an entry of ExceptionalUrls stays; any other becomes the content root + "/" + platform
  // + "/" + its part after the last '/' (all of it without one).
  void SetRequestPrepareAddressableUrl(std::string& url) const;
  // Hands an outgoing request to the certificate step of secure requests
  // (CustomCertificateHandler::AttachIfNeeded) and gives it back. The content downloads are not
  // routed through it: they get the address rewrite only.
  static WebRequest& SetRequestCertificate(WebRequest& request);

  const std::vector<std::string> ExceptionalUrls;
  const std::string& version() const { return version_; }
  const std::string& commonUrlPath() const { return commonUrlPath_; }
  const std::string& platform() const { return platform_; }

 private:
  std::string version_;
  std::string commonUrlPath_;
  std::string platform_;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BasePlayerInfoResponse, Lumaville::BaseRewardResponse)
