// The content tables of the menu video tests, installed once per test binary (the tables are
// process-wide).
// Episodes: 1 "memory_test" (the viewer's test video), 2 "missing" (no file), 3 the coming-soon
// row. Subtitles: episode 1 2.5-5.5 s "one", 6.0-7.0 s "two" and 6.5-8.5 s "three" (overlapping
// the one before); episode 2 a line ending at 5.6 s; episode 3 a line with no Korean text;
// episode 4 a line whose text the table lacks.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "support/TestTables.h"

namespace WenloSoft::Testing {

inline void LoadMenuVideoTablesOnce() {
  std::map<std::string, std::string> t;
  t["common"] = R"({"listcommonRow":[{"id":1,"key":"hint_cooltime","value":10}]})";
  t["episode"] = R"({"listepisodeRow":[{"id":1,"start_level":1,"end_level":1,"intro_movie":"memory_test"},)"
                 R"({"id":2,"start_level":2,"end_level":2,"intro_movie":"missing"},)"
                 R"({"id":3,"start_level":3,"end_level":3,"intro_movie":"-999"}]})";
  t["imgsetH"] = R"({"listimgsetHRow":[]})";
  t["stageH"] = R"({"liststageHRow":[]})";
  t["music"] = R"({"listmusicRow":[]})";
  t["subtitle"] =
      R"({"listsubtitleRow":[{"id":1,"episode":1,"sub_appear_time":25,"sub_remain_time":30,"sub_string":401},)"
      R"({"id":2,"episode":2,"sub_appear_time":0,"sub_remain_time":56,"sub_string":404},)"
      R"({"id":3,"episode":1,"sub_appear_time":60,"sub_remain_time":10,"sub_string":402},)"
      R"({"id":4,"episode":1,"sub_appear_time":65,"sub_remain_time":20,"sub_string":403},)"
      R"({"id":5,"episode":3,"sub_appear_time":0,"sub_remain_time":10,"sub_string":405},)"
      R"({"id":6,"episode":4,"sub_appear_time":0,"sub_remain_time":10,"sub_string":499}]})";
  t["stringtable"] =
      R"({"liststringtableRow":[{"id":401,"en":"one","kor":"하나","jp":"いち"},{"id":402,"en":"two"},)"
      R"({"id":403,"en":"three"},{"id":404,"en":"four"},{"id":405,"en":"five","kor":""}]})";
  t["share"] = R"({"listshareRow":[]})";
  LoadTablesOnce(TablesFrom(std::move(t)));
}

}  // namespace WenloSoft::Testing
