#pragma once
// Spyfall's lobby panel over the frame's: the ready and unready buttons (one shown, as the local
// player's readiness is), the quit button and the start button that the refresh always hides;
// clicking ready or unready flips the readiness and tells the manager; the quit is logged as a
// player leaving Spyfall before the frame's quit runs.
#include <functional>

#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

class SpyfallMainPanel;

class SpyfallLobbyPanel final : public lv::engine::Cloneable<SpyfallLobbyPanel, BoardGameLobbyPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> inviteTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> readyTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> unreadyTextLabel;
  lv::engine::Ref<lv::engine::ui::Text> quitTextLabel;
  lv::engine::Ref<lv::engine::ui::Button> inviteButton;
  lv::engine::Ref<lv::engine::ui::Button> startButton;
  lv::engine::Ref<lv::engine::ui::Button> readyButton;
  lv::engine::Ref<lv::engine::ui::Button> unreadyButton;
  // The game's logo, shown while the lobby is closed.
  lv::engine::Ref<ExternalPanel> logo;
  // Who hears a click's change, and the readiness the panel shows.
  std::function<void(bool)> OnReadyChanged;
  bool isReady = false;

  void Initialize() { AddListener(); }
  // Binds the buttons (the earlier listeners of invite, ready and unready removed).
  void AddListener();
  void Open() override;
  void Close() override;
  // One of ready and unready shows, as isReady is; the start button never does.
  void RefleshDisplay();
  void SetReadyDispaly(bool ready);
  // Ready or unready clicked.
  void OnReady();
  void RequestQuit() override;
  void OnInvite() {}
  // The start button: a text-mode game that can start starts.
  void OnStart();
  static SpyfallMainPanel* MainPanel();

  // The panel with its buttons and labels under the parent, closed.
  static SpyfallLobbyPanel* Build(lv::engine::Transform* parent);

 protected:
  void Start() override;
};

}  // namespace Lumaville
