/*
 * Runs a rock-paper-scissors duel over a character's head and mirrors the opponent's side over the
 * other character. The panel class builds and switches the bubble's widgets; the duel controller
 * drives it from the local player's pick to the answer exchange, the result and the delayed hide;
 * the component at the end ticks that controller and feeds it incoming match messages. The local
 * side runs on a state machine with countdowns, the mirror on a coroutine alone. Build must come
 * before Initialize, and StartPlayRps before an opponent's messages are accepted. Cancellation
 * sources tie pending steps to one duel.
 */
#include "games/arcade/arcade_town.hpp"
#include "games/arcade/duel/rps_duel.hpp"

#include <cmath>
#include <utility>

#include "data/default_animation.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "games/arcade/arcade_town.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "world/camera/camera_control.hpp"
#include "world/camera_follow.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/input/raycast_controller.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/level_room.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::Vector2;
using lv::engine::Vector3;

constexpr float kForceZoom = 4.8f;
// The width is split into three columns for the choice buttons: 240 / 3 = 80 units, so a 64 unit
// sign leaves a gap of 16 to its neighbour.
constexpr float kBubbleWidth = 240;
constexpr float kBubbleHeight = 150;
constexpr float kBubbleBottom = 80;  // above the name line
constexpr float kSign = 64;

