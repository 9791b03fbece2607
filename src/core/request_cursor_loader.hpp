#pragma once
// RequestCursorLoader<T>: pages through a server list read with opaque cursors. Each page is cached
// under its cursor, in the order the cursors were met, and the loader walks that chain forwards and
// backwards. The first page's cursor is the empty string; the page size is the request's business.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/errors.hpp"
#include "engine/debug.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// Used from the main thread; it takes no lock. Overlapping calls are not merged: two calls that both
// miss the cache for one cursor both send the request, and the later answer replaces the page. The
// loader's state is shared with its running operations, so an operation that ends after the loader
// is gone touches nothing that was freed.
template <class T>
class RequestCursorLoader {
 public:
  using Items = std::vector<T>;
  // One answer of the request: the page's items and the cursor of the following page (none at the
  // end of the list).
  using Response = std::pair<Items, std::optional<std::string>>;
  using RequestTask = std::function<lv::engine::Task<Response>(std::string cursor)>;

  // Empty cache, the three cursors empty, IsFinishLoadAll false. Throws lv::ArgumentError for an
  // empty request function.
  explicit RequestCursorLoader(RequestTask requestTask) : state_(MakeState(std::move(requestTask))) {}
  RequestCursorLoader(const RequestCursorLoader&) = delete;
  RequestCursorLoader& operator=(const RequestCursorLoader&) = delete;
  // A moved-from loader is a new loader over the same request.
  RequestCursorLoader(RequestCursorLoader&& other)
      : state_(std::exchange(other.state_, std::make_shared<State>(other.state_->requestTask))) {}
  RequestCursorLoader& operator=(RequestCursorLoader&& other) {
    if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>(other.state_->requestTask));
    return *this;
  }

  // The cursors before and after the current one, and the current one.
  const std::string& Previous() const { return state_->previous; }
  const std::string& Next() const { return state_->next; }
  const std::string& Current() const { return state_->current; }
  // Sets the current cursor, then Next to GetNextCursor(cursor) and Previous to GetPreviousCursor(cursor).
  void SetCurrent(std::string cursor) { state_->SetCurrent(std::move(cursor)); }
  // True once a walk from the first page ended on a page without a following cursor (only GetDataUpto
  // and the operations built on it set it; only Clear resets it).
  bool IsFinishLoadAll() const { return state_->isFinishLoadAll; }

  // The items of the page at cursor, from the cache or from the request.
  lv::engine::Task<Items> GetDataAt(std::string cursor) { return ItemsAt(state_, std::move(cursor)); }
  // The page at cursor and its following cursor. A non-empty cached page is returned with the cursor
  // that follows it in the cache's order, without a request. Otherwise the request is sent; its list
  // is stored under cursor (in place of a placeholder, or appended), a missing next cursor becomes the
  // empty string, and an unknown next cursor is appended as a placeholder (an empty list). A failing
  // request fails the task and leaves the cache as it was.
  lv::engine::Task<std::pair<Items, std::string>> GetPageAt(std::string cursor) {
    return PageAt(state_, std::move(cursor));
  }
  // The items of every page from the first up to and including the page at cursor, in page order.
  // None, with the error log "There's no cursor as you requested: " + cursor, when cursor is neither
  // empty nor in the cache. A walk that ends on a page without a following cursor sets
  // IsFinishLoadAll. A walk that would loop for ever stops with the error log "The cursor chain loops
  // at: " + cursor: one that reaches the last cached cursor (its own next) without meeting cursor, or
  // one that would ask the server again for a cursor it already asked for in this walk. With
  // updateCurrentCursor, SetCurrent(cursor) at the end.
  lv::engine::Task<std::optional<Items>> GetDataUpto(std::string cursor, bool updateCurrentCursor) {
    return Upto(state_, std::move(cursor), updateCurrentCursor);
  }
  // GetDataUpto up to the last cursor in the cache (the first page when the cache is empty).
  lv::engine::Task<std::optional<Items>> GetDataAll(bool updateCurrentCursor) {
    std::string last = state_->order.empty() ? std::string() : state_->order.back().first;
    return Upto(state_, std::move(last), updateCurrentCursor);
  }
  // The page at Next; with updateCurrentCursor, Current becomes the following cursor the page gave.
  lv::engine::Task<Items> GetOnlyNext(bool updateCurrentCursor) { return OnlyNext(state_, updateCurrentCursor); }
  // The page at Previous; with updateCurrentCursor, Current becomes that cursor.
  lv::engine::Task<Items> GetOnlyPrevious(bool updateCurrentCursor) {
    return OnlyPrevious(state_, updateCurrentCursor);
  }
  // GetDataUpto(Next, false); then, with updateCurrentCursor, Current becomes that cursor.
  lv::engine::Task<std::optional<Items>> GetUptoNext(bool updateCurrentCursor) {
    return UptoThenSet(state_, state_->next, updateCurrentCursor);
  }
  // GetDataUpto(Previous, false); then, with updateCurrentCursor, Current becomes that cursor.
  lv::engine::Task<std::optional<Items>> GetUptoPrevious(bool updateCurrentCursor) {
    return UptoThenSet(state_, state_->previous, updateCurrentCursor);
  }

  // The cursor after currentCursor in the cache's order: the empty string for an empty cache or an
  // unknown cursor; the last cursor is its own next.
  std::string GetNextCursor(const std::string& currentCursor) const { return state_->NextOf(currentCursor); }
  // The cursor before currentCursor: the empty string for an empty cache or an unknown cursor; the
  // first cursor is its own previous.
  std::string GetPreviousCursor(const std::string& currentCursor) const { return state_->PreviousOf(currentCursor); }

  // Empties the cache and returns the loader to its initial state.
  void Clear() {
    state_->order.clear();
    state_->index.clear();
    state_->SetCurrent(std::string());
    state_->next.clear();
    state_->previous.clear();
    state_->isFinishLoadAll = false;
  }

  // The cached cursors in page order.
  std::vector<std::string> CachedCursors() const {
    std::vector<std::string> cursors;
    cursors.reserve(state_->order.size());
    for (const auto& page : state_->order) cursors.push_back(page.first);
    return cursors;
  }
  // The cached list under cursor (empty for a placeholder), or null when cursor is not in the cache.
  // Valid until the loader changes.
  const Items* CachedPage(const std::string& cursor) const { return state_->Find(cursor); }

 private:
  struct State {
    explicit State(RequestTask request) : requestTask(std::move(request)) {}

    RequestTask requestTask;
    std::vector<std::pair<std::string, Items>> order;  // the page cache, in page order
    std::unordered_map<std::string, std::size_t> index;
    std::string previous;
    std::string next;
    std::string current;
    bool isFinishLoadAll = false;

    const Items* Find(const std::string& cursor) const {
      auto it = index.find(cursor);
      return it == index.end() ? nullptr : &order[it->second].second;
    }
    bool Contains(const std::string& cursor) const { return index.find(cursor) != index.end(); }
    // Replaces the list in place, or appends the cursor.
    void Store(const std::string& cursor, Items items) {
      auto it = index.find(cursor);
      if (it != index.end()) {
        order[it->second].second = std::move(items);
        return;
      }
      index.emplace(cursor, order.size());
      order.emplace_back(cursor, std::move(items));
    }
    std::string NextOf(const std::string& cursor) const {
      if (order.empty()) return std::string();
      if (order.back().first == cursor) return cursor;
      auto it = index.find(cursor);
      return it == index.end() ? std::string() : order[it->second + 1].first;
    }
    std::string PreviousOf(const std::string& cursor) const {
      if (order.empty()) return std::string();
      if (order.front().first == cursor) return cursor;
      auto it = index.find(cursor);
      return it == index.end() ? std::string() : order[it->second - 1].first;
    }
    void SetCurrent(std::string cursor) {
      current = std::move(cursor);
      next = NextOf(current);
      previous = PreviousOf(current);
    }
  };

  static std::shared_ptr<State> MakeState(RequestTask requestTask) {
    if (!requestTask) throw lv::ArgumentError("RequestCursorLoader: the request function is empty");
    return std::make_shared<State>(std::move(requestTask));
  }

  // A page as a walk sees it: whether it came from the cache or from a request.
  struct Loaded {
    Items items;
    std::string next;
    bool fromCache = false;
  };

  // True when Load would send the request for cursor (no cached list, or an empty one).
  static bool NeedsRequest(const State& state, const std::string& cursor) {
    const Items* cached = state.Find(cursor);
    return cached == nullptr || cached->empty();
  }

  static lv::engine::Task<Loaded> Load(std::shared_ptr<State> state, std::string cursor) {
    if (!NeedsRequest(*state, cursor)) {
      Loaded page;
      page.items = *state->Find(cursor);
      page.next = state->NextOf(cursor);
      page.fromCache = true;
      co_return std::move(page);
    }
    Response response = co_await state->requestTask(cursor);
    Loaded page;
    page.next = response.second.value_or(std::string());
    state->Store(cursor, response.first);
    if (!state->Contains(page.next)) state->Store(page.next, Items());
    page.items = std::move(response.first);
    co_return std::move(page);
  }

  static lv::engine::Task<std::pair<Items, std::string>> PageAt(std::shared_ptr<State> state, std::string cursor) {
    auto page = co_await Load(state, cursor);
    std::pair<Items, std::string> result(std::move(page.items), std::move(page.next));
    co_return std::move(result);
  }

  static lv::engine::Task<Items> ItemsAt(std::shared_ptr<State> state, std::string cursor) {
    auto page = co_await Load(state, cursor);
    co_return std::move(page.items);
  }

  static lv::engine::Task<std::optional<Items>> Upto(std::shared_ptr<State> state, std::string cursor,
                                                     bool updateCurrentCursor) {
    if (!cursor.empty() && !state->Contains(cursor)) {
      lv::engine::Debug::LogError("There's no cursor as you requested: " + cursor);
      co_return std::nullopt;
    }
    Items result;
    std::string running;
    std::unordered_set<std::string> requested;
    for (;;) {
      // A walk that would come back to the server for a cursor it has already asked for follows a
      // chain that loops through the server's answers.
      if (requested.count(running) != 0 && NeedsRequest(*state, running)) {
        lv::engine::Debug::LogError("The cursor chain loops at: " + running);
        break;
      }
      auto page = co_await Load(state, running);
      if (!page.fromCache) requested.insert(running);
      result.insert(result.end(), std::make_move_iterator(page.items.begin()),
                    std::make_move_iterator(page.items.end()));
      const bool reached = running == cursor;
      // Cached pages lead forwards in page order up to the last cursor, which is its own next.
      const bool stuck = page.fromCache && page.next == running;
      running = std::move(page.next);
      if (reached || running.empty()) break;
      if (stuck) {
        lv::engine::Debug::LogError("The cursor chain loops at: " + running);
        break;
      }
    }
    if (running.empty()) state->isFinishLoadAll = true;
    if (updateCurrentCursor) state->SetCurrent(cursor);
    co_return std::move(result);
  }

  static lv::engine::Task<std::optional<Items>> UptoThenSet(std::shared_ptr<State> state, std::string cursor,
                                                            bool updateCurrentCursor) {
    auto items = co_await Upto(state, cursor, false);
    if (updateCurrentCursor) state->SetCurrent(cursor);
    co_return std::move(items);
  }

  static lv::engine::Task<Items> OnlyNext(std::shared_ptr<State> state, bool updateCurrentCursor) {
    std::string cursor = state->next;
    auto page = co_await PageAt(state, cursor);
    if (updateCurrentCursor) state->SetCurrent(page.second);
    co_return std::move(page.first);
  }

  static lv::engine::Task<Items> OnlyPrevious(std::shared_ptr<State> state, bool updateCurrentCursor) {
    std::string cursor = state->previous;
    auto page = co_await PageAt(state, cursor);
    if (updateCurrentCursor) state->SetCurrent(cursor);
    co_return std::move(page.first);
  }

  std::shared_ptr<State> state_;
};

}  // namespace Lumaville
