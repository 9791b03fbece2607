/*
 * Loads the localization tables of a language, looks texts up by kind and key, and expands the
 * tokens inside them. Lookups go through Tables(), which reloads when the language or the table
 * generation has changed and returns a shared set that stays alive while the caller uses it. A
 * found text passes through ProcessInnerLocalization, which limits nesting and lets ExpandTokens
 * call functions from a process-wide token registry. Table files are parsed quickly at first and,
 * if that fails, again through a document that can name the fault. The container's mutex guards
 * its loaded state and the registry has its own.
 */
#include "localization/localization_data_container.hpp"

#include <boost/json/value.hpp>
#include <exception>
#include <map>
#include <utility>

#include "base/json/describe.hpp"
#include "base/json/direct_read.hpp"
#include "base/json/document.hpp"
#include "base/json/error.hpp"
#include "base/regex.hpp"
#include "base/text.hpp"
#include "engine/debug.hpp"
#include "localization/localization_internal.hpp"

namespace Lumaville {
namespace {

using lv::engine::Debug;

// ---- Token registry ----

struct Registry {
  // Guards both fields below. It is not recursive, so no function may call another locking
  // registry function while holding it.
  std::mutex mutex;
  // Keyed by owner and function name, so two owners may each have a function of the same name.
  std::map<std::pair<std::string, std::string>, LocalizationTokenRegistry::Entry, std::less<>> entries;
  bool builtInsRegistered = false;
};

// A function-local static is built on first use, so registering works even during the start-up of
// other static objects.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void EnsureBuiltIns() {
  Registry& r = TheRegistry();
  {
    std::lock_guard lock(r.mutex);
    if (r.builtInsRegistered) return;
    r.builtInsRegistered = true;
  }
  // This runs after the lock is released, because Register takes the same mutex and would block on
  // itself. The flag is already set, so a nested call to EnsureBuiltIns returns at once.
  localization_detail::RegisterBuiltInTokens();
}

// ---- Token expansion ----

const lv::Regex& TokenPattern() {
  // The pattern is compiled once and shared by later searches, since compiling it for each text
  // would be wasted work.
  static const lv::Regex pattern(LocalizationDataContainer::InnerLocalizationPattern);
  return pattern;
}

// Counts the expansions now nested on this thread. A token function may itself ask for a localized
// text, which comes back through ProcessInnerLocalization.
thread_local int tokenDepth = 0;

// Ties the count to a scope, so that it also drops when an exception leaves the expansion. Copying
// is deleted because a copy would decrease the count without having raised it.
struct DepthScope {
  DepthScope() { ++tokenDepth; }
  ~DepthScope() { --tokenDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// Strips brackets from both ends only; a token of nothing but brackets gives "". For "{Name.Get}"
// first is 1 and last is 8, so the 8 characters "Name.Get" remain. Brackets in the middle survive,
// and ExpandTokens checks for them.
std::string TrimBraces(std::string_view token) {
  const std::string_view brackets = LocalizationDataContainer::TrimBrackets;
  const std::size_t first = token.find_first_not_of(brackets);
  if (first == std::string_view::npos) return {};
  const std::size_t last = token.find_last_not_of(brackets);
  return std::string(token.substr(first, last - first + 1));
}

void LogTokenFailure(std::string_view token, std::string_view reason) {
  Debug::LogError("Localization token " + std::string(token) + " failed: " + std::string(reason) +
                  "; it and the later tokens of the text stay as written");
}

// ---- Table files ----

// One entry of a table file as the direct read fills it: a null entry, key or content stays "".
struct TableEntry {
  std::string key;
  std::string content;
};
LV_JSON_STRUCT(TableEntry, (), (key, content))

std::string JsonKind(const boost::json::value& v) {
  // The phrases carry their article so that they fit into the log sentences, as in "is an object,
  // not an array".
  switch (v.kind()) {
    case boost::json::kind::null:
      return "null";
    case boost::json::kind::bool_:
      return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
      return "a number";
    case boost::json::kind::string:
      return "a text";
    case boost::json::kind::array:
      return "an array";
    case boost::json::kind::object:
      return "an object";
  }
  return "a value";
}

}  // namespace

// ---- LocalizationTokenRegistry ----

void LocalizationTokenRegistry::Register(std::string owner, std::string name, std::size_t argumentCount,
                                         Function function) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Registering a pair that already exists replaces its entry.
  r.entries[{std::move(owner), std::move(name)}] = Entry{argumentCount, std::move(function)};
}

bool LocalizationTokenRegistry::Unregister(std::string_view owner, std::string_view name) {
  // The built-ins are put in first, so that one of them can be removed and is not added again by a
  // later lookup.
  EnsureBuiltIns();
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.entries.find(std::pair<std::string, std::string>(owner, name));
  if (it == r.entries.end()) return false;
  r.entries.erase(it);
  return true;
}

std::optional<LocalizationTokenRegistry::Entry> LocalizationTokenRegistry::Find(std::string_view owner,
                                                                                std::string_view name) {
  EnsureBuiltIns();
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.entries.find(std::pair<std::string, std::string>(owner, name));
  if (it == r.entries.end()) return std::nullopt;
  // Returns a copy of the entry. The caller can then run the function without the registry lock,
  // so the function may use the registry itself, and removing the entry meanwhile does not harm
  // the running call.
  return it->second;
}

void LocalizationTokenRegistry::ResetForTests() {
  Registry& r = TheRegistry();
  {
    std::lock_guard lock(r.mutex);
    r.entries.clear();
    r.builtInsRegistered = false;
  }
  // Called outside the block above because it takes the same lock. With the flag cleared, it
  // registers the built-ins anew.
  EnsureBuiltIns();
}

// ---- LocalizationDataContainer ----

LocalizationDataContainer::LocalizationDataContainer() {
  // The callback holds this, so the subscription is kept in a member and its lifetime follows the
  // container's.
  languageChange_ = localization_detail::SubscribeContainer(
      [this](lv::engine::SystemLanguage language) { LoadLocalizedText(language); });
}

LocalizationDataContainer::~LocalizationDataContainer() = default;

void LocalizationDataContainer::LoadLocalizedText(lv::engine::SystemLanguage language) {
  std::lock_guard lock(mutex_);
  // The mutex is held for the whole load, so another thread waits at the lock above. The flag is
  // seen set only when the loading thread itself comes back here, for instance from the asset
  // source.
  if (loading_) {
    Debug::LogError("Localization tables of " + LanguageName(language) +
                    " were asked for while tables are being loaded; the request is ignored");
    return;
  }
  LoadLocked(language, localization_detail::TableGeneration());
}

// The caller must hold mutex_. The generation is read by the caller before the configuration is
// fetched here: if it goes from 7 to 8 during the load, 7 is stored and the next Tables() call
// loads again.
void LocalizationDataContainer::LoadLocked(lv::engine::SystemLanguage language, std::uint64_t generation) {
  loading_ = true;
  // Clears the flag on each way out, exceptions included; if it stayed set, later loads would be
  // refused.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};

  const localization_detail::TableConfiguration config = localization_detail::CurrentTableConfiguration();
  // The new set is filled aside and published only at the end, so a load that throws leaves the
  // previous tables in use.
  auto tables = std::make_shared<TableSet>();
  std::vector<std::string> missing;
  for (const LocalizationTableFile& file : kLocalizationTableFiles) {
    const auto index = static_cast<std::size_t>(file.kind);
    if ((*tables)[index]) continue;  // a kind keeps the first table it was given
    // A table held in memory takes precedence over the file, which is then not read at all.
    if (config.overrides) {
      const auto held = config.overrides->find({language, file.kind});
      if (held != config.overrides->end()) {
        (*tables)[index] = held->second;
        continue;
      }
    }
    const std::string path = LocalizationTablePath(file, language);
    std::optional<std::string> text;
    try {
      if (config.assets) text = config.assets->LoadText(path);
    } catch (const std::exception& e) {
      Debug::LogError("Localization table " + path + " could not be read: " + e.what() + "; it is left out");
      continue;
    }
    if (!text) {
      // The slot stays empty, so a later file of the same kind in the list still gets its turn.
      // Missing paths are collected for a single warning instead of one for each file.
      missing.push_back(path);
      continue;
    }
    if (std::optional<LocalizationTable> table = ParseTable(*text, path)) {
      (*tables)[index] = std::make_shared<const LocalizationTable>(std::move(*table));
    }
  }
  // Kinds with no file may still be held in memory (NpcFirstDialog, NpcCharming).
  if (config.overrides) {
    for (const auto& [where, table] : *config.overrides) {
      const auto index = static_cast<std::size_t>(where.second);
      // Fills only slots that are still empty. The range check protects the array from a kind
      // beyond its size.
      if (where.first == language && index < tables->size() && !(*tables)[index]) (*tables)[index] = table;
    }
  }
  if (!missing.empty()) {
    Debug::LogWarning("Localization tables of " + LanguageName(language) + " not found: " + lv::Join(", ", missing));
  }
  tables_ = std::move(tables);
  loadedLanguage_ = language;
  loadedGeneration_ = generation;
}

std::shared_ptr<const LocalizationDataContainer::TableSet> LocalizationDataContainer::Tables() {
  const lv::engine::SystemLanguage language = localization_detail::TableLanguage();
  const std::uint64_t generation = localization_detail::TableGeneration();
  std::lock_guard lock(mutex_);
  // A load is due when none has been done, when the language changed, or when the table
  // configuration got a new generation.
  const bool stale = !tables_ || loadedLanguage_ != language || loadedGeneration_ != generation;
  if (stale && !loading_) LoadLocked(language, generation);
  // During a nested call the previous set is returned, if there is one; on the very first load
  // there is none yet, so the caller gets a set without tables rather than null.
  if (!tables_) return std::make_shared<const TableSet>();  // asked for by the asset source itself
  return tables_;
}

// Null means that the kind is out of range or has no table. The pointer belongs to the set, so the
// caller must keep the set's shared_ptr while using it.
const LocalizationTable* LocalizationDataContainer::TableOf(const TableSet& tables, LocalizationType kind) const {
  const auto index = static_cast<std::size_t>(kind);
  if (index >= tables.size()) return nullptr;
  return tables[index].get();
}

bool LocalizationDataContainer::HasTable(LocalizationType kind) {
  const auto tables = Tables();
  return TableOf(*tables, kind) != nullptr;
}

std::optional<lv::engine::SystemLanguage> LocalizationDataContainer::LoadedLanguage() const {
  std::lock_guard lock(mutex_);
  return loadedLanguage_;
}

std::string LocalizationDataContainer::GetLocalizedTextByTypeAndKey(LocalizationType kind, std::string_view key,
                                                                    bool isShowInvalidKey) {
  if (key.empty()) return {};
  const auto tables = Tables();
  if (const LocalizationTable* table = TableOf(*tables, kind)) {
    const auto it = table->find(key);
    // The container's lock is no longer held here, so a token function may look up other texts in
    // this container.
    if (it != table->end()) return ProcessInnerLocalization(it->second);
  }
  LogMissingKeyOnce(kind, key);
  // A missing table and a missing key are treated alike. For the key "title" the result is
  // "title", or "[title]" when isShowInvalidKey is set.
  if (!isShowInvalidKey) return std::string(key);
  std::string text;
  text.reserve(key.size() + 2);
  text += '[';
  text += key;
  text += ']';
  return text;
}

// Saves the lookup and the string copy for a text asked for repeatedly. The returned reference
// points into kept, so it holds until the next call with the same kept.
const std::string& LocalizationDataContainer::GetLocalizedTextKept(LocalizationType kind, std::string_view key,
                                                                  KeptText& kept) {
  const auto tables = Tables();
  // The tables are compared by owner: a table set that went away is never taken for a new one.
  const bool same = !kept.tables.owner_before(tables) && !tables.owner_before(kept.tables);
  if (same && kept.kind == kind && kept.key == key) return kept.text;
  // Dropped before the new lookup, so that a text which turns out not to be keepable is looked up
  // again next time.
  kept.tables.reset();
  kept.text = GetLocalizedTextByTypeAndKey(kind, key);
  if (const LocalizationTable* table = TableOf(*tables, kind)) {
    const auto it = table->find(key);
    // A text with the token character is not kept, since its tokens may give another result on the
    // next call. A missing key is not kept either.
    if (it != table->end() && it->second.find(InnerLocalizationContainCharacter) == std::string::npos) {
      kept.tables = tables;
      kept.kind = kind;
      kept.key.assign(key);
    }
  }
  return kept.text;
}

// A key without a text is shown as the key; the first time in the run it is also logged, so
// that a missing text is found without flooding the log each frame it shows.
void LocalizationDataContainer::LogMissingKeyOnce(LocalizationType kind, std::string_view key) {
  {
    std::lock_guard lock(mutex_);
    // emplace reports whether the pair is new, so the check and the marking are one step under the
    // lock, and the log is written after it is released.
    if (!loggedMissing_.emplace(kind, std::string(key)).second) return;
  }
  Debug::LogWarning("Localization key \"" + std::string(key) + "\" has no text in the " +
                    LocalizationTypeName(kind) + " table; the key is shown");
}

// Gives the text as stored, with its tokens not expanded. On failure text is "", since it is
// cleared first. A missing table or an empty key fails silently; a missing key logs an error each
// time.
bool LocalizationDataContainer::TryGetLocalizedTextByTypeAndKey(LocalizationType kind, std::string_view key,
                                                                std::string& text) {
  text.clear();
  const auto tables = Tables();
  const LocalizationTable* table = TableOf(*tables, kind);
  if (table == nullptr || key.empty()) return false;
  const auto it = table->find(key);
  if (it == table->end()) {
    Debug::LogError("Localization Key Not Found " + std::string(key));
    return false;
  }
  text = it->second;
  return true;
}

// Gives the stored texts in the order of the keys, without expanding tokens. Missing keys are
// skipped and equal texts appear once: if two keys both hold "Red" and a third is missing, the
// result is one "Red". With a table but no hit the list is "-"; without a table it is empty.
std::vector<std::string> LocalizationDataContainer::GetLocalizedTextListByTypeAndKey(
    LocalizationType kind, const std::vector<std::string>& keys) {
  std::vector<std::string> texts;
  const auto tables = Tables();
  const LocalizationTable* table = TableOf(*tables, kind);
  if (table == nullptr) return texts;
  for (const std::string& key : keys) {
    const auto it = table->find(key);
    if (it == table->end()) continue;
    bool seen = false;
    for (const std::string& t : texts) seen = seen || t == it->second;
    if (!seen) texts.push_back(it->second);
  }
  if (texts.empty()) texts.emplace_back("-");
  return texts;
}

std::string LocalizationDataContainer::ProcessInnerLocalization(std::string_view text) {
  if (text.empty() || text.find(InnerLocalizationContainCharacter) == std::string_view::npos) {
    return std::string(text);
  }
  // Stops texts whose tokens lead back to themselves. The outermost call sees a depth of 0, so
  // MaxTokenDepth levels are expanded and the next one is returned as written.
  if (tokenDepth >= MaxTokenDepth) {
    Debug::LogError("Localization tokens nest deeper than " + std::to_string(MaxTokenDepth) +
                    " levels; the text is left as written: " + std::string(text));
    return std::string(text);
  }
  DepthScope depth;
  return ExpandTokens(text);
}

std::string LocalizationDataContainer::ExpandTokens(std::string_view text) {
  std::string working(text);
  std::vector<lv::RegexMatch> tokens;
  try {
    // Tokens are searched in the original text while replacements go into the copy, so a token
    // that arrives with a result is not expanded in this pass.
    tokens = TokenPattern().Matches(text);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Localization tokens could not be searched: ") + e.what());
    return working;
  }
  // A failure ends the loop but keeps what was replaced before: if the second of three tokens
  // fails, the first shows its result and the other two stay as written.
  for (const lv::RegexMatch& match : tokens) {
    const std::string& token = match.value;
    const std::string inner = TrimBraces(token);
    const std::vector<std::string> parts = lv::Split(inner, ClassMethodSeparator);
    // This case goes on to the next token instead of stopping, so a placeholder such as "{name}"
    // is left for others to fill and does not block the tokens after it.
    if (parts.size() < 2) continue;  // a word in braces: no call
    if (inner.find_first_of(TrimBrackets) != std::string::npos) {
      LogTokenFailure(token, "it holds a brace inside (two tokens or a placeholder on one line)");
      break;
    }
    const std::string& owner = parts[0];
    const std::string& call = parts[1];
    std::string function = call;
    std::vector<std::string> arguments;
    // Without the splitter the whole call is the function's name and the argument list stays
    // empty, which suits functions registered with a count of 0.
    const std::size_t colon = call.find(ParametersPartSplitter);
    if (colon != std::string::npos) {
      function = call.substr(0, colon);
      arguments = lv::Split(std::string_view(call).substr(colon + 1), ParameterArraySplitter);
    }
    const std::optional<LocalizationTokenRegistry::Entry> entry = LocalizationTokenRegistry::Find(owner, function);
    if (!entry) {
      LogTokenFailure(token, "no token function " + owner + "." + function);
      break;
    }
    // Checked before the call, so a token function receives exactly as many arguments as it was
    // registered with.
    if (entry->argumentCount != arguments.size()) {
      LogTokenFailure(token, owner + "." + function + " takes " + std::to_string(entry->argumentCount) +
                                 " argument(s), the token gives " + std::to_string(arguments.size()));
      break;
    }
    std::optional<std::string> result;
    try {
      result = entry->function(arguments);
    } catch (const std::exception& e) {
      LogTokenFailure(token, owner + "." + function + " failed: " + e.what());
      break;
    }
    if (!result) {
      LogTokenFailure(token, owner + "." + function + " gave no result");
      break;
    }
    working = lv::Replace(working, token, *result);
  }
  return working;
}

std::optional<LocalizationTable> LocalizationDataContainer::ParseTable(std::string_view text,
                                                                       std::string_view address) {
  // A well-formed table is read straight from the text. Anything else (not JSON, not an array, an
  // entry of the wrong shape) is read again through a document below, which names the fault.
  std::vector<TableEntry> entries;
  bool read = false;
  try {
    entries = lv::json::ParseDirect<std::vector<TableEntry>>(text);
    read = true;
  } catch (const std::exception&) {
  }
  if (read) {
    LocalizationTable table;
    table.reserve(entries.size());
    for (TableEntry& entry : entries) {
      // Entries without a key are dropped. try_emplace keeps the first entry of a repeated key,
      // the same rule as in the document path.
      if (!entry.key.empty()) table.try_emplace(std::move(entry.key), std::move(entry.content));
    }
    return table;
  }
  return ParseTableDocument(text, address);
}

// Rejects the whole table only when the text is not JSON or its root is not an array. A faulty
// entry is skipped and counted, so the remaining texts stay usable.
std::optional<LocalizationTable> LocalizationDataContainer::ParseTableDocument(std::string_view text,
                                                                               std::string_view address) {
  const std::string name(address);
  // Declared outside the try because root and the values read below refer into the document, which
  // has to live until the end of the function.
  std::optional<lv::json::Document> document;
  try {
    document.emplace(text);
  } catch (const std::exception& e) {
    Debug::LogError("Localization table " + name + " is not valid JSON (" + e.what() + "); it is left out");
    return std::nullopt;
  }
  const boost::json::value& root = document->Root();
  if (!root.is_array()) {
    Debug::LogError("Localization table " + name + " is " + JsonKind(root) +
                    ", not an array of {\"key\", \"content\"} entries; it is left out");
    return std::nullopt;
  }
  LocalizationTable table;
  const boost::json::array& entries = root.as_array();
  table.reserve(entries.size());
  std::size_t malformed = 0;
  std::string firstProblem;
  auto bad = [&](std::size_t index, const std::string& what) {
    // Counts each fault but describes only the first. If entries 4 and 9 are numbers, the count is
    // 2 and the description is "[4]: expected an object, got a number".
    if (malformed++ != 0) return;
    firstProblem.assign(1, '[');
    firstProblem.append(std::to_string(index)).append("]: ").append(what);
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const boost::json::value& entry = entries[i];
    // A null entry, like a missing, null or empty key further down, is skipped without counting as
    // malformed, which matches what the direct read tolerates.
    if (entry.is_null()) continue;
    if (!entry.is_object()) {
      bad(i, "expected an object, got " + JsonKind(entry));
      continue;
    }
    const boost::json::object& fields = entry.as_object();
    const boost::json::value* key = fields.if_contains("key");
    if (key == nullptr || key->is_null()) continue;
    if (!key->is_string()) {
      bad(i, "\"key\" is " + JsonKind(*key) + ", not a text");
      continue;
    }
    const boost::json::value* content = fields.if_contains("content");
    // Missing or null content is accepted and gives an empty text; only another JSON type makes
    // the entry malformed.
    if (content != nullptr && !content->is_null() && !content->is_string()) {
      bad(i, "\"content\" is " + JsonKind(*content) + ", not a text");
      continue;
    }
    const boost::json::string& k = key->as_string();
    if (k.empty()) continue;
    std::string value;
    if (content != nullptr && content->is_string())
      value.assign(content->as_string().data(), content->as_string().size());
    table.try_emplace(std::string(k.data(), k.size()), std::move(value));
  }
  if (malformed > 0) {
    Debug::LogWarning("Localization table " + name + ": " + std::to_string(malformed) +
                      " malformed entries skipped (first at " + firstProblem + ")");
  }
  // An array with no usable entry still yields a table, an empty one, so HasTable is true for it;
  // nullopt is kept for files that could not be read as a table.
  return table;
}

}  // namespace Lumaville
