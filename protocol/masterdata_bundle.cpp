#include "protocol/masterdata_bundle.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "base/shipped_root.hpp"
#include "base/text.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "base/json/document.hpp"
#include "base/json/string_scan.hpp"
#include "engine/file_io.hpp"
#include "engine/tasks/offered_job.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/thread_pool.hpp"

namespace Lumaville {
namespace {

bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

// Reads a bundle in the form it is published in (an array of objects whose "collection", "key" and
// "value" are strings, other members ignored) straight into entries, without a document. Anything
// else (a null, an element or member of another kind, a member given twice, bad JSON) stops it,
// and the caller reads the bytes with the general rules, which give the same entries or the error.
class BundleHandler {
 public:
  static constexpr std::size_t max_object_size = boost::json::object::max_size();
  static constexpr std::size_t max_array_size = boost::json::array::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();

  std::vector<SubStorageData> entries;

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }
  bool on_array_begin(boost::json::error_code& ec) {
    // The root array, or an array inside a member that is not read.
    if ((depth_ == 0) || (depth_ >= 2 && member_ == kOther)) return Enter();
    return Stop(ec);
  }
  bool on_array_end(std::size_t, boost::json::error_code&) { return Leave(); }
  bool on_object_begin(boost::json::error_code& ec) {
    if (depth_ == 1) {
      entries.emplace_back();
      seen_ = 0;
      return Enter();
    }
    if (depth_ >= 2 && member_ == kOther) return Enter();
    return Stop(ec);
  }
  bool on_object_end(std::size_t, boost::json::error_code&) { return Leave(); }
  bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    if (depth_ == 2) text_.append(s.data(), s.size());
    return true;
  }
  bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
    if (depth_ != 2) return true;
    text_.append(s.data(), s.size());
    member_ = text_ == "collection" ? kCollection : text_ == "key" ? kKey : text_ == "value" ? kValue : kOther;
    text_.clear();
    if (member_ != kOther) {
      const unsigned bit = 1u << member_;
      if (seen_ & bit) return Stop(ec);
      seen_ |= bit;
    }
    return true;
  }
  bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
    if (depth_ != 2) return depth_ > 2 || Stop(ec);
    if (member_ != kOther) Target().append(s.data(), s.size());
    return true;
  }
  bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code& ec) {
    if (depth_ != 2) return depth_ > 2 || Stop(ec);
    if (member_ != kOther) Target().append(s.data(), s.size());
    return true;
  }
  bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_int64(std::int64_t, boost::json::string_view, boost::json::error_code& ec) { return Scalar(ec); }
  bool on_uint64(std::uint64_t, boost::json::string_view, boost::json::error_code& ec) { return Scalar(ec); }
  bool on_double(double, boost::json::string_view, boost::json::error_code& ec) { return Scalar(ec); }
  bool on_bool(bool, boost::json::error_code& ec) { return Scalar(ec); }
  bool on_null(boost::json::error_code& ec) { return Scalar(ec); }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

 private:
  enum Member : unsigned { kCollection = 0, kKey = 1, kValue = 2, kOther = 3 };

  bool Enter() {
    ++depth_;
    return true;
  }
  bool Leave() {
    --depth_;
    if (depth_ == 1) member_ = kOther;
    return true;
  }
  // A scalar is read only as the value of a member that is not read.
  bool Scalar(boost::json::error_code& ec) {
    if (depth_ >= 2 && (depth_ > 2 || member_ == kOther)) return true;
    return Stop(ec);
  }
  static bool Stop(boost::json::error_code& ec) {
    ec = boost::json::error::syntax;
    return false;
  }
  std::string& Target() {
    SubStorageData& entry = entries.back();
    return member_ == kCollection ? entry.collection : member_ == kKey ? entry.key : entry.value;
  }

  int depth_ = 0;
  Member member_ = kOther;
  unsigned seen_ = 0;
  std::string text_;
};

