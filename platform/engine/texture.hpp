#pragma once
// Pictures in memory: Texture2D (a readable picture the game fills, reads back and encodes as PNG)
// and RenderTexture (a target that cameras render into; temporary ones come from a pool). The
// headless engine draws nothing, so a render target holds the colour its camera cleared it to and
// the screen's frame buffer is blank (opaque black); the pixel paths around them (read pixels,
// apply, encode, decode) are real.
//
// Pixels are stored row by row from the bottom row up, as the engine's texture coordinates run;
// PNG files hold the top row first, and EncodeToPNG/LoadImage turn the rows over.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "engine/math.hpp"

namespace lv::engine {

enum class TextureFormat { RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7 };

// What both kinds of texture share: a size and a name.
class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;

 protected:
  Texture(int width, int height);
  int width_;
  int height_;
};

class RenderTexture final : public Texture {
 public:
  // depth: bits of the depth buffer (0, 16, 24 or 32; other values are raised to the next of these
  // with a warning). Throws std::invalid_argument for a size outside 1..16384.
  RenderTexture(int width, int height, int depth = 0,
                RenderTextureFormat format = RenderTextureFormat::Default);

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }

  // The pixels exist from Create (or the first use) until Release; a new target is clear (0, 0, 0, 0).
  bool IsCreated() const { return !pixels_.empty(); }
  // A temporary handed back to the pool (ReleaseTemporary): whoever still holds it draws nothing
  // into it.
  bool released() const { return temporary_ && !inUse_; }
  void Create();
  void Release();

  // Fills the target with a colour (what a camera clearing to a solid colour leaves).
  void Clear(Color color);
  Color32 GetPixel32(int x, int y) const;  // (0, 0, 0, 0) outside the target
  // What a draw into the target leaves: exactly width x height colours (else an error line).
  void SetPixels32(std::span<const Color32> colors);
  const std::vector<Color32>& pixels();

  // A target of that description from the pool of temporaries (a released one is reused), and
  // its return to the pool. Releasing a target that is not a temporary in use logs an error.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::Default);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Temporaries handed out and not yet released.
  static int temporaryInUseCount();

  // The target that Texture2D::ReadPixels reads from; null means the screen's frame buffer.
  static std::shared_ptr<RenderTexture> active();
  static void SetActive(std::shared_ptr<RenderTexture> texture);

  // Forgets the pool and the active target (tests).
  static void ResetForTests();

 private:
  int depth_;
  RenderTextureFormat format_;
  std::vector<Color32> pixels_;
  bool temporary_ = false;
  bool inUse_ = false;
};

class Texture2D final : public Texture {
 public:
  // A picture of clear pixels (0, 0, 0, 0); an RGB24 one reads opaque black. Throws
  // std::invalid_argument for a size outside 1..16384.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  TextureFormat format() const { return format_; }
  // 1 without a mip chain; otherwise 1 + floor(log2(largest side)).
  int mipmapCount() const;
  // False after Apply(..., makeNoLongerReadable = true): pixel reads and writes then log an error.
  bool isReadable() const { return readable_; }
  // Times Apply uploaded the pixels.
  int applyCount() const { return applyCount_; }
  // Counts the changes of the pixels (every write, a new size or format, a load, their release):
  // whoever keeps a copy of them (a renderer's texture) knows it is still theirs while this stays.
  long long changeCount() const { return changeCount_; }

  // Coordinates outside the picture are clamped to its edge on reads and ignored on writes. An
  // RGB24 picture keeps no alpha: it reads 1.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  std::vector<Color32> GetPixels32() const;
  // Needs exactly width x height colours (else an error line and no change).
  void SetPixels32(std::span<const Color32> colors);
  std::vector<Color> GetPixels() const;
  void SetPixels(std::span<const Color> colors);

  // Copies the rectangle of the active render target (or of the screen's frame buffer when none is
  // active) into this picture with its lower-left corner at (destX, destY). Whole pixels: the
  // rectangle's position and size are rounded. Parts outside the source or this picture are left
  // out with an error line ("ReadPixels: reading outside the bounds").
  void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);
  // Uploads the pixels (counted; nothing is drawn headless).
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // Compression to a block format: only a picture whose sides are both multiples of 4 can be
  // compressed (else a warning and no change). The pixels stay readable as they are.
  void Compress(bool highQuality);
  bool isCompressed() const { return compressed_; }
  // New size and format; the pixels are cleared.
  void Reinitialize(int width, int height, TextureFormat format);

  // The picture as a PNG file: RGBA for RGBA32 and ARGB32, RGB for RGB24. Empty with an error
  // line when the picture is not readable.
  Bytes EncodeToPNG() const;
  // Replaces size and pixels with a decoded PNG (the format becomes RGBA32) and applies it. False,
  // with an error line naming the reason, when the bytes are not a PNG this engine reads; the
  // picture is unchanged then.
  bool LoadImage(ByteSpan data, bool markNonReadable = false);

  // The pixels as they are stored, row by row from the bottom row up, in the format's byte order:
  // R, G, B, A for RGBA32; A, R, G, B for ARGB32; R, G, B for RGB24. Empty with an error line when
  // the picture is not readable.
  Bytes GetRawTextureData() const;
  // Fills the pixels from bytes laid out as GetRawTextureData gives them. Refuses (false, an error
  // line, the picture unchanged) bytes that are not exactly width x height x the format's bytes per
  // pixel, and a picture with a mip chain, whose data would hold its smaller levels too.
  bool LoadRawTextureData(ByteSpan data);
  // Bytes per pixel of the format: 4 for RGBA32 and ARGB32, 3 for RGB24.
  static int BytesPerPixel(TextureFormat format);

 private:
  bool CheckReadable(const char* what) const;
  Color32 Stored(Color32 c) const;

  TextureFormat format_;
  bool mipChain_;
  bool readable_ = true;
  int applyCount_ = 0;
  long long changeCount_ = 0;
  bool compressed_ = false;
  std::vector<Color32> pixels_;
};

// The headless screen's frame buffer: Screen::width() x Screen::height() pixels of opaque black.
class ScreenCapture {
 public:
  ScreenCapture() = delete;
  // A new RGBA32 picture of the frame buffer, superSize times the screen's size (1 when smaller).
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
  // Writes the frame buffer as a PNG file; a relative path is taken inside PersistentDataPath().
  // False with an error line when the file cannot be written.
  static bool CaptureScreenshot(const std::string& path, int superSize = 1);
  // The colour of every pixel of the frame buffer.
  static constexpr Color32 kFrameBufferColor{0, 0, 0, 255};
};

}  // namespace lv::engine
