/*
 * Checks the process-wide state behind the static Application calls: recorded URLs, frame rate,
 * clipboard, language, memory size, version and quitting. Since that state outlives a test, the
 * fixture resets it before and after the body, and several tests call the reset themselves to see
 * what it clears. The environment is shared in the same way, so the language test changes it
 * through scoped guards that put the old values back. The two parsers are also fed fixed text,
 * which keeps those results independent of the machine.
 */
#include "engine/application.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace lv::engine {
namespace {

// Sets (or unsets, with nullopt) an environment variable for the scope of the test.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer, so it must outlive the guard; the string literals used here
  // do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A variable that was unset leaves old_ empty, which is how the destructor tells
    // unset from set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::ResetForTests(); }
  void TearDown() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, OpenUrlIsRecordedNeverLaunched) {
  EXPECT_TRUE(Application::OpenedUrls().empty());
  Application::OpenURL("https://example.com/a?x=1");
  Application::OpenURL("mailto:help@example.com");
  EXPECT_EQ(Application::OpenedUrls(),
            (std::vector<std::string>{"https://example.com/a?x=1", "mailto:help@example.com"}));
  Application::ResetForTests();
  EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(ApplicationTest, FrameRateAndClipboard) {
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  EXPECT_EQ(Application::ClipboardText(), "");
  Application::SetClipboardText("รหัสเพื่อน 1234");
  EXPECT_EQ(Application::ClipboardText(), "รหัสเพื่อน 1234");
  Application::ResetForTests();
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::ClipboardText(), "");
}

TEST_F(ApplicationTest, LanguageFromLocaleNames) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // Case, encoding and modifier do not matter, and the region decides only for Chinese, where a
  // bare "zh" means Simplified. "thai" shows that the language part must match whole, not by its
  // first two letters.
  const Case cases[] = {
      {"th_TH.UTF-8", SystemLanguage::Thai},
      {"th", SystemLanguage::Thai},
      {"en_US.UTF-8", SystemLanguage::English},
      {"EN_gb", SystemLanguage::English},
      {"en-US", SystemLanguage::English},
      {"fr_FR@euro", SystemLanguage::French},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
      {"thai", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(ApplicationTest, SystemLanguageFromEnvironmentAndOverride) {
  {
    // All three variables are pinned so that the host's own locale cannot decide the result.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", std::nullopt);
    ScopedEnv lang("LANG", "th_TH.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Thai);
    {
      // Guards nest: at the end of this block LC_ALL goes back to unset, the state the outer guard
      // made, and LANG decides again.
      ScopedEnv allEn("LC_ALL", "en_US.UTF-8");  // LC_ALL wins over LANG
      EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::English);
    }
    {
      ScopedEnv emptyAll("LC_ALL", "");  // an empty variable counts as unset
      EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Thai);
    }
    Application::SetSystemLanguageOverride(SystemLanguage::English);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::English);
    Application::SetSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Thai);
  }
  // The guards above have restored the host's values by now, so the variables are cleared again.
  ScopedEnv all("LC_ALL", std::nullopt);
  ScopedEnv messages("LC_MESSAGES", std::nullopt);
  ScopedEnv lang("LANG", std::nullopt);
  EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Unknown);
}

TEST_F(ApplicationTest, MemInfoParsing) {
  const char* meminfo =
      "MemFree:         1234 kB\n"
      "MemTotal:       16314852 kB\n"
      "Buffers:          100 kB\n";
  // kB are divided by 1024 and rounded down: 16314852 / 1024 = 15932.47, giving 15932. The line is
  // found although it is not the first.
  EXPECT_EQ(Application::ParseMemInfoTotalMb(meminfo), 15932);
  // Less than one MB is a valid 0, distinct from the nullopt of text that cannot be read.
  EXPECT_EQ(Application::ParseMemInfoTotalMb("MemTotal: 1023 kB\n"), 0);
  EXPECT_EQ(Application::ParseMemInfoTotalMb("MemFree: 1 kB\n"), std::nullopt);
  EXPECT_EQ(Application::ParseMemInfoTotalMb("MemTotal: lots kB\n"), std::nullopt);
  EXPECT_EQ(Application::ParseMemInfoTotalMb("MemTotal: 2048\n"), std::nullopt);  // no unit
  EXPECT_EQ(Application::ParseMemInfoTotalMb("MemTotal: -5 kB\n"), std::nullopt);
  EXPECT_EQ(Application::ParseMemInfoTotalMb(""), std::nullopt);
}

TEST_F(ApplicationTest, SystemMemorySize) {
  const int real = Application::SystemMemorySize();
  EXPECT_GT(real, 0);  // this machine has a /proc/meminfo
  // One more than the real size cannot equal it by chance, so the override must be what is
  // returned.
  Application::SetSystemMemorySizeOverride(real + 1);
  EXPECT_EQ(Application::SystemMemorySize(), real + 1);
  Application::ResetForTests();
  EXPECT_EQ(Application::SystemMemorySize(), real);
}

TEST_F(ApplicationTest, VersionIsSetByTheProgramAndKeptByReset) {
  Application::SetVersion("1.2.3");
  EXPECT_EQ(Application::Version(), "1.2.3");
  Application::ResetForTests();
  EXPECT_EQ(Application::Version(), "1.2.3");
}

TEST_F(ApplicationTest, LifecycleResetStillClearsQuitState) {
  int quits = 0;
  auto c = Application::Quitting().Add([&] { ++quits; });
  Application::Quit(3);
  // The second request changes nothing: the handler is not called again and the exit code stays 3.
  Application::Quit(4);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Application::ExitCode(), 3);
  Application::ResetForTests();
  EXPECT_FALSE(Application::IsQuitRequested());
  // The handler refers to the local counter, so it is detached before the counter goes out of
  // scope.
  c.Disconnect();
}

}  // namespace
}  // namespace lv::engine
