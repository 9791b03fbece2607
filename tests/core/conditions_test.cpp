/*
 * Follows conditions from their text to their result. RegexSplit cuts text such as "item01>=5"
 * into the parts that ConditionData reads, and OperatorType gives each operator a number.
 * BaseCondition compares a measured input with a ConditionValue target, sets IsFulFilled and
 * returns the progress; Process does this check first and then runs the callback if the condition
 * holds. Bad numbers are reported in two ways: TryConvertOperationCondition returns false, while
 * ConditionData throws.
 */
#include "core/conditions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.hpp"
#include "core/operation_errors.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// A condition whose measured input is set by the test.
class FixedCondition : public BaseCondition {
 public:
  std::int32_t input = 0;
  int checks = 0;
  // Progress stays within 0 to 1, so -1 shows that no check has run yet.
  float progress = -1.f;
  // Declaring this overload hides the base class's Checking(input), so that one has to be called
  // by its qualified name, here and in the tests.
  void Checking() override {
    ++checks;
    progress = BaseCondition::Checking(input);
  }
};

TEST(BaseCondition, CheckingComparesAndReportsProgress) {
  struct Case {
    const char* what;
    std::uint32_t op;
    ConditionValue target;
    std::int32_t input;
    // Set ahead of the check, in most cases to the opposite of the expected result, so a check
    // that fails to write the flag is noticed. Operators 0 and 7 must leave it as it was.
    bool before;
    bool fulfilled;
    float progress;
  };
  // Progress is input / target held between 0 and 1, whatever the operator: 1 of 4 gives 0.25, 5
  // of 3 gives 1 and -2 of 4 gives 0. Target 0 avoids the division and gives 1 for an input of 0
  // or more, otherwise 0. Equality compares the kind as well as the number, so the text "4" and a
  // 64-bit 4 never equal a 32-bit 4, yet both count for progress.
  const std::vector<Case> cases = {
      {"at least 3, has 5", OperatorType::GreaterEqual, 3, 5, false, true, 1.f},
      {"at least 4, has 1", OperatorType::GreaterEqual, 4, 1, true, false, 0.25f},
      {"negative input gives no progress", OperatorType::GreaterEqual, 4, -2, false, false, 0.f},
      {"equal", OperatorType::Equal, 3, 3, false, true, 1.f},
      {"not equal to 3", OperatorType::Equal, 3, 2, true, false, 2.f / 3.f},
      {"greater, same value", OperatorType::Greater, 3, 3, true, false, 1.f},
      {"greater", OperatorType::Greater, 3, 4, false, true, 1.f},
      {"lesser", OperatorType::Lesser, 3, 2, false, true, 2.f / 3.f},
      {"lesser, same value", OperatorType::Lesser, 3, 3, true, false, 1.f},
      {"lesser-equal, same value", OperatorType::LesserEqual, 3, 3, false, true, 1.f},
      {"lesser-equal, above", OperatorType::LesserEqual, 3, 4, true, false, 1.f},
      {"not-equal, same value", OperatorType::NotEqual, 3, 3, true, false, 1.f},
      {"not-equal", OperatorType::NotEqual, 3, 4, false, true, 1.f},
      {"no operator keeps true", 0, 3, 0, true, true, 0.f},
      {"no operator keeps false", 0, 3, 9, false, false, 1.f},
      {"unknown operator keeps the flag", 7, 3, 9, true, true, 1.f},
      {"a text target counts for progress but never equals", OperatorType::Equal, "4", 4, true, false, 1.f},
      {"a text target is always not-equal", OperatorType::NotEqual, "4", 4, false, true, 1.f},
      {"a 64-bit target is another kind", OperatorType::Equal, std::int64_t{4}, 4, true, false, 1.f},
      {"no target: no progress, never equal", OperatorType::Equal, ConditionValue(), 0, true, false, 0.f},
      {"a non-number text gives no progress", OperatorType::NotEqual, "many", 2, false, true, 0.f},
      {"target 0 reached by 0 (no NaN)", OperatorType::LesserEqual, 0, 0, false, true, 1.f},
      {"target 0 and a positive count", OperatorType::Greater, 0, 3, false, true, 1.f},
      {"target 0 and a negative count", OperatorType::Equal, 0, -1, true, false, 0.f},
      {"negative target", OperatorType::Greater, -5, 5, false, true, 0.f},
  };
  for (const Case& c : cases) {
    FixedCondition condition;
    condition.operatorType = c.op;
    condition.value = c.target;
    condition.IsFulFilled = c.before;
    const float progress = condition.BaseCondition::Checking(c.input);
    EXPECT_EQ(condition.IsFulFilled, c.fulfilled) << c.what;
    EXPECT_FLOAT_EQ(progress, c.progress) << c.what;
  }
}

