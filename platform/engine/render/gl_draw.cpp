#include "engine/render/gl_draw.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/debug.hpp"
#include "engine/render/gl_context.hpp"

namespace lv::engine::render {
namespace {

// Unused textures are kept this many frames.
constexpr int kKeepFrames = 3;

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aBone;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uBones[240];
uniform int uBoneCount;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  if (uBoneCount > 0) {
    int b = clamp(int(aBone + 0.5), 0, uBoneCount - 1);
    vec4 m = uBones[2 * b];
    vec4 t = uBones[2 * b + 1];
    p.xy = vec2(m.x * p.x + m.z * p.y + t.x, m.y * p.x + m.w * p.y + t.y);
  }
  vec4 w = uModel * p;
  vWorld = w.xyz;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * w;
}
)";

// Modes: 1 lit, 2 tile, 4 alpha cut, 8 texture of 0xAARRGGBB words, 16 blended, 32 textured.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform int uMode;
uniform vec3 uLight;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 outColor;
void main() {
  vec4 c = uTint * vColor;
  if ((uMode & 32) != 0) {
    vec4 t = texture(uTexture, vUv);
    if ((uMode & 8) != 0) t = t.bgra;
    if ((uMode & 4) != 0 && t.a < 0.5) discard;
    c *= t;
  } else if ((uMode & 2) != 0) {
    ivec2 cell = ivec2(gl_FragCoord.xy) / 6;
    if (((cell.x + cell.y) & 1) != 0) c.rgb *= 0.72;
  }
  if ((uMode & 1) != 0) {
    vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
    float len = length(n);
    if (len > 0.0) c.rgb *= 0.58 + 0.42 * abs(dot(n / len, uLight));
  }
  if ((uMode & 16) != 0) {
    if (c.a <= 0.002) discard;
    c.a = min(c.a, 1.0);
  } else {
    c.a = 1.0;
  }
  outColor = c;
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log = text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

struct Target {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  int lastFrame = 0;
};

struct CachedTexture {
  GLuint name = 0;
  long long version = 0;
  int width = 0;
  int height = 0;
  int lastFrame = 0;
};

}  // namespace

GlMatrix GlMatrix::operator*(const GlMatrix& o) const {
  GlMatrix r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
      r.at(row, column) = sum;
    }
  }
  return r;
}

GlMatrix GlMatrix::Place(Vector3 position, const Quaternion& rotation, Vector3 scale) {
  GlMatrix r;
  const Vector3 x = rotation * Vector3{scale.x, 0, 0};
  const Vector3 y = rotation * Vector3{0, scale.y, 0};
  const Vector3 z = rotation * Vector3{0, 0, scale.z};
  r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
  return r;
}

struct GlDraw::Impl {
  GlContext* context = nullptr;
  GLuint program = 0;
  GLint viewProjection = -1, model = -1, bones = -1, boneCount = -1, tint = -1, mode = -1, light = -1, sampler = -1;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  std::map<const void*, Target> targets;
  Target* current = nullptr;
  // The frame read back top row first in the drawing surface's word order.
  Target readback;
  GLuint overlayTexture = 0;
  int overlayWidth = 0;
  int overlayHeight = 0;
  std::unordered_map<const void*, CachedTexture> textures;
  int frame = 1;
  int viewport[4] = {0, 0, 0, 0};

