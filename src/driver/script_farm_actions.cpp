/*
 * Lists, tends or watches the farming spots in the scene for the answer script. RunFarmAction
 * sorts the words into three paths: a plain listing, a wait that polls the spots, or a tap run by
 * TendFarmSpot. The tap path picks the first spot whose state suits the verb, records what the
 * spot looks like, taps it, then polls until something differs from that record. The spots are
 * looked up anew for each search, so no list outlives a suspension. Results leave only through
 * print; the functions return nothing to the caller.
 */
#include "driver/script_farm_actions.hpp"

#include <optional>
#include <utility>

#include "core/main_game_message.hpp"
#include "engine/object.hpp"
#include "minigame/farming/base_farming_spot.hpp"
#include "minigame/farming/farming_spot_kinds.hpp"
#include "minigame/gathering/reward_popup.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/stamina.hpp"

namespace Lumaville {

namespace {

using FarmClock = std::chrono::steady_clock;

std::vector<BaseFarmingSpot*> FarmSpots() { return lv::engine::Object::FindObjectsOfType<BaseFarmingSpot>(); }

// The graphic brings its own leading space, so a spot without one ends right after its state name,
// with no trailing blank.
std::string DescribeFarmSpot(const BaseFarmingSpot& spot) {
  const FarmingStateSetup& setup = spot.StateSetup();
  return spot.spotGuId + " " + spot.itemId + " " + FarmingStateName(setup.CurrentState()) +
         (setup.shownGraphic.empty() ? std::string() : " " + setup.shownGraphic);
}

// Walks the enum's numbers from 0 up to dead, so it relies on dead being the highest value and on
// the values having no gaps. A state added after dead would not be found by name.
std::optional<FarmingState> FarmStateNamed(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(FarmingState::dead); ++i) {
    if (name == FarmingStateName(static_cast<FarmingState>(i))) return static_cast<FarmingState>(i);
  }
  return std::nullopt;
}

// The verb decides which state a spot must be in, and seed counts for "plant" alone, where an
// empty one accepts every idle spot. Leaf piles share unProtect with ripe plants, so the type
// check keeps them apart: a pile in unProtect fits "sweep" and never "harvest".
bool FitsFarmAction(const BaseFarmingSpot& spot, const std::string& verb, const std::string& seed) {
  const FarmingState state = spot.StateSetup().CurrentState();
  if (verb == "plant") return state == FarmingState::idle && (seed.empty() || spot.itemId == seed);
  if (verb == "water") return state == FarmingState::growing;
  const bool pile = dynamic_cast<const SweepLeavesFarmingSpot*>(&spot) != nullptr;
  if (verb == "harvest") return !pile && (state == FarmingState::protect || state == FarmingState::unProtect);
  if (verb == "sweep") return pile && state == FarmingState::unProtect;
  if (verb == "clear") return state == FarmingState::dead;
  return false;
}

// "clear" is the fall-through, so a new verb needs its own line here or it would be reported as
// cleared.
const char* FarmDoneWord(const std::string& verb) {
  if (verb == "plant") return "planted";
  if (verb == "water") return "watered";
  if (verb == "harvest") return "harvested";
  if (verb == "sweep") return "swept";
  return "cleared";
}

lv::engine::Task<void> TendFarmSpot(ScriptPrint print, std::string verb, std::string seed, std::chrono::seconds limit) {
  BaseFarmingSpot* found = nullptr;
  for (BaseFarmingSpot* spot : FarmSpots()) {
    if (FitsFarmAction(*spot, verb, seed)) {
      found = spot;
      break;
    }
  }
  if (found == nullptr) {
    print("No farming spot to " + verb + " here");
    co_return;
  }
  // The spot can go away while this coroutine is suspended, so it is held by Ref and fetched again
  // after the waits; the id is copied so that it can still be named then.
  lv::engine::Ref<BaseFarmingSpot> spot(found);
  const std::string id = found->spotGuId;
  // A tap on a growing or protected plant cools the spot down for a second.
  const FarmClock::time_point asked = FarmClock::now();
  while (spot.Get() != nullptr && spot.Get()->isCoolDown && FarmClock::now() - asked < limit) {
    co_await lv::engine::Delay(std::chrono::milliseconds(100), true);
  }
  found = spot.Get();
  if (found == nullptr) {
    print("The farming spot " + id + " went away");
    co_return;
  }
  // These values must be taken before the tap, since the answer is recognised only by a difference
  // from them.
  const std::size_t rewardsBefore = found->shownRewardPopups.size();
  const int waterBefore = found->waterEffects;
  const FarmingState before = found->StateSetup().CurrentState();
  // A leaf pile is swept through its minigame: the walk, the panel's round, then its request.
  auto* pile = dynamic_cast<SweepLeavesFarmingSpot*>(found);
  const std::size_t sweepRewardsBefore =
      pile != nullptr && pile->sweepLeavesSpot ? pile->sweepLeavesSpot->LocalRewards().size() : 0;
  bool sweepOpened = false;
  if (!found->ExecuteInteraction()) {
    print("The farming spot " + id + " takes no tap now (" +
          (MainGameMessageState::CurrentMessage() == MainGameMessage::Playing ? "cooling down" : "the game is not playing") + ")");
    co_return;
  }
  // The clock starts afresh here, apart from the cool-down wait. With a limit of 10 seconds, up to
  // 10 can pass on cooling and up to 10 more on the answer.
  const FarmClock::time_point started = FarmClock::now();
  // The tap's request is out once the spot waits; done when it waits no more.
  for (int frame = 0; frame < 3; ++frame) co_await lv::engine::NextFrame();
  while (spot.Get() != nullptr && FarmClock::now() - started < limit) {
    BaseFarmingSpot* s = spot.Get();
    // Any one of three changes counts as the answer, but only once the spot has stopped waiting.
    // The state alone is not enough: a watering that leaves the plant growing still shows in
    // waterEffects.
    const bool answered = !s->isWaitingResponse &&
                          (s->StateSetup().CurrentState() != before || s->waterEffects != waterBefore ||
                           s->shownRewardPopups.size() != rewardsBefore);
    if (auto* sweeping = dynamic_cast<SweepLeavesFarmingSpot*>(s)) {
      // The round runs while its panel is open (until its reward has been shown); a refusal opens
      // none.
      const bool inRound = sweeping->sweepLeavesSpot && sweeping->sweepLeavesSpot->CurrentController;
      if (inRound && !sweepOpened) {
        sweepOpened = true;
        print("Minigame opened: SweepLeaves at " + id);
      }
      // While the round runs, an answer does not end the wait. Outside it, a spot that neither
      // waits nor changes is given 5 seconds, so an unanswered tap does not use up a longer limit.
      if (!inRound && (answered || (!s->isWaitingResponse && FarmClock::now() - started > std::chrono::seconds(5)))) break;
    } else if (answered || (!s->isWaitingResponse && FarmClock::now() - started > std::chrono::seconds(5))) {
      break;
    }
    co_await lv::engine::Delay(std::chrono::milliseconds(100), true);
  }
  BaseFarmingSpot* s = spot.Get();
  if (s == nullptr) {
    print("The farming spot " + id + " went away");
    co_return;
  }
  std::string line = std::string("Farm ") + FarmDoneWord(verb) + ": " + DescribeFarmSpot(*s);
  std::string reward = s->shownRewardPopups.size() != rewardsBefore ? s->shownRewardPopups.back() : std::string();
  // A sweep's reward is listed on its minigame spot and takes precedence over one from the spot's
  // own popups. With 2 rewards before and 3 now, the third is reported.
  if (auto* swept = dynamic_cast<SweepLeavesFarmingSpot*>(s); swept != nullptr && swept->sweepLeavesSpot &&
                                                              swept->sweepLeavesSpot->LocalRewards().size() > sweepRewardsBefore) {
    reward = swept->sweepLeavesSpot->LocalRewards().back();
  }
  if (!reward.empty()) {
    line += ", reward " + reward;
    // The popup it drops from over the spot (the sweep's from its minigame spot).
    const GatheringSpot* shownBy = s;
    if (auto* swept = dynamic_cast<SweepLeavesFarmingSpot*>(s); swept != nullptr && swept->sweepLeavesSpot) {
      shownBy = swept->sweepLeavesSpot.Get();
    }
    const PublicMinigameRewardPopup* popup = shownBy->spotAnimationAndReward.RewardPopup();
    // The popup is described only if it shows this very reward, so one left from another reward is
    // not printed with it.
    if (popup != nullptr && popup->ShownRewardId() == reward) {
      line += " (" + popup->gameObject()->name() + " drops " +
              (popup->ShownSprite().empty() ? std::string("no picture") : popup->ShownSprite()) + ")";
    }
  }
  // With no change of state, water effect or reward, the line built above is replaced, so a silent
  // tap is not reported as done.
  if (s->StateSetup().CurrentState() == before && s->waterEffects == waterBefore && reward.empty()) {
    line = "Farm " + verb + " of " + id + " not answered: " + DescribeFarmSpot(*s);
  }
  print(line);
  print("Stamina: " + std::to_string(PlayerHub::Stamina().CurrentStaminaAmount));
}

// Until the world has finished a plant of the room (its ripeness told by the world's push).
lv::engine::Task<void> AwaitWorldFinish(ScriptPrint print, std::chrono::seconds limit) {
  const FarmClock::time_point started = FarmClock::now();
  while (FarmClock::now() - started < limit) {
    for (BaseFarmingSpot* spot : FarmSpots()) {
      // The count is compared with zero and not with a value from the start of the wait, so a
      // finish counted earlier ends the wait at once.
      if (spot->worldFinishes > 0) {
        print(std::string("Farm finished: ") + DescribeFarmSpot(*spot));
        co_return;
      }
    }
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
  }
  print("No plant finished by the world within " + std::to_string(limit.count()) + " seconds");
}

// Looks first and sleeps afterwards, so a spot already in the wanted state is printed without a
// delay. A state that comes and goes between two looks, 200 ms apart, is missed.
lv::engine::Task<void> AwaitFarmState(ScriptPrint print, FarmingState wanted, std::chrono::seconds limit) {
  const FarmClock::time_point started = FarmClock::now();
  while (FarmClock::now() - started < limit) {
    for (BaseFarmingSpot* spot : FarmSpots()) {
      if (spot->StateSetup().CurrentState() == wanted) {
        print(std::string("Farm seen: ") + DescribeFarmSpot(*spot));
        co_return;
      }
    }
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
  }
  print(std::string("No farming spot ") + FarmingStateName(wanted) + " within " + std::to_string(limit.count()) +
        " seconds");
}

}  // namespace

