/*
 * Keeps pictures as Color32 vectors on the CPU, bottom row first, and moves pixels between render
 * targets, readable textures, PNG bytes and screenshots. Draws land in a RenderTexture; SetActive
 * picks the one that Texture2D::ReadPixels copies from, with the screen colour standing in when
 * none is active. The pool of temporaries, the active target and the installed frame source are
 * process-wide state. A Texture2D serves pixel calls until Apply releases its pixels; Reinitialize
 * or LoadImage makes it readable again. A screenshot asks the frame source for pixels, puts them
 * in a Texture2D, and can go on through EncodeToPNG to a file.
 */
#include "engine/texture.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/debug.hpp"
#include "engine/file_io.hpp"
#include "engine/paths.hpp"
#include "engine/png.hpp"
#include "engine/screen.hpp"
#include "engine/screen_frames.hpp"

namespace lv::engine {
namespace {

// Runs before a pixel vector is sized from the two sides. A negative side cast to std::size_t
// would otherwise become a huge count, and a zero side would leave pixels_ empty, which
// RenderTexture reads as not created.
void CheckSize(const char* what, int width, int height) {
  if (width < 1 || height < 1 || width > Png::kMaxSide || height > Png::kMaxSide) {
    throw std::invalid_argument(std::string(what) + ": a size of " + std::to_string(width) + " x " +
                                std::to_string(height) + " is outside 1.." + std::to_string(Png::kMaxSide));
  }
}

// The pool shares ownership of its temporaries, so a released one stays alive for reuse. The
// active target need not be from the pool; holding it here keeps it alive while it is active.
struct RenderTargets {
  std::vector<std::shared_ptr<RenderTexture>> pool;  // every temporary made, in use or free
  std::shared_ptr<RenderTexture> active;
};

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds it ready.
RenderTargets& Targets() {
  static RenderTargets t;
  return t;
}

// Row-major position counted from the bottom-left pixel: with width 4, (1, 2) gives 2 * 4 + 1 = 9.
// Callers check or clamp the coordinates first, since a negative one would wrap to a huge index.
std::size_t Index(int width, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

}  // namespace

// Only stores the size. The derived constructors check it in their bodies, before they allocate
// pixels.
Texture::Texture(int width, int height) : width_(width), height_(height) {}

// ---------------------------------------------------------------------------------------------
// RenderTexture

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(depth), format_(format) {
  CheckSize("RenderTexture", width, height);
  // Depths between the listed values go up, so 17 becomes 24; negative ones become 0 and those
  // above 32 become 32. The member is corrected before the warning so that the text shows both
  // numbers.
  if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
    depth_ = depth <= 0 ? 0 : depth <= 16 ? 16 : depth <= 24 ? 24 : 32;
    Debug::LogWarning("RenderTexture: a depth buffer of " + std::to_string(depth) + " bits becomes " +
                      std::to_string(depth_) + " bits.");
  }
}

// An empty vector is the mark of a target that is not created. Calling this on a created target
// therefore keeps its picture, and after Release it starts again from clear pixels.
void RenderTexture::Create() {
  if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
}

void RenderTexture::Release() {
  pixels_.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back.
  pixels_.shrink_to_fit();
}

void RenderTexture::Clear(Color color) {
  Create();
  std::fill(pixels_.begin(), pixels_.end(), Color32(color));
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
  // A target that is not created reads as clear, like a point outside it, and is not allocated by
  // the read.
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[Index(width_, x, y)];
}

void RenderTexture::SetPixels32(std::span<const Color32> colors) {
  if (colors.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    Debug::LogError("RenderTexture.SetPixels32: the number of pixels does not match the size of the target");
    return;
  }
  // Also creates a target that had no pixels yet, so no Create call is needed first.
  pixels_.assign(colors.begin(), colors.end());
}

const std::vector<Color32>& RenderTexture::pixels() {
  Create();
  return pixels_;
}

// Searches for a free temporary whose size, depth and format all match, and makes one only when
// there is none. A reused target still holds what its last user left, so a caller that needs an
// empty one has to Clear it.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
  RenderTargets& t = Targets();
  for (auto& rt : t.pool) {
    if (!rt->inUse_ && rt->width_ == width && rt->height_ == height && rt->depth_ == depth &&
        rt->format_ == format) {
      rt->inUse_ = true;
      return rt;
    }
  }
  auto rt = std::make_shared<RenderTexture>(width, height, depth, format);
  rt->temporary_ = true;
  rt->inUse_ = true;
  // The number is the target's place in the pool, so the first one made at 256 by 128 is named
  // "TempBuffer 1 256x128". The name stays the same when the target is reused.
  rt->name = "TempBuffer " + std::to_string(t.pool.size() + 1) + " " + std::to_string(width) + "x" +
             std::to_string(height);
  t.pool.push_back(rt);
  return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  // The inUse_ test also catches a second release of the same target, which could otherwise take
  // it away from whoever got it from the pool in between.
  if (!texture->temporary_ || !texture->inUse_) {
    Debug::LogError("RenderTexture.ReleaseTemporary: '" + texture->name +
                    "' is not a temporary render texture in use.");
    return;
  }
  texture->inUse_ = false;
  // A free target must not stay active, or ReadPixels would go on reading from it. After the reset
  // it reads the screen colour until SetActive is called again.
  if (Targets().active == texture) Targets().active.reset();
}

