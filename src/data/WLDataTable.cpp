/*
 * Parses a table's JSON text, finds its row array and words the log line for each failure on the
 * way. WLData_Table calls these helpers from LoadText, Reflection and Get, with the table's own
 * name texts passed in. They keep no state: the caller learns of a failure from an empty optional
 * or a null pointer and decides how to go on.
 */
#include "data/WLDataTable.h"

#include <fmt/format.h>

#include "data/DataSeams.h"

namespace WenloSoft {

std::string DescribeCaller(const CallerLocation& caller) {
  std::string_view file = caller.file_name();
  const size_t slash = file.find_last_of('/');
  // Keeps what follows the last slash, so "src/data/A.cpp" is printed as "A.cpp"; a name without a
  // slash is printed whole.
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return fmt::format("{}:{} ({})", file, caller.line(), caller.function_name());
}

namespace detail {

std::optional<Engine::Json::Value> ParseTableText(std::string_view assetName, std::string_view text) {
  Engine::Json::ParseError error;
  auto value = Engine::Json::Parse(text, &error);
  if (value && value->is_object()) return value;
  DataLog::Error(fmt::format("{}.json  Parse error [{}]", assetName, JSON_CHECKER_ADDRESS));
  // A value here means valid JSON whose top level is not an object, for example an array; without
  // one, error holds the reason.
  if (value)
    DataLog::Error(fmt::format("{}.json: the text is {}, not a table object", assetName,
                               Engine::Json::TypeName(*value)));
  else
    DataLog::Error(fmt::format("{}.json: {}", assetName, error.ToString()));
  return std::nullopt;
}

const Engine::Json::Value* RowArray(std::string_view assetName, std::string_view listName,
                                    const Engine::Json::Value& table) {
  auto it = table.find(std::string(listName));
  if (it == table.end()) {
    DataLog::Error(fmt::format("{}.json: no member \"{}\"; the table has no rows", assetName, listName));
    return nullptr;
  }
  if (!it->is_array()) {
    DataLog::Error(fmt::format("{}.json: member \"{}\" is {}, not an array; the table has no rows",
                               assetName, listName, Engine::Json::TypeName(*it)));
    return nullptr;
  }
  // Points into table, so the caller must keep the parsed value alive while it reads the rows.
  return &*it;
}

void ReportRowNotObject(std::string_view assetName, size_t position) {
  DataLog::Error(fmt::format("{}.json: element {} of the row list is not an object and is skipped", assetName, position));
}

void ReportFieldIssues(std::string_view assetName, int32_t id, const Engine::Json::FieldIssues& issues) {
  for (const auto& issue : issues)
    DataLog::Error(fmt::format("{}.json row id = {}: member \"{}\" {}; it keeps its default",
                               assetName, id, issue.member, issue.reason));
}

// nullText already ends in "[ id = ", so the id follows it directly, as in "WLData_music is null [
// id = 7".
void ReportNull(std::string_view nullText, int32_t id, const CallerLocation& caller) {
  DataLog::Error(fmt::format("{}{}, \nStackTraceInfo\n{}", nullText, id, DescribeCaller(caller)));
}

void ReportSameId(std::string_view sameIdText, int32_t id) {
  DataLog::Error(fmt::format("{}{}", sameIdText, id));
}

}  // namespace detail
}  // namespace WenloSoft
