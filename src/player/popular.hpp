#pragma once
// Popular: the popularity the local player shows (the pop icon above the head, chosen by role, by
// the profile's own choice or by the popularity step reached) and gives (a daily number of votes).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"
#include "protocol/social_records.hpp"

namespace Lumaville {

class Popular {
 public:
  using AddPopularPayLoad = ::Lumaville::AddPopularPayLoad;

  static constexpr std::string_view GameMasterPopSpriteName = "icon_pop_gm";
  static constexpr std::string_view CustomerServicePopSpriteName = "icon_pop_cs";
  static constexpr std::string_view DefaultPopSpriteName = "icon_pop_00";
  // Achievement statistic counted once per vote given.
  static constexpr std::string_view PopupularAchievementKeyId = "popular.daily_vote";

  std::string CurrentPopSpriteName;
  bool CanGivePop = false;
  std::int32_t popCap = 0;
  // The highest popularity step reached; empty below the first step.
  std::string currentPopId;

  // popCap = the daily limit of the configuration; then the icon.
  void Init(std::int32_t givePoint);
  void Clear() { ClearData(); }
  void CheckPopReachCap(std::int32_t popularAttemptCount);
  // Recomputes the step and the icon; the local character shows a non-empty icon.
  void RefreshPopSpriteName();
  // One vote for another player through "add_popular"; false when the request failed (nothing
  // changes). The input-blocking overlay is hidden on every ending, an error included.
  lv::engine::Task<bool> GivePopular(std::string targetUserId);
  void ClearData();
};

}  // namespace Lumaville
