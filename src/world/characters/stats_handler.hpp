#pragma once
// StatsHandler: a party-game character's current stats over the defaults it was made with; every
// replacement (a new record or the defaults again) tells its subscribers the old and new values.
#include <algorithm>
#include <vector>

#include "data/records/stats.hpp"

namespace Lumaville {

class IStatsSubscriber {
 public:
  virtual ~IStatsSubscriber() = default;
  virtual void OnStatsValueChanged(const Stats& oldStats, const Stats& newStats) = 0;
};

class StatsHandler {
 public:
  explicit StatsHandler(const Stats& stats) : defaultStats(stats), stats(stats) {}

  Stats defaultStats;
  Stats stats;

  void SetValue(const Stats& value) {
    const Stats old = stats;
    stats = value;
    Notify(old);
  }
  // A copy of the defaults made current.
  void Reset() { SetValue(defaultStats); }
  // A subscriber is added once.
  void AddSubscriber(IStatsSubscriber* subscriber) {
    if (subscriber != nullptr && std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end()) {
      subscribers_.push_back(subscriber);
    }
  }

 private:
  void Notify(const Stats& old) {
    const std::vector<IStatsSubscriber*> subscribers = subscribers_;
    for (IStatsSubscriber* subscriber : subscribers) subscriber->OnStatsValueChanged(old, stats);
  }
  std::vector<IStatsSubscriber*> subscribers_;
};

}  // namespace Lumaville
