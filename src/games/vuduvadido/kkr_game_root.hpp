#pragma once
// KKRGameRoot: the root of the VuduvAdido match scene ("PartyGame/Ravov Udoru"): the frame's join,
// lobby, ready map and ways home (its base), the game manager that follows the round from the
// world's pushes and sends the local player's requests, the audio player of the game's music and
// sounds, and the effect manager of its pooled visual effects. The class-wide Root is the running game's root, or none.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "engine/scene_manager.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/vuduvadido/kkr_character_manager.hpp"
#include "games/vuduvadido/kkr_effects.hpp"
#include "games/vuduvadido/kkr_developer.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_ghost_view.hpp"
#include "games/vuduvadido/kkr_house_view.hpp"
#include "games/vuduvadido/kkr_hud.hpp"
#include "games/vuduvadido/kkr_magic_circle.hpp"
#include "games/vuduvadido/kkr_rooms.hpp"

namespace Lumaville {

class PlayerCharacter;

class KKRGameRoot : public lv::engine::Cloneable<KKRGameRoot, PartyGameLobbyRoot>, public ExternalCharacterModule {
 public:
  // The running VuduvAdido root, or none.
  static inline KKRGameRoot* Root = nullptr;
  // The scene's address and its builder: this root with the frame's lobby parts.
  static void RegisterScene(lv::engine::SceneManager& scenes);

  KKRGameManager GameManager;
  KKRAudioPlayer AudioPlayer;
  lv::engine::Ref<KKREffectManager> EffectManager;
  // The potions' effects on their user (templates of the scene).
  lv::engine::Ref<lv::engine::GameObject> hpPotionEffect;
  lv::engine::Ref<lv::engine::GameObject> moveSpeedPotionEffect;
  lv::engine::Ref<lv::engine::GameObject> seachSpeedPotionEffect;
  // The effect of a used potion at its user's character, 1.5 s; nothing for another item.
  void ApplyItemEffect(const std::string& itemId, const std::string& userId);
  // The house on screen: the scene's zones and the rooms a draw puts in them.
  lv::engine::Ref<KKRZoneManager> ZoneManager;
  lv::engine::Ref<VuduvAdidoRoomManager> RoomManager;
  // The casts at the house's magic circle (the circle itself is MagicCircle::Instance()).
  lv::engine::Ref<KKRMagicCircleManager> MagicCircleManager;
  // The match's HUD: the main panel, the option panel and the loading cover.
  lv::engine::Ref<VuduvAdidoUIManager> UIManager;
  // The players' characters (made when the root wakes, kept by the root).
  std::shared_ptr<KKRCharacterManager> CharacterManager;

  ExternalCharacterModule* GetExternalCharacterModule() override { return this; }
  ICharacterManager* GetCharacterManager() override { return CharacterManager.get(); }
  Character* GetMainCharacter() override;
  // The local character's own permission (none: no emotions).
  bool IsMainCharacterAbleEmotional() override;
  // The characters' module and the local player's character, then the frame's join.
  lv::engine::Task<void> PrepareForJoin() override;
  // How far a reader that waits for the game's lines in turn has read them.
  std::size_t awaitCursor = 0;

  // The world chat's window: the HUD out of its way while it is open.
  void OnOpenWorldChat() override;
  void OnCloseWorldChat() override;

  void OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) override;
  void OnServerResponse(std::int64_t opCode, const std::string& response) override;
  // The round's requests (633-641, 618, 642) show the network error popup only when the error's
  // envelope says it succeeded; an error whose payload is no envelope shows none (logged); every
  // other request (the lobby's 611, 612, 615, 617, the developer's) shows it.
  bool IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) override;

  // The host's start: the others told, the world asked after the countdown.
  void RequestStart() override;
  // Kicked by the host: the alert "Had_Kicked_By_Host", then home.
  void GetKicked();
  // The host edited the room: the local player withdraws its readiness (the host sends nothing) and
  // is told "Setting_Was_Edited".
  void OnMatchEdited();

  // The lines of the game not yet read by this reader (the index it passes on).
  std::vector<std::string> LinesFrom(std::size_t& next) const;
  // The ghosts' looks in the scene, one per body of the ghost manager.
  const KKRGhostLooks& GhostLooks() const { return ghostLooks_; }

  // A developer scene's aids: the cheat panel placed over the HUD and the key shortcuts read
  // each frame. Off unless a developer session turns them on.
  void EnableDeveloperTools();
  bool DeveloperTools() const { return static_cast<bool>(cheat); }
  lv::engine::Ref<KKRCheat> cheat;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The drawn house's furniture as scene objects the interaction system finds.
  void PlaceFurniture();
  // The developer reply's status of the round (901) as a line of the game's log.
  void ShowDebugMatchStatus(const boost::json::value& data, const std::string& response);
  // The drawn rooms in their zones, the local player in room "1"; the rooms gone in the lobby.
  void BuildRooms();
  // The HUD's panels bound: the interact button to the local character, the settings' saved edit.
  void PrepareHud();
  // The local character's controls on the main panel and the bag, the camera following it.
  void TakeLocalCharacter(PlayerCharacter& local);
  void ClearRooms();
  // A change of the game's state, by the world's push or the client's own return to the lobby: the
  // loops stop outside a round, the rooms go in the lobby.
  void FollowState();
  KKRGameManager::State followedState_ = KKRGameManager::kInit;
  // The game's camera on the local player's character, or on the player it watches while that
  // player's character is the match's (a character made anew takes the view back).
  void KeepCameraOnAPlayer();

  float secondTimer_ = 0;
  // The match's players seen so far (a new one cancels a running start).
  std::set<std::string> present_;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> furnitureObjects_;
  KKRGhostLooks ghostLooks_;
  kkr_view::KKRShadowLooks shadowLooks_;
  // The ghosts' effect templates by name, made on their first show.
  std::map<std::string, lv::engine::Ref<lv::engine::GameObject>> ghostEffectTemplates_;
};

}  // namespace Lumaville