int RenderTexture::temporaryInUseCount() {
  int n = 0;
  for (auto& rt : Targets().pool) n += rt->inUse_ ? 1 : 0;
  return n;
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return Targets().active; }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
  // Allocates the pixels up front, so that an active target counts as created even if nothing has
  // been drawn into it.
  if (texture) texture->Create();
  Targets().active = std::move(texture);
}

// Targets still held elsewhere survive through their own shared_ptr, but GetTemporary no longer
// finds them and temporaryInUseCount no longer counts them.
void RenderTexture::ResetForTests() { Targets() = RenderTargets{}; }

// ---------------------------------------------------------------------------------------------
// Texture2D

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipChain_(mipChain) {
  CheckSize("Texture2D", width, height);
  // Goes through Stored, so an RGB24 picture starts with alpha 255 rather than 0.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Stored(Color32{}));
}

// Halves the longer side, rounding down, until it reaches 1, counting the full size as a level. A
// 5 x 3 picture goes 5, 2, 1 and has 3 levels; a 256 x 64 one has 9.
int Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  int side = std::max(width_, height_);
  int n = 1;
  while (side > 1) {
    side >>= 1;
    ++n;
  }
  return n;
}

// Keeps the rule that RGB24 pixels have alpha 255 in memory. Code that writes caller colours into
// pixels_ has to pass them through here, or reads would return an alpha the format does not hold.
Color32 Texture2D::Stored(Color32 c) const {
  if (format_ == TextureFormat::RGB24) c.a = 255;
  return c;
}

// Guards the pixel accessors: once the pixels are released pixels_ is empty, and indexing it would
// be out of bounds. Callers return an empty or neutral result when this is false.
bool Texture2D::CheckReadable(const char* what) const {
  if (readable_) return true;
  Debug::LogError(std::string("Texture2D.") + what + ": the texture '" + name +
                  "' is not readable (its pixels were released by Apply).");
  return false;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (!CheckReadable("GetPixel")) return Color::clear();
  // On a picture 4 wide, x = -3 reads column 0 and x = 9 reads column 3.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return Color(pixels_[Index(width_, x, y)]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (!CheckReadable("SetPixel")) return;
  // Returns before the counter moves, so an ignored write does not look like a change to whoever
  // keeps a copy.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[Index(width_, x, y)] = Stored(Color32(color));
  ++changeCount_;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  if (!CheckReadable("GetPixels32")) return {};
  return pixels_;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (!CheckReadable("SetPixels32")) return;
  if (colors.size() != pixels_.size()) {
    Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                    std::to_string(width_) + " x " + std::to_string(height_) + " texture.");
    return;
  }
  // Only RGB24 has an alpha to override; for the other formats Stored changes nothing, so the
  // block is copied as it is.
  if (format_ == TextureFormat::RGB24) {
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i]);
  } else {
    std::copy(colors.begin(), colors.end(), pixels_.begin());
  }
  ++changeCount_;
}

