#pragma once
// WeddingController: the wedding ceremony inside a wedding match. One owner asks through the
// priest's dialog, the partner accepts; both walk to their places in front of the priest, and the
// requesting owner's client then plays the ceremony's lines one after the other, each sent to every
// client of the match (WeddingCeremony messages) and shown there as a priest's bubble, a spouse's
// bubble or a system chat line. The end shows the congratulation and the fireworks, tells the world
// chat and asks the server (405) to take everyone on to the party match. Owners leaving cancel or
// end the ceremony. WeddingConfig holds the wedding's fixed values.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/match/match_records.hpp"
#include "base/event.hpp"
#include "base/json/json.hpp"
#include "core/lifetime.hpp"
#include "data/records/work_records.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "net/realtime/match_message.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

using MatchData = std::map<OperationHashKey, MatchValue>;
enum class FacingDirection : std::int32_t;
enum class WeddingResponseType : std::int32_t;
class NpcCharacter;

struct WeddingConfig {
  static constexpr std::string_view WeddingZoneId = "zone_church02";
  static constexpr std::string_view PartyZoneId = "zone_church03";
  static constexpr std::int32_t DefualtSpawnPoint = 1;
  static constexpr std::string_view WeddingParticleName = "rose_firework_group";
  static constexpr lv::engine::Vector3 WeddingParticleOffset{0, 0.5f, 0};
  static constexpr lv::engine::Vector3 CongradeParticleRotation{0, -45, 0};
  static constexpr lv::engine::Vector3 CongradeParticleOffset{0, 3, 0};
  static constexpr lv::engine::Vector3 CongradeParticleScale{0.01f, 0.01f, 0.01f};
  static constexpr std::int32_t WeddingPosition_1 = 1;
  static constexpr std::int32_t WeddingPosition_2 = 2;
};

class WeddingController : public lv::core::WithLifetime {
 public:
  static constexpr std::string_view Priest_Npc = "npc_0049";
  static constexpr std::string_view System_Key = "system";
  static constexpr std::string_view SpouseOrder01_Key = "order01";
  static constexpr std::string_view SpouseOrder02_Key = "order02";

  struct SpouseInfo {
    std::string id;
    std::string name;
  };

  // The player arrived in a wedding match: the match's record kept, every ceremony flag but
  // isCancel cleared, the spouse table emptied, then OnMainPlayerJoinWeddingMatch.
  void Init(WeddingMatchInfo data);
  // Feature-event game mode and the match's user-leave event followed.
  void OnMainPlayerJoinWeddingMatch();
  // The player's character left a match: in the wedding or party zone, OnLeaveCeremony.
  void OnMainPlayerLeaveWeddingMatch();
  // Main-game mode again and the user-leave event no longer followed.
  void OnLeaveCeremony();
  // A WeddingCeremony message of another client. Its State picks the step; a step counts only
  // from the player's partner (0-2) or from an owner of the wedding (3-5), the sender being the
  // match presence that sent it. Anything else is dropped.
  void ExecuteWeddingCeremony(const MessageStateData& message);
  // True when the wedding's record names the user among its owners.
  bool CheckPermissionForWedding(const std::string& userId) const;
  // The step to the partner alone.
  lv::engine::Task<void> SendMessageToClient(WeddingResponseType state);
  // The dialog's request: RequestBeginCeremony to the partner and the waiting row.
  void RequestBeginCeremony();
  // Push 407: the party match is open; the player travels there.
  void OnReceiveTravelToParty(std::string newMatchId);
  // Push 408.
  void OnReceiveAcceptedOffset() { isTravelToParty = true; }

  // The text of one line: its wedding-dialog format filled with the spouses' names by mention.
  static std::string GetWeddingDialogueText(const DialogueWeddingData& line, const SpouseInfo& order01,
                                            const SpouseInfo& order02);

