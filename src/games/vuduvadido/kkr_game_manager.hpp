#pragma once
// KKRGameManager: a VuduvAdido round as one client sees it: the game state from the state push,
// the drawn house, the players' runtime infos (place, hit points, down, hidden, escaped, gone), the
// shared bag, the generator, the flame towers, the magic ring and circle, the cipher, the escape
// countdown, the logs and the rewards; the local player's requests; and the game's log of lines,
// which the announcements and the HUD show. KKRInventory is the shared bag.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/stats.hpp"
#include "data/sfx_data.hpp"
#include "protocol/vuduvadido_records.hpp"
#include "games/vuduvadido/kkr_furniture_manager.hpp"
#include "games/vuduvadido/kkr_ghosts.hpp"
#include "games/vuduvadido/kkr_house.hpp"
#include "games/vuduvadido/kkr_item_drop.hpp"

namespace Lumaville {

class IKKRCharacterController;

enum class KKRItemType : std::int32_t { None = 0, Mystic = 1, Key = 2, Consumable = 3, CipherDigit = 4 };

// The shared bag in its slots: 10 mystic and 4 cipher slots, 4 key slots each fixed to its key
// ("item011"-"item014"), 3 consumable slots stacking their potion ("item015"-"item017"). An item
// goes to the first empty slot of its type that takes it; when none does it is not stored.
class KKRInventory {
 public:
  static constexpr std::size_t kMysticSlots = 10;
  static constexpr std::size_t kCipherSlots = 4;
  struct Slot {
    // When set, the only item the slot takes (the key slots; a potion slot's own potion).
    std::string fixedItemId;
    // The item held ("" for an empty slot) and how many (a potion's stack; 1 for the others).
    std::string itemId;
    std::int32_t count = 0;
  };

  KKRInventory();
  // "item001"-"item010" mystic, "item011"-"item014" keys, "item015"-"item017" consumables,
  // "item030"-"item039" cipher digits; None for any other text.
  static KKRItemType GetItemTypeById(std::string_view itemId);
  // The digit of a cipher item ("item030" is 0); none for another item.
  static std::optional<std::int32_t> DigitOf(std::string_view itemId);
  static std::string DigitItem(std::int32_t digit);

  // False (logged) for an id of no group, or when no slot of its type takes it.
  bool Add(const std::string& itemId);
  // One fewer, never below 0: a potion's stack shrinks, another item's slot empties (a use of an
  // item not held is logged and changes nothing).
  void Remove(const std::string& itemId);
  std::int32_t Count(std::string_view itemId) const;
  // Every key slot holds its key.
  bool HasAllKeys() const;
  // Every slot of that type holds an item.
  bool IsFull(KKRItemType type) const;
  const std::vector<Slot>& Slots(KKRItemType type) const;
  // The items held and their counts, by id.
  const std::map<std::string, std::int32_t, std::less<>>& Items() const { return items_; }
  // Every slot empty again, the potions' stacks at 0.
  void Clear();
  // "item011 x1, item030 x1" in id order; "(empty)" for none.
  std::string Describe() const;

 private:
  void Recount();
  std::map<KKRItemType, std::vector<Slot>> slots_;
  std::map<std::string, std::int32_t, std::less<>> items_;
};

enum class KKRPlayerState : std::int32_t { Alive = 0, Dead = 1, Escape = 2, Disconnected = 3 };

struct KKRPlayerRuntimeInfo {
  std::string userId;
  std::string name;
  KKRPlayerState state = KKRPlayerState::Alive;
  KKRPoint at;
  std::int32_t hp = 0;
  bool hidden = false;
  // The HUD's health of the player: hp over the master default.
  float health = 0;
};

class KKRGameManager {
 public:
  using State = std::int32_t;
  // The game's states as the state push numbers them.
  static constexpr State kInit = 1;
  static constexpr State kLobby = 2;
  static constexpr State kPlaying = 3;
  static constexpr State kVictory = 4;
  static constexpr State kLose = 5;
  static constexpr float kSearchReach = 2.0f;
  static constexpr std::int32_t kEscapeSeconds = 60;

