/*
 * Draws batches of triangles with OpenGL ES 3 into framebuffers kept by key, and reads their
 * pixels back. BeginTarget makes the context current and picks the framebuffer that viewport,
 * clears, draws and reads work on, so it comes before them. SetCamera only stores a matrix and a
 * light; a draw turns its state into a mode number, takes that mode's program, hands it the stored
 * camera and streams its vertices through one shared buffer. Targets and uploaded textures are
 * stamped with the frame that used them, and EndFrame frees those unused for long, save the target
 * of the null key.
 */
#include "engine/render/gl_draw.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/debug.hpp"
#include "engine/render/gl_context.hpp"

namespace lv::engine::render {
namespace {

// Bytes in the order blue, green, red, alpha (EXT_texture_format_BGRA8888, EXT_read_format_bgra):
// the drawing surface's 0xAARRGGBB words.
constexpr GLenum kBgra = 0x80E1;

// Unused textures are kept this many frames.
constexpr int kKeepFrames = 3;

// A bone takes two vectors of uBones: its 2 x 2 matrix by columns, then its offset, so 240 vectors
// hold 120 bones and kMaxBones must not exceed that. Bone 2 reads uBones[4] and uBones[5]; an
// index past the count is clamped to the last bone. Bones move x and y and leave z. The light runs
// from 0.58 for a face edge-on to 1.0 for one facing it, on either side: a cosine of 0.5 gives
// 0.79. A zero normal gives 1.0.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aBone;
layout(location = 4) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec3 uLight;
uniform vec4 uBones[240];
uniform int uBoneCount;
out vec2 vUv;
out vec4 vColor;
flat out float vLight;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  if (uBoneCount > 0) {
    int b = clamp(int(aBone + 0.5), 0, uBoneCount - 1);
    vec4 m = uBones[2 * b];
    vec4 t = uBones[2 * b + 1];
    p.xy = vec2(m.x * p.x + m.z * p.y + t.x, m.y * p.x + m.w * p.y + t.y);
  }
  // A face is flat: its light is the same over it, taken here from its normal in the world.
  vec3 n = uNormal * aNormal;
  float len = length(n);
  vLight = len > 0.0 ? 0.58 + 0.42 * abs(dot(n / len, uLight)) : 1.0;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * (uModel * p);
}
)";

// Modes: 1 lit, 2 tile, 4 alpha cut, 8 vertex colours, 16 blended, 32 textured; each mode is a
// program of its own (MODE, defined before this source), so a pixel runs only what its draw needs.
constexpr const char* kFragmentShader = R"(
precision highp float;
const int uMode = MODE;
uniform sampler2D uTexture;
uniform vec4 uTint;
in vec2 vUv;
in vec4 vColor;
flat in float vLight;
out vec4 outColor;
void main() {
  vec4 c = (uMode & 8) != 0 ? uTint * vColor : uTint;
  if ((uMode & 32) != 0 && vUv.x > -1.0e5) {
    vec4 t = texture(uTexture, vUv);
    if ((uMode & 4) != 0 && t.a < 0.5) discard;
    c *= t;
  } else if ((uMode & 2) != 0) {
    ivec2 cell = ivec2(gl_FragCoord.xy) / 6;
    if (((cell.x + cell.y) & 1) != 0) c.rgb *= 0.72;
  }
  if ((uMode & 1) != 0) c.rgb *= vLight;
  if ((uMode & 16) != 0) {
    c.a = min(c.a, 1.0);
  } else {
    c.a = 1.0;
  }
  outColor = c;
}
)";

// Returns 0 with the compiler's message in log on failure, and leaves log alone on success. The
// message is cut at 1023 characters.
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

// One framebuffer with its colour texture and depth buffer. A framebuffer of 0 means nothing is
// made yet, which BeginTarget checks together with the size.
struct Target {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  int lastFrame = 0;
  // The screen's frame: drawn upside down, so that GL's bottom row is the surface's top one, and
  // in the surface's byte order where the driver can draw in it; read back as it stands.
  bool flipped = false;
};

// The projection that turns a frame upside down (y to -y), on the left of a camera's matrix.
GlMatrix FlipY(const GlMatrix& m) {
  // Row 1 gives the clip-space y, so negating it mirrors the frame and keeps x, depth and w: a
  // point at y 0.5 lands at -0.5.
  GlMatrix r = m;
  for (int column = 0; column < 4; ++column) r.at(1, column) = -m.at(1, column);
  return r;
}

