/*
 * Tests a StateManager that keeps lists of enter, leave and process callbacks per state and, if
 * built with connectAll false, a table of permitted transitions. Change runs the leave callbacks
 * of the old state, switches, then runs the enter callbacks of the new one; Process runs the
 * callbacks of the current state. Callbacks are removed by identity, and they may start another
 * change or edit the running list. The later tests fix what happens in those nested cases.
 */
#include "core/state_manager.hpp"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

enum class Phase { None = 0, Lobby = 1, Play = 2, End = 3 };
BOOST_DESCRIBE_ENUM(Phase, None, Lobby, Play, End)

enum class Plain { Zero = 0, One = 1, Two = 2 };  // not described: logs show numbers

// Each enumerator has its case, so "?" is returned just for a value outside the enumeration. The
// texts must match the described names, because expected log messages are built from them.
const char* Name(Phase p) {
  switch (p) {
    case Phase::None: return "None";
    case Phase::Lobby: return "Lobby";
    case Phase::Play: return "Play";
    case Phase::End: return "End";
  }
  return "?";
}

// Records every callback of every state as "enter:X", "leave:X" or "process:X".
struct Recorder {
  std::vector<std::string> calls;
  // The callbacks capture this recorder by address, so it must stay alive and in place while the
  // manager can still run them. Attaching after some set-up changes keeps those out of the record.
  void Attach(StateManager<Phase>& sm) {
    for (Phase p : {Phase::None, Phase::Lobby, Phase::Play, Phase::End}) {
      sm.AddEnterMessage(p, [this, p] { calls.push_back(std::string("enter:") + Name(p)); });
      sm.AddLeaveMessage(p, [this, p] { calls.push_back(std::string("leave:") + Name(p)); });
      sm.AddProcess(p, [this, p] { calls.push_back(std::string("process:") + Name(p)); });
    }
  }
};

TEST(StateManager, StartsAtZeroWithoutCallbacksAndChangesInOrder) {
  StateManager<Phase> sm;
  Recorder rec;
  rec.Attach(sm);
  EXPECT_EQ(sm.Current(), Phase::None);
  EXPECT_EQ(sm.Previous(), Phase::None);
  EXPECT_TRUE(rec.calls.empty());

  // Starts as End, which this change does not involve, so the check below passes only if the leave
  // callback really ran.
  Phase seenDuringLeave = Phase::End;
  sm.AddLeaveMessage(Phase::None, [&] { seenDuringLeave = sm.Current(); });
  sm.Change(Phase::Lobby);
  EXPECT_EQ(seenDuringLeave, Phase::None);  // leave callbacks see the old state
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"leave:None", "enter:Lobby"}));
  EXPECT_EQ(sm.Current(), Phase::Lobby);
  EXPECT_EQ(sm.Previous(), Phase::None);

  sm.SetNext(Phase::End);  // kept for the owner, never used
  sm.Change(Phase::Play);
  EXPECT_EQ(sm.Previous(), Phase::Lobby);
  EXPECT_EQ(sm.Next(), Phase::End);
}

TEST(StateManager, ChangeToCurrentDoesNothingUnlessForced) {
  StateManager<Phase> sm;
  sm.Change(Phase::Lobby);
  sm.Change(Phase::Play);
  Recorder rec;
  rec.Attach(sm);
  sm.Change(Phase::Play);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(sm.Previous(), Phase::Lobby);

  // Forcing runs both lists for the same state, and the previous state becomes Play as well,
  // replacing Lobby.
  sm.Change(Phase::Play, true);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"leave:Play", "enter:Play"}));
  EXPECT_EQ(sm.Previous(), Phase::Play);
  EXPECT_EQ(sm.Current(), Phase::Play);
}

