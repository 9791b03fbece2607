/*
 * Fetches spreadsheet ranges over HTTP, maps their cells onto record fields and posts web forms.
 * DownloadData builds the address from the shared host and key settings, then starts
 * RequestRoutine, which polls the request once per frame and settles the returned promise with the
 * parsed JSON or an error. The row functions in detail work separately on text already split into
 * a header and rows. Host and key must be set before a download starts, because its address is
 * fixed at that moment.
 */
#include "core/google_sheet_manager.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "base/errors.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/extensions.hpp"
#include "engine/debug.hpp"

LV_JSON_INSTANTIATE(Lumaville::GoogleSheetData)

namespace Lumaville {

using lv::engine::Debug;

namespace {

#ifdef LV_GOOGLE_SHEETS_API_KEY
// The macro must expand to a string literal or another constant C string, since it initialises a
// constexpr pointer.
constexpr const char* kBuildApiKey = LV_GOOGLE_SHEETS_API_KEY;
#else
constexpr const char* kBuildApiKey = "";
#endif

struct SheetSettings {
  std::string host{GoogleSheetManager::kDefaultHost};
  std::string apiKey = GoogleSheetManager::DefaultApiKey();
};

SheetSettings& Settings() {
  // Created on first use, which is when the default key is read; later changes go through the
  // setters.
  static SheetSettings settings;
  return settings;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string PercentEncode(std::string_view text, std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // The unsigned cast keeps bytes above 127 from giving a negative table index. Such bytes are
    // escaped one by one, so 0xE0 becomes "%E0"; a slash, 0x2F, becomes "%2F".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c) || alsoKept.find(ch) != std::string_view::npos) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

bool IsIgnoredFieldName(std::string_view name) {
  const auto& ignored = GoogleSheetManager::ignoreFieldName;
  return std::find(ignored.begin(), ignored.end(), name) != ignored.end();
}

// A request failure as the promise's error: the error text, or the result class when the request
// gave none.
std::exception_ptr RequestError(const WebRequest& request) {
  std::string text = request.error();
  // Once Failed has returned true, an empty error text leaves just the two failure results tested
  // there, so one comparison is enough.
  if (text.empty()) text = request.result() == WebRequestResult::ProtocolError ? "Protocol error" : "Connection error";
  return std::make_exception_ptr(WebRequestError(text));
}

bool Failed(const WebRequest& request) {
  const WebRequestResult result = request.result();
  return !request.error().empty() || result == WebRequestResult::ConnectionError ||
         result == WebRequestResult::ProtocolError;
}

}  // namespace

// ---- field parsing ----

namespace detail {

void LogSheetArrayPart(std::size_t index, std::string_view part) {
  if (GoogleSheetManager::DebugSetting::deserializeObject) {
    Debug::Log(lv::Format("index: {0} / value = {1}", static_cast<std::int64_t>(index), part));
  }
}

// The cell "[4, 5]" loses its outer brackets and splits into "4" and " 5"; the space after the
// comma stays with its part.
std::vector<std::string> SplitSheetArray(std::string_view cell) { return lv::Split(lv::Trim(cell, "[] "), ','); }

std::string StripSheetArrayPart(std::string_view part) { return lv::Trim(part, "\\\""); }

void ThrowNoCellConversion(const std::string& typeName) {
  throw lv::ArgumentError("There is no conversion from text to " + typeName);
}

void ParseSheetRow(const std::vector<SheetFieldEntry>& fields, void* record, const std::string& typeName,
                   int rowNumber, const std::vector<std::string>& header, const std::vector<std::string>& row) {
  // A row may be shorter than the header. With 5 headers and 3 cells only the first 3 columns are
  // handled, and the fields of the others keep the values the record came with.
  const std::size_t columns = std::min(header.size(), row.size());
  for (std::size_t c = 0; c < columns; ++c) {
    const std::string& fieldName = header[c];
    const std::string& cell = row[c];
    const std::string column = GoogleSheetManager::ColumnName(static_cast<std::int32_t>(c + 1));
    if (GoogleSheetManager::DebugSetting::parseDataDetail) {
      Debug::Log(lv::Format("Field: {0} [row:{1} ,col:{2}]  {3} Value: {4}", typeName, rowNumber, column, fieldName,
                            cell));
    }
    const SheetFieldEntry* field = nullptr;
    // Names must match exactly, and the first entry with the name wins.
    for (const auto& f : fields) {
      if (f.name == fieldName) {
        field = &f;
        break;
      }
    }
    if (field == nullptr) {
      if (GoogleSheetManager::DebugSetting::parseDataError && !IsIgnoredFieldName(fieldName)) {
        Debug::LogWarning(lv::Format("Not found Field at class: {0} [row:{1} ,col:{2}] FieldName: {3}", typeName,
                                     rowNumber, column, fieldName));
      }
      continue;
    }
    if (field->kind == SheetFieldKind::Dictionary) {
      Debug::LogWarning("Not supported dictionary yet..");
      continue;
    }
    try {
      field->set(record, cell);
    } catch (const lv::FormatError&) {
      Debug::LogError(lv::Format("Could not convert data {0} to type {1}", cell, field->typeName));
    }
  }
}

void LogSheetParseComplete(const std::string& typeName) {
  if (GoogleSheetManager::DebugSetting::parseDataComplete) Debug::Log("ParseData Complete " + typeName);
}

}  // namespace detail

// ---- settings ----

std::string GoogleSheetManager::DefaultApiKey() { return kBuildApiKey; }

// Returns a reference to the live setting, so a later SetHost or reset changes the text the caller
// sees.
const std::string& GoogleSheetManager::host() { return Settings().host; }

void GoogleSheetManager::SetHost(std::string host) { Settings().host = std::move(host); }

void GoogleSheetManager::SetApiKey(std::string apiKey) { Settings().apiKey = std::move(apiKey); }

// Built on each call, so a new key applies to the next address. Reserved characters in the key are
// escaped, "&" as "%26", to keep it one query parameter.
std::vector<std::string> GoogleSheetManager::parameters() { return {"key=" + PercentEncode(Settings().apiKey, "")}; }

void GoogleSheetManager::ResetSettingsForTests() { Settings() = SheetSettings{}; }

// ---- addresses and names ----

std::string GoogleSheetManager::EscapePathSegment(std::string_view text) { return PercentEncode(text, ":!@"); }

std::string GoogleSheetManager::BuildUrl(std::string_view sheetId, std::string_view range) {
  // The id follows the host with no separator, so a host given to SetHost must already end in the
  // slash that precedes the id.
  return host() + EscapePathSegment(sheetId) + "/values/" + EscapePathSegment(range) + "?" +
         lv::Join("&", parameters());
}

std::string GoogleSheetManager::ColumnName(std::int32_t columnNumber) {
  std::string name;
  std::int64_t n = columnNumber;
  // Letters come out last to first, with 1 to 26 as A to Z and no zero digit. For 28, m is 1,
  // giving B, and n becomes 1, giving A in front: "AB". Zero or a negative number yields an empty
  // name.
  while (n > 0) {
    const std::int64_t m = (n - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + m));
    n = (n - m) / 26;
  }
  return name;
}

// ---- reading ----

Promise<GoogleSheetData> GoogleSheetManager::DeserializeObject(std::string_view json) {
  if (DebugSetting::deserializeObject) Debug::Log("DeserializeObject " + std::string(json));
  try {
    return Promise<GoogleSheetData>::Resolved(lv::json::Parse<GoogleSheetData>(StringExtension::CleanNewline(json)));
  } catch (const std::exception&) {
    return Promise<GoogleSheetData>::Rejected(std::current_exception());
  }
}

Promise<GoogleSheetData> GoogleSheetManager::DownloadData(std::string sheetId, std::string sheetName) {
  if (DebugSetting::downloadData) Debug::Log("DownloadData Start " + sheetName);
  Promise<GoogleSheetData> promise;
  std::string url = BuildUrl(sheetId, sheetName);
  // Cut at the question mark so that the key in the query does not appear in this log line.
  if (DebugSetting::downloadDataUrl) Debug::Log("DownloadData " + url.substr(0, url.find('?')));
  RequestRoutine(lv::engine::Ref<GoogleSheetManager>(this), std::move(url), promise).Forget();
  return promise;
}

// The arguments are taken by value because the coroutine outlives DownloadData's locals and must
// hold them across frames.
lv::engine::Task<void> GoogleSheetManager::RequestRoutine(lv::engine::Ref<GoogleSheetManager> owner, std::string url,
                                                          Promise<GoogleSheetData> promise) {
  std::unique_ptr<WebRequest> request = WebRequest::Get(std::move(url));
  request->SendWebRequest();
  while (!request->isDone()) {
    // Checked each time round, since the manager can be destroyed between frames; rejecting here
    // keeps waiters from hanging on a promise nobody would settle.
    if (!owner) {
      promise.Reject("The sheet download stopped: its GoogleSheetManager was destroyed");
      co_return;
    }
    if (DebugSetting::downloadProgress) Debug::Log(lv::Format("Progress {0}", request->downloadProgress()));
    std::exception_ptr waitError;
    try {
      co_await lv::engine::NextFrame();
    } catch (...) {
      waitError = std::current_exception();  // no frame loop to wait on
    }
    if (waitError) {
      promise.Reject(waitError);
      co_return;
    }
  }
  if (DebugSetting::downloadData) Debug::Log("DownloadData Complete");
  if (Failed(*request)) {
    promise.Reject(RequestError(*request));
    co_return;
  }
  Promise<GoogleSheetData> sheet = DeserializeObject(request->text());
  if (sheet.CurState() == PromiseState::Resolved) {
    promise.Resolve(sheet.Value());
  } else {
    promise.Reject(sheet.Error());
  }
}

// ---- the form sender ----

lv::engine::Task<void> GoogleFormManager::SendFormData(std::string url, WebForm form, Promise<> promise,
                                                      lv::engine::CancellationToken token) {
  std::unique_ptr<WebRequest> request = WebRequest::Post(url, form);
  request->SendWebRequest();
  while (!request->isDone()) {
    // Cancelling aborts the request but does not leave the loop: the promise is settled by the
    // code below once the request reports done.
    if (token.IsCancellationRequested()) request->Abort();
    std::exception_ptr waitError;
    try {
      co_await lv::engine::NextFrame();
    } catch (...) {
      waitError = std::current_exception();  // no frame loop to wait on
    }
    if (waitError) {
      promise.Reject(waitError);
      // Waiting errors reach both the promise and whoever awaits the task. A failed request, by
      // contrast, rejects only the promise and the task ends normally.
      std::rethrow_exception(waitError);
    }
  }
  if (Failed(*request)) {
    const std::exception_ptr error = RequestError(*request);
    Debug::LogError(detail::PromiseErrorText(error));
    promise.Reject(error);
  } else {
    Debug::Log("Complete >" + url);
    promise.Resolve();
  }
  request.reset();
}

}  // namespace Lumaville