// The normals' matrix of a model matrix: its 3 x 3 part's cofactors (the inverse transposed times
// the determinant: the same directions up to their sign, which the light ignores, and defined
// for a flattened object too), column by column.
std::array<float, 9> NormalMatrix(const GlMatrix& model) {
  // Flattened by a scale of (2, 1, 0), a model has the columns (2,0,0), (0,1,0) and zero. The
  // first two cofactor columns are then zero and the third is (0,0,2), so a normal along z keeps
  // its direction, where an inverse would not exist.
  const auto column = [&model](int c) { return Vector3{model.at(0, c), model.at(1, c), model.at(2, c)}; };
  const Vector3 x = column(0);
  const Vector3 y = column(1);
  const Vector3 z = column(2);
  const Vector3 a = Vector3::Cross(y, z);
  const Vector3 b = Vector3::Cross(z, x);
  const Vector3 c = Vector3::Cross(x, y);
  return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
}

// One program of the fragment shader's modes, and where its uniforms are.
struct Program {
  // An id of 0 marks a program not built yet. A uniform that the linker dropped keeps the location
  // -1, which GL's uniform calls ignore, so setting one needs no check.
  GLuint id = 0;
  GLint viewProjection = -1, model = -1, normal = -1, bones = -1, boneCount = -1, tint = -1, light = -1, sampler = -1;
};

// Six mode bits give the numbers 0 to 63; a further bit in the fragment shader would double this.
constexpr int kModes = 64;

// The upload made for one picture key. It is reused only while version, width and height all match
// the picture's.
struct CachedTexture {
  GLuint name = 0;
  long long version = 0;
  int width = 0;
  int height = 0;
  int lastFrame = 0;
};

}  // namespace

// The product applies o first and this matrix second, as in uViewProjection * uModel.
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