TEST(StateManager, TransitionTable) {
  // One row of the table: the connections are made first, then the disconnections, then a single
  // change between the two given states is tried. The allowed flag says whether it must succeed.
  struct Case {
    const char* what;
    bool connectAll;
    std::vector<std::pair<Phase, std::vector<Phase>>> connect, disconnect;
    Phase from, to;
    bool force, allowed;
  };
  using V = std::vector<Phase>;
  // For example, "disconnected again" starts with Lobby to {Play, End} and removes Play. That
  // leaves {End}, so Lobby to Play is refused, while the next row shows that Lobby to End still
  // works. The last two rows show that force skips the same-state check but not the table.
  const std::vector<Case> cases = {
      {"connectAll allows anything", true, {}, {}, Phase::Lobby, Phase::End, false, true},
      {"no table entry", false, {}, {}, Phase::Lobby, Phase::Play, false, false},
      {"connected", false, {{Phase::Lobby, V{Phase::Play}}}, {}, Phase::Lobby, Phase::Play, false, true},
      {"connected elsewhere only", false, {{Phase::Lobby, V{Phase::Play}}}, {}, Phase::Lobby, Phase::End, false, false},
      {"one direction only", false, {{Phase::Play, V{Phase::Lobby}}}, {}, Phase::Lobby, Phase::Play, false, false},
      {"second connect appends", false, {{Phase::Lobby, V{Phase::Play}}, {Phase::Lobby, V{Phase::Play, Phase::End}}}, {},
       Phase::Lobby, Phase::End, false, true},
      {"disconnected again", false, {{Phase::Lobby, V{Phase::Play, Phase::End}}}, {{Phase::Lobby, V{Phase::Play}}},
       Phase::Lobby, Phase::Play, false, false},
      {"disconnect keeps the others", false, {{Phase::Lobby, V{Phase::Play, Phase::End}}}, {{Phase::Lobby, V{Phase::Play}}},
       Phase::Lobby, Phase::End, false, true},
      {"emptied list forbids all", false, {{Phase::Lobby, V{Phase::Play}}}, {{Phase::Lobby, V{Phase::Play}}},
       Phase::Lobby, Phase::Play, false, false},
      {"forced change to self needs a connection", false, {}, {}, Phase::Lobby, Phase::Lobby, true, false},
      {"forced change to self with one", false, {{Phase::Lobby, V{Phase::Lobby}}}, {}, Phase::Lobby, Phase::Lobby, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StateManager<Phase> sm(c.connectAll);
    // The manager starts at None, and with a table even this set-up step needs a connection. In
    // the connectAll row the call is refused but not needed.
    sm.Connect(Phase::None, {c.from});
    sm.Change(c.from);
    ASSERT_EQ(sm.Current(), c.from);
    // Kept for the refused rows, where a failed change must leave the previous state alone too.
    const Phase previousBefore = sm.Previous();
    for (auto& [s, to] : c.connect) sm.Connect(s, to);
    for (auto& [s, to] : c.disconnect) sm.Disconnect(s, to);
    Recorder rec;
    rec.Attach(sm);
    // Opened after the set-up, so the counts below cover just the change under test.
    lv::test::LogCapture log;
    sm.Change(c.to, c.force);
    // Both ends are passed in, so the answer is the same even though an allowed change has already
    // moved the current state.
    EXPECT_EQ(sm.CanTransite(c.from, c.to), c.allowed);
    if (c.allowed) {
      EXPECT_EQ(sm.Current(), c.to);
      EXPECT_EQ(rec.calls, (std::vector<std::string>{std::string("leave:") + Name(c.from), std::string("enter:") + Name(c.to)}));
      EXPECT_EQ(log.Lines().size(), 0u);
    } else {
      EXPECT_EQ(sm.Current(), c.from);
      EXPECT_EQ(sm.Previous(), previousBefore);
      EXPECT_TRUE(rec.calls.empty());
      const std::string expected = std::string("Cannot change state from ") + Name(c.from) + " to " + Name(c.to) +
                                   "! Please investigate!!";
      // Checked with ASSERT because the next lines index the first entry.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].text, expected);
      EXPECT_EQ(log.Lines()[0].type, lv::engine::LogType::Warning);
    }
  }
}

TEST(StateManager, ConnectionRefusalsAreLogged) {
  {
    StateManager<Phase> all;
    // The enclosing block ends this capture before the second half of the test opens its own.
    lv::test::LogCapture log;
    all.Connect(Phase::None, {Phase::Lobby});  // no table: refused quietly
    EXPECT_EQ(log.Lines().size(), 0u);
    all.Disconnect(Phase::None, {Phase::Lobby});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, lv::engine::LogType::Error);
    EXPECT_EQ(log.Lines()[0].text,
              "Cannot disconnect while connectAll=true!! Please create new instance with connectAll=false, then "
              "add/remove connection later.");
    // The refused calls left no restriction behind: None to Play still goes through.
    all.Change(Phase::Play);
    EXPECT_EQ(all.Current(), Phase::Play);
  }
  StateManager<Phase> table(false);
  lv::test::LogCapture log;
  // The table is empty at this point, so there is no entry for Lobby to remove from.
  table.Disconnect(Phase::Lobby, {Phase::Play});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, lv::engine::LogType::Error);
  EXPECT_EQ(log.Lines()[0].text, "You're trying to disconnect states that don't exist in the connection!");
}

