#pragma once
// Spyfall's panels over the frame's three. The lobby panel: the ready and unready buttons (one
// shown, as the local player's readiness is), the quit button and the start button that the
// refresh always hides; clicking ready or unready flips the readiness and tells the manager; the
// quit is logged as a player leaving Spyfall before the frame's quit runs. The main panel, open
// from the lobby to the end of a game: the phase's title, the countdown, the eight player cards
// (each with its own colour, which is its player's colour for the whole game), the keyword panel,
// the hint panel (a field with a counter of the UTF-16 units left of 40, and its send button) and
// the spy's answer panel (one choice per word, built one a frame). The result panel: the winners'
// banner, both words and one card per player under his team. Every panel is built on the
// widgets kit; the manager fills them and the buttons act through the actions it sets.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"

#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

class LoadAction;
class GeneralChatPanel;
struct UIAlertPopupData;
class SpyfallMainPanel;
class SpyfallSpyAnswerPanel;

// A view's own load of its avatar icon; a copy (a pooled card) starts with none.
class SpyfallAvatarLoad {
 public:
  SpyfallAvatarLoad();
  SpyfallAvatarLoad(const SpyfallAvatarLoad&);
  SpyfallAvatarLoad& operator=(const SpyfallAvatarLoad&);
  ~SpyfallAvatarLoad();
  LoadAction* get() const { return action_.get(); }
  explicit operator bool() const { return action_ != nullptr; }
  LoadAction* operator->() const { return action_.get(); }
  // A load action whose cancel runs onCancel (none: nothing more).
  void Create(std::function<void()> onCancel = nullptr);
  // The current load stopped (also one still fetching the avatar) and its icon given back.
  void Cancel();
  void Dispose();
  // Counts the set-ups and cancels: a load started before the last one takes no icon.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::unique_ptr<LoadAction> action_;
  std::uint64_t generation_ = 0;
};

// The avatar icon load that the Spyfall cards and panels share: the player's avatar data fetched
// by user id; without any the view keeps its placeholder. Otherwise a new run of the view's load
// action borrows the still icon from the avatar skin loader, registers its return with the load
// action, puts it into the image in opaque white
// and then runs lastStep. Every view's load observes its cancellation: a card cleared, disabled or
// set up again meanwhile takes no icon. The load action is created (no cancel callback) when missing.
lv::engine::Task<void> LoadSpyfallAvatarIcon(lv::engine::Ref<lv::engine::Component> owner, SpyfallAvatarLoad* load,
                                             std::string userId, lv::engine::Ref<lv::engine::ui::RawImage> image,
                                             std::function<void()> lastStep);

class SpyfallLobbyPanel final : public lv::engine::Cloneable<SpyfallLobbyPanel, BoardGameLobbyPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> inviteTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> readyTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> unreadyTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> quitTextLabel;
  lv::engine::Ref<lv::engine::ui::Button> inviteButton;
  lv::engine::Ref<lv::engine::ui::Button> startButton;
  lv::engine::Ref<lv::engine::ui::Button> readyButton;
  lv::engine::Ref<lv::engine::ui::Button> unreadyButton;
  // The game's logo, shown while the lobby is closed.
  lv::engine::Ref<ExternalPanel> logo;
  // Who hears a click's change, and the readiness the panel shows.
  std::function<void(bool)> OnReadyChanged;
  bool isReady = false;

  void Initialize() { AddListener(); }
  // Binds the buttons (the earlier listeners of invite, ready and unready removed).
  void AddListener();
  void Open() override;
  void Close() override;
  // One of ready and unready shows, as isReady is; the start button never does.
  void RefleshDisplay();
  void SetReadyDispaly(bool ready);
  // Ready or unready clicked.
  void OnReady();
  void RequestQuit() override;
  void OnInvite() {}
  // The start button: a text-mode game that can start starts.
  void OnStart();
  static SpyfallMainPanel* MainPanel();

  // The panel with its buttons and labels under the parent, closed.
  static SpyfallLobbyPanel* Build(lv::engine::Transform* parent);

 protected:
  void Start() override;
};

