#pragma once
// MTFGameRoot: the root of the RuDiruDivove scene. It holds the game's parts (manager, lobby,
// bushes, characters, reward screen), prepares and joins the match, takes the framework's calls
// (push receiver, pause and resume, chat, error popups, a dropped connection) and takes the player
// back to the town on every way out (leave, host gone or absent, kicked, disconnected). The push
// receiver parses each push into its record and hands it to the manager; its error filter keeps
// the game's own refused requests from the popup. The local player's requests (hide, leave,
// attack, skill) each wait 5 s for the server's push that answers them.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "games/party/external_game_root.hpp"
#include "games/party/party_game_camera.hpp"
#include "games/party/party_game_hall_of_frame.hpp"
#include "games/party/party_game_lobby_panel.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"

namespace Lumaville {

class MTFGameRoot;
class PartyGamePopupPanel;

class MTFLobbyPanel final : public lv::engine::Cloneable<MTFLobbyPanel, PartyGameLobbyPanel> {
 public:
  // The lobby's alerts (on the panel's object, made at the first).
  lv::engine::Ref<PartyGamePopupPanel> popup;
  PartyGamePopupPanel& Popup();
  lv::engine::Ref<MTFGameRoot> root;
  bool isOpen = false;
  const PartyGameMatchData& GetMatchData() override;
  bool IsLocalIsHost() override;
  std::int32_t PlayerRequirmenetCount() override;
  std::int32_t MaxPlayerCount() override;
  std::string TicketId() override;
  bool IsElementAvaliable(const PartyGamePlayerLobbyInfo& element) override;
  void OnLeaveTrigger() override;
  void OnSettingTrigger() override {}
  void OnRequestStartGame() override;
  // Enough players present and all ready; otherwise the alert that says which, and false.
  bool CheckIsPlayable();
};

class MTFMessageReceiverServerPush final : public IExternalMessageReceiverServerPush {
 public:
  explicit MTFMessageReceiverServerPush(MTFGameRoot& root) : root_(root) {}
  void OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) override;
  bool IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) override;
  // The error's data parsed as the reply envelope: its "ok"; false (logged) for no envelope.
  static bool GetStatusResponse(const std::string& data);
  // The ready map and main states that waited for the join, once it has completed.
  void Flush();

 private:
  void Execute(std::int64_t opCode, const std::string& response);
  MTFGameRoot& root_;
  // The latest ready map, applied once the join has completed.
  std::optional<std::string> m_updateReadyResponseJsonBuffer;
  std::deque<std::string> stateWaiting_;
};

// What the local player asked of the server and waits for.
struct MTFPendingRequest {
  MTFGameOpCode code{};
  std::string what;
  float remaining = 0;
};

class MTFGameRoot final : public lv::engine::Cloneable<MTFGameRoot, ExternalGameRoot> {
 public:
  static constexpr std::string_view MTFGameId = "hideandseek";
  // The bush sets and the lobby area, the data asset the world reads too.
  static constexpr std::string_view kBushAsset = "Data/GameData/RuDiruDivove/Bushes";
  // A request's answer (the server's push) is awaited this long.
  static constexpr float kRequestWaitSec = 5.0f;

  MTFGameRoot() = default;
  MTFGameRoot(const MTFGameRoot& other);

  // The running root, or none.
  static MTFGameRoot* Current();
  // Whether a RuDiruDivove scene runs and its join has completed.
  static bool IsJoined();
  // "PartyGame/RuDiruDivove": the root with its manager, lobby and hall of fame.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  // The scene's objects in the current scene (what the scene builder makes); the root.
  static MTFGameRoot* BuildSceneObjects();