  // Where the requests go: the code and its JSON payload (none: the literal null).
  using Sender = std::function<void(std::int64_t code, std::optional<std::string> payload)>;
  void SetSender(Sender sender) { sender_ = std::move(sender); }
  // The local player's id and the names of the match's players by id.
  void SetLocalPlayer(std::string userId) { localId_ = std::move(userId); }
  void SetPlayerName(const std::string& userId, const std::string& name);

  // Peer messages of the game (state Game, code 100-110) to every other client.
  using PeerSender = std::function<void(std::int64_t code, std::optional<std::string> payload)>;
  void SetPeerSender(PeerSender sender) { peerSender_ = std::move(sender); }
  void SendPeer(std::int64_t code, std::optional<std::string> payload);
  void SendRequest(std::int64_t code, std::optional<std::string> payload) { Send(code, std::move(payload)); }
  const std::string& LocalId() const { return localId_; }
  std::string NameOfPlayer(const std::string& userId) const { return NameOf(userId); }

  // The players' characters by user id; the world's pushes reach them through it.
  void RegisterCharacter(const std::string& userId, IKKRCharacterController* character);
  void UnregisterCharacter(const std::string& userId, const IKKRCharacterController* character);
  IKKRCharacterController* CharacterOf(const std::string& userId) const;
  // The runtime status a character sets; a gone player stays gone.
  void MarkDead(const std::string& userId);
  void MarkAlive(const std::string& userId);
  void MarkEscape(const std::string& userId);
  // The HUD's health of a player.
  void SetHealthPlayer(const std::string& userId, float health);
  // Where another client says its down player lies (kept until the revive); an unknown player
  // changes nothing.
  void NoteDownPlace(const std::string& userId, KKRPoint at);
  std::optional<KKRPoint> DownPlaceOf(const std::string& userId) const;

  // What the round sounds like, told to the scene's audio player: a one-shot (heard only in
  // `roomId` when one is given), a loop started or stopped, every loop stopped, a state's music.
  enum class SoundCue : std::int32_t { Once, Loop, StopLoop, StopAll, LobbyMusic, PlayingMusic };
  using SoundHook = std::function<void(SoundCue cue, SfxEnum sfx, const std::string& roomId)>;
  void SetSoundHook(SoundHook hook) { soundHook_ = std::move(hook); }
  // The party camera's shake (the boss's room-wide blow), told to the scene.
  using ShakeHook = std::function<void(float intensity, float smoothTime)>;
  void SetShakeHook(ShakeHook hook) { shakeHook_ = std::move(hook); }
  // The generator's working look (lamps and hum) apart from whether it runs: the nightmare darkens
  // it while the world still counts it running. Told to the scene when it changes.
  using GeneratorLookHook = std::function<void(bool working)>;
  void SetGeneratorLookHook(GeneratorLookHook hook) { generatorLookHook_ = std::move(hook); }
  void SetGeneratorWorking(bool working);
  bool GeneratorWorking() const { return generatorWorking_; }
  // A ghost's effect template shown by the scene at a place after a delay; a player's avatar as the
  // scene's character wears it (none without one), which a disguise takes, and the popularity icon
  // over that character's name (empty for none).
  using GhostEffectHook = std::function<void(const std::string& effect, KKRPoint at, std::int32_t delayMs)>;
  void SetGhostEffectHook(GhostEffectHook hook) { ghostEffectHook_ = std::move(hook); }
  using AvatarHook = std::function<std::shared_ptr<const AvatarData>(const std::string& userId)>;
  void SetAvatarHook(AvatarHook hook) { avatarHook_ = std::move(hook); }
  using PopIconHook = std::function<std::string(const std::string& userId)>;
  void SetPopIconHook(PopIconHook hook) { popIconHook_ = std::move(hook); }
  // The look of a player without a character in the scene, from his account on the world, told to
  // `done` once it is in (none when it cannot be had); without the hook there is none.
  using FetchLookHook = std::function<void(const std::string& userId, std::function<void(std::optional<KKRDisguiseLook>)> done)>;
  void SetFetchLookHook(FetchLookHook hook) { fetchLookHook_ = std::move(hook); }
  // The local player changed rooms: the knocking and the frozen aura follow.
  void OnLocalRoomChanged();
  // A used item's effect on its user (the potions'), shown by the scene.
  using ItemEffectHook = std::function<void(const std::string& itemId, const std::string& userId)>;
  void SetItemEffectHook(ItemEffectHook hook) { itemEffectHook_ = std::move(hook); }
  // The scene's magic circle shown (the world enabled it) or hidden (the boss sent to hell), and a
  // player's cast at it (the caster's pose and the cast's effect).
  using CircleHook = std::function<void(bool active)>;
  void SetCircleHook(CircleHook hook) { circleHook_ = std::move(hook); }
  using CastHook = std::function<void(const std::string& casterId)>;
  void SetCastHook(CastHook hook) { castHook_ = std::move(hook); }
  // A one-shot of the local player's own doing (the bag's use).
  void PlaySound(SfxEnum sfx) const { Sound(SoundCue::Once, sfx); }
  // A loop of the local player's own doing (a search, a repair) started or stopped.
  void LoopSound(SfxEnum sfx, bool on) const { Sound(on ? SoundCue::Loop : SoundCue::StopLoop, sfx); }
  // Spectating. The view hook moves the scene's view: the camera onto that player's character and
  // the preview of its room (the local player's id, an empty room: the preview hidden).
  using ViewHook = std::function<void(const std::string& userId, const std::string& previewRoomId)>;
  void SetViewHook(ViewHook hook) { viewHook_ = std::move(hook); }
  // Another player, when his character is here and has not escaped: the view follows him, his room
  // previewed, the cool filter for the players of that room. False when nothing changed.
  bool SwitchToFocusOtherView(const std::string& userId);
  // Back to the local player, unless he escaped: no preview, the cool filter for his own room.
  bool SwitchToFocusLocalView();
  // The first other player neither down nor escaped (in the characters' order), watched; without
  // one nothing changes.
  void SpectorOtherPlayerInRoom();
  // The player the view follows: the local player's id unless another is watched.
  const std::string& FocusedUserId() const { return focusedUserId_.empty() ? localId_ : focusedUserId_; }