std::vector<Color> Texture2D::GetPixels() const {
  if (!CheckReadable("GetPixels")) return {};
  return {pixels_.begin(), pixels_.end()};
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  if (!CheckReadable("SetPixels")) return;
  if (colors.size() != pixels_.size()) {
    Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                    std::to_string(width_) + " x " + std::to_string(height_) + " texture.");
    return;
  }
  for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(Color32(colors[i]));
  ++changeCount_;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps) {
  (void)recalculateMipMaps;
  if (!CheckReadable("ReadPixels")) return;
  // Holds its own reference for the whole copy and takes the source size from the same target that
  // the pixels come from.
  const std::shared_ptr<RenderTexture> target = RenderTexture::active();
  const int srcW = target ? target->width() : Screen::width();
  const int srcH = target ? target->height() : Screen::height();
  // lround rounds halves away from zero, so 2.5 becomes 3 and -0.5 becomes -1.
  const int sx = static_cast<int>(std::lround(source.x));
  const int sy = static_cast<int>(std::lround(source.y));
  const int w = static_cast<int>(std::lround(source.width));
  const int h = static_cast<int>(std::lround(source.height));
  // A negative size never enters the loops, so it has to be noted here to be reported at all.
  bool clipped = w < 0 || h < 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int fx = sx + x, fy = sy + y, tx = destX + x, ty = destY + y;
      // Tests both ends of each pixel's copy. Reading 3 columns from x = 2 of a source 4 wide
      // gives fx = 2, 3, 4: the first two are copied if they fit here, and the last only sets
      // clipped, so one error line covers the whole call.
      if (fx < 0 || fy < 0 || fx >= srcW || fy >= srcH || tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
        clipped = true;
        continue;
      }
      const Color32 c = target ? target->GetPixel32(fx, fy) : ScreenCapture::kFrameBufferColor;
      pixels_[Index(width_, tx, ty)] = Stored(c);
    }
  }
  // Moves even when no pixel fell inside both pictures, so a holder of a copy may refresh without
  // need.
  ++changeCount_;
  if (clipped) {
    Debug::LogError("ReadPixels: reading outside the bounds of the " +
                    std::string(target ? "render target" : "screen") + " or of the texture '" + name +
                    "'; only the part inside both was copied.");
  }
}

void Texture2D::Compress(bool highQuality) {
  (void)highQuality;
  if (width_ % 4 != 0 || height_ % 4 != 0) {
    Debug::LogWarning("Texture2D.Compress: '" + name + "' is not a multiple of 4 on both sides; left uncompressed");
    return;
  }
  // Only the flag changes; pixels_ stays uncompressed and the change counter stays put.
  compressed_ = true;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  (void)updateMipmaps;
  if (!readable_) {
    Debug::LogError("Texture2D.Apply: the texture '" + name + "' is no longer readable.");
    return;
  }
  ++applyCount_;
  if (makeNoLongerReadable) {
    readable_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    // The release counts as a change too, because pixels_ no longer holds what a copy was taken
    // from.
    ++changeCount_;
  }
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  // Checked before any member is assigned, so a throw leaves the picture as it was. The mip chain
  // setting and the apply count carry over.
  CheckSize("Texture2D.Reinitialize", width, height);
  width_ = width;
  height_ = height;
  format_ = format;
  readable_ = true;
  compressed_ = false;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Stored(Color32{}));
  ++changeCount_;
}

// Writes the rows in reverse, since row height - 1 in memory is the top of the picture. ARGB32
// differs only in its raw byte order, so here it is written as RGBA like RGBA32.
Bytes Texture2D::EncodeToPNG() const {
  if (!CheckReadable("EncodeToPNG")) return {};
  const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  Bytes rows;
  rows.reserve(pixels_.size() * static_cast<std::size_t>(channels));
  for (int y = height_ - 1; y >= 0; --y) {  // the top row first
    for (int x = 0; x < width_; ++x) {
      const Color32 c = pixels_[Index(width_, x, y)];
      rows.push_back(c.r);
      rows.push_back(c.g);
      rows.push_back(c.b);
      if (channels == 4) rows.push_back(c.a);
    }
  }
  return Png::Encode(width_, height_, channels, rows);
}

bool Texture2D::LoadImage(ByteSpan data, bool markNonReadable) {
  std::string error;
  // Decodes before touching a member, which is what leaves the picture unchanged on a failure.
  std::optional<PngImage> img = Png::Decode(data, &error);
  if (!img) {
    Debug::LogError("Texture2D.LoadImage: " + error + ".");
    return false;
  }
  width_ = img->width;
  height_ = img->height;
  format_ = TextureFormat::RGBA32;
  // Has to come before Apply, which refuses a picture that is not readable; this also lets a load
  // revive one whose pixels were released.
  readable_ = true;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    // Turns the rows over: with height 4, memory row 0 comes from decoded row 3. The factor 4 is
    // the R, G, B, A bytes of a decoded pixel.
    const std::uint8_t* row = img->rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) * 4;
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      pixels_[Index(width_, x, y)] = Color32(p[0], p[1], p[2], p[3]);
    }
  }
  ++changeCount_;
  Apply(true, markNonReadable);
  return true;
}

int Texture2D::BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

