/*
 * Assembles Spyfall's screens in code and fills them as a match goes on. The Build functions
 * create the object trees, keep references to the parts and lay them out; later calls write words,
 * colours and marks into those parts. Cards for lists come from pools, find their parts by child
 * name, are filled by SetInfo and handed back by the Clear functions. Avatar pictures run through
 * LoadSpyfallAvatarIcon, where a generation number in SpyfallAvatarLoad drops results that arrive
 * after a card has moved on. Clicks leave through callbacks such as onVoted, onSendHint and
 * onSelect, which may be empty.
 */
#include "games/board/spyfall/spyfall_panels.hpp"

#include "protocol/board_game_codes.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"

#include <string>

#include <algorithm>
#include <vector>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "base/culture.hpp"
#include "core/load_action.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/records/avatar_data.hpp"
#include "base/format.hpp"
#include "core/pooling.hpp"
#include "base/text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "games/board/spyfall/spyfall_text_mode.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/board_game_chat_panel.hpp"
#include "social/chat/profanity_checker.hpp"
#include "engine/ui/layout.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

void PlaySfx(SfxEnum sfx) { SpyfallSound::Play(sfx); }

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;

// Show, ShowOf and Write take references that may be empty and then do nothing, so a panel can be
// filled even where a part is absent.
void Show(const Ref<ui::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
void ShowOf(const Ref<T>& component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}
void Write(const Ref<ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Base step of the builders: a named child with a RectTransform, which RectOf must find before At
// or Over can place the object. One made with active set to false stays hidden until something
// shows it.
GameObject* Holder(const std::string& name, lv::engine::Transform* parent, bool active = true) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(active);
  return object;
}

// The object is already inactive when T is added, so a panel starts hidden and its parts can be
// hung on it before it is shown.
template <class T>
T* PanelObject(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = Holder(name, parent, false);
  return object->AddComponent<T>();
}

ui::Image* MakeImage(const std::string& name, lv::engine::Transform* parent) {
  return Holder(name, parent)->AddComponent<ui::Image>();
}

// An avatar picture: clear until an icon comes in.
ui::RawImage* MakeRawImage(const std::string& name, lv::engine::Transform* parent) {
  ui::RawImage* image = Holder(name, parent)->AddComponent<ui::RawImage>();
  image->SetColor(lv::engine::Color{0, 0, 0, 0});
  return image;
}

// ---- the screens' layout, on a canvas of the design size (1920 x 1080)

lv::engine::RectTransform* RectOf(GameObject* object) {
  // The cast gives null for an object whose transform is a plain one; At and Over then leave it
  // where it is.
  return object != nullptr ? dynamic_cast<lv::engine::RectTransform*>(object->transform()) : nullptr;
}
lv::engine::RectTransform* RectOf(lv::engine::Component* component) {
  return component != nullptr ? RectOf(component->gameObject()) : nullptr;
}
// Places the object's rectangle at the point `anchor` of its parent, `offset` away, at `size`.
template <class T>
void At(T* part, lv::engine::Vector2 anchor, lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  if (lv::engine::RectTransform* rect = RectOf(part)) setting_page::Place(rect, anchor, offset, size);
}
template <class T>
void Over(T* part, float inset = 0) {
  if (lv::engine::RectTransform* rect = RectOf(part)) setting_page::Fill(rect, inset);
}
// A label of `size` points, aligned as given.
ui::Text* Label(ui::Text* text, float size, lv::engine::ui::TextAnchor alignment = lv::engine::ui::TextAnchor::MiddleCenter) {
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  return text;
}

// The bands of the game's screen: the top line (state, countdown), the cards' grid in the middle
// with the chat on its left and the word and buttons on its right, and the bottom band (the
// lobby's buttons, the hint's input).
constexpr float kMargin = 24;
constexpr float kTopBand = 88;
constexpr lv::engine::Vector2 kCardSize{295, 330};
// TakeCard uses this gap too, for cards dealt into rows, so a change here moves more than the
// player grid.
constexpr float kCardGap = 20;
constexpr int kCardColumns = 4;
// Four cards and three gaps make 4 * 295 + 3 * 20 = 1240 wide; two rows and one gap make 2 * 330 +
// 20 = 680 high. That is room for eight cards.
constexpr lv::engine::Vector2 kGridSize{kCardColumns * kCardSize.x + (kCardColumns - 1) * kCardGap,
                                        2 * kCardSize.y + kCardGap};
// A centred grid of 1240 on a canvas of 1920 leaves 340 on either side; 300 plus the margin of 24
// is 324 and fits beside it.
constexpr float kSideWidth = 300;
// The grid ends 88 + 680 = 768 below the top edge, which leaves 312 of the 1080 for this band.
constexpr float kBottomBand = 260;

// A panel shown over the cards' grid, on a sheet of its own.
void OverTheGrid(lv::engine::Component* panel) {
  // Same anchor, offset and size as the player grid gets in LayOut, so the sheet covers the cards
  // exactly.
  At(panel, {0.5f, 1}, {0, -kTopBand}, kGridSize);
  auto* sheet = panel->gameObject()->AddComponent<ui::Image>();
  sheet->SetColor(setting_page::kSheetColor);
  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
}

// The cards' colours: eight that tell the players apart.
constexpr lv::engine::Color kCardColors[SpyfallPlayerPanel::kCards] = {
    {0.90f, 0.22f, 0.21f, 1}, {0.13f, 0.59f, 0.95f, 1}, {0.30f, 0.69f, 0.31f, 1}, {1.00f, 0.76f, 0.03f, 1},
    {0.61f, 0.15f, 0.69f, 1}, {1.00f, 0.34f, 0.13f, 1}, {0.00f, 0.74f, 0.83f, 1}, {0.91f, 0.12f, 0.39f, 1}};

}  // namespace

// ---- avatar icons

SpyfallAvatarLoad::SpyfallAvatarLoad() = default;
// A copy takes nothing over: an icon borrowed by the source stays with the source, and the copy
// starts without an action. Assignment likewise leaves the target's own action alone. Sharing one
// would let a card cancel another card's picture.
SpyfallAvatarLoad::SpyfallAvatarLoad(const SpyfallAvatarLoad&) {}
SpyfallAvatarLoad& SpyfallAvatarLoad::operator=(const SpyfallAvatarLoad&) { return *this; }
// Disposing runs the returns registered with AppendDisposeSubject, so a borrowed icon goes back
// when its holder dies.
SpyfallAvatarLoad::~SpyfallAvatarLoad() {
  if (action_) action_->Dispose();
}

// Replaces the action, disposing the former one first so that its icon is returned, and moves the
// generation on so that a fetch started under it is dropped. The wrapper drops the LoadAction
// argument, which onCancel does not take.
void SpyfallAvatarLoad::Create(std::function<void()> onCancel) {
  if (action_) action_->Dispose();
  if (onCancel) {
    action_ = std::make_unique<LoadAction>([onCancel = std::move(onCancel)](LoadAction&) { onCancel(); });
  } else {
    action_ = std::make_unique<LoadAction>();
  }
  ++generation_;
}

// The number moves on even without an action. The fetch of avatar data in LoadSpyfallAvatarIcon is
// given no cancellation token, so this number is how that load learns that it was cancelled.
void SpyfallAvatarLoad::Cancel() {
  ++generation_;
  if (action_) action_->Cancel();
}

// What was registered for disposal, such as an icon's return, runs now; the generation moves on
// first so that a pending fetch is dropped as well.
void SpyfallAvatarLoad::Dispose() {
  ++generation_;
  if (action_) action_->Dispose();
}

namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

// The icon step of one run: the still icon borrowed, its return registered, the picture shown.
lv::engine::Task<void> SpyfallIconStep(LoadAction* load, std::string userId, AvatarDataV2 record, Ref<ui::RawImage> image,
                                       std::function<void()> lastStep, lv::engine::CancellationToken token) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr) co_return;
  // A picture received here is a borrow that has to be matched by one ReturnStaticIcon with the
  // same record. From here on, a way out must either return it at once or have registered the
  // return. An empty result is no borrow.
  std::shared_ptr<lv::engine::RenderTexture> picture = co_await loader->EnqueueLoadStaticIconAsync(record, token);
  if (!picture) co_return;
  if (token.IsCancellationRequested() || !image) {
    // Cancelled or gone meanwhile: the borrow goes back at once.
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
    co_return;
  }
  // Registered before the picture is shown, so that disposing the action gives the icon back from
  // now on. Live() is asked at that later time, as the loader may be gone by then.
  load->AppendDisposeSubject([record] {
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnStaticIcon(record);
  });
  image->SetTextureObject(picture);
  // MakeRawImage left the picture fully transparent; white at full alpha lets the texture through
  // unchanged.
  image->SetColor(lv::engine::Color{1, 1, 1, 1});
  lv::engine::Debug::Log("Spyfall avatar icon of " + userId + " on " + image->gameObject()->transform()->parent()->gameObject()->name());
  // Runs with the texture in place, so callers use it to take off a cover or a loading mark.
  if (lastStep) lastStep();
}

}  // namespace

// Two stages: fetch the player's avatar data, then run SpyfallIconStep under the card's
// LoadAction. Strings and references are taken by value because the coroutine can outlive the
// caller's arguments. The load is a member of the owner, which is why the owner is tested before
// the pointer is used again after the wait.
lv::engine::Task<void> LoadSpyfallAvatarIcon(Ref<lv::engine::Component> owner, SpyfallAvatarLoad* load, std::string userId,
                                             Ref<ui::RawImage> image, std::function<void()> lastStep) {
  if (!owner || load == nullptr || userId.empty()) co_return;
  if (!*load) load->Create();
  // Taken before the wait and compared after it. If a card is at generation 3 here and SetInfo
  // cancels it for another player, the number becomes 4 and the older fetch stops without touching
  // the card.
  const std::uint64_t generation = load->Generation();
  std::shared_ptr<AvatarData> avatar;
  try {
    avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(userId);
  } catch (const std::exception& error) {
    // A failed fetch is logged and leaves avatar null, which ends the load below; the error does
    // not travel on to callers, who discard the task.
    lv::engine::Debug::LogWarning("Spyfall: the avatar of " + userId + " did not load: " + error.what());
  }
  // The view gone, set up again or cancelled meanwhile: this icon is not wanted any more.
  if (!owner || load->Generation() != generation || !*load) co_return;
  if (avatar == nullptr) co_return;
  AvatarDataV2 record = avatar->ToV2();
  // The step owns copies of the record and the references, so it does not lean on the locals here.
  // The LoadAction hands in its own token, which the icon request then listens to.
  LoadAction::AsyncAction step = [userId, record, image, lastStep](LoadAction& action, lv::engine::CancellationToken token) {
    return SpyfallIconStep(&action, userId, record, image, lastStep, token);
  };
  co_await load->get()->StartNew(std::move(step));
}

void SpyfallLobbyPanel::Start() {
  BoardGameLobbyPanel::Start();
  AddListener();
}