  bool Build() {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, log);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, log) : 0;
    if (!vs || !fs) {
      if (vs) glDeleteShader(vs);
      Debug::LogError("The GPU renderer's shaders do not compile: " + log);
      return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char text[1024] = {};
      glGetProgramInfoLog(program, sizeof text, nullptr, text);
      Debug::LogError(std::string("The GPU renderer's program does not link: ") + text);
      glDeleteProgram(program);
      program = 0;
      return false;
    }
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    model = glGetUniformLocation(program, "uModel");
    bones = glGetUniformLocation(program, "uBones");
    boneCount = glGetUniformLocation(program, "uBoneCount");
    tint = glGetUniformLocation(program, "uTint");
    mode = glGetUniformLocation(program, "uMode");
    light = glGetUniformLocation(program, "uLight");
    sampler = glGetUniformLocation(program, "uTexture");
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, bone)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glUseProgram(program);
    glUniform1i(sampler, 0);
    glGenTextures(1, &overlayTexture);
    return true;
  }

  static void Free(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
  }

  static void Make(Target& t, int width, int height, bool withDepth) {
    Free(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
  }

  void Viewport(int x, int y, int w, int h) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
  }

  void Submit(const GlVertex* vertices, std::size_t count, const std::uint32_t* indices, std::size_t indexCount,
              const GlDrawState& s) {
    if (!program || !current || count == 0) return;
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glUniformMatrix4fv(model, 1, GL_FALSE, s.model.m.data());
    glUniform4f(tint, s.tint.r, s.tint.g, s.tint.b, s.tint.a);
    int m = 0;
    if (s.lit) m |= 1;
    if (s.tile) m |= 2;
    if (s.alphaCut) m |= 4;
    if (s.blend) m |= 16;
    if (s.texture) m |= 32;
    glUniform1i(mode, m);
    const int n = s.bones ? std::min(s.boneCount, kMaxBones) : 0;
    glUniform1i(boneCount, n);
    if (n > 0) {
      std::vector<float> packed(static_cast<std::size_t>(n) * 8);
      for (int i = 0; i < n; ++i) {
        const GlBone& b = s.bones[i];
        float* p = packed.data() + static_cast<std::ptrdiff_t>(i) * 8;
        p[0] = b.a;
        p[1] = b.b;
        p[2] = b.c;
        p[3] = b.d;
        p[4] = b.tx;
        p[5] = b.ty;
        p[6] = 0;
        p[7] = 0;
      }
      glUniform4fv(bones, n * 2, packed.data());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(s.blend ? GL_FALSE : GL_TRUE);
    if (s.blend) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GlVertex)), vertices, GL_STREAM_DRAW);
    if (indices) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
                   GL_STREAM_DRAW);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    } else {
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    }
  }

  // A rectangle over the whole viewport in normalised coordinates, drawn with the state given
  // (no depth test).
  void Cover(const GlDrawState& state, bool flipV, bool swizzle) {
    GlVertex q[6];
    const float v0 = flipV ? 1.0f : 0.0f;
    const float v1 = flipV ? 0.0f : 1.0f;
    const GlVertex a{-1, -1, 0, 0, v0};
    const GlVertex b{1, -1, 0, 1, v0};
    const GlVertex c{1, 1, 0, 1, v1};
    const GlVertex d{-1, 1, 0, 0, v1};
    q[0] = a;
    q[1] = b;
    q[2] = c;
    q[3] = a;
    q[4] = c;
    q[5] = d;
    const GlMatrix identity;
    glUseProgram(program);
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, identity.m.data());
    glUniform3f(light, 0, 0, 1);
    int m = state.texture ? 32 : 0;
    if (swizzle) m |= 8;
    if (state.blend) m |= 16;
    glUniform1i(mode, m);
    glUniform1i(boneCount, 0);
    glUniformMatrix4fv(model, 1, GL_FALSE, identity.m.data());
    glUniform4f(tint, state.tint.r, state.tint.g, state.tint.b, state.tint.a);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.texture);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof q, q, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
};

GlDraw::GlDraw(GlContext& context) : impl_(std::make_unique<Impl>()) {
  impl_->context = &context;
  if (context.MakeCurrent()) impl_->Build();
}

GlDraw::~GlDraw() {
  Impl& d = *impl_;
  if (!d.context->MakeCurrent()) return;
  for (auto& [key, t] : d.targets) Impl::Free(t);
  Impl::Free(d.readback);
  for (auto& [key, t] : d.textures) glDeleteTextures(1, &t.name);
  if (d.overlayTexture) glDeleteTextures(1, &d.overlayTexture);
  if (d.vertexBuffer) glDeleteBuffers(1, &d.vertexBuffer);
  if (d.indexBuffer) glDeleteBuffers(1, &d.indexBuffer);
  if (d.vertexArray) glDeleteVertexArrays(1, &d.vertexArray);
  if (d.program) glDeleteProgram(d.program);
  glFinish();
}

bool GlDraw::ok() const { return impl_->program != 0; }
GlContext& GlDraw::context() const { return *impl_->context; }

void GlDraw::BeginTarget(const void* key, int width, int height) {
  Impl& d = *impl_;
  d.context->MakeCurrent();
  Target& t = d.targets[key];
  if (t.width != width || t.height != height || !t.framebuffer) Impl::Make(t, width, height, true);
  t.lastFrame = d.frame;
  d.current = &t;
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glEnable(GL_SCISSOR_TEST);
  d.Viewport(0, 0, width, height);
}

