// RequestCursorLoader: the cursor walk against a fake pager that answers a frame later, ends early,
// returns empty pages, fails, and repeats cursors.
#include "core/request_cursor_loader.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "engine/tasks.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Task;
using Loader = RequestCursorLoader<int>;
using Items = std::vector<int>;
using Cursors = std::vector<std::string>;

// The server's side: each cursor's page and following cursor. Requests are recorded; an unknown or
// failing cursor fails the request.
struct FakePager {
  // The key "" is the first page. A response holds the items and the following cursor, and nullopt
  // there ends the list.
  std::map<std::string, Loader::Response> pages;
  std::set<std::string> failing;
  Cursors requests;
};

// The cursor is recorded before the wait, so failed requests count too. Pages and failures are
// looked up after it, so the answer reflects the pager as it is one frame later. The cursor is a
// copy because the coroutine outlives the caller's string.
Task<Loader::Response> Request(FakePager* pager, std::string cursor) {
  pager->requests.push_back(cursor);
  co_await lv::engine::NextFrame();
  if (pager->failing.count(cursor) != 0) throw std::runtime_error("server error at '" + cursor + "'");
  auto it = pager->pages.find(cursor);
  if (it == pager->pages.end()) throw std::runtime_error("no page at '" + cursor + "'");
  co_return it->second;
}

Loader::RequestTask Over(FakePager* pager) {
  // Only the pointer is captured: a test can change the pages between calls, but the pager must
  // outlive every request made through it.
  return [pager](std::string cursor) { return Request(pager, cursor); };
}

class RequestCursorLoaderTest : public lv::test::TaskFixture {
 protected:
  template <class T>
  T Await(Task<T> task) {
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns T. A faulted task rethrows from GetResult, so tests that inspect a failure call
    // RunUntilCompleted themselves.
    EXPECT_TRUE(RunUntilCompleted(task, 1.0 / 60, 1000));
    return task.GetResult();
  }
  // Three pages: E -> c1 -> c2 -> end.
  FakePager ThreePages() {
    FakePager pager;
    pager.pages[""] = {{1, 2}, "c1"};
    pager.pages["c1"] = {{3, 4}, "c2"};
    pager.pages["c2"] = {{5}, std::nullopt};
    return pager;
  }
};

TEST_F(RequestCursorLoaderTest, GetOnlyNextWalksForwardsAndTheLastCursorIsItsOwnNext) {
  FakePager pager = ThreePages();
  Loader loader(Over(&pager));
  EXPECT_EQ(Await(loader.GetOnlyNext(true)), Items({1, 2}));
  EXPECT_EQ(pager.requests, Cursors({""}));
  // One answer makes two keys: "" with its items, and the following cursor c1 with an empty list
  // until it is requested.
  EXPECT_EQ(loader.CachedCursors(), Cursors({"", "c1"}));
  EXPECT_TRUE(loader.CachedPage("c1")->empty()) << "c1 is a placeholder";
  EXPECT_EQ(loader.Current(), "c1");
  // Because the last key is its own next, the following GetOnlyNext requests c1 instead of
  // stepping past a page that has not been loaded.
  EXPECT_EQ(loader.Next(), "c1");
  EXPECT_EQ(loader.Previous(), "");

  EXPECT_EQ(Await(loader.GetOnlyNext(true)), Items({3, 4}));
  EXPECT_EQ(pager.requests, Cursors({"", "c1"}));
  EXPECT_EQ(loader.CachedCursors(), Cursors({"", "c1", "c2"}));
  EXPECT_EQ(loader.Current(), "c2");
  EXPECT_EQ(loader.Next(), "c2");
  EXPECT_EQ(loader.Previous(), "c1");

  // The last page has no next cursor: it becomes the empty one, which is already a key.
  EXPECT_EQ(Await(loader.GetOnlyNext(true)), Items({5}));
  EXPECT_EQ(loader.CachedCursors(), Cursors({"", "c1", "c2"}));
  // With "" current again, Next is the second key, c1, not the first page.
  EXPECT_EQ(loader.Current(), "");
  EXPECT_EQ(loader.Next(), "c1");
  EXPECT_EQ(loader.Previous(), "");
  EXPECT_FALSE(loader.IsFinishLoadAll()) << "GetOnlyNext never sets it";

  // So the next call reads page 2 from the cache.
  EXPECT_EQ(Await(loader.GetOnlyNext(false)), Items({3, 4}));
  // Still three requests: {3, 4} came from the cache.
  EXPECT_EQ(pager.requests.size(), 3u);

  // And backwards, from c1: its previous is the first page, the first page is its own previous.
  loader.SetCurrent("c1");
  EXPECT_EQ(Await(loader.GetOnlyPrevious(true)), Items({1, 2}));
  EXPECT_EQ(loader.Current(), "");
  EXPECT_EQ(loader.Previous(), "");
  EXPECT_EQ(pager.requests.size(), 3u);
}

