// A banner's link: only web addresses ("http://", "https://") reach the browser; other texts that
// begin with "http" are not followed, and a link without a navigator to open its node goes nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.hpp"
#include "mail/notice_banner_module.hpp"
#include "support/engine_fixture.hpp"

namespace Lumaville {
namespace {

using NoticeBannerLinkTest = lv::test::EngineFixture;

TEST_F(NoticeBannerLinkTest, OnlyWebAddressesOpenTheBrowser) {
  struct Case {
    std::string link;
    bool opened;
  };
  const Case cases[] = {
      {"https://lumaville.example/news", true},
      {"http://lumaville.example/news", true},
      {"httpx://lumaville.example", false},
      {"http:lumaville.example", false},
      {"https:/lumaville.example", false},
      {"", false},
      {"StickerBook", false},  // a node, with no navigator here
      {"Shop/shop_general_00001", false},
      {"file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    const std::size_t before = lv::engine::Application::OpenedUrls().size();
    NoticeBannerModule::GotoContent(c.link);
    const std::vector<std::string> opened = lv::engine::Application::OpenedUrls();
    ASSERT_EQ(opened.size(), before + (c.opened ? 1 : 0)) << c.link;
    if (c.opened) {
      EXPECT_EQ(opened.back(), c.link);
    }
  }
}

}  // namespace
}  // namespace Lumaville