  // The world refused one of the local player's requests: the sound it started stops.
  void OnRequestRefused(std::int64_t code);

  // The house's furniture in the scene and the piece each player last worked at.
  KKRFurnitureManager FurnitureManager;
  // The client's own drop table (never drawn from: the world decides the finds).
  KKRItemDropManager ItemDropManager;
  // The players' stats of the master data and the match's difficulty (1 Normal).
  Stats DefaultPlayerStats;
  std::int32_t difficulty = 1;

  // An announcement line: the display name before the text of its key (formatted: the name in it).
  // With an item, its icon after the line.
  void ShowAnnouncement(const std::string& userName, const std::string& messageId, bool isUseFormat,
                        const std::string& itemId = std::string());
  // A quick-chat phrase of that player: the name before the phrase of the wheel's table.
  void ShowQuickChat(const std::string& userName, const std::string& messageId);
  // A line of the on-screen log: a line of the game too, shown `lifeTime` seconds, pinned first
  // when `first` (the escape countdown).
  struct Announcement {
    std::string text;
    float lifeTime = 3;
    bool first = false;
  };
  void Announce(std::string text, float lifeTime = 3, bool first = false);
  const std::vector<Announcement>& Announcements() const { return announcements_; }
  // Another client's finished search marks the furniture here too.
  void ActiveSearchMark(const std::string& furnitureId);
  // The door-lock countdown another client started (the escape's 60 s).
  void StartCountdownDoorLock();
  // The lobby's start countdown. The host tells the others (lobby peer 99) and asks the world to
  // start (617) when its 5 s end; the others wait 10 s under the loading cover. A player joining
  // meanwhile cancels it ("OtherPlayerJoin").
  static constexpr float kHostStartSeconds = 5;
  static constexpr float kOthersStartSeconds = 10;
  using LobbyPeerSender = std::function<void(std::int64_t code)>;
  void SetLobbyPeerSender(LobbyPeerSender sender) { lobbyPeerSender_ = std::move(sender); }
  void SendClientStartingGameMessage();
  // The host's client began the start countdown.
  void OnReceiveGameStarting();
  void CancelStartGame();
  // A player joined the match: a running start is cancelled.
  void OnPlayerJoined();
  // The countdown's frame; the host's end sends 617.
  void UpdateStartCountdown(float deltaTime);
  bool StartingCountdown() const { return startLeft_.has_value(); }
  // The loading cover while a start is under way (until the map is drawn or the start cancelled).
  bool LoadingCover() const { return loadingCover_; }
  void HideLoadingCover() { loadingCover_ = false; }
  // The cipher panel as the machine opens it; closed on going down.
  void OpenCipherPanel() { cipherPanelOpen_ = true; }
  void CloseCipherPanel() { cipherPanelOpen_ = false; }
  bool CipherPanelOpen() const { return cipherPanelOpen_; }
  // How many codes the world refused so far (the panel's wrong-code alert follows it).
  std::int32_t DecipherFailures() const { return decipherFailures_; }

