/*
 * Gives a placed piece the interaction component that fits its item function, and runs the local
 * character's stay on it from the walk through the pose to the leaving. TryAttach creates the
 * component on a child object and Bind ties it to the piece and the manager; after that
 * AutoExecute starts the walk, ActionAnimation the pose, and ActivateFurnitureAction the piece's
 * own action. Coroutines and callbacks hold a Ref and test it before they touch the component
 * after a wait, because the piece can go away meanwhile. Resting also depends on a stay token and
 * on isStayOnFurniture.
 */
#include "room/interaction/resting_furniture.hpp"

#include <memory>
#include <chrono>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "base/format.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/default_animation.hpp"
#include "data/item_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tasks/awaiters.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/interaction/furniture_interaction_manager.hpp"
#include "room/interaction/furniture_using_state.hpp"
#include "room/interaction/interaction_state.hpp"
#include "room/room_town.hpp"
#include "town/room_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/effects/particle_factory.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

namespace {

using Analytics = FirebaseAnalyticsManager;

// A failed send is only logged. The stay loop ignores the result and simply sends again at its
// next interval.
lv::engine::Task<bool> SendStayRequest(OpCodeConst code) {
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, Code(code), std::string("{}"),
                                                                  std::string());
  if (!sent) lv::engine::Debug::LogWarning("A furniture stay request could not be sent");
  co_return sent;
}

std::string Posture(FacingDirection facing, AvatarAnimationType type, AvatarAnimationSubtype subtype) {
  return DefaultAnimation::GetFacingAnimation(facing, type, subtype);
}

// Next frame, the posture, DelayActionTime (both cancellable), then the controls come back.
lv::engine::Task<bool> PoseAndWait(lv::engine::Ref<FurnitureInteraction> self, AvatarAnimationType type,
                                   AvatarAnimationSubtype subtype, lv::engine::CancellationToken token) {
  co_await lv::engine::NextFrame();
  // Ending here sends no animation and skips CharacterFinishInteractFurniture. The false result
  // tells the caller not to go on to its own next step, such as the rest or the couple offer.
  if (token.IsCancellationRequested() || !self) co_return false;
  FurnitureInteraction* interaction = self.Get();
  const std::string animation = Posture(interaction->LookDirection, type, subtype);
  if (type == AvatarAnimationType::Sleep) {
    MainCharacterControl::PlayerSleepAnimationAndSendMessage(animation, interaction->LookDirection);
  } else if (type == AvatarAnimationType::Sit) {
    MainCharacterControl::PlayerSitAnimationAndSendMessage(animation, interaction->LookDirection);
  } else {
    // Takes every type other than Sleep and Sit; the treadmill gets here with Run and the Naruto
    // subtype.
    MainCharacterControl::PlayerTreadmillAnimationAndSendMessage(animation, interaction->LookDirection);
  }
  // A duration<double> without a ratio counts seconds, so DelayActionTime is in seconds.
  co_await lv::engine::Delay(std::chrono::duration<double>(FurnitureInteraction::DelayActionTime), false, token);
  if (!self) co_return false;
  self->CharacterFinishInteractFurniture();
  co_return true;
}

// The token is a fresh one tied to no stay, so cancelling the stay does not cut this pose short;
// only the loss of the component ends it early. It suits pieces with no step after the pose.
lv::engine::Task<void> PoseOnly(lv::engine::Ref<FurnitureInteraction> self, AvatarAnimationType type,
                                AvatarAnimationSubtype subtype) {
  co_await PoseAndWait(self, type, subtype, lv::engine::CancellationToken());
}

// Shared by the two pieces one lies on, Bed and Couplebed: the direction is inverted and the spot
// is offset by one unit on y. The other pieces that walk to a spot use InteractSetting::Default().
InteractSetting Raised() {
  InteractSetting setting;
  setting.isInvertDirection = true;
  setting.offset = {0, 1, 0};
  return setting;
}

}  // namespace

// ---- Bed

void Bed::AutoExecute(std::function<void()> excuteAction) {
  // The returned token is dropped here; ActionAnimation later takes the stay's token from
  // cancelStayTask.
  static_cast<void>(NewStayToken());
  WalkTo(std::move(excuteAction), SpotType::Seat, Raised());
}