// Scales, then rotates, then moves. Each of the first three columns is a scaled axis after
// rotation, and the last is the position: with scale 2, no rotation and position x 5, a point at x
// 1 lands at 7.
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
  GLuint vertexShader = 0;
  std::array<Program, kModes> programs{};
  // Set once a program fails to compile or link; Use then returns null for every mode, so the
  // error is not logged again each draw.
  bool broken = false;
  // The camera's matrix and light, set on each program as it is used.
  GlMatrix cameraMatrix;
  Vector3 cameraLight{0, 0, 1};
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  // The sampling of a draw filtered from its texture's full size alone.
  GLuint fullSizeSampler = 0;
  std::map<const void*, Target> targets;
  // Points into targets, whose entries stay in place as others come and go. EndFrame clears it
  // when it erases that entry.
  Target* current = nullptr;
  std::unordered_map<const void*, CachedTexture> textures;
  int frame = 1;
  int viewport[4] = {0, 0, 0, 0};

  bool Build() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string have = extensions ? extensions : "";
    for (const char* needed : {"GL_EXT_texture_format_BGRA8888", "GL_EXT_read_format_bgra"}) {
      if (have.find(needed) == std::string::npos) {
        Debug::LogError(std::string("The GPU renderer needs ") + needed + ", which the GL driver lacks");
        return false;
      }
    }
    std::string log;
    vertexShader = Compile(GL_VERTEX_SHADER, kVertexShader, log);
    if (!vertexShader) {
      Debug::LogError("The GPU renderer's shaders do not compile: " + log);
      return false;
    }
    // Building mode 0 here finds a faulty shader or link before the first draw, and ok() reads its
    // id.
    if (Use(0) == nullptr) return false;
    // A bound sampler overrides the texture's own filters. This one's GL_LINEAR minifying filter
    // leaves the mipmaps out.
    glGenSamplers(1, &fullSizeSampler);
    glSamplerParameteri(fullSizeSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(fullSizeSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(fullSizeSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(fullSizeSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    // The vertex array records the layout and the buffer it reads, so later draws only refill that
    // buffer. The locations 0 to 4 must agree with the layout lines of kVertexShader, and a change
    // to GlVertex has to be followed here.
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
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, nx)));
    return true;
  }

  // The program of the mode, built at its first use and made current with the camera's matrix
  // and light; null when it cannot be built (logged once: nothing draws then).
  Program* Use(int mode) {
    if (broken || mode < 0 || mode >= kModes) return nullptr;
    Program& p = programs[static_cast<std::size_t>(mode)];
    if (!p.id) {
      // GLSL wants #version on the first line, so it is put in front here and MODE follows it,
      // ahead of the first use in the source.
      const std::string source = "#version 300 es\n#define MODE " + std::to_string(mode) + "\n" + kFragmentShader;
      std::string log;
      const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.c_str(), log);
      if (!fs) {
        Debug::LogError("The GPU renderer's shaders do not compile: " + log);
        broken = true;
        return nullptr;
      }
      const GLuint id = glCreateProgram();
      glAttachShader(id, vertexShader);
      glAttachShader(id, fs);
      glLinkProgram(id);
      // GL keeps the shader while it is attached to the program, so only its name is given up. The
      // vertex shader stays, since later modes link with it.
      glDeleteShader(fs);
      GLint ok = 0;
      glGetProgramiv(id, GL_LINK_STATUS, &ok);
      if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(id, sizeof text, nullptr, text);
        Debug::LogError(std::string("The GPU renderer's program does not link: ") + text);
        glDeleteProgram(id);
        broken = true;
        return nullptr;
      }
      p.id = id;
      p.viewProjection = glGetUniformLocation(id, "uViewProjection");
      p.model = glGetUniformLocation(id, "uModel");
      p.normal = glGetUniformLocation(id, "uNormal");
      p.bones = glGetUniformLocation(id, "uBones");
      p.boneCount = glGetUniformLocation(id, "uBoneCount");
      p.tint = glGetUniformLocation(id, "uTint");
      p.light = glGetUniformLocation(id, "uLight");
      p.sampler = glGetUniformLocation(id, "uTexture");
      // A program keeps its uniform values, so pointing the sampler at texture unit 0 once is
      // enough.
      glUseProgram(id);
      glUniform1i(p.sampler, 0);
    }
    glUseProgram(p.id);
    // Uniforms belong to a program, not to the context, so camera and light are sent at each use:
    // another program may have drawn since the camera changed. The flip depends on the current
    // target and is worked out here, leaving the stored matrix as the caller gave it.
    const GlMatrix seen = current && current->flipped ? FlipY(cameraMatrix) : cameraMatrix;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, seen.m.data());
    glUniform3f(p.light, cameraLight.x, cameraLight.y, cameraLight.z);
    return &p;
  }

  // Leaves the target as if newly made, its size and frame stamp included, so it can be filled
  // again.
  static void Free(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
  }

  // Makes the target's texture and buffers; a frame (flipped) in the surface's byte order where
  // the driver draws into that, else as the others.
  static void Make(Target& t, int width, int height, bool withDepth, bool flipped) {
    Free(t);
    t.width = width;
    t.height = height;
    t.flipped = flipped;
    // Targets that are not flipped go straight to RGBA; a flipped one tries BGRA first and falls
    // back to RGBA.
    if (!flipped || !MakeColor(t, true)) MakeColor(t, false);
    // MakeColor leaves the new framebuffer bound, and the depth buffer is attached to that one.
    if (withDepth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
  }

  // The target's colour texture and its framebuffer; false, nothing kept, when the driver cannot
  // draw into a texture of that byte order.
  static bool MakeColor(Target& t, bool bgra) {
    // Errors left over from earlier calls are drained, so that the check below speaks of this
    // texture and framebuffer alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    if (bgra) {
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), t.width, t.height, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    const bool drawable =
        glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (bgra && !drawable) {
      glDeleteFramebuffers(1, &t.framebuffer);
      glDeleteTextures(1, &t.color);
      t.framebuffer = 0;
      t.color = 0;
      return false;
    }
    return true;
  }

  // Takes y from the bottom of the picture. In a flipped target 100 high, a part at y 10 and 30
  // high goes to 100 - 10 - 30 = 60. The scissor gets the same rectangle because glClear ignores
  // the viewport and would otherwise wipe the whole target.
  void Viewport(int x, int y, int w, int h) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
    // Upside down, the part from the bottom is as far from the top.
    if (current && current->flipped) y = current->height - y - h;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
  }

  // Vertices are read in threes as separate triangles. With no current target, no vertices or no
  // program, nothing is drawn.
  void Submit(const GlVertex* vertices, std::size_t count, const GlDrawState& s) {
    if (!current || count == 0) return;
    // These bits must match the tests on uMode in the fragment shader. A lit, alpha-cut, textured
    // draw is 1 + 4 + 32 = 37.
    int m = 0;
    if (s.lit) m |= 1;
    if (s.tile) m |= 2;
    if (s.alphaCut) m |= 4;
    if (s.vertexColors) m |= 8;
    if (s.blend) m |= 16;
    if (s.texture) m |= 32;
    const Program* p = Use(m);
    if (!p) return;
    glBindVertexArray(vertexArray);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, s.model.m.data());
    if (s.lit) glUniformMatrix3fv(p->normal, 1, GL_FALSE, NormalMatrix(s.model).data());
    glUniform4f(p->tint, s.tint.r, s.tint.g, s.tint.b, s.tint.a);
    const int n = s.bones ? std::min(s.boneCount, kMaxBones) : 0;
    glUniform1i(p->boneCount, n);
    if (n > 0) {
      // Eight floats a bone fill its two vectors, the last two being padding: three bones make 24
      // floats, sent as 6 vectors.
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
      glUniform4fv(p->bones, n * 2, packed.data());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    // The binding outlasts the draw, so it is set each time; 0 gives the texture its own filters
    // back.
    glBindSampler(0, s.texture && s.fullSize ? fullSizeSampler : 0);
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later draw wins, so layers in one plane show in the order they are drawn.
    glDepthFunc(GL_LEQUAL);
    // Blended draws are tested against depth but do not write it, so they do not hide what is
    // drawn behind them later. Opaque things behind them have to be drawn first to show through.
    glDepthMask(s.blend ? GL_FALSE : GL_TRUE);
    if (s.blend) {
      glEnable(GL_BLEND);
      // Alpha has factors of its own so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
      // = 0.75, and an opaque target stays at 1. With the colour's factors the first would stay at
      // 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Fresh storage for each draw lets the driver keep the old data for draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GlVertex)), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  }

  // A rectangle over the whole viewport in normalised coordinates, drawn with the state given
  // (no depth test).
  void Cover(const GlDrawState& state, bool flipV) {
    // Leaves GL's blending as it stands: state.blend only picks the program, and the caller sets
    // the blend function.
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
    int m = state.texture ? 32 : 0;
    if (state.blend) m |= 16;
    const Program* p = Use(m);
    if (!p) return;
    const GlMatrix seen = current && current->flipped ? FlipY(identity) : identity;
    // Replaces the camera matrix that Use has just sent; the next Use of this program sends the
    // camera's again.
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, seen.m.data());
    // An earlier draw with the same program may have left a bone count behind, which would bend
    // the rectangle.
    glUniform1i(p->boneCount, 0);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, identity.m.data());
    glUniform4f(p->tint, state.tint.r, state.tint.g, state.tint.b, state.tint.a);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.texture);
    glBindSampler(0, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof q, q, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
};

