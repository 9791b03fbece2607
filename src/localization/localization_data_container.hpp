#pragma once
// LocalizationDataContainer: the text tables of the language the lookups read, built from the 50
// table files of that language, and the expansion of the inline tokens their texts may carry.
// LocalizationTokenRegistry: the fixed set of functions a token may name.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "core/singleton.hpp"
#include "engine/system_language.hpp"
#include "localization/localization_type.hpp"

namespace Lumaville {

struct LocalizationKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// One text table: key (case-sensitive) to content.
using LocalizationTable = std::unordered_map<std::string, std::string, LocalizationKeyHash, std::equal_to<>>;

// One entry of a table file: {"key": text, "content": text}.
struct RawLocalizationData {
  std::string key;
  std::string content;
};

// The functions a token "{Owner.Function:arg1,arg2}" may call, by owner and function name. It holds
// the localization lookups under the owner "LocalizationSystem"; the owner of another function
// registers it under its own name. No other code can be reached from a text.
class LocalizationTokenRegistry {
 public:
  // Gives the function's text, or nothing when it has no result (the token then fails).
  using Function = std::function<std::optional<std::string>(const std::vector<std::string>& arguments)>;
  struct Entry {
    std::size_t argumentCount = 0;
    Function function;
  };

  // Adds or replaces the function owner.name, which takes exactly `argumentCount` texts.
  static void Register(std::string owner, std::string name, std::size_t argumentCount, Function function);
  // Removes owner.name; false when it was not registered.
  static bool Unregister(std::string_view owner, std::string_view name);
  static std::optional<Entry> Find(std::string_view owner, std::string_view name);

  // Back to the built-in lookups only (tests).
  static void ResetForTests();
};

class LocalizationDataContainer : public Singleton<LocalizationDataContainer> {
 public:
  // The pattern that finds tokens: a '{' directly followed by an ASCII letter, up to the last '}'
  // of the same line.
  static constexpr std::string_view InnerLocalizationPattern = "{([a-zA-Z].*)}";
  // A text without this character has no token.
  static constexpr char InnerLocalizationContainCharacter = '{';
  static constexpr char ClassMethodSeparator = '.';
  static constexpr char ParametersPartSplitter = ':';
  static constexpr char ParameterArraySplitter = ',';
  static constexpr std::string_view TrimBrackets = "{}";
  // How deep tokens may nest (a text whose token leads to a text with a token ...); deeper texts
  // are left as written, with an error line, so that a text leading back to itself ends.
  static constexpr int MaxTokenDepth = 8;

  // Made at the first lookup of the run; subscribes to the language-change event, whose handler
  // reloads the tables for the event's language. The tables themselves are read at the first
  // lookup that needs them.
  LocalizationDataContainer();
  ~LocalizationDataContainer();

  // Replaces every table by those of the language, read file by file in the order of
  // kLocalizationTableFiles. A missing file leaves its kind without a table (one warning names the
  // missing files); a file that cannot be read or parsed does too, with an error line of its own.
  // Lookups read the tables of the stored language (of the event's language while a change event
  // is raised) and load them again when the tables held are of another language, or when the
  // sources changed; so a load of another language lasts until the next such lookup.
  void LoadLocalizedText(lv::engine::SystemLanguage language);

  // The text of the key in the table of the kind, with its tokens expanded. An empty key gives "";
  // a missing table or key gives "[" + key + "]", or the bare key when !isShowInvalidKey.
  std::string GetLocalizedTextByTypeAndKey(LocalizationType kind, std::string_view key, bool isShowInvalidKey = true);
  // The stored text, unexpanded. `text` starts empty. No table: false, no log line. The table
  // lacks the key: false and the error line "Localization Key Not Found " + key.
  bool TryGetLocalizedTextByTypeAndKey(LocalizationType kind, std::string_view key, std::string& text);
  // The stored texts (unexpanded) of the keys found, in key order, each text once; ["-"] when none
  // is found; an empty list when the kind has no table.
  std::vector<std::string> GetLocalizedTextListByTypeAndKey(LocalizationType kind,
                                                            const std::vector<std::string>& keys);
  // What GetLocalizedTextKept keeps of one lookup: the tables it read, the key and the text.
  struct KeptText {
    std::weak_ptr<const void> tables;
    LocalizationType kind{};
    std::string key;
    std::string text;
  };
  // GetLocalizedTextByTypeAndKey(kind, key) for a caller that shows one text again and again (a
  // label redrawn each frame): while the tables lookups read are those `kept` was filled from, the
  // text kept there. A text with tokens, or a missing key, is looked up each time.
  const std::string& GetLocalizedTextKept(LocalizationType kind, std::string_view key, KeptText& kept);
  // The text with its inline tokens replaced by the results of the functions they name (see
  // LocalizationTokenRegistry). A token that names no registered function, passes a wrong number
  // of arguments, still holds a brace after its outer braces are trimmed, or whose function fails
  // stops the expansion with an error line: it and every later token stay as written.
  std::string ProcessInnerLocalization(std::string_view text);

  // Whether the kind has a table in the tables lookups read now.
  bool HasTable(LocalizationType kind);
  // The language of the tables held (nothing before the first load).
  std::optional<lv::engine::SystemLanguage> LoadedLanguage() const;

  // A table from the text of a table file: a JSON array of {"key", "content"} objects. Entries
  // without a key or with an empty key, and null entries, are skipped; the first entry of a key
  // wins; an entry without content is stored with "". Entries of the wrong shape are skipped with
  // one warning. Text that is not JSON, or not an array, gives nothing with an error line naming
  // `address`.
  static std::optional<LocalizationTable> ParseTable(std::string_view text, std::string_view address);

 private:
  using TableSet = std::array<std::shared_ptr<const LocalizationTable>, kLocalizationTypeCount>;

  std::shared_ptr<const TableSet> Tables();
  const LocalizationTable* TableOf(const TableSet& tables, LocalizationType kind) const;
  void LoadLocked(lv::engine::SystemLanguage language, std::uint64_t generation);
  std::string ExpandTokens(std::string_view text);
  // Logs a key without a text the first time it is asked for (it is shown as the key).
  void LogMissingKeyOnce(LocalizationType kind, std::string_view key);
  // ParseTable through a document: the reading of a table that is not well formed.
  static std::optional<LocalizationTable> ParseTableDocument(std::string_view text, std::string_view address);

  mutable std::recursive_mutex mutex_;
  // The keys without a text already logged, by table.
  std::set<std::pair<LocalizationType, std::string>, std::less<>> loggedMissing_;
  std::shared_ptr<const TableSet> tables_;
  std::optional<lv::engine::SystemLanguage> loadedLanguage_;
  std::uint64_t loadedGeneration_ = 0;
  bool loading_ = false;
  lv::ScopedConnection languageChange_;
};

}  // namespace Lumaville