  // The state machine: a state number without a state (0, 6 or any other) is logged and changes
  // nothing; Victory and Lose lock it, so the world's state pushes are ignored until the client
  // returns to the lobby by itself: 2 s after a defeat, at the end of the reward screen's countdown
  // after a victory (ExecuteContiuseState).
  static constexpr float kLoseWaitSeconds = 2;
  void ChangeState(State state);
  bool StateLocked() const { return stateLocked_; }
  void ExecuteContiuseState(State gameState);
  // The defeat's wait for the lobby, advanced by the frame.
  void UpdateStates(float deltaTime);

  // A push of the round (wire type 5) and the answer to a decipher (642).
  void OnServerPush(std::int64_t code, const std::string& payload);
  void OnDecipherResponse(const std::string& data);
  // A player left the match: gone, which down, alive and escaped never overwrite.
  void OnPlayerLeft(const std::string& userId);
  // The escape countdown's second: the pinned line, once a second while it runs.
  void OnSecond();

  // Clears the round: house, bag, players, furniture, logs and rewards. Counted.
  void ClearGameInfo();
  int ClearCount() const { return clearCount_; }

  State CurrentState() const { return state_; }
  const KKRHouse& House() const { return house_; }
  // The room ids of the round's draw, zone by zone (empty before the map push).
  const std::vector<std::int32_t>& Draw() const { return draw_; }
  KKRHouse& House() { return house_; }
  const KKRInventory& Bag() const { return bag_; }
  const KKRGhostManager& GhostManager() const { return ghosts_; }
  KKRGhostManager& GhostManagerForCharacters() { return ghosts_; }
  // The ghosts' frame: their bodies ease and settle, their timed spells run out.
  void UpdateGhosts(float deltaTime);
  bool LightOn() const { return lightOn_; }
  bool RingEnabled() const { return ringEnabled_; }
  bool Solved() const { return solved_; }
  // The round's finds of an item in a furniture, in order (the HUD's item popups follow them).
  struct FoundItem {
    std::string itemId;
    std::string decorateId;
    KKRPoint at;
  };
  const std::vector<FoundItem>& Finds() const { return finds_; }
  // How many casts of the magic circle the round saw (the mystic items rest after each).
  std::int32_t CircleCasts() const { return circleCasts_; }
  const std::vector<std::string>& TotemItems() const { return totems_; }
  const std::string& RelicItem() const { return relic_; }
  const std::map<std::string, KKRPlayerRuntimeInfo>& Players() const { return players_; }
  const KKRPlayerRuntimeInfo* LocalPlayer() const;
  const KKRRoom* LocalRoom() const;
  // Health as the HUD shows it: hp over the master default, 0 when the default is not above 0.
  static float Health(std::int32_t hp, float defaultHp);
  const std::optional<EndGameInfoMessage>& Logs() const { return logs_; }
  const std::optional<KKRPlayerReward>& LocalReward() const { return localReward_; }
  // Every player's rewards of the last 680, and how many results (677) and rewards (680) came.
  const std::optional<EndGameRewardMessage>& Rewards() const { return rewards_; }
  std::int32_t EndGameSerial() const { return endGameSerial_; }
  std::int32_t RewardSerial() const { return rewardSerial_; }
  // The local player's currency won: 0 without a reward.
  std::int64_t LocalCurrency() const { return localReward_ ? localReward_->currency01 : 0; }
  std::optional<std::int32_t> EscapeSecondsLeft() const { return escapeLeft_; }