// The remaining time of a countdown: the number with no decimals and the symbol, none at 0.
class SpyfallCountdownPanel final : public lv::engine::Cloneable<SpyfallCountdownPanel, ExternalPanel> {
 public:
  std::string symbol = "s.";
  lv::engine::Ref<lv::engine::GameObject> icon;
  lv::engine::Ref<lv::engine::ui::Text> textDuration;
  void UpdateDuration(float duration);
  void ActiveDuration(bool active);
  // The text a duration shows ("" at 0 or less).
  static std::string DurationText(float duration, const std::string& symbol);
};

// One player's card.
class SpyfallPlayerSlot final : public lv::engine::Cloneable<SpyfallPlayerSlot> {
 public:
  lv::engine::Color colorReadyStatus{0.2f, 0.8f, 0.3f, 1};
  lv::engine::Color colorUnreadyStatus{0.6f, 0.6f, 0.6f, 1};
  lv::engine::Ref<lv::engine::GameObject> lobbyElement;
  lv::engine::Ref<lv::engine::GameObject> voteElement;
  lv::engine::Ref<lv::engine::GameObject> voteCountElement;
  lv::engine::Ref<lv::engine::GameObject> hintElement;
  lv::engine::Ref<lv::engine::GameObject> onGetVotedElement;
  lv::engine::Ref<lv::engine::GameObject> onSendedElement;
  lv::engine::Ref<lv::engine::GameObject> playerProfile;
  lv::engine::Ref<lv::engine::ui::Image> imageOwner;
  lv::engine::Ref<lv::engine::ui::Image> imageOutcast;
  lv::engine::Ref<lv::engine::ui::Image> imageColorPlayer;
  lv::engine::Ref<lv::engine::ui::Button> buttonVote;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Text> textReady;
  lv::engine::Ref<lv::engine::ui::Text> textHint;
  lv::engine::Ref<lv::engine::ui::Text> voteLabel;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  lv::engine::Ref<lv::engine::GameObject> voteContainer;
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> voteDisplays;
  std::optional<SpyfallPlayerInfo> playerInfo;
  std::function<void(const std::string&)> onVoted;
  SpyfallAvatarLoad loadAction;
  bool isInited = false;

  lv::engine::Color PlayerColor() const;
  bool IsOwnSlot() const;
  void SetInfo(const SpyfallPlayerInfo& receivePlayerInfo, std::function<void(const std::string&)> voted);
  void SetDefault();
  void SetDefaultElement();
  void EnabledLobbyMode();
  void EnabledGameMode();
  void EnabledVoteMode();
  void DisabledVoteMode();
  void EnabledVoteCount();
  void DisabledVoteCount();
  void SetReadyDisplay(bool isReady);
  void ShowHintDisplay(const std::string& hintText);
  void HideHintDispaly();
  void ShowSentHint();
  void HideSentHint();
  void ShowTakeVoted();
  void EnabledOutcast();
  // A vote mark in the voter's colour.
  void IncreaseVoteCount(lv::engine::Color voterColor);
  void ClearVoteCount();
  std::int32_t GetVoteCount() const { return static_cast<std::int32_t>(voteDisplays.size()); }
  // The card's player's avatar icon (nothing without a player).
  lv::engine::Task<void> LoadAvatarDisplay();

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// The row of eight cards and which player each shows.
class SpyfallPlayerPanel final : public lv::engine::Cloneable<SpyfallPlayerPanel> {
 public:
  static constexpr std::int32_t kCards = 8;
  std::vector<lv::engine::Ref<SpyfallPlayerSlot>> playerSlot;
  std::map<std::string, lv::engine::Ref<SpyfallPlayerSlot>> initedPlayerSlot;

  void EnableLobbyMode();
  void AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, std::function<void(const std::string&)> onVoted);
  SpyfallPlayerSlot* GetPlayerSlot(const std::string& playerId);
  // The colour of the player's card (white for a player without one).
  lv::engine::Color GetPlayerColor(const std::string& playerId);
  void SetReadyStatus(const std::string& playerId, bool isReady);
  void ShowHint(const std::string& playerId, const std::string& hint);
  void HideAllHint();
  void ClearAllPlayersVoteCount();
  void IncreaseVoteCount(const std::string& playerId, lv::engine::Color playerColor);
  void EnabledPlayerWasOutcast(const std::string& playerId);
  void EnableGameplayMode();
  void EnabledVoteState();
  void DisabledVoteState();
  void EnabledVoteResultState();
  void DisabledVoteResultState();
  std::int32_t GetHigherVoteCount() const;
  void HideAllSentHintMark();
};

