#pragma once
// ManualPanel: the in-game manual, the additive scene of node Manual. A list of topics (one row per
// ManualType member after manual000, section headings coloured and not selectable) beside the
// picture of the selected topic ("manual/<name>.png" from the content). Topics the player never
// opened carry a red dot; opening one stores its name as seen under the badge category manual. The
// HUD's manual side button opens the node; OpenManual opens it on a given topic.
// ManualTopicNode: one row (the title, the selection mark, the red dot, the button).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/pin_asset.hpp"
#include "core/singleton.hpp"
#include "dialog/manual_type.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
class Transform;
namespace ui {
class GridLayoutGroup;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class NotiPoint;

class ManualTopicNode : public lv::engine::Cloneable<ManualTopicNode> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<NotiPoint> notiPoint;
  // The selection mark.
  lv::engine::Ref<lv::engine::ui::Image> icon;
  lv::engine::Ref<lv::engine::ui::Text> valueText;
  ManualType manualType = ManualType::manual000;

  // The title of table type Manual ("[key]" when missing); a heading is coloured "#3898B2" and
  // has no click action; any other row calls onClick with its topic and shows its dot when isNoti.
  void Initialize(ManualType type, std::function<void(ManualType)> onClick, bool isNoti, bool isSkip);
  void SetNotiStatus(bool isNoti);
  void ShowImage();
  void HideImage();
  bool IsImageShown() const;
  bool IsNotiShown() const;
};

// The topic the manual opens on; it outlives the panel.
class ManualStart : public Singleton<ManualStart> {
 public:
  ManualType startShowType = ManualType::manual000;
};

class ManualPanel : public NavigationScene {
 public:
  static constexpr float MaxNodeInsideMask = 15.0f;
  static constexpr const char* ManualSpriteFormat = "manual/{0}.png";
  static constexpr ManualType StartShowType = ManualType::manual001;
  static constexpr const auto& SkipOnClickManualTypes = ManualHeadingTypes;
  static constexpr const char* HeadingColor = "#3898B2";
  // The unseen dot of a topic's row.
  static constexpr const char* NotiDotColor = "#E53935";

  lv::engine::Ref<lv::engine::ui::Image> manualImage;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scrollRect;
  lv::engine::Ref<lv::engine::ui::GridLayoutGroup> gridLayoutGroup;
  lv::engine::Ref<lv::engine::Transform> manualTopicContainer;
  lv::engine::Ref<lv::engine::ui::Button> scrollUpButton;
  lv::engine::Ref<lv::engine::ui::Button> scrollDownButton;
  // The row the topic rows are copied from.
  lv::engine::Ref<ManualTopicNode> manualTopicNode;

  std::map<ManualType, lv::engine::Ref<ManualTopicNode>> manualNodes;
  std::vector<ManualType> newManualType;
  ManualType currentShowManualType = ManualType::manual000;
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> currentPinAsset;

  // Sets the start topic when the id names a member, then opens node Manual.
  static void OpenManual(const std::string& manualId);

  void OnClickNodeTopic(ManualType newType);
  // The scroll step: 0 with fewer than 16 rows, else 1 / (rows - 15).
  float SnapSpeed() const;
  static bool IsSkip(ManualType type);
  bool HasNoti(ManualType type) const;
  // Picture loads started (each under the dimming overlay).
  int PictureLoads() const { return pictureLoads_; }

  // The scene "Manual": the list, its scroll buttons, the picture and the row template.
  static void RegisterScene(lv::engine::SceneManager& scenes);

 protected:
  void Initialize() override;
  void OnDestroy() override;

 private:
  void SetCellSize();
  void InitManualTopic();
  void ShowStartManual();
  void InitButton();
  static lv::engine::Task<void> SetNewManualImage(lv::engine::Ref<ManualPanel> self, ManualType type);
  void ReleasePicture();

  int pictureLoads_ = 0;
};

}  // namespace Lumaville