// Old listeners are removed first, so a repeated call leaves one per button. The quit button is
// not wired in this method.
void SpyfallLobbyPanel::AddListener() {
  for (lv::engine::ui::Button* button : {inviteButton.Get(), readyButton.Get(), unreadyButton.Get()}) {
    if (button != nullptr) button->onClick.RemoveAllListeners();
  }
  // The listeners hold a reference they test at the click, so a click after the panel is gone does
  // nothing.
  const Ref<SpyfallLobbyPanel> self(this);
  if (inviteButton) inviteButton->onClick.AddListener([self] {
    if (self) self->OnInvite();
  });
  if (readyButton) readyButton->onClick.AddListener([self] {
    if (self) self->OnReady();
  });
  // Ready and Unready share one handler: OnReady flips the flag, and the flag decides which of the
  // two is visible.
  if (unreadyButton) unreadyButton->onClick.AddListener([self] {
    if (self) self->OnReady();
  });
  if (startButton) {
    startButton->onClick.RemoveAllListeners();
    startButton->onClick.AddListener([self] {
      if (self) self->OnStart();
    });
  }
}

// Refreshes the buttons before the base opens the panel, so no stale state is seen. The logo
// closes if it is showing; Close brings it back, so lobby and logo take turns.
void SpyfallLobbyPanel::Open() {
  RefleshDisplay();
  if (logo && logo->gameObject()->activeSelf()) logo->Close();
  BoardGameLobbyPanel::Open();
}

void SpyfallLobbyPanel::Close() {
  if (logo) logo->Open();
  BoardGameLobbyPanel::Close();
}

// Hides the three buttons and then shows one: Unready for a player who is ready, Ready otherwise.
// Start is left hidden after a refresh, so code that wants it visible has to show it afterwards.
void SpyfallLobbyPanel::RefleshDisplay() {
  Show(startButton, false);
  Show(readyButton, false);
  Show(unreadyButton, false);
  Show(isReady ? unreadyButton : readyButton, true);
  Write(readyTextLabel, LocalizationSystem::GetSpyfallLocalized("Ready"));
  Write(unreadyTextLabel, LocalizationSystem::GetSpyfallLocalized("Unready"));
  Write(quitTextLabel, LocalizationSystem::GetSpyfallLocalized("Quit"));
}

// Sets the flag from outside, without the sound and without OnReadyChanged, which OnReady raises
// for a click.
void SpyfallLobbyPanel::SetReadyDispaly(bool ready) {
  isReady = ready;
  RefleshDisplay();
}

// Null when there is no manager, no main panel, or a main panel of another type; callers test for
// it.
SpyfallMainPanel* SpyfallLobbyPanel::MainPanel() {
  BoardGameExternalUIManager* ui = BoardGameExternalUIManager::Instance();
  return ui != nullptr && ui->mainPanel ? dynamic_cast<SpyfallMainPanel*>(ui->mainPanel.Get()) : nullptr;
}

// Local change first, callback last: the sound follows the old value (ready gives cancel), then
// the flag flips, the buttons and the own card are redrawn, and OnReadyChanged gets the new value.
void SpyfallLobbyPanel::OnReady() {
  PlaySfx(isReady ? SfxEnum::cancel : SfxEnum::confirm);
  isReady = !isReady;
  RefleshDisplay();
  // The own card shows the change at once (none before the lobby data gave the player a card).
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->PlayerPanel) {
    // Tested with count first because SetReadyStatus goes through GetPlayerSlot, which logs an
    // error for an unknown id.
    if (main->PlayerPanel->initedPlayerSlot.count(PlayerData::UserId)) main->PlayerPanel->SetReadyStatus(PlayerData::UserId, isReady);
  }
  if (OnReadyChanged) OnReadyChanged(isReady);
}

void SpyfallLobbyPanel::RequestQuit() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::LeaveSpyfall);
  PlaySfx(SfxEnum::cancel);
  BoardGameLobbyPanel::RequestQuit();
}

void SpyfallLobbyPanel::OnStart() {
  SpyfallGameManagerTextMode* manager = SpyfallGameManagerTextMode::Current();
  if (manager != nullptr && manager->IsCanStart()) manager->StartGame();
}

// Creates logo and lobby as siblings under parent, keeps the buttons and labels in the panel's
// fields and lays them out. Both start inactive, and the listeners are added later, by Start.
SpyfallLobbyPanel* SpyfallLobbyPanel::Build(lv::engine::Transform* parent) {
  // The logo beside the lobby, shown while the lobby is closed.
  auto* logo = PanelObject<ExternalPanel>("Logo", parent);
  ui::Text* logoTitle = setting_page::MakeText("Title", logo->gameObject()->transform());
  logoTitle->SetText("Spyfall");
  lv::engine::GameObject* object = lv::engine::GameObject::Create("Lobby", parent);
  object->AddComponent<lv::engine::RectTransform>();
  object->SetActive(false);
  auto* panel = object->AddComponent<SpyfallLobbyPanel>();
  panel->logo = logo;
  const auto button = [&](const std::string& name, lv::engine::Ref<lv::engine::ui::Text>* label) {
    lv::engine::ui::Button* made = setting_page::MakeButton(name, object->transform());
    if (label != nullptr) *label = setting_page::MakeText(name + "Label", made->gameObject()->transform());
    return made;
  };
  panel->readyButton = button("Ready", &panel->readyTextLabel);
  panel->unreadyButton = button("Unready", &panel->unreadyTextLabel);
  panel->quitButton = button("Quit", &panel->quitTextLabel);
  panel->inviteButton = button("Invite", &panel->inviteTextLabel);
  panel->startButton = button("Start", nullptr);
  // The logo in the bottom band's left corner; the lobby's buttons in a row across the bottom band (Ready and
  // Unready take turns in the first place).
  At(logo, {0, 0}, {kMargin, kMargin}, {kSideWidth, 120});
  Over(Label(logoTitle, 56));
  Over(object);
  const lv::engine::Vector2 buttonSize{260, 72};
  // 260 + 20 = 280 from one button to the next. With (i - 1.5) the four places sit at -420, -140,
  // 140 and 420, evenly about the centre.
  const float step = buttonSize.x + kCardGap;
  lv::engine::ui::Button* row[] = {panel->readyButton.Get(), panel->startButton.Get(), panel->inviteButton.Get(),
                                   panel->quitButton.Get()};
  for (int i = 0; i < 4; ++i) At(row[i], {0.5f, 0}, {(i - 1.5f) * step, kMargin}, buttonSize);
  // Same spot as Ready, the first in the row; RefleshDisplay shows one of the two at a time.
  At(panel->unreadyButton.Get(), {0.5f, 0}, {-1.5f * step, kMargin}, buttonSize);
  for (auto* label : {panel->readyTextLabel.Get(), panel->unreadyTextLabel.Get(), panel->quitTextLabel.Get(),
                      panel->inviteTextLabel.Get()}) {
    if (label != nullptr) Over(Label(label, 28));
  }
  return panel;
}

// ---- countdown

std::string SpyfallCountdownPanel::DurationText(float duration, const std::string& symbol) {
  // Nothing is shown at or below zero. Otherwise the number is printed without decimals in the
  // invariant culture, so the digits do not depend on the device's language: 12 with the symbol
  // "s" gives "12s".
  if (duration <= 0) return "";
  return lv::FormatNumber(duration, "F0", lv::CultureInfo::InvariantCulture()) + symbol;
}

void SpyfallCountdownPanel::UpdateDuration(float duration) {
  Write(textDuration, DurationText(duration, symbol));
  ActiveDuration(duration > 0);
}

void SpyfallCountdownPanel::ActiveDuration(bool active) {
  if (icon && icon->activeSelf() != active) icon->SetActive(active);
}

// ---- player cards

lv::engine::Color SpyfallPlayerSlot::PlayerColor() const {
  return imageColorPlayer ? imageColorPlayer->color() : lv::engine::Color{1, 1, 1, 1};
}

// Needs a player on the card; a card emptied by SetDefault is no one's own.
bool SpyfallPlayerSlot::IsOwnSlot() const { return playerInfo && isInited && playerInfo->id == PlayerData::UserId; }

// Gives the card to a player. The order matters: the former load is cancelled, then playerInfo and
// isInited are set, because the mode change further down asks IsOwnSlot for the owner mark. The
// avatar follows later, on its own.
void SpyfallPlayerSlot::SetInfo(const SpyfallPlayerInfo& receivePlayerInfo, std::function<void(const std::string&)> voted) {
  if (loadAction) {
    loadAction.Cancel();
  } else {
    // A cancel clears the icon, which goes back to the avatar loader.
    const Ref<ui::RawImage> picture = playerAvatarUI;
    loadAction.Create([picture] {
      if (ui::RawImage* raw = picture.Get()) {
        raw->SetTextureObject(nullptr);
        raw->SetColor(lv::engine::Color{0, 0, 0, 0});
      }
    });
  }
  playerInfo = receivePlayerInfo;
  isInited = true;
  onVoted = std::move(voted);
  if (buttonVote) {
    buttonVote->onClick.RemoveAllListeners();
    // Reads the id at the click, so the vote goes to whoever holds the card then.
    buttonVote->onClick.AddListener([this] {
      if (onVoted && playerInfo) onVoted(playerInfo->id);
    });
  }
  Write(textName, ProfanityChecker::Censoring(ProfanityChecker::Censoring(playerInfo->name)));
  Write(voteLabel, LocalizationSystem::GetSpyfallLocalized("Vote"));
  ClearVoteCount();
  EnabledLobbyMode();
  LoadAvatarDisplay().Forget();
  // Comes after EnabledLobbyMode, which writes Unready; the other order would lose a ready state
  // received with the player.
  SetReadyDisplay(playerInfo->isReady);
}

lv::engine::Task<void> SpyfallPlayerSlot::LoadAvatarDisplay() {
  if (!playerInfo || playerInfo->id.empty()) return lv::engine::CompletedTask();
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo->id, playerAvatarUI, nullptr);
}

void SpyfallPlayerSlot::SetDefault() {
  // Emptied before SetDefaultElement so that IsOwnSlot is false there and the owner mark stays
  // off.
  playerInfo.reset();
  SetDefaultElement();
  Write(textName, "");
  isInited = false;
}

// The common ground of lobby and vote mode: the elements go off, then the owner mark returns if
// this is the local player's card. Both modes call this first and switch their own element on
// after it.
void SpyfallPlayerSlot::SetDefaultElement() {
  ShowOf(imageOwner, false);
  Show(lobbyElement, false);
  Show(voteElement, false);
  Show(voteCountElement, false);
  Show(playerProfile, false);
  Show(hintElement, false);
  ShowOf(imageOutcast, false);
  ShowOf(imageOwner, IsOwnSlot());
}

void SpyfallPlayerSlot::EnabledLobbyMode() {
  SetDefaultElement();
  Show(playerProfile, true);
  Show(lobbyElement, true);
  SetReadyDisplay(false);
}

void SpyfallPlayerSlot::EnabledGameMode() { Show(lobbyElement, false); }

// Because of SetDefaultElement this also takes off a hint, a vote count and an outcast mark still
// on the card.
void SpyfallPlayerSlot::EnabledVoteMode() {
  SetDefaultElement();
  Show(playerProfile, true);
  Show(voteElement, true);
  if (IsOwnSlot()) ShowOf(imageOwner, true);
}

// Also drops the voted mark, which SetDefaultElement does not touch.
void SpyfallPlayerSlot::DisabledVoteMode() {
  Show(voteElement, false);
  Show(onGetVotedElement, false);
}

void SpyfallPlayerSlot::EnabledVoteCount() { Show(voteCountElement, true); }
void SpyfallPlayerSlot::DisabledVoteCount() { Show(voteCountElement, false); }