TEST(StateManager, DisconnectRemovesOneOccurrence) {
  StateManager<Phase> sm(false);
  sm.Connect(Phase::None, {Phase::Lobby, Phase::Lobby});  // a new list keeps what it is given
  // The list goes from {Lobby, Lobby} to {Lobby}, which is still enough to permit the transition;
  // the second call empties it.
  sm.Disconnect(Phase::None, {Phase::Lobby});
  EXPECT_TRUE(sm.CanTransite(Phase::None, Phase::Lobby));
  sm.Disconnect(Phase::None, {Phase::Lobby});
  EXPECT_FALSE(sm.CanTransite(Phase::None, Phase::Lobby));
}

TEST(StateManager, UndescribedEnumerationsAreLoggedAsNumbers) {
  StateManager<Plain> sm(false);
  lv::test::LogCapture log;
  // The table is empty, so the change from the starting value 0 to 2 is refused and logged.
  sm.Change(Plain::Two);
  EXPECT_TRUE(log.Contains("Cannot change state from 0 to 2! Please investigate!!"));
}

TEST(StateManager, RemovalByIdentity) {
  StateManager<Phase> sm;
  std::vector<std::string> calls;
  // Each callback object has an identity of its own, which its copies share. Removal compares that
  // identity and not what the callback does.
  Callback<> a = [&] { calls.push_back("a"); };
  Callback<> b = [&] { calls.push_back("b"); };
  Callback<> never = [&] { calls.push_back("never"); };
  sm.AddEnterMessage(Phase::Lobby, a);
  sm.AddEnterMessage(Phase::Lobby, b);
  sm.AddEnterMessage(Phase::Lobby, a);
  sm.RemoveEnterMessage(Phase::Lobby, never);  // not there: the others stay
  sm.RemoveEnterMessage(Phase::Play, a);       // unknown state: nothing changes
  // The list a, b, a becomes b, a. Removing the last occurrence instead would leave a, b, which
  // the order checked below rules out.
  sm.RemoveEnterMessage(Phase::Lobby, Callback<>(a));  // a copy is the same callback; first occurrence goes
  // The leave and process lists of Lobby are empty, so these two calls must not reach into the
  // enter list.
  sm.RemoveLeaveMessage(Phase::Lobby, a);
  sm.RemoveProcess(Phase::Lobby, a);
  sm.Change(Phase::Lobby);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

  // Lists per kind are separate; a list emptied by removals accepts new callbacks again.
  calls.clear();
  // The process list goes from {a} to empty, and the first Process runs nothing. It then takes b,
  // so the second Process logs one b and leaving Lobby logs the other.
  sm.AddProcess(Phase::Lobby, a);
  sm.AddLeaveMessage(Phase::Lobby, b);
  sm.RemoveProcess(Phase::Lobby, a);
  sm.Process();
  EXPECT_TRUE(calls.empty());
  sm.AddProcess(Phase::Lobby, b);
  sm.Process();
  sm.Change(Phase::Play);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "b"}));
}

TEST(StateManager, MemberCallbacksRemoveWithAFreshBinding) {
  struct Panel {
    int shown = 0;
    void OnShow() { ++shown; }
  } panel;
  StateManager<Phase> sm;
  sm.AddEnterMessage(Phase::Lobby, Callback<>::Bind(&panel, &Panel::OnShow));
  // Two separate bindings of the same object and method count as the same callback, so the caller
  // needn't keep the first one to remove it.
  sm.RemoveEnterMessage(Phase::Lobby, Callback<>::Bind(&panel, &Panel::OnShow));
  sm.Change(Phase::Lobby);
  EXPECT_EQ(panel.shown, 0);
}

TEST(StateManager, ProcessRunsCurrentStateUnlessInTransition) {
  StateManager<Phase> sm;
  Recorder rec;
  rec.Attach(sm);
  // Goes behind the recorder's callback for the same state; callbacks run in the order they were
  // added.
  sm.AddProcess(Phase::None, [&] { rec.calls.push_back("process:None#2"); });
  sm.Process();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"process:None", "process:None#2"}));

  rec.calls.clear();
  // While the flag is set, Process runs no callbacks, though the current state has two.
  sm.IsInTransition = true;
  sm.Process();
  EXPECT_TRUE(rec.calls.empty());
  sm.Change(Phase::Lobby);  // clears the flag
  EXPECT_FALSE(sm.IsInTransition);
  rec.calls.clear();
  sm.Process();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"process:Lobby"}));

  // A refused change leaves the flag as it was.
  StateManager<Phase> strict(false);
  strict.IsInTransition = true;
  // This manager has no connections, so the change is refused before it could clear the flag.
  strict.Change(Phase::Play);
  EXPECT_TRUE(strict.IsInTransition);
}