TEST_F(RequestCursorLoaderTest, GetDataUptoRequestsOnlyWhatIsMissing) {
  FakePager pager;
  pager.pages[""] = {{1}, "c1"};
  pager.pages["c1"] = {{2}, "c2"};
  pager.pages["c2"] = {{3}, "c3"};
  pager.pages["c3"] = {{4}, std::nullopt};
  Loader loader(Over(&pager));
  (void)Await(loader.GetOnlyNext(true));
  (void)Await(loader.GetOnlyNext(true));
  // Cached so far are "" and c1 with items, and c2 as a placeholder. Clearing the record leaves
  // just the requests of the walk below.
  pager.requests.clear();

  auto items = Await(loader.GetDataUpto("c2", false));
  ASSERT_TRUE(items.has_value());
  // 1 and 2 come from the cache and 3 from the one request, whose answer also adds c3 as the new
  // last key.
  EXPECT_EQ(*items, Items({1, 2, 3}));
  EXPECT_EQ(pager.requests, Cursors({"c2"}));
  EXPECT_EQ(loader.CachedCursors(), Cursors({"", "c1", "c2", "c3"}));
  EXPECT_FALSE(loader.IsFinishLoadAll());
  EXPECT_EQ(loader.Current(), "c2") << "unchanged without updateCurrentCursor";

  // All of it: the walk ends on the page without a following cursor.
  items = Await(loader.GetDataAll(true));
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(*items, Items({1, 2, 3, 4}));
  EXPECT_TRUE(loader.IsFinishLoadAll());
  // The walk leaves Current on the last cursor it read, whereas GetOnlyNext moves it to the
  // following one, which is "" after the last page.
  EXPECT_EQ(loader.Current(), "c3");
  // The c2 entry is left from the previous walk; this one added c3 alone.
  EXPECT_EQ(pager.requests, Cursors({"c2", "c3"}));
}

TEST_F(RequestCursorLoaderTest, UptoNextAndUptoPreviousMoveTheCurrentCursor) {
  FakePager pager = ThreePages();
  Loader loader(Over(&pager));
  (void)Await(loader.GetOnlyNext(true));  // Current c1
  // Current is c1, the last key, so the target is c1 itself: {1, 2} is cached and {3, 4} is
  // requested. Current is then set to that target, although the answer has added c2 behind it.
  auto items = Await(loader.GetUptoNext(true));
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(*items, Items({1, 2, 3, 4}));
  EXPECT_EQ(loader.Current(), "c1") << "Next of the last cursor is itself";
  EXPECT_EQ(loader.CachedCursors(), Cursors({"", "c1", "c2"}));
  // The key before c1 is "", so the walk stops after the first page and leaves out 3 and 4, even
  // though they are cached.
  items = Await(loader.GetUptoPrevious(true));
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(*items, Items({1, 2}));
  EXPECT_EQ(loader.Current(), "");
}

TEST_F(RequestCursorLoaderTest, AnUnknownCursorIsLoggedAndAnsweredWithNone) {
  lv::test::LogCapture log;
  FakePager pager = ThreePages();
  Loader loader(Over(&pager));
  // The cache is empty, so zz is not a known cursor. The walk gives up before asking the pager,
  // and the true argument does not move Current.
  auto items = Await(loader.GetDataUpto("zz", true));
  EXPECT_FALSE(items.has_value()) << "none, not an empty list";
  EXPECT_TRUE(log.Contains("There's no cursor as you requested: zz"));
  EXPECT_TRUE(pager.requests.empty());
  EXPECT_EQ(loader.Current(), "");
}

TEST_F(RequestCursorLoaderTest, EmptyPagesCountAsNotLoaded) {
  FakePager pager;
  pager.pages[""] = {{}, "c1"};
  Loader loader(Over(&pager));
  EXPECT_TRUE(Await(loader.GetDataAt("")).empty());
  EXPECT_TRUE(Await(loader.GetDataAt("")).empty());
  // A placeholder and a page that came back empty look the same in the cache, so neither can serve
  // as a hit.
  EXPECT_EQ(pager.requests, Cursors({"", ""})) << "an empty page is asked for again each time";
  pager.pages[""] = {{7}, "c1"};
  EXPECT_EQ(Await(loader.GetDataAt("")), Items({7}));
  EXPECT_EQ(Await(loader.GetDataAt("")), Items({7}));
  // Two empty answers and the one with 7 make three requests; the fourth call is a cache hit.
  EXPECT_EQ(pager.requests.size(), 3u);
}