void SpyfallPlayerSlot::SetReadyDisplay(bool isReady) {
  if (!playerInfo) return;
  if (textReady) {
    textReady->SetText(LocalizationSystem::GetSpyfallLocalized(isReady ? "Ready" : "Unready"));
    textReady->SetColor(isReady ? colorReadyStatus : colorUnreadyStatus);
  }
}

void SpyfallPlayerSlot::ShowHintDisplay(const std::string& hintText) {
  Write(textHint, hintText);
  Show(hintElement, true);
}

void SpyfallPlayerSlot::HideHintDispaly() { Show(hintElement, false); }
// Besides showing the mark, tells the UI event hub if there is one; hiding the mark raises no
// event.
void SpyfallPlayerSlot::ShowSentHint() {
  Show(onSendedElement, true);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnShowHintMark();
}
void SpyfallPlayerSlot::HideSentHint() { Show(onSendedElement, false); }
void SpyfallPlayerSlot::ShowTakeVoted() { Show(onGetVotedElement, true); }
void SpyfallPlayerSlot::EnabledOutcast() { ShowOf(imageOutcast, true); }

// Adds one mark for one vote, in the voter's colour and not that of the card's player. Without a
// container no mark is made or recorded.
void SpyfallPlayerSlot::IncreaseVoteCount(lv::engine::Color voterColor) {
  if (!voteContainer) return;
  ui::Image* mark = MakeImage("Vote" + std::to_string(voteDisplays.size()), voteContainer->transform());
  mark->SetColor(voterColor);
  // In a row from the left of the card's mark band.
  constexpr float kMark = 28;
  // Uses the count before this mark is added: 28 + 6 = 34 per step puts the first three marks at
  // 0, 34 and 68.
  At(mark, {0, 0.5f}, {static_cast<float>(voteDisplays.size()) * (kMark + 6), 0}, {kMark, kMark});
  voteDisplays.emplace_back(mark);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnVoteCountPoppingUp();
}

void SpyfallPlayerSlot::ClearVoteCount() {
  for (const Ref<ui::Image>& mark : voteDisplays) {
    if (mark) GameObject::Destroy(mark->gameObject());
  }
  voteDisplays.clear();
}

// Frees the cards for a new lobby. The map must be emptied too, or AddPlayerSlot would take a
// returning player for one who still has a card.
void SpyfallPlayerPanel::EnableLobbyMode() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->SetDefault();
  }
  initedPlayerSlot.clear();
}

// Gives the player the first free card in list order. A known id is ignored, and with no free card
// the player is left out without a message.
void SpyfallPlayerPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, std::function<void(const std::string&)> onVoted) {
  if (initedPlayerSlot.count(playerInfo.id)) return;
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (!slot || slot->isInited) continue;
    slot->SetInfo(playerInfo, std::move(onVoted));
    initedPlayerSlot[playerInfo.id] = slot;
    return;
  }
}

// Missing ids are logged as errors, so code that is merely unsure should test initedPlayerSlot
// first, as SpyfallLobbyPanel::OnReady does.
SpyfallPlayerSlot* SpyfallPlayerPanel::GetPlayerSlot(const std::string& playerId) {
  const auto it = initedPlayerSlot.find(playerId);
  if (it == initedPlayerSlot.end() || !it->second) {
    lv::engine::Debug::LogError("Player id <" + playerId + "> not find in inited player slot");
    return nullptr;
  }
  return it->second.Get();
}

// Looks in the map itself rather than through GetPlayerSlot: an unknown id gives white and no
// error.
lv::engine::Color SpyfallPlayerPanel::GetPlayerColor(const std::string& playerId) {
  const auto it = initedPlayerSlot.find(playerId);
  return it != initedPlayerSlot.end() && it->second ? it->second->PlayerColor() : lv::engine::Color{1, 1, 1, 1};
}

void SpyfallPlayerPanel::SetReadyStatus(const std::string& playerId, bool isReady) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->SetReadyDisplay(isReady);
}

void SpyfallPlayerPanel::ShowHint(const std::string& playerId, const std::string& hint) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->ShowHintDisplay(hint);
}

void SpyfallPlayerPanel::HideAllHint() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->HideHintDispaly();
  }
}

void SpyfallPlayerPanel::ClearAllPlayersVoteCount() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->ClearVoteCount();
  }
}

void SpyfallPlayerPanel::IncreaseVoteCount(const std::string& playerId, lv::engine::Color playerColor) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->IncreaseVoteCount(playerColor);
}

void SpyfallPlayerPanel::EnabledPlayerWasOutcast(const std::string& playerId) {
  if (SpyfallPlayerSlot* slot = GetPlayerSlot(playerId)) slot->EnabledOutcast();
}

void SpyfallPlayerPanel::EnableGameplayMode() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->EnabledGameMode();
  }
}

// Outcast players are skipped: they get no vote button, and since EnabledVoteMode would take off
// the outcast mark, skipping them also keeps that mark on.
void SpyfallPlayerPanel::EnabledVoteState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot && slot->playerInfo && !slot->playerInfo->isOutcast) slot->EnabledVoteMode();
  }
}

void SpyfallPlayerPanel::DisabledVoteState() {
  for (const Ref<SpyfallPlayerSlot>& slot : playerSlot) {
    if (slot) slot->DisabledVoteMode();
  }
}

// Same rule as for voting: an outcast player's card shows no count. Switching off needs no such
// test, as hiding a hidden element changes nothing.
void SpyfallPlayerPanel::EnabledVoteResultState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot && slot->playerInfo && !slot->playerInfo->isOutcast) slot->EnabledVoteCount();
  }
}

void SpyfallPlayerPanel::DisabledVoteResultState() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->DisabledVoteCount();
  }
}

// Starts from 0, so with no cards or no votes the answer is 0. It tells how high the top count is,
// not who holds it nor whether it is shared.
std::int32_t SpyfallPlayerPanel::GetHigherVoteCount() const {
  std::int32_t most = 0;
  for (const auto& [id, slot] : initedPlayerSlot) {
    if (slot) most = std::max(most, slot->GetVoteCount());
  }
  return most;
}

void SpyfallPlayerPanel::HideAllSentHintMark() {
  for (auto& [id, slot] : initedPlayerSlot) {
    if (slot) slot->HideSentHint();
  }
}

// ---- keyword and hint

void SpyfallKeywordPanel::SetKeywordDisplay(const std::string& keyword) { Write(keywordText, keyword); }

void SpyfallKeywordPanel::Open() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Keyword"));
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

// Counts down in UTF-16 units: after typing "spy" it reads CharMax - 3, a slash and CharMax. A
// character outside the basic plane, such as many emoji, takes two units. The length is made
// signed before the subtraction, so an overlong text gives a negative number and not a huge one.
std::string SpyfallHintPanel::CounterText(const std::string& typed) {
  const std::int64_t left = CharMax - static_cast<std::int64_t>(lv::Utf16Length(typed));
  return std::to_string(left) + "/" + std::to_string(CharMax);
}

void SpyfallHintPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(titleTextLabel, LocalizationSystem::GetSpyfallLocalized("Describe_Keyword"));
  isHintSent = false;
  AddListener();
  ClearText();
  ExternalPanel::Open();
}

// Ties the two limits together at compile time, so changing one alone stops the build.
static_assert(SpyfallHintPanel::CharMax == static_cast<std::int32_t>(BoardGameProtocol::kHintLimit),
              "the hint field takes what the world relays");

// Called on each Open, so the former listeners must go first; otherwise one click would send the
// hint as many times as the panel had been opened.
void SpyfallHintPanel::AddListener() {
  if (ButtonSentHint) {
    ButtonSentHint->onClick.RemoveAllListeners();
    ButtonSentHint->onClick.AddListener([this] { SendHint(); });
  }
  if (inputField) {
    // The world relays a hint of at most CharMax characters.
    inputField->SetCharacterLimit(CharMax);
    inputField->onValueChanged.RemoveAllListeners();
    inputField->onValueChanged.AddListener([this](const std::string& word) { OnValueChange(word); });
  }
}

void SpyfallHintPanel::ClearText() {
  if (inputField) inputField->SetText("");
  Write(countText, CounterText(""));
}

void SpyfallHintPanel::SetRoleKeywordDisplay(const std::string& keyword) {
  Write(keywordText, keyword);
  Write(countText, CounterText(""));
}

void SpyfallHintPanel::OnValueChange(const std::string&) {
  Write(countText, CounterText(inputField ? inputField->text() : std::string()));
}

// An empty hint skips the filter but is still passed on. isHintSent is set after the callback, so
// code called from onSendHint still reads the value from before.
void SpyfallHintPanel::SendHint() {
  std::string text = inputField ? inputField->text() : std::string();
  if (!text.empty()) text = ProfanityChecker::Censoring(text);
  PlaySfx(SfxEnum::confirm);
  if (onSendHint) onSendHint(text);
  isHintSent = true;
}

// ---- cards taken from pools

namespace {

// A card's part: its own child of that name (a pooled copy starts with its template's parts).
template <class T>
Ref<T> PartOf(lv::engine::Component* card, const char* name) {
  // Gives an empty reference both when the child is missing and when it lacks the component; Show
  // and Write then skip it. Renaming a child in Build therefore makes a card lose that part
  // without an error.
  lv::engine::Transform* part = card->gameObject()->transform()->Find(name);
  return Ref<T>(part != nullptr ? part->GetComponent<T>() : nullptr);
}
Ref<GameObject> ObjectPartOf(lv::engine::Component* card, const char* name) {
  lv::engine::Transform* part = card->gameObject()->transform()->Find(name);
  return Ref<GameObject>(part != nullptr ? part->gameObject() : nullptr);
}

// Takes a copy from the template's pool, shows it as the last child of into and finds its place in
// the rows. Null means that a reference was empty or the pool gave nothing, and callers then add
// no entry.
template <class T>
T* TakeCard(const Ref<T>& cardTemplate, const Ref<GameObject>& into) {
  if (!cardTemplate || !into) return nullptr;
  T* card = PoolHelper::GetPool<T>(cardTemplate.Get(), into->transform());
  if (card == nullptr) return nullptr;
  card->gameObject()->SetActive(true);
  // Goes to the end before the count below, so the active siblings in front of it are the cards
  // already dealt.
  card->gameObject()->transform()->SetAsLastSibling();
  // In a holder sized for several cards, each card takes the next place of its rows from the top
  // left, so that none covers another.
  lv::engine::RectTransform* box = RectOf(into.Get());
  lv::engine::RectTransform* rect = RectOf(card);
  if (box != nullptr && rect != nullptr) {
    // Placement needs a real size and a holder at least two cards wide; in a narrower one the card
    // is not moved here.
    const lv::engine::Vector2 size = rect->sizeDelta();
    const float width = box->rect().width;
    if (size.x > 0 && size.y > 0 && width >= 2 * size.x) {
      int index = 0;
      for (lv::engine::Transform* child : box->children()) {
        if (child == rect) break;
        if (child->gameObject()->activeSelf()) ++index;
      }
      // For cards of 200 x 250 in a holder 900 wide: (900 + 20) / 220 is cut to 4 per row, the row
      // is 4 * 200 + 3 * 20 = 860 wide, and 20 is left at either side. The card with index 5 takes
      // column 1 of row 1, at x = 20 + 220 = 240 and y = -270.
      const int perRow = std::max(1, static_cast<int>((width + kCardGap) / (size.x + kCardGap)));
      const float rowWidth = perRow * size.x + (perRow - 1) * kCardGap;
      setting_page::Place(rect, {0, 1},
                          {(width - rowWidth) / 2 + (index % perRow) * (size.x + kCardGap),
                           -static_cast<float>(index / perRow) * (size.y + kCardGap)},
                          size);
    }
  }
  return card;
}

// Hands the card back under the template object's name, so that name must stay the same while
// copies are out. If the pool system, the template or the card is missing, nothing happens and the
// card is not returned.
template <class T>
void ReturnCard(const Ref<T>& cardTemplate, T* card) {
  Pooling* pooling = Pooling::Instance();
  if (pooling != nullptr && card != nullptr && cardTemplate) {
    pooling->ReturnObject(cardTemplate->gameObject()->name(), card->gameObject());
  }
}

void LogNoOutcastSlot(const std::string& playerId) {
  lv::engine::Debug::LogError("Player id <" + playerId + "> not found in create outcsat slot");
}

}  // namespace

