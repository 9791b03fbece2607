// The Lumaville client. Starts the engine, runs the frame loop and exits.
#include <cstdio>
#include <cstring>

#include "engine/debug.hpp"
#include "engine/player_loop.hpp"
#include "engine/tasks/scheduler.hpp"

#ifndef LV_VERSION
#define LV_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Lumaville %s\n", LV_VERSION);
      return 0;
    }
  }
  lv::engine::PlayerLoop loop;
  // Created right after the loop and destroyed before it, after everything else: it owns the frames
  // of detached tasks and the worker pool.
  lv::engine::Scheduler scheduler(loop);
  loop.Tick();
  std::printf("Lumaville %s\n", LV_VERSION);
  return 0;
}
