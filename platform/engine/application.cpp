#include "engine/application.hpp"

namespace lv::engine {
namespace {
struct AppState {
  Event<bool> pause;
  Event<bool> focus;
  Event<> quitting;
  bool quitRequested = false;
  int exitCode = 0;
  bool paused = false;
  bool focused = true;
};
AppState& State() {
  static AppState s;
  return s;
}
}  // namespace

Event<bool>& Application::PauseChanged() { return State().pause; }
Event<bool>& Application::FocusChanged() { return State().focus; }
Event<>& Application::Quitting() { return State().quitting; }

void Application::SendPause(bool paused) {
  State().paused = paused;
  State().pause.Invoke(paused);
}
void Application::SendFocus(bool focused) {
  State().focused = focused;
  State().focus.Invoke(focused);
}

void Application::Quit(int exitCode) {
  auto& s = State();
  if (s.quitRequested) return;
  s.quitRequested = true;
  s.exitCode = exitCode;
  s.quitting.Invoke();
}
bool Application::IsQuitRequested() { return State().quitRequested; }
int Application::ExitCode() { return State().exitCode; }
bool Application::IsPaused() { return State().paused; }
bool Application::IsFocused() { return State().focused; }

void Application::ResetForTests() {
  auto& s = State();
  s.quitRequested = false;
  s.exitCode = 0;
  s.paused = false;
  s.focused = true;
}

}  // namespace lv::engine