// ---- the mission, the history and the revealed role

void SpyfallMissionPanel::SetInfo(const std::string& category, const std::string& key) {
  // category is a key for the text tables, whereas key is shown as it comes.
  Write(textCategory, LocalizationSystem::GetSpyfallLocalized(category));
  Write(textKey, key);
}

void SpyfallMissionPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

void SpyfallHintBox::BindParts() {
  colorImage = PartOf<ui::Image>(this, "Color");
  nameText = PartOf<ui::Text>(this, "Name");
  hintText = PartOf<ui::Text>(this, "Hint");
}

// Binds first, because a copy from the pool has to find the parts of its own tree.
void SpyfallHintBox::SetInfo(const SpyfallPlayerInfo& playerInfo, const std::string& hint, lv::engine::Color playerColor) {
  BindParts();
  Write(nameText, ProfanityChecker::Censoring(playerInfo.name));
  Write(hintText, ": " + hint);
  if (colorImage) colorImage->SetColor(playerColor);
}

// Runs in Build and again from SpyfallMainPanel::Initialize; AddListener clears before it adds, so
// the close button keeps one listener.
void SpyfallHistoryPanel::Initialize() {
  Write(titleLabel, LocalizationSystem::GetSpyfallLocalized("History"));
  AddListener();
}

void SpyfallHistoryPanel::AddListener() {
  if (!closeButton) return;
  closeButton->onClick.RemoveAllListeners();
  closeButton->onClick.AddListener([this] { Close(); });
}

void SpyfallHistoryPanel::CreateHintLogs(const SpyfallPlayerInfo& playerInfo, const std::string& hint,
                                         lv::engine::Color playerColor) {
  // A player whose id is already in the list gets no second entry. The id is recorded after the
  // box was obtained, so a failed take can be tried again.
  if (std::find(hintedUserInRound.begin(), hintedUserInRound.end(), playerInfo.id) != hintedUserInRound.end()) return;
  SpyfallHintBox* box = TakeCard(spyfallHintBoxTemplate, container);
  if (box == nullptr) return;
  box->SetInfo(playerInfo, hint, playerColor);
  hintLogsBoxs.emplace_back(box);
  hintedUserInRound.push_back(playerInfo.id);
}

// With no hints logged yet there is nothing to part, so no line goes at the top.
void SpyfallHistoryPanel::AddLine() {
  if (hintLogsBoxs.empty() || !roundLineTemplate || !container) return;
  GameObject* line = PoolHelper::GetPool(roundLineTemplate.Get(), container->transform());
  if (line == nullptr) return;
  line->SetActive(true);
  line->transform()->SetAsLastSibling();
  roundLines.emplace_back(line);
}

// Lines are bare objects without a card component, so they cannot use ReturnCard and go back by
// hand under their own template's name.
void SpyfallHistoryPanel::ClearHintLogs() {
  for (const Ref<SpyfallHintBox>& box : hintLogsBoxs) ReturnCard(spyfallHintBoxTemplate, box.Get());
  Pooling* pooling = Pooling::Instance();
  for (const Ref<GameObject>& line : roundLines) {
    if (pooling != nullptr && line && roundLineTemplate) pooling->ReturnObject(roundLineTemplate->name(), line.Get());
  }
  hintLogsBoxs.clear();
  roundLines.clear();
}

// Content is switched on again because NoOneOutcast may have hidden it, and the former player's
// load is cancelled before the new one starts.
void SpyfallShowRolePanel::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  playerInfo = shown;
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  Write(textName, ProfanityChecker::Censoring(shown.name));
  // Anything but Spy is written and coloured as a villager.
  const bool spy = shown.role == SpyfallPlayerRole::Spy;
  // The role's own name, not a text of the tables.
  Write(textRole, spy ? "Spy" : "villager");
  if (textRole) textRole->SetColor(spy ? spyColorText : villageColorText);
  if (imagePlayerColor) imagePlayerColor->SetColor(playerColor);
  Show(content, true);
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
  LoadAvatar().Forget();
}

// The loading mark goes on now and off in the last step, that is once an icon is in place.
lv::engine::Task<void> SpyfallShowRolePanel::LoadAvatar() {
  Show(loadingAvatarUi, true);
  const Ref<SpyfallShowRolePanel> self(this);
  std::function<void()> loaded = [self] {
    if (self) Show(self->loadingAvatarUi, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI,
                               std::move(loaded));
}

// Disposing gives the borrowed icon back as the panel closes; the next SetInfo prepares the load
// again.
void SpyfallShowRolePanel::Close() {
  loadAction.Dispose();
  ExternalPanel::Close();
}

void SpyfallShowRolePanel::OnDestroy() {
  loadAction.Dispose();
  ExternalPanel::OnDestroy();
}

void SpyfallShowRolePanel::NoOneOutcast() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("No_One_Outcast"));
  Show(content, false);
}

void SpyfallShowRolePanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

// ---- the tie and the outcast result

void SpyfallVoteDrawSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  playerAvatarUI = PartOf<ui::RawImage>(this, "Avatar");
  playerInfo = shown;
  Write(textName, ProfanityChecker::Censoring(shown.name));
  if (imageFrame) imageFrame->SetColor(playerColor);
  if (!loadAction) loadAction.Create();
  LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI, nullptr).Forget();
}

void SpyfallVoteDrawPanel::Open() {
  Write(textTitle, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  ExternalPanel::Open();
}

void SpyfallVoteDrawPanel::Close() {
  HideThumbnail();
  ExternalPanel::Close();
}

void SpyfallVoteDrawPanel::ClearAllSlot() {
  for (const Ref<SpyfallVoteDrawSlot>& card : createdSlots) ReturnCard(slotTemplate, card.Get());
  createdSlots.clear();
}

void SpyfallVoteDrawPanel::AddDrawSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  SpyfallVoteDrawSlot* card = TakeCard(slotTemplate, slotContainer);
  if (card == nullptr) return;
  card->SetInfo(playerInfo, playerColor);
  createdSlots.emplace_back(card);
}

void SpyfallVoteDrawPanel::ShowThumbnail() { Show(thumbnail, true); }
void SpyfallVoteDrawPanel::HideThumbnail() { Show(thumbnail, false); }

// Puts a pooled copy back to the covered state, whatever its last use left: question marks for the
// name, the plain frame colour, cover on, mark and picture off. The picture is not loaded yet;
// that waits for the reveal.
void SpyfallOutcastPlayerSlot::SetInfo(const SpyfallPlayerInfo& shown) {
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  hideMask = ObjectPartOf(this, "Cover");
  outcastMask = ObjectPartOf(this, "Outcast");
  playerAvatarUI = PartOf<ui::RawImage>(this, "Avatar");
  playerInfo = shown;
  revealed = false;
  Write(textName, "???");
  if (imageFrame) imageFrame->SetColor(defaultColor);
  Show(hideMask, true);
  Show(outcastMask, false);
  ShowOf(playerAvatarUI, false);
  // Stops a load left from the card's former player, so his picture does not appear on this card.
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
}

// Works from the playerInfo that SetInfo stored, so SetInfo must have run. Cancelling before the
// load makes a second reveal replace the first instead of running beside it.
lv::engine::Task<void> SpyfallOutcastPlayerSlot::RevealOutcast(lv::engine::Color playerColor) {
  // The name, the colour and the mark at once: the reveal does not wait on the picture's fetch.
  revealed = true;
  Write(textName, ProfanityChecker::Censoring(playerInfo.name));
  if (imageFrame) imageFrame->SetColor(playerColor);
  Show(outcastMask, true);
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
  const Ref<SpyfallOutcastPlayerSlot> self(this);
  // Picture and cover change places in the last step, so the cover stays on while there is no icon
  // to show.
  std::function<void()> uncovered = [self] {
    if (!self) return;
    ShowOf(self->playerAvatarUI, true);
    Show(self->hideMask, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI,
                               std::move(uncovered));
}

void SpyfallOutcastResultPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Player_Outcast"));
  Write(vilagerTeamLabel, LocalizationSystem::GetSpyfallLocalized("Villager"));
  Write(SpyTeamLabel, LocalizationSystem::GetSpyfallLocalized("Spy"));
  ExternalPanel::Open();
}

void SpyfallOutcastResultPanel::SetkeywordDispaly(const std::string& villangerWord, const std::string& spyWord) {
  Write(textVillangerWord, villangerWord);
  Write(textSpyWord, spyWord);
}

// Returns the cards and forgets the ids; without the second step AddPlayerSlot would skip these
// players at the next result.
void SpyfallOutcastResultPanel::ClearAllPlayerSlot() {
  for (const auto& [id, card] : createdSlots) ReturnCard(outcastPlayerSlotTemplate, card.Get());
  createdSlots.clear();
}

void SpyfallOutcastResultPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo) {
  if (createdSlots.count(playerInfo.id)) return;
  // Villagers go to one column and a player of another role to the spies' column.
  const Ref<GameObject>& column = playerInfo.role == SpyfallPlayerRole::villager ? villangerContainer : spyContainer;
  SpyfallOutcastPlayerSlot* card = TakeCard(outcastPlayerSlotTemplate, column);
  if (card == nullptr) return;
  card->SetInfo(playerInfo);
  createdSlots[playerInfo.id] = card;
}

// A missing entry and an entry whose card is gone are treated alike: one logged error and null.
SpyfallOutcastPlayerSlot* SpyfallOutcastResultPanel::GetPlayerSlot(const std::string& playerId) {
  const auto it = createdSlots.find(playerId);
  if (it == createdSlots.end() || !it->second) {
    LogNoOutcastSlot(playerId);
    return nullptr;
  }
  return it->second.Get();
}

void SpyfallOutcastResultPanel::RevealOutcastedPlayer(const std::string& playerId, lv::engine::Color playerColor) {
  // Not awaited: name and colour are set before RevealOutcast returns, and the picture follows
  // later.
  if (SpyfallOutcastPlayerSlot* card = GetPlayerSlot(playerId)) card->RevealOutcast(playerColor).Forget();
}

void SpyfallOutcastResultPanel::RemovePlayerSlot(const std::string& playerId) {
  SpyfallOutcastPlayerSlot* card = GetPlayerSlot(playerId);
  if (card == nullptr) return;
  ReturnCard(outcastPlayerSlotTemplate, card);
  createdSlots.erase(playerId);
}

