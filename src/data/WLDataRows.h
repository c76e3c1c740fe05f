// The row records of the eight content tables, with exactly the members of their JSON rows.
// Rows are filled by member name (VisitFields), are immutable once the tables are loaded and
// are shared by reference with every caller. Derived members (image_list, the difficulty lists,
// imgset_id_ref) are set at load by the tables and never read from the text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/E_LanguageIndex.h"

namespace WenloSoft {

// Marks a missing value: -999 in integer fields, the text "-999" in text fields.
inline constexpr int32_t DATA_EMPTY = -999;
inline constexpr const char* DATA_EMPTY_TEXT = "-999";

struct WLData_commonRow {
  int32_t id = 0;
  std::string key;
  int32_t value = 0;  // row 1: the hint cooldown in seconds

  template <class V> void VisitFields(V& v) {
    v("id", id); v("key", key); v("value", value);
  }
};

struct WLData_episodeRow {
  int32_t id = 0;
  int32_t start_level = 0;
  int32_t end_level = 0;
  int32_t episode_text_title = 0;
  int32_t episode_text = 0;
  int32_t episode_text_eng = 0;
  std::string episode_img;
  std::string wallpaper;
  std::string wallpaper_thumbnail;
  std::string intro_movie;
  std::string intro_movie_thumbnail;

  template <class V> void VisitFields(V& v) {
    v("id", id); v("start_level", start_level); v("end_level", end_level);
    v("episode_text_title", episode_text_title); v("episode_text", episode_text);
    v("episode_text_eng", episode_text_eng); v("episode_img", episode_img);
    v("wallpaper", wallpaper); v("wallpaper_thumbnail", wallpaper_thumbnail);
    v("intro_movie", intro_movie); v("intro_movie_thumbnail", intro_movie_thumbnail);
  }
};

struct WLData_imgsetHRow {
  int32_t id = 0;
  int32_t image_1 = 0, image_2 = 0, image_3 = 0, image_4 = 0, image_5 = 0;
  int32_t image_6 = 0, image_7 = 0, image_8 = 0, image_9 = 0, image_10 = 0;
  int32_t image_11 = 0, image_12 = 0, image_13 = 0, image_14 = 0, image_15 = 0;
  int32_t after_text_title = 0;
  int32_t after_text = 0;
  int32_t gellery_order = 0;
  std::string gallery_thumbnail;

  // Derived at load: the picture indexes of image_1 .. image_15 that are not -999, in order.
  std::vector<int32_t> image_list;

  template <class V> void VisitFields(V& v) {
    v("id", id);
    v("image_1", image_1); v("image_2", image_2); v("image_3", image_3); v("image_4", image_4);
    v("image_5", image_5); v("image_6", image_6); v("image_7", image_7); v("image_8", image_8);
    v("image_9", image_9); v("image_10", image_10); v("image_11", image_11);
    v("image_12", image_12); v("image_13", image_13); v("image_14", image_14);
    v("image_15", image_15);
    v("after_text_title", after_text_title); v("after_text", after_text);
    v("gellery_order", gellery_order); v("gallery_thumbnail", gallery_thumbnail);
  }

  // Rebuilds image_list from the fifteen image fields.
  void InitData();
};

struct WLData_stageHRow {
  int32_t id = 0;
  int32_t mission_id = 0;
  int32_t goal_count = 0;
  int32_t total_time = 0;
  int32_t img_time = 0;
  int32_t minus_time = 0;
  int32_t imgset_id = 0;
  std::string diff_count_1, diff_count_2, diff_count_3, diff_count_4, diff_count_5;
  std::string diff_count_6, diff_count_7, diff_count_8, diff_count_9, diff_count_10;
  std::string diff_count_11, diff_count_12, diff_count_13, diff_count_14, diff_count_15;
  int32_t ingame_tutorial = 0;
  int32_t episode = 0;
  int32_t clear_gift_id = 0;
  int32_t clear_gift_count = 0;
  int32_t star1_cutline = 0;
  int32_t star2_cutline = 0;
  int32_t star3_cutline = 0;

  // Derived at load.
  const WLData_imgsetHRow* imgset_id_ref = nullptr;  // the row named by imgset_id, or none
  int32_t StageMode = 0;
  std::vector<std::string> diff_list;
  std::vector<int32_t> diff_goal_count;
  std::vector<int32_t> diff_easyList;
  std::vector<int32_t> diff_hardList;
  std::vector<int32_t> diff_veryHardList;