// The published form exactly as the publisher writes it (members "collection", "key" and "value",
// each a text, no comments), scanned by hand: the values are long texts of escaped JSON, which a
// general parser unescapes a character at a time. Anything else gives nothing, and the handler
// below (or the general rules) reads the text instead.
class PublishedFormScanner {
 public:
  // How a run of entries ended.
  enum class Outcome { Failed, ReachedStop, Ended };

  // A scanner at `from` (the text's start, or an entry's opening brace inside it).
  explicit PublishedFormScanner(std::string_view text, const char* from = nullptr)
      : p_(from != nullptr ? from : text.data()), end_(text.data() + text.size()) {}

  std::optional<std::vector<SubStorageData>> Scan() {
    std::vector<SubStorageData> entries;
    if (Head(entries, nullptr) != Outcome::Ended) return std::nullopt;
    return entries;
  }

  // The array's opening and its entries up to `stop` (see Entries).
  Outcome Head(std::vector<SubStorageData>& entries, const char* stop) {
    if (!Eat('[')) return Outcome::Failed;
    if (Eat(']')) return AtEnd() ? Outcome::Ended : Outcome::Failed;
    return Entries(entries, stop);
  }

  // The entries from the one that starts here on, up to the array's end (Ended), or up to the
  // entry that starts at `stop`, which is not read (ReachedStop). A stop that turns out not to be
  // where an entry starts is passed, and the entries are read to the end.
  Outcome Entries(std::vector<SubStorageData>& entries, const char* stop) {
    for (;;) {
      if (!Entry(entries)) return Outcome::Failed;
      if (!Eat(',')) return Eat(']') && AtEnd() ? Outcome::Ended : Outcome::Failed;
      SkipSpace();
      if (p_ == stop) return Outcome::ReachedStop;
      if (stop != nullptr && p_ > stop) stop = nullptr;
    }
  }

 private:
  bool Entry(std::vector<SubStorageData>& entries) {
    if (!Eat('{')) return false;
    SubStorageData& entry = entries.emplace_back();
    if (Eat('}')) return true;
    unsigned seen = 0;
    do {
      std::string* target = Member(entry, seen);
      if (target == nullptr || !Eat(':') || !Peek('"') || !Text(*target)) return false;
    } while (Eat(','));
    return Eat('}');
  }
  bool AtEnd() {
    SkipSpace();
    return p_ == end_;
  }
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Peek(char c) {
    SkipSpace();
    return p_ < end_ && *p_ == c;
  }
  bool Eat(char c) {
    if (!Peek(c)) return false;
    ++p_;
    return true;
  }
  // The text a member name leads to, once each; nullptr for any other name or one given twice.
  std::string* Member(SubStorageData& entry, unsigned& seen) {
    if (!Peek('"')) return nullptr;
    const char* start = ++p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\') ++p_;
    if (p_ == end_ || *p_ != '"') return nullptr;
    const std::string_view name(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    const unsigned bit = name == "collection" ? 1u : name == "key" ? 2u : name == "value" ? 4u : 0u;
    if (bit == 0 || (seen & bit) != 0) return nullptr;
    seen |= bit;
    return bit == 1 ? &entry.collection : bit == 2 ? &entry.key : &entry.value;
  }
  // A text at the opening quote, unescaped into `out`; false for a surrogate escape, a control
  // character, a bad escape, an unterminated text or invalid UTF-8. Plain stretches are copied
  // eight bytes at a time into scratch memory as large as the rest of the text (an unescaped text
  // is never longer than its escaped form), and the text is taken from there in one piece.
  bool Text(std::string& out) {
    const char* r = ++p_;
    const std::size_t room = static_cast<std::size_t>(end_ - r) + 8;
    if (scratchSize_ < room) {
      // Never read before it is written: it is not cleared.
      scratch_ = std::make_unique_for_overwrite<char[]>(room);
      scratchSize_ = room;
    }
    char* const first = scratch_.get();
    char* w = first;
    for (;;) {
      lv::json::CopyPlainStringBytes(r, end_, w, false);
      if (r == end_) return false;
      const auto c = static_cast<unsigned char>(*r);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c != '\\') {
        *w++ = *r++;
        continue;
      }
      if (++r == end_) return false;
      switch (*r++) {
        case '"': *w++ = '"'; break;
        case '\\': *w++ = '\\'; break;
        case '/': *w++ = '/'; break;
        case 'b': *w++ = '\b'; break;
        case 'f': *w++ = '\f'; break;
        case 'n': *w++ = '\n'; break;
        case 'r': *w++ = '\r'; break;
        case 't': *w++ = '\t'; break;
        case 'u': {
          if (end_ - r < 4) return false;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = lv::HexDigitValue(*r++);
            if (digit < 0) return false;
            code = code * 16 + static_cast<unsigned>(digit);
          }
          if (code >= 0xD800 && code <= 0xDFFF) return false;
          const std::string bytes = lv::CodePointToUtf8(code);  // at most three, never more than the escape's six
          std::memcpy(w, bytes.data(), bytes.size());
          w += bytes.size();
          break;
        }
        default: return false;
      }
    }
    out.assign(first, static_cast<std::size_t>(w - first));
    p_ = r + 1;
    return lv::IsValidUtf8(out);
  }

  const char* p_;
  const char* end_;
  std::unique_ptr<char[]> scratch_;
  std::size_t scratchSize_ = 0;
};

