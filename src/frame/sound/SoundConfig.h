// The records of the "SoundInfo" configuration and the effect names the game plays.
//  - SoundConfig: one entry of arrSoundInfo: type "BGM" (the music list) or an effect group's
//    name, the group's path (stored, not otherwise used) and its indexList. In the music list
//    each element of indexList is a track's archive asset name; in an effect group each element
//    is itself a JSON text of a WLEffectConfig.
//  - WLEffectConfig: one effect: its Name and the asset names of its clip variants (Index).
//  - SoundFileName: the effect names code plays, as constants.
// Read by WLSound::ParseSoundInfo.
#pragma once

#include <string>
#include <vector>

namespace WenloSoft {

struct SoundConfig {
  std::string type;
  std::string path;
  std::vector<std::string> indexList;

  template <class V>
  void VisitFields(V& v) {
    v("type", type);
    v("path", path);
    v("indexList", indexList);
  }
};

struct WLEffectConfig {
  std::string Name;
  std::vector<std::string> Index;

  template <class V>
  void VisitFields(V& v) {
    v("Name", Name);
    v("Index", Index);
  }
};

struct SoundFileName {
  static constexpr const char* menu_select = "menu_select";
  static constexpr const char* tf_clear = "tf_clear";
  static constexpr const char* tf_get_wallpaper = "tf_get_wallpaper";
  static constexpr const char* tf_btn_enter = "tf_btn_enter";
  static constexpr const char* tf_btn_lock = "tf_btn_lock";
  static constexpr const char* tf_menu_slide = "tf_menu_slide";
  static constexpr const char* tf_move_theme = "tf_move_theme";
  static constexpr const char* tf_btn_title_enter = "tf_btn_title_enter";
  static constexpr const char* tf_collect = "tf_collect";
  static constexpr const char* tf_error = "tf_error";
  static constexpr const char* tf_hint = "tf_hint";
};

}  // namespace WenloSoft
