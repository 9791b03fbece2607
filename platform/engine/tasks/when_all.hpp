#pragma once
// WhenAll and WhenAny over tasks that are already running.
// WhenAll waits for every task, even after one failed, then rethrows the first error in argument order
// (later errors go to the unobserved-error handler); values come back as a tuple (a void task gives
// std::monostate) or a vector. WhenAny completes with the first task to finish: its index and value,
// or its exception; the others keep running and their errors go to the unobserved-error handler.
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task.hpp"

namespace lv::engine {

template <class T>
struct WhenAnyResult {
  std::size_t index;
  T value;
};

namespace detail {

template <class T>
using ValueOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Waits for one task and keeps its outcome in the WhenAll frame (which outlives it).
template <class T>
requires(!std::is_void_v<T>) Task<void> Settle(Task<T> task, std::optional<T>* out, std::exception_ptr* error) {
  try {
    T value = co_await std::move(task);
    out->emplace(std::move(value));
  } catch (...) {
    *error = std::current_exception();
  }
}

inline Task<void> Settle(Task<void> task, std::optional<std::monostate>* out, std::exception_ptr* error) {
  try {
    co_await std::move(task);
    out->emplace();
  } catch (...) {
    *error = std::current_exception();
  }
}

inline void RethrowFirst(const std::exception_ptr* errors, std::size_t count) {
  std::exception_ptr first;
  for (std::size_t i = 0; i < count; ++i) {
    if (!errors[i]) continue;
    if (!first) {
      first = errors[i];
    } else {
      Scheduler::ReportUnobserved(errors[i]);
    }
  }
  if (first) std::rethrow_exception(first);
}

template <class Values, std::size_t... I, class... Ts>
std::array<Task<void>, sizeof...(Ts)> SettleAll(Values& values, std::array<std::exception_ptr, sizeof...(Ts)>& errors,
                                                std::index_sequence<I...>, Task<Ts>... tasks) {
  // A braced list evaluates in order: the tasks are settled in argument order.
  return {Settle(std::move(tasks), &std::get<I>(values), &errors[I])...};
}

template <class... Ts, std::size_t... I>
std::tuple<ValueOf<Ts>...> Unwrap(std::tuple<std::optional<ValueOf<Ts>>...>& values, std::index_sequence<I...>) {
  return std::tuple<ValueOf<Ts>...>(std::move(*std::get<I>(values))...);
}

template <class T>
Task<void> Race(Task<T> task, CompletionSource<WhenAnyResult<T>> winner, std::size_t index) {
  std::exception_ptr error;
  std::optional<T> value;
  try {
    T v = co_await std::move(task);
    value.emplace(std::move(v));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    if (!winner.TrySetException(error)) Scheduler::ReportUnobserved(error);
    co_return;
  }
  WhenAnyResult<T> result{index, std::move(*value)};
  (void)winner.TrySetResult(std::move(result));
}

inline Task<void> RaceVoid(Task<void> task, CompletionSource<std::size_t> winner, std::size_t index) {
  std::exception_ptr error;
  try {
    co_await std::move(task);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    if (!winner.TrySetException(error)) Scheduler::ReportUnobserved(error);
    co_return;
  }
  (void)winner.TrySetResult(index);
}

}  // namespace detail

template <class... Ts>
requires(sizeof...(Ts) > 0 &&
         !(std::is_void_v<Ts> && ...)) Task<std::tuple<detail::ValueOf<Ts>...>> WhenAll(Task<Ts>... tasks) {
  std::tuple<std::optional<detail::ValueOf<Ts>>...> values;
  std::array<std::exception_ptr, sizeof...(Ts)> errors;
  std::array<Task<void>, sizeof...(Ts)> settles =
      detail::SettleAll(values, errors, std::index_sequence_for<Ts...>(), std::move(tasks)...);
  for (auto& settle : settles) co_await std::move(settle);
  detail::RethrowFirst(errors.data(), errors.size());
  co_return detail::Unwrap<Ts...>(values, std::index_sequence_for<Ts...>());
}

template <class... Ts>
requires(sizeof...(Ts) > 0 && (std::is_void_v<Ts> && ...)) Task<void> WhenAll(Task<Ts>... tasks) {
  std::tuple<std::optional<detail::ValueOf<Ts>>...> values;
  std::array<std::exception_ptr, sizeof...(Ts)> errors;
  std::array<Task<void>, sizeof...(Ts)> settles =
      detail::SettleAll(values, errors, std::index_sequence_for<Ts...>(), std::move(tasks)...);
  for (auto& settle : settles) co_await std::move(settle);
  detail::RethrowFirst(errors.data(), errors.size());
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  const std::size_t count = tasks.size();
  std::vector<std::optional<T>> values(count);
  std::vector<std::exception_ptr> errors(count);
  std::vector<Task<void>> settles;
  settles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    settles.push_back(detail::Settle(std::move(tasks[i]), &values[i], &errors[i]));
  }
  for (auto& settle : settles) co_await std::move(settle);
  detail::RethrowFirst(errors.data(), count);
  std::vector<T> result;
  result.reserve(count);
  for (auto& v : values) result.push_back(std::move(*v));
  co_return std::move(result);
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  const std::size_t count = tasks.size();
  std::vector<std::optional<std::monostate>> values(count);
  std::vector<std::exception_ptr> errors(count);
  std::vector<Task<void>> settles;
  settles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    settles.push_back(detail::Settle(std::move(tasks[i]), &values[i], &errors[i]));
  }
  for (auto& settle : settles) co_await std::move(settle);
  detail::RethrowFirst(errors.data(), count);
}

// Throws std::invalid_argument (at the await) for no tasks. With several tasks already complete, the
// first in argument order wins.
template <class T>
requires(!std::is_void_v<T>) Task<WhenAnyResult<T>> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
  CompletionSource<WhenAnyResult<T>> winner;
  for (std::size_t i = 0; i < tasks.size(); ++i) detail::Race(std::move(tasks[i]), winner, i).Forget();
  WhenAnyResult<T> result = co_await winner;
  co_return std::move(result);
}

// The winner's index.
inline Task<std::size_t> WhenAny(std::vector<Task<void>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
  CompletionSource<std::size_t> winner;
  for (std::size_t i = 0; i < tasks.size(); ++i) detail::RaceVoid(std::move(tasks[i]), winner, i).Forget();
  std::size_t index = co_await winner;
  co_return index;
}

template <class T, class... Rest>
requires(std::is_same_v<T, Rest>&&...) auto WhenAny(Task<T> first, Task<Rest>... rest) {
  std::vector<Task<T>> tasks;
  tasks.reserve(1 + sizeof...(Rest));
  tasks.push_back(std::move(first));
  (tasks.push_back(std::move(rest)), ...);
  return WhenAny(std::move(tasks));
}

}  // namespace lv::engine
