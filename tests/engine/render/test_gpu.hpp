#pragma once
// The view's tests that draw on the GPU share the process's headless context (EGL without a
// display, Mesa's llvmpipe on the test machines), with llvmpipe's drawing threads kept to two
// whatever the machine has: several suites run side by side.
#include <cstdlib>

#include "engine/render/gl_context.hpp"

namespace lv::test {

inline engine::render::GlContext* TestGpu() {
  static const bool set = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();
  (void)set;
  return engine::render::GlContext::SharedHeadless();
}

}  // namespace lv::test