// Anchors and pivot sit at the bottom centre, so an offset runs from the parent's bottom centre to
// the child's: {0, 0} stands on the parent's lower edge, and a negative x moves left of the
// middle.
GameObject* Child(const char* name, GameObject* parent, Vector2 offset, Vector2 size) {
  GameObject* child = GameObject::Create(name, parent->transform());
  auto* rect = child->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0.5f, 0});
  rect->SetAnchorMax({0.5f, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
  return child;
}

lv::engine::ui::Image* ImageChild(const char* name, GameObject* parent, Vector2 offset, Vector2 size) {
  auto* image = Child(name, parent, offset, size)->AddComponent<lv::engine::ui::Image>();
  // These pictures are only for show; as raycast targets they could take the taps meant for the
  // buttons they overlap.
  image->SetRaycastTarget(false);
  return image;
}

// Accepts null, so the panel's show and hide methods can be called before Build or after the
// widgets are gone.
void SetActive(lv::engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

// Reads the object's own flag, not its parents': the answer box can count as shown while the whole
// bubble is hidden.
bool IsActive(const lv::engine::GameObject* object) { return object != nullptr && object->activeSelf(); }

// Null when the widget is gone, which SetActive and IsActive both accept.
template <class T>
GameObject* ObjectOf(const lv::engine::Ref<T>& widget) {
  T* w = widget.Get();
  return w != nullptr ? w->gameObject() : nullptr;
}

// The duel controller of a character of that player, or null.
RpsCharacterController* ControllerOfUser(const std::string& userId) {
  // An empty id must not match a character that has no user id set.
  if (userId.empty()) return nullptr;
  for (Character* character : lv::engine::Object::FindObjectsOfType<Character>()) {
    if (character->UserId != userId) continue;
    CharacterControl* control = character->Control();
    ActionGameCharacterController* game =
        control != nullptr ? ActionGameCharacterController::Of(control->ActionGameController()) : nullptr;
    // The pointer leads into the character's own component and does not keep it alive, so use it
    // at once and do not store it. A matching character without a duel controller is passed over
    // and the search goes on.
    if (game != nullptr) return &game->rpsBattleController;
  }
  return nullptr;
}

}  // namespace

// Judged from the side of own: rock against scissors is a win, and the same round seen by the
// opponent, scissors against rock, is a lose. While either side has not chosen there is no result
// at all, which differs from a draw.
std::optional<ActionGameResultType> RpsResult(RpsChoice own, RpsChoice opponent) {
  if (own == RpsChoice::none || opponent == RpsChoice::none) return std::nullopt;
  if (own == opponent) return ActionGameResultType::draw;
  const bool wins = (own == RpsChoice::rock && opponent == RpsChoice::scissors) ||
                    (own == RpsChoice::paper && opponent == RpsChoice::rock) ||
                    (own == RpsChoice::scissors && opponent == RpsChoice::paper);
  return wins ? ActionGameResultType::win : ActionGameResultType::lose;
}

// The names double as the last part of the result sprite paths in LoadSprite, so changing one also
// changes which picture is looked up.
const char* ActionGameResultName(ActionGameResultType result) {
  switch (result) {
    case ActionGameResultType::win: return "win";
    case ActionGameResultType::lose: return "lose";
    case ActionGameResultType::draw: return "draw";
  }
  return "";
}

// ---- RpsBattlePanel

void RpsBattlePanel::Build(GameObject* canvas) {
  // A second call leaves the existing bubble and its button listeners as they are.
  if (canvas == nullptr || bubble) return;
  GameObject* root = Child("RpsBubble", canvas, {0, kBubbleBottom}, {kBubbleWidth, kBubbleHeight});
  bubble = root;
  GameObject* box = Child("RpsChoiceBox", root, {0, 0}, {kBubbleWidth, kSign});
  rpsChoiceBox = box;
  const float step = kBubbleWidth / 3;
  const char* names[] = {"Rock", "Paper", "Scissors"};
  lv::engine::Ref<lv::engine::ui::Button>* buttons[] = {&rockButton, &paperButton, &scissorsButton};
  for (int i = 0; i < 3; ++i) {
    // The three buttons stand at x -80, 0 and 80 around the middle of the box.
    GameObject* object = Child(names[i], box, {(static_cast<float>(i) - 1) * step, 0}, {kSign, kSign});
    // The cast relies on rock, paper and scissors having the values 1, 2 and 3 in the order of the
    // arrays above; reordering the enum would put the wrong picture on a button.
    object->AddComponent<lv::engine::ui::Image>()->SetSprite(std::string(RpsChoicePath) + RpsChoiceName(static_cast<RpsChoice>(i + 1)).data());
    *buttons[i] = object->AddComponent<lv::engine::ui::Button>();
  }
  GameObject* answer = Child("AnswerBox", root, {0, 0}, {kSign * 1.5f, kSign * 1.5f});
  answerBox = answer;
  // The box is 96 high and the sign 64, so an offset of 16 centres the sign in it.
  selectAnswerImg = ImageChild("SelectAnswer", answer, {0, kSign * 0.25f}, {kSign, kSign});
  // The stroke is created before the number and is slightly larger, 38.4 against 32, so that it
  // shows as a rim around the digit. Both start at y 96, just above the answer box.
  countdownStrokeImg = ImageChild("CountdownStroke", root, {0, kSign * 1.5f}, {kSign * 0.6f, kSign * 0.6f});
  countdownImg = ImageChild("Countdown", root, {0, kSign * 1.5f}, {kSign * 0.5f, kSign * 0.5f});
  gameResultImg = ImageChild("GameResult", root, {0, kSign * 1.6f}, {kBubbleWidth * 0.6f, kSign * 0.6f});
  // The parts start hidden because the duel's steps turn them on one by one. The choice box stays
  // active under the hidden root.
  SetActive(answer, false);
  SetActive(ObjectOf(countdownImg), false);
  SetActive(ObjectOf(countdownStrokeImg), false);
  SetActive(ObjectOf(gameResultImg), false);
  root->SetActive(false);
}

// Fills the path tables once; later calls return at the first check. It must run before a sign,
// digit or result is set, since the setters look up these tables.
void RpsBattlePanel::LoadSprite() {
  if (!rpsChoiceSprite.empty()) return;
  // Starts at 0 so that RpsChoice::none gets a picture as well: the duel shows it while a pick is
  // still secret.
  for (int i = 0; i <= 3; ++i) {
    const auto choice = static_cast<RpsChoice>(i);
    rpsChoiceSprite[choice] = std::string(RpsChoicePath) + std::string(RpsChoiceName(choice));
  }
  // MaxNumber itself gets no entry, so a countdown has to start below it for its first digit to
  // show.
  for (int digit = 0; digit < MaxNumber; ++digit) {
    rpsNumberSprite[digit] = std::string(NumberPath) + std::to_string(digit);
    rpsStrokeSprite[digit] = std::string(NumberStrokePath) + std::to_string(digit);
  }
  for (ActionGameResultType result : {ActionGameResultType::win, ActionGameResultType::lose, ActionGameResultType::draw}) {
    actionGameResultTypeSprite[result] = std::string(ResultPath) + ActionGameResultName(result);
  }
}

// Buttons that do not exist yet are skipped without a later retry, so the panel has to be built
// first.
void RpsBattlePanel::InitButton(std::function<void(RpsChoice)> onPick) {
  const std::pair<lv::engine::ui::Button*, RpsChoice> buttons[] = {
      {rockButton.Get(), RpsChoice::rock}, {paperButton.Get(), RpsChoice::paper}, {scissorsButton.Get(), RpsChoice::scissors}};
  for (const auto& [button, choice] : buttons) {
    if (button == nullptr) continue;
    // Without this a second Initialize would leave the earlier listener in place and one tap would
    // report twice.
    button->onClick.RemoveAllListeners();
    // Copied to a plain variable because a lambda cannot capture a structured binding before
    // C++20.
    const RpsChoice pick = choice;
    button->onClick.AddListener([onPick, pick] {
      if (onPick) onPick(pick);
    });
  }
}

void RpsBattlePanel::ShowRpsChoice() { SetActive(rpsChoiceBox.Get(), true); }
void RpsBattlePanel::HideRpsChoice() { SetActive(rpsChoiceBox.Get(), false); }

lv::engine::ui::Button* RpsBattlePanel::ButtonOf(RpsChoice choice) const {
  switch (choice) {
    case RpsChoice::rock: return rockButton.Get();
    case RpsChoice::paper: return paperButton.Get();
    case RpsChoice::scissors: return scissorsButton.Get();
    default: return nullptr;
  }
}

// Swaps the row of buttons for the player's own sign. The countdown is not touched and runs on,
// since the pick is sent only when it ends.
void RpsBattlePanel::AnimateSelectChoiceButton(RpsChoice choice) {
  ResetChoiceButton();
  if (lv::engine::ui::Button* button = ButtonOf(choice)) {
    lv::engine::Transform* t = button->transform();
    lv::engine::Tweens::Scale(t, 1.3f, 0.2f);
    t->SetLocalScale({1.3f, 1.3f, 1.3f});
  }
  HideRpsChoice();
  ShowRpsAnswer();
  SetRpsAnswer(choice);
}

void RpsBattlePanel::ResetChoiceButton() {
  for (RpsChoice choice : {RpsChoice::rock, RpsChoice::paper, RpsChoice::scissors}) {
    if (lv::engine::ui::Button* button = ButtonOf(choice)) button->transform()->SetLocalScale({1, 1, 1});
  }
}

void RpsBattlePanel::ShowRpsAnswer() { SetActive(answerBox.Get(), true); }
void RpsBattlePanel::HideRpsAnswer() { SetActive(answerBox.Get(), false); }

// A choice without an entry in the table keeps the previous picture.
void RpsBattlePanel::SetRpsAnswer(RpsChoice choice) {
  const auto it = rpsChoiceSprite.find(choice);
  if (it == rpsChoiceSprite.end()) return;
  if (lv::engine::ui::Image* image = selectAnswerImg.Get()) image->SetSprite(it->second);
}

void RpsBattlePanel::PlayAnswerAnimate() {
  GameObject* box = answerBox.Get();
  if (box == nullptr) return;
  lv::engine::Transform* t = box->transform();
  // Only y is animated. It ends at 0, the height at which Build placed the box, and the elastic
  // ease swings past it before settling.
  const Vector3 at = t->localPosition();
  t->SetLocalPosition({at.x, MoveYAnimationValue, at.z});
  lv::engine::Tweens::LocalMoveY(t, 0, AnimTime)->SetEase(lv::engine::Ease::OutElastic);
}

void RpsBattlePanel::SetRpsCountdownTime(float seconds) {
  // Rounded up, so a digit stays for its whole second: 2.1 seconds left shows 3, and 2.0 shows 2.
  // A value without a digit picture keeps the last one.
  const int digit = static_cast<int>(std::ceil(seconds));
  const auto number = rpsNumberSprite.find(digit);
  const auto stroke = rpsStrokeSprite.find(digit);
  if (number == rpsNumberSprite.end() || stroke == rpsStrokeSprite.end()) return;
  if (lv::engine::ui::Image* image = countdownImg.Get()) image->SetSprite(number->second);
  if (lv::engine::ui::Image* image = countdownStrokeImg.Get()) image->SetSprite(stroke->second);
}

void RpsBattlePanel::ShowCountdown() {
  SetActive(ObjectOf(countdownImg), true);
  SetActive(ObjectOf(countdownStrokeImg), true);
}

void RpsBattlePanel::HideCountdown() {
  SetActive(ObjectOf(countdownImg), false);
  SetActive(ObjectOf(countdownStrokeImg), false);
}

void RpsBattlePanel::ShowResult() {
  GameObject* label = ObjectOf(gameResultImg);
  if (label == nullptr) return;
  label->SetActive(true);
  // Starts from nothing so the label springs up to full size; without this a second duel would
  // begin at the scale the last one ended with.
  label->transform()->SetLocalScale({0, 0, 0});
  lv::engine::Tweens::Scale(label->transform(), 1.0f, AnimTime)->SetEase(lv::engine::Ease::OutElastic);
}

void RpsBattlePanel::HideResult() { SetActive(ObjectOf(gameResultImg), false); }

// An absent result gives the image an empty sprite name, so the previous duel's picture does not
// remain on it.
void RpsBattlePanel::SetGameResult(std::optional<ActionGameResultType> result) {
  lv::engine::ui::Image* image = gameResultImg.Get();
  if (image == nullptr) return;
  const auto it = result ? actionGameResultTypeSprite.find(*result) : actionGameResultTypeSprite.end();
  image->SetSprite(it != actionGameResultTypeSprite.end() ? it->second : std::string());
}

void RpsBattlePanel::SetCountdownNumberColorForShowChoice() {
  if (lv::engine::ui::Image* image = countdownImg.Get()) image->SetColor(ShowChoiceColor);
}

void RpsBattlePanel::SetCountdownNumberColorForShowAnswer() {
  if (lv::engine::ui::Image* image = countdownImg.Get()) image->SetColor(ShowAnswerColor);
}

bool RpsBattlePanel::IsChoiceShown() const { return IsActive(rpsChoiceBox.Get()); }
bool RpsBattlePanel::IsAnswerShown() const { return IsActive(answerBox.Get()); }
bool RpsBattlePanel::IsCountdownShown() const { return IsActive(ObjectOf(countdownImg)); }
bool RpsBattlePanel::IsResultShown() const { return IsActive(ObjectOf(gameResultImg)); }

std::string RpsBattlePanel::AnswerSprite() const {
  const lv::engine::ui::Image* image = selectAnswerImg.Get();
  return image != nullptr ? image->sprite() : std::string();
}

std::string RpsBattlePanel::CountdownSprite() const {
  const lv::engine::ui::Image* image = countdownImg.Get();
  return image != nullptr ? image->sprite() : std::string();
}

std::string RpsBattlePanel::ResultSprite() const {
  const lv::engine::ui::Image* image = gameResultImg.Get();
  return image != nullptr ? image->sprite() : std::string();
}

// ---- RpsCharacterController

RpsCharacterController::RpsCharacterController() = default;

// The pending coroutines work on this controller through this, so both sources are cancelled
// before its members go.
RpsCharacterController::~RpsCharacterController() {
  if (duel_) duel_->Cancel();
  if (mirror_) mirror_->Cancel();
}

// Wires the states, countdowns and buttons, then leaves the bubble hidden. The callbacks hold
// this, so the controller must stay at its address afterwards: copying or moving it would leave
// them calling the old object.
void RpsCharacterController::Initialize() {
  resultAnimation = {
      {ActionGameResultType::win, DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Cheer, AvatarAnimationSubtype::None)},
      {ActionGameResultType::lose, DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Sad, AvatarAnimationSubtype::None)},
      {ActionGameResultType::draw, DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Draw, AvatarAnimationSubtype::None)},
  };
  state = StateManager<RpsGameState>(true);
  state.AddEnterMessage(RpsGameState::ShowChoice, [this] { OnEnterShowRpsChoice(); });
  state.AddProcess(RpsGameState::ShowChoice, [this] { OnShowRpsChoiceUpdate(); });
  state.AddEnterMessage(RpsGameState::ShowAnswer, [this] { OnEnterShowRpsAnswer(); });
  state.AddProcess(RpsGameState::ShowAnswer, [this] { OnShowRpsAnswertUpdate(); });
  state.AddEnterMessage(RpsGameState::ShowResult, [this] { OnEnterShowResult(); });
  state.AddEnterMessage(RpsGameState::GameEnd, [this] { OnEnterGameEnd(); });
  // The countdowns are replaced before their callbacks are set, so a repeated Initialize starts
  // with fresh ones.
  showChoiceCountdown = CountDown();
  showChoiceCountdown.onUpdate = [this](float seconds) { OnUpdateRpsChoiceCountdown(seconds); };
  showChoiceCountdown.onComplete = [this] { OnCompleteRpsChoiceCountdown(); };
  showAnswerCountdown = CountDown();
  showAnswerCountdown.onUpdate = [this](float seconds) { OnUpdateRpsAnswerCountdown(seconds); };
  showAnswerCountdown.onComplete = [this] { OnCompleteRpsAnswerCountdown(); };
  rpsBattlePanel.InitButton([this](RpsChoice choice) { SelectedRpsChoice(choice); });
  ResetRpsUi();
}

