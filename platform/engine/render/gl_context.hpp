#pragma once
// GlContext: an OpenGL ES 3 context the view draws in. The headless one stands on EGL's
// surfaceless platform (no display: it draws into framebuffer objects only); a window gives its
// own (ViewWindow). Whoever draws makes the context current on its thread first. Main thread.
#include <memory>
#include <string>

namespace lv::engine::render {

class GlContext {
 public:
  virtual ~GlContext() = default;
  // Makes the context current on the calling thread. False when it cannot be.
  virtual bool MakeCurrent() = 0;
  // What draws: the GL renderer's name (e.g. "llvmpipe (LLVM 15.0.7, 256 bits)").
  std::string Renderer();

  // A context without a display. Null, with the reason in *reason, when EGL cannot make one.
  static std::unique_ptr<GlContext> Headless(std::string* reason);
  // The process's headless context, made at the first call and kept; null (the reason logged
  // once) when none can be made.
  static GlContext* SharedHeadless();
};

}  // namespace lv::engine::render
