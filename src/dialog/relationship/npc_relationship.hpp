#pragma once
// NPCRelationship: the screen (node NPCRelationship) that pages through the NPCs shown in relation:
// one page button per NPC, and for the NPC shown its name, its points against its ladder's maximum
// ("{0}/{1}" with a bar), its description, record and position, likes and dislikes, and its
// portrait (its avatar, or its picture "npc/<skin>.png"). The snap buttons scroll the page list by
// one screen. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/avatar_data.hpp"
#include "engine/object.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

struct NpcData;
struct CharacterSpineData;

class NPCRelationship : public NavigationNode {
 public:
  static constexpr std::string_view MaxPointDisplayFormat = "{0}/{1}";
  static constexpr std::string_view TextColorFormatRecord = "<color=#1087a6>{0}</color>";
  static constexpr std::string_view TextColorFormatPosition = "<color=#c2419b>{0}</color>";

  // What the screen shows of one NPC; the display data is worked out at its first showing.
  struct NpcDefineData {
    std::shared_ptr<const NpcData> npcData;
    std::shared_ptr<const CharacterSpineData> spineData;
    std::string sprite;  // the portrait's address when the NPC has no avatar ("" for none)
    AvatarData avatarData;
    bool hasAvatar = false;
    std::int32_t maxRelationshipPoint = 0;
    bool isInit = false;
  };

  lv::engine::Ref<lv::engine::ui::Text> npcName;
  lv::engine::Ref<lv::engine::ui::Text> relationshipPointText;
  lv::engine::Ref<lv::engine::ui::Text> npcDesc;
  lv::engine::Ref<lv::engine::ui::Text> infoDesc;
  lv::engine::Ref<lv::engine::ui::Text> likeDesc;
  lv::engine::Ref<lv::engine::ui::Text> dislikeDesc;
  lv::engine::Ref<lv::engine::ui::Image> relationshipPointFill;
  lv::engine::Ref<lv::engine::Transform> pageContent;
  lv::engine::Ref<lv::engine::ui::Button> snapLeft;
  lv::engine::Ref<lv::engine::ui::Button> snapRight;
  // The page list's width and one page button's width (how many buttons fit).
  float pageListWidth = 480;
  float pageCellWidth = 120;

  void WhenOpen() override;
  void WhenClose() override;

  // The NPCs of the master list shown in relation, in list order, with their ladders' maxima.
  void InitNpcData();
  // One page button per NPC, the first NPC shown, the snap buttons hooked.
  void InitPageView();
  // Shows the NPC (nothing when it is shown already).
  void SetupPage(const std::string& npcId);
  void DisplayTextData(const std::string& npcId);
  void DisplayNpcData(const std::string& npcId);
  // One screen of page buttons to the left or right (the normalised position stays in [0, 1]);
  // nothing when every page button fits.
  void SnapLeft();
  void SnapRight();

  const std::vector<std::string>& PageIds() const { return pageIds_; }
  const std::string& currentPageId() const { return currentPageId_; }
  const NpcDefineData* Find(const std::string& npcId) const;
  std::int32_t maxDisplayPageItem() const { return maxDisplayPageItem_; }
  double scrollPosition() const { return scrollPosition_; }
  void SetScrollPosition(double position) { scrollPosition_ = position; }
  // Moves the row of pages to the scroll position.
  void ShowPageScroll();
  // The portrait shown: an avatar, a picture, or the default avatar.
  bool AvatarShown() const { return avatarShown_; }
  const std::string& PortraitSprite() const { return portraitSprite_; }
  // How many times an NPC's display data was worked out (each NPC once while the screen is open).
  int displayDataLoads() const { return displayDataLoads_; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  std::vector<std::string> pageIds_;
  std::vector<NpcDefineData> pages_;
  std::string currentPageId_;
  std::int32_t maxDisplayPageItem_ = 0;
  double scrollPosition_ = 0;
  bool avatarShown_ = false;
  std::string portraitSprite_;
  int displayDataLoads_ = 0;
};

}  // namespace Lumaville