class SpyfallKeywordPanel final : public lv::engine::Cloneable<SpyfallKeywordPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> keywordText;
  void SetKeywordDisplay(const std::string& keyword);
  void Open() override;
};

// The reminder from the end of the keyword phase to the next lobby: the word's category and the
// local player's word.
class SpyfallMissionPanel final : public lv::engine::Cloneable<SpyfallMissionPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textCategory;
  lv::engine::Ref<lv::engine::ui::Text> textKey;
  void SetInfo(const std::string& category, const std::string& key);
  void Open() override;
};

// One hint of the history: the player's colour, name and hint.
class SpyfallHintBox final : public lv::engine::Cloneable<SpyfallHintBox> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> colorImage;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> hintText;
  void SetInfo(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor);
  // Points the parts at the entry's own children ("Color", "Name", "Hint"): a copy taken from the
  // pool starts with its template's.
  void BindParts();
};

// Every hint of the game, one entry a player and round, the rounds apart by a line. Entries and
// lines come from the pools named after their templates and go back when the history is cleared.
class SpyfallHistoryPanel final : public lv::engine::Cloneable<SpyfallHistoryPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::GameObject> container;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<SpyfallHintBox> spyfallHintBoxTemplate;
  lv::engine::Ref<lv::engine::GameObject> roundLineTemplate;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  std::vector<lv::engine::Ref<SpyfallHintBox>> hintLogsBoxs;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> roundLines;
  std::vector<std::string> hintedUserInRound;

  void Initialize();
  void AddListener();
  // One entry for the player this round (a second is not added).
  void CreateHintLogs(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor);
  // The line before a round's entries (none before the first).
  void AddLine();
  void ClearHintLogs();
  void ClearHintedInRoundId() { hintedUserInRound.clear(); }
};

// The player the vote put ahead of every other: name, colour and role.
class SpyfallShowRolePanel final : public lv::engine::Cloneable<SpyfallShowRolePanel, ExternalPanel> {
 public:
  SpyfallPlayerInfo playerInfo;
  lv::engine::Color villageColorText{0.2f, 0.6f, 0.25f, 1};
  lv::engine::Color spyColorText{0.85f, 0.2f, 0.2f, 1};
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> textRole;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imagePlayerColor;
  lv::engine::Ref<lv::engine::GameObject> content;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatarUi;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  SpyfallAvatarLoad loadAction;
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor);
  void NoOneOutcast();
  void Open() override;
  // The icon goes back when the panel closes.
  void Close() override;
  lv::engine::Task<void> LoadAvatar();

 protected:
  void OnDestroy() override;
};

// One player of a tie: name and colour.
class SpyfallVoteDrawSlot final : public lv::engine::Cloneable<SpyfallVoteDrawSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor);

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// The players who share the highest vote count when nobody leads (cards from the pool).
class SpyfallVoteDrawPanel final : public lv::engine::Cloneable<SpyfallVoteDrawPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::GameObject> slotContainer;
  lv::engine::Ref<SpyfallVoteDrawSlot> slotTemplate;
  lv::engine::Ref<lv::engine::GameObject> thumbnail;
  std::vector<lv::engine::Ref<SpyfallVoteDrawSlot>> createdSlots;
  void Open() override;
  void Close() override;
  void ClearAllSlot();
  void AddDrawSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor);
  void ShowThumbnail();
  void HideThumbnail();
};