// Keeps a pointer to the context, which must outlive this object because the destructor uses it.
// If the context cannot be made current, nothing is built and ok() stays false.
GlDraw::GlDraw(GlContext& context) : impl_(std::make_unique<Impl>()) {
  impl_->context = &context;
  if (context.MakeCurrent()) impl_->Build();
}

GlDraw::~GlDraw() {
  Impl& d = *impl_;
  // GL names mean something only in their own context; when it cannot be made current they are
  // left to it.
  if (!d.context->MakeCurrent()) return;
  for (auto& [key, t] : d.targets) Impl::Free(t);
  for (auto& [key, t] : d.textures) glDeleteTextures(1, &t.name);
  if (d.vertexBuffer) glDeleteBuffers(1, &d.vertexBuffer);
  if (d.vertexArray) glDeleteVertexArrays(1, &d.vertexArray);
  if (d.fullSizeSampler) glDeleteSamplers(1, &d.fullSizeSampler);
  for (const Program& p : d.programs) {
    if (p.id) glDeleteProgram(p.id);
  }
  if (d.vertexShader) glDeleteShader(d.vertexShader);
  glFinish();
}

bool GlDraw::ok() const { return impl_->programs[0].id != 0 && !impl_->broken; }
GlContext& GlDraw::context() const { return *impl_->context; }