// A bundle from this size on is scanned in parts of about this size, on the workers beside this
// thread.
constexpr std::size_t kScanPartBytes = 40 * 1024;
constexpr std::size_t kMaxScanParts = 8;

// The published form in parts: each part starts where an entry seems to start ("},{" followed by a
// quote, nearest to the part's share of the text; an unescaped quote is never inside a text, but
// such a start is only taken once the part before it ended exactly there) and ends where the next
// part starts. The parts after the first are offered to the workers; this thread scans the first
// and takes each next part's entries once the part before ends at its start. A part that runs
// past the next start (which was then no entry's start) reads to the end itself. The entries, and
// whether the text reads, are those of one scan from the start.
std::optional<std::vector<SubStorageData>> ScanPublishedForm(std::string_view text) {
  lv::engine::Scheduler* scheduler = lv::engine::Scheduler::Current();
  std::size_t parts = text.size() / kScanPartBytes;
  if (scheduler != nullptr) {
    parts = std::min({parts, kMaxScanParts, static_cast<std::size_t>(scheduler->Pool().ThreadCount()) + 1});
  }
  std::vector<const char*> starts;
  for (std::size_t k = 1; scheduler != nullptr && k < parts; ++k) {
    // The seeming entry start nearest to the part's share, after it or before it (a large entry
    // takes a part of its own); the search back goes no further than the one ahead went.
    constexpr std::string_view kBetween = "},{\"";
    const std::size_t share = k * text.size() / parts;
    std::size_t found = text.find(kBetween, share);
    const std::size_t reach = found == std::string_view::npos ? text.size() - share : found - share;
    const std::size_t from = share - std::min(share, reach);
    const std::size_t before = text.substr(from, share - from + kBetween.size() - 1).rfind(kBetween);
    if (before != std::string_view::npos) found = from + before;
    if (found == std::string_view::npos) continue;
    const char* start = text.data() + found + 2;
    if (starts.empty() || start > starts.back()) starts.push_back(start);
  }
  if (starts.empty()) return PublishedFormScanner(text).Scan();

  struct Part {
    std::vector<SubStorageData> entries;
    PublishedFormScanner::Outcome outcome = PublishedFormScanner::Outcome::Failed;
  };
  std::vector<Part> results(starts.size());
  std::vector<std::unique_ptr<lv::engine::OfferedJob>> offered;
  offered.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const char* stop = i + 1 < starts.size() ? starts[i + 1] : nullptr;
    offered.push_back(std::make_unique<lv::engine::OfferedJob>(&scheduler->Pool(), [text, &starts, &results, i, stop] {
      results[i].outcome = PublishedFormScanner(text, starts[i]).Entries(results[i].entries, stop);
    }));
  }
  std::vector<SubStorageData> entries;
  PublishedFormScanner::Outcome outcome = PublishedFormScanner(text).Head(entries, starts.front());
  for (std::size_t i = 0; i < starts.size() && outcome == PublishedFormScanner::Outcome::ReachedStop; ++i) {
    offered[i]->Join();
    outcome = results[i].outcome;
    entries.insert(entries.end(), std::make_move_iterator(results[i].entries.begin()),
                   std::make_move_iterator(results[i].entries.end()));
  }
  if (outcome != PublishedFormScanner::Outcome::Ended) return std::nullopt;
  return entries;
}

