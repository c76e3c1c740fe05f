/*
 * Checks how JSON text becomes C++ records and back, and how bad input is turned down. Two small
 * records list their fields once in VisitFields, and both Fill and WriteRecord work from that
 * list. Parse comes before Fill and gives an empty result with a position and reason when the text
 * is malformed, too deep or too long. Fill never gives up as a whole: it reports each member of
 * the wrong type by its path and leaves that member's value alone.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace Engine::Json {
namespace {

// Small enough to show that a record inside an array is filled and reported through its own
// VisitFields.
struct Inner {
  int a = 0;
  template <class V> void VisitFields(V& v) { v("a", a); }
};

struct Record {
  // The starting values differ from zero and empty, so a member that is kept can be told from one
  // that was reset.
  int id = 7;
  float speed = 1.5f;
  std::string name = "keep";
  bool on = false;
  std::vector<int> list;
  std::vector<Inner> inner;
  // One list serves reading and writing. The strings are the member names in the JSON, and the
  // order of the calls is the order in which they are written.
  template <class V> void VisitFields(V& v) {
    v("id", id); v("speed", speed); v("name", name); v("on", on); v("list", list); v("inner", inner);
  }
};

TEST(JsonFill, FillsByNameKeepsMissingIgnoresUnknown) {
  auto value = Parse(R"({"name":"별","unknown":3,"list":[1,2,3],"inner":[{"a":4}],"on":true})");
  ASSERT_TRUE(value);
  Record r;
  FieldIssues issues;
  Fill(*value, r, &issues);
  // Neither a missing member nor an unknown one counts as an issue.
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(r.id, 7);
  EXPECT_FLOAT_EQ(r.speed, 1.5f);
  EXPECT_EQ(r.name, "별");
  EXPECT_TRUE(r.on);
  EXPECT_EQ(r.list, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(r.inner.size(), 1u);
  EXPECT_EQ(r.inner[0].a, 4);
}

TEST(JsonFill, WrongTypesAreReportedAndKeepTheirValue) {
  // The reason says what was found: a number by its value, anything else by its type.
  struct Case { const char* text; const char* member; const char* reason; };
  // The member column shows how paths are built: list[1] for an element, inner[0].a for a field of
  // a nested record. -3000000000.0 is a whole number despite its decimal point, so it fails only
  // for lying below the int range.
  const Case cases[] = {
      {R"({"id":"12"})", "id", "expected a whole number, found string"},
      {R"({"id":1.5})", "id", "expected a whole number, found 1.5"},
      {R"({"id":99999999999})", "id", "expected a whole number, found 99999999999, out of range"},
      {R"({"id":1e30})", "id", "expected a whole number, found 1e+30, out of range"},
      {R"({"id":-3000000000.0})", "id", "expected a whole number, found -3000000000.0, out of range"},
      {R"({"name":3})", "name", "expected a string, found whole number"},
      {R"({"list":{"x":1}})", "list", "expected an array, found object"},
      {R"({"list":[1,"x",3]})", "list[1]", "expected a whole number, found string"},
      {R"({"inner":[{"a":"q"}]})", "inner[0].a", "expected a whole number, found string"},
  };
  for (const auto& c : cases) {
    Record r;
    FieldIssues issues;
    Fill(*Parse(c.text), r, &issues);
    ASSERT_EQ(issues.size(), 1u) << c.text;
    EXPECT_EQ(issues[0].member, c.member) << c.text;
    EXPECT_EQ(issues[0].reason, c.reason) << c.text;
    EXPECT_EQ(r.id, 7) << c.text;
    EXPECT_EQ(r.name, "keep") << c.text;
  }
}

TEST(JsonWrite, CompactDeclarationOrderLowerCaseEscapes) {
  Record r;
  r.name = "한é";
  r.list = {3};
  EXPECT_EQ(WriteRecord(r),
            R"({"id":7,"speed":1.5,"name":"\ud55c\u00e9","on":false,"list":[3],"inner":[]})");
}

TEST(JsonParse, ErrorNamesLineAndColumn) {
  ParseError error;
  EXPECT_FALSE(Parse("{\n  \"a\": 1,\n  oops\n}", &error));
  // Lines and columns count from 1: the "o" of "oops" follows two spaces on the third line.
  EXPECT_EQ(error.line, 3u);
  EXPECT_EQ(error.column, 3u);
  EXPECT_FALSE(error.reason.empty());
  EXPECT_FALSE(Parse("", &error));
}

// Hostile texts are refused before parsing: deep nesting would cost the stack, size the memory.
TEST(JsonParse, NestingAndSizeLimits) {
  const auto nested = [](size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  EXPECT_TRUE(Parse(nested(kMaxDepth, '[', ']')));
  for (size_t depth : {kMaxDepth + 1, size_t(10000), size_t(100000)}) {
    ParseError error;
    EXPECT_FALSE(Parse(nested(depth, '[', ']'), &error)) << depth;
    EXPECT_EQ(error.reason, "arrays and objects nest deeper than 1024 levels") << depth;
    // The byte counts from 0. The brackets at 0 to 1023 use up the 1024 levels, so the one at 1024
    // is the first too many.
    EXPECT_EQ(error.byte, kMaxDepth) << "the first bracket too deep";
  }
  // Objects count too, and so does nesting inside a table row; brackets in strings do not.
  std::string row = "{\"listcommonRow\":[{\"id\":1,\"key\":" + nested(10000, '[', ']') + "}]}";
  ParseError error;
  EXPECT_FALSE(Parse(row, &error));
  const size_t run = row.find("[[");  // the run starts at depth 4
  // Three brackets are open before the run, so its first one is at depth 4. Depth 1025 comes 1021
  // places later, which is kMaxDepth - 3; the column below is one more because it counts from 1.
  EXPECT_EQ(error.byte, run + kMaxDepth - 3);
  EXPECT_EQ(error.ToString(), "line 1, column " + std::to_string(run + kMaxDepth - 2) +
                                  ": arrays and objects nest deeper than 1024 levels");
  std::string deepObjects;
  // The loop includes kMaxDepth itself and so opens 1025 objects, one level too many.
  for (size_t i = 0; i <= kMaxDepth; ++i) deepObjects += "{\"a\":";
  deepObjects += "1" + std::string(kMaxDepth + 1, '}');
  EXPECT_FALSE(Parse(deepObjects));
  EXPECT_TRUE(Parse("[\"" + std::string(1000, '[') + "\\\"[\"]")) << "brackets in a string, past an escaped quote";
  EXPECT_EQ(FirstTooDeep("[[", 1), 1u);
  EXPECT_EQ(FirstTooDeep("[\"[[\"]", 1), std::nullopt);

  // The brackets and quotes add four bytes to a string that already fills the limit, so the text
  // is 8388612 bytes long.
  std::string big = "[\"" + std::string(kMaxTextBytes, 'x') + "\"]";
  EXPECT_FALSE(Parse(big, &error));
  EXPECT_EQ(error.ToString(), "the text is " + std::to_string(big.size()) + " bytes, over the limit of 8388608 for a JSON text");
}

TEST(JsonWholeNumber, NumbersAndNumericStrings) {
  EXPECT_EQ(ToWholeNumber(Value(12)), 12);
  EXPECT_EQ(ToWholeNumber(Value("12")), 12);
  EXPECT_EQ(ToWholeNumber(Value(" -3 ")), -3);
  // A fraction is cut off, not rounded. In a string, spaces around the number are allowed, but a
  // trailing letter, no digits at all or a value too large gives no result.
  EXPECT_EQ(ToWholeNumber(Value(2.9)), 2);
  EXPECT_FALSE(ToWholeNumber(Value("12a")));
  EXPECT_FALSE(ToWholeNumber(Value("")));
  EXPECT_FALSE(ToWholeNumber(Value::array()));
  EXPECT_FALSE(ToWholeNumber(Value("99999999999999999999999")));
}

}  // namespace
}  // namespace Engine::Json
