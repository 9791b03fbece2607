/*
 * Drives a StateMachine with states that append each call to one shared log, so a test can compare
 * the exact order of Exit, Enter and Update. States are registered with SetContein and selected
 * with ChangeByType, while ChangeToPriviouse swaps the current and the previous state. A lock
 * stops changes but not updates. The machine's own messages are checked separately, through
 * LogCapture.
 */
#include "core/state_machine.hpp"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <memory>
#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

enum class GameState { None = 0, Init = 1, Lobby = 2, Playing = 3 };
BOOST_DESCRIBE_ENUM(GameState, None, Init, Lobby, Playing)

using Log = std::vector<std::string>;

// Keeps a reference to the log, so the log has to outlive the state. The optional onEnter hook
// lets a test act from inside Enter.
class RecordingState : public StateAction<GameState> {
 public:
  RecordingState(GameState type, std::string name, Log& log) : type_(type), name_(std::move(name)), log_(log) {}
  GameState Type() const override { return type_; }
  void Enter() override {
    log_.push_back("enter:" + name_);
    // Calling an empty std::function throws, hence the check. The hook runs after the entry is
    // logged, so whatever it triggers is listed behind "enter:".
    if (onEnter) onEnter();
  }
  // std::to_string writes six decimals, so 0.25 is logged as 0.250000.
  void Update(float deltaTime) override { log_.push_back("update:" + name_ + ":" + std::to_string(deltaTime)); }
  void Exit() override { log_.push_back("exit:" + name_); }
  std::function<void()> onEnter;

 private:
  GameState type_;
  std::string name_;
  Log& log_;
};

// The log is declared before the states because their initializers bind a reference to it; it is
// also destroyed after them. None has no state here, so it serves as the unknown type.
struct Fixture {
  Log log;
  StateMachine<GameState> sm;
  std::shared_ptr<RecordingState> init = std::make_shared<RecordingState>(GameState::Init, "Init", log);
  std::shared_ptr<RecordingState> lobby = std::make_shared<RecordingState>(GameState::Lobby, "Lobby", log);
  std::shared_ptr<RecordingState> playing = std::make_shared<RecordingState>(GameState::Playing, "Playing", log);
  Fixture() {
    sm.SetContein(init);
    sm.SetContein(lobby);
    sm.SetContein(playing);
  }
};

TEST(StateMachine, FirstChangeOnlyEntersThenExitsBeforeEntering) {
  Fixture f;
  EXPECT_EQ(f.sm.CurrentState(), nullptr);
  f.sm.Update(0.5f);  // no state: nothing
  f.sm.ChangeByType(GameState::Init);
  f.sm.ChangeByType(GameState::Init);  // same object: nothing
  f.sm.ChangeByType(GameState::Lobby);
  f.sm.Update(0.25f);
  EXPECT_EQ(f.log, (Log{"enter:Init", "exit:Init", "enter:Lobby", "update:Lobby:0.250000"}));
  EXPECT_EQ(f.sm.CurrentState(), f.lobby.get());
  EXPECT_EQ(f.sm.PriviouseState(), f.init.get());
}

TEST(StateMachine, ChangeToPriviouse) {
  Fixture f;
  f.sm.ChangeToPriviouse();  // nothing left yet
  EXPECT_EQ(f.sm.CurrentState(), nullptr);
  f.sm.ChangeByType(GameState::Init);
  // Init was the first state, so there is no previous one to go back to and Init stays current.
  f.sm.ChangeToPriviouse();
  EXPECT_EQ(f.sm.CurrentState(), f.init.get());
  f.sm.ChangeByType(GameState::Lobby);
  f.log.clear();
  // The two states trade places: from current Lobby and previous Init to current Init and previous
  // Lobby.
  f.sm.ChangeToPriviouse();
  EXPECT_EQ(f.sm.CurrentState(), f.init.get());
  EXPECT_EQ(f.sm.PriviouseState(), f.lobby.get());
  f.sm.ChangeToPriviouse();  // two in a row return to where they started
  EXPECT_EQ(f.sm.CurrentState(), f.lobby.get());
  EXPECT_EQ(f.sm.PriviouseState(), f.init.get());
  EXPECT_EQ(f.log, (Log{"exit:Lobby", "enter:Init", "exit:Init", "enter:Lobby"}));
}

