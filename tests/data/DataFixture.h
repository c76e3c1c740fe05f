// Fixture texts for the data tests: a small, valid set of the eight tables, and a scoped
// installation of texts (or of the demo tables from content/tables) as the text-asset source.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataSeams.h"

namespace WenloSoft::Testing {

using TableTexts = std::map<std::string, std::string>;

// Two episodes of two and three levels plus the coming-soon row, with everything they name.
inline TableTexts SmallTables() {
  // The tables refer to each other, so a change has to keep the ids in step. Episodes 1 and 2
  // cover levels 1 to 5, which are the five stage rows, while level 6 of the last row has none.
  // The stages use image sets 1 and 2, which share no image, and the texts use strings 101 to 103.
  // A count such as "6_321" is a goal of 6 made of 3 easy, 2 hard and 1 very hard piece, so the
  // digits must add up to the goal. The subtitles of episode 1 are rows 1 and 3, with one of
  // episode 2 between them.
  return {
      {"common", R"({"listcommonRow":[{"id":1,"key":"hint_cooltime","value":30}]})"},
      {"episode", R"({"listepisodeRow":[
        {"id":1,"start_level":1,"end_level":2,"episode_text_title":101,"episode_text":102,"episode_text_eng":103,"wallpaper":"wp_ep01","intro_movie":"movie_ep01"},
        {"id":2,"start_level":3,"end_level":5,"episode_text_title":101,"episode_text":102,"episode_text_eng":103,"wallpaper":"wp_ep02","intro_movie":"movie_ep02"},
        {"id":3,"start_level":6,"end_level":6,"episode_text_title":101,"episode_text":-999,"episode_text_eng":-999,"wallpaper":"-999","intro_movie":"-999"}]})"},
      {"imgsetH", R"({"listimgsetHRow":[
        {"id":1,"image_1":1,"image_2":2,"image_3":-999,"image_4":-999,"image_5":-999,"image_6":-999,"image_7":-999,"image_8":-999,"image_9":-999,"image_10":-999,"image_11":-999,"image_12":-999,"image_13":-999,"image_14":-999,"image_15":-999,"after_text_title":101,"after_text":102},
        {"id":2,"image_1":3,"image_2":-999,"image_3":-999,"image_4":-999,"image_5":-999,"image_6":-999,"image_7":-999,"image_8":-999,"image_9":-999,"image_10":-999,"image_11":-999,"image_12":-999,"image_13":-999,"image_14":-999,"image_15":-999,"after_text_title":-999,"after_text":102}]})"},
      {"stageH", R"({"liststageHRow":[
        {"id":1,"imgset_id":1,"diff_count_1":"3_300","episode":-999,"clear_gift_id":-999},
        {"id":2,"imgset_id":2,"diff_count_1":"6_321"},
        {"id":3,"imgset_id":1,"diff_count_1":"8_080"},
        {"id":4,"imgset_id":2,"diff_count_1":"-999","diff_count_2":"5_500"},
        {"id":5,"imgset_id":1,"diff_count_1":"4_400"}]})"},
      {"music", R"({"listmusicRow":[{"id":1,"music_title":101,"artist_name":102,"music":"bgm_01"}]})"},
      {"subtitle", R"({"listsubtitleRow":[
        {"id":1,"episode":1,"sub_appear_time":0,"sub_remain_time":20,"sub_string":101},
        {"id":2,"episode":2,"sub_appear_time":5,"sub_remain_time":20,"sub_string":102},
        {"id":3,"episode":1,"sub_appear_time":30,"sub_remain_time":20,"sub_string":103}]})"},
      {"stringtable", R"({"liststringtableRow":[
        {"id":101,"kor":"하나","en":"one","jp":"いち","zh_hans":"一","zh_hant":"壹","vi":"một","pt":"um","idn":"satu","es":"uno","ru":"один","tr":"bir"},
        {"id":102,"kor":"","en":"two","jp":"に","zh_hans":"二","zh_hant":"貳","vi":"hai","pt":"dois","idn":"dua","es":"dos","ru":"два","tr":"iki"},
        {"id":103,"kor":"셋","en":"three","jp":"さん","zh_hans":"三","zh_hant":"參","vi":"ba","pt":"três","idn":"tiga","es":"tres","ru":"три","tr":"üç"}]})"},
      {"share", R"({"listshareRow":[{"id":1,"store_address_aos":"market://details?id=x","store_address_ios":"itms-apps://x"}]})"},
  };
}

// Installs texts as the text-asset source for the life of the object and records every name
// asked for, in order.
class ScopedTextAssets {
 public:
  explicit ScopedTextAssets(TableTexts texts) : _texts(std::make_shared<TableTexts>(std::move(texts))) {
    // The source holds shared pointers and not this, so a copy of it that outlives the object
    // still finds valid texts and a valid list.
    auto texts_ = _texts;
    auto asked = _asked;
    _previous = SetTextAssetSource([texts_, asked](const std::string& name) -> std::optional<std::string> {
      // The name is noted before the lookup, so names without a text show up in Asked as well.
      asked->push_back(name);
      auto it = texts_->find(name);
      // A missing name gives no value, which the reader can tell from a text that is present but
      // empty.
      if (it == texts_->end()) return std::nullopt;
      return it->second;
    });
  }
  // Puts back the source that was there at construction. Nested objects therefore have to end in
  // reverse order, as they do when they are plain locals.
  ~ScopedTextAssets() { SetTextAssetSource(std::move(_previous)); }
  // A copy would put the former source back a second time, perhaps while the other object is still
  // in use.
  ScopedTextAssets(const ScopedTextAssets&) = delete;
  ScopedTextAssets& operator=(const ScopedTextAssets&) = delete;

  // The reference is good only while this object lives. The list keeps growing as names are asked
  // for.
  const std::vector<std::string>& Asked() const { return *_asked; }

 private:
  std::shared_ptr<TableTexts> _texts;
  // Created here and not in the constructor body, so the pointer is already set when the body
  // copies it into the source.
  std::shared_ptr<std::vector<std::string>> _asked = std::make_shared<std::vector<std::string>>();
  TextAssetSource _previous;
};

// The eight demo tables as authored in content/tables.
inline TableTexts DemoTables() {
  TableTexts texts;
  for (const char* name : {"common", "episode", "imgsetH", "stageH", "music", "subtitle", "stringtable", "share"}) {
    // Binary mode keeps the bytes as they are in the file, line ends included.
    std::ifstream file(std::string(TUFFLE_SOURCE_DIR) + "/content/tables/" + name + ".json", std::ios::binary);
    // A table that cannot be opened is left out without a message, so a caller that needs all
    // eight has to check the size of the result.
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    texts[name] = text.str();
  }
  return texts;
}

}  // namespace WenloSoft::Testing
