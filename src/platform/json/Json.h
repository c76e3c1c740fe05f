// JSON reading and writing for every JSON text the game handles (tables, piece maps,
// configuration, the asset index, the player record's lists, the cloud copy).
//
// Records are filled by member name. A record type lists its members once, in declaration order:
//
//   struct Row {
//     int id = 0;
//     std::string name;
//     template <class V> void VisitFields(V& v) { v("id", id); v("name", name); }
//   };
//
// Json::Fill reads the members present in an object: missing members keep their values, unknown
// ones are ignored, and a member of the wrong type is reported (and the field keeps its value).
// Json::ToValue / Json::Write produce compact JSON in declaration order with every non-ASCII
// character escaped as \u and four lower-case hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::Json {

using Value = nlohmann::ordered_json;

// Limits every JSON text the game and its tools read is held to, checked before parsing so that
// a hostile text costs neither the stack nor the memory its use would: arrays and objects
// nested deeper than kMaxDepth, and texts over kMaxTextBytes. The parser itself does not
// recurse, but copying, writing and comparing a document do, one stack frame per level: under
// AddressSanitizer a copy overflows the stack near 10,000 levels. The deepest content (a scene
// prefab) nests 18 levels; the largest table of the full-size pack (its string table) is 1 MB.
inline constexpr size_t kMaxDepth = 1024;
inline constexpr size_t kMaxTextBytes = 8u * 1024 * 1024;

struct ParseError {
  size_t byte = 0;    // 0-based offset of the fault
  size_t line = 0;    // 1-based; 0 when the fault is the text as a whole (its size)
  size_t column = 0;  // 1-based
  std::string reason;
  // "line L, column C: reason", or the reason alone when the fault has no place
  std::string ToString() const;
};

// Parses text; answers none (and fills error) when it is not valid JSON, is over kMaxTextBytes
// or nests deeper than kMaxDepth. Never throws.
std::optional<Value> Parse(std::string_view text, ParseError* error = nullptr);
// Byte offset of the first '[' or '{' (outside strings) that opens a level deeper than
// maxDepth, or none. One pass over the text; the text need not be valid JSON.
std::optional<size_t> FirstTooDeep(std::string_view text, size_t maxDepth = kMaxDepth);
// Compact JSON, members in their stored order, non-ASCII as lower-case \uXXXX.
std::string Write(const Value& value);

// A number, or a string holding a whole number ("12", " 7", "-3"), read as a whole number.
// Fractional numbers are truncated toward zero. Anything else answers none.
std::optional<int64_t> ToWholeNumber(const Value& value);
// Text of a value: a string as it is, a number in decimal, other values as compact JSON.
std::string ToText(const Value& value);

struct FieldIssue {
  std::string member;
  std::string reason;  // for example "expected a whole number, found string"
};
using FieldIssues = std::vector<FieldIssue>;

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<int&>()))>>
    : std::true_type {};

// Scalar readers: answer false, leaving the field, when the value has another type.
bool ReadScalar(const Value& v, bool& out);
bool ReadScalar(const Value& v, int& out);
bool ReadScalar(const Value& v, int64_t& out);
bool ReadScalar(const Value& v, float& out);
bool ReadScalar(const Value& v, double& out);
bool ReadScalar(const Value& v, std::string& out);
const char* TypeName(const Value& v);

template <class T>
bool ReadField(const Value& v, T& out, FieldIssues* issues, const std::string& path);

template <class T>
void Fill(const Value& object, T& record, FieldIssues* issues = nullptr, const std::string& prefix = {});

namespace detail {
template <class T>
struct ScalarName;
template <> struct ScalarName<bool> { static constexpr const char* value = "a boolean"; };
template <> struct ScalarName<int> { static constexpr const char* value = "a whole number"; };
template <> struct ScalarName<int64_t> { static constexpr const char* value = "a whole number"; };
template <> struct ScalarName<float> { static constexpr const char* value = "a number"; };
template <> struct ScalarName<double> { static constexpr const char* value = "a number"; };
template <> struct ScalarName<std::string> { static constexpr const char* value = "a string"; };

// What a value that does not fit the field is, for the report: a number that should be a
// whole number by its value ("1e+30, out of range", "2.5"), anything else by its type.
std::string Found(const Value& v, bool wantWholeNumber);

inline void Report(FieldIssues* issues, const std::string& path, std::string reason) {
  if (issues) issues->push_back({path, std::move(reason)});
}

struct Reader {
  const Value& object;
  FieldIssues* issues;
  const std::string& prefix;
  template <class F>
  void operator()(const char* name, F& field) {
    auto it = object.find(name);
    if (it == object.end()) return;
    ReadField(*it, field, issues, prefix.empty() ? std::string(name) : prefix + "." + name);
  }
};

struct Writer {
  Value& object;
  template <class F>
  void operator()(const char* name, F& field);
};

template <class F>
Value ToValueOf(const F& field) {
  if constexpr (IsRecord<F>::value) {
    Value out = Value::object();
    Writer w{out};
    const_cast<F&>(field).VisitFields(w);  // visiting reads only
    return out;
  } else if constexpr (requires { field.begin(); } && !std::is_same_v<F, std::string>) {
    Value out = Value::array();
    for (const auto& item : field) out.push_back(ToValueOf(item));
    return out;
  } else {
    return Value(field);
  }
}

template <class F>
void Writer::operator()(const char* name, F& field) {
  object[name] = ToValueOf(field);
}
}  // namespace detail

template <class T>
bool ReadField(const Value& v, T& out, FieldIssues* issues, const std::string& path) {
  if constexpr (IsRecord<T>::value) {
    if (!v.is_object()) {
      detail::Report(issues, path, std::string("expected an object, found ") + TypeName(v));
      return false;
    }
    Fill(v, out, issues, path);
    return true;
  } else if constexpr (requires { out.push_back(std::declval<typename T::value_type>()); } &&
                       !std::is_same_v<T, std::string>) {
    if (!v.is_array()) {
      detail::Report(issues, path, std::string("expected an array, found ") + TypeName(v));
      return false;
    }
    T items;
    for (size_t i = 0; i < v.size(); ++i) {
      typename T::value_type item{};
      if (ReadField(v[i], item, issues, path + "[" + std::to_string(i) + "]")) items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else {
    if (ReadScalar(v, out)) return true;
    constexpr bool whole = std::is_same_v<T, int> || std::is_same_v<T, int64_t>;
    detail::Report(issues, path,
                   std::string("expected ") + detail::ScalarName<T>::value + ", found " + detail::Found(v, whole));
    return false;
  }
}

template <class T>
void Fill(const Value& object, T& record, FieldIssues* issues, const std::string& prefix) {
  if (!object.is_object()) {
    detail::Report(issues, prefix, std::string("expected an object, found ") + TypeName(object));
    return;
  }
  detail::Reader reader{object, issues, prefix};
  record.VisitFields(reader);
}

template <class T>
Value ToValue(const T& record) {
  return detail::ToValueOf(record);
}

template <class T>
std::string WriteRecord(const T& record) {
  return Write(ToValue(record));
}

}  // namespace Engine::Json
