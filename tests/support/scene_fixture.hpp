#pragma once
// A frame loop on a virtual clock with its scene manager, and a behaviour that records the
// lifecycle messages it receives, for tests of objects, scenes and scene singletons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"

namespace lv::test {

using Lines = std::vector<std::string>;

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() { engine::Application::ResetForTests(); }
  ~SceneFixture() override { engine::Application::ResetForTests(); }

  // One frame of 1/60 s (or the given delta).
  void Tick(double dt = 1.0 / 60) { loop.Tick(dt); }

  // Where probes record; declared first so that it outlives the objects destroyed with the manager.
  Lines log;
  std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
  engine::PlayerLoop loop{clock};
  engine::SceneManager scenes{loop};
};

// Records "label.Message" into a shared list for every lifecycle message.
class Probe : public engine::Behaviour {
 public:
  Probe(std::vector<std::string>* out, std::string label) : out_(out), label_(std::move(label)) {}

  const std::string& label() const { return label_; }
  int updates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

  void Note(const std::string& what) {
    if (out_) out_->push_back(label_ + "." + what);
  }

 private:
  std::vector<std::string>* out_;
  std::string label_;
};

}  // namespace lv::test
