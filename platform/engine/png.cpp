#include "engine/png.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace lv::engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What libpng's callbacks share with the code that called it. libpng reports a fatal error by
// calling the error function, which must not return: it long-jumps back to the setjmp of the
// call below. Only this plain record and the libpng structures live across that jump; the C++
// objects of the caller are reached through pointers and never constructed inside the jump's reach.
struct Session {
  std::jmp_buf jump;
  char error[256] = {};
  char warning[256] = {};
  // Reading: the file and the read position.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  bool ranOut = false;
  // Writing: the file being made.
  Bytes* out = nullptr;
};

void CopyMessage(char (&to)[256], const char* message) {
  std::strncpy(to, message ? message : "", sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* s = static_cast<Session*>(png_get_error_ptr(png));
  CopyMessage(s->error, message);
  std::longjmp(s->jump, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  auto* s = static_cast<Session*>(png_get_error_ptr(png));
  // The first warning says most (the field of a header that is out of range, say).
  if (s->warning[0] == '\0') CopyMessage(s->warning, message);
}

void OnRead(png_structp png, png_bytep into, png_size_t length) {
  auto* s = static_cast<Session*>(png_get_io_ptr(png));
  if (length > s->size - s->pos) {
    s->ranOut = true;
    png_error(png, "the file ends inside a chunk");
  }
  std::memcpy(into, s->data + s->pos, length);
  s->pos += length;
}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<Session*>(png_get_io_ptr(png));
  s->out->insert(s->out->end(), data, data + length);
}

void OnFlush(png_structp) {}

// The reason a refusal gives: libpng's message in the engine's words where they differ, with the
// warning that preceded it when the message alone says little.
std::string Reason(const Session& s) {
  const std::string_view message = s.error;
  if (s.ranOut) return "the file ends inside a chunk";
  if (message.find("CRC error") != std::string_view::npos) {
    const std::size_t colon = message.find(':');
    return "CRC mismatch in chunk " + std::string(colon == std::string_view::npos ? "?" : message.substr(0, colon));
  }
  if (message == "Not enough image data") return "the image data is shorter than the picture";
  if (message.find("Too much image data") != std::string_view::npos ||
      message.find("Extra compressed data") != std::string_view::npos) {
    return "the image data is longer than the picture";
  }
  std::string reason(message);
  if (s.warning[0] != '\0') reason += std::string(" (") + s.warning + ")";
  return reason;
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// The C++ work of the calls below, kept out of the functions that hold a jump point (whose
// locals a jump could leave stale).
[[gnu::noinline]] std::uint8_t* SizeImage(PngImage& image, png_uint_32 width, png_uint_32 height) {
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  return image.rgba.data();
}

// A palette picture's indexes (one byte each, in the first quarter of each row's room) turned
// into RGBA in place, from the last pixel back. False for an index beyond the palette.
[[gnu::noinline]] bool ExpandPalette(PngImage& image, png_const_colorp palette, int entries, png_const_bytep alpha,
                                     int alphas) {
  const std::size_t w = static_cast<std::size_t>(image.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    std::uint8_t* row = image.rgba.data() + y * w * 4;
    for (std::size_t x = w; x-- > 0;) {
      const int index = row[x];
      if (index >= entries) return false;
      row[x * 4] = palette[index].red;
      row[x * 4 + 1] = palette[index].green;
      row[x * 4 + 2] = palette[index].blue;
      row[x * 4 + 3] = index < alphas ? alpha[index] : 255;
    }
  }
  return true;
}

// Decodes into `image`; false when libpng refused the file (the reason is in the session). The
// picture's size is checked against the limits before any pixel memory is reserved.
bool DecodeInto(Session& s, PngImage& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Set after the jump point and read after a jump, so volatile; freed on both paths.
  png_bytepp volatile rows = nullptr;
  if (setjmp(s.jump) != 0) {
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &s, OnRead);
  // Every benign error is an error here: a picture that needs forgiving is refused.
  png_set_benign_errors(png, 0);
  png_set_user_limits(png, Png::kMaxSide, Png::kMaxSide);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (static_cast<std::int64_t>(width) * height > Png::kMaxDecodedPixels) {
    png_error(png, "the picture is larger than the decoder accepts");
  }
  // Every colour type and depth becomes 8-bit RGBA: low depths expand, tRNS becomes alpha, 16-bit
  // samples keep their high byte, grey turns to RGB, opaque pictures get alpha 255. Palette
  // pictures are read as one index a byte and looked up below, so an index beyond the palette
  // is refused rather than shown as some colour.
  const bool paletted = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  if (paletted) {
    png_set_packing(png);
  } else {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * (paletted ? 1 : 4)) {
    png_error(png, "unexpected row layout");
  }
  std::uint8_t* pixels = SizeImage(image, width, height);
  rows = static_cast<png_bytepp>(png_malloc(png, sizeof(png_bytep) * height));
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, rows);
  // The rest of the file: its chunks are read and their CRCs checked too.
  png_read_end(png, nullptr);
  if (paletted) {
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    if (!ExpandPalette(image, palette, entries, alpha, alphas)) png_error(png, "a palette index beyond the palette");
  }
  png_free(png, rows);
  rows = nullptr;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool EncodeInto(Session& s, int width, int height, int channels, const std::uint8_t* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_bytepp volatile rows = nullptr;
  if (setjmp(s.jump) != 0) {
    png_free(png, rows);
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &s, OnWrite, OnFlush);
  // libpng tries each filter on every row and keeps the one whose bytes sum smallest.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  // One buffer of compressed data for a whole screenshot rather than many small chunks.
  png_set_compression_buffer_size(png, 1u << 20);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  rows = static_cast<png_bytepp>(png_malloc(png, sizeof(png_bytep) * static_cast<std::size_t>(height)));
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * stride);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_free(png, rows);
  rows = nullptr;
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::uint32_t Png::Crc32(ByteSpan data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most uInt bytes per call.
  std::size_t done = 0;
  while (done < data.size()) {
    const std::size_t n = std::min<std::size_t>(data.size() - done, 1u << 30);
    crc = crc32(crc, data.data() + done, static_cast<uInt>(n));
    done += n;
  }
  return static_cast<std::uint32_t>(crc);
}

Bytes Png::Encode(int width, int height, int channels, ByteSpan pixels) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("PNG size " + std::to_string(width) + " x " + std::to_string(height) +
                                " is outside 1.." + std::to_string(kMaxSide));
  }
  if (channels != 3 && channels != 4) {
    throw std::invalid_argument("PNG pixels need 3 or 4 channels, not " + std::to_string(channels));
  }
  const std::size_t expected =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
  if (pixels.size() != expected) {
    throw std::invalid_argument("PNG pixel buffer holds " + std::to_string(pixels.size()) + " bytes, not " +
                                std::to_string(expected));
  }
  Bytes out;
  Session session;
  session.out = &out;
  if (!EncodeInto(session, width, height, channels, pixels.data())) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + (session.error[0] ? session.error : "out of memory"));
  }
  return out;
}

std::optional<PngImage> Png::Decode(ByteSpan data, std::string* error) {
  if (data.size() < sizeof kSignature || std::memcmp(data.data(), kSignature, sizeof kSignature) != 0) {
    Fail(error, "not a PNG file (bad signature)");
    return std::nullopt;
  }
  Session session;
  session.data = data.data();
  session.size = data.size();
  PngImage image;
  if (!DecodeInto(session, image)) {
    Fail(error, session.error[0] ? Reason(session) : std::string("out of memory"));
    return std::nullopt;
  }
  return image;
}

}  // namespace lv::engine
