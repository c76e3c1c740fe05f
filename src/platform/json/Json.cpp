/*
 * Parses, writes and converts JSON through nlohmann's ordered_json. Parse checks the size of a
 * text, then its nesting, and only then runs the parser, turning a failure at any stage into a
 * ParseError. The ReadScalar overloads are the leaves that the header's Fill and ReadField
 * templates end in; TypeName and detail::Found supply the wording when one of them refuses a
 * value. No state is kept between calls.
 */
#include "platform/json/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine::Json {

std::string ParseError::ToString() const {
  if (line == 0) return reason;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

// Counts open brackets without parsing. With maxDepth 2, "[[[" answers 2, the offset of the third
// bracket.
std::optional<size_t> FirstTooDeep(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash covers exactly one following character, so an escaped quote does not end the
      // string and brackets after it are still skipped.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > maxDepth) return i;
        break;
      case ']':
      case '}':
        // The text may be invalid: a stray closer at depth 0 is ignored, since the unsigned count
        // would wrap.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return std::nullopt;
}

namespace {
void LocateByte(std::string_view text, size_t byte, ParseError& error) {
  error.byte = byte;
  error.line = 1;
  error.column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else {
      ++error.column;
    }
  }
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1,
// column 2: "; keep only the reason after the position.
std::string ReasonOf(const std::string& what) {
  // The search starts at "column" so that an earlier ": " cannot match. Without that word the
  // start is npos, nothing is found and the whole message is kept.
  auto colon = what.find(": ", what.find("column"));
  return colon == std::string::npos ? what : what.substr(colon + 2);
}
}  // namespace

std::optional<Value> Parse(std::string_view text, ParseError* error) {
  if (text.size() > kMaxTextBytes) {
    if (error) {
      *error = ParseError{};
      error->reason = "the text is " + std::to_string(text.size()) + " bytes, over the limit of " +
                      std::to_string(kMaxTextBytes) + " for a JSON text";
    }
    return std::nullopt;
  }
  if (std::optional<size_t> deep = FirstTooDeep(text)) {
    if (error) {
      LocateByte(text, *deep, *error);
      error->reason = "arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    return std::nullopt;
  }
  try {
    // Throws on bad input. The parse_error handler has to come before the one for its base,
    // std::exception, or the byte position would be lost.
    return Value::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    if (error) {
      // e.byte is 1-based and points one past the offending character.
      LocateByte(text, e.byte > 0 ? e.byte - 1 : 0, *error);
      error->reason = ReasonOf(e.what());
    }
  } catch (const std::exception& e) {
    if (error) {
      *error = ParseError{};
      // No position is known here, so line stays 0 and ToString gives the reason alone.
      error->reason = e.what();
    }
  }
  return std::nullopt;
}

std::string Write(const Value& value) {
  // Invalid UTF-8 in a stored string is replaced rather than thrown on.
  return value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<int64_t> ToWholeNumber(const Value& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d) || d > static_cast<double>(std::numeric_limits<int64_t>::max()) ||
        d < static_cast<double>(std::numeric_limits<int64_t>::min()))
      return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    size_t start = s.find_first_not_of(" \t\r\n");
    // Empty or all blank: there is no number to read.
    if (start == std::string::npos) return std::nullopt;
    size_t end = s.find_last_not_of(" \t\r\n");
    std::string trimmed = s.substr(start, end - start + 1);
    // strtoll reports overflow through errno but never resets it, so an old error would make a
    // good number fail.
    errno = 0;
    char* stop = nullptr;
    long long n = std::strtoll(trimmed.c_str(), &stop, 10);
    // stop at the start means no digits were read; stop before the end means something follows
    // them, as in "12x" or "1.5".
    if (errno != 0 || stop == trimmed.c_str() || *stop != '\0') return std::nullopt;
    return static_cast<int64_t>(n);
  }
  return std::nullopt;
}

std::string ToText(const Value& value) {
  if (value.is_string()) return value.get<std::string>();
  return Write(value);
}

namespace detail {
// ReadField calls this after ReadScalar has refused the value, so a number without a fraction must
// have failed on range: 3000000000 for an int field gives "3000000000, out of range".
std::string Found(const Value& v, bool wantWholeNumber) {
  if (!v.is_number() || !wantWholeNumber) return TypeName(v);
  std::string text = Write(v);
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && std::trunc(d) != d) return text;  // 2.5: a fraction, not a range fault
  }
  return text + ", out of range";
}
}  // namespace detail

const char* TypeName(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::object: return "object";
    case Value::value_t::array: return "array";
    case Value::value_t::string: return "string";
    case Value::value_t::boolean: return "boolean";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return "whole number";
    case Value::value_t::number_float: return "number";
    default: return "other";
  }
}

bool ReadScalar(const Value& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

bool ReadScalar(const Value& v, int64_t& out) {
  if (v.is_number_integer()) {
    // The range is checked before the conversion, because get would wrap: 18446744073709551615
    // would come out as -1.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return false;
    out = v.get<int64_t>();
    return true;
  }
  if (v.is_number_float()) {
    // A float with no fractional part (1.0) is a whole number; 1.5 is not.
    double d = v.get<double>();
    // 9.0e18 lies below the int64_t limit of about 9.22e18, so the cast below cannot overflow.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e18) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

// Reads into a wide local first, so out stays untouched when the value fits int64_t but not int.
bool ReadScalar(const Value& v, int& out) {
  int64_t wide = 0;
  if (!ReadScalar(v, wide)) return false;
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(wide);
  return true;
}

// Whole numbers are accepted too: 3 is read as 3.0. Integers beyond 2^53 may be rounded.
bool ReadScalar(const Value& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return true;
}

bool ReadScalar(const Value& v, float& out) {
  double d = 0;
  if (!ReadScalar(v, d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadScalar(const Value& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

}  // namespace Engine::Json