void RpsCharacterController::ResetRpsUi() {
  rpsBattlePanel.HideResult();
  rpsBattlePanel.HideRpsAnswer();
  HideActionGame();
}

void RpsCharacterController::Show() {
  SetActive(rpsBattlePanel.bubble.Get(), true);
  ArcadeTown::Overlays().ShowClearOverlay();
}

// Hiding the bubble also stops the duel's clock, because the component's Update ticks the
// controller only while IsShown is true.
void RpsCharacterController::HideActionGame() {
  SetActive(rpsBattlePanel.bubble.Get(), false);
  ArcadeTown::Overlays().HideClearOverlay();
}

bool RpsCharacterController::IsShown() const { return IsActive(rpsBattlePanel.bubble.Get()); }

// Creates the source on first use, so a step that runs before any StartPlayRps, such as a forced
// end, still has a token.
lv::engine::CancellationToken RpsCharacterController::DuelToken() {
  if (!duel_) duel_ = std::make_unique<lv::engine::CancellationTokenSource>();
  return duel_->Token();
}

lv::engine::CancellationToken RpsCharacterController::MirrorToken() {
  if (!mirror_) mirror_ = std::make_unique<lv::engine::CancellationTokenSource>();
  return mirror_->Token();
}

// Begins the local player's side. The opponent's id, the sprites and the visible bubble have to be
// in place before the state changes: entering ShowChoice sets the first digit, and a hidden bubble
// would not be ticked.
void RpsCharacterController::StartPlayRps(std::string opponent) {
  // The steps still pending of an earlier duel end with it.
  if (duel_) duel_->Cancel();
  duel_ = std::make_unique<lv::engine::CancellationTokenSource>();
  if (LevelController* level = ArcadeTown::Level()) level->Room().EndActionCurrentObject();
  if (GameObject* bubble = rpsBattlePanel.bubble.Get()) {
    lv::engine::ui::Canvas* canvas = bubble->GetComponentInParent<lv::engine::ui::Canvas>(true);
    CameraFollow* follow = lv::engine::Object::FindObjectOfType<CameraFollow>();
    // Only a canvas without a camera is given one; an assigned camera is kept.
    if (canvas != nullptr && canvas->worldCamera() == nullptr && follow != nullptr && follow->UICamera != nullptr) {
      canvas->SetWorldCamera(follow->UICamera);
    }
  }
  opponentUserId = std::move(opponent);
  if (CameraControl* camera = RaycastController::GetCamera()) camera->ForceZoom(kForceZoom);
  rpsBattlePanel.LoadSprite();
  Show();
  lv::engine::Debug::Log("Rps duel against " + opponentUserId);
  ChangeState(RpsGameState::ShowChoice);
}

