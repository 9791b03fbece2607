// A notice banner's picture of 1024 x 512 shown again: built from its cached raw file (32-bit
// A, R, G, B pixels read straight into the texture) against decoding the PNG it was downloaded as.
// The "ratio" counter of the cached run is its time per load over the decode's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/bytes.hpp"
#include "engine/file_io.hpp"
#include "engine/png.hpp"
#include "engine/texture.hpp"
#include "mail/banner_card.hpp"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 512;

struct Files {
  std::filesystem::path folder;
  std::filesystem::path png;
  std::filesystem::path raw;
};

struct RemoveAtExit {
  std::filesystem::path folder;
  ~RemoveAtExit() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// A picture with a band, a gradient and noise, so the PNG does not shrink to nothing.
const Files& MakeFiles() {
  static const Files files = [] {
    Files made;
    made.folder = std::filesystem::temp_directory_path() / ("lv_banner_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made.folder);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
        p[0] = static_cast<std::uint8_t>(y < kHeight / 2 ? 60 : x / 4);
        p[1] = static_cast<std::uint8_t>(y / 2);
        p[2] = static_cast<std::uint8_t>(200 + (seed >> 28));
        p[3] = 255;
      }
    }
    const lv::Bytes png = lv::engine::Png::Encode(kWidth, kHeight, 4, rgba);
    made.png = made.folder / "banner.png";
    lv::engine::File::WriteAllBytes(made.png, png);
    lv::engine::Texture2D decoded(1, 1);
    decoded.LoadImage(png);
    lv::engine::Texture2D argb(kWidth, kHeight, lv::engine::TextureFormat::ARGB32, false);
    argb.SetPixels32(decoded.GetPixels32());
    made.raw = made.folder / "banner.raw";
    lv::engine::File::WriteAllBytes(made.raw, argb.GetRawTextureData());
    return made;
  }();
  // The benchmark runs each case several times: the files go when the program ends.
  static const RemoveAtExit cleanup{files.folder};
  return files;
}

double decodeSeconds = 0;

void BM_DecodeThePng(benchmark::State& state) {
  const Files& files = MakeFiles();
  double total = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const lv::Bytes bytes = lv::engine::File::ReadAllBytes(files.png);
    lv::engine::Texture2D picture(1, 1);
    benchmark::DoNotOptimize(picture.LoadImage(bytes));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  decodeSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeThePng)->Unit(benchmark::kMillisecond);

void BM_BuildFromTheCachedRawFile(benchmark::State& state) {
  const Files& files = MakeFiles();
  double total = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Lumaville::BannerCard::ReadCachedPicture(files.raw, kWidth, kHeight));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  const double cached = total / static_cast<double>(state.iterations());
  if (decodeSeconds > 0) state.counters["ratio"] = cached / decodeSeconds;
}
BENCHMARK(BM_BuildFromTheCachedRawFile)->Unit(benchmark::kMillisecond);

}  // namespace
