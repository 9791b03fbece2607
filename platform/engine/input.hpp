#pragma once
// Touch, mouse and key input as game code reads it each frame: the touches with their finger id,
// position, movement since the last frame and phase; the primary button pressed or released this
// frame and the pointer position; the keys held, pressed or released this frame. Finger 0 is the primary pointer and doubles as mouse button 0.
//
// A frame's view: what is fed between two frames belongs to the next frame, what is fed during a
// frame belongs to it. When a frame begins to be read, the previous frame's ended touches are gone,
// the others are stationary with no movement, and the button's down and up flags are cleared.
//
// InputDriver feeds this state and the widget event system together (the same pointer id), so one
// press is seen by the widgets and by the world.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// The keys of a keyboard the game reads (a developer build's shortcuts).
enum class KeyCode : std::int32_t {
  None = 0,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  Input() = delete;

  static int touchCount();
  // The touch at an index of this frame (0 .. touchCount() - 1); a default touch outside.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();

  // Button 0 is the primary pointer; other buttons are never pressed by touches.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  // The primary pointer's last position in screen pixels (z is 0).
  static Vector3 mousePosition();
  // The mouse wheel's turn this frame (y: up is positive; a wheel click is 1).
  static Vector2 mouseScrollDelta();

  // Keys: pressed this frame, held, released this frame. A key pressed and released within one
  // frame is down and up in it, and not held after it.
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // The key a letter or digit names ('q' or 'Q' is Q); None for any other character.
  static KeyCode KeyOf(char c);

  // Feeding (InputDriver calls these; a platform backend may too).
  static void FeedKey(KeyCode key, bool pressed);
  static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void FeedPointerPosition(Vector2 position);
  static void FeedScroll(Vector2 delta);

  static void ResetForTests();
};

// Drives the input of a headless client or a test: each call feeds Input and, when there is one,
// the current widget event system with the same pointer id.
class InputDriver {
 public:
  InputDriver() = delete;
  static void Press(Vector2 screenPoint, int fingerId = 0);
  static void Move(Vector2 screenPoint, int fingerId = 0);
  static void Release(Vector2 screenPoint, int fingerId = 0);
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Pressed and released in the same frame.
  static void TapKey(KeyCode key);
};

}  // namespace lv::engine
