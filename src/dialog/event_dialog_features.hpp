#pragma once
// The NPC services of the seasonal events, entries of an NPC's dialog menu:
// - the counter family: the NPC says a community counter read from the world ("check_star": the
//   Christmas tree's count; "check_xmas2024": the server stat of the 2024 decorations; the three
//   fishing hot-time days: the sum of the mining scores of section events 23 to 25);
// - the submit family: the player hands up to 1000 of the event's decorations to the NPC in one
//   request ("give_all_star", "give_all_xmas2024");
// - "chef_of_paradise" opens the gift screen in event-exchange mode, "halloween_daily_mission"
//   the Halloween mission board (node 83) once quest "qss0260" is done.
// An entry of a section event is released while the event runs (developers see it before it starts).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime.hpp"
#include "dialog/dialog_feature.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class DialogQuests;
class NpcDialog;

// Whether the event record of section event N is in its active time.
bool IsSectionEventActive(std::int32_t sectionEvent);

class CheckStarFeature : public IDialogFeature, protected lv::core::WithLifetime {
 public:
  static constexpr std::string_view kFeatureId = "check_star";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return false; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return false; }
  DialogFeatureAvailability CheckAvailable() override { return {true, std::string()}; }
  void Process(NpcDialog* npcDialog) override;

  virtual std::string CollectionId() const { return "SystemActivities"; }
  virtual std::string KeyId() const { return "EventChismasActivity"; }
  virtual std::string NpcId() const { return "npc_0050"; }
  virtual std::string localizeKeyNpcTalk() const { return "star_count"; }
  // Reads the counter and says it (nothing said when the feature is gone meanwhile).
  virtual lv::engine::Task<void> ReadAndShowSubmitCount();
  // The NPC's line with the count ("N0" up to 10,000,000, shortened above).
  void ShowCountDialog(std::int64_t count);
  // The last line said and its count (tests and the answer script); -1 before any.
  const std::string& LastLine() const { return lastLine_; }
  std::int64_t LastCount() const { return lastCount_; }

 protected:
  lv::engine::Ref<NpcDialog> npcDialog;
  std::string lastLine_;
  std::int64_t lastCount_ = -1;
};

class CheckDecoratives2024Feature : public CheckStarFeature {
 public:
  // The quests' door reads the server's achievements (none: the count is not read).
  explicit CheckDecoratives2024Feature(DialogQuests* quests) : quests_(quests) {}
  static constexpr std::string_view kTableKey = "check_xmas2024";
  std::string FeatureId() const override { return std::string(kTableKey); }
  bool IsRelease() const override { return IsSectionEventActive(13); }
  std::string localizeKeyNpcTalk() const override { return "xmas2024_count"; }
  // The first server-wide achievement of the 2024 decorations' category: no category names that
  // event, so the count is 0 unless one does.
  lv::engine::Task<void> ReadAndShowSubmitCount() override;

 private:
  DialogQuests* quests_;
};

class HotTimeFishingDay1Dialog : public CheckStarFeature {
 public:
  static constexpr std::string_view kTableKey = "hot_time_ev2024_d1";
  bool IsRelease() const override;
  std::string KeyId() const override { return "EventAchievementActivity"; }
  std::string NpcId() const override { return "npc_0043"; }
  std::string localizeKeyNpcTalk() const override;
  virtual std::int32_t SectionEventId() const { return 23; }
  virtual std::int32_t SectionEventId2() const { return 24; }
  virtual std::int32_t SectionEventId3() const { return 25; }
  lv::engine::Task<void> ReadAndShowSubmitCount() override;
  // "activity_game.score_mining.sectionevent000NN".
  static std::string StatKeyOf(std::int32_t sectionEvent);
};

class HotTimeFishingDay2Dialog : public HotTimeFishingDay1Dialog {
 public:
  static constexpr std::string_view kTableKey = "hot_time_ev2024_d2";
  std::int32_t SectionEventId() const override { return 24; }
  std::int32_t SectionEventId2() const override { return 23; }
  std::int32_t SectionEventId3() const override { return 25; }
};

class HotTimeFishingDay3Dialog : public HotTimeFishingDay1Dialog {
 public:
  static constexpr std::string_view kTableKey = "hot_time_ev2024_d3";
  std::int32_t SectionEventId() const override { return 25; }
  std::int32_t SectionEventId2() const override { return 24; }
  std::int32_t SectionEventId3() const override { return 23; }
};

class GiveDecorativesFeature : public IDialogFeature, protected lv::core::WithLifetime {
 public:
  static constexpr std::string_view kFeatureId = "give_all_star";
  static constexpr std::string_view NpcIdConst = "npc_0050";
  static constexpr std::int32_t MaxItemSend = 1000;
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return false; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return false; }
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;

  virtual std::string decorativeItemId() const { return "mat00440__"; }
  virtual std::string localizeKeyThankMessage() const { return "success_give_star"; }
  virtual std::string localizeKeyNoItems() const { return "star_unavailable"; }
  // The held amount, at most MaxItemSend; false (with the lock popup or the notice) for a locked
  // decoration or none.
  bool IsItemAvailable(std::int32_t& amount) const;
  void ShowConfirmGiveAll();
  // Hands `amount` in through the world; the thanks line on success.
  lv::engine::Task<bool> GiveAllDecoratives(std::int32_t amount);
  const std::string& LastLine() const { return lastLine_; }

 protected:
  void ShowEndDialog();
  lv::engine::Ref<NpcDialog> npcDialog;
  std::string lastLine_;
};

class GiveDecoratives2024Feature : public GiveDecorativesFeature {
 public:
  static constexpr std::string_view kTableKey = "give_all_xmas2024";
  std::string FeatureId() const override { return std::string(kTableKey); }
  bool IsRelease() const override { return IsSectionEventActive(13); }
  DialogFeatureAvailability CheckAvailable() override { return {true, std::string()}; }
  std::string decorativeItemId() const override { return "mat00553__"; }
  std::string localizeKeyThankMessage() const override { return "success_give_xmas2024"; }
  std::string localizeKeyNoItems() const override { return "xmas2024_unavailable"; }
};

class ChefOfParadiseFeature : public IDialogFeature {
 public:
  static constexpr std::string_view kFeatureId = "chef_of_paradise";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override { return IsSectionEventActive(54); }
  DialogFeatureAvailability CheckAvailable() override { return {true, std::string()}; }
  void Process(NpcDialog* npcDialog) override;
  // The gift screen's event-exchange payload.
  static std::vector<std::string> GiftPayload();
};

class DailyMissionHalloweenFeature : public IDialogFeature {
 public:
  // The quests' door says whether the event's quest is out and done (none: never released).
  explicit DailyMissionHalloweenFeature(DialogQuests* quests) : quests_(quests) {}
  static constexpr std::string_view kFeatureId = "halloween_daily_mission";
  static constexpr std::string_view EventQuestId = "qss0260";
  std::string FeatureId() const override { return std::string(kFeatureId); }
  bool CloseDialog() const override { return true; }
  lv::engine::Color LabelColor() const override;
  bool IsRelease() const override;
  // Available once the quest is done; until then the quest's requirement text says why not.
  DialogFeatureAvailability CheckAvailable() override;
  void Process(NpcDialog* npcDialog) override;

 private:
  DialogQuests* quests_;
};

// The feature of a table key of this family, asking its quests of `quests`; none for another key.
std::unique_ptr<IDialogFeature> MakeEventDialogFeature(std::string_view tableKey, DialogQuests* quests);

}  // namespace Lumaville