// One player of the outcast result: "???" on a plain frame until revealed.
class SpyfallOutcastPlayerSlot final : public lv::engine::Cloneable<SpyfallOutcastPlayerSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::GameObject> hideMask;
  lv::engine::Ref<lv::engine::GameObject> outcastMask;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  lv::engine::Color defaultColor{0.55f, 0.55f, 0.55f, 1};
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  bool revealed = false;
  void SetInfo(const SpyfallPlayerInfo& shown);
  // The picture loads; whatever comes of it, the name, the colour and the outcast mark show.
  lv::engine::Task<void> RevealOutcast(lv::engine::Color playerColor);

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// Both teams' words and every player as a covered card in the column of his team; the outcasts are
// revealed one by one.
class SpyfallOutcastResultPanel final : public lv::engine::Cloneable<SpyfallOutcastResultPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> vilagerTeamLabel;
  lv::engine::Ref<lv::engine::ui::Text> SpyTeamLabel;
  lv::engine::Ref<lv::engine::ui::Text> textVillangerWord;
  lv::engine::Ref<lv::engine::ui::Text> textSpyWord;
  lv::engine::Ref<lv::engine::GameObject> villangerContainer;
  lv::engine::Ref<lv::engine::GameObject> spyContainer;
  lv::engine::Ref<SpyfallOutcastPlayerSlot> outcastPlayerSlotTemplate;
  std::map<std::string, lv::engine::Ref<SpyfallOutcastPlayerSlot>> createdSlots;
  void Open() override;
  void SetkeywordDispaly(const std::string& villangerWord, const std::string& spyWord);
  void ClearAllPlayerSlot();
  void AddPlayerSlot(const SpyfallPlayerInfo& playerInfo);
  void RevealOutcastedPlayer(const std::string& playerId, lv::engine::Color playerColor);
  void RemovePlayerSlot(const std::string& playerId);
  SpyfallOutcastPlayerSlot* GetPlayerSlot(const std::string& playerId);
};

// The typed hint: the counter shows the UTF-16 units left of CharMax.
class SpyfallHintPanel final : public lv::engine::Cloneable<SpyfallHintPanel, ExternalPanel> {
 public:
  // CHAR_MAX of the game (that name is the standard library's macro).
  static constexpr std::int32_t CharMax = 40;
  lv::engine::Ref<lv::engine::ui::Text> titleTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> keywordText;
  lv::engine::Ref<lv::engine::ui::Text> countText;
  lv::engine::Ref<lv::engine::ui::InputField> inputField;
  lv::engine::Ref<lv::engine::ui::Button> ButtonSentHint;
  bool isHintSent = false;
  // Set by the manager: the hint to send, censored unless empty.
  std::function<void(const std::string&)> onSendHint;

  void Open() override;
  void AddListener();
  void ClearText();
  void SetRoleKeywordDisplay(const std::string& keyword);
  void OnValueChange(const std::string& word);
  void SendHint();
  // "{0}/{1}" with the units left and CharMax.
  static std::string CounterText(const std::string& typed);
};

// The voice hint: who speaks now. On the speaker's device the own word, the microphone and the
// finish button; on the others the speaker's picture (loaded while the panel shows). Both tinted
// with the speaker's card colour.
class SpyfallHintVoicePanel final : public lv::engine::Cloneable<SpyfallHintVoicePanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> keywordText;
  lv::engine::Ref<lv::engine::ui::Text> textPlayerName;
  lv::engine::Ref<lv::engine::ui::Text> finishLabel;
  lv::engine::Ref<lv::engine::ui::Image> playerOtherProfile;
  lv::engine::Ref<lv::engine::ui::Image> playerLocalProfile;
  lv::engine::Ref<lv::engine::GameObject> microphoneIcon;
  lv::engine::Ref<lv::engine::GameObject> playerProfile;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatarUi;
  lv::engine::Ref<lv::engine::ui::Image> playerAvatarUI;
  lv::engine::Ref<lv::engine::ui::Button> ButtonSentHint;
  // Set by the manager: the speaker has finished.
  std::function<void()> onFinishHint;
  // The speaker whose picture is being loaded ("" when none): a later load replaces it.
  std::string loadingPlayerId;

  void Open() override;
  void Close() override;
  void SetInfo(const std::string& keyword);
  void ShowLocalPlayerDisplay(const std::string& playerName, lv::engine::Color playerColor);
  void ShowOtherPlayerDisplay(const std::string& playerId, const std::string& playerName,
                              lv::engine::Color playerColor);
  void FinishHint();
  // Whether the finish button shows (the speaker's own device).
  bool IsFinishShown() const;

 private:
  lv::engine::Task<void> LoadAvatarDisplay(std::string playerId);
};