void GlDraw::LoadTarget(const Color32* pixels) {
  Impl& d = *impl_;
  if (!d.current || !pixels) return;
  glBindTexture(GL_TEXTURE_2D, d.current->color);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.current->width, d.current->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlDraw::SetViewport(int x, int y, int width, int height) { impl_->Viewport(x, y, width, height); }

void GlDraw::ClearColor(Color color) {
  Impl& d = *impl_;
  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  if (alpha <= 0.002f) return;
  if (alpha >= 0.998f) {
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  GlDrawState state;
  state.tint = Color(color.r, color.g, color.b, alpha);
  state.blend = true;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  d.Cover(state, false, false);
}

void GlDraw::ClearDepth() {
  glDepthMask(GL_TRUE);
  glClearDepthf(1);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void GlDraw::SetCamera(const GlMatrix& viewProjection, Vector3 towardsLight) {
  Impl& d = *impl_;
  if (!d.program) return;
  glUseProgram(d.program);
  glUniformMatrix4fv(d.viewProjection, 1, GL_FALSE, viewProjection.m.data());
  glUniform3f(d.light, towardsLight.x, towardsLight.y, towardsLight.z);
}

unsigned GlDraw::TextureOf(const GlPicture& p) {
  Impl& d = *impl_;
  if (!p.key || !p.pixels || p.width < 1 || p.height < 1) return 0;
  CachedTexture& t = d.textures[p.key];
  t.lastFrame = d.frame;
  if (t.name && t.version == p.version && t.width == p.width && t.height == p.height) return t.name;
  if (!t.name) glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  t.version = p.version;
  t.width = p.width;
  t.height = p.height;
  return t.name;
}

void GlDraw::Draw(const GlVertex* vertices, std::size_t count, const GlDrawState& state) {
  impl_->Submit(vertices, count, nullptr, 0, state);
}

void GlDraw::DrawIndexed(const GlVertex* vertices, std::size_t count, const std::uint32_t* indices,
                         std::size_t indexCount, const GlDrawState& state) {
  if (indexCount == 0) return;
  impl_->Submit(vertices, count, indices, indexCount, state);
}

void GlDraw::Overlay(const std::uint8_t* pixels, int stride) {
  Impl& d = *impl_;
  if (!d.current || !pixels || !d.program) return;
  const int w = d.current->width;
  const int h = d.current->height;
  glBindTexture(GL_TEXTURE_2D, d.overlayTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
  if (d.overlayWidth != w || d.overlayHeight != h) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    d.overlayWidth = w;
    d.overlayHeight = h;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  d.Viewport(0, 0, w, h);
  // Premultiplied: the layer's colour as it is, over what lies beneath by its coverage.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  GlDrawState state;
  state.texture = d.overlayTexture;
  state.blend = true;  // keeps the layer's coverage
  d.Cover(state, true, true);
}

void GlDraw::ReadArgb(std::uint8_t* out, int stride) {
  Impl& d = *impl_;
  if (!d.current || !out) return;
  Target& source = *d.current;
  const int w = source.width;
  const int h = source.height;
  if (d.readback.width != w || d.readback.height != h || !d.readback.framebuffer) Impl::Make(d.readback, w, h, false);
  // The frame turned upside down with its red and blue swapped: read as RGBA bytes, its rows are
  // the surface's 0xAARRGGBB words, top row first.
  glBindFramebuffer(GL_FRAMEBUFFER, d.readback.framebuffer);
  d.Viewport(0, 0, w, h);
  glDisable(GL_BLEND);
  GlDrawState state;
  state.texture = source.color;
  state.blend = true;  // keeps the frame's own alpha
  d.Cover(state, true, true);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer);
}

void GlDraw::ReadColors(std::vector<Color32>& out) {
  Impl& d = *impl_;
  if (!d.current) return;
  out.resize(static_cast<std::size_t>(d.current->width) * static_cast<std::size_t>(d.current->height));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, d.current->width, d.current->height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

unsigned GlDraw::TargetTexture() const { return impl_->current ? impl_->current->color : 0; }
unsigned GlDraw::TargetFramebuffer() const { return impl_->current ? impl_->current->framebuffer : 0; }
int GlDraw::TargetWidth() const { return impl_->current ? impl_->current->width : 0; }
int GlDraw::TargetHeight() const { return impl_->current ? impl_->current->height : 0; }

void GlDraw::EndFrame() {
  Impl& d = *impl_;
  for (auto it = d.textures.begin(); it != d.textures.end();) {
    if (d.frame - it->second.lastFrame > kKeepFrames) {
      glDeleteTextures(1, &it->second.name);
      it = d.textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = d.targets.begin(); it != d.targets.end();) {
    if (it->first != nullptr && d.frame - it->second.lastFrame > kKeepFrames) {
      if (d.current == &it->second) d.current = nullptr;
      Impl::Free(it->second);
      it = d.targets.erase(it);
    } else {
      ++it;
    }
  }
  ++d.frame;
}

}  // namespace lv::engine::render
