// The chat's placement: both chat groups move into a full-screen game's slot and back with the
// target's sorting one frame later; slots are switched by index with out-of-range indexes ignored;
// the compact-chat router feeds the all page and the line's category page (and, without an all
// page, only the category page); the routine queue keeps three workers and honours cancellation.
#include "social/chat/chat_placement.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/routine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/compact_chat.hpp"
#include "social/chat/chat_ui_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

// Remembers each object that Rect makes, since the tests move them between parents and the final
// tree differs from the one they built.
class ChatPlacementTest : public test::ChatUiFixture {
 protected:
  RectTransform* Rect(const std::string& name, lv::engine::Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    objects.emplace_back(object);
    return object->AddComponent<RectTransform>();
  }
  void TearDown() override {
    for (const lv::engine::Ref<GameObject>& object : objects) {
      // Objects without a parent are destroyed and take their children with them. The Ref is
      // tested first because its object may already be gone.
      if (object && object->transform()->parent() == nullptr) lv::engine::Object::DestroyImmediate(object.Get());
    }
    ChatUiFixture::TearDown();
  }
  std::vector<lv::engine::Ref<GameObject>> objects;
};

TEST_F(ChatPlacementTest, BothGroupsGoToTheGamesSlotAndBackWithTheTargetsSorting) {
  RectTransform* hud = Rect("Hud");
  RectTransform* mainSlot = Rect("MainSlot", hud);
  RectTransform* gameSlot = Rect("GameSlot");
  // Takes index 0 in the main slot and never moves. The indexes 1 and 2 expected after the return
  // therefore come from the targets, not from an empty slot.
  Rect("Sibling", mainSlot);
  RectTransform* panel = Rect("Panel", mainSlot);
  RectTransform* small = Rect("Small", mainSlot);
  RectTransform* inner = Rect("Inner", panel);
  // A value other than zero, so that the zero found after the move shows that the migration resets
  // the offsets.
  inner->SetOffsetMin({5, 5});
  auto* canvas = panel->gameObject()->AddComponent<lv::engine::ui::Canvas>();

  auto* info = hud->gameObject()->AddComponent<ChatMigrationInfo>();
  // The fields are the slot, the lower and upper anchors, the sibling index, whether the canvas
  // overrides sorting, and the sorting order. The checks below read these numbers back one by one.
  const MigrationTargetInfo mainTarget{mainSlot, {0, 0}, {1, 1}, 1, false, 3};
  const MigrationTargetInfo gameTarget{gameSlot, {0.1f, 0.2f}, {0.9f, 0.8f}, 0, true, 40};
  info->ChatPanelMigrator = {panel, inner, canvas, {mainTarget, gameTarget}};
  // The small chat has neither an inner rect nor a canvas. The null entries must be accepted, and
  // its parent and sibling index still change.
  info->SmallChatMigrator = {small, nullptr, nullptr, {MigrationTargetInfo{mainSlot, {0, 0}, {1, 1}, 2, false, 0}, gameTarget}};

  // The index picks an entry of the target list: MainGame takes the first one and ExternalGame the
  // second, so the order of the targets in the list matters.
  info->MigrateAll(SlotMigrationIndex::ExternalGame);
  EXPECT_EQ(panel->parent(), gameSlot);
  EXPECT_EQ(small->parent(), gameSlot);
  EXPECT_FALSE(canvas->overrideSorting()) << "the sorting follows one frame later";
  // The parent has changed by now, but the sorting waits for a later frame; checking the canvas
  // without these ticks would find the old values.
  Tick();
  Tick();
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 40);
  EXPECT_FLOAT_EQ(inner->anchorMin().x, 0.1f);
  EXPECT_FLOAT_EQ(inner->anchorMax().y, 0.8f);
  EXPECT_FLOAT_EQ(inner->offsetMin().x, 0.0f);

  info->MigrateAll(SlotMigrationIndex::MainGame);
  Tick();
  Tick();
  EXPECT_EQ(panel->parent(), mainSlot);
  EXPECT_EQ(small->parent(), mainSlot);
  EXPECT_EQ(panel->GetSiblingIndex(), 1);
  EXPECT_EQ(small->GetSiblingIndex(), 2);
  // Going back applies the main target's own sorting, no override and order 3. The canvas's state
  // before the first move isn't remembered.
  EXPECT_FALSE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 3);
}