void Bed::ActionAnimation() {
  // An existing source is reused, so the pose and the rest that follows it share one token and are
  // cancelled together. The emplace covers a pose that starts when there is no source.
  if (!cancelStayTask) cancelStayTask.emplace();
  SleepThenRest(lv::engine::Ref<Bed>(this), cancelStayTask->Token()).Forget();
}

lv::engine::Task<void> Bed::SleepThenRest(lv::engine::Ref<Bed> self, lv::engine::CancellationToken token) {
  lv::engine::Ref<FurnitureInteraction> base = self.Get();
  const bool posed = co_await PoseAndWait(base, AvatarAnimationType::Sleep, AvatarAnimationSubtype::None, token);
  // The rest must not start when the pose ended early, the bed is gone or the stay was cancelled
  // during the wait. Otherwise the stamina simulation and the request loop would run for a player
  // who is no longer lying there.
  if (!posed || !self || token.IsCancellationRequested()) co_return;
  self->BedInteract();
}

void Bed::BedInteract() {
  NormalBedInteract();
  Analytics::LogEvent(Analytics::EventType::Interact, Analytics::EventCountType::Bed);
}

void Bed::NormalBedInteract() {
  // StartRest overwrites actionParticle, so an effect left from an earlier rest goes back to the
  // factory first; afterwards nothing here would refer to it.
  ClaerParticle();
  if (!cancelStayTask) cancelStayTask.emplace();
  StartRest(cancelStayTask->Token());
}

// The rest shared by the bed and the massage chair: an effect on the model, the local stamina
// simulation, the repeated server request and a handler for leaving the match. A piece without a
// model carries the effect on its own transform.
void Bed::StartRest(lv::engine::CancellationToken token) {
  if (BaseFurnitureObject* furniture = Furniture()) {
    lv::engine::Transform* model = furniture->ModelTransform() ? furniture->ModelTransform() : furniture->transform();
    actionParticle = ParticleFactory::GenerateParticle(HealingParticle, model);
  }
  PlayerHub::Stamina().StartSimulateStaminaRegenBedBonus();
  StayRequestMassageBed(lv::engine::Ref<FurnitureInteraction>(this), std::move(token)).Forget();
  // Dropping the previous subscription first keeps a single handler per bed however many times a
  // rest starts.
  leaveMatch_.Disconnect();
  lv::engine::Ref<Bed> self(this);
  leaveMatch_ = MainGameMatchManager::OnLeaveMatchSuccess.Add([self] {
    if (Bed* bed = self.Get()) bed->CheckOnLeaveMatchSuccess();
  });
}

// Sends one request at once and then one after each StayIntervalMs. The flag is read after the
// delay, so a stay that ends in the middle of an interval sends nothing more, and a bed destroyed
// meanwhile ends the loop too.
lv::engine::Task<void> Bed::StayRequestMassageBed(lv::engine::Ref<FurnitureInteraction> self,
                                                  lv::engine::CancellationToken token) {
  co_await SendStayRequest(OpCodeConst::opCodeFurnitureRecover);
  while (true) {
    co_await lv::engine::Delay(StayIntervalMs, false, token);
    if (!self || !self->isStayOnFurniture) co_return;
    co_await SendStayRequest(OpCodeConst::opCodeFurnitureRecover);
  }
}

// Disconnects its own handler first, so it runs once per rest. The simulation is ended before the
// collected bonus is reset.
void Bed::CheckOnLeaveMatchSuccess() {
  leaveMatch_.Disconnect();
  PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
  PlayerHub::Stamina().ResetCollectiveStaminaRegenBonus();
  // MassageChair derives from Bed and shares this handler, but the side buttons are unlocked for
  // the other beds only.
  if (dynamic_cast<MassageChair*>(this) != nullptr) return;
  if (MainSceneDoors* doors = RoomTown::MainScene()) doors->UnlockSideButtons();
}

// Clearing the reference makes a second call do nothing, so this can run both before a rest and on
// leaving.
void Bed::ClaerParticle() {
  if (lv::engine::GameObject* particle = actionParticle.Get()) ParticleFactory::ReturnParticle(particle);
  actionParticle = nullptr;
}

void Bed::SetFurnitureLeaveAnimation() {
  FurnitureInteraction::SetFurnitureLeaveAnimation();
  ClaerParticle();
}

void Bed::OnDestroy() {
  // The event belongs to the match manager and not to the bed, so the handler has to be taken off
  // when the bed goes.
  leaveMatch_.Disconnect();
  FurnitureInteraction::OnDestroy();
}

