#include "data/masterdata_bundle.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <stdexcept>
#include <system_error>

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

// The entries of a bundle in its published form, or nothing for anything else.
std::optional<std::vector<SubStorageData>> ReadPublishedForm(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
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
