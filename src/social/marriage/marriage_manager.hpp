#pragma once
// MarriageManager: marriages and weddings: the marriage NPCs, the storage tags of a couple's
// record and marital house, the waiting times of the player-to-player requests, the partner's
// record as last loaded, the couple's shared record and name (handed to the player's marriage
// data in the player load), the refresh of the marriage NPCs' features, the engagement request
// and the stamina check of the couple-bed activity. MaritalHouseManager: who may arrange the
// marital house, and who is editing it (one of the couple at a time, as their clients tell each
// other by the EditingRoom message).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "world/match/match_records.hpp"
#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "player/marry_records.hpp"
#include "player/player_records.hpp"
#include "protocol/storage_documents.hpp"
#include "room/function/room_editor_info.hpp"

namespace Lumaville {

struct ServerMessage;
class EngageHandler;
class WeddingController;

// An engagement request another player of the match sent to the local player (push 401).
struct EngageRequest {
  std::string senderName;
  std::string senderUserId;
};

class MarriageManager {
 public:
  // The marriage office's, the nun's and the priest's NPCs.
  static constexpr std::string_view Office_NpcId = "npc_0003";
  static constexpr std::string_view Nun_NpcId = "npc_0047";
  static constexpr std::string_view Priest_Npc = "npc_0049";
  // The shop the wedding-room ticket is bought in.
  static constexpr std::string_view WeddingCreateRoomTicketShopId = "shop_hidden_00";
  // Seconds an incoming request waits for the player's accept, and the player's own request for
  // the other player's answer.
  static constexpr std::int32_t WaitingConfirmDuration = 30;
  static constexpr std::int32_t WaitingResponeDuration = 30;

  // The answer of the wedding's next step (406).
  struct Accept {
    std::string fromUid;
    bool invertItem = false;
  };
  // The marital house's match (1113) is the finder's record.
  using MarryRoomMatchRequest = ::Lumaville::MarryRoomMatchRequest;
  using MarryRoomMatchResponse = ::Lumaville::MarryRoomMatchResponse;
  // The couple-bed activity.
  struct MarryLoveActivity {
    std::string groupId;
    std::string partnerUid;
    std::string furnitureId;
  };
  // Push 407: the couple goes on to the wedding party.
  struct WeddingAccepted {
    std::string newMatchId;
  };

  // Passes only with full stamina; otherwise the alert "couple_bed_activity_not_enough_stamina"
  // with "ok", and fails.
  class LoveActivityConfirmValidator : public IConfirmValidator {
   public:
    bool IsValidate() override;
  };

  // The local player's marriage state (a copy of the player record's).
  static PlayerMarryInfo playerMarry();
  // The wedding-room create ticket's item id (the server configuration's).
  static const std::string& WeddingCreateRoomTicketId();
  // The partner's metadata as the last UpdateMarriageInfo read it (empty before).
  static const ::Lumaville::Metadata& Partner();

  // The NPC's dialog opened: for a marriage NPC, UpdateMarriageInfo is started; any other id does
  // nothing.
  static void CheckNpcToUpdateMarriageInfo(std::string npcId);
  // Without a partner nothing; else the partner's metadata becomes Partner, the player's own
  // record is read again, and when the partner's record no longer names the player the NPC's
  // features are re-evaluated.
  static lv::engine::Task<void> UpdateMarriageInfo(std::string npcId);
  // The features of the current room's NPC of that id (the first), or of every marriage NPC of
  // the room for an empty id, are rebuilt.
  static void UpdateMarriageFeature(const std::string& npcId);
  // The player load's step: the couple's record of the player's marriage and the couple's name
  // handed to the player's marriage data. Without a marriage, no record; a partner whose account
  // cannot be fetched gives the empty couple name (logged) and the load goes on.
  static lv::engine::Task<void> LoadCoupleRecord();

  // Appended to a marriage uid, it names the marital house's stored layout.
  static constexpr std::string_view MarryAreaTag = StorageDocuments::kMarryAreaTag;
  // Appended to a marriage uid, it names the couple's shared record in "MarryMetadata".
  static constexpr std::string_view MarryInfoTag = StorageDocuments::kMarryInfoTag;
  static constexpr std::string_view MarryMetadataCollection = StorageDocuments::kMarryMetadata;

  // The couple's record ("MarryMetadata", marriageUid + ":MarryInfo"); none when there is none. A
  // failed read or a record that does not read faults the task.
  static lv::engine::Task<std::shared_ptr<MarryProfileInfo>> GetMarryInfoAsync(std::string marriageUid);
  // The couple's name: the first user's display name, the localized "and" and the second's,
  // joined by spaces. A user that cannot be fetched faults the task.
  static lv::engine::Task<std::string> GetCoupleNameAsync(std::string ownerId1, std::string ownerId2);

