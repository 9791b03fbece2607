#pragma once
// A drawn frame against its reference picture committed beside the tests: each channel may lie
// within the tolerance of the reference's, and at most `allowed` channels beyond it (glyphs and
// edges may move by a shade between library and driver versions; a fault moves whole shapes).
// With LV_WRITE_REFERENCE=1 the frame first becomes the reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/file_io.hpp"
#include "engine/png.hpp"
#include "engine/render/canvas_renderer.hpp"

namespace lv::test {

inline ::testing::AssertionResult MatchesReference(const engine::render::Frame& frame,
                                                   const std::filesystem::path& file, int tolerance, int allowed) {
  if (std::getenv("LV_WRITE_REFERENCE") != nullptr) engine::File::WriteAllBytes(file, frame.EncodePng());
  std::string error;
  const auto reference = engine::Png::Decode(engine::File::ReadAllBytes(file), &error);
  if (!reference) return ::testing::AssertionFailure() << file << ": " << error;
  if (reference->width != frame.width || reference->height != frame.height) {
    return ::testing::AssertionFailure() << file << " is " << reference->width << " x " << reference->height
                                         << ", the frame " << frame.width << " x " << frame.height;
  }
  int off = 0;
  for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
    if (std::abs(int{frame.rgba[i]} - int{reference->rgba[i]}) > tolerance) ++off;
  }
  if (off > allowed) {
    return ::testing::AssertionFailure() << off
                                         << " channels beyond the tolerance (set LV_WRITE_REFERENCE=1 to rewrite "
                                         << file << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace lv::test