// ---- MassageChair

void MassageChair::AutoExecute(std::function<void()> excuteAction) {
  // Takes no stay token for the walk; MassageChairInteract asks for one when the rest starts.
  WalkTo(std::move(excuteAction), SpotType::Seat, InteractSetting::Default());
}

// The rest begins with the action itself and not after the pose as on a bed; ActionAnimation only
// sits the character down.
void MassageChair::ActivateFurnitureAction() {
  MassageChairInteract();
  Analytics::LogEvent(Analytics::EventType::Interact, Analytics::EventCountType::MassageChair);
}

void MassageChair::MassageChairInteract() {
  FurnitureInteractEnterSendMessage(Furniture(), ACTION_KEY);
  StartRest(NewStayToken());
}

void MassageChair::ActionAnimation() {
  PoseOnly(lv::engine::Ref<FurnitureInteraction>(this), AvatarAnimationType::Sit, AvatarAnimationSubtype::None).Forget();
}

// Does not run the base leave step as Bed does. It sends IDLE_KEY itself, the counterpart of the
// ACTION_KEY sent when the massage began, and gives the effect back.
void MassageChair::SetFurnitureLeaveAnimation() {
  FurnitureInteractEnterSendMessage(Furniture(), IDLE_KEY);
  ClaerParticle();
}

// ---- Couplebed

void Couplebed::AutoExecute(std::function<void()> excuteAction) {
  WalkTo(std::move(excuteAction), SpotType::Seat, Raised());
}

// The stay token is taken at the pose, where Bed takes it at the walk.
void Couplebed::ActionAnimation() { SleepThenOffer(lv::engine::Ref<Couplebed>(this), NewStayToken()).Forget(); }

lv::engine::Task<void> Couplebed::SleepThenOffer(lv::engine::Ref<Couplebed> self, lv::engine::CancellationToken token) {
  lv::engine::Ref<FurnitureInteraction> base = self.Get();
  const bool posed = co_await PoseAndWait(base, AvatarAnimationType::Sleep, AvatarAnimationSubtype::None, token);
  if (!posed || !self || token.IsCancellationRequested()) co_return;
  // Follows the same pattern as Bed up to here, but goes on to the couple offer and does not call
  // StartRest.
  self->CoupleBedAction();
}

void Couplebed::CoupleBedAction() {
  lv::engine::Ref<Couplebed> self(this);
  if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) {
    doors->HoldCoupleBed(
        this,
        [self] {
          if (Couplebed* bed = self.Get()) bed->OnActionBed();
        },
        [self] {
          if (Couplebed* bed = self.Get()) bed->OnStopBed();
        });
  }
  // The handler already set is moved out and run first, then this bed's own; a plain assignment
  // would lose it.
  std::function<void()> earlier = std::move(onLeaveInteract);
  onLeaveInteract = [self, earlier] {
    if (earlier) earlier();
    if (Couplebed* bed = self.Get()) bed->OnLeaveInteract();
  };
  const Stamina& stamina = PlayerHub::Stamina();
  // The offer needs full stamina and a marriage: 80 of 100 stops here, 100 of 100 goes on when the
  // player is married. The hold and the leave handler are already in place by now, so they work
  // without an offer too.
  if (stamina.CurrentStaminaAmount < stamina.StaminaCapacity || !PlayerData::Marry.IsMarried()) return;
  LoadFurnitureStateOtherSlot([self](const std::string& answer) {
    if (Couplebed* bed = self.Get()) bed->ShowCoupleActivityPopup(answer);
  });
}

std::string Couplebed::OtherSlotKey() const {
  // A couple bed is treated as slots 0 and 1. A player in slot 0 of piece "p7" asks for
  // "UsingState_p7_1", one in slot 1 for "UsingState_p7_0". Without a using state the own slot
  // counts as 0.
  const int mine = FurnitureUsingState ? FurnitureUsingState->CurrentInteractIndex : 0;
  const BaseFurnitureObject* furniture = Furniture();
  return FurnitureUsingState::GetInteractKey(furniture ? furniture->UniqueId : std::string(), mine == 0 ? 1 : 0);
}