lv::engine::Task<void> RunFarmAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  const std::string what = words.size() >= 2 ? words[1] : std::string();
  if (what.empty()) {
    const std::vector<BaseFarmingSpot*> spots = FarmSpots();
    if (spots.empty()) print("Farm: no farming spot here");
    for (BaseFarmingSpot* spot : spots) print("Farm: " + DescribeFarmSpot(*spot));
    co_return;
  }
  // Must come before the general "await" below, which would take "finished" for a state name.
  if (what == "await" && words.size() == 3 && words[2] == "finished") {
    co_await AwaitWorldFinish(print, limit);
    co_return;
  }
  if (what == "await" && words.size() == 3) {
    const std::optional<FarmingState> state = FarmStateNamed(words[2]);
    if (!state) {
      print("Not a farming state: " + words[2]);
      co_return;
    }
    co_await AwaitFarmState(print, *state, limit);
    co_return;
  }
  // Only "plant" takes a third word. "farm water x" has three words, so it matches nothing here
  // and ends at the message below.
  if ((what == "plant" && words.size() <= 3) || ((what == "water" || what == "harvest" || what == "clear" || what == "sweep") && words.size() == 2)) {
    const std::string seed = what == "plant" && words.size() == 3 ? words[2] : std::string();
    co_await TendFarmSpot(print, what, seed, limit);
    co_return;
  }
  print("Not a farm action: " + what);
}

}  // namespace Lumaville