void RpsCharacterController::ChangeState(RpsGameState newState) { state.Change(newState); }

void RpsCharacterController::ForceEndState() { ChangeState(RpsGameState::GameEnd); }

void RpsCharacterController::SelectedRpsChoice(RpsChoice choice) {
  // Only the first pick of a duel counts, and only during the choice. A second tap, or one after
  // the countdown has filled in a random pick, changes nothing.
  if (state.Current() != RpsGameState::ShowChoice || selectChoice != RpsChoice::none || choice == RpsChoice::none) return;
  selectChoice = choice;
  rpsBattlePanel.AnimateSelectChoiceButton(choice);
}

RpsChoice RpsCharacterController::GetRandomChoice() {
  return static_cast<RpsChoice>(lv::engine::Random::Range(static_cast<std::int32_t>(RpsChoice::rock),
                                                          static_cast<std::int32_t>(RpsChoice::scissors)));
}

void RpsCharacterController::Process(float deltaTime) {
  // The state machine's process callbacks take no arguments, so the frame time is handed to the
  // countdowns through this field.
  frameDelta_ = deltaTime;
  state.Process();
}

// Clears what the last duel left. A stale isAnswerSent would let the opponent's answer go through
// before this duel's own was sent, and a stale selectChoice would block the first tap.
void RpsCharacterController::OnEnterShowRpsChoice() {
  isAnswerSent = false;
  rpsBattlePanel.ResetChoiceButton();
  selectChoice = RpsChoice::none;
  opponentChoice = RpsChoice::none;
  lastResult_.reset();
  rpsBattlePanel.ShowRpsChoice();
  showChoiceCountdown.Start(ShowChoiceCountDownMax);
  rpsBattlePanel.SetCountdownNumberColorForShowChoice();
  rpsBattlePanel.SetRpsCountdownTime(ShowChoiceCountDownMax);
  rpsBattlePanel.ShowCountdown();
}

