#pragma once
// The content fixture (content_fixture.hpp) with the game's content statics reset around each test, the pre-load texts
// the content update shows, and helpers to bring tags' bundles into the cache beforehand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/content_fixture.hpp"

namespace lv::test {

class ContentPartsFixture : public ContentFixture {
 protected:
  // In content_parts_fixture.cpp, which alone includes the game's content parts.
  ContentPartsFixture();
  ~ContentPartsFixture() override;

  static void ResetStatics();

  // Brings every preload tag but the given ones into the cache.
  void DownloadAllBut(const std::vector<std::string>& keep);
};

}  // namespace lv::test
