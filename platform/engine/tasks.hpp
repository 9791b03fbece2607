#pragma once
// Awaitable tasks of the engine in one include: Task, the awaiters, cancellation, completion
// sources, WhenAll/WhenAny, the scheduler, the main-thread dispatcher and the worker pool.
// docs/tasks.md says how to write task-returning functions here.
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tasks/thread_pool.hpp"
#include "engine/tasks/when_all.hpp"
