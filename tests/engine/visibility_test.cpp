// Renderer visibility: a watched object is told once each time the cameras start and stop seeing
// it, by its renderers' centre or its position, through enabled cameras of its layer only.
#include "engine/visibility.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/mesh.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

// Records the calls in order, so a test can check both how many there were and their sequence.
class SeenLog final : public Cloneable<SeenLog>, public VisibilityReceiver {
 public:
  void OnBecameVisible() override { told.push_back("visible"); }
  void OnBecameInvisible() override { told.push_back("invisible"); }
  std::vector<std::string> told;
};

class VisibilityTest : public test::SceneFixture {
 protected:
  // The camera stands at z = -10 and looks towards positive z, so objects near the origin are in
  // view, while those at x = 20 or 50 are off to the side.
  VisibilityTest() {
    camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camera->transform()->SetPosition({0, 0, -10});
  }
  // The watch and the receiver sit on the same object; the watch decides when the view changes and
  // SeenLog notes what it is told.
  GameObject* Watched(Vector3 at) {
    GameObject* object = GameObject::Create("watched");
    object->transform()->SetPosition(at);
    object->AddComponent<SeenLog>();
    object->AddComponent<VisibilityWatch>();
    return object;
  }
  static std::vector<std::string> Told(GameObject* object) { return object->GetComponent<SeenLog>()->told; }

  Camera* camera = nullptr;
};

TEST_F(VisibilityTest, EachChangeOfViewIsToldOnce) {
  GameObject* object = Watched({0, 0, 0});
  Tick();
  // The second Tick sees no change and so must add no message.
  Tick();
  EXPECT_TRUE(object->GetComponent<VisibilityWatch>()->isVisible());
  EXPECT_EQ(Told(object), (std::vector<std::string>{"visible"}));
  object->transform()->SetPosition({50, 0, 0});
  Tick();
  Tick();
  EXPECT_EQ(Told(object), (std::vector<std::string>{"visible", "invisible"}));
  object->transform()->SetPosition({0, 0, -20});  // behind the camera
  Tick();
  // The object was already unseen at x = 50, so moving behind the camera changes nothing and the
  // count stays at 2.
  EXPECT_EQ(Told(object).size(), 2u);
  object->transform()->SetPosition({1, 1, 0});
  Tick();
  // No Tick runs between the two calls, so "invisible" is told by the deactivation itself. The
  // last "visible" then comes from the Tick after reactivation.
  object->SetActive(false);
  object->SetActive(true);
  Tick();
  EXPECT_EQ(Told(object), (std::vector<std::string>{"visible", "invisible", "visible", "invisible", "visible"}))
      << "going inactive counts as unseen";
}

TEST_F(VisibilityTest, OnlyEnabledCamerasOfTheObjectsLayerSee) {
  GameObject* object = Watched({0, 0, 0});
  camera->SetEnabled(false);
  Tick();
  // An object that has never been seen gets no "invisible" message either; the log stays empty.
  EXPECT_TRUE(Told(object).empty()) << "no enabled camera";
  camera->SetEnabled(true);
  // The mask has only bit 5 set, so the camera renders layer 5 alone until the object is moved
  // there.
  camera->SetCullingMask(1 << 5);
  Tick();
  EXPECT_TRUE(Told(object).empty()) << "the camera does not render layer 0";
  object->SetLayer(5);
  Tick();
  EXPECT_EQ(Told(object), (std::vector<std::string>{"visible"}));
}

TEST_F(VisibilityTest, ARendererIsSeenByTheCentreOfItsBounds) {
  // The object stands off screen; its sprite's centre follows the object, so it stays unseen;
  // moved into view, it is seen.
  GameObject* object = Watched({20, 0, 0});
  auto* sprite = object->AddComponent<SpriteRenderer>();
  sprite->SetSize({2, 2});
  Tick();
  EXPECT_TRUE(Told(object).empty());
  // With a renderer present, the watched point is the centre of its bounds.
  EXPECT_EQ(object->GetComponent<VisibilityWatch>()->WatchedPoint(), sprite->bounds().center);
  object->transform()->SetPosition({2, 0, 0});
  Tick();
  EXPECT_EQ(Told(object), (std::vector<std::string>{"visible"}));
}

}  // namespace
}  // namespace lv::engine
