#pragma once
// GoogleSheetManager reads one range of a spreadsheet from the spreadsheet web service's values
// endpoint (version 4, with an API key) and maps its rows onto records by column name;
// GoogleFormManager posts a filled web form. Requests run as frame-loop routines on the main
// thread and settle their promises there. The service address and the API key are settings; the
// key is never logged (the address is logged without its query part).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json/json.hpp"
#include "core/mono_singleton.hpp"
#include "core/promise.hpp"
#include "core/sheet_fields.hpp"
#include "core/type_full_name.hpp"
#include "core/web_request.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

// The values endpoint's answer: the range read, the major dimension and the cells by row; the
// first row holds the column names.
struct GoogleSheetData {
  std::string range;
  std::string majorDimension;
  std::vector<std::vector<std::string>> values;
};
LV_JSON_STRUCT(GoogleSheetData, (), (range, majorDimension, values))

namespace detail {
// Fills one record from one row (see ParseData); throws what a conversion throws other than a
// format error.
void ParseSheetRow(const std::vector<SheetFieldEntry>& fields, void* record, const std::string& typeName,
                   int rowNumber, const std::vector<std::string>& header, const std::vector<std::string>& row);
void LogSheetParseComplete(const std::string& typeName);
}  // namespace detail

class GoogleSheetManager : public MonoSingleton<GoogleSheetManager> {
 public:
  static constexpr std::string_view kDefaultHost = "https://sheets.googleapis.com/v4/spreadsheets/";
  // The build's API key when the build defines LV_GOOGLE_SHEETS_API_KEY, else empty.
  static std::string DefaultApiKey();

  // Switches of the log lines.
  struct DebugSetting {
    static inline bool downloadData = true;
    static inline bool downloadProgress = false;
    static inline bool downloadDataUrl = false;
    static inline bool deserializeObject = false;
    static inline bool parseDataDetail = false;
    static inline bool parseDataError = true;
    static inline bool parseDataComplete = false;
  };

  // Column names never reported as missing fields ("ประทับเวลา" is Thai for timestamp).
  static inline const std::vector<std::string> ignoreFieldName{"Timestamp", "Remark", "ประทับเวลา"};

  // ---- settings (main thread, at start-up) ----
  // The start of every request address; kDefaultHost until set.
  static const std::string& host();
  static void SetHost(std::string host);
  // The API key (a setting of the build; never logged).
  static void SetApiKey(std::string apiKey);
  // The query parameters: one entry, "key=" + the API key (percent-encoded).
  static std::vector<std::string> parameters();
  // Back to the defaults (tests).
  static void ResetSettingsForTests();

  // ---- requests ----
  // Starts the GET of BuildUrl(sheetId, sheetName) on this object and returns its promise at
  // once: resolved with the sheet, or rejected with a WebRequestError carrying the request's
  // error text (a connection error or an HTTP error status), with the JSON reader's error when
  // the answer is not a sheet, or with a PromiseError when this object is destroyed first.
  Promise<GoogleSheetData> DownloadData(std::string sheetId, std::string sheetName);

  // host + sheetId + "/values/" + range + "?" + parameters joined with "&". The sheet id and the
  // range are percent-encoded as path segments (letters, digits, "-._~" and the ":", "!", "@"
  // of ranges such as "Sheet1!A1:D10" stay), so no text can move the request elsewhere.
  static std::string BuildUrl(std::string_view sheetId, std::string_view range);
  static std::string EscapePathSegment(std::string_view text);

  // Spreadsheet letters of a 1-based column: "" for 0 or less, 1 "A", 26 "Z", 27 "AA", 703 "AAA".
  static std::string ColumnName(std::int32_t columnNumber);

  // The sheet read from JSON text (line breaks removed first): a resolved promise, or a rejected
  // one carrying the reader's lv::json::JsonError.
  static Promise<GoogleSheetData> DeserializeObject(std::string_view json);

  // One record per row after the header, in order, filled field by field by column name through
  // T's field registry (T is a described record with a parameterless constructor):
  //  - a column without a field of that exact name logs the warning "Not found Field at class:
  //    {0} [row:{1} ,col:{2}] FieldName: {3}" (unless parseDataError is off or the name is one
  //    of ignoreFieldName);
  //  - an int field takes the cell as an integer, 0 when it is not one;
  //  - an array field takes the comma-separated parts of the cell (see sheet_fields.hpp);
  //  - a dictionary field logs the warning "Not supported dictionary yet.." and is left;
  //  - any other field takes ConvertUtils::Convert of the cell (an empty cell gives the default).
  // A cell that does not convert (lv::FormatError) logs the error "Could not convert data {0} to
  // type {1}" and leaves its field; any other conversion error ends the parse and is thrown.
  // A row shorter than the header leaves the remaining fields at their defaults.
  template <class T>
  static std::vector<T> ParseData(const GoogleSheetData& sheetData) {
    static_assert(std::is_default_constructible_v<T>, "ParseData needs a parameterless constructor");
    const auto& fields = SheetFieldRegistry<T>::Get().fields();
    const std::string& typeName = FullTypeName<T>();
    std::vector<T> list;
    if (!sheetData.values.empty()) {
      const std::vector<std::string>& header = sheetData.values.front();
      for (std::size_t r = 1; r < sheetData.values.size(); ++r) {
        T record{};
        detail::ParseSheetRow(fields, &record, typeName, static_cast<int>(r + 1), header, sheetData.values[r]);
        list.push_back(std::move(record));
      }
    }
    detail::LogSheetParseComplete(typeName);
    return list;
  }

 private:
  static lv::engine::Task<void> RequestRoutine(lv::engine::Ref<GoogleSheetManager> owner, std::string url,
                                               Promise<GoogleSheetData> promise);
};

class GoogleFormManager {
 public:
  GoogleFormManager() = delete;

  // Posts the form to the address; the caller runs the routine to its end (awaits it, or lets it
  // run with Forget). On a connection error or an HTTP error status the promise is rejected with
  // a WebRequestError carrying the error text, which is also logged as an error; otherwise
  // "Complete >" + the address is logged and the promise is resolved. Cancelling the token aborts
  // the post (the promise is rejected with "Request aborted").
  static lv::engine::Task<void> SendFormData(std::string url, WebForm form, Promise<> promise,
                                             lv::engine::CancellationToken token = lv::engine::CancellationToken::None());

  // The text, or "" for none.
  static std::string NoNull(const char* text) { return text ? std::string(text) : std::string(); }
  static std::string NoNull(const std::optional<std::string>& text) { return text.value_or(std::string()); }
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GoogleSheetData)