void Couplebed::LoadFurnitureStateOtherSlot(std::function<void(const std::string&)> onReceiveState) {
  // A read that cannot be sent ends the offer without a message.
  InteractionState::LoadFurnitureUsingState(OtherSlotKey(), std::move(onReceiveState), false).Forget();
}

// True only for a successful envelope whose record has the other slot's key and the value true;
// owner is written only then. An empty optional differs from true, so a missing value counts as
// not held.
bool Couplebed::IsOtherPlayerInteract(const std::string& answer, std::string& owner) const {
  const std::optional<BaseResponse> envelope = FurnitureInteractResponse::TryGetBaseResponse(answer);
  if (!envelope || !envelope->Success) return false;
  const std::optional<FurnitureInteractResponse> record = FurnitureInteractResponse::TryGetFurnitureInteractResponse(*envelope);
  if (!record || record->key != OtherSlotKey() || record->value != true) return false;
  owner = record->owner;
  return true;
}

void Couplebed::ShowCoupleActivityPopup(const std::string& answer) {
  const std::optional<BaseResponse> envelope = FurnitureInteractResponse::TryGetBaseResponse(answer);
  const std::optional<FurnitureInteractResponse> record =
      envelope ? FurnitureInteractResponse::TryGetFurnitureInteractResponse(*envelope) : std::nullopt;
  // The load slot is shared: an answer of another key is no answer to this bed.
  if (record && record->key != OtherSlotKey()) return;
  std::string owner;
  // Ends without a message unless the holder of the other slot is the spouse, so an empty slot or
  // another player brings up no offer.
  if (!IsOtherPlayerInteract(answer, owner) || owner != PlayerData::Marry.Info().PartnerUid) return;
  lv::engine::Ref<Couplebed> self(this);
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetText("couple_bed_activity_request", true);
  popup.confirm = LocalizationSystem::GetText("ok", true);
  popup.cancel = LocalizationSystem::GetText("cancel", true);
  // The partner may get up while the popup is open, so confirming reads the slot again and does
  // not rely on the answer that opened it.
  popup.OnConfirm = [self] {
    if (Couplebed* bed = self.Get()) {
      bed->LoadFurnitureStateOtherSlot([self](const std::string& again) {
        if (Couplebed* current = self.Get()) current->CheckPartnerInteractingCoupleBed(again);
      });
    }
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// The second check, after the player has confirmed. Here a missing partner is reported with a
// popup, where the first check stays silent.
void Couplebed::CheckPartnerInteractingCoupleBed(const std::string& answer) {
  const std::optional<BaseResponse> envelope = FurnitureInteractResponse::TryGetBaseResponse(answer);
  const std::optional<FurnitureInteractResponse> record =
      envelope ? FurnitureInteractResponse::TryGetFurnitureInteractResponse(*envelope) : std::nullopt;
  // Only a record with another key is ignored. An answer with no readable record goes on and ends
  // in the "you_are_not_on_bed" popup.
  if (record && record->key != OtherSlotKey()) return;
  std::string owner;
  if (!IsOtherPlayerInteract(answer, owner) || owner != PlayerData::Marry.Info().PartnerUid) {
    UIAlertPopupData popup;
    popup.message = LocalizationSystem::GetText("you_are_not_on_bed", true);
    popup.confirm = LocalizationSystem::GetText("ok", true);
    NavigatorState::ShowAlertPopup(std::move(popup));
    return;
  }
  if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) {
    doors->AskCoupleBed(LocalizationSystem::GetText("couple_bed_activity_request", true));
  }
}

// Given to HoldCoupleBed as the start callback. OnStopBed is its counterpart and puts the piece's
// animation back to IDLE_KEY.
void Couplebed::OnActionBed() {
  FurnitureInteractAnimationSendMessage(Furniture(), ACTION_KEY);
  FurnitureInteractParticleSendMessage(Furniture(), std::string(kActivityEffect), lv::engine::Vector3(-1.65f, 2.8f, 0),
                                       lv::engine::Vector3(6.26f, 6.26f, 6.26f), "", 5);
}

void Couplebed::OnStopBed() { FurnitureInteractAnimationSendMessage(Furniture(), IDLE_KEY); }

void Couplebed::OnLeaveInteract() {
  const std::string partner = PlayerData::Marry.Info().PartnerUid;
  bool rejected = false;
  if (MainSceneDoors* doors = RoomTown::MainScene()) {
    // The waiting rows of the offer: ConfirmationType and FeatureType names, then the spouse.
    for (const char* type : {"SendConfirmation", "SendInvitation"}) {
      // For the partner "u5" the two ids are "SendConfirmationcoupleBedu5" and
      // "SendInvitationcoupleBedu5". They must match the ids under which the rows were stored, or
      // nothing is rejected.
      const std::string id = lv::Format("{0}{1}{2}", std::string(type), std::string("coupleBed"), partner);
      // The call stands left of the || so that it runs for both ids; with the operands swapped, a
      // first success would skip the second rejection.
      rejected = doors->RejectConfirmation(id) || rejected;
    }
  }
  // Panels are cleared and the notice shown only when an offer was really waiting; otherwise the
  // player leaves the bed without a message.
  if (rejected) {
    SceneNavigator::ClearAllPanel();
    UIAlertPopupData popup;
    popup.message = LocalizationSystem::GetText("invitation_cancel_not_area", true);
    popup.confirm = LocalizationSystem::GetText("ok", true);
    NavigatorState::ShowAlertPopup(std::move(popup));
  }
  if (RoomDoors* doors = RoomTown::Door<RoomDoors>()) {
    // Replaces the bed and the two callbacks registered in CoupleBedAction with nulls, so the
    // doors no longer hold on to a bed the player has left.
    doors->HoldCoupleBed(nullptr, nullptr, nullptr);
    doors->LeaveCoupleBed();
  }
}

// ---- Seat

void Seat::AutoExecute(std::function<void()> excuteAction) {
  WalkTo(std::move(excuteAction), SpotType::Seat, InteractSetting::Default());
}

void Seat::ActionAnimation() {
  PoseOnly(lv::engine::Ref<FurnitureInteraction>(this), AvatarAnimationType::Sit, AvatarAnimationSubtype::None).Forget();
}

// ---- Treadmil

void Treadmil::AutoExecute(std::function<void()> excuteAction) {
  // Walks to the centre of the piece, where the beds and seats use the seat spot.
  WalkTo(std::move(excuteAction), SpotType::Center, InteractSetting::Default());
}

void Treadmil::ActivateFurnitureAction() {
  FurnitureInteractEnterSendMessage(Furniture(), ACTION_KEY);
  Analytics::LogEvent(Analytics::EventType::Interact, Analytics::EventCountType::Treadmil);
}

void Treadmil::ActionAnimation() {
  PoseOnly(lv::engine::Ref<FurnitureInteraction>(this), AvatarAnimationType::Run, AvatarAnimationSubtype::Naruto).Forget();
}

void Treadmil::SetFurnitureLeaveAnimation() {
  FurnitureInteraction::SetFurnitureLeaveAnimation();
  if (lv::engine::GameObject* particle = actionParticle.Get()) ParticleFactory::ReturnParticle(particle);
  // Without this a second leave would return the same particle to the factory again.
  actionParticle = nullptr;
}

// ---- ArcadeMachine

void ArcadeMachine::ActivateFurnitureAction() {
  FurnitureInteractEnterSendMessage(Furniture(), "");
  OpenArcadeGame(itemFunction ? itemFunction->GetValue(0) : std::string());
}

void ArcadeMachine::OpenArcadeGame(const std::string& gameId) { Open(lv::engine::Ref<ArcadeMachine>(this), gameId).Forget(); }

lv::engine::Task<void> ArcadeMachine::Open(lv::engine::Ref<ArcadeMachine> self, std::string gameId) {
  // Shared between this coroutine and the unload callback, which may run after the coroutine has
  // ended, hence the shared pointer. It records that the callback has already handled the leaving,
  // so the check at the end does not call LeaveManual a second time.
  auto left = std::make_shared<bool>(false);
  std::function<void(bool)> onUnloaded = [self, left](bool) {
    *left = true;
    if (ArcadeMachine* machine = self.Get()) machine->LeaveManual();
  };
  bool started = false;
  // With no playArcadeGame registered, started stays false and the player leaves the machine at
  // once.
  if (const auto play = RoomTown::Own().playArcadeGame)
    started = co_await play(std::move(gameId), std::move(onUnloaded));
  // No game: the machine does not keep the player (and its slot) for a game that never ends.
  if (!started && !*left && self) self->LeaveManual();
}

// ---- MusicBox

void MusicBox::ActivateFurnitureAction() {
  FurnitureInteractEnterSendMessage(Furniture(), "");
  ShowMusicboxPopup();
}

void MusicBox::ShowMusicboxPopup() {
  SceneNavigator* navigator = RoomTown::Navigator();
  // Closing the radio is what ends the stay. If it cannot be opened no close will follow, so the
  // player has to leave here or would stay held by the box.
  if (navigator == nullptr) {
    lv::engine::Debug::LogWarning("The music box finds no navigator to open the radio");
    LeaveManual();
    return;
  }
  lv::engine::Ref<MusicBox> self(this);
  // The radio can outlast the box, so the callback goes through a Ref and does nothing once the
  // box is gone.
  std::function<void()> onClose = [self] {
    if (MusicBox* box = self.Get()) box->OnClose();
  };
  const BaseFurnitureObject* furniture = Furniture();
  navigator->GoTo(Node::Radio, OpenNodeParameters{furniture ? furniture->UniqueId : std::string(), onClose});
}

// Sends the box's idle message first and then takes the player off it.
void MusicBox::OnClose() {
  FurnitureInteractLeaveSendMessage(Furniture(), IDLE_KEY);
  LeaveManual();
}

// ---- RestingFurniture

FurnitureInteraction* RestingFurniture::InteractionOf(const BaseFurnitureObject& furniture) {
  lv::engine::Transform* root = furniture.transform();
  for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
    if (auto* interaction = root->GetChild(i)->gameObject()->GetComponent<FurnitureInteraction>()) return interaction;
  }
  return nullptr;
}