  bool isCeremonyStarted = false;
  bool isCeremonyFinished = false;
  bool isCancel = false;
  bool isTravelToParty = false;
  bool IsYourSelfReady() const { return isYourSelfReady; }
  bool IsPartnerReady() const { return isPartnerReady; }
  const std::optional<WeddingMatchInfo>& MatchInfo() const { return weddingMatchInfo; }
  const std::map<std::string, SpouseInfo, std::less<>>& Spouses() const { return spouseDics; }
  // What the ceremony showed on this client, oldest first (the last 500): "<speaker>: <text>" for
  // each line, the speaker being "system", the priest's id or the spouse's name, then the end and
  // the arrival at the party.
  const std::vector<std::string>& ShownLines() const { return shownLines_; }
  // How many times the player has arrived in a wedding match (Init).
  int Arrivals() const { return arrivals_; }
  // How many ceremony lines this client sent to the match (the requesting owner's only).
  int SentLines() const { return sentLines_; }
  void ResetForTests();

 private:
  void OnReceiveRequestWeddingCeremony(const std::string& sender);
  void OnReceiveAccaptBeginWeddingCeremony(const std::string& sender);
  void EnableWeddingCeremonyEvent(bool isBegin);
  lv::engine::Task<void> SetupSpouseData();
  void AddSpouseData(std::string_view key, std::string userId, std::string name);
  void MoveCharacterToWeddingPoisiotion(std::int32_t positionNumber);
  void OnTriggerCeremonyPosition(bool arrived);
  void OnReceivePrepareBeginWedding();
  lv::engine::Task<void> IsPrepareToBeginWeddingCeremony();
  void StartWeddingCuremony();
  void SetupCameraFollow(bool onPriest);
  lv::engine::Task<void> PlayBubbleDialogeWeddingEvent();
  bool IsPartnerPresent() const;
  lv::engine::Task<void> SendPlayDialogueMessage(DialogueWeddingData line);
  void PlayDialogue(const MatchData& data);
  void SetCharacterFacing(const std::string& userId, FacingDirection direction);
  void CharacterShowBubbleDialogue(const std::string& characterId, const std::string& text, const SpouseInfo& order01,
                                   const SpouseInfo& order02);
  void PlayerPlayBubbleDialogue(const std::string& text, const std::string& senderId);
  lv::engine::Task<void> SendStateToAllClient(WeddingResponseType state);
  lv::engine::Task<void> FinishWeddingCuremony();
  void GenerateVfx();
  void ReturnParticle();
  void ClearWeddingCuremony();
  void AnnouncementToWorldChat();
  lv::engine::Task<void> SendMessageToAllClient(MatchData data);
  lv::engine::Task<void> SendMessageOpcode(std::int32_t opCodeConst);
  void OnUserLeaveMatch(const std::vector<std::string>& userIds);
  void OnCreatorLeave();
  NpcCharacter* Priest();
  bool IsRequester() const;
  static void ShowMessage(std::string_view key);
  void RecordShown(std::string line);

  std::map<std::string, SpouseInfo, std::less<>> spouseDics;
  lv::engine::Ref<lv::engine::GameObject> fireworkVfx;
  lv::engine::Ref<lv::engine::GameObject> congrateVfx;
  lv::engine::Ref<NpcCharacter> npcPriest;
  bool isYourSelfReady = false;
  bool isPartnerReady = false;
  // The partner accepted this client's request: this client leads the ceremony.
  bool isRequesting_ = false;
  std::optional<WeddingMatchInfo> weddingMatchInfo;
  lv::ScopedConnection userLeave_;
  std::vector<std::string> shownLines_;
  int sentLines_ = 0;
  // Counts the arrivals; a task of the ceremony that finds it changed after a wait belongs to a
  // wedding the player has left and stops.
  int arrivals_ = 0;
};

LV_JSON_STRUCT(WeddingController::SpouseInfo, (), (id, name))

// The ceremony's navigator node (WeddingCeremony): an empty panel over the scene while the couple
// stands before the priest.
class WeddingCeremonyPanel : public NavigationNode {
 public:
  void WhenOpen() override;
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();
};

}  // namespace Lumaville