void RpsCharacterController::OnShowRpsChoiceUpdate() { showChoiceCountdown.Update(frameDelta_); }

void RpsCharacterController::OnUpdateRpsChoiceCountdown(float seconds) { rpsBattlePanel.SetRpsCountdownTime(seconds); }

// Ends the picking, but the state stays ShowChoice until the opponent's answer arrives or the
// timeout ends the duel.
void RpsCharacterController::OnCompleteRpsChoiceCountdown() {
  rpsBattlePanel.HideCountdown();
  rpsBattlePanel.HideRpsChoice();
  // Has to come before the sending, which reads selectChoice for the message.
  if (selectChoice == RpsChoice::none) selectChoice = GetRandomChoice();
  const lv::engine::CancellationToken token = DuelToken();
  SendAnswerToOpponent(token).Forget();
  // A true left over from an earlier duel would make the timeout ignore an opponent who never
  // answers.
  hasResponse = false;
  WaitSendAnswerTimeout(token).Forget();
}

// Value2 names the receiver and Value3 the sender. MirrorAnswer on the other side checks them in
// these roles, so both ends must change together.
lv::engine::Task<void> RpsCharacterController::SendAnswerToOpponent(lv::engine::CancellationToken token) {
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::Of("showAnswer");
  data[OperationHashKey::Value1] = MatchValue::Of(std::string(RpsChoiceName(selectChoice)));
  data[OperationHashKey::Value2] = MatchValue::Of(opponentUserId);
  data[OperationHashKey::Value3] = MatchValue::Of(PlayerData::UserId);
  lv::engine::Debug::Log("Rps answer " + std::string(RpsChoiceName(selectChoice)) + " sent to " + opponentUserId);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::RpsActionGame, std::move(data), std::string(),
                                                     std::string());
  // Another duel may have begun during the sending; setting the flag then would mark that duel's
  // answer as sent.
  if (token.IsCancellationRequested()) co_return;
  isAnswerSent = true;
}

