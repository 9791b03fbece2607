#include "engine/render/view_window.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"

namespace lv::engine::render {

namespace {

// The window's own OpenGL ES 3 context.
class WindowGlContext final : public GlContext {
 public:
  WindowGlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  ~WindowGlContext() override { SDL_GL_DeleteContext(context_); }
  WindowGlContext(const WindowGlContext&) = delete;
  WindowGlContext& operator=(const WindowGlContext&) = delete;
  bool MakeCurrent() override {
    if (SDL_GL_GetCurrentContext() == context_) return true;
    return SDL_GL_MakeCurrent(window_, context_) == 0;
  }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace

struct ViewWindow::Impl {
  SDL_Window* window = nullptr;
  // The window's GL context when it has one (frames drawn there are shown from the GPU), else the
  // software renderer that copies the frame's pixels.
  std::unique_ptr<WindowGlContext> gl;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  // The logical size the pointer is mapped in (the frame's).
  int width = 0;
  int height = 0;
  bool pressed = false;

  ~Impl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (gl && gl->MakeCurrent()) {
      if (frameTexture) glDeleteTextures(1, &frameTexture);
      if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
    }
    gl.reset();
    if (window) SDL_DestroyWindow(window);
    // The view is the process's only user of SDL: everything it started goes with the window.
    SDL_Quit();
  }

  // The finished frame in the window's context: uploaded (its 0xAARRGGBB words are BGRA bytes),
  // then scaled into the window, turned upright (its top row came first).
  GLuint frameTexture = 0;
  GLuint frameBuffer = 0;
  int frameWidth = 0;
  int frameHeight = 0;

  void PresentThroughGl(const CanvasRenderer& renderer) {
    const std::uint8_t* data = renderer.SurfaceData();
    if (!data || !gl->MakeCurrent()) return;
    constexpr GLenum kBgra = 0x80E1;  // EXT_texture_format_BGRA8888
    width = renderer.width();
    height = renderer.height();
    if (!frameTexture) {
      glGenTextures(1, &frameTexture);
      glGenFramebuffers(1, &frameBuffer);
    }
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, renderer.SurfaceStride() / 4);
    if (frameWidth != width || frameHeight != height) {
      glTexImage2D(GL_TEXTURE_2D, 0, kBgra, width, height, 0, kBgra, GL_UNSIGNED_BYTE, data);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      frameWidth = width;
      frameHeight = height;
      glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture, 0);
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, kBgra, GL_UNSIGNED_BYTE, data);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const SDL_Rect r = FrameRect(dw, dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, height, width, 0, r.x, r.y, r.x + r.w, r.y + r.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
  }

  // Where the frame shows in the window's drawable pixels: as large as fits at its shape, centred.
  SDL_Rect FrameRect(int windowWidth, int windowHeight) const {
    const double scale = std::min(static_cast<double>(windowWidth) / std::max(1, width),
                                  static_cast<double>(windowHeight) / std::max(1, height));
    const int w = static_cast<int>(std::lround(width * scale));
    const int h = static_cast<int>(std::lround(height * scale));
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
  }