Bytes Texture2D::GetRawTextureData() const {
  if (!CheckReadable("GetRawTextureData")) return {};
  const std::size_t channels = static_cast<std::size_t>(BytesPerPixel(format_));
  // Sized exactly, and each case below advances out by the format's bytes per pixel, so the last
  // write ends at the end of the buffer.
  Bytes raw(pixels_.size() * channels);
  std::uint8_t* out = raw.data();
  for (const Color32& c : pixels_) {
    switch (format_) {
      case TextureFormat::ARGB32: *out++ = c.a; *out++ = c.r; *out++ = c.g; *out++ = c.b; break;
      case TextureFormat::RGBA32: *out++ = c.r; *out++ = c.g; *out++ = c.b; *out++ = c.a; break;
      case TextureFormat::RGB24: *out++ = c.r; *out++ = c.g; *out++ = c.b; break;
    }
  }
  return raw;
}

bool Texture2D::LoadRawTextureData(ByteSpan data) {
  if (!CheckReadable("LoadRawTextureData")) return false;
  // A 1 x 1 picture made with a mip chain has a single level, so it is still accepted.
  if (mipChain_ && mipmapCount() > 1) {
    Debug::LogError("Texture2D.LoadRawTextureData: the texture '" + name + "' has a mip chain; only a texture without one is filled");
    return false;
  }
  const std::size_t channels = static_cast<std::size_t>(BytesPerPixel(format_));
  // A 4 x 2 picture needs 8 * 3 = 24 bytes as RGB24 and 32 in the other formats. The exact match
  // keeps the read pointer below inside data.
  const std::size_t expected = pixels_.size() * channels;
  if (data.size() != expected) {
    Debug::LogError("Texture2D.LoadRawTextureData: " + std::to_string(data.size()) + " bytes for a " +
                    std::to_string(width_) + "x" + std::to_string(height_) + " texture that needs " + std::to_string(expected));
    return false;
  }
  const std::uint8_t* in = data.data();
  for (Color32& c : pixels_) {
    switch (format_) {
      // Color32 takes r, g, b, a while the bytes start with alpha, so in[0] goes last.
      case TextureFormat::ARGB32: c = Color32(in[1], in[2], in[3], in[0]); break;
      case TextureFormat::RGBA32: c = Color32(in[0], in[1], in[2], in[3]); break;
      case TextureFormat::RGB24: c = Color32(in[0], in[1], in[2], 255); break;
    }
    in += channels;
  }
  ++changeCount_;
  return true;
}

// ---------------------------------------------------------------------------------------------
// ScreenCapture

namespace {
ScreenFrameSource& InstalledFrameSource() {
  static ScreenFrameSource source;
  return source;
}
}  // namespace

void SetScreenFrameSource(ScreenFrameSource source) { InstalledFrameSource() = std::move(source); }

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
  const int scale = std::max(superSize, 1);
  // Each side is held between 1 and the largest side a texture accepts, so the Texture2D
  // constructor does not throw for its size.
  const int w = std::max(1, std::min(Screen::width() * scale, Png::kMaxSide));
  const int h = std::max(1, std::min(Screen::height() * scale, Png::kMaxSide));
  auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<Color32> pixels;
  // A copy: what the source draws may install another source.
  if (const ScreenFrameSource source = InstalledFrameSource()) {
    // A source may report success and still fill the wrong number of pixels, so both are checked.
    // Clearing a refused frame leads to the fill below.
    if (!source(w, h, pixels) || pixels.size() != count) {
      Debug::LogError("ScreenCapture.CaptureScreenshotAsTexture: the view gave no frame of " + std::to_string(w) + "x" +
                      std::to_string(h) + "; the picture is black");
      pixels.clear();
    }
  }
  // Covers a missing source as well as a refused frame: count is at least 1, so an empty vector
  // never matches it.
  if (pixels.size() != count) pixels.assign(count, kFrameBufferColor);
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
  std::filesystem::path target(path);
  // The capture and the encoding are inside the try as well as the write, so a std::exception from
  // any of them becomes an error line and false.
  try {
    if (target.is_relative()) target = std::filesystem::path(PersistentDataPath()) / target;
    const Bytes png = CaptureScreenshotAsTexture(superSize)->EncodeToPNG();
    File::WriteAllBytes(target, png);
    return true;
  } catch (const std::exception& e) {
    Debug::LogError("ScreenCapture.CaptureScreenshot: could not write '" + target.string() + "': " + e.what());
    return false;
  }
}

}  // namespace lv::engine
