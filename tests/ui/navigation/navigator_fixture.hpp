#pragma once
// The navigator on the engine's virtual clock: its canvas from the template, test panels in the
// prefab registry (each a ProbePanel that records its open, re-open and close) and test scenes in
// the scene manager ("Splash", "StartGame", "MainGame" and additive scenes whose root carries a
// ProbeScene). Events go to `events` as "Bag.WhenOpen(2)", "UserProfile.WhenReOpen(0)", ...
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "core/restart_event.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "support/game/recorded_navigator_features.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::navigator_test {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class ProbePanel final : public NavigationNode {
 public:
  void WhenOpen() override {
    Events().push_back(gameObject()->name() + ".WhenOpen(" + std::to_string(initParameters.size()) + ")");
    NavigationNode::WhenOpen();
  }
  void WhenReOpen() override { Events().push_back(gameObject()->name() + ".WhenReOpen"); }
  void WhenClose() override {
    Events().push_back(gameObject()->name() + ".WhenClose");
    NavigationNode::WhenClose();
  }
};

class ProbeScene final : public NavigationScene {
 public:
  void WhenOpen(OpenNodeParameters parameters) override {
    Events().push_back(gameObject()->name() + ".WhenOpen(" + std::to_string(parameters.size()) + ")");
    NavigationScene::WhenOpen(std::move(parameters));
  }
  void WhenReOpen(OpenNodeParameters parameters) override {
    Events().push_back(gameObject()->name() + ".WhenReOpen(" + std::to_string(parameters.size()) + ")");
    NavigationScene::WhenReOpen(std::move(parameters));
  }

 protected:
  void Initialize() override { Events().push_back(gameObject()->name() + ".Initialize"); }
};

class NavigatorFixture : public lv::test::EngineFixture {
 public:
  using EngineFixture::Scenes;
  using EngineFixture::Tick;
  using EngineFixture::TickUntil;
  using EngineFixture::Ticks;

  // The local store holds the settings the sound manager reads when a screen plays its sound.
  NavigatorFixture() {
    saveStore_.emplace(dataDir.Path());
    Prepare();
  }
  ~NavigatorFixture() override { Reset(); }

 protected:
  void TearDown() override {
    Reset();
    saveStore_.reset();
    EngineFixture::TearDown();
  }

  // A fresh navigator (made at its first use) over the active scene `scene` ("Lobby" is no node).
  void StartAt(const std::string& scene) {
    Prepare();
    auto load = Scenes().LoadScene(scene);
    ASSERT_TRUE(TickUntil([&load] { return load->isDone(); }));
    Events().clear();
  }

  void Prepare() {
    Reset();
    RegisterNavigatorCanvasTemplate();
    Scenes().RegisterScene("Lobby", [](lv::engine::Scene&) {});
    for (const NodeEntry& entry : NodeTable()) {
      const std::string name(entry.name);
      if (entry.type == NodeType::Panel) {
        lv::engine::PrefabRegistry::Register(PanelAddress(entry.node), [name] {
          lv::engine::GameObject* panel = lv::engine::GameObject::Create(name);
          panel->AddComponent<lv::engine::RectTransform>();
          panel->AddComponent<ProbePanel>();
          return panel;
        });
      } else if (entry.type == NodeType::AdditiveScene) {
        Scenes().RegisterScene(name, [name](lv::engine::Scene&) {
          lv::engine::GameObject::Create("Backdrop");
          lv::engine::GameObject::Create(name)->AddComponent<ProbeScene>();
        });
      } else {
        Scenes().RegisterScene(name, [](lv::engine::Scene&) {});
      }
    }
  }


 public:
  static void Reset() {
    SceneNavigator::ResetForTests();
    NavigatorCanvas::ResetRegistrationsForTests();
    lv::engine::PrefabRegistry::ClearForTests();
    MainGameMessageState::ResetForTests();
    Events().clear();
  }

  SceneNavigator& Navigator() { return *SceneNavigator::Instance(); }

  // The stack's node names, bottom first.
  static std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (NodeData* entry : SceneNavigator::GetNodeStack()) names.insert(names.begin(), std::string(NodeName(entry->node)));
    return names;
  }

  // Opens a whole scene and waits until it is the active one.
  void OpenScene(Node node) {
    Navigator().GoTo(node);
    const std::string name(NodeName(node));
    ASSERT_TRUE(TickUntil([this, name] { return Scenes().GetActiveScene()->name() == name; }));
    Tick();
  }
  // Opens an additive scene and waits until its root answered.
  void OpenAdditive(Node node, OpenNodeParameters parameters = {}) {
    Navigator().GoTo(node, std::move(parameters));
    NodeData* record = &Navigator().Record(node);
    ASSERT_TRUE(TickUntil([record] { return record->navigationScene != nullptr; }));
    Tick();  // its root starts
  }
  // Goes back and lets the asynchronous close finish.
  void BackAndSettle() {
    Navigator().Back();
    Ticks(3);
  }
 private:
  std::optional<lv::test::ScopedLocalSaveStore> saveStore_;
};

}  // namespace Lumaville::navigator_test
