#pragma once
// How an arcade game's own 2D scene is seen while it runs: its camera draws over the main scene it
// was started in (clearing the whole screen to the game's backdrop, so the room and its cameras
// beneath do not show) and sees only the layer of the game's pictures; each body of the game
// carries a sprite, a figure of the content's icons (the icon of the sprite's name, drawn without
// a tile) or a plain block in a colour; and the game's panels stand on a canvas over the HUD, with
// the touch surfaces over the whole screen and clear. What the scene does is left as it is: the
// pictures are children of the bodies on a layer of their own, with no colliders. Main thread.
#include <span>
#include <string_view>

#include "engine/math.hpp"

namespace lv::engine {
class Camera;
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

// A picture the scene's objects of one name carry.
struct ArcadePicture {
  std::string_view object;  // the objects of this name below the scene's root (templates too); "Coin*": names that start so
  std::string_view sprite;  // the picture's name in the content's icon table; empty: a plain block
  lv::engine::Vector2 size;  // in world units
  lv::engine::Color color = lv::engine::Color::white();
  int order = 0;  // the sorting order among the game's pictures
  lv::engine::Vector3 offset{0, 0, 0};  // from the object, in its own axes
};

class ArcadeSceneView {
 public:
  // The layer of the games' pictures; only the games' cameras see it.
  static constexpr int kLayer = 14;
  // Over the main scene's cameras, and its canvas over the HUD's.
  static constexpr float kCameraDepth = 50;
  static constexpr int kCanvasOrder = 100;

  // The scene's camera (a new orthographic one on `root` at `at` with half height `size` when
  // `camera` is null) made to draw the game: over the main scene, the whole screen cleared to
  // `backdrop`, only the pictures' layer.
  static lv::engine::Camera* SetCamera(lv::engine::GameObject* root, lv::engine::Camera* camera, lv::engine::Vector3 at,
                                       float size, lv::engine::Color backdrop);
  // Gives every object below `root` (active or not, the panels left out) that the table names the
  // first picture naming it, as a child "Picture" with a sprite renderer. Returns how many it gave.
  static int Dress(lv::engine::GameObject* root, std::span<const ArcadePicture> pictures);
  // Puts the game's panels (the object holding the arcade UI manager) on a canvas of their own over
  // the screen: every panel covers the screen, each touch surface (an image with an ImageTrigger)
  // covers it too, beneath the panel's other widgets, and is clear, a button made without a
  // picture gets one (its tile, named after it), an arcade game's shared panels are laid out
  // (LayOutArcadePanels), and what the panels leave unplaced flows in rows from the top.
  static void ShowPanels(lv::engine::GameObject* ui);
};

}  // namespace Lumaville
