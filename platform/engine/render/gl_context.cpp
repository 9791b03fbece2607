/*
 * Makes an OpenGL ES 3 context on EGL with no window or surface behind it, and tells which GL
 * renderer a context draws with. Headless goes from the platform check through display,
 * configuration and context, and gives up with a reason at the first step that fails. What it
 * returns owns the EGL display and context together and ends both when destroyed. SharedHeadless
 * makes a single attempt per process, whose result, null included, serves later calls.
 */
#include "engine/render/gl_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "engine/debug.hpp"

namespace lv::engine::render {
namespace {

class EglHeadlessContext final : public GlContext {
 public:
  EglHeadlessContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
  // EGL keeps a destroyed context alive while it is still current, so it is released before the
  // context and the display go.
  ~EglHeadlessContext() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
  }
  EglHeadlessContext(const EglHeadlessContext&) = delete;
  EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

  bool MakeCurrent() override {
    // Asking EGL first spares a switch, which can flush pending GL work, when the context is
    // already current on this thread.
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }

 private:
  EGLDisplay display_;
  EGLContext context_;
};

std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

std::string GlContext::Renderer() {
  if (!MakeCurrent()) return {};
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

std::unique_ptr<GlContext> GlContext::Headless(std::string* reason) {
  const auto fail = [reason](std::string why) {
    if (reason) *reason = std::move(why);
    return std::unique_ptr<GlContext>();
  };
  // Without a display this asks for EGL's client extensions; null means that EGL cannot list them.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
    return fail("EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
  }
  const auto getDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail(EglError("no surfaceless EGL display"));
  EGLint major = 0;
  EGLint minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) return fail(EglError("EGL does not start"));
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    eglTerminate(display);
    return fail(EglError("EGL has no OpenGL ES"));
  }
  // Left out, EGL_SURFACE_TYPE would default to configurations for windows, which a surfaceless
  // platform need not have.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs < 1) {
    eglTerminate(display);
    return fail(EglError("EGL has no OpenGL ES 3 configuration"));
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    eglTerminate(display);
    return fail(EglError("no OpenGL ES 3 context"));
  }
  // From here on the object owns both handles, so a failure below ends them through its
  // destructor.
  auto made = std::make_unique<EglHeadlessContext>(display, context);
  if (!made->MakeCurrent()) return fail(EglError("the OpenGL ES 3 context cannot be made current"));
  return made;
}

GlContext* GlContext::SharedHeadless() {
  // Kept to the process's end: the driver stays loaded as long as anything may draw.
  static GlContext* const shared = [] {
    std::string reason;
    std::unique_ptr<GlContext> made = Headless(&reason);
    if (!made) Debug::LogWarning("No OpenGL ES 3 context without a display (" + reason + ")");
    // Giving up ownership means the destructor, and with it eglTerminate, does not run for the
    // shared context.
    return made.release();
  }();
  return shared;
}

}  // namespace lv::engine::render
