// ItemFunction: the function-text grammar as a table of cases, safe value reads, and the gacha box
// ids derived from a function.
#include "data/item/item_function.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/errors.hpp"

namespace Lumaville::Function::test {
namespace {

// The text is split at each "-". The first part picks the main function, the second is taken as
// the sub function only when it names one, and the rest become the values. Names are
// case-sensitive: "interact-bed-2" gives bed and {"2"}, while "interact-Bed" keeps "Bed" as a
// value.
TEST(ItemFunction, Grammar) {
  struct Case {
    std::string text;
    MainItemFunction main;
    SubItemFunction sub;
    // nullopt and an empty list are different results: the empty text has no list at all, while
    // "interact" has one with nothing in it.
    std::optional<std::vector<std::string>> values;
  };
  using V = std::vector<std::string>;
  // An unknown main leaves all parts in the values, as "bed-3" shows. A number is accepted as the
  // main, even 42, which has no name, but not as the sub: "interact-5" keeps "5" as a value. An
  // empty part still counts, so "gasha-" yields one empty value.
  const std::vector<Case> cases = {
      {"", MainItemFunction::unknown, SubItemFunction::unknown, std::nullopt},
      {"interact", MainItemFunction::interact, SubItemFunction::unknown, V{}},
      {"gasha-box01", MainItemFunction::gasha, SubItemFunction::unknown, V{"box01"}},
      {"interact-gachapon-Gender-machine_{0}", MainItemFunction::interact, SubItemFunction::gachapon,
       V{"Gender", "machine_{0}"}},
      {"interact-5", MainItemFunction::interact, SubItemFunction::unknown, V{"5"}},
      {"interact-Bed", MainItemFunction::interact, SubItemFunction::unknown, V{"Bed"}},
      {"interact-bed-2", MainItemFunction::interact, SubItemFunction::bed, V{"2"}},
      {"5", MainItemFunction::gasha, SubItemFunction::unknown, V{}},
      {"42-x", static_cast<MainItemFunction>(42), SubItemFunction::unknown, V{"x"}},
      {"gift_box_x", MainItemFunction::gift_box, SubItemFunction::unknown, V{}},
      {"giftbox_small", MainItemFunction::box, SubItemFunction::unknown, V{}},
      {"gasha-", MainItemFunction::gasha, SubItemFunction::unknown, V{""}},
      {"bed-3", MainItemFunction::unknown, SubItemFunction::unknown, V{"bed", "3"}},
      {"Interact-bed", MainItemFunction::unknown, SubItemFunction::unknown, V{"Interact", "bed"}},
      {"-bed", MainItemFunction::unknown, SubItemFunction::unknown, V{"", "bed"}},
      {"warp--zone01", MainItemFunction::warp, SubItemFunction::unknown, V{"", "zone01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ItemFunction function(c.text);
    EXPECT_EQ(function.FunctionId, c.text);
    EXPECT_EQ(function.MainItemFunction, c.main);
    EXPECT_EQ(function.SubItemFunction, c.sub);
    EXPECT_EQ(function.Values, c.values);
  }
}

TEST(ItemFunction, ValueReadsNeverFail) {
  const ItemFunction none("");
  std::string value = "x";
  EXPECT_EQ(none.GetValue(0), "");
  EXPECT_FALSE(none.TryGetValue(0, value));
  EXPECT_EQ(value, "");

  // "musicbox" is taken as the sub function, leaving a and b at indexes 0 and 1, so 2 is the first
  // index past the end.
  const ItemFunction two("interact-musicbox-a-b");
  for (const std::int32_t index : {-1, 2, 100}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(two.GetValue(index), "");
    EXPECT_FALSE(two.TryGetValue(index, value));
  }
  EXPECT_TRUE(two.TryGetValue(1, value));
  EXPECT_EQ(value, "b");
  EXPECT_TRUE(ItemFunction::HasValue({"a", "b"}, 1));
  EXPECT_FALSE(ItemFunction::HasValue({"a", "b"}, 2));
  EXPECT_FALSE(ItemFunction::HasValue({"a"}, -1));

  // Setting the id replaces the text alone; the parts parsed by the constructor stay, so the main
  // is still gasha.
  ItemFunction changed("gasha-box01");
  changed.SetFunctionId("warp");
  EXPECT_EQ(changed.FunctionId, "warp");
  EXPECT_EQ(changed.MainItemFunction, MainItemFunction::gasha);
}

// A gasha function gives its first value as the box id. An interact-gachapon one reads value 0 as
// the type and value 1 as the box: for Gender the gender's name replaces {0}, for Default the box
// is used as written.
TEST(ItemFunctionExtension, BoxIds) {
  struct Case {
    std::string text;
    Gender gender;
    std::string boxId;
  };
  // "2" works as the number of Gender. Gender::all, the lower-case "default" and a missing value
  // give an empty id. Doubled braces are literal ones, so "m_{{{0}}}" becomes "m_{male}".
  const std::vector<Case> cases = {
      {"gasha-box01", Gender::male, "box01"},
      {"gasha", Gender::male, ""},
      {"interact-gachapon-Gender-machine_{0}", Gender::male, "machine_male"},
      {"interact-gachapon-Gender-machine_{0}", Gender::female, "machine_female"},
      {"interact-gachapon-Gender-machine_{0}", Gender::all, ""},
      {"interact-gachapon-Gender-m_{{{0}}}", Gender::male, "m_{male}"},
      {"interact-gachapon-Default-machine01", Gender::female, "machine01"},
      {"interact-gachapon-2-machine_{0}", Gender::female, "machine_female"},
      {"interact-gachapon-default-machine01", Gender::female, ""},
      {"interact-gachapon", Gender::male, ""},
      {"giftbox_small", Gender::male, ""},
      {"interact-bed-box01", Gender::male, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ItemFunctionExtension::ToBoxId(ItemFunction(c.text), c.gender), c.boxId);
  }
  ItemFunctionExtension::GachaponType type = ItemFunctionExtension::GachaponType::Default;
  EXPECT_FALSE(ItemFunctionExtension::TryGetGachaponType(ItemFunction("interact-gachapon-Nope"), type));
  EXPECT_EQ(type, ItemFunctionExtension::GachaponType::Unknown);
  // {x} is no numbered placeholder, so the template fails with an exception rather than an empty
  // id.
  EXPECT_THROW(ItemFunctionExtension::ToBoxId(ItemFunction("interact-gachapon-Gender-m_{x}"), Gender::male),
               lv::FormatError);
}

}  // namespace
}  // namespace Lumaville::Function::test