TEST(BaseCondition, OrderingOperatorsNeedA32BitTarget) {
  for (const std::uint32_t op : {OperatorType::Greater.type, OperatorType::GreaterEqual.type,
                                 OperatorType::Lesser.type, OperatorType::LesserEqual.type}) {
    FixedCondition condition;
    condition.operatorType = op;
    // Equal and NotEqual answer a target of another kind with a plain result, but the four
    // ordering operators throw, even though "3" and the 64-bit 3 hold a readable number.
    condition.value = "3";
    EXPECT_THROW(condition.BaseCondition::Checking(5), InvalidCastError) << op;
    condition.value = std::int64_t{3};
    EXPECT_THROW(condition.BaseCondition::Checking(5), InvalidCastError) << op;
  }
}

TEST(BaseCondition, ProcessRunsTheCallbackEveryTimeItHolds) {
  FixedCondition condition;
  condition.operatorType = OperatorType::GreaterEqual;
  condition.value = 2;
  int runs = 0;
  condition.OnFulFilled = [&runs] { ++runs; };

  condition.input = 1;
  condition.Process();
  EXPECT_EQ(runs, 0);
  condition.input = 2;
  condition.Process();
  condition.Process();
  EXPECT_EQ(runs, 2);  // not only when it becomes fulfilled
  // One check for each Process call: the input is measured again even when the condition already
  // holds.
  EXPECT_EQ(condition.checks, 3);
  EXPECT_FLOAT_EQ(condition.progress, 1.f);

  condition.OnFulFilled = nullptr;
  condition.Process();  // no callback: nothing to run
  EXPECT_TRUE(condition.IsFulFilled);
}

TEST(ConditionValue, TextAndKinds) {
  EXPECT_EQ(ConditionValue().ToString(), "");
  EXPECT_EQ(ConditionValue(true).ToString(), "True");
  EXPECT_EQ(ConditionValue(-12).ToString(), "-12");
  // The largest unsigned 64-bit number would come out wrong if the text were made by way of a
  // signed or floating-point type.
  EXPECT_EQ(ConditionValue(std::uint64_t{18446744073709551615ULL}).ToString(), "18446744073709551615");
  EXPECT_EQ(ConditionValue(2.5).ToString(), "2.5");
  EXPECT_EQ(ConditionValue("cht10001__").ToString(), "cht10001__");
  // A plain int is the 32-bit kind. The same number in another kind is a different value, and the
  // Equal operator of a condition depends on this.
  EXPECT_EQ(ConditionValue(3), ConditionValue(std::int32_t{3}));
  EXPECT_NE(ConditionValue(3), ConditionValue(std::int64_t{3}));
  EXPECT_NE(ConditionValue(3), ConditionValue("3"));
  // A short is widened to the 32-bit kind, while an unsigned int stays a kind of its own, so
  // AsInt32 gives null for it even though 7 would fit.
  ASSERT_NE(ConditionValue(short{7}).AsInt32(), nullptr);
  EXPECT_EQ(*ConditionValue(short{7}).AsInt32(), 7);
  EXPECT_EQ(ConditionValue(7u).AsInt32(), nullptr);
}

