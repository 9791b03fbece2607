#pragma once
// ArcadeGameLauncherPanel: the navigator's arcade launcher (node ArcadeGameLauncher), one button per
// arcade game. A button switches the main scene's interface input off and starts its game through
// ArcadeGameLauncher; when the game's scene has gone the input comes back, and a game that ended by
// itself (a pause, a lost connection, a failed request) closes the panel as its close button would.
// ArcadesGameLauncherButton opens the panel.
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class GraphicRaycaster;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class ArcadeGameLauncherPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Button> bunnyHitPlayButton;
  lv::engine::Ref<lv::engine::ui::Button> meowBoPlayButton;
  lv::engine::Ref<lv::engine::ui::Button> hitTheDuckiePlayButton;
  lv::engine::Ref<lv::engine::ui::Button> goldenfishScoopingPlayButton;
  lv::engine::Ref<lv::engine::ui::Button> tossTheGoosePlayButton;
  lv::engine::Ref<lv::engine::ui::Button> circusTaoKaiPlayButton;
  // The interface input switched off by the last start.
  std::vector<lv::engine::Ref<lv::engine::ui::GraphicRaycaster>> mainGameRaycaster;

  // The six buttons bound to their games ("ard00001" to "ard00006").
  void BindButtons();
  void WhenOpen() override;
  void OnClose() override;
  // The interface input back; a game that closed by itself closes the panel.
  void OnUnLoadedGame(bool isAutoClose);
  void Play(std::string gameId);
  // The button bound to the game of this id, or none.
  lv::engine::ui::Button* PlayButtonOf(std::string_view gameId) const;
  bool IsListening() const { return unloaded_.Connected(); }
  // Whether the panel stands out of sight for a running game.
  bool IsHiddenForGame() const { return !hiddenForGame_.empty(); }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> RunPlay(lv::engine::Ref<ArcadeGameLauncherPanel> panel, std::string gameId);
  lv::Connection unloaded_;
  // The panel's parts put out of sight while its game runs.
  std::vector<lv::engine::Ref<lv::engine::GameObject>> hiddenForGame_;
};

class ArcadesGameLauncherButton : public lv::engine::Cloneable<ArcadesGameLauncherButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> openButton;

 protected:
  void Start() override;
};

}  // namespace Lumaville