// One word the spy may choose.
class SpyfallChoiceElement final : public lv::engine::Cloneable<SpyfallChoiceElement> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  lv::engine::Ref<lv::engine::GameObject> selectMask;
  // The spy-answer panel of the board-game scene's main panel, or none.
  static SpyfallSpyAnswerPanel* AnswerPanel();
  void Init(const std::string& titleWord);
  void ActiveSelectMask(bool isActive);
  // The choice clicked: marked, and the main panel's answer panel told the word.
  void OnSelectTrigger();
  void SetInteractable(bool isInteractable);
  // Points the parts at the choice's own children ("Select", its "Word", "Selected").
  void BindParts();
  // The panel the choice was made by (a choice outside the board-game scene tells it).
  lv::engine::Ref<SpyfallSpyAnswerPanel> owner;
};

class SpyfallSpyAnswerPanel final : public lv::engine::Cloneable<SpyfallSpyAnswerPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::GameObject> choiceContainer;
  lv::engine::Ref<SpyfallChoiceElement> choiceElementTemplate;
  std::vector<lv::engine::Ref<SpyfallChoiceElement>> createdChoices;
  std::map<std::string, lv::engine::Ref<SpyfallChoiceElement>> choicesDict;
  std::function<void(const std::string&)> onSelect;
  // Whether the whole panel takes clicks (the choices made later follow it).
  bool interactable = false;

  void Open() override;
  // The choices of the words, one a frame, each word once.
  lv::engine::Task<void> SetInfo(std::vector<std::string> wordGroup);
  // One choice from the pool, set up a frame later; a word shown already is not shown again.
  lv::engine::Task<void> CreateChoice(std::string word);
  void ClearCurrentChoices();
  void Selected(const std::string& word);
  void ActiveSelectMaskWithMatchesWord(const std::string& word, bool active);
  void SetInteracable(bool intertacable);
};

// One answer of the result: the player's picture and name, his answer and whether it is right.
class SpyfallSpyAnswerSlot final : public lv::engine::Cloneable<SpyfallSpyAnswerSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textAnswer;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::GameObject> correctIcon;
  lv::engine::Ref<lv::engine::GameObject> IncorrectIcon;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatarUi;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUI;
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  // The frame keeps the template's colour: the player's colour is not applied.
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor, const std::string& answer, bool isCorrect);
  lv::engine::Task<void> LoadAvatarDisplay();
  // Points the parts at the card's own children (a pooled copy starts with its template's).
  void BindParts();

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

// The villagers' word and one card per answer.
class SpyfallSpyAnswerResultPanel final : public lv::engine::Cloneable<SpyfallSpyAnswerResultPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  lv::engine::Ref<lv::engine::ui::Text> textCorrectWord;
  lv::engine::Ref<lv::engine::GameObject> container;
  lv::engine::Ref<SpyfallSpyAnswerSlot> answerSlotTemplate;
  std::vector<lv::engine::Ref<SpyfallSpyAnswerSlot>> answerSlots;
  void Open() override;
  // "Key : " and the word.
  void SetCorrectWord(const std::string& correctWord);
  // A card from the pool; the revealed answer's sound is raised with its correctness.
  void AddPlayerAnswerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor, const std::string& answer,
                           bool isCorrectAnswer);
  void ClearPlayerAnswerSlots();
};

// The option panel: resume (back to the game) and quit (the board game left).
class SpyfallSettingPanel final : public lv::engine::Cloneable<SpyfallSettingPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  lv::engine::Ref<lv::engine::ui::Text> resumeLabel;
  lv::engine::Ref<lv::engine::ui::Text> quitLabel;
  lv::engine::Ref<lv::engine::ui::Button> resumeButton;
  lv::engine::Ref<lv::engine::ui::Button> quitButton;
  std::function<void()> onQuit;
  void Initialize();
  void AddListener();
  void Resume();
  void Quit();
};

// A title and a description while the player waits.
class SpyfallWaitingPanel final : public lv::engine::Cloneable<SpyfallWaitingPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textTitle;
  lv::engine::Ref<lv::engine::ui::Text> textDescription;
  void SetInfo(const std::string& title, const std::string& description);
};

