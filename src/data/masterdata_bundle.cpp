#include "data/masterdata_bundle.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "base/text.hpp"
#include "core/source_tree.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/json_conventions.hpp"
#include "engine/file_io.hpp"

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
  explicit PublishedFormScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<std::vector<SubStorageData>> Scan() {
    std::vector<SubStorageData> entries;
    if (!Eat('[')) return std::nullopt;
    if (!Eat(']')) {
      do {
        if (!Eat('{')) return std::nullopt;
        SubStorageData& entry = entries.emplace_back();
        if (!Eat('}')) {
          unsigned seen = 0;
          do {
            std::string* target = Member(entry, seen);
            if (target == nullptr || !Eat(':') || !Peek('"') || !Text(*target)) return std::nullopt;
          } while (Eat(','));
          if (!Eat('}')) return std::nullopt;
        }
      } while (Eat(','));
      if (!Eat(']')) return std::nullopt;
    }
    SkipSpace();
    if (p_ != end_) return std::nullopt;
    return entries;
  }

 private:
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
    if (scratch_.size() < static_cast<std::size_t>(end_ - r) + 8) scratch_.resize(static_cast<std::size_t>(end_ - r) + 8);
    char* const first = scratch_.data();
    char* w = first;
    for (;;) {
      while (end_ - r >= 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, r, 8);
        std::memcpy(w, &bytes, 8);
        const std::uint64_t special = HasByte(bytes, '"') | HasByte(bytes, '\\') | HasLess(bytes, 0x20);
        if (special == 0) {
          r += 8;
          w += 8;
          continue;
        }
        const int skip = std::countr_zero(special) / 8;
        r += skip;
        w += skip;
        break;
      }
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
  // The lowest marked byte of these masks is the first byte equal to `c` (or below `n`); the
  // marks above it may be wrong and are never read.
  static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  static constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  static std::uint64_t HasLess(std::uint64_t bytes, unsigned n) { return (bytes - kOnes * n) & ~bytes & kHighs; }
  static std::uint64_t HasByte(std::uint64_t bytes, unsigned char c) { return HasLess(bytes ^ (kOnes * c), 1); }

  const char* p_;
  const char* end_;
  std::string scratch_;
};

// The entries of a bundle in its published form, or nothing for anything else.
std::optional<std::vector<SubStorageData>> ReadPublishedForm(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (auto entries = PublishedFormScanner(text).Scan()) return entries;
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
  return JsonBytesUtility::Deserialize<std::vector<SubStorageData>>(bundle);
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
        value = boost::json::serialize(lv::json::ParseValue(text));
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
  return SourceTree::Path("assets/world/masterdata");
}

}  // namespace Lumaville