TEST(StateManager, NestedChangeFromAnEnterCallback) {
  StateManager<Phase> sm;
  std::vector<std::string> calls;
  sm.AddLeaveMessage(Phase::None, [&] { calls.push_back("leave:None"); });
  sm.AddEnterMessage(Phase::Lobby, [&] {
    calls.push_back("enter:Lobby#1");
    // The whole inner change finishes before this call returns, so leave:Lobby and enter:Play land
    // between this callback's two entries. The outer change then goes on with its own list: the
    // second Lobby callback still runs, although the current state is already Play.
    sm.Change(Phase::Play);
    calls.push_back("back in Lobby#1");
  });
  sm.AddEnterMessage(Phase::Lobby, [&] {
    calls.push_back(std::string("enter:Lobby#2 current=") + Name(sm.Current()) + " previous=" + Name(sm.Previous()));
  });
  sm.AddLeaveMessage(Phase::Lobby, [&] { calls.push_back("leave:Lobby"); });
  sm.AddEnterMessage(Phase::Play, [&] { calls.push_back("enter:Play"); });
  // Set beforehand so the last check can show that the flag ends up cleared after nested changes.
  sm.IsInTransition = true;
  sm.Change(Phase::Lobby);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave:None", "enter:Lobby#1", "leave:Lobby", "enter:Play", "back in Lobby#1",
                                             "enter:Lobby#2 current=Play previous=Lobby"}));
  EXPECT_EQ(sm.Current(), Phase::Play);
  EXPECT_EQ(sm.Previous(), Phase::Lobby);
  EXPECT_FALSE(sm.IsInTransition);
}

TEST(StateManager, NestedChangeFromALeaveCallback) {
  // The nested change runs inside the outer one; the outer change then still completes and wins.
  StateManager<Phase> sm;
  std::vector<std::string> calls;
  bool once = true;
  sm.AddLeaveMessage(Phase::None, [&] {
    calls.push_back("leave:None");
    // The nested change starts from None as well and runs this callback a second time.
    // std::exchange returns the old value and stores false, so that second pass stops here;
    // without it the calls would recurse without end.
    if (std::exchange(once, false)) sm.Change(Phase::End);
  });
  sm.AddEnterMessage(Phase::End, [&] { calls.push_back("enter:End"); });
  sm.AddEnterMessage(Phase::Lobby, [&] { calls.push_back("enter:Lobby"); });
  sm.Change(Phase::Lobby);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave:None", "leave:None", "enter:End", "enter:Lobby"}));
  EXPECT_EQ(sm.Current(), Phase::Lobby);
  // The outer change records the previous state after its leave callbacks have run. By then the
  // nested change has made End current, so the result is End and not None.
  EXPECT_EQ(sm.Previous(), Phase::End);
}

TEST(StateManager, CallbacksMayEditTheListThatIsRunning) {
  StateManager<Phase> sm;
  std::vector<std::string> calls;
  Callback<> self;
  Callback<> later = [&] { calls.push_back("later"); };
  // The lambda refers to the variable that holds it, so the variable is declared first and filled
  // here. It is registered after this assignment, so the list holds the same callback that is
  // later removed.
  self = [&] {
    calls.push_back("self");
    sm.RemoveProcess(Phase::None, self);  // removes itself (and empties nothing else)
    sm.AddProcess(Phase::None, later);    // joins from the next run
  };
  sm.AddProcess(Phase::None, self);
  sm.AddProcess(Phase::None, [&] { calls.push_back("other"); });
  sm.Process();
  // The run keeps to the callbacks it began with, {self, other}. Meanwhile the stored list becomes
  // {other} and then {other, later}, which is what the next run uses.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
  calls.clear();
  sm.Process();
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "later"}));
}

TEST(StateManager, CallbackEmptyingItsListDuringTheRun) {
  // The list is dropped while it runs: the run goes on with the callbacks it started with.
  StateManager<Phase> sm;
  std::vector<std::string> calls;
  Callback<> first, second;
  // Captures both variables by reference, so second may be filled in below as long as that happens
  // before the first change to Lobby.
  first = [&] {
    calls.push_back("first");
    sm.RemoveEnterMessage(Phase::Lobby, first);
    sm.RemoveEnterMessage(Phase::Lobby, second);
  };
  second = [&] { calls.push_back("second"); };
  sm.AddEnterMessage(Phase::Lobby, first);
  sm.AddEnterMessage(Phase::Lobby, second);
  sm.Change(Phase::Lobby);
  // Leaves Lobby so it can be entered again. The second entry finds no callbacks, so the record
  // stays at the two calls of the first.
  sm.Change(Phase::None);
  sm.Change(Phase::Lobby);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace Lumaville