  // The local player's timed statuses by buff id, as its buffs tell them: the seconds left and
  // the whole (an ended one at 0 until the HUD has hidden its box).
  struct Status {
    float left = 0;
    float total = 0;
  };
  static constexpr float kPotionSeconds = 20;
  const std::map<std::string, Status>& LocalStatuses() const { return statuses_; }
  // A buff of the local player tells its time (0 or less: ended).
  void SetLocalStatus(const std::string& id, float left, float total);
  // The HUD has shown this frame's statuses: the ended ones go.
  void DropEndedStatuses();
  // The blind overlay of the local player's blinding.
  void SetLocalBlind(bool value) { localBlind_ = value; }
  bool LocalBlind() const { return localBlind_; }

  // ---- the players' buffs (the ghosts' effects and the potions)
  // The buffs of a player's character; none without one.
  KKRBuffController* BuffsOf(const std::string& userId) const;
  // A ghost's touch, aura or skill on the record's target; a player without a character gets
  // nothing (logged).
  void AddNegativeBuff(const GhostActiveSkillMessage& data, KKRBuffType type);
  void ClearBuff(const std::string& userId, const std::string& buffId);
  // A drunk potion on its user: "item016" speeds any player up, "item017" shortens the local
  // player's searches; any other item has no buff.
  void ApplyBuff(const std::string& itemId, const std::string& playerId);

  // The game's lines, oldest first.
  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(std::string line);

  // ---- the local player's requests (each a pose and a request; the push brings the outcome)
  // Moves the player to the room's middle (by id or name); false when there is no such room.
  bool WalkToRoom(std::string_view room);
  // Moves the player beside the furniture; false when there is none of that id.
  bool WalkToFurniture(std::string_view furnitureId);
  // Moves the player there; into another room, the room manager and the other clients follow as
  // for a door. False while the player is not alive.
  bool WalkTo(KKRPoint at);
  void Search(const std::string& furnitureId);
  void Repair();
  void Hide(const std::string& jarId);
  void Torch(const std::string& towerId, const std::string& itemId);
  // An item cast at the magic circle: the piece of relationship unless another is named.
  void CastCircle(const std::string& itemId = std::string());
  void UseItem(const std::string& itemId);
  void Revive(const std::string& userId);
  // The four digits in slot order; false (no request) when a digit repeats or one is not 0..9.
  bool Decipher(const std::vector<std::int32_t>& digits);
  void Escape();
  void PickReward(std::int32_t card);

  // ---- developer requests (the world honours them for developer accounts only)
  void GetKeyItem();
  void GetHolyItem();
  // The generator to the opposite of its state here.
  void ActivateLight();
  void GetMythicItem();
  void GetCipherItem();
  void SendDebugMatchMessage();
  // While playing, the first key pressed this frame of Q (light), E (mystic item), F (keys),
  // R (holy item), T (cipher digits) sends its request.
  void ChestInputDetection();