  lv::engine::Ref<MTFGameManager> gameManager;
  lv::engine::Ref<MTFLobbyPanel> lobby;
  lv::engine::Ref<PartyGameHallOfFrame> hallOfFrame;
  // The game's camera: it follows the local character; the town's chat over the game moves it to
  // its offset rig.
  lv::engine::Ref<PartyGameCameraControl> cameraController;
  lv::engine::Ref<PartyGameCameraVolumeController> cameraVolumeController;
  // The seekers' blindfold over the local character while the hiders hide.
  lv::engine::Ref<BlindfoldController> hiderBlindfoldController;
  // The blindfold on the local character and shown; its target cleared and hidden.
  void ShowBlindfold();
  void HideBlindfold();
  bool BlindfoldShown() const;
  MTFBushManager bushManager;
  MTFCharacterManager characterManager;
  MTFEnvironmentController environmentController;
  MTFSoundManager soundManager;
  // What the panels and the characters' controllers are told (empty until they are built).
  MTFGameHooks hooks;
  std::unique_ptr<MTFRewardPanel> rewardPanel;

  ExternalGameManager* GetExternalGameManager() override { return gameManager.Get(); }
  IExternalMessageReceiverServerPush* ExternalMessageServerPush() override;
  IExternalMessageReceiverServerResponse* ExternalMessageServerResponse() override { return nullptr; }

  lv::engine::Task<void> PrepareForJoin() override;
  lv::engine::Task<void> OnDisconnected() override;
  void OnShowGameErrorPopup() override;
  void OnPause() override;
  void OnResume() override;
  // The town's chat panel over the game: the camera to its offset rig, its pan reset, the overlay
  // camera sized again; once joined, the lobby's and the play panels' canvases off (and on again
  // when it closes).
  void OnOpenWorldChat() override;
  void OnCloseWorldChat() override;

  bool IsLocalPlayer(const std::string& id) const;
  std::map<std::string, std::string> GetPlayerPresence();
  bool IsHostAlive(const std::map<std::string, std::string>& presences);
  bool IsHost(const std::string& id);
  std::string UserName(const std::string& id);
  // Leaves the game for the own room, then `popup` (a text) when given.
  void BackToMainGame(std::optional<std::string> popup);
  void OnHostLeaveOrDisconnected();
  void GetKicked();
  void UpdatePauseDateTime();
  bool IsPause() const { return isPause_; }
  lv::core::LifetimeToken Alive() const { return AliveToken(); }

  // The local player's actions; each gives a line when it cannot be asked now.
  void Hide(std::optional<std::int32_t> bush);
  void Unhide();
  void Attack(std::optional<std::int32_t> bush);
  void UseSkill(const std::string& skillId, std::optional<std::int32_t> bush);
  // A client request of the game (no payload: the JSON null); through `sender` when one is set.
  void SendRequest(std::int64_t code, std::optional<std::string> payload);
  std::function<void(std::int64_t code, const std::string& payload)> sender;
  // The push that answers a pending request of the local player.
  void Answered(MTFGameOpCode code);
  bool HasPending() const { return pending_.has_value(); }
  void ResetActionLimit() { attackedThisSeek_ = false; }
  void SetSpirit(bool spirit) { spirit_ = spirit; }
  bool IsSpirit() const { return spirit_; }
  bool IsWorldChatOpen() const { return chatOpen_; }

  // What the player sees, as lines for the text client: the state line and the events.
  std::string Describe();
  void Log(std::string line);
  std::vector<std::string> TakeLines();
  void StartCountdownLine(std::string title) { phaseTitle_ = std::move(title); }
  void Leave();

 protected:
  ePartyGame PartyGameType() const override { return ePartyGame::hideandseek; }
  void Update() override;
  void OnDestroy() override;

 private:
  void Send(MTFGameOpCode code, std::optional<std::string> payload, std::string what);
  void SendPosition();
  bool MoveNear(std::int32_t bush);

  std::unique_ptr<MTFMessageReceiverServerPush> m_messageReceiverServerPush;
  std::optional<lv::DateTimeOffset> m_pauseDatetime;
  bool isPause_ = false;
  bool chatOpen_ = false;
  bool leaving_ = false;
  bool spirit_ = false;
  bool attackedThisSeek_ = false;
  std::optional<MTFPendingRequest> pending_;
  std::deque<std::string> lines_;
  std::string phaseTitle_;
};

}  // namespace Lumaville