// ---- the voice hint

void SpyfallHintVoicePanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  ExternalPanel::Open();
}

void SpyfallHintVoicePanel::Close() {
  // A picture still loading is not shown any more.
  loadingPlayerId.clear();
  ExternalPanel::Close();
}

// Wires the finish button for the coming turn and clears loadingPlayerId, which makes a picture
// still on its way count as outdated.
void SpyfallHintVoicePanel::SetInfo(const std::string& keyword) {
  if (ButtonSentHint) {
    ButtonSentHint->onClick.RemoveAllListeners();
    ButtonSentHint->onClick.AddListener([this] { FinishHint(); });
  }
  Write(keywordText, keyword);
  Write(finishLabel, LocalizationSystem::GetSpyfallLocalized("Finish"));
  loadingPlayerId.clear();
}

// This view and the one for another speaker are mirror images: here the word, the microphone and
// the finish button are on and the other speaker's profile is off. Both methods set the same four
// switches, so they can follow one another in either order.
void SpyfallHintVoicePanel::ShowLocalPlayerDisplay(const std::string& playerName, lv::engine::Color playerColor) {
  Write(titleTextLabel, LocalizationSystem::GetSpyfallLocalized("Your_Turn_Describe"));
  Write(textPlayerName, playerName);
  ShowOf(keywordText, true);
  Show(microphoneIcon, true);
  Show(playerProfile, false);
  if (playerLocalProfile) playerLocalProfile->SetColor(playerColor);
  Show(ButtonSentHint, true);
}

void SpyfallHintVoicePanel::ShowOtherPlayerDisplay(const std::string& playerId, const std::string& playerName,
                                                   lv::engine::Color playerColor) {
  Write(titleTextLabel, lv::Format(LocalizationSystem::GetSpyfallLocalized("Other_Turn_Describe"), playerName));
  Write(textPlayerName, playerName);
  ShowOf(keywordText, false);
  Show(microphoneIcon, false);
  Show(playerProfile, true);
  if (playerOtherProfile) playerOtherProfile->SetColor(playerColor);
  Show(ButtonSentHint, false);
  LoadAvatarDisplay(playerId).Forget();
}

// Looks at the whole hierarchy, so a closed panel counts as not shown even if the button itself is
// on.
bool SpyfallHintVoicePanel::IsFinishShown() const {
  return ButtonSentHint && ButtonSentHint->gameObject()->activeInHierarchy();
}

// loadingPlayerId is the ticket for this wait. If A is still loading when B begins to speak, the
// field holds B, so A's result no longer matches and is dropped. playerId is taken by value as it
// is compared after the wait.
lv::engine::Task<void> SpyfallHintVoicePanel::LoadAvatarDisplay(std::string playerId) {
  loadingPlayerId = playerId;
  Show(loadingAvatarUi, true);
  const Ref<SpyfallHintVoicePanel> self(this);
  std::shared_ptr<AvatarData> avatar = co_await NetworkService::GetAvatarDataAsyncByUserId(playerId);
  // Closed, destroyed or on to another speaker meanwhile: this picture is not wanted any more.
  if (!self || loadingPlayerId != playerId) co_return;
  loadingPlayerId.clear();
  if (avatar == nullptr) lv::engine::Debug::LogWarning("Spyfall: no avatar of " + playerId + " for the voice turn");
  if (playerAvatarUI) playerAvatarUI->SetColor(lv::engine::Color{1, 1, 1, 1});
  Show(loadingAvatarUi, false);
}

// The button goes off before the callback, so code behind onFinishHint already finds it hidden.
void SpyfallHintVoicePanel::FinishHint() {
  PlaySfx(SfxEnum::confirm);
  Show(ButtonSentHint, false);
  if (onFinishHint) onFinishHint();
}

// ---- the spy's answer

SpyfallSpyAnswerPanel* SpyfallChoiceElement::AnswerPanel() {
  SpyfallMainPanel* main = SpyfallLobbyPanel::MainPanel();
  return main != nullptr ? main->spyAnswerPanel.Get() : nullptr;
}

// The word sits inside the button, not directly on the choice, so it is looked up in a second
// step. The field is emptied first, so a choice without a button or label does not keep a former
// one.
void SpyfallChoiceElement::BindParts() {
  selectButton = PartOf<ui::Button>(this, "Select");
  selectMask = ObjectPartOf(this, "Selected");
  textTitle = Ref<ui::Text>();
  if (selectButton) {
    if (lv::engine::Transform* word = selectButton->gameObject()->transform()->Find("Word")) {
      textTitle = Ref<ui::Text>(word->GetComponent<ui::Text>());
    }
  }
}

void SpyfallChoiceElement::Init(const std::string& titleWord) {
  Write(textTitle, titleWord);
  ActiveSelectMask(false);
  if (selectButton) {
    selectButton->onClick.RemoveAllListeners();
    const Ref<SpyfallChoiceElement> self(this);
    selectButton->onClick.AddListener([self] {
      if (self) self->OnSelectTrigger();
    });
  }
}

void SpyfallChoiceElement::ActiveSelectMask(bool isActive) { Show(selectMask, isActive); }

// The mask shows before the panel is told. Should no title be bound, the first text below the
// choice is taken, hidden ones included. What is reported is the label's text, so the label must
// hold exactly the word the panel knows.
void SpyfallChoiceElement::OnSelectTrigger() {
  ActiveSelectMask(true);
  if (!textTitle) {
    for (ui::Text* label : gameObject()->GetComponentsInChildren<ui::Text>(true)) {
      if (label != nullptr) {
        textTitle = Ref<ui::Text>(label);
        break;
      }
    }
  }
  SpyfallSpyAnswerPanel* panel = owner ? owner.Get() : AnswerPanel();
  if (panel != nullptr && textTitle) panel->Selected(textTitle->text());
}

void SpyfallChoiceElement::SetInteractable(bool isInteractable) {
  if (selectButton) selectButton->SetInteractable(isInteractable);
}

void SpyfallSpyAnswerPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Select_Answer"));
  ExternalPanel::Open();
}

// Adds the choices one after another. CreateChoice waits a frame, so four different words appear
// over about four frames. The list is taken by value because the loop goes on after the caller has
// returned, and the panel may be gone after a wait.
lv::engine::Task<void> SpyfallSpyAnswerPanel::SetInfo(std::vector<std::string> wordGroup) {
  ClearCurrentChoices();
  const Ref<SpyfallSpyAnswerPanel> self(this);
  for (const std::string& word : wordGroup) {
    co_await CreateChoice(word);
    if (!self) co_return;
  }
}

// Takes a choice from the pool, hides it for a frame and then sets it up. The same word twice
// gives one choice; choicesDict is tested before the take and again after the wait, since another
// call may have added the word meanwhile.
lv::engine::Task<void> SpyfallSpyAnswerPanel::CreateChoice(std::string word) {
  if (choicesDict.count(word) || !choiceElementTemplate || !choiceContainer) co_return;
  SpyfallChoiceElement* choice = PoolHelper::GetPool<SpyfallChoiceElement>(choiceElementTemplate.Get(), choiceContainer->transform());
  if (choice == nullptr) co_return;
  choice->gameObject()->SetActive(false);
  const Ref<SpyfallChoiceElement> taken(choice);
  const Ref<SpyfallSpyAnswerPanel> self(this);
  co_await lv::engine::NextFrame();
  if (!self || !taken) co_return;
  // Cleared meanwhile, or the word came twice while its choice was on the way.
  if (choicesDict.count(word)) {
    ReturnCard(choiceElementTemplate, choice);
    co_return;
  }
  choice->gameObject()->SetActive(true);
  lv::engine::Transform* at = choice->gameObject()->transform();
  at->SetAsLastSibling();
  at->SetLocalScale(choiceElementTemplate->gameObject()->transform()->localScale());
  at->SetLocalRotation(lv::engine::Quaternion::identity());
  // The order counts: BindParts finds the label and the button that Init and SetInteractable use.
  choice->BindParts();
  choice->owner = Ref<SpyfallSpyAnswerPanel>(this);
  choice->Init(word);
  // Takes the panel's current setting, so a choice that arrives after SetInteracable was called is
  // locked or open like the others.
  choice->SetInteractable(interactable);
  createdChoices.emplace_back(choice);
  choicesDict[word] = choice;
}

// The list and the map name the same choices and have to be cleared together.
void SpyfallSpyAnswerPanel::ClearCurrentChoices() {
  for (const Ref<SpyfallChoiceElement>& choice : createdChoices) ReturnCard(choiceElementTemplate, choice.Get());
  createdChoices.clear();
  choicesDict.clear();
}

void SpyfallSpyAnswerPanel::Selected(const std::string& word) {
  PlaySfx(SfxEnum::confirm);
  if (onSelect) onSelect(word);
}

void SpyfallSpyAnswerPanel::ActiveSelectMaskWithMatchesWord(const std::string& word, bool active) {
  const auto it = choicesDict.find(word);
  if (it != choicesDict.end() && it->second) it->second->ActiveSelectMask(active);
}

// Stored as well as applied, for the choices CreateChoice is still to add.
void SpyfallSpyAnswerPanel::SetInteracable(bool intertacable) {
  interactable = intertacable;
  for (const Ref<SpyfallChoiceElement>& choice : createdChoices) {
    if (choice) choice->SetInteractable(intertacable);
  }
}

void SpyfallSpyAnswerSlot::BindParts() {
  textAnswer = PartOf<ui::Text>(this, "Answer");
  textName = PartOf<ui::Text>(this, "Name");
  imageFrame = PartOf<ui::Image>(this, "Frame");
  correctIcon = ObjectPartOf(this, "Correct");
  IncorrectIcon = ObjectPartOf(this, "Incorrect");
  loadingAvatarUi = ObjectPartOf(this, "Loading");
  playerAvatarUI = PartOf<ui::RawImage>(this, "Avatar");
}

void SpyfallSpyAnswerSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color, const std::string& answer,
                                   bool isCorrect) {
  BindParts();
  playerInfo = shown;
  Write(textAnswer, answer);
  Write(textName, ProfanityChecker::Censoring(shown.name));
  Show(correctIcon, isCorrect);
  Show(IncorrectIcon, !isCorrect);
  if (!loadAction) loadAction.Create();
  LoadAvatarDisplay().Forget();
}

// The mark is part of the template and already on in a new copy; this supplies the step that takes
// it off once the icon is placed.
lv::engine::Task<void> SpyfallSpyAnswerSlot::LoadAvatarDisplay() {
  const Ref<SpyfallSpyAnswerSlot> self(this);
  std::function<void()> loaded = [self] {
    if (self) Show(self->loadingAvatarUi, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUI,
                               std::move(loaded));
}

void SpyfallSpyAnswerResultPanel::Open() {
  PlaySfx(SfxEnum::openMenu);
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Select_Answer_Result"));
  ExternalPanel::Open();
}

void SpyfallSpyAnswerResultPanel::SetCorrectWord(const std::string& correctWord) { Write(textCorrectWord, "Key : " + correctWord); }

// Raises OnRevealSpyAnswer with the verdict once the card is filled, so a listener reacts to a
// card that already has its content. Without a card there is no event.
void SpyfallSpyAnswerResultPanel::AddPlayerAnswerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor,
                                                      const std::string& answer, bool isCorrectAnswer) {
  SpyfallSpyAnswerSlot* card = TakeCard(answerSlotTemplate, container);
  if (card == nullptr) return;
  card->SetInfo(playerInfo, playerColor, answer, isCorrectAnswer);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->UiEvent().OnRevealSpyAnswer(isCorrectAnswer);
  answerSlots.emplace_back(card);
}