  // A window point (logical pixels, y downwards) as a screen point of the engine (y upwards). The
  // software renderer maps the pointer into the frame itself; through GL it is mapped here.
  Vector2 ScreenPoint(float x, float y) const {
    if (gl) {
      int ww = 0;
      int wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      const SDL_Rect r = FrameRect(ww, wh);
      if (r.w > 0 && r.h > 0) {
        x = (x - static_cast<float>(r.x)) * static_cast<float>(width) / static_cast<float>(r.w);
        y = (y - static_cast<float>(r.y)) * static_cast<float>(height) / static_cast<float>(r.h);
      }
    }
    return {x, static_cast<float>(height) - y};
  }
};

namespace {

// The selected input field, if the selected object is one.
ui::InputField* SelectedField() {
  ui::EventSystem* events = ui::EventSystem::current();
  GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  return selected ? selected->GetComponent<ui::InputField>() : nullptr;
}

void TypeIntoField(std::string_view text) {
  if (ui::InputField* field = SelectedField()) field->Type(text);
}

}  // namespace

ViewWindow::ViewWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ViewWindow::~ViewWindow() = default;

WindowBounds ViewWindow::Fit(int frameWidth, int frameHeight, WindowBounds usable, WindowTile tile) {
  const int count = std::max(1, tile.count);
  const int index = std::clamp(tile.index, 0, count - 1);
  int columns = 1;
  while (columns * columns < count) ++columns;
  const int rows = (count + columns - 1) / columns;
  const int cellWidth = std::max(1, usable.width / columns);
  const int cellHeight = std::max(1, usable.height / rows);
  const double scale = std::min({1.0, static_cast<double>(cellWidth) / std::max(1, frameWidth),
                                 static_cast<double>(cellHeight) / std::max(1, frameHeight)});
  WindowBounds bounds;
  bounds.width = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
  bounds.height = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
  bounds.x = usable.x + (index % columns) * cellWidth + (cellWidth - bounds.width) / 2;
  bounds.y = usable.y + (index / columns) * cellHeight + (cellHeight - bounds.height) / 2;
  return bounds;
}

WindowBounds ViewWindow::Bounds() const {
  WindowBounds bounds;
  SDL_GetWindowPosition(impl_->window, &bounds.x, &bounds.y);
  SDL_GetWindowSize(impl_->window, &bounds.width, &bounds.height);
  return bounds;
}

std::unique_ptr<ViewWindow> ViewWindow::Open(const std::string& title, int width, int height, std::string* reason,
                                             WindowTile tile) {
  const auto fail = [reason](std::string why) {
    if (reason) *reason = std::move(why);
    return std::unique_ptr<ViewWindow>();
  };
  if (width < 1 || height < 1) return fail("the window needs a size");
  // Without a display there is nothing to open; SDL would otherwise try every driver it knows.
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) return fail("no display (DISPLAY is not set)");
  // The window's GL context comes through EGL (as the headless one does); where it has none, the
  // frame drawn already is only copied, with no graphics driver loaded for that. The desktop's
  // screen saver is left alone.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("the video system does not start: ") + SDL_GetError());
  auto impl = std::make_unique<Impl>();
  impl->width = width;
  impl->height = height;
  // The frame keeps its size; the window shows it scaled to the part of the display it is given.
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const WindowBounds place = Fit(width, height, {usable.x, usable.y, usable.w, usable.h}, tile);
  // An OpenGL ES 3 context of the window's own (through EGL), in which the frame is drawn; else a
  // window whose software renderer copies the frame's pixels.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  impl->window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
  if (impl->window) {
    if (SDL_GLContext context = SDL_GL_CreateContext(impl->window)) {
      impl->gl = std::make_unique<WindowGlContext>(impl->window, context);
      SDL_GL_SetSwapInterval(0);
    } else {
      Debug::LogWarning(std::string("The window has no OpenGL ES 3 context (") + SDL_GetError() +
                        "): it shows its frames through SDL's software renderer");
      SDL_DestroyWindow(impl->window);
      impl->window = nullptr;
    }
  }
  if (!impl->gl) {
    impl->window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) return fail(std::string("no window: ") + SDL_GetError());
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail(std::string("no renderer for the window: ") + SDL_GetError());
    SDL_RenderSetLogicalSize(impl->renderer, width, height);
  }
  SDL_StartTextInput();
  return std::unique_ptr<ViewWindow>(new ViewWindow(std::move(impl)));
}

GlContext* ViewWindow::Gpu() const { return impl_->gl.get(); }

void ViewWindow::Present(const CanvasRenderer& renderer) {
  Impl& w = *impl_;
  if (w.gl) {
    w.PresentThroughGl(renderer);
    return;
  }
  const std::uint8_t* data = renderer.SurfaceData();
  if (!data) return;
  if (!w.texture || w.textureWidth != renderer.width() || w.textureHeight != renderer.height()) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    // The drawing surface's pixels are 0xAARRGGBB words: SDL's ARGB8888.
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, renderer.width(),
                                  renderer.height());
    if (!w.texture) {
      Debug::LogError(std::string("The window cannot show frames: ") + SDL_GetError());
      return;
    }
    w.textureWidth = renderer.width();
    w.textureHeight = renderer.height();
    w.width = renderer.width();
    w.height = renderer.height();
    SDL_RenderSetLogicalSize(w.renderer, w.width, w.height);
  }
  SDL_UpdateTexture(w.texture, nullptr, data, renderer.SurfaceStride());
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  SDL_RenderPresent(w.renderer);
}

bool ViewWindow::PumpEvents() {
  Impl& w = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          closed_ = true;
          Application::Quit();
        }
        break;
      // The left button is the primary finger: the widgets and the world (Input) see it alike.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          w.pressed = true;
          InputDriver::Press(w.ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        InputDriver::Move(w.ScreenPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && w.pressed) {
          w.pressed = false;
          InputDriver::Release(w.ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEWHEEL:
        Input::FeedScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y) *
                                                              (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f)});
        break;
      case SDL_TEXTINPUT:
        TypeIntoField(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) TypeIntoField("\b");
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) TypeIntoField("\n");
        break;
      default:
        break;
    }
  }
  return !closed_;
}

}  // namespace lv::engine::render

// The window system's header defines macros (None, Status, ...) that clash with the engine's
// names, so it comes after every engine header.
#include <SDL_syswm.h>

namespace lv::engine::render {

unsigned long ViewWindow::NativeHandle() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(impl_->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace lv::engine::render
