#pragma once
// The player rows of the community lists. NodeUserButton: a row of the friend, follow and search
// lists (name, level, avatar picture, gender, the personality view of personality-search rows, the
// offline dimmer and the time since the friend last played, the gift-mode check). NodeApproveDetail:
// a row with accept and reject buttons, for a friend request or a club join request (gender, VIP
// tier, popularity badge, career, level, followers). Rows are bound again each time the recycling
// list shows them. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "core/load_action.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/account_records.hpp"
#include "player/club_records.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

struct Metadata;

class NodeUserButton : public lv::engine::Cloneable<NodeUserButton, lv::engine::ui::UIBehaviour>,
                       public IInfiniteScrollCell<std::shared_ptr<UserButtonData>> {
 public:
  using OnFinish = std::function<void()>;

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Text> textName;
  lv::engine::Ref<lv::engine::ui::Text> levelText;
  lv::engine::Ref<lv::engine::ui::RawImage> rawImage;
  lv::engine::Ref<lv::engine::ui::Image> genderImage;
  // The personality view of personality-search rows.
  lv::engine::Ref<lv::engine::GameObject> psn;
  lv::engine::Ref<lv::engine::ui::Image> fbUserIcon;
  lv::engine::Ref<lv::engine::GameObject> fbUserIconObject;
  lv::engine::Ref<lv::engine::GameObject> overlayObject;  // optional: no online status without it
  lv::engine::Ref<lv::engine::ui::Text> onlineTimeText;
  lv::engine::Ref<lv::engine::GameObject> selectGraphicObject;
  lv::engine::Ref<lv::engine::GameObject> checkedGraphicObject;
  bool isSelect = false;

  NodeUserButton();
  NodeUserButton(const NodeUserButton& other);

  void InitInfiniteScrollView(const std::shared_ptr<UserButtonData>& data) override { InitButton(data, nullptr); }
  // Binds the row; onFinish runs once the avatar picture is in place (at once without avatar data).
  virtual void InitButton(std::shared_ptr<UserButtonData> data, OnFinish onFinish);
  // The row's onSelect.
  virtual void Select();
  // The tap: in gift mode a user that cannot be selected changes nothing (and selects nothing);
  // otherwise the check flips. Then onSelect.
  void OnButtonClicked();

  const UserButtonData* Data() const { return userButtonData.get(); }
  // The user the personality view was last asked to show; empty while none.
  const std::string& PersonalityUserId() const { return personalityUserId_; }
  // Avatar loads started on this row (each new one cancels the one before).
  int AvatarLoads() const { return avatarLoads_; }

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  // The personality view shows the user's personality beside the local player's.
  virtual void ShowPersonality(const std::string& userId);
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetLevelText();
  void SetAvatar(OnFinish onFinish);
  void SetGenderImage();
  void SetSearchSource();
  void SetGiftMode();
  void SetOnlineStatus();
  void ClearPicture();
  static lv::engine::Task<void> LoadPicture(lv::engine::Ref<NodeUserButton> self, std::shared_ptr<UserButtonData> data,
                                            OnFinish onFinish, LoadAction& load, lv::engine::CancellationToken token);

  std::shared_ptr<UserButtonData> userButtonData;
  std::unique_ptr<LoadAction> loadAction;
  std::string personalityUserId_;
  int avatarLoads_ = 0;
};

class NodeApproveDetail : public lv::engine::Cloneable<NodeApproveDetail, lv::engine::ui::UIBehaviour>,
                          public IInfiniteScrollCell<std::shared_ptr<UserButtonData>>,
                          public IInfiniteScrollCell<ClubRequestNodeData> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> genderIcon;
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  lv::engine::Ref<lv::engine::ui::Text> subtitleLabel;
  lv::engine::Ref<lv::engine::ui::Text> levelLabel;
  lv::engine::Ref<lv::engine::ui::Image> vipIcon;
  lv::engine::Ref<lv::engine::ui::Text> vipLabel;
  lv::engine::Ref<lv::engine::ui::Image> popIcon;
  lv::engine::Ref<lv::engine::ui::Text> popLabel;
  lv::engine::Ref<lv::engine::ui::Text> followerLabel;
  lv::engine::Ref<lv::engine::ui::Button> acceptButton;
  lv::engine::Ref<lv::engine::ui::Button> rejectButton;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;

  // A friend request: accept, reject and select wired to the row's callbacks that are set.
  void InitInfiniteScrollView(const std::shared_ptr<UserButtonData>& data) override;
  // A club join request: accept and reject only for a player with the right to answer it.
  void InitInfiniteScrollView(const ClubRequestNodeData& data) override;

  // The row's template (hidden, under parent, of that size): the select button as its face, the
  // player's gender, name and career along its top, the level, VIP tier, popularity and followers
  // along its bottom, the labelled accept and reject buttons at its right end.
  static NodeApproveDetail* BuildTemplate(lv::engine::Transform* parent, lv::engine::Vector2 size);

  // The popularity badge's sprite name: "icon_pop_gm" for a game master, "icon_pop_cs" for customer
  // service, the chosen badge, else "icon_" + the popularity step of the points; empty for none.
  // popularId is the step looked up from the points (empty when the badge did not come from them).
  static std::string PopIconName(const Metadata& metadata, std::string& popularId);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void OnDisable() override;

 private:
  void CommonInitDisplayItem(const Metadata& metadata, const std::string& name);
  void SetVip(const Metadata& metadata);
  void SetPopular(const Metadata& metadata);

  std::shared_ptr<UserButtonData> requestData_;
  std::shared_ptr<ClubRequestNodeData> clubRequestData_;
};

}  // namespace Lumaville