  // The stage number reported to analytics: id - 10000 above 10000, else id.
  int32_t index() const { return id > 10000 ? id - 10000 : id; }

  template <class V> void VisitFields(V& v) {
    v("id", id); v("mission_id", mission_id); v("goal_count", goal_count);
    v("total_time", total_time); v("img_time", img_time); v("minus_time", minus_time);
    v("imgset_id", imgset_id);
    v("diff_count_1", diff_count_1); v("diff_count_2", diff_count_2);
    v("diff_count_3", diff_count_3); v("diff_count_4", diff_count_4);
    v("diff_count_5", diff_count_5); v("diff_count_6", diff_count_6);
    v("diff_count_7", diff_count_7); v("diff_count_8", diff_count_8);
    v("diff_count_9", diff_count_9); v("diff_count_10", diff_count_10);
    v("diff_count_11", diff_count_11); v("diff_count_12", diff_count_12);
    v("diff_count_13", diff_count_13); v("diff_count_14", diff_count_14);
    v("diff_count_15", diff_count_15);
    v("ingame_tutorial", ingame_tutorial); v("episode", episode);
    v("clear_gift_id", clear_gift_id); v("clear_gift_count", clear_gift_count);
    v("star1_cutline", star1_cutline); v("star2_cutline", star2_cutline);
    v("star3_cutline", star3_cutline);
  }

  // Sets StageMode and the difficulty lists from diff_count_1 ("goal_mix", or "-999" for none).
  // Answers false (lists left empty) when diff_count_1 is neither; the caller reports it.
  bool InitData();
};

struct WLData_musicRow {
  int32_t id = 0;
  int32_t music_title = 0;
  int32_t artist_name = 0;
  std::string music_thumbnail;
  std::string music;

  template <class V> void VisitFields(V& v) {
    v("id", id); v("music_title", music_title); v("artist_name", artist_name);
    v("music_thumbnail", music_thumbnail); v("music", music);
  }
};

struct WLData_subtitleRow {
  int32_t id = 0;
  int32_t episode = 0;
  int32_t sub_appear_time = 0;  // tenths of a second from the start of the video
  int32_t sub_remain_time = 0;  // tenths of a second
  int32_t sub_string = 0;

  template <class V> void VisitFields(V& v) {
    v("id", id); v("episode", episode); v("sub_appear_time", sub_appear_time);
    v("sub_remain_time", sub_remain_time); v("sub_string", sub_string);
  }
};

struct WLData_stringtableRow {
  // String ids the code names.
  static constexpr int32_t CONFIRM = 90005;
  static constexpr int32_t NETWORK_ERROR = 90007;
  static constexpr int32_t UNKNOWN_ERROR = 90008;
  static constexpr int32_t GPGS_LOGIN_FAIL = 90018;
  static constexpr int32_t SAVE_DATA_UPLOAD = 90025;
  static constexpr int32_t LOAD_DATA_FROM_SERVER = 90027;
  static constexpr int32_t SAVE_DATA_DOWNLOAD_NO_DATA = 90028;
  static constexpr int32_t GPGS_CONNECT_FAIL = 90042;
  static constexpr int32_t GPGS_LOAD_FAIL = 90044;

  int32_t id = 0;
  std::string kor, en, jp, zh_hans, zh_hant, vi, pt, idn, es, ru, tr;

  template <class V> void VisitFields(V& v) {
    v("id", id); v("kor", kor); v("en", en); v("jp", jp); v("zh_hans", zh_hans);
    v("zh_hant", zh_hant); v("vi", vi); v("pt", pt); v("idn", idn); v("es", es); v("ru", ru);
    v("tr", tr);
  }

  // The text in the current language, unchanged; an empty cell is an empty text (no fall-back).
  const std::string& GetLocalString() const { return GetLocalString(CurrentLanguage()); }
  // The text in a given language (NONE and unknown values read the English column).
  const std::string& GetLocalString(E_LanguageIndex language) const;
};

struct WLData_shareRow {
  int32_t id = 0;
  std::string store_address_aos;
  std::string store_address_ios;

  template <class V> void VisitFields(V& v) {
    v("id", id); v("store_address_aos", store_address_aos);
    v("store_address_ios", store_address_ios);
  }
};

}  // namespace WenloSoft