lv::engine::Task<void> RpsCharacterController::WaitSendAnswerTimeout(lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(AnswerTimeout, false, token);
  // OnEnterShowRpsAnswer sets this once both answers are in, and the duel then runs on by itself.
  if (hasResponse) co_return;
  lv::engine::Debug::Log("Rps answer of " + opponentUserId + " did not come");
  ResetRpsUi();
  ChangeState(RpsGameState::GameEnd);
  // The opponent's bubble waits on the same answer, so it is closed too. The comparison with this
  // keeps the controller from resetting itself as its own mirror.
  if (RpsCharacterController* mirror = ControllerOfUser(opponentUserId); mirror != nullptr && mirror != this) {
    mirror->ResetOpponentMirror();
  }
}

// Takes the opponent's pick and holds it until the local one has been sent. If the opponent's
// countdown ends a second earlier, the answer arrives while the local player may still be
// choosing, and the wait keeps it from showing early.
lv::engine::Task<void> RpsCharacterController::StarShowRpsAnswer(RpsChoice pick) {
  // An answer counts only while this duel waits for it.
  if (state.Current() != RpsGameState::ShowChoice) {
    lv::engine::Debug::Log("Rps answer dropped: no duel is choosing");
    co_return;
  }
  opponentChoice = pick;
  const lv::engine::CancellationToken token = DuelToken();
  co_await lv::engine::WaitUntil([this] { return isAnswerSent; }, token);
  // The timeout or a forced end may have left ShowChoice during the wait, and a finished duel must
  // not be opened again.
  if (state.Current() != RpsGameState::ShowChoice) co_return;
  ChangeState(RpsGameState::ShowAnswer);
}

void RpsCharacterController::OnEnterShowRpsAnswer() {
  // Tells the pending WaitSendAnswerTimeout that the answer came, so it leaves the duel alone.
  hasResponse = true;
  showAnswerCountdown.Start(ShowAnswerCountDownMax);
  rpsBattlePanel.SetCountdownNumberColorForShowAnswer();
  rpsBattlePanel.SetRpsCountdownTime(ShowAnswerCountDownMax);
  rpsBattlePanel.ShowCountdown();
  // The neutral sign covers the player's own pick until the countdown ends, when both sides are
  // revealed.
  rpsBattlePanel.SetRpsAnswer(RpsChoice::none);
  rpsBattlePanel.ShowRpsAnswer();
}

void RpsCharacterController::OnShowRpsAnswertUpdate() { showAnswerCountdown.Update(frameDelta_); }

void RpsCharacterController::OnUpdateRpsAnswerCountdown(float seconds) { rpsBattlePanel.SetRpsCountdownTime(seconds); }

void RpsCharacterController::OnCompleteRpsAnswerCountdown() {
  rpsBattlePanel.HideCountdown();
  rpsBattlePanel.PlayAnswerAnimate();
  // Shows the local player's own pick; the opponent's appears over the other character through the
  // mirror.
  rpsBattlePanel.SetRpsAnswer(selectChoice);
  DelayHideRpsAnswer(DuelToken()).Forget();
}

lv::engine::Task<void> RpsCharacterController::DelayHideRpsAnswer(lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(AnswerDelay, false, token);
  rpsBattlePanel.HideRpsAnswer();
  ChangeState(RpsGameState::ShowResult);
}