TEST(OperatorType, TextsNumbersAndParse) {
  // Numbers outside 1 to 6, such as 0, 7 and 100, are accepted by At and have an empty text.
  const std::vector<std::pair<std::uint32_t, std::string>> texts = {{0, ""},   {1, "="},  {2, ">"},  {3, "<"},
                                                                    {4, ">="}, {5, "<="}, {6, "!="}, {7, ""},
                                                                    {100, ""}};
  for (const auto& [number, text] : texts) EXPECT_EQ(OperatorType::At(number).ToString(), text) << number;

  EXPECT_EQ(OperatorType::Total, 6u);
  EXPECT_EQ(OperatorType::At(4), OperatorType::GreaterEqual);
  const std::uint32_t asNumber = OperatorType::NotEqual;
  EXPECT_EQ(asNumber, 6u);

  for (std::uint32_t number = 1; number <= OperatorType::Total; ++number) {
    OperatorType parsed;
    // Operator numbers start at 1 and the array at 0, hence the - 1: ">=" is number 4 at index 3.
    EXPECT_TRUE(OperatorType::TryParse(OperatorType::texts[number - 1], parsed));
    EXPECT_EQ(parsed.type, number);
  }
  for (const char* bad : {"=>", "", "==", " =", "=<", "<>"}) {
    // Starts at NotEqual, so the Equal found afterwards must have been written by the failed call.
    // Equal is also a valid result, so only the return value tells the two apart.
    OperatorType parsed = OperatorType::NotEqual;
    EXPECT_FALSE(OperatorType::TryParse(bad, parsed)) << bad;
    EXPECT_EQ(parsed, OperatorType::Equal) << bad;  // left at Equal
  }
}

TEST(OperatorExtension, TryGetOperatorFindsTheLongestOperatorFirst) {
  struct Case {
    const char* text;
    bool result;
    std::uint32_t op;
  };
  // The search goes by operator and not from left to right: "a>=b!=c" gives "!=" and "a=<b" gives
  // "<", although another operator stands earlier in both. Text without an operator still returns
  // true, with operator 0; only empty text returns false, so a caller has to look at the operator
  // too.
  const std::vector<Case> cases = {
      {"a<=b", true, OperatorType::LesserEqual}, {"a=!b", true, OperatorType::Equal},
      {"abc", true, 0},                          {"", false, 0},
      {"a!=b", true, OperatorType::NotEqual},    {"x>=1", true, OperatorType::GreaterEqual},
      {"a<b", true, OperatorType::Lesser},       {"a>b", true, OperatorType::Greater},
      {"a=<b", true, OperatorType::Lesser},      {"a=b>c", true, OperatorType::Greater},
      {"a>=b!=c", true, OperatorType::NotEqual},
  };
  for (const Case& c : cases) {
    OperatorType output = OperatorType::Greater;
    EXPECT_EQ(OperatorExtension::TryGetOperator(c.text, output), c.result) << c.text;
    EXPECT_EQ(output.type, c.op) << c.text;
  }
}

TEST(OperatorExtension, TryConvertOperationCondition) {
  struct Case {
    const char* text;
    bool result;
    std::string key;
    std::uint32_t op;
    std::int32_t value;
  };
  // The value is what follows the first operator, up to the next one: "a>=3>=4" gives 3. If the
  // number cannot be read, as in "npc01=x", the call fails but key and operator are already filled
  // in, so they mean nothing without the return value. A number outside 32 bits fails too and
  // leaves 0.
  const std::vector<Case> cases = {
      {"npc01>=3", true, "npc01", OperatorType::GreaterEqual, 3},
      {"npc01=3", true, "npc01", OperatorType::Equal, 3},
      {"npc01 3", false, "", 0, 0},
      {"npc01", false, "", 0, 0},
      {"npc01=x", false, "npc01", OperatorType::Equal, 0},
      {"", false, "", 0, 0},
      {">=3", false, "", OperatorType::GreaterEqual, 0},
      {"a>=3>=4", true, "a", OperatorType::GreaterEqual, 3},
      {"a>= 7", true, "a", OperatorType::GreaterEqual, 7},
      {"a>=-2", true, "a", OperatorType::GreaterEqual, -2},
      {"quest!=0", true, "quest", OperatorType::NotEqual, 0},
      {"a<=99999999999", false, "a", OperatorType::LesserEqual, 0},
  };
  for (const Case& c : cases) {
    // The starting values "stale" and 77 show that the outputs are overwritten on failure as well.
    std::string key = "stale";
    OperatorType op;
    std::int32_t value = 77;
    EXPECT_EQ(OperatorExtension::TryConvertOperationCondition(c.text, key, op, value), c.result) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(op.type, c.op) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ConditionManager, RegexSplitKeepsGroupsAndDropsEmptyParts) {
  // An operator and the digits right after it become parts of their own, so "lv=10rest" is cut
  // after 10, while the digits in "item01" follow no operator and stay. The empty piece before
  // ">=" in ">=5" is dropped.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"item01>=5", {"item01", ">=", "5"}},
      {"item01", {"item01"}},
      {"-item01", {"-item01"}},
      {"", {}},
      {"a>1b<2", {"a", ">", "1", "b", "<", "2"}},
      {"lv=10rest", {"lv", "=", "10", "rest"}},
      {">=5", {">=", "5"}},
  };
  for (const auto& [text, parts] : cases) EXPECT_EQ(ConditionManager::RegexSplit(text), parts) << text;
}

