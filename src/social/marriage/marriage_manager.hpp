#pragma once
// MarriageManager: marriages and weddings. What the world and the profile ask of it so far: the tag
// of a marital house's area key, and the couple's shared record. MaritalHouseManager: who may
// arrange the marital house, and who is editing it (one of the couple at a time, as their clients
// tell each other by the EditingRoom message).
#include <memory>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "protocol/storage_documents.hpp"
#include "room/function/room_editor_info.hpp"

namespace Lumaville {

struct MarryProfileInfo;
struct ServerMessage;

// An engagement request another player of the match sent to the local player (push 401).
struct EngageRequest {
  std::string senderName;
  std::string senderUserId;
};

class MarriageManager {
 public:
  // Appended to a marriage uid, it names the marital house's stored layout.
  static constexpr std::string_view MarryAreaTag = StorageDocuments::kMarryAreaTag;
  // Appended to a marriage uid, it names the couple's shared record in "MarryMetadata".
  static constexpr std::string_view MarryInfoTag = StorageDocuments::kMarryInfoTag;
  static constexpr std::string_view MarryMetadataCollection = StorageDocuments::kMarryMetadata;

  // The couple's record ("MarryMetadata", marriageUid + ":MarryInfo"); none when there is none. A
  // failed read or a record that does not read faults the task.
  static lv::engine::Task<std::shared_ptr<MarryProfileInfo>> GetMarryInfoAsync(std::string marriageUid);
  // The couple's name: the first user's display name, the localized "and" and the second's,
  // joined by spaces.
  static lv::engine::Task<std::string> GetCoupleNameAsync(std::string ownerId1, std::string ownerId2);

  // The engagement request to a player of the current match: client request 401 {toUid}. False
  // when it was not sent.
  static lv::engine::Task<bool> SendRequestEngage(std::string targetUserId);
  // Push 401: the request is kept as the one received last and told in a notice
  // ("propose_notify_received"). A push that does not read is logged and dropped.
  static void OnEngageRequestReceived(const ServerMessage& push);
  // Response 401: a refusal of the own request is logged and told ("propose_notify_target_not_available").
  static void OnEngageRequestAnswered(const ServerMessage& response);
  static const EngageRequest& LastEngageRequest();
  static void ResetForTests();
};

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
