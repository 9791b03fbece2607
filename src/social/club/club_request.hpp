#pragma once
// ClubRequest: the join-request tab of the club panel: the players who asked to join the
// player's club, each with approve and reject for the club's head and admins. An approval first
// reads the applicant's record: one already in a club is rejected at once, one still waiting to
// rejoin stays in the list. The request badge goes off when no request is left. Main thread.
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/club_records.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {
class ClubManager;
}  // namespace Lumaville

namespace Lumaville::Club {

class ClubRequest : public BaseSubModuleUI, public lv::core::WithLifetime {
 public:
  // The clubs' manager, handed when the club scene is built.
  ClubManager* manager = nullptr;
  static constexpr float GridHeight = 140;
  static constexpr float WidthPaddingSize = 20;
  // Whether the local player holds the approve right (read at each Init).
  bool CanManageMember() const { return ClubRequestNodeData::hasPermission; }

  lv::engine::Ref<lv::engine::ui::LoopScrollRect> scrollList;
  lv::engine::Ref<lv::engine::GameObject> clubRequestNodeTemplate;

  void Init() override;
  void Dispose() override;

  lv::engine::Task<void> OnApproveRequest(ClubRequestNodeData row);
  lv::engine::Task<void> OnRejectRequest(ClubRequestNodeData row, bool isShowNotification);
  // Whether the applicant is still waiting to rejoin (and the message when so).
  static bool IsUserInCoolDown(const PlayerClubMetadata& userClubMeta, const std::string& username);
  void SetNotiPointStatus();
  const std::vector<ClubRequestNodeData>& Rows() const { return currentNodeDatas; }

 private:
  void RemoveRow(const std::string& userId);
  static lv::engine::Task<void> Approve(lv::core::LifetimePtr<ClubRequest> self, ClubRequestNodeData row);
  static lv::engine::Task<void> Reject(lv::core::LifetimePtr<ClubRequest> self, ClubRequestNodeData row, bool toast);

  Qv::StartInfiniteLoop startInfiniteLoop;
  std::vector<ClubRequestNodeData> currentNodeDatas;
  bool firstInit_ = true;
};

}  // namespace Lumaville::Club
