/*
 * Runs a StateController over states that share one Goose, and reads the results from its height
 * and its log. A state type is registered with SetConten and then selected with ChangeByType,
 * which exits the old state before it calls Init and Enter on the new one. The context has to be
 * set before the first change, since the states write to it from Init on. Refused requests are
 * checked through the captured log lines.
 */
#include "core/state_controller.hpp"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <memory>
#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace Lumaville::Core::StateMachine {
namespace {

enum class GooseStateType { Ready = 0, Fly = 1, Fall = 2, Stop = 3 };
// Lets the controller's messages show names such as <Fly>; ValueContext covers an enumeration
// without this, which is logged as a number.
BOOST_DESCRIBE_ENUM(GooseStateType, Ready, Fly, Fall, Stop)

// The shared context the states act on.
struct Goose {
  float height = 0;
  std::vector<std::string> log;
};

using Controller = StateController<GooseStateType, Goose*>;

// Logs Init, Enter and Exit to the shared Goose, so the order of calls across several states can
// be compared as one list. Update leaves no log entry; its effect shows in the height.
class GooseState : public State<GooseStateType, Goose*> {
 public:
  GooseState(GooseStateType type, std::string name) : type_(type), name_(std::move(name)) {}
  GooseStateType type() const override { return type_; }
  void Init(Controller* c) override {
    // Nothing in this class sets controller, so the base call has to come before Context(), which
    // dereferences it.
    State::Init(c);
    Context().log.push_back("init:" + name_);
  }
  void Enter() override { Context().log.push_back("enter:" + name_); }
  void Update(float deltaTime) override {
    Context().height += deltaTime;
    // The change runs inside this Update: Exit of Fly, then Init and Enter of Fall are done before
    // the call returns. From height 0, two updates of 1.0 reach 2.0 and trigger it.
    if (type_ == GooseStateType::Fly && Context().height >= 2.0f) controller->ChangeByType(GooseStateType::Fall);
  }
  void Exit() override { Context().log.push_back("exit:" + name_); }
  Controller* Owner() const { return controller; }

 private:
  // The property is the Goose pointer handed to SetProperty, so it must be set and still valid
  // whenever a state runs.
  Goose& Context() const { return *controller->property(); }
  GooseStateType type_;
  std::string name_;
};

// Members are destroyed in reverse order, so the Goose outlives the controller that points to it.
// Stop stays unregistered, which RegistrationRefusals uses for the unknown type.
struct Fixture {
  Goose goose;
  Controller sc;
  std::shared_ptr<GooseState> ready = std::make_shared<GooseState>(GooseStateType::Ready, "Ready");
  std::shared_ptr<GooseState> fly = std::make_shared<GooseState>(GooseStateType::Fly, "Fly");
  std::shared_ptr<GooseState> fall = std::make_shared<GooseState>(GooseStateType::Fall, "Fall");
  Fixture() {
    sc.SetProperty(&goose);
    sc.SetConten(ready);
    sc.SetConten(fly);
    sc.SetConten(fall);
  }
};

TEST(StateController, StatesReachTheContextAndChangeThroughTheController) {
  Fixture f;
  EXPECT_EQ(f.sc.property(), &f.goose);
  EXPECT_EQ(f.sc.priviousStateType(), GooseStateType::Ready);  // zero value before any exit
  f.sc.Update(1.0f);  // no state yet: nothing
  EXPECT_EQ(f.goose.height, 0.0f);

  f.sc.ChangeByType(GooseStateType::Fly);
  EXPECT_EQ(f.fly->Owner(), &f.sc);
  f.sc.Update(1.0f);
  f.sc.Update(1.0f);  // reaches 2: the state changes to Fall from its Update
  EXPECT_EQ(f.goose.log, (std::vector<std::string>{"init:Fly", "enter:Fly", "exit:Fly", "init:Fall", "enter:Fall"}));
  EXPECT_EQ(f.sc.priviousStateType(), GooseStateType::Fly);
  // Fall adds to the height too but starts no change: 2.0 + 0.5 = 2.5. These values are exact as
  // floats, so plain equality works.
  f.sc.Update(0.5f);
  EXPECT_EQ(f.goose.height, 2.5f);
}

TEST(StateController, ChangeToTheCurrentStateExitsAndEntersAgain) {
  Fixture f;
  f.sc.ChangeByType(GooseStateType::Fall);
  // Drops the entries of the first change, so the list below holds just the change from Fall to
  // Fall.
  f.goose.log.clear();
  f.sc.ChangeByType(GooseStateType::Fall);
  EXPECT_EQ(f.goose.log, (std::vector<std::string>{"exit:Fall", "init:Fall", "enter:Fall"}));
  EXPECT_EQ(f.sc.priviousStateType(), GooseStateType::Fall);
}

TEST(StateController, ChangeToNoStateLeavesNoneAndLogs) {
  Fixture f;
  f.sc.ChangeByType(GooseStateType::Fly);
  f.goose.log.clear();
  lv::test::LogCapture capture;
  // The old state is exited although the new one is null. The controller is then left without a
  // state, which is why the later Update of 5.0 keeps the height at 0.
  f.sc.Change(nullptr);
  EXPECT_EQ(f.goose.log, (std::vector<std::string>{"exit:Fly"}));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].type, lv::engine::LogType::Error);
  EXPECT_EQ(capture.Lines()[0].text, "The state can't be null");
  f.sc.Update(5.0f);
  EXPECT_EQ(f.goose.height, 0.0f);
  f.sc.Change(nullptr);  // nothing to exit any more
  EXPECT_EQ(f.goose.log.size(), 1u);
  // The second null change had no state to exit, so the previous type is still the one from the
  // first.
  EXPECT_EQ(f.sc.priviousStateType(), GooseStateType::Fly);
}