void SpyfallSpyAnswerResultPanel::ClearPlayerAnswerSlots() {
  for (const Ref<SpyfallSpyAnswerSlot>& card : answerSlots) ReturnCard(answerSlotTemplate, card.Get());
  answerSlots.clear();
}

// ---- the option and waiting panels

void SpyfallSettingPanel::Initialize() {
  Write(titleLabel, LocalizationSystem::GetSpyfallLocalized("Option"));
  Write(resumeLabel, LocalizationSystem::GetSpyfallLocalized("Resume"));
  Write(quitLabel, LocalizationSystem::GetSpyfallLocalized("Quit"));
  AddListener();
}

void SpyfallSettingPanel::AddListener() {
  const Ref<SpyfallSettingPanel> self(this);
  if (resumeButton) {
    resumeButton->onClick.RemoveAllListeners();
    resumeButton->onClick.AddListener([self] {
      if (self) self->Resume();
    });
  }
  if (quitButton) {
    quitButton->onClick.RemoveAllListeners();
    quitButton->onClick.AddListener([self] {
      if (self) self->Quit();
    });
  }
}

void SpyfallSettingPanel::Resume() {
  PlaySfx(SfxEnum::menuTab);
  Close();
}

void SpyfallSettingPanel::Quit() {
  if (onQuit) onQuit();
  Close();
}

void SpyfallWaitingPanel::SetInfo(const std::string& title, const std::string& description) {
  Write(textTitle, title);
  Write(textDescription, description);
}

// ---- main panel

void SpyfallMainPanel::Initialize() {
  Write(historyButtonLabel, LocalizationSystem::GetSpyfallLocalized("History"));
  if (HistoryPanel) HistoryPanel->Initialize();
  AddListener();
}

// Called from Build and from Initialize, hence the removal before a listener is added; a doubled
// history listener would open and close the panel on one click.
void SpyfallMainPanel::AddListener() {
  const Ref<SpyfallMainPanel> self(this);
  if (historyButton) {
    historyButton->onClick.RemoveAllListeners();
    historyButton->onClick.AddListener([self] {
      if (self) self->OpenHistoryHint();
    });
  }
  if (SettingButton) {
    SettingButton->onClick.RemoveAllListeners();
    SettingButton->onClick.AddListener([self] {
      if (self) self->OpenSetting();
    });
  }
}

void SpyfallMainPanel::SetStateDisplay(const std::string& state) { Write(stateText, state); }

// One button opens and closes. The panel counts as open when it is active in the hierarchy and
// enabled, and the sound tells the two cases apart.
void SpyfallMainPanel::OpenHistoryHint() {
  if (!HistoryPanel) return;
  if (HistoryPanel->gameObject()->activeInHierarchy() && HistoryPanel->enabled()) {
    PlaySfx(SfxEnum::menuTab);
    HistoryPanel->Close();
  } else {
    PlaySfx(SfxEnum::openMenu);
    HistoryPanel->Open();
  }
}

void SpyfallMainPanel::OpenSetting() {
  PlaySfx(SfxEnum::openMenu);
  if (SettingPanel) SettingPanel->Open();
}

// Switches the objects off directly and does not go through their Close methods. The player cards,
// the mission, the history, the options and the chat stay as they are.
void SpyfallMainPanel::HideAllStatementPanel() {
  ShowOf(HintPanel, false);
  ShowOf(HintVoicePanel, false);
  ShowOf(KeywordPanel, false);
  ShowOf(ShowRolePanel, false);
  ShowOf(VoteDrawPanel, false);
  ShowOf(OutcastResultPanel, false);
  ShowOf(spyAnswerPanel, false);
  ShowOf(spyAnswerResultPanel, false);
  ShowOf(waitingPanel, false);
}

void SpyfallMainPanel::AlertPopup(const std::string& localizeId, bool cancelable, std::function<void()> onAccept,
                                  std::function<void()> onCancel) {
  PlaySfx(SfxEnum::cancel);
  UIAlertPopupData data;
  // The message is shown as given, not looked up.
  data.message = localizeId;
  data.confirm = LocalizationSystem::GetPartyGameLocalized("OK");
  data.OnConfirm = std::move(onAccept);
  if (cancelable) {
    data.cancel = LocalizationSystem::GetPartyGameLocalized("Cancel");
    data.OnCancel = std::move(onCancel);
  }
  ShowAlertPopup(std::move(data));
}

// A callback set in alertPopup takes over the popup; without one it goes to the navigator.
void SpyfallMainPanel::ShowAlertPopup(UIAlertPopupData data) {
  if (alertPopup) {
    alertPopup(std::move(data));
  } else {
    NavigatorState::ShowAlertPopup(std::move(data));
  }
}

namespace {

// One card: its colour behind it all, the avatar's picture large at its top with the name below,
// the owner's and outcast's marks in its upper corners, the vote marks' band, and one place at its
// bottom the lobby's readiness, the vote button and the hint take in turn.
void LayOutCard(SpyfallPlayerSlot& slot) {
  using lv::engine::Vector2;
  const float inner = kCardSize.x - 20;
  Over(slot.imageColorPlayer.Get());
  // The profile is 226 high and holds the picture of 180 above the name of 40, together 220.
  At(slot.playerProfile.Get(), {0.5f, 1}, {0, -10}, {inner, 226});
  At(slot.playerAvatarUI.Get(), {0.5f, 1}, {0, 0}, {180, 180});
  Label(slot.textName.Get(), 26);
  At(slot.textName.Get(), {0.5f, 0}, {0, 0}, {inner, 40});
  At(slot.imageOwner.Get(), {0, 1}, {8, -8}, {40, 40});
  At(slot.imageOutcast.Get(), {1, 1}, {-8, -8}, {40, 40});
  // Second row of corner marks: the first ends at 8 + 40 = 48, so -56 leaves a gap of 8.
  At(slot.onGetVotedElement.Get(), {0, 1}, {8, -56}, {40, 40});
  At(slot.onSendedElement.Get(), {1, 1}, {-8, -56}, {40, 40});
  At(slot.voteCountElement.Get(), {0.5f, 0}, {0, 70}, {inner, 28});
  Over(slot.voteContainer.Get());
  const Vector2 bottom{inner, 52};
  // Sharing one place works because SetDefaultElement hides the three before a mode shows its own;
  // two left on would overlap.
  for (GameObject* place : {slot.lobbyElement.Get(), slot.voteElement.Get(), slot.hintElement.Get()}) {
    At(place, {0.5f, 0}, {0, 10}, bottom);
  }
  Over(Label(slot.textReady.Get(), 24));
  Over(slot.buttonVote.Get());
  Over(Label(slot.voteLabel.Get(), 24));
  Over(Label(slot.textHint.Get(), 22));
}

}  // namespace

// Runs once, at the end of Build. It reaches into several sub-panels without testing them, so
// their fields must be set, and it adds sheets and arrangers that a second run would add again.
void SpyfallMainPanel::LayOut(SpyfallMainPanel& panel) {
  using lv::engine::Vector2;
  Over(&panel);
  At(Label(panel.stateText.Get(), 34), {0.5f, 1}, {0, -16}, {1000, 56});
  At(panel.countdownPanel.Get(), {1, 1}, {-kMargin, -16}, {kSideWidth, 56});
  Over(Label(panel.countdownPanel->textDuration.Get(), 34, lv::engine::ui::TextAnchor::MiddleRight));
  At(panel.countdownPanel->icon.Get(), {0, 0.5f}, {0, 0}, {48, 48});

  At(panel.PlayerPanel.Get(), {0.5f, 1}, {0, -kTopBand}, kGridSize);
  for (std::size_t i = 0; i < panel.PlayerPanel->playerSlot.size(); ++i) {
    SpyfallPlayerSlot* slot = panel.PlayerPanel->playerSlot[i].Get();
    if (slot == nullptr) continue;
    LayOutCard(*slot);
    const float column = static_cast<float>(i % kCardColumns), line = static_cast<float>(i / kCardColumns);
    At(slot, {0, 1}, {column * (kCardSize.x + kCardGap), -line * (kCardSize.y + kCardGap)}, kCardSize);
  }

  // The right column: the word, the category, then the history and option buttons at its foot.
  const Vector2 box{kSideWidth, 130};
  At(panel.KeywordPanel.Get(), {1, 1}, {-kMargin, -kTopBand}, box);
  At(Label(panel.KeywordPanel->headerLabel.Get(), 24), {0.5f, 1}, {0, -8}, {kSideWidth, 40});
  At(Label(panel.KeywordPanel->keywordText.Get(), 32), {0.5f, 0}, {0, 8}, {kSideWidth, 70});
  // Below the keyword box: 88 + 130 + 20 = 238 from the top.
  At(panel.MissionPanel.Get(), {1, 1}, {-kMargin, -kTopBand - box.y - kCardGap}, box);
  At(Label(panel.MissionPanel->textCategory.Get(), 24), {0.5f, 1}, {0, -8}, {kSideWidth, 40});
  At(Label(panel.MissionPanel->textKey.Get(), 32), {0.5f, 0}, {0, 8}, {kSideWidth, 70});
  const Vector2 button{kSideWidth, 64};
  At(panel.historyButton.Get(), {1, 0}, {-kMargin, kMargin + button.y + kCardGap}, button);
  Over(Label(panel.historyButtonLabel.Get(), 26));
  At(panel.SettingButton.Get(), {1, 0}, {-kMargin, kMargin}, button);
  // No field keeps this label, so it is found by the name Build gave it.
  if (lv::engine::Transform* label = panel.SettingButton->transform()->Find("OptionLabel")) {
    Over(Label(label->gameObject()->GetComponent<ui::Text>(), 26));
  }

  // The chat down the left of the grid.
  At(panel.chatPanel.Get(), {0, 1}, {kMargin, -kTopBand}, {kSideWidth, kGridSize.y});

  // The hint's input (or the speaker's turn) across the bottom band.
  for (lv::engine::Component* bar : {static_cast<lv::engine::Component*>(panel.HintPanel.Get()),
                                     static_cast<lv::engine::Component*>(panel.HintVoicePanel.Get())}) {
    // Both bars lie on the same spot, 24 above the lower edge and 260 - 24 = 236 high, as wide as
    // the grid.
    At(bar, {0.5f, 0}, {0, kMargin}, {kGridSize.x, kBottomBand - kMargin});
    auto* sheet = bar->gameObject()->AddComponent<ui::Image>();
    sheet->SetColor(setting_page::kSheetColor);
    bar->gameObject()->AddComponent<setting_page::ArrangeLater>();
  }
  Label(panel.HintPanel->titleTextLabel.Get(), 28);
  Label(panel.HintPanel->keywordText.Get(), 28);
  Label(panel.HintVoicePanel->titleTextLabel.Get(), 28);

  // The statements and choices over the grid; the option smaller, in the screen's middle.
  const std::vector<lv::engine::Component*> overTheGrid{
      panel.HistoryPanel.Get(),      panel.ShowRolePanel.Get(),  panel.VoteDrawPanel.Get(),
      panel.OutcastResultPanel.Get(), panel.spyAnswerPanel.Get(), panel.spyAnswerResultPanel.Get(),
      panel.waitingPanel.Get()};
  for (lv::engine::Component* over : overTheGrid) {
    if (over != nullptr) OverTheGrid(over);
  }
  Label(panel.ShowRolePanel->headerLabel.Get(), 34);
  At(panel.ShowRolePanel->playerAvatarUI.Get(), {0.5f, 0.5f}, {0, 0}, {240, 240});
  Label(panel.ShowRolePanel->textName.Get(), 30);
  Label(panel.ShowRolePanel->textRole.Get(), 30);
  Label(panel.waitingPanel->textTitle.Get(), 34);
  Label(panel.waitingPanel->textDescription.Get(), 26);
  At(panel.SettingPanel.Get(), {0.5f, 0.5f}, {0, 0}, {600, 400});
  panel.SettingPanel->gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  Label(panel.SettingPanel->titleLabel.Get(), 34);
  if (GameObject* loading = panel.LoadingPanel.Get()) Over(loading);
}