class SpyfallMainPanel final : public lv::engine::Cloneable<SpyfallMainPanel, BoardGameMainPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> historyButton;
  lv::engine::Ref<lv::engine::ui::Button> SettingButton;
  lv::engine::Ref<lv::engine::ui::Text> stateText;
  lv::engine::Ref<lv::engine::ui::Text> historyButtonLabel;
  lv::engine::Ref<SpyfallMissionPanel> MissionPanel;
  lv::engine::Ref<SpyfallCountdownPanel> countdownPanel;
  lv::engine::Ref<SpyfallPlayerPanel> PlayerPanel;
  lv::engine::Ref<SpyfallHistoryPanel> HistoryPanel;
  lv::engine::Ref<SpyfallHintPanel> HintPanel;
  lv::engine::Ref<SpyfallHintVoicePanel> HintVoicePanel;
  lv::engine::Ref<SpyfallKeywordPanel> KeywordPanel;
  lv::engine::Ref<SpyfallShowRolePanel> ShowRolePanel;
  lv::engine::Ref<SpyfallVoteDrawPanel> VoteDrawPanel;
  lv::engine::Ref<SpyfallOutcastResultPanel> OutcastResultPanel;
  lv::engine::Ref<SpyfallSpyAnswerPanel> spyAnswerPanel;
  lv::engine::Ref<SpyfallSpyAnswerResultPanel> spyAnswerResultPanel;
  lv::engine::Ref<SpyfallWaitingPanel> waitingPanel;
  lv::engine::Ref<GeneralChatPanel> chatPanel;
  lv::engine::Ref<SpyfallSettingPanel> SettingPanel;
  // Shows an alert (the navigator's alert popup unless the scene sets another).
  std::function<void(UIAlertPopupData)> alertPopup;
  lv::engine::Ref<lv::engine::GameObject> LoadingPanel;

  void Initialize();
  void AddListener();
  void SetStateDisplay(const std::string& state);
  // The history button: the history opens, or closes when it is open.
  void OpenHistoryHint();
  void OpenSetting();
  // The statement panels hidden at once, without their closing.
  void HideAllStatementPanel();
  // An alert whose message is localizeId as it stands, with OK (and Cancel when cancelable).
  void AlertPopup(const std::string& localizeId, bool cancelable, std::function<void()> onAccept,
                  std::function<void()> onCancel);
  void ShowAlertPopup(UIAlertPopupData data);
  // The panel with its cards (eight distinct colours) and statement panels under the parent, closed.
  static SpyfallMainPanel* Build(lv::engine::Transform* parent);
  // Places the built panel's parts over the game's screen.
  static void LayOut(SpyfallMainPanel& panel);
};

// One player on the result screen.
class SpyfallPlayerGameResultSlot final : public lv::engine::Cloneable<SpyfallPlayerGameResultSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Image> imageFrame;
  lv::engine::Ref<lv::engine::GameObject> loadingMask;
  lv::engine::Ref<lv::engine::ui::RawImage> playerAvatarUi;
  SpyfallPlayerInfo playerInfo;
  SpyfallAvatarLoad loadAction;
  void SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor);
  lv::engine::Task<void> LoadAvatarDisplay();
  // Points the parts at the card's own children (a pooled copy starts with its template's).
  void BindParts();

 protected:
  void OnDisable() override { loadAction.Dispose(); }
};

class SpyfallResultPanel final : public lv::engine::Cloneable<SpyfallResultPanel, BoardGameResultPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel, villagerWinnerLabel, SpyWinnerLabel, villagerTeamLabel, spyTeamLabel,
      villageKey, spyKey;
  lv::engine::Ref<lv::engine::GameObject> villangerWindow, spyWindow, villangerContainer, spyContainer;
  lv::engine::Ref<SpyfallPlayerGameResultSlot> slotTemplate;
  std::vector<lv::engine::Ref<SpyfallPlayerGameResultSlot>> createdSlots;

  void Open() override;
  void ShowWinnerRole(SpyfallPlayerRole winnerRole);
  // The team's banner and column (none for another value).
  lv::engine::GameObject* GetWindow(SpyfallPlayerRole role) const;
  lv::engine::GameObject* GetContainer(SpyfallPlayerRole role) const;
  void SetKeywordRoleDisplay(const std::string& villageKeyword, const std::string& spyKeyword);
  void AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor);
  void ClearWinnerPlayerSlot();
  static SpyfallResultPanel* Build(lv::engine::Transform* parent);
};

}  // namespace Lumaville
