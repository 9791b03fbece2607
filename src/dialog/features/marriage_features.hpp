#pragma once
// The marriage NPCs' dialog features: the registration of an engaged couple ("marry_regis"), the
// divorce or the end of an engagement ("marry_divorce"), holding a wedding ("wedding_hold") and
// attending one ("wedding_attend") and beginning its ceremony ("wedding_ceremony"). Each closes the
// conversation before it runs. The registration and the divorce compare the moon price with the
// wallet before any request; the server charges. They start the marriage's own requests
// (src/social/marriage).
#include <string>
#include <string_view>

#include "dialog/dialog_feature.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class MarriageRegistorFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "marry_regis";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  // Not offered to a married player.
  bool IsRelease() const override;
  // Single: available with "marriage_registration_no_spouse_2" (the suggestion opens); engaged:
  // available with the partner present, else unavailable with "marriage_registration_spouse_absent".
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;

  // The registration's alert (with the ticket's name, or the moon price); its "ok" asks the
  // partner, after the wallet check when there is no ticket. A locked ticket stops it.
  void OpenMarriageRegister();
  // The message "marriage_registration_no_spouse_3_ticket|_moon" whose button opens the manual.
  void OpenSuggestManualPage();
  // The registration ticket held and unlocked (a locked one shows its popup and counts as none).
  static bool HasTicket(bool& isLocked);
  bool CanRegister() const { return canRegister_; }

 private:
  bool canRegister_ = false;
};

class MarriageDivorceFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "marry_divorce";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  // Offered to an engaged or married player.
  bool IsRelease() const override;
  // Available while the partner's record points back; else "marriage_registration_no_spouse_2".
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;
  // The confirmation ("marriage_divorce_confirm", or "marriage_break_off_engagement_confirm" for
  // an engagement) with the partner's name and the price; "ok" with enough moon divorces.
  static lv::engine::Task<void> OpenConfirmDivorce();
};

class WeddingHoldFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "wedding_hold";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override;
  DialogFeatureAvailability CheckAvailable() override;
  // Opens the wedding registration (node 61).
  void Process(NpcDialog* npcDialog) override;
};

class WeddingAttendFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "wedding_attend";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return true; }
  DialogFeatureAvailability CheckAvailable() override { return {true, std::string()}; }
  // Opens the wedding lobby (node 60).
  void Process(NpcDialog* npcDialog) override;
};

class WeddingCeremonyFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "wedding_ceremony";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  // Offered to an owner of the wedding the player is in.
  bool IsRelease() const override;
  // Available with the partner's character in the match, else "wedding_ceremony_spouse_absent".
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;
  // The question "alert_begin_wedding_ceremony"; its "ok" asks the partner to begin.
  static void RequestWeddingCeremony();
};

}  // namespace Lumaville