// Creates the whole tree with its templates, keeps the references and leaves the panel hidden. The
// child names given to the templates are the ones the BindParts and SetInfo methods search for, so
// the two must be changed together. Layout and listeners come at the end, when the parts exist.
SpyfallMainPanel* SpyfallMainPanel::Build(lv::engine::Transform* parent) {
  auto* panel = PanelObject<SpyfallMainPanel>("Main", parent);
  lv::engine::Transform* at = panel->gameObject()->transform();
  panel->stateText = setting_page::MakeText("State", at);

  auto* countdown = PanelObject<SpyfallCountdownPanel>("Countdown", at);
  countdown->icon = Holder("Icon", countdown->gameObject()->transform(), false);
  countdown->textDuration = setting_page::MakeText("Duration", countdown->gameObject()->transform());
  panel->countdownPanel = countdown;

  GameObject* row = Holder("Players", at);
  auto* players = row->AddComponent<SpyfallPlayerPanel>();
  for (std::int32_t i = 0; i < SpyfallPlayerPanel::kCards; ++i) {
    GameObject* card = Holder("Card" + std::to_string(i), row->transform());
    auto* slot = card->AddComponent<SpyfallPlayerSlot>();
    slot->imageColorPlayer = MakeImage("Color", card->transform());
    // The colour is set once, by the card's place; GetPlayerColor reads it back as the player's
    // colour.
    slot->imageColorPlayer->SetColor(kCardColors[i]);
    GameObject* profile = Holder("Profile", card->transform());
    slot->playerProfile = profile;
    slot->playerAvatarUI = MakeRawImage("Avatar", profile->transform());
    slot->textName = setting_page::MakeText("Name", profile->transform());
    slot->imageOwner = MakeImage("Owner", card->transform());
    slot->imageOutcast = MakeImage("Outcast", card->transform());
    GameObject* lobby = Holder("Lobby", card->transform());
    slot->lobbyElement = lobby;
    slot->textReady = setting_page::MakeText("Ready", lobby->transform());
    GameObject* vote = Holder("Vote", card->transform());
    slot->voteElement = vote;
    slot->buttonVote = setting_page::MakeButton("VoteButton", vote->transform());
    slot->voteLabel = setting_page::MakeText("VoteLabel", slot->buttonVote->gameObject()->transform());
    slot->onGetVotedElement = Holder("Voted", card->transform());
    GameObject* counts = Holder("VoteCount", card->transform());
    slot->voteCountElement = counts;
    slot->voteContainer = Holder("Marks", counts->transform());
    GameObject* hint = Holder("Hint", card->transform());
    slot->hintElement = hint;
    slot->textHint = setting_page::MakeText("HintText", hint->transform());
    slot->onSendedElement = Holder("HintSent", card->transform());
    // Holder leaves the elements visible by default, so the card is emptied once here. The
    // hint-sent mark is not covered by SetDefault and has its own call.
    slot->SetDefault();
    slot->HideSentHint();
    players->playerSlot.emplace_back(slot);
  }
  panel->PlayerPanel = players;

  auto* keyword = PanelObject<SpyfallKeywordPanel>("Keyword", at);
  keyword->headerLabel = setting_page::MakeText("Header", keyword->gameObject()->transform());
  keyword->keywordText = setting_page::MakeText("Word", keyword->gameObject()->transform());
  panel->KeywordPanel = keyword;

  auto* mission = PanelObject<SpyfallMissionPanel>("Mission", at);
  mission->textCategory = setting_page::MakeText("Category", mission->gameObject()->transform());
  mission->textKey = setting_page::MakeText("Word", mission->gameObject()->transform());
  panel->MissionPanel = mission;

  auto* history = PanelObject<SpyfallHistoryPanel>("History", at);
  lv::engine::Transform* historyAt = history->gameObject()->transform();
  history->titleLabel = setting_page::MakeText("Title", historyAt);
  history->closeButton = setting_page::MakeButton("Close", historyAt);
  history->container = Holder("Entries", historyAt);
  // An inactive pattern for the pool. Its name is what ReturnCard passes back, and copies come
  // from it through TakeCard.
  GameObject* entry = Holder("SpyfallHintBox", historyAt, false);
  auto* box = entry->AddComponent<SpyfallHintBox>();
  box->colorImage = MakeImage("Color", entry->transform());
  box->nameText = setting_page::MakeText("Name", entry->transform());
  box->hintText = setting_page::MakeText("Hint", entry->transform());
  history->spyfallHintBoxTemplate = box;
  history->roundLineTemplate = Holder("SpyfallRoundLine", historyAt, false);
  history->Initialize();
  panel->HistoryPanel = history;
  panel->historyButton = setting_page::MakeButton("HistoryButton", at);
  panel->historyButtonLabel = setting_page::MakeText("HistoryLabel", panel->historyButton->gameObject()->transform());
  panel->SettingButton = setting_page::MakeButton("OptionButton", at);
  // This text is written here because no field keeps the label for a later Initialize.
  setting_page::MakeText("OptionLabel", panel->SettingButton->gameObject()->transform())
      ->SetText(LocalizationSystem::GetSpyfallLocalized("Option"));

  auto* role = PanelObject<SpyfallShowRolePanel>("ShowRole", at);
  lv::engine::Transform* roleAt = role->gameObject()->transform();
  role->headerLabel = setting_page::MakeText("Header", roleAt);
  GameObject* roleContent = Holder("Content", roleAt);
  role->content = roleContent;
  role->imagePlayerColor = MakeImage("Color", roleContent->transform());
  role->textName = setting_page::MakeText("Name", roleContent->transform());
  role->textRole = setting_page::MakeText("Role", roleContent->transform());
  role->playerAvatarUI = MakeRawImage("Avatar", roleContent->transform());
  role->loadingAvatarUi = Holder("Loading", roleContent->transform(), false);
  panel->ShowRolePanel = role;

  auto* draw = PanelObject<SpyfallVoteDrawPanel>("VoteDraw", at);
  lv::engine::Transform* drawAt = draw->gameObject()->transform();
  draw->textTitle = setting_page::MakeText("Title", drawAt);
  draw->thumbnail = Holder("Thumbnail", drawAt, false);
  draw->slotContainer = Holder("Cards", drawAt);
  // The template's own fields stay unbound; the copies find their parts in SetInfo.
  GameObject* drawCard = Holder("SpyfallVoteDrawSlot", drawAt, false);
  drawCard->AddComponent<SpyfallVoteDrawSlot>();
  MakeImage("Frame", drawCard->transform());
  MakeRawImage("Avatar", drawCard->transform());
  setting_page::MakeText("Name", drawCard->transform());
  draw->slotTemplate = drawCard->GetComponent<SpyfallVoteDrawSlot>();
  panel->VoteDrawPanel = draw;

  auto* outcast = PanelObject<SpyfallOutcastResultPanel>("OutcastResult", at);
  lv::engine::Transform* outcastAt = outcast->gameObject()->transform();
  outcast->headerLabel = setting_page::MakeText("Header", outcastAt);
  outcast->vilagerTeamLabel = setting_page::MakeText("VillagerTeam", outcastAt);
  outcast->textVillangerWord = setting_page::MakeText("VillagerWord", outcastAt);
  outcast->villangerContainer = Holder("Villagers", outcastAt);
  outcast->SpyTeamLabel = setting_page::MakeText("SpyTeam", outcastAt);
  outcast->textSpyWord = setting_page::MakeText("SpyWord", outcastAt);
  outcast->spyContainer = Holder("Spies", outcastAt);
  GameObject* outcastCard = Holder("SpyfallOutcastPlayerSlot", outcastAt, false);
  outcastCard->AddComponent<SpyfallOutcastPlayerSlot>();
  MakeImage("Frame", outcastCard->transform());
  MakeRawImage("Avatar", outcastCard->transform())->gameObject()->SetActive(false);
  setting_page::MakeText("Name", outcastCard->transform());
  Holder("Cover", outcastCard->transform());
  Holder("Outcast", outcastCard->transform(), false);
  outcast->outcastPlayerSlotTemplate = outcastCard->GetComponent<SpyfallOutcastPlayerSlot>();
  panel->OutcastResultPanel = outcast;

  auto* hint = PanelObject<SpyfallHintPanel>("HintInput", at);
  lv::engine::Transform* hintAt = hint->gameObject()->transform();
  hint->titleTextLabel = setting_page::MakeText("Title", hintAt);
  hint->keywordText = setting_page::MakeText("Word", hintAt);
  hint->countText = setting_page::MakeText("Count", hintAt);
  hint->inputField = setting_page::MakeInput("Field", hintAt);
  // The send button and the field get their listeners in SpyfallHintPanel::AddListener, at each
  // Open.
  hint->ButtonSentHint = setting_page::MakeButton("Send", hintAt);
  panel->HintPanel = hint;

  auto* voice = PanelObject<SpyfallHintVoicePanel>("HintVoice", at);
  lv::engine::Transform* voiceAt = voice->gameObject()->transform();
  voice->titleTextLabel = setting_page::MakeText("Title", voiceAt);
  voice->keywordText = setting_page::MakeText("Word", voiceAt);
  voice->textPlayerName = setting_page::MakeText("Speaker", voiceAt);
  voice->playerLocalProfile = MakeImage("LocalColor", voiceAt);
  voice->microphoneIcon = Holder("Microphone", voiceAt, false);
  GameObject* other = Holder("OtherSpeaker", voiceAt, false);
  voice->playerProfile = other;
  voice->playerOtherProfile = MakeImage("OtherColor", other->transform());
  voice->playerAvatarUI = MakeImage("Avatar", other->transform());
  voice->loadingAvatarUi = Holder("Loading", other->transform(), false);
  voice->ButtonSentHint = setting_page::MakeButton("Finish", voiceAt);
  voice->finishLabel = setting_page::MakeText("FinishLabel", voice->ButtonSentHint->gameObject()->transform());
  panel->HintVoicePanel = voice;

  auto* answer = PanelObject<SpyfallSpyAnswerPanel>("SpyAnswer", at);
  lv::engine::Transform* answerAt = answer->gameObject()->transform();
  answer->headerLabel = setting_page::MakeText("Header", answerAt);
  answer->choiceContainer = Holder("Choices", answerAt);
  GameObject* choiceObject = Holder("SpyfallChoiceElement", answerAt, false);
  auto* choice = choiceObject->AddComponent<SpyfallChoiceElement>();
  // Word goes inside the Select button, where SpyfallChoiceElement::BindParts looks for it.
  setting_page::MakeText("Word", setting_page::MakeButton("Select", choiceObject->transform())->gameObject()->transform());
  Holder("Selected", choiceObject->transform(), false);
  choice->BindParts();
  answer->choiceElementTemplate = choice;
  panel->spyAnswerPanel = answer;

  auto* answerResult = PanelObject<SpyfallSpyAnswerResultPanel>("SpyAnswerResult", at);
  lv::engine::Transform* answerResultAt = answerResult->gameObject()->transform();
  answerResult->headerLabel = setting_page::MakeText("Header", answerResultAt);
  answerResult->textCorrectWord = setting_page::MakeText("CorrectWord", answerResultAt);
  answerResult->container = Holder("Answers", answerResultAt);
  GameObject* answerCard = Holder("SpyfallSpyAnswerSlot", answerResultAt, false);
  auto* answerSlot = answerCard->AddComponent<SpyfallSpyAnswerSlot>();
  MakeImage("Frame", answerCard->transform());
  MakeRawImage("Avatar", answerCard->transform());
  Holder("Loading", answerCard->transform());
  setting_page::MakeText("Name", answerCard->transform());
  setting_page::MakeText("Answer", answerCard->transform());
  Holder("Correct", answerCard->transform(), false);
  Holder("Incorrect", answerCard->transform(), false);
  answerSlot->BindParts();
  answerResult->answerSlotTemplate = answerSlot;
  panel->spyAnswerResultPanel = answerResult;

  auto* waiting = PanelObject<SpyfallWaitingPanel>("Waiting", at);
  waiting->textTitle = setting_page::MakeText("Title", waiting->gameObject()->transform());
  waiting->textDescription = setting_page::MakeText("Description", waiting->gameObject()->transform());
  panel->waitingPanel = waiting;

  panel->chatPanel = GeneralChatPanel::Build(at);

  auto* option = PanelObject<SpyfallSettingPanel>("Option", at);
  lv::engine::Transform* optionAt = option->gameObject()->transform();
  option->titleLabel = setting_page::MakeText("Title", optionAt);
  option->resumeButton = setting_page::MakeButton("Resume", optionAt);
  option->resumeLabel = setting_page::MakeText("ResumeLabel", option->resumeButton->gameObject()->transform());
  option->quitButton = setting_page::MakeButton("Quit", optionAt);
  option->quitLabel = setting_page::MakeText("QuitLabel", option->quitButton->gameObject()->transform());
  panel->SettingPanel = option;

  panel->LoadingPanel = Holder("Loading", at, false);
  // Needs the sub-panels' fields, so it comes after the last of them is set.
  LayOut(*panel);
  // The buttons work before the manager's initialisation names the labels.
  panel->AddListener();
  return panel;
}

