// Parses arbitrary text as JSON and fills a record holding every field kind the game's records
// use (booleans, whole numbers of both widths, floats, doubles, strings, lists of each, nested
// records and lists of them). What is filled must write back to JSON that fills an equal record,
// and writing a parsed document must give text that parses to the same document.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace {

struct Leaf {
  int id = 0;
  std::string name;
  std::vector<float> weights;
  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("name", name);
    v("weights", weights);
  }
  bool operator==(const Leaf&) const = default;
};

struct Record {
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<bool> switches;
  std::vector<std::vector<int>> grid;
  Leaf leaf;
  std::vector<Leaf> leaves;
  template <class V>
  void VisitFields(V& v) {
    v("flag", flag);
    v("count", count);
    v("big", big);
    v("ratio", ratio);
    v("precise", precise);
    v("text", text);
    v("numbers", numbers);
    v("words", words);
    v("switches", switches);
    v("grid", grid);
    v("leaf", leaf);
    v("leaves", leaves);
  }
  bool operator==(const Record&) const = default;
};

// Infinite floats write as null and cannot come back; they only arise from out-of-range input.
bool Finite(const Record& r) {
  auto ok = [](const std::vector<float>& v) {
    for (float f : v)
      if (!std::isfinite(f)) return false;
    return true;
  };
  if (!std::isfinite(r.ratio) || !std::isfinite(r.precise) || !ok(r.leaf.weights)) return false;
  for (const auto& l : r.leaves)
    if (!ok(l.weights)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::Json::ParseError error;
  auto value = Engine::Json::Parse(text, &error);
  if (!value) {
    if (error.reason.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  // The writer's text parses back to the same document.
  std::string written = Engine::Json::Write(*value);
  auto again = Engine::Json::Parse(written);
  if (!again) __builtin_trap();
  if (Engine::Json::Write(*again) != written) __builtin_trap();

  Record record;
  Engine::Json::FieldIssues issues;
  Engine::Json::Fill(*value, record, &issues);
  (void)Engine::Json::ToWholeNumber(*value);
  (void)Engine::Json::ToText(*value);
  if (!Finite(record)) return 0;
  auto back = Engine::Json::Parse(Engine::Json::WriteRecord(record));
  if (!back) __builtin_trap();
  Record copy;
  Engine::Json::FieldIssues none;
  Engine::Json::Fill(*back, copy, &none);
  if (!none.empty() || !(copy == record)) __builtin_trap();
  return 0;
}
