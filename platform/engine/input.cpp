/*
 * Keeps one process-wide input state that the Feed methods write and the queries read. Both reach
 * it through Current(), which first brings it to the present input frame, so no separate
 * end-of-frame call is needed. Input fed between frames is filed under the next frame and is still
 * there when that frame runs. Finger 0 doubles as the mouse pointer and button 0. InputDriver
 * feeds this state and then passes pointer actions on to the event system.
 */
#include "engine/input.hpp"

#include <algorithm>

#include "engine/player_loop.hpp"
#include "engine/ui/event_system.hpp"

namespace lv::engine {

namespace {

// down, up, scroll, keysDown and keysUp last for one input frame; held, pointer and keysHeld stand
// until further input changes them.
struct InputState {
  std::int64_t frame = 0;
  std::vector<Touch> touches;
  bool down = false;
  bool up = false;
  bool held = false;
  Vector2 pointer;
  Vector2 scroll;
  std::set<KeyCode> keysHeld;
  std::set<KeyCode> keysDown;
  std::set<KeyCode> keysUp;
};

InputState& InputData() {
  static InputState state;
  return state;
}

// The frame that reads or receives input now: the running frame, or the next one between frames.
std::int64_t InputFrame() {
  // With a frame count of 7, input fed between frames belongs to frame 8. Without a loop the frame
  // is constantly 0, so repeated calls then clear nothing.
  const PlayerLoop* loop = PlayerLoop::Current();
  if (!loop) return 0;
  return loop->InTick() ? loop->FrameCount() : loop->FrameCount() + 1;
}

// Brings the state to the input frame: the earlier frame's ended touches leave, the others stand.
InputState& Current() {
  InputState& s = InputData();
  const std::int64_t frame = InputFrame();
  // The first access in a frame does the clearing below; later ones return here, so what was fed
  // during the frame survives.
  if (s.frame == frame) return s;
  s.frame = frame;
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2{};
  }
  s.down = false;
  s.up = false;
  s.scroll = Vector2{};
  s.keysDown.clear();
  s.keysUp.clear();
  return s;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(Current().touches.size()); }

Touch Input::GetTouch(int index) {
  const InputState& s = Current();
  // An index out of range gives a default Touch instead of failing.
  if (index < 0 || index >= static_cast<int>(s.touches.size())) return Touch{};
  return s.touches[static_cast<std::size_t>(index)];
}

std::vector<Touch> Input::touches() { return Current().touches; }

// Only button 0 exists here; other buttons read as not pressed.
bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().up; }
bool Input::GetMouseButton(int button) { return button == 0 && Current().held; }

Vector3 Input::mousePosition() {
  const Vector2 p = Current().pointer;
  return Vector3{p.x, p.y, 0};
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  InputState& s = Current();
  // Looked up after Current(), which may erase ended touches and so would invalidate an earlier
  // iterator.
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (phase == TouchPhase::Began) {
    if (it == s.touches.end()) {
      s.touches.push_back(Touch{fingerId, position, Vector2{}, TouchPhase::Began});
    } else {
      // A press of a finger that is down: it starts again where it is pressed now.
      *it = Touch{fingerId, position, Vector2{}, TouchPhase::Began};
    }
  } else if (it != s.touches.end()) {
    // Summed over the frame: moves from x 10 to 14 and then to 20 leave a delta of 10. It must be
    // computed before position is overwritten.
    it->deltaPosition += position - it->position;
    it->position = position;
    // A touch that began this frame keeps Began until the frame ends, unless it ends.
    if (phase != TouchPhase::Moved || it->phase != TouchPhase::Began) it->phase = phase;
  } else {
    // A move or a release of a finger that is not down only moves the pointer.
    if (fingerId == 0) s.pointer = position;
    // Leaves before the button flags, so a stray release neither reports a button up nor ends a
    // hold.
    return;
  }
  // Other fingers are recorded as touches but never move the pointer or press the button.
  if (fingerId != 0) return;
  s.pointer = position;
  if (phase == TouchPhase::Began) {
    s.down = true;
    s.held = true;
  } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    // down is left alone, so a press and release within one frame report both, with held false.
    s.up = true;
    s.held = false;
  }
}

bool Input::GetKeyDown(KeyCode key) { return Current().keysDown.contains(key); }
bool Input::GetKey(KeyCode key) { return Current().keysHeld.contains(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().keysUp.contains(key); }

// Counts on consecutive key codes: 'c' and 'C' both give A + 2, and '7' gives Alpha0 + 7.
// Characters not covered give None, which FeedKey ignores.
KeyCode Input::KeyOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<std::int32_t>(KeyCode::A) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<std::int32_t>(KeyCode::A) + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<std::int32_t>(KeyCode::Alpha0) + (c - '0'));
  if (c == ' ') return KeyCode::Space;
  return KeyCode::None;
}

// keysHeld decides what counts as a change, so a repeated press or the release of a key that is
// not held adds no event.
void Input::FeedKey(KeyCode key, bool pressed) {
  if (key == KeyCode::None) return;
  InputState& s = Current();
  if (pressed) {
    // A key already held is not pressed again.
    if (s.keysHeld.insert(key).second) s.keysDown.insert(key);
  } else if (s.keysHeld.erase(key) > 0) {
    s.keysUp.insert(key);
  }
}

void Input::FeedPointerPosition(Vector2 position) { Current().pointer = position; }

Vector2 Input::mouseScrollDelta() { return Current().scroll; }

// Adds up, so several scroll steps within a frame are reported as one total.
void Input::FeedScroll(Vector2 delta) { Current().scroll += delta; }

void Input::ResetForTests() { InputData() = InputState{}; }

void InputDriver::PressKey(KeyCode key) { Input::FeedKey(key, true); }
void InputDriver::ReleaseKey(KeyCode key) { Input::FeedKey(key, false); }
// Both events land in the same frame: GetKeyDown and GetKeyUp are true while GetKey is false. For
// a key already held, only the release registers.
void InputDriver::TapKey(KeyCode key) {
  Input::FeedKey(key, true);
  Input::FeedKey(key, false);
}

// The touch is fed before the event system is told, so a handler that reads Input already sees the
// press. Move and Release keep the same order.
void InputDriver::Press(Vector2 screenPoint, int fingerId) {
  Input::FeedTouch(fingerId, TouchPhase::Began, screenPoint);
  if (ui::EventSystem* es = ui::EventSystem::current()) es->PointerDown(screenPoint, fingerId);
}

void InputDriver::Move(Vector2 screenPoint, int fingerId) {
  Input::FeedTouch(fingerId, TouchPhase::Moved, screenPoint);
  if (ui::EventSystem* es = ui::EventSystem::current()) es->PointerMove(screenPoint, fingerId);
}

void InputDriver::Release(Vector2 screenPoint, int fingerId) {
  Input::FeedTouch(fingerId, TouchPhase::Ended, screenPoint);
  if (ui::EventSystem* es = ui::EventSystem::current()) es->PointerUp(screenPoint, fingerId);
}

}  // namespace lv::engine