TEST(ConditionData, FromParts) {
  struct Case {
    std::vector<std::string> parts;
    std::string itemId;
    std::string operation;
    std::int32_t value;
  };
  // A leading "-" means not owning the item: the id loses all its dashes and the condition becomes
  // "<=" 0, even if an operator and a number follow. An id alone means "> 0". An operator without
  // a number gets 0, and parts after the third are ignored.
  const std::vector<Case> cases = {
      {{}, "", "", 0},
      {{"-item01"}, "item01", "<=", 0},
      {{"--it-em01", ">=", "3"}, "item01", "<=", 0},
      {{"item01"}, "item01", ">", 0},
      {{"item01", "=", "2"}, "item01", "=", 2},
      {{"item01", ">="}, "item01", ">=", 0},
      {{"item01", "<", "4", "extra"}, "item01", "<", 4},
  };
  for (const Case& c : cases) {
    const ConditionData data(c.parts);
    EXPECT_EQ(data.itemId, c.itemId);
    EXPECT_EQ(data.operation, c.operation);
    EXPECT_EQ(data.value, c.value);
  }
  // Any value that is not a 32-bit integer is a FormatError, one out of range included.
  for (const char* bad : {"x", "", "1.5", "99999999999", "-99999999999", "2147483648"}) {
    EXPECT_THROW(ConditionData({"item01", "<=", bad}), lv::FormatError) << bad;
  }
  EXPECT_EQ(ConditionData({"item01", "<=", "2147483647"}).value, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(ConditionData({"item01", "<=", "-2147483648"}).value, -2147483647 - 1);

  const ConditionData parsed(ConditionManager::RegexSplit("cht10001__>=5"));
  EXPECT_EQ(parsed.itemId, "cht10001__");
  EXPECT_EQ(parsed.operation, ">=");
  EXPECT_EQ(parsed.value, 5);
}

TEST(Condition, Texts) {
  const ConditionData empty;
  EXPECT_EQ(empty.ToString(), "itemId:  operation: value:0");
  const ConditionData a({"item01", ">=", "5"});
  const ConditionData b({"-item02"});
  EXPECT_EQ(a.ToString(), "itemId: item01 operation:>= value:5");
  EXPECT_EQ(Condition({a, b}).ToString(),
            "itemId: item01 operation:>= value:5/|itemId: item02 operation:<= value:0");
  // The "/|" stands only between entries, so a single entry prints exactly like its own data and
  // an empty condition prints nothing.
  EXPECT_EQ(Condition({a}).ToString(), a.ToString());
  EXPECT_EQ(Condition().ToString(), "");
  EXPECT_EQ(ConditionManager::Or, '/');
  EXPECT_EQ(ConditionManager::Not, "-");
}

TEST(ConditionManager, DebugConditionLogsOnlyWhenSwitchedOn) {
  lv::test::LogCapture log;
  ConditionManager::DebugCondition("quiet line");
  EXPECT_FALSE(log.Contains("quiet line"));
  ConditionManager::isLogCondition = true;
  ConditionManager::DebugCondition("loud line");
  // The switch is static, so it is turned off again at once; left on, it would make later tests
  // log too.
  ConditionManager::isLogCondition = false;
  EXPECT_TRUE(log.Contains("loud line"));
}

}  // namespace
}  // namespace Lumaville