TEST(StateMachine, LockFreezesEveryChangeSilently) {
  Fixture f;
  f.sm.ChangeByType(GameState::Init);
  f.sm.ChangeByType(GameState::Lobby);
  f.sm.Lock();
  f.log.clear();
  // Opened before the refused calls, so a message from any of them would raise the count above
  // zero.
  lv::test::LogCapture capture;
  f.sm.ChangeByType(GameState::Playing);
  f.sm.ChangeByType(GameState::None);  // unregistered, yet no log while locked
  f.sm.ChangeToPriviouse();
  f.sm.Update(1.0f);  // updates still run
  EXPECT_EQ(capture.Lines().size(), 0u);
  EXPECT_EQ(f.log, (Log{"update:Lobby:1.000000"}));
  EXPECT_EQ(f.sm.CurrentState(), f.lobby.get());

  f.sm.Unlock();
  f.sm.ChangeByType(GameState::Playing);
  EXPECT_EQ(f.sm.CurrentState(), f.playing.get());
}

TEST(StateMachine, UnknownTypeIsLoggedAndChangesNothing) {
  Fixture f;
  f.sm.ChangeByType(GameState::Init);
  lv::test::LogCapture capture;
  f.sm.ChangeByType(GameState::None);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].type, lv::engine::LogType::Log);
  // The name None comes from the enumeration's description. This message has the plain Log type,
  // not Warning or Error.
  EXPECT_EQ(capture.Lines()[0].text, "The type None of not exit or set contein on state machine contein");
  EXPECT_EQ(f.sm.CurrentState(), f.init.get());
}

TEST(StateMachine, RegisteringATypeTwiceKeepsTheFirst) {
  Fixture f;
  auto second = std::make_shared<RecordingState>(GameState::Init, "Init#2", f.log);
  lv::test::LogCapture capture;
  f.sm.SetContein(second);
  EXPECT_EQ(capture.Lines().size(), 0u);  // ignored without a message
  // Both objects report type Init, so the pointer compared below tells which of them the machine
  // kept.
  f.sm.ChangeByType(GameState::Init);
  EXPECT_EQ(f.sm.CurrentState(), f.init.get());

  f.sm.SetContein(nullptr);  // refused with an error line
  EXPECT_TRUE(capture.Contains("The state can't be null"));
}

TEST(StateMachine, ControllerIsHandedOverByTheOwner) {
  Fixture f;
  // The fixture has already registered this state, so the null shows that SetContein does not hand
  // the machine over; a state that needs it depends on the AppyControlelr call.
  EXPECT_EQ(f.lobby->Controller(), nullptr);
  f.lobby->AppyControlelr(&f.sm);
  EXPECT_EQ(f.lobby->Controller(), &f.sm);
}

TEST(StateMachine, StateChangingFromItsEnter) {
  // A state that moves on at once from its Enter, through the machine it was handed.
  Fixture f;
  f.init->AppyControlelr(&f.sm);
  f.init->onEnter = [&] { f.init->Controller()->ChangeByType(GameState::Lobby); };
  // Init has to be current already when its Enter runs: the nested change then finds it as the
  // state to exit and to keep as the previous one. The outer call must not touch the current state
  // afterwards, or Lobby would be lost.
  f.sm.ChangeByType(GameState::Init);
  EXPECT_EQ(f.log, (Log{"enter:Init", "exit:Init", "enter:Lobby"}));
  EXPECT_EQ(f.sm.CurrentState(), f.lobby.get());
  EXPECT_EQ(f.sm.PriviouseState(), f.init.get());
}

}  // namespace
}  // namespace Lumaville