FurnitureInteraction* RestingFurniture::TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager) {
  // Makes repeated calls harmless to the piece: the component already there comes back unchanged,
  // without a second holder and without being bound to the manager passed this time.
  if (FurnitureInteraction* existing = InteractionOf(furniture)) return existing;
  if (furniture.RawData == nullptr) return nullptr;
  const Function::ItemFunction& function = furniture.RawData->masterItem.ItemFunction();
  const std::optional<CategoryData> category =
      RoomTown::Database().ItemDataContainer().TryGetCategoryFromItemId(furniture.ItemId);
  using Sub = Function::SubItemFunction;
  lv::engine::GameObject* holder = nullptr;
  FurnitureInteraction* interaction = nullptr;
  // Creates the holder only when a case below matches, so a piece with no interaction gets no
  // empty child. T appears in no parameter and cannot be deduced, which is why the cases name
  // operator() explicitly.
  auto make = [&]<class T>() {
    holder = lv::engine::GameObject::Create("Interaction", furniture.transform());
    interaction = holder->AddComponent<T>();
  };
  switch (function.SubItemFunction) {
    case Sub::bed: make.template operator()<Bed>(); break;
    case Sub::couplebed: make.template operator()<Couplebed>(); break;
    case Sub::massagechair: make.template operator()<MassageChair>(); break;
    case Sub::treadmill: make.template operator()<Treadmil>(); break;
    case Sub::arcade: make.template operator()<ArcadeMachine>(); break;
    case Sub::musicbox: make.template operator()<MusicBox>(); break;
    // The category matters only here: a piece without a known sub function becomes a Seat when its
    // subtype is seat. Sub functions that have no case get nothing, even if the piece belongs to
    // that category.
    case Sub::unknown:
      if (category && category->subtype == ItemSubtype::seat) make.template operator()<Seat>();
      break;
    default: break;
  }
  if (interaction == nullptr) return nullptr;
  return Bind(furniture, manager, *holder, interaction);
}

FurnitureInteraction* RestingFurniture::Bind(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager,
                                             lv::engine::GameObject& holder, FurnitureInteraction* interaction) {
  holder.SetLayer(furniture.gameObject()->layer());
  if (interaction->IsSetColliderSize()) {
    auto* box = holder.AddComponent<lv::engine::BoxCollider>();
    // A piece without a main box collider still gets the new box, which then keeps its default
    // size and centre.
    if (const lv::engine::BoxCollider* main = furniture.MainBoxCollider()) {
      box->size = main->size;
      box->center = main->center;
    }
  }
  // The piece is set before Init and SetAction, so both can already reach it through RefFurniture;
  // the collider and the layer are in place by then as well.
  interaction->RefFurniture = &furniture;
  interaction->Init();
  interaction->SetAction(manager);
  return interaction;
}

}  // namespace Lumaville