  // The handshakes of an engagement and a registration (one handler for the run).
  static EngageHandler& Engage();
  // The text key that tells the player why the world refused an engagement (engage) or a
  // registration (marry) request, by the refusal's code: the other player not in the match, the
  // ring not held, or the players not free to do it.
  static std::string_view RefusalKey(FeatureType featureType, std::int32_t code);
  // The profile's proposal: the engagement request to a player of the current match (401).
  static void SendRequestEngage(std::string targetUserId);
  // Push 401: the request is kept as the one received last, told in a notice
  // ("propose_notify_received") and offered for the player's accept. A push that does not read is
  // logged and dropped.
  static void OnEngageRequestReceived(const ServerMessage& push);
  // Response 401 and 403: the server took the own request (its overlay goes); a refusal is logged,
  // told ("propose_notify_target_not_available") and ends the waiting row.
  static void OnEngageRequestAnswered(const ServerMessage& response);
  static void OnMarryRegisRequestAnswered(const ServerMessage& response);
  // Push 403: the partner's registration request, offered for the player's accept.
  static void OnMarryRegisRequestReceived(const ServerMessage& push);
  // Response 402 and 404 (their data {playerInfo, rewardSet}): the accepter's completion, then the
  // couple line of a married couple whose partner is present.
  static void OnAcceptMarryRegisComplete(const ServerMessage& response);
  // Push 402: the requester's completion of an engagement ("engage_accept"), its world notice.
  static void OnEngageRequestAccepted(const ServerMessage& push);
  // Push 404: the requester's completion of a registration ("marry_accept"), the couple line, the
  // MarryRegis message to the match and the world notice.
  static void OnMarryRegisRequestAccepted(const ServerMessage& push);
  // The error of 402 or 404 that named a locked item: the rows of that feature are rejected.
  static void OnMarryAcceptError(const ServerMessage& error);
  // Push 405: the wedding's next step is answered with 406 {fromUid: the sender, invertItem false}.
  static void OnReceiveRequestNextstepWedding(const ServerMessage& push);
  // The wedding ceremony of the match the player is in (one controller for the run).
  static WeddingController& Wedding();
  // Push 407 {newMatchId}: everyone goes on to the party match. A body that does not read is logged
  // and dropped.
  static void OnReceiveWeddingAccepted(const ServerMessage& push);
  // Push 408: the ceremony is over and the party is on its way.
  static void OnReceiveWeddingAcceptedOffset(const ServerMessage& push);
  // The divorce (or the end of an engagement): "marry_divorce" {groupId, partnerUid} under the
  // dimming overlay; the answer applied, the former partner's waiting requests rejected, the
  // couple line gone here and, by the Divorce message, on the match's other clients, and the alert
  // "marriage_divorce_success". False when the call failed (nothing changed).
  static lv::engine::Task<bool> RequestDivorce();
  static const EngageRequest& LastEngageRequest();
  static void ResetForTests();
};

LV_JSON_STRUCT(MarriageManager::Accept, (), (fromUid, invertItem))
LV_JSON_STRUCT(MarriageManager::MarryLoveActivity, (), (groupId, partnerUid, furnitureId))
LV_JSON_STRUCT(MarriageManager::WeddingAccepted, (), (newMatchId))

// The steps of a wedding-ceremony message.
enum class WeddingResponseType : std::int32_t {
  RequestBeginCeremony = 0,
  AcceptedBeginCeremony = 1,
  PreparedToBeginCeremony = 2,
  StartWeddingCeremony = 3,
  DialogueWeddingCeremony = 4,
  FinishedCeremony = 5,
};
LV_JSON_ENUM(WeddingResponseType, RequestBeginCeremony, AcceptedBeginCeremony, PreparedToBeginCeremony,
             StartWeddingCeremony, DialogueWeddingCeremony, FinishedCeremony)

class MaritalHouseManager {
 public:
  static MaritalHouseManager& Instance();

  // True when the player's own marriage uid is not empty and, followed by ":MarryArea", equals areaId.
  static bool CheckPermissionEditMyRoom(const std::string& areaId);

  // Who is editing the marital house.
  RoomEditorInfo& EditorInfo() { return roomEditorInfo_; }
  // The system match message EditingRoom {MaritalHouse, true, own id} / {MaritalHouse, false, ""}
  // to the current match (started, not awaited).
  static void SendEditingMaritalHouse();
  static void SendEndEditMaritalHouse();

 private:
  RoomEditorInfo roomEditorInfo_;
};

}  // namespace Lumaville