// Judges the round, shows the label and plays the matching animation. It moves straight on to
// GameEnd, whose enter step only starts a delay, so the label stays up for ShowResultDuration.
void RpsCharacterController::OnEnterShowResult() {
  const std::optional<ActionGameResultType> result = RpsResult(selectChoice, opponentChoice);
  lastResult_ = result;
  // With a pick missing there is no label or animation, and the state does not move to GameEnd;
  // the delayed hide is therefore started here.
  if (!result) {
    DelayEndGame(DuelToken()).Forget();
    return;
  }
  lv::engine::Debug::Log(std::string("Rps result ") + ActionGameResultName(*result) + ": " +
                         std::string(RpsChoiceName(selectChoice)) + " against " + std::string(RpsChoiceName(opponentChoice)));
  rpsBattlePanel.ShowResult();
  rpsBattlePanel.SetGameResult(result);
  MainCharacterControl::PlayerLoopAnimationAndSendMessage(resultAnimation[*result], std::string(), true);
  ChangeState(RpsGameState::GameEnd);
}

void RpsCharacterController::OnEnterGameEnd() { DelayEndGame(DuelToken()).Forget(); }

lv::engine::Task<void> RpsCharacterController::DelayEndGame(lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(ShowResultDuration, false, token);
  ResetRpsUi();
}

// Opens the bubble over the opponent's character with the neutral sign. It leaves the state
// machine alone and uses its own cancellation source, so ending the mirror does not touch a duel.
void RpsCharacterController::StartPlayRpsForOpponent(Character* character) {
  if (mirror_) mirror_->Cancel();
  mirror_ = std::make_unique<lv::engine::CancellationTokenSource>();
  opponentCharacter = character;
  rpsBattlePanel.LoadSprite();
  Show();
  rpsBattlePanel.SetRpsAnswer(RpsChoice::none);
  rpsBattlePanel.ShowRpsAnswer();
  rpsBattlePanel.HideCountdown();
  rpsBattlePanel.HideRpsChoice();
}

// Here selectChoice is the pick of the character under the bubble and opponentChoice the local
// player's, so the result is seen from the opponent's side. If they show rock and the local player
// scissors, this bubble says win while the local one says lose.
void RpsCharacterController::StartShowRpsAnswerOpponent(RpsChoice choice, RpsChoice mainPlayerChoice) {
  selectChoice = choice;
  opponentChoice = mainPlayerChoice;
  rpsBattlePanel.SetCountdownNumberColorForShowAnswer();
  rpsBattlePanel.ShowCountdown();
  rpsBattlePanel.SetRpsAnswer(RpsChoice::none);
  rpsBattlePanel.ShowRpsAnswer();
  UpdateOpponentRpsAnswerCountdown(static_cast<int>(ShowAnswerCountDownMax), MirrorToken()).Forget();
}

void RpsCharacterController::ResetOpponentMirror() {
  if (mirror_) mirror_->Cancel();
  // Dropping the cancelled source makes MirrorToken create a new one; otherwise later steps would
  // receive a token that is already cancelled.
  mirror_.reset();
  ResetRpsUi();
}

// Plays the reveal as one coroutine instead of states. A countDownMax of 3 shows 3, 2 and 1 for
// 1000 milliseconds each, then the pick for AnswerDelay, then the result, if there is one.
lv::engine::Task<void> RpsCharacterController::UpdateOpponentRpsAnswerCountdown(int countDownMax,
                                                                                lv::engine::CancellationToken token) {
  for (int left = countDownMax; left > 0; --left) {
    rpsBattlePanel.SetRpsCountdownTime(static_cast<float>(left));
    co_await lv::engine::Delay(1000, false, token);
  }
  rpsBattlePanel.HideCountdown();
  rpsBattlePanel.PlayAnswerAnimate();
  rpsBattlePanel.SetRpsAnswer(selectChoice);
  co_await lv::engine::Delay(AnswerDelay, false, token);
  rpsBattlePanel.HideRpsAnswer();
  const std::optional<ActionGameResultType> result = RpsResult(selectChoice, opponentChoice);
  lastResult_ = result;
  if (result) {
    rpsBattlePanel.ShowResult();
    rpsBattlePanel.SetGameResult(result);
  }
  co_await lv::engine::Delay(ShowResultDuration, false, token);
  rpsBattlePanel.HideResult();
}

// ---- ActionGameCharacterController

CharacterDuel* ActionGameCharacterController::AddTo(lv::engine::GameObject* object) {
  return object != nullptr ? object->AddComponent<ActionGameCharacterController>() : nullptr;
}

