#pragma once
// The work board's row of career tabs: one tab per unlocked career of a released tier, built once
// per board, the first one selected (its jobs listed through the board's callback), and the new
// badges of careers the player has not opened on the board (category workBoard; a tab's badge
// clears only once it was opened and the board saved the opened ones). Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lumaville {

// One career tab. The images are kept by their sprite names.
class WorkBoardSubmenuButton {
 public:
  using OnClick = std::function<void(const std::string&)>;

  // Stores the career and the click; the icon "icon_" + career (atlas group Workboard), the label
  // the career's text, the badge when isNoti; the tab is shown.
  void Init(std::string careerId, OnClick onClick, bool isNoti);
  // The tab's click: the callback with its career, then the active look.
  void UpdateActiveButton();
  // The inactive look.
  void SetInactive();

  const std::string& CareerId() const { return careerId; }
  const std::string& IconSprite() const { return iconSprite; }
  const std::string& Label() const { return label; }
  const std::string& ButtonSprite() const { return buttonSprite; }
  bool HasNoti() const { return noti; }
  bool IsShown() const { return shown; }

 private:
  std::string careerId;
  OnClick onClick;
  std::string iconSprite;
  std::string label;
  std::string buttonSprite = "button_type_02";
  bool noti = false;
  bool shown = false;
};

class WorkCareerButtons {
 public:
  using CreateWorkCardByCareer = std::function<void(const std::string&)>;

  void Setup(CreateWorkCardByCareer createWorkCardByCareer);
  // The select state's initialisation: the opened list emptied; the tabs made once.
  void CreateAndInitSubButton();
  // The unlocked careers not saved as seen on the board.
  void SetNotiCareerDatas();
  bool IsCareerHasNoti(const std::string& careerId) const;
  // A tab's click: remembered as opened when new; another career becomes the selected one and its
  // jobs are listed.
  void OnClickSubMenuButton(const std::string& careerId);
  void AddCareerPassed(const std::string& careerId);
  // The tab view back at its top.
  void ResetScrollRect() { scrollPosition = 1.0f; }
  // The opened new careers saved as seen (the player confirmed jobs or closed the board).
  void SavePassedCareerIds();

  // The tabs in creation order.
  const std::vector<WorkBoardSubmenuButton*>& Tabs() const { return tabs; }
  WorkBoardSubmenuButton* TabOf(const std::string& careerId) const;
  const std::string& CurrentCareerId() const { return currentCareerId; }
  const std::vector<std::string>& NewCareerIds() const { return newCareerIds; }
  const std::vector<std::string>& NewCareerPassedIds() const { return newCareerPassedIds; }
  float ScrollPosition() const { return scrollPosition; }

 private:
  std::map<std::string, std::unique_ptr<WorkBoardSubmenuButton>> menuButtonDict;
  std::vector<WorkBoardSubmenuButton*> tabs;
  std::string currentCareerId;
  std::vector<std::string> newCareerIds;
  std::vector<std::string> newCareerPassedIds;
  CreateWorkCardByCareer createWorkCardByCareer;
  float scrollPosition = 1.0f;
};

}  // namespace Lumaville