// The entries of a bundle in its published form, or nothing for anything else.
std::optional<std::vector<SubStorageData>> ReadPublishedForm(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (auto entries = ScanPublishedForm(text)) return entries;
  boost::json::parse_options options;
  options.max_depth = lv::json::kMaxDepth;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  boost::json::basic_parser<BundleHandler> parser(options);
  boost::json::error_code ec;
  const std::size_t n = parser.write_some(false, text.data(), text.size(), ec);
  if (ec || n != text.size() || !parser.done()) return std::nullopt;
  return std::move(parser.handler().entries);
}

}  // namespace

std::string MasterdataBundle::ToJson(const std::vector<SubStorageData>& entries) {
  return lv::json::WriteText(entries, lv::json::WriteOptions{});
}

std::optional<std::vector<SubStorageData>> MasterdataBundle::FromBytes(lv::ByteSpan bundle) {
  const std::string_view text(reinterpret_cast<const char*>(bundle.data()), bundle.size());
  if (auto entries = ReadPublishedForm(text)) return entries;
  // Read with the plain settings, not the client's defaults.
  const lv::json::Document document(text);
  if (document.Root().is_null()) return std::nullopt;
  std::vector<SubStorageData> entries;
  lv::json::ReadInto(document.Root(), entries, lv::json::ReadOptions{});
  return entries;
}

std::vector<SubStorageData> MasterdataBundle::ReadFolder(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("no master-data folder at " + folder.string());
  }
  std::vector<SubStorageData> entries;
  for (const auto& collectionEntry : SortedEntries(folder)) {
    if (!collectionEntry.is_directory()) continue;
    const std::string collection = collectionEntry.path().filename().string();
    if (!IsPlainName(collection)) throw std::runtime_error("not a plain collection name: " + collectionEntry.path().string());
    for (const auto& fileEntry : SortedEntries(collectionEntry.path())) {
      const std::filesystem::path& file = fileEntry.path();
      if (!fileEntry.is_regular_file() || file.extension() != ".json") continue;
      const std::string key = file.stem().string();
      if (!IsPlainName(key)) throw std::runtime_error("not a plain storage key: " + file.string());
      const std::string text = lv::engine::File::ReadAllText(file);
      std::string value;
      try {
        // The document lives only to be written back compactly: its memory is taken in blocks
        // and let go at once.
        boost::json::monotonic_resource memory;
        value = boost::json::serialize(lv::json::ParseValue(text, &memory));
      } catch (const lv::json::JsonError& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
      }
      entries.push_back(SubStorageData{collection, key, std::move(value)});
    }
  }
  return entries;
}

std::string MasterdataBundle::PackFolder(const std::filesystem::path& folder, const std::filesystem::path& outputFile) {
  const std::string json = ToJson(ReadFolder(folder));
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(json, outputFile.string());
  return DataStorageVersionHelper::GetHashOf(outputFile);
}

std::filesystem::path MasterdataBundle::SourceTreeFolder() {
  return (lv::base::ShippedRoot() / "assets" / "world" / "masterdata").lexically_normal();
}

}  // namespace Lumaville
