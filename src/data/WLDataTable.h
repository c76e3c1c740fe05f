// The common machinery of the eight content tables: rows in file order, the id dictionary,
// filling from the table's JSON text and the lookup by id with its error report.
//
// Contract: a table is filled once (LoadText, then Reflection); its rows never move or change
// afterwards, so the pointers that lookups answer stay valid for the life of the table.
// Lookups log a missing id (and id 0, which content never uses) with the caller's place, and
// never log id -999, the "no value" marker.
#pragma once

#include <cstdint>
#include <optional>
#include "data/CallerLocation.h"
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/json/Json.h"

namespace WenloSoft {

// The online JSON checker named in a table's parse-error line, for the content author to paste
// the text into. Only ever printed; the game never contacts it.
inline constexpr const char* JSON_CHECKER_ADDRESS = "https://jsonlint.com/";

// Longest text a table cell may hold, in bytes. The longest cell of the content is a story line
// of about 200 bytes; a longer one is refused (reported, the field keeps its default), so that a
// damaged table cannot make every screen lay out megabytes of text. The table text as a whole is
// held to Engine::Json::kMaxTextBytes by the JSON reader.
inline constexpr size_t kMaxTableStringBytes = 4096;

// Where a lookup was called from, for error reports: "file:line (function)".
std::string DescribeCaller(const CallerLocation& caller);

class WLData_Base {
 public:
  virtual ~WLData_Base() = default;
  // Derives the members that are not read from the text; empty unless a table needs it.
  virtual void Init() {}
};

// How a table's text came in.
enum class TableTextResult { Filled, ParseError };

namespace detail {
// The parsed table text, or none after reporting "<name>.json  Parse error [...]". A text that
// is JSON but not an object is reported the same way: it cannot be a table.
std::optional<Engine::Json::Value> ParseTableText(std::string_view assetName, std::string_view text);
// The row array of a parsed table text, or none (reported) when the member is missing or is
// not an array; the table then has no rows.
const Engine::Json::Value* RowArray(std::string_view assetName, std::string_view listName,
                                    const Engine::Json::Value& table);
void ReportRowNotObject(std::string_view assetName, size_t position);
void ReportFieldIssues(std::string_view assetName, int32_t id, const Engine::Json::FieldIssues& issues);
void ReportNull(std::string_view nullText, int32_t id, const CallerLocation& caller);
void ReportSameId(std::string_view sameIdText, int32_t id);

// Empties every text field over kMaxTableStringBytes, reporting each.
struct StringLimit {
  Engine::Json::FieldIssues& issues;
  template <class F>
  void operator()(const char* name, F& field) {
    if constexpr (std::is_same_v<F, std::string>) {
      if (field.size() <= kMaxTableStringBytes) return;
      issues.push_back({name, "is a text of " + std::to_string(field.size()) + " bytes, over the limit of " +
                                  std::to_string(kMaxTableStringBytes)});
      field.clear();
    }
  }
};
}  // namespace detail

// Row: the row record. Traits: the table's name texts (NAME, LIST, NULL_TEXT, SAME_ID_TEXT).
template <class RowT, class TraitsT>
class WLData_Table : public WLData_Base {
 public:
  using Row = RowT;
  using Traits = TraitsT;

  WLData_Table() = default;
  // Copying would leave the copy's dictionary pointing into the original's rows; moving keeps
  // the row storage, so the dictionary stays valid.
  WLData_Table(const WLData_Table&) = delete;
  WLData_Table& operator=(const WLData_Table&) = delete;
  WLData_Table(WLData_Table&&) = default;
  WLData_Table& operator=(WLData_Table&&) = default;

  // The rows in file order.
  const std::vector<Row>& Rows() const { return _rows; }
  size_t Count() const { return _rows.size(); }

  // The row with this id or none; reports a missing id and id 0 (see the contract above).
  const Row* Get(int32_t id, const CallerLocation& caller = CallerLocation::current()) const {
    auto it = _dic.find(id);
    const Row* row = it == _dic.end() ? nullptr : it->second;
    if (id == -999) return row;
    if (id != 0 && row) return row;
    detail::ReportNull(Traits::NULL_TEXT, id, caller);
    return row;
  }
  // The row with this id or none, without any report (checks, tools).
  const Row* Find(int32_t id) const {
    auto it = _dic.find(id);
    return it == _dic.end() ? nullptr : it->second;
  }

  // Fills the rows from the table's JSON text. Reports and answers ParseError when the text is
  // not JSON or not an object.
  TableTextResult LoadText(std::string_view text);
  // Builds the id dictionary in file order; a repeated id is reported and answers false.
  bool Reflection();

 protected:
  std::vector<Row>& MutableRows() { return _rows; }

 private:
  std::vector<Row> _rows;
  std::unordered_map<int32_t, const Row*> _dic;
};

template <class RowT, class Traits>
TableTextResult WLData_Table<RowT, Traits>::LoadText(std::string_view text) {
  _rows.clear();
  _dic.clear();
  auto table = detail::ParseTableText(Traits::NAME, text);
  if (!table) return TableTextResult::ParseError;
  const Engine::Json::Value* array = detail::RowArray(Traits::NAME, Traits::LIST, *table);
  if (!array) return TableTextResult::Filled;
  _rows.reserve(array->size());
  for (size_t i = 0; i < array->size(); ++i) {
    const auto& element = (*array)[i];
    if (!element.is_object()) {
      detail::ReportRowNotObject(Traits::NAME, i);
      continue;
    }
    Row row;
    Engine::Json::FieldIssues issues;
    Engine::Json::Fill(element, row, &issues);
    detail::StringLimit limit{issues};
    row.VisitFields(limit);
    if (!issues.empty()) detail::ReportFieldIssues(Traits::NAME, row.id, issues);
    _rows.push_back(std::move(row));
  }
  return TableTextResult::Filled;
}

template <class RowT, class Traits>
bool WLData_Table<RowT, Traits>::Reflection() {
  _dic.clear();
  _dic.reserve(_rows.size());
  for (const Row& row : _rows) {
    if (!_dic.emplace(row.id, &row).second) {
      detail::ReportSameId(Traits::SAME_ID_TEXT, row.id);
      return false;
    }
  }
  return true;
}

}  // namespace WenloSoft