void GlDraw::BeginTarget(const void* key, int width, int height) {
  Impl& d = *impl_;
  // Apart from construction and destruction, this is the one place that makes the context current;
  // the other calls rely on it.
  d.context->MakeCurrent();
  Target& t = d.targets[key];
  // A target of unchanged size keeps its buffers and what was drawn in them; another size starts
  // over with undefined pixels. The null key stands for the flipped frame.
  if (t.width != width || t.height != height || !t.framebuffer) Impl::Make(t, width, height, true, key == nullptr);
  // Stamped after Make, which resets the whole target.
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
  // Reads as many pixels as the current target has, so the caller must hold width x height of
  // them.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.current->width, d.current->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlDraw::SetViewport(int x, int y, int width, int height) { impl_->Viewport(x, y, width, height); }

void GlDraw::ClearColor(Color color) {
  Impl& d = *impl_;
  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  // An almost clear colour leaves the target as it is, and an almost opaque one replaces it by a
  // plain clear. Between them the colour is blended over what is there: red at alpha 0.5 over
  // opaque black gives half red, still opaque.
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
  d.Cover(state, false);
}

void GlDraw::ClearDepth() {
  // glClear obeys the depth mask, which a blended draw or Cover leaves off; without this line the
  // old depths would stay.
  glDepthMask(GL_TRUE);
  glClearDepthf(1);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// Makes no GL call: the values take effect at the next draw and stay over a change of target. The
// shader does not normalise the light, so a longer vector than 1 would brighten faces beyond their
// colour.
void GlDraw::SetCamera(const GlMatrix& viewProjection, Vector3 towardsLight) {
  impl_->cameraMatrix = viewProjection;
  impl_->cameraLight = towardsLight;
}

unsigned GlDraw::TextureOf(const GlPicture& p) {
  Impl& d = *impl_;
  // A picture without key, pixels or size gives 0, which Submit draws untextured.
  if (!p.key || !p.pixels || p.width < 1 || p.height < 1) return 0;
  CachedTexture& t = d.textures[p.key];
  t.lastFrame = d.frame;
  // The stamp above is renewed on a hit too, or EndFrame would free a texture still in use.
  // Changed content under the same key needs a new version to be uploaded, and goes into the same
  // GL name.
  if (t.name && t.version == p.version && t.width == p.width && t.height == p.height) return t.name;
  if (!t.name) glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels);
  // The minifying filter below reads the mipmaps, so they are made anew with each upload.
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
  impl_->Submit(vertices, count, state);
}

void GlDraw::ReadArgb(std::uint8_t* out, int stride) {
  Impl& d = *impl_;
  if (!d.current || !out) return;
  const int w = d.current->width;
  const int h = d.current->height;
  // Read as BGRA bytes, a row is the surface's 0xAARRGGBB words; GL gives its bottom row first,
  // which is the top one of a frame drawn upside down.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL counts the row length in pixels, so the stride must be a multiple of 4 and at least width *
  // 4: 416 bytes are 104 pixels.
  glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
  glReadPixels(0, 0, w, h, kBgra, GL_UNSIGNED_BYTE, out);
  // Back to tightly packed rows, which ReadColors relies on.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  if (d.current->flipped) return;
  const auto row = static_cast<std::size_t>(w) * 4;
  // Swaps the rows in pairs from the outside in, without touching the padding: of 5 rows, 0 and 4,
  // then 1 and 3, change places and row 2 stays.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(out + static_cast<std::ptrdiff_t>(top) * stride,
                     out + static_cast<std::ptrdiff_t>(top) * stride + row,
                     out + static_cast<std::ptrdiff_t>(bottom) * stride);
  }
}

void GlDraw::ReadColors(std::vector<Color32>& out) {
  Impl& d = *impl_;
  if (!d.current) return;
  out.resize(static_cast<std::size_t>(d.current->width) * static_cast<std::size_t>(d.current->height));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The first row written is GL's bottom one, so a target that is not flipped comes out bottom up.
  glReadPixels(0, 0, d.current->width, d.current->height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

void GlDraw::EndFrame() {
  Impl& d = *impl_;
  for (auto it = d.textures.begin(); it != d.textures.end();) {
    // A texture last used in frame 5 is still there after frame 8 (8 - 5 = 3) and is freed at the
    // end of frame 9.
    if (d.frame - it->second.lastFrame > kKeepFrames) {
      glDeleteTextures(1, &it->second.name);
      it = d.textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = d.targets.begin(); it != d.targets.end();) {
    // The null key's target is exempt and lives until the destructor or a change of size.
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