TEST_F(RequestCursorLoaderTest, AListThatEndsEarlyFinishesTheWalk) {
  FakePager pager;
  pager.pages[""] = {{1}, "c1"};
  pager.pages["c1"] = {{}, std::nullopt};  // the server's list ended sooner than the cursor said
  Loader loader(Over(&pager));
  auto items = Await(loader.GetDataAll(false));  // empty cache: the first page only
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(*items, Items({1}));
  // The first page named c1 as its following cursor, so the end of the list is not yet known.
  EXPECT_FALSE(loader.IsFinishLoadAll());
  items = Await(loader.GetDataAll(false));  // up to the placeholder c1
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(*items, Items({1}));
  // The missing following cursor sets the flag, even though the page that lacks it has no items.
  EXPECT_TRUE(loader.IsFinishLoadAll());
  EXPECT_EQ(pager.requests, Cursors({"", "c1"}));
}

TEST_F(RequestCursorLoaderTest, AFailingRequestFailsTheOperationAndKeepsTheCache) {
  FakePager pager = ThreePages();
  pager.failing.insert("c1");
  Loader loader(Over(&pager));
  (void)Await(loader.GetOnlyNext(true));
  // The task is kept rather than passed to Await, so that its faulted state can be checked before
  // GetResult throws.
  auto failed = loader.GetOnlyNext(true);
  ASSERT_TRUE(RunUntilCompleted(failed));
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW((void)failed.GetResult(), std::runtime_error);
  EXPECT_EQ(loader.CachedCursors(), Cursors({"", "c1"}));
  EXPECT_TRUE(loader.CachedPage("c1")->empty()) << "the failed cursor's entry is unchanged";
  // Current stays on the failed cursor, so repeating the same call is a retry: once the failure is
  // cleared below, it requests c1 again and returns {3, 4}.
  EXPECT_EQ(loader.Current(), "c1");

  auto upto = loader.GetDataAll(true);
  ASSERT_TRUE(RunUntilCompleted(upto));
  // The first page is cached, but a walk that fails on c1 gives no partial list: the whole
  // operation faults.
  EXPECT_TRUE(upto.IsFaulted());
  EXPECT_FALSE(loader.IsFinishLoadAll());

  pager.failing.clear();
  EXPECT_EQ(Await(loader.GetOnlyNext(true)), Items({3, 4}));
  EXPECT_EQ(loader.Current(), "c2");
}

TEST_F(RequestCursorLoaderTest, ClearReturnsToTheInitialState) {
  FakePager pager = ThreePages();
  Loader loader(Over(&pager));
  (void)Await(loader.GetDataAll(true));
  (void)Await(loader.GetDataAll(true));
  (void)Await(loader.GetDataAll(true));
  // Three calls are needed because each walk goes up to the last key known when it starts: the
  // first loads "" and finds c1, the second loads c1 and finds c2, the third loads c2 and finds no
  // following cursor.
  ASSERT_TRUE(loader.IsFinishLoadAll());
  loader.Clear();
  EXPECT_TRUE(loader.CachedCursors().empty());
  EXPECT_EQ(loader.Current(), "");
  EXPECT_EQ(loader.Next(), "");
  EXPECT_EQ(loader.Previous(), "");
  EXPECT_FALSE(loader.IsFinishLoadAll());
  pager.requests.clear();
  (void)Await(loader.GetOnlyNext(true));
  // The first page is requested again although it was loaded before, so Clear dropped the items
  // and not just the position.
  EXPECT_EQ(pager.requests, Cursors({""}));

  // On a new loader, the previous page is the first page.
  Loader fresh(Over(&pager));
  EXPECT_EQ(Await(fresh.GetOnlyPrevious(true)), Items({1, 2}));
}

