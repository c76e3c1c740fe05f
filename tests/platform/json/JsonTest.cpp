#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace Engine::Json {
namespace {

struct Inner {
  int a = 0;
  template <class V> void VisitFields(V& v) { v("a", a); }
};

struct Record {
  int id = 7;
  float speed = 1.5f;
  std::string name = "keep";
  bool on = false;
  std::vector<int> list;
  std::vector<Inner> inner;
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
  struct Case { const char* text; const char* member; };
  const Case cases[] = {
      {R"({"id":"12"})", "id"},
      {R"({"id":1.5})", "id"},
      {R"({"id":99999999999})", "id"},
      {R"({"name":3})", "name"},
      {R"({"list":{"x":1}})", "list"},
      {R"({"list":[1,"x",3]})", "list[1]"},
      {R"({"inner":[{"a":"q"}]})", "inner[0].a"},
  };
  for (const auto& c : cases) {
    Record r;
    FieldIssues issues;
    Fill(*Parse(c.text), r, &issues);
    ASSERT_EQ(issues.size(), 1u) << c.text;
    EXPECT_EQ(issues[0].member, c.member) << c.text;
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
  EXPECT_EQ(error.line, 3u);
  EXPECT_EQ(error.column, 3u);
  EXPECT_FALSE(error.reason.empty());
  EXPECT_FALSE(Parse("", &error));
}

TEST(JsonWholeNumber, NumbersAndNumericStrings) {
  EXPECT_EQ(ToWholeNumber(Value(12)), 12);
  EXPECT_EQ(ToWholeNumber(Value("12")), 12);
  EXPECT_EQ(ToWholeNumber(Value(" -3 ")), -3);
  EXPECT_EQ(ToWholeNumber(Value(2.9)), 2);
  EXPECT_FALSE(ToWholeNumber(Value("12a")));
  EXPECT_FALSE(ToWholeNumber(Value("")));
  EXPECT_FALSE(ToWholeNumber(Value::array()));
  EXPECT_FALSE(ToWholeNumber(Value("99999999999999999999999")));
}

}  // namespace
}  // namespace Engine::Json