TEST_F(ChatPlacementTest, AnIndexWithoutATargetIsLoggedAndMovesNothing) {
  RectTransform* slot = Rect("Slot");
  RectTransform* group = Rect("Group", slot);
  // With a single target, neither index used below has an entry, so both calls must log and leave
  // the group where it is.
  UISlotMigrator migrator{group, nullptr, nullptr, {MigrationTargetInfo{Rect("Other")}}};
  lv::test::LogCapture log;
  migrator.Mirgrate(SlotMigrationIndex::ExtenalMain);
  migrator.Mirgrate(SlotMigrationIndex::None);
  // A tick is run so that a move put off to the next frame would show up as well.
  Tick();
  EXPECT_EQ(group->parent(), slot);
  EXPECT_EQ(log.Count("No target for the slot"), 2);
}

TEST_F(ChatPlacementTest, SetActiveSlotSwitchesOnlySlotsThatExist) {
  RectTransform* root = Rect("Root");
  auto* info = root->gameObject()->AddComponent<ChatMigrationInfo>();
  GameObject* mainSlot = Rect("Main", root)->gameObject();
  info->slots = {mainSlot};
  struct Case {
    SlotMigrationIndex index;
    bool active;
    bool mainShown;
  };
  // The cases share one slot and build on each other. The first hides it, the next two ask for
  // slots that don't exist and must leave it hidden, and the last shows it again. Reordering them
  // would change what each one proves.
  for (const Case& c : {Case{SlotMigrationIndex::MainGame, false, false}, Case{SlotMigrationIndex::None, true, false},
                        Case{SlotMigrationIndex::ExternalGame, true, false}, Case{SlotMigrationIndex::MainGame, true, true}}) {
    info->SetActiveSlot(c.index, c.active);
    EXPECT_EQ(mainSlot->activeSelf(), c.mainShown) << static_cast<int>(c.index);
  }
}

// Builds the pages without a parent and destroys them after the test. The manager in each test
// gets plain pointers to them and goes out of scope before that.
class SmallChatRouting : public test::ChatUiFixture {
 protected:
  SmallChatPanel* Page(ChatRoomCategory category) {
    SmallChatPanel* page = SmallChatPanel::Build("Page" + std::to_string(static_cast<int>(category)), category, nullptr);
    roots.push_back(page->gameObject());
    return page;
  }
  static std::vector<std::string> Shown(const SmallChatPanel* page) {
    std::vector<std::string> lines;
    for (SmallChatBox* box : page->Lines()) lines.push_back(box->Text()->text());
    return lines;
  }
  void TearDown() override {
    for (GameObject* root : roots) lv::engine::Object::DestroyImmediate(root);
    ChatUiFixture::TearDown();
  }
  std::vector<GameObject*> roots;
};

TEST_F(SmallChatRouting, ALineGoesToTheAllPageAndToThePageOfItsCategory) {
  SmallChatPanel* all = Page(ChatRoomCategory::all);
  SmallChatPanel* world = Page(ChatRoomCategory::world);
  SmallChatPanel* zone = Page(ChatRoomCategory::zone);
  SmallChatManager manager;
  manager.SetActionSmallChat({all, world, zone});

  // From another thread the pages make their lines on the main thread, at its next tick; on the
  // main thread at once.
  std::thread worker([&manager] { manager.OnSmallChatReceiveNewMessage(Line("u1", "hello world", ChatRoomCategory::world)); });
  // After the join the call has surely returned. Empty pages then show that the lines wait for the
  // tick, not that the thread was slow.
  worker.join();
  EXPECT_TRUE(all->Lines().empty()) << "the pages make their lines on the main thread";
  Tick();
  EXPECT_EQ(Shown(all), std::vector<std::string>{"T:chat_world | name of u1 : hello world"});
  // The club has no page here, so its line reaches the all page alone, and world keeps the one
  // line it had.
  manager.OnSmallChatReceiveNewMessage(Line("u2", "from the club", ChatRoomCategory::club));
  EXPECT_EQ(Shown(all), (std::vector<std::string>{"T:chat_world | name of u1 : hello world",
                                                  "T:chat_club | name of u2 : from the club"}));
  EXPECT_EQ(Shown(world), std::vector<std::string>{"T:chat_world | name of u1 : hello world"});
  EXPECT_TRUE(zone->Lines().empty());
}

TEST_F(SmallChatRouting, WithoutAnAllPageOnlyTheCategoryPageTakesTheLineAndItIsLoggedOnce) {
  SmallChatPanel* world = Page(ChatRoomCategory::world);
  SmallChatManager manager;
  manager.SetActionSmallChat({world});
  // The capture starts after the pages are set, so the count covers just the two receives. Both
  // miss an all page, yet it is logged once.
  lv::test::LogCapture log;
  manager.OnSmallChatReceiveNewMessage(Line("u1", "one", ChatRoomCategory::world));
  // The zone has no page either, so this line is shown nowhere.
  manager.OnSmallChatReceiveNewMessage(Line("u1", "two", ChatRoomCategory::zone));
  Tick();
  EXPECT_EQ(world->Lines().size(), 1u);
  EXPECT_EQ(log.Count("no page of all lines"), 1);
}