// ---- result

void SpyfallPlayerGameResultSlot::BindParts() {
  textName = PartOf<ui::Text>(this, "Name");
  // The frame is the child named Color here, not Frame as on the tie and outcast cards.
  imageFrame = PartOf<ui::Image>(this, "Color");
  loadingMask = ObjectPartOf(this, "Loading");
  playerAvatarUi = PartOf<ui::RawImage>(this, "Avatar");
}

void SpyfallPlayerGameResultSlot::SetInfo(const SpyfallPlayerInfo& shown, lv::engine::Color playerColor) {
  BindParts();
  playerInfo = shown;
  Write(textName, ProfanityChecker::Censoring(shown.name));
  if (imageFrame) imageFrame->SetColor(playerColor);
  if (loadAction) {
    loadAction.Cancel();
  } else {
    loadAction.Create();
  }
  LoadAvatarDisplay().Forget();
}

lv::engine::Task<void> SpyfallPlayerGameResultSlot::LoadAvatarDisplay() {
  Show(loadingMask, true);
  const Ref<SpyfallPlayerGameResultSlot> self(this);
  std::function<void()> loaded = [self] {
    if (self) Show(self->loadingMask, false);
  };
  return LoadSpyfallAvatarIcon(Ref<lv::engine::Component>(this), &loadAction, playerInfo.id, playerAvatarUi,
                               std::move(loaded));
}

void SpyfallResultPanel::Open() {
  Write(headerLabel, LocalizationSystem::GetSpyfallLocalized("Game_Result"));
  Write(villagerWinnerLabel, LocalizationSystem::GetSpyfallLocalized("Villager_Win"));
  Write(SpyWinnerLabel, LocalizationSystem::GetSpyfallLocalized("Spy_Win"));
  Write(villagerTeamLabel, LocalizationSystem::GetSpyfallLocalized("Villager"));
  Write(spyTeamLabel, LocalizationSystem::GetSpyfallLocalized("Spy"));
  BoardGameResultPanel::Open();
}

// Gives null for a role that is neither, and ShowWinnerRole then shows no banner.
lv::engine::GameObject* SpyfallResultPanel::GetWindow(SpyfallPlayerRole role) const {
  if (role == SpyfallPlayerRole::Spy) return spyWindow.Get();
  if (role == SpyfallPlayerRole::villager) return villangerWindow.Get();
  return nullptr;
}

lv::engine::GameObject* SpyfallResultPanel::GetContainer(SpyfallPlayerRole role) const {
  if (role == SpyfallPlayerRole::Spy) return spyContainer.Get();
  if (role == SpyfallPlayerRole::villager) return villangerContainer.Get();
  return nullptr;
}

// Both banners go off first, so the result of a former game does not stay beside the new one.
void SpyfallResultPanel::ShowWinnerRole(SpyfallPlayerRole winnerRole) {
  Show(villangerWindow, false);
  Show(spyWindow, false);
  if (GameObject* window = GetWindow(winnerRole)) window->SetActive(true);
}

void SpyfallResultPanel::SetKeywordRoleDisplay(const std::string& villageKeyword, const std::string& spyKeyword) {
  Write(villageKey, villageKeyword);
  Write(spyKey, spyKeyword);
}

// The player's own role picks the column, whoever won. A role without a column is left out. There
// is no test for a player added twice, so former cards are to be cleared first with
// ClearWinnerPlayerSlot.
void SpyfallResultPanel::AddPlayerSlot(const SpyfallPlayerInfo& playerInfo, lv::engine::Color playerColor) {
  GameObject* column = GetContainer(playerInfo.role);
  if (column == nullptr) return;
  SpyfallPlayerGameResultSlot* slot = TakeCard(slotTemplate, Ref<GameObject>(column));
  if (slot == nullptr) return;
  lv::engine::Transform* at = slot->gameObject()->transform();
  // Set from the template, because a pooled copy may come with the scale and rotation of another
  // parent.
  at->SetLocalScale(slotTemplate->gameObject()->transform()->localScale());
  at->SetLocalRotation(lv::engine::Quaternion::identity());
  slot->SetInfo(playerInfo, playerColor);
  createdSlots.emplace_back(slot);
}

void SpyfallResultPanel::ClearWinnerPlayerSlot() {
  for (const Ref<SpyfallPlayerGameResultSlot>& slot : createdSlots) ReturnCard(slotTemplate, slot.Get());
  createdSlots.clear();
}

// Builds the tree first and lays it out after. Both teams use the same child names, Team, Word and
// Players, which lets one layout loop serve either.
SpyfallResultPanel* SpyfallResultPanel::Build(lv::engine::Transform* parent) {
  auto* panel = PanelObject<SpyfallResultPanel>("Result", parent);
  lv::engine::Transform* at = panel->gameObject()->transform();
  panel->headerLabel = setting_page::MakeText("Header", at);
  panel->villangerWindow = Holder("VillagerWin", at, false);
  panel->villagerWinnerLabel = setting_page::MakeText("Label", panel->villangerWindow->transform());
  panel->spyWindow = Holder("SpyWin", at, false);
  panel->SpyWinnerLabel = setting_page::MakeText("Label", panel->spyWindow->transform());
  GameObject* villagers = Holder("Villagers", at);
  panel->villagerTeamLabel = setting_page::MakeText("Team", villagers->transform());
  panel->villageKey = setting_page::MakeText("Word", villagers->transform());
  panel->villangerContainer = Holder("Players", villagers->transform());
  GameObject* spies = Holder("Spies", at);
  panel->spyTeamLabel = setting_page::MakeText("Team", spies->transform());
  panel->spyKey = setting_page::MakeText("Word", spies->transform());
  panel->spyContainer = Holder("Players", spies->transform());
  GameObject* card = Holder("SpyfallPlayerGameResultSlot", at, false);
  auto* slot = card->AddComponent<SpyfallPlayerGameResultSlot>();
  MakeImage("Color", card->transform());
  MakeRawImage("Avatar", card->transform());
  Holder("Loading", card->transform(), false);
  setting_page::MakeText("Name", card->transform());
  slot->BindParts();
  panel->slotTemplate = slot;
  // Over the screen: the header and the winners' banner at the top, each team's players in its
  // half below, each card with its avatar's picture large over its name.
  Over(panel);
  panel->gameObject()->AddComponent<ui::Image>()->SetColor(setting_page::kSheetColor);
  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
  At(Label(panel->headerLabel.Get(), 40), {0.5f, 1}, {0, -16}, {1000, 60});
  for (GameObject* banner : {panel->villangerWindow.Get(), panel->spyWindow.Get()}) At(banner, {0.5f, 1}, {0, -84}, {1000, 60});
  Over(Label(panel->villagerWinnerLabel.Get(), 36));
  Over(Label(panel->SpyWinnerLabel.Get(), 36));
  // Margin 24 + 36 = 60, plus 900, reaches 960, the middle of a 1920 canvas, so the two halves
  // meet without overlapping. Downwards, 168 + 860 = 1028 stays within 1080.
  const lv::engine::Vector2 half{900, 860};
  At(villagers, {0, 1}, {kMargin + 36, -168}, half);
  At(spies, {1, 1}, {-kMargin - 36, -168}, half);
  for (GameObject* team : {villagers, spies}) {
    lv::engine::Transform* t = team->transform();
    At(Label(t->Find("Team")->gameObject()->GetComponent<ui::Text>(), 32), {0.5f, 1}, {0, 0}, {half.x, 48});
    At(Label(t->Find("Word")->gameObject()->GetComponent<ui::Text>(), 28), {0.5f, 1}, {0, -52}, {half.x, 44});
    // The players get 860 - 108 = 752 below team and word. At 900 wide, TakeCard puts four cards
    // of 200 in a row, and two rows of 250 with their gap take 520, so eight cards fit.
    At(t->Find("Players")->gameObject(), {0.5f, 1}, {0, -108}, {half.x, half.y - 108});
  }
  // TakeCard reads the size for its rows from the card, so this size sets the spacing of the
  // team's players.
  At(card, {0.5f, 0.5f}, {0, 0}, {200, 250});
  Over(card->transform()->Find("Color")->gameObject());
  At(card->transform()->Find("Avatar")->gameObject(), {0.5f, 1}, {0, -10}, {180, 180});
  At(card->transform()->Find("Loading")->gameObject(), {0.5f, 1}, {0, -10}, {180, 180});
  At(Label(card->transform()->Find("Name")->gameObject()->GetComponent<ui::Text>(), 24), {0.5f, 0}, {0, 8}, {190, 44});
  return panel;
}

}  // namespace Lumaville