TEST(StateController, RegistrationRefusals) {
  Fixture f;
  auto second = std::make_shared<GooseState>(GooseStateType::Fly, "Fly#2");
  lv::test::LogCapture capture;
  // Three refusals in a row, each leaving one line: a duplicate type, an unregistered type and a
  // null state.
  f.sc.SetConten(second);
  f.sc.ChangeByType(GooseStateType::Stop);
  f.sc.SetConten(nullptr);
  const auto lines = capture.Lines();
  // ASSERT ends the test on a wrong count, so the indexing below can't run past the end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].type, lv::engine::LogType::Warning);
  EXPECT_EQ(lines[0].text, "State type <Fly> aready set in the state conten of the controller");
  EXPECT_EQ(lines[1].type, lv::engine::LogType::Error);
  EXPECT_EQ(lines[1].text, "State type <Stop> not extis or set conten for the controller");
  EXPECT_EQ(lines[2].text, "The state can't be null");
  f.sc.ChangeByType(GooseStateType::Fly);
  EXPECT_EQ(f.goose.log, (std::vector<std::string>{"init:Fly", "enter:Fly"}));  // the first Fly stays
}

TEST(StateController, UnregisteredStateAndOverriddenChange) {
  // Change accepts any state object; a subclass may wrap the virtual operations.
  struct CountingController : Controller {
    int changes = 0;
    // ChangeByType has to end in this virtual call for the count to reach 2: one direct change and
    // one by type.
    void Change(std::shared_ptr<StateBase> state) override {
      ++changes;
      Controller::Change(std::move(state));
    }
    StateBase* Current() const { return curretState.get(); }
  };
  Goose goose;
  CountingController sc;
  sc.SetProperty(&goose);
  auto loose = std::make_shared<GooseState>(GooseStateType::Stop, "Stop");
  // This state was not given to SetConten, so it can be reached by object but not by type.
  sc.Change(loose);
  EXPECT_EQ(sc.Current(), loose.get());
  auto ready = std::make_shared<GooseState>(GooseStateType::Ready, "Ready");
  sc.SetConten(ready);
  sc.ChangeByType(GooseStateType::Ready);  // goes through the override
  EXPECT_EQ(sc.changes, 2);
  EXPECT_EQ(sc.Current(), ready.get());
  // An unregistered state still counts as the previous one once it has been left.
  EXPECT_EQ(sc.priviousStateType(), GooseStateType::Stop);
  EXPECT_EQ(goose.log, (std::vector<std::string>{"init:Stop", "enter:Stop", "exit:Stop", "init:Ready", "enter:Ready"}));
}

TEST(StateController, ValueContext) {
  enum class FishStateType { Idle = 0, Move = 1 };  // an undescribed enumeration logs its number
  StateController<FishStateType, int> sc;
  sc.SetProperty(7);
  // property() returns a reference, so the stored context itself goes from 7 to 8.
  sc.property() += 1;
  EXPECT_EQ(sc.property(), 8);
  lv::test::LogCapture capture;
  // No state is registered here, so the lookup fails and the message shows Move as its value, 1.
  sc.ChangeByType(FishStateType::Move);
  EXPECT_TRUE(capture.Contains("State type <1> not extis or set conten for the controller"));
}

}  // namespace
}  // namespace Lumaville::Core::StateMachine