TEST_F(SmallChatRouting, ASecondPageOfOneCategoryIsLeftOut) {
  SmallChatPanel* first = Page(ChatRoomCategory::all);
  SmallChatPanel* second = Page(ChatRoomCategory::all);
  SmallChatManager manager;
  // Here the capture must start before the pages are set, because setting them is what writes the
  // log line.
  lv::test::LogCapture log;
  manager.SetActionSmallChat({first, second});
  EXPECT_EQ(manager.PageOf(ChatRoomCategory::all), first);
  EXPECT_TRUE(log.Contains("Two compact-chat pages"));
}

class RoutineQueueTest : public test::ChatUiFixture {
 protected:
  // A routine that records its start, then waits until released (or stopped).
  lv::engine::RoutineBody Held(int id) {
    return [this, id](lv::engine::CancellationToken token) { return Run(this, id, token); };
  }
  // Static, with all it needs as parameters: a coroutine copies these into its own frame, so they
  // stay valid after the lambda that started it is gone.
  static lv::engine::Task<void> Run(RoutineQueueTest* test, int id, lv::engine::CancellationToken token) {
    test->started.push_back(id);
    while (!test->released[static_cast<std::size_t>(id)]) co_await lv::engine::Routines::NextFrame(token);
    // Reached only once the flag is seen set. A routine stopped while waiting never gets here and
    // is missing from the list.
    test->finished.push_back(id);
  }
  std::vector<int> started;
  std::vector<int> finished;
  // Indexed by routine id, so ids have to stay below 8.
  bool released[8] = {};
};

TEST_F(RoutineQueueTest, ThreeRunAtATimeAndTheOthersStartAsTheFirstEnd) {
  DynamicChatCoroutineQueue* queue = DynamicChatCoroutineQueue::Instance();
  for (int id = 0; id < 5; ++id) queue->Enqueue(Held(id), {});
  Tick();
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(queue->WorkerCount(), 3);
  EXPECT_EQ(queue->QueuedCount(), 2u);
  // Letting the middle one go first shows that any free worker takes the next in line: 3 starts,
  // while 4 still waits.
  released[1] = true;
  Ticks(3);
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3}));
  released[0] = released[2] = released[3] = true;
  Ticks(4);
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4}));
  released[4] = true;
  Ticks(4);
  EXPECT_EQ(finished.size(), 5u);
  EXPECT_EQ(queue->WorkerCount(), 0);
  // The queue is reached through a shared instance. Destroying its object keeps workers and
  // waiting routines out of the next test.
  lv::engine::Object::DestroyImmediate(queue->gameObject());
}

TEST_F(RoutineQueueTest, ARoutineCancelledInTheQueueNeverStartsAndOneCancelledWhileRunningStops) {
  DynamicChatCoroutineQueue* queue = DynamicChatCoroutineQueue::Instance();
  lv::engine::CancellationTokenSource running;
  lv::engine::CancellationTokenSource waiting;
  queue->Enqueue(Held(0), running.Token());
  queue->Enqueue(Held(1), {});
  queue->Enqueue(Held(2), {});
  queue->Enqueue(Held(3), waiting.Token());
  queue->Enqueue(Held(4), {});
  // No tick has run yet, but 0 is expected among the started: the first three start inside Enqueue
  // itself. Routine 3 was still waiting when it was cancelled and is passed over, and the worker
  // freed by 0 goes to 4.
  waiting.Cancel();
  running.Cancel();
  Ticks(3);
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_TRUE(std::find(finished.begin(), finished.end(), 0) == finished.end()) << "a stopped routine never ends its body";
  released[1] = released[2] = released[4] = true;
  Ticks(3);
  EXPECT_EQ(queue->WorkerCount(), 0);
  lv::engine::Object::DestroyImmediate(queue->gameObject());
}

TEST(ChatAvatarPreloadManagerTest, QueuedPairsAreTakenOffWithoutLoading) {
  ChatAvatarPreloadManager preload;
  // There is no tick between the calls and the check, so both pairs, with and without avatar data,
  // must have left the queue by the time the calls return.
  preload.EnqueueTask("u1", nullptr);
  preload.EnqueueTask("u2", std::make_shared<AvatarData>());
  EXPECT_EQ(preload.QueuedCount(), 0u);
}

}  // namespace
}  // namespace Lumaville
