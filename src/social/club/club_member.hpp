#pragma once
// ClubMember: the members tab of the club panel: one row per member of the player's club (head,
// admins, members), with the kick button and the role drop-down the player's role allows.
// Kicks, promotions and demotions run one after another on the tab's queue. ClubMemberNode is the
// row, ClubMemberNodeData what a row is bound to. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "core/task_queue.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/player_records.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/lists/base_loop_scroll_controller.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {
class ClubManager;
}  // namespace Lumaville

namespace Lumaville::Club {

struct ClubMemberNodeData {
  ClubMemberData clubMember;
  std::function<void(const std::string& userId, const std::string& name)> onKick;
  bool canKick = false;
  std::function<void(const std::string& userId, const std::string& name, std::function<void()> onCancel)> promote;
  std::function<void(const std::string& userId)> demote;
  bool isOnline = false;

  // The localized role names of the drop-downs: head, admin, member / admin, member.
  static std::vector<std::string> AdminOptions();
  static std::vector<std::string> MemberOptions();
  std::vector<std::string> GetOptionDataList() const;
};

class ClubMemberNode : public lv::engine::Cloneable<ClubMemberNode>, public IInfiniteScrollCell<ClubMemberNodeData> {
 public:
  static constexpr int MaxAdmin = 2;

  lv::engine::Ref<lv::engine::ui::Image> genderImage;
  lv::engine::Ref<lv::engine::ui::Text> nameText, roleText, levelText, donateText, donateTotalText, repText,
      repTotalText, onlineStatusText, careerText;
  lv::engine::Ref<lv::engine::ui::Button> kickButton;
  lv::engine::Ref<lv::engine::ui::Dropdown> roleDropDown;
  lv::engine::Ref<lv::engine::GameObject> offlineOverlayObject;

  ClubMemberState memberState = ClubMemberState::None;
  std::string userId;
  std::string username;
  int startValue = 0;

  void InitInfiniteScrollView(const ClubMemberNodeData& data) override;
  void OnSetRole(int index);

 private:
  void OwnWidgets();
  void Setup(const ClubMemberNodeData& data);
  void SetDropDown(const ClubMemberNodeData& data);
  void TryPromote(ClubMemberState chosen);

  ClubMemberNodeData data_{ClubMemberData(ClubMemberState::None, {}, {})};
};

class ClubMember : public BaseSubModuleUI, public lv::core::WithLifetime {
 public:
  // The clubs' manager, handed when the club scene is built.
  ClubManager* manager = nullptr;
  static constexpr float GridHeight = 120;
  static constexpr float WidthPaddingSize = 20;

  VerticalScrollController verticalScrollController;
  lv::engine::Ref<lv::engine::GameObject> clubMemberNodeTemplate;
  lv::engine::Ref<lv::engine::ui::Text> clubNameText;

  void Init() override;
  void Dispose() override;
  void GenerateMemeberUI();
  ClubMemberNodeData GenerateClubMemberNodeData(const ClubMemberData& member, ClubMemberState userState);
  bool CanKickMember(ClubMemberState memberState, ClubMemberState userState, const std::string& userId) const;
  void ShowConfirmKick(const std::string& userId, const std::string& username);
  void RemoveKickUserFromData(const std::string& userId);
  const std::vector<ClubMemberNodeData>& Rows() const { return clubMemberNodeDatas; }
  bool IsBusy() const { return taskQueue.IsProcessing() || taskQueue.Count() > 0; }

 private:
  static lv::engine::Task<void> KickMemberAsync(lv::core::LifetimePtr<ClubMember> self, std::string userId);
  static lv::engine::Task<void> Promote(lv::core::LifetimePtr<ClubMember> self, std::string userId, std::string username,
                                        ClubMemberState memberState, std::function<void()> onCancelPromote);
  static lv::engine::Task<void> Demote(lv::core::LifetimePtr<ClubMember> self, std::string userId,
                                       ClubMemberState memberState);

  std::vector<ClubMemberNodeData> clubMemberNodeDatas;
  Tools::UnitaskQueueExecution taskQueue;
  bool firstInit_ = true;
};

}  // namespace Lumaville::Club
