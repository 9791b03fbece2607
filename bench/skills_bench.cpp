// The local player's skills over 2,000 skills and their effects with 150 entries in the active-skill
// log (a third without end, the rest ending over the next days, a few ended): time per refresh of
// the active list and its summed values, and per non-forced InitSelf with an equal log (which
// finds the log unchanged and does nothing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.hpp"
#include "data/data_resource.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks.hpp"
#include "player/player_data.hpp"
#include "work/effect_manager.hpp"
#include "work/skill_and_effect.hpp"

namespace {

using namespace Lumaville;

constexpr int kSkills = 2000;
constexpr int kLogEntries = 150;

// Pads to four digits, so 7 becomes skill0007. The log entries must build their ids here as well,
// or they would name no skill in the container.
std::string SkillId(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "skill%04d", n);
  return id;
}

// The three local files of the skills and effects, in memory.
class SkillFiles final : public ITextAssetLoader {
 public:
  // Effect n takes kind n % 4, which gives 500 effects of each kind. The skills file is an empty
  // list because SkillWorld hands its records to the container directly.
  SkillFiles() {
    std::string effects = "[";
    const char* kinds[] = {R"("feature":"Shop","featureId":"All","method":"Discount","target":"Currency01")",
                           R"("feature":"Workboard","featureId":"Non","method":"Capacity","target":"Working")",
                           R"("feature":"PlayerData","featureId":"Status","method":"MoveSpeed","target":"Point")",
                           R"("feature":"Chat","featureId":"Message","method":"Time","target":"Duration")"};
    for (int n = 0; n < kSkills; ++n) {
      if (n > 0) effects += ",";
      effects += R"({"id":"eff)" + std::to_string(n) + R"(","impression":"Private","category":"Buff",)" + kinds[n % 4] +
                 R"(,"clientProcess":"None"})";
    }
    effects += "]";
    files_[DataResource::AddressOf(SkillEffectDataContainer::EffectDataPath)] = std::move(effects);
    files_[DataResource::AddressOf(SkillEffectDataContainer::SkillDataPath)] = "[]";
    files_[DataResource::AddressOf(SkillEffectDataContainer::OnsenSoakDataPath)] = "[]";
  }
  // An address outside the three gives nullopt. The key is copied into a string because this map's
  // default ordering cannot look up a string_view.
  std::optional<std::string> LoadText(std::string_view address) override {
    const auto found = files_.find(std::string(address));
    if (found == files_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::string, std::string> files_;
};

// The state both benchmarks share: the container, the loader and the player's log are filled in
// the constructor, and neither benchmark changes the log afterwards.
class SkillWorld {
 public:
  SkillWorld() : loop_(std::make_shared<lv::engine::VirtualClock>()), scheduler_(loop_) {
    // The log's start and end times are offsets from this same moment, so which entries have ended
    // does not depend on the day of the run.
    const lv::DateTimeOffset now = lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00");
    TimeUtils::SetServerTime(now);
    SkillEffectDataContainer& container = GameDatabase::Instance().SkillEffectDataContainer();
    SkillEffectDataContainer::SkillRecords skills;
    for (int n = 0; n < kSkills; ++n) {
      SkillMasterData skill;
      skill.skillId = SkillId(n);
      // Skill n points to effect n, whose id has no padding: skill0007 uses eff7. Even skills are
      // percentages and odd ones points, so the Shop and PlayerData kinds are percentages,
      // Workboard and Chat points.
      skill.effectId = "eff" + std::to_string(n);
      skill.successRate = 1.0f;
      skill.value = 0.05f;
      skill.valueType = n % 2 == 0 ? eValueFormat::Percentage : eValueFormat::Point;
      skill.isShow = true;
      skills.Set(skill.skillId, skill);
    }
    container.ReadSkillStorageData(std::move(skills));
    // The loader has to be in place before InitAsync asks for the files. The loop is then ticked
    // by hand until the load completes, as nothing else drives it here.
    TextAssets::SetLoader(std::make_shared<SkillFiles>());
    auto loaded = container.InitAsync();
    while (!loaded.IsCompleted()) loop_.Tick(1.0 / 60);

    auto log = std::make_shared<TextMap<SkillRecieveLog>>();
    for (int n = 0; n < kLogEntries; ++n) {
      SkillRecieveLog entry;
      // Steps of 13 reach at most 149 * 13 = 1937, so the 150 entries name 150 different skills,
      // spread over all four effect kinds.
      entry.SkillId = SkillId((n * 13) % kSkills);
      entry.EffectStartAt = now.AddMinutes(-n);
      // Of the 150 entries, 50 have no end, 10 ended an hour ago (n = 1, 11, 31 and so on) and 90
      // end between 2 and 149 hours from now.
      if (n % 3 != 0) entry.EffectEndAt = now.AddHours(n % 10 == 1 ? -1 : n);  // a few have ended
      log->Set("key" + std::to_string(n), entry);
    }
    PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    PlayerData::PlayerInfo.Activity->ActiveSkills = log;
    PlayerData::IsInitialized = true;
    // Forced and last, once the records and the log are in place. It leaves the skills built from
    // this log, which the unforced calls then compare against.
    LocalSkillAndEffect::InitSelf(std::nullopt, true);
  }

 private:
  // Declared before the scheduler, which is built on it and is destroyed first.
  lv::engine::PlayerLoop loop_;
  lv::engine::Scheduler scheduler_;
};

// Built on the first call and kept until the program ends. Each benchmark calls it before its
// timed loop, so either can run alone and the setup stays out of the figures.
SkillWorld& World() {
  static SkillWorld world;
  return world;
}

void BM_LocalSkillsRefresh(benchmark::State& state) {
  World();
  for (auto _ : state) {
    EffectManager::Instance().Refresh();
    benchmark::DoNotOptimize(EffectManager::Instance().ActiveList().data());
  }
}
BENCHMARK(BM_LocalSkillsRefresh)->Unit(benchmark::kMicrosecond);

void BM_InitSelfWithAnEqualLog(benchmark::State& state) {
  World();
  for (auto _ : state) {
    // The log must stay equal between iterations; a change to ActiveSkills would make this measure
    // a rebuild instead of the comparison.
    LocalSkillAndEffect::InitSelf(std::nullopt, false);
    benchmark::DoNotOptimize(LocalSkillAndEffect::Skills().data());
  }
}
BENCHMARK(BM_InitSelfWithAnEqualLog)->Unit(benchmark::kMicrosecond);

}  // namespace
