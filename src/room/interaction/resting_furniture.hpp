#pragma once
// The furniture a character rests or plays on: beds and massage chairs restore stamina faster while
// the character stays (telling the server every 10 s with request 302, and 303 on leaving), seats
// and treadmills only pose the character, the couple bed also offers the couple activity to a spouse
// on the other side, the arcade machine and the music box open their own game or panel and are left
// only from there. RestingFurniture attaches the interaction of a piece by its item's sub-function.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/event.hpp"
#include "room/interaction/furniture_interaction.hpp"

namespace Lumaville {

class Bed : public FurnitureInteraction {
 public:
  static constexpr const char* HealingParticle = "16_Healing";
  static constexpr int StayIntervalMs = 10000;

  bool IsRegenBonusStamina() const override { return true; }
  bool IsLockMenuOnAction() const override { return true; }
  bool IsExecuteOnWorkArea() const override { return false; }
  void AutoExecute(std::function<void()> excuteAction) override;
  void ActivateFurnitureAction() override {}
  void ActionAnimation() override;
  void SetFurnitureLeaveAnimation() override;

  // The bed rest and the analytics event.
  void BedInteract();
  // The healing effect, the bed stamina bonus, the stay pings and the one match-leave subscription.
  void NormalBedInteract();
  void ClaerParticle();
  void CheckOnLeaveMatchSuccess();
  bool IsSubscribedToMatchLeave() const { return leaveMatch_.Connected(); }

  // Request 302 at once, then every StayIntervalMs while the character stays; a cancelled stay ends
  // without a message.
  static lv::engine::Task<void> StayRequestMassageBed(lv::engine::Ref<FurnitureInteraction> self,
                                                      lv::engine::CancellationToken token);

 protected:
  // The rest's effect, bonus, pings and match-leave subscription (the massage chair's too).
  void StartRest(lv::engine::CancellationToken token);
  static lv::engine::Task<void> SleepThenRest(lv::engine::Ref<Bed> self, lv::engine::CancellationToken token);
  void OnDestroy() override;
  // Subscribing again replaces the earlier subscription.
  lv::Connection leaveMatch_;
};

class MassageChair : public Bed {
 public:
  bool IsLockMenuOnAction() const override { return true; }
  void AutoExecute(std::function<void()> excuteAction) override;
  // Enter "Action", the chair rest, the analytics event.
  void ActivateFurnitureAction() override;
  void ActionAnimation() override;
  // Enter "Idle" (the chair's own notice on leaving), the effect removed.
  void SetFurnitureLeaveAnimation() override;
  void MassageChairInteract();
};

// Lies down on one side; a married player at full stamina whose spouse lies on the other side is
// offered the couple activity. Leaving sends no notice.
class Couplebed : public FurnitureInteraction {
 public:
  // The effect over the bed while the couple's activity plays.
  static constexpr std::string_view kActivityEffect = "053_dancing_on_bed";

  bool IsLockMenuOnAction() const override { return true; }
  bool IsExecuteOnWorkArea() const override { return false; }
  void AutoExecute(std::function<void()> excuteAction) override;
  void ActivateFurnitureAction() override {}
  void ActionAnimation() override;
  void SetFurnitureLeaveAnimation() override {}

  // Registers the bed with the couple manager and, for a married player at full stamina, reads
  // the other side.
  void CoupleBedAction();
  // The key of the other side (1 when the player lies on 0, else 0).
  std::string OtherSlotKey() const;
  void LoadFurnitureStateOtherSlot(std::function<void(const std::string&)> onReceiveState);
  // The offer when the spouse holds the other side; an answer for another key is ignored.
  void ShowCoupleActivityPopup(const std::string& answer);
  // A successful answer for the other side whose value is true; its holder in owner.
  bool IsOtherPlayerInteract(const std::string& answer, std::string& owner) const;
  // After the player accepted: "you_are_not_on_bed" unless the spouse still lies there, else the
  // activity request.
  void CheckPartnerInteractingCoupleBed(const std::string& answer);
  void OnActionBed();
  void OnStopBed();
  void OnLeaveInteract();

 private:
  static lv::engine::Task<void> SleepThenOffer(lv::engine::Ref<Couplebed> self, lv::engine::CancellationToken token);
};

class Seat : public FurnitureInteraction {
 public:
  bool IsExecuteOnWorkArea() const override { return false; }
  void AutoExecute(std::function<void()> excuteAction) override;
  void ActivateFurnitureAction() override {}
  void ActionAnimation() override;
};

class Treadmil : public FurnitureInteraction {
 public:
  bool IsLockMenuOnAction() const override { return true; }
  bool IsExecuteOnWorkArea() const override { return false; }
  void AutoExecute(std::function<void()> excuteAction) override;
  void ActivateFurnitureAction() override;
  void ActionAnimation() override;
  void SetFurnitureLeaveAnimation() override;
};

class ArcadeMachine : public FurnitureInteraction {
 public:
  bool IsManualLeave() const override { return true; }
  // Enter with no animation and the game of the item's first value; a game that does not start
  // lets the player go at once (the slot is freed).
  void ActivateFurnitureAction() override;
  void OpenArcadeGame(const std::string& gameId);

 private:
  static lv::engine::Task<void> Open(lv::engine::Ref<ArcadeMachine> self, std::string gameId);
};

class MusicBox : public FurnitureInteraction {
 public:
  bool IsManualLeave() const override { return true; }
  // Enter with no animation and the radio panel with this piece and OnClose.
  void ActivateFurnitureAction() override;
  void ShowMusicboxPopup();
  // Leave "Idle", then LeaveManual.
  void OnClose();
};

class RestingFurniture {
 public:
  RestingFurniture() = delete;

  // The interaction of the piece's item (bed, massage chair, treadmill, arcade machine, music box,
  // couple bed, or a seat item without a sub-function) on a child "Interaction" whose collider
  // takes the piece's main collider's size, initialised and bound to the manager; none for other
  // items. A piece that has one keeps it.
  static FurnitureInteraction* TryAttach(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager);
  static FurnitureInteraction* InteractionOf(const BaseFurnitureObject& furniture);
  // The interaction made on holder (a child of the piece) set up as TryAttach sets its own up.
  static FurnitureInteraction* Bind(BaseFurnitureObject& furniture, FurnitureInteractionManager* manager,
                                    lv::engine::GameObject& holder, FurnitureInteraction* interaction);
};

}  // namespace Lumaville
