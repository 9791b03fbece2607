// GUIDs: new ids as 36-character lowercase version-4 texts, and parsing back.
#include <gtest/gtest.h>

#include <string>

#include "base/guid.hpp"

namespace {

TEST(GuidTest, NewIdsAreLowercaseVersionFourTextsAndParseBack) {
  const lv::Guid id = lv::Guid::NewGuid();
  const std::string text = id.ToString();
  EXPECT_EQ(text.size(), 36u);
  EXPECT_EQ(lv::Guid::Parse(text), id);
  EXPECT_NE(lv::NewGuidText(), lv::NewGuidText());
  EXPECT_EQ(lv::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E")->ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  for (const char* bad : {"", "{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5bd9cb-469f-a165-70867728950e-",
                          "0f8fad5b-d9cb-469f-a165-70867728950g"}) {
    EXPECT_FALSE(lv::Guid::Parse(bad).has_value()) << bad;
  }
  EXPECT_TRUE(lv::Guid().IsEmpty());
}

}  // namespace