// The cast gives null both for a null pointer and for another kind of CharacterDuel, so callers
// need only one check.
ActionGameCharacterController* ActionGameCharacterController::Of(CharacterDuel* duel) {
  return dynamic_cast<ActionGameCharacterController*>(duel);
}

void ActionGameCharacterController::Initialize() {
  rpsBattleController.Initialize();
  initialized_ = true;
}

void ActionGameCharacterController::ResetActions() { rpsBattleController.ResetRpsUi(); }

void ActionGameCharacterController::ReceiveInvitation(const Data& data, std::function<void()> onConfirm) {
  InvitationControl::Instance().OnReceiveInviteRequest(data, std::move(onConfirm));
}

void ActionGameCharacterController::ReceiveAcceptance(const Data& data, const std::string& target) {
  InvitationControl::Instance().OnAcceptInviteComplete(data, target);
}

// Handles an accepted invitation as seen on the other character. It ignores messages that lack a
// field, do not name the local player or belong to another game.
void ActionGameCharacterController::MirrorConfirmation(Character* character, const Data& data) {
  const std::optional<std::string> state = MessageStateData::TryGetText(data, OperationHashKey::State);
  const std::optional<std::string> first = MessageStateData::TryGetText(data, OperationHashKey::Value1);
  const std::optional<std::string> second = MessageStateData::TryGetText(data, OperationHashKey::Value2);
  if (!state || !first || !second || character == nullptr) return;
  if (*second != PlayerData::UserId && *first != PlayerData::UserId) return;
  if (ParseFeatureType(*state) != FeatureType::rps) return;
  // The mirror shows only over the opponent of the duel the local player is in.
  const RpsCharacterController* local = LocalRpsController();
  // The local duel must already be choosing against this very character, so StartPlayRps has to
  // run before the confirmation is mirrored.
  if (local == nullptr || local->OpponentUserId() != character->UserId || local->State() != RpsGameState::ShowChoice) {
    return;
  }
  rpsBattleController.StartPlayRpsForOpponent(character);
}

// Turns the opponent's answer into two parallel runs: the local duel moves on to its reveal, and
// this character's bubble plays the mirror of it.
void ActionGameCharacterController::MirrorAnswer(Character* character, const Data& data) {
  const std::optional<std::string> state = MessageStateData::TryGetText(data, OperationHashKey::State);
  const std::optional<std::string> choice = MessageStateData::TryGetText(data, OperationHashKey::Value1);
  const std::optional<std::string> second = MessageStateData::TryGetText(data, OperationHashKey::Value2);
  const std::optional<std::string> third = MessageStateData::TryGetText(data, OperationHashKey::Value3);
  if (!state || !choice || !second || !third || character == nullptr) return;
  if (*second != PlayerData::UserId && *third != PlayerData::UserId) return;
  if (ParseRpsState(*state) != RpsStateEnum::showAnswer) return;
  const std::optional<RpsChoice> opponentChoice = ParseRpsChoice(*choice);
  if (!opponentChoice) return;
  RpsCharacterController* local = LocalRpsController();
  if (local == nullptr) return;
  // Value3, the sender, must be both this character and the current opponent, and Value2 the local
  // player. An answer from a third player or from an earlier opponent would otherwise decide the
  // running duel.
  if (*third != character->UserId || *second != PlayerData::UserId || local->OpponentUserId() != *third) {
    lv::engine::Debug::LogWarning("A duel answer of " + character->UserId + " that is not the local duel's; dropped");
    return;
  }
  // A late answer stops here, since StarShowRpsAnswer would drop it and the mirror would play a
  // reveal without a duel.
  if (local->State() != RpsGameState::ShowChoice) return;
  const RpsChoice mine = local->SelectChoice();
  local->StarShowRpsAnswer(*opponentChoice).Forget();
  rpsBattleController.StartShowRpsAnswerOpponent(*opponentChoice, mine);
}

void ActionGameCharacterController::Update() {
  if (rpsBattleController.IsShown()) rpsBattleController.Process(lv::engine::Time::DeltaTime());
}

// Follows the chain from the main character to its duel component and gives null where a link is
// missing, for example before the character exists. The pointer belongs to that component.
RpsCharacterController* LocalRpsController() {
  Character* main = MainCharacterControl::GetCharacter();
  CharacterControl* control = main != nullptr ? main->Control() : nullptr;
  ActionGameCharacterController* game =
      control != nullptr ? ActionGameCharacterController::Of(control->ActionGameController()) : nullptr;
  return game != nullptr ? &game->rpsBattleController : nullptr;
}

}  // namespace Lumaville