TEST_F(RequestCursorLoaderTest, NeighbourCursors) {
  FakePager pager = ThreePages();
  Loader loader(Over(&pager));
  EXPECT_EQ(loader.GetNextCursor(""), "") << "empty cache";
  EXPECT_EQ(loader.GetPreviousCursor(""), "");
  (void)Await(loader.GetOnlyNext(true));
  (void)Await(loader.GetOnlyNext(true));  // keys E, c1, c2
  // An answer of "" has two meanings: the first page, as for the previous of c1, or no such key,
  // as for zz. The cursor alone does not tell them apart.
  struct Case {
    std::string cursor, next, previous;
  };
  const std::vector<Case> cases = {
      {"", "c1", ""},  // the first is its own previous
      {"c1", "c2", ""},
      {"c2", "c2", "c1"},  // the last is its own next
      {"zz", "", ""},      // not a key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    EXPECT_EQ(loader.GetNextCursor(c.cursor), c.next);
    EXPECT_EQ(loader.GetPreviousCursor(c.cursor), c.previous);
  }
}

TEST_F(RequestCursorLoaderTest, AWalkThatWouldLoopForEverStops) {
  {
    SCOPED_TRACE("the server repeats a cursor past the one asked for: the walk ends on the last cursor");
    lv::test::LogCapture log;
    FakePager pager;
    pager.pages[""] = {{1}, "c1"};
    pager.pages["c1"] = {{}, "c2"};
    Loader loader(Over(&pager));
    (void)Await(loader.GetOnlyNext(true));
    (void)Await(loader.GetOnlyNext(true));  // keys E, c1 (came back empty), c2
    pager.pages["c1"] = {{2}, "c3"};        // the list changed: c2 is skipped now
    pager.pages["c3"] = {{3}, "c3"};
    auto items = Await(loader.GetDataUpto("c2", false));
    ASSERT_TRUE(items.has_value());
    // The walk takes 1 from the cache, asks for the empty c1 again and gets 2, then follows c3 and
    // gets 3. As c3 names itself, the walk stops there and adds its items once more as the closing
    // page. The target c2 is not reached.
    EXPECT_EQ(*items, Items({1, 2, 3, 3}));
    EXPECT_TRUE(log.Contains("The cursor chain loops at: c3"));
    EXPECT_FALSE(loader.IsFinishLoadAll());
  }
  {
    SCOPED_TRACE("empty pages that point at each other: the server is not asked twice");
    lv::test::LogCapture log;
    FakePager pager;
    pager.pages["c9"] = {{9}, std::nullopt};
    pager.pages[""] = {{1}, "c1"};
    pager.pages["c1"] = {{}, "c2"};
    pager.pages["c2"] = {{}, "c1"};
    Loader loader(Over(&pager));
    // Loading c9 first makes it the first key; its missing following cursor is stored as "", which
    // lands behind it.
    EXPECT_EQ(Await(loader.GetDataAt("c9")), Items({9}));  // keys c9, E
    auto items = Await(loader.GetDataUpto("c9", false));
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(*items, Items({1}));
    // From "" the walk goes to c1, then c2, which points back to c1. Empty pages are not cache
    // hits, so without the loop check the two would be requested in turns without end. The items
    // gathered so far, {1}, are still returned.
    EXPECT_EQ(pager.requests, Cursors({"c9", "", "c1", "c2"}));
    EXPECT_TRUE(log.Contains("The cursor chain loops at: c1"));
  }
}

TEST_F(RequestCursorLoaderTest, AnAnswerAfterTheLoaderIsGoneTouchesNothing) {
  // Declared before the inner block because the request reads the pager a frame later, when the
  // loader is already destroyed.
  FakePager pager = ThreePages();
  Task<Items> pending;
  {
    Loader loader(Over(&pager));
    pending = loader.GetOnlyNext(true);
  }
  EXPECT_EQ(Await(std::move(pending)), Items({1, 2}));
}

TEST_F(RequestCursorLoaderTest, MovedFromLoaderStartsOver) {
  FakePager pager = ThreePages();
  Loader first(Over(&pager));
  (void)Await(first.GetOnlyNext(true));
  Loader second(std::move(first));
  EXPECT_EQ(second.Current(), "c1");
  EXPECT_TRUE(first.CachedCursors().empty());  // NOLINT(bugprone-use-after-move): defined state
  // It gets page one, not {3, 4}, so the position moved away with the cache. The request function
  // must stay usable in the moved-from loader for this call to work.
  EXPECT_EQ(Await(first.GetOnlyNext(true)), Items({1, 2}));
  Loader::RequestTask none;
  // An empty request function is refused at construction, not at the first load.
  EXPECT_THROW({ Loader bad(none); }, lv::ArgumentError);
}

}  // namespace
}  // namespace Lumaville