 private:
  void Send(std::int64_t code, std::optional<std::string> payload);
  void Sound(SoundCue cue, SfxEnum sfx = SfxEnum::confirm, const std::string& roomId = std::string()) const;
  // An announcement on the screen's log only (the game's line of the change says it already).
  void OnScreen(const std::string& userName, const std::string& messageId, bool isUseFormat, const std::string& itemId);
  KKRPlayerRuntimeInfo* Player(const std::string& userId);
  std::string NameOf(const std::string& userId) const;
  // The round's pushes, one handler a code (PushHandlers); OnServerPush logs a code without one.
  using PushHandler = void (KKRGameManager::*)(std::int64_t code, const std::string& payload);
  static const std::map<std::int64_t, PushHandler>& PushHandlers();
  void OnState(std::int64_t code, const std::string& payload);
  void OnGenerateMap(std::int64_t code, const std::string& payload);
  void OnTutorialInfo(std::int64_t code, const std::string& payload);
  void OnPlayerSpawn(std::int64_t code, const std::string& payload);
  void OnGetItem(std::int64_t code, const std::string& payload);
  void OnSetLight(std::int64_t code, const std::string& payload);
  void OnHideInJar(std::int64_t code, const std::string& payload);
  void OnPutMythicToTorch(std::int64_t code, const std::string& payload);
  void OnEnableMagicRing(std::int64_t code, const std::string& payload);
  void OnCreateMythicCircle(std::int64_t code, const std::string& payload);
  void OnStartUseItem(std::int64_t code, const std::string& payload);
  void OnUpdatePlayerHp(std::int64_t code, const std::string& payload);
  void OnResurrected(std::int64_t code, const std::string& payload);
  void OnDecipher(std::int64_t code, const std::string& payload);
  void OnInteractExitDoor(std::int64_t code, const std::string& payload);
  void OnEndGame(std::int64_t code, const std::string& payload);
  void OnEndGameReward(std::int64_t code, const std::string& payload);
  // PlayerMoved and UpdatePlayerPosition.
  void OnPlayerMoved(std::int64_t code, const std::string& payload);
  // GhostBossSpawned and GhostBabySpawned.
  void OnGhostSpawned(std::int64_t code, const std::string& payload);
  void OnUnspawnGhostBoss(std::int64_t code, const std::string& payload);
  void OnDespawnGhostBaby(std::int64_t code, const std::string& payload);
  void OnGhostMoved(std::int64_t code, const std::string& payload);
  void OnGhostBeginAttack(std::int64_t code, const std::string& payload);
  void OnGhostBossActiveSkill(std::int64_t code, const std::string& payload);
  void OnDarkSideGirlShadows(std::int64_t code, const std::string& payload);
  // LoliTaneeSwap and LoliTaneeBeginSwap.
  void OnGhostSwap(std::int64_t code, const std::string& payload);
  void ApplyToCharacter(const std::string& userId, const std::function<void(IKKRCharacterController&)>& apply);
  // What the ghost manager reaches of the round, bound once.
  void BindGhosts();
  bool ghostsBound_ = false;

  Sender sender_;
  PeerSender peerSender_;
  SoundHook soundHook_;
  ShakeHook shakeHook_;
  GhostEffectHook ghostEffectHook_;
  AvatarHook avatarHook_;
  PopIconHook popIconHook_;
  FetchLookHook fetchLookHook_;
  GeneratorLookHook generatorLookHook_;
  bool generatorWorking_ = false;
  ItemEffectHook itemEffectHook_;
  CircleHook circleHook_;
  CastHook castHook_;
  ViewHook viewHook_;
  std::string focusedUserId_;
  std::map<std::string, IKKRCharacterController*> characters_;
  LobbyPeerSender lobbyPeerSender_;
  std::optional<float> startLeft_;
  bool startIsHost_ = false;
  std::int32_t startSecondShown_ = -1;
  bool loadingCover_ = false;
  bool cipherPanelOpen_ = false;
  std::int32_t decipherFailures_ = 0;
  std::string localId_;
  std::map<std::string, std::string> names_;
  State state_ = kInit;
  bool stateLocked_ = false;
  std::optional<float> loseWaitLeft_;
  KKRHouse house_;
  std::vector<std::int32_t> draw_;
  KKRInventory bag_;
  KKRGhostManager ghosts_;
  std::map<std::string, KKRPlayerRuntimeInfo> players_;
  std::map<std::string, KKRPoint> downPlaces_;
  bool lightOn_ = false;
  bool ringEnabled_ = false;
  bool circleMade_ = false;
  std::int32_t circleCasts_ = 0;
  std::vector<FoundItem> finds_;
  std::int64_t keysActedFrame_ = -1;
  bool solved_ = false;
  std::vector<std::string> totems_;
  std::string relic_;
  std::optional<std::int32_t> escapeLeft_;
  std::optional<EndGameInfoMessage> logs_;
  std::optional<KKRPlayerReward> localReward_;
  std::optional<EndGameRewardMessage> rewards_;
  std::int32_t endGameSerial_ = 0;
  std::int32_t rewardSerial_ = 0;
  std::vector<std::string> lines_;
  std::map<std::string, Status> statuses_;
  bool localBlind_ = false;
  std::vector<Announcement> announcements_;
  int clearCount_ = 0;
};

}  // namespace Lumaville
