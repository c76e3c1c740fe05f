// String-table ids that the game's code and screens name, beyond the row constants of
// WLData_stringtableRow. Every id here must exist in the string table with a text in all eleven
// languages (TableLint checks it); content/tables/README.md lists the ranges.
#pragma once

#include <array>
#include <cstdint>

namespace WenloSoft::WLStringIds {

// Common words and messages (90001 - 90099).
inline constexpr int32_t YES = 90001;
inline constexpr int32_t NO = 90002;
inline constexpr int32_t SHARE_MESSAGE = 90003;
inline constexpr int32_t CANCEL = 90004;
inline constexpr int32_t CONFIRM = 90005;
inline constexpr int32_t EXIT_QUESTION = 90006;
inline constexpr int32_t NETWORK_ERROR = 90007;
inline constexpr int32_t UNKNOWN_ERROR = 90008;
inline constexpr int32_t CLOUD_SAVE_FAILED = 90009;
inline constexpr int32_t WALLPAPER_SAVED = 90010;
inline constexpr int32_t WALLPAPER_SAVE_FAILED = 90011;
inline constexpr int32_t COMING_SOON = 90012;
inline constexpr int32_t EPISODE_COMPLETE = 90013;
inline constexpr int32_t NEW_WALLPAPER = 90014;
inline constexpr int32_t TAP_TO_START = 90015;
inline constexpr int32_t LOADING = 90016;
inline constexpr int32_t LEARN_MORE = 90017;
inline constexpr int32_t GPGS_LOGIN_FAIL = 90018;
inline constexpr int32_t AGREE = 90019;
inline constexpr int32_t DECLINE = 90020;
inline constexpr int32_t RESUME = 90021;
inline constexpr int32_t QUIT_STAGE_QUESTION = 90022;
inline constexpr int32_t PAUSED = 90023;
inline constexpr int32_t CONSENT_TITLE = 90024;
inline constexpr int32_t SAVE_DATA_UPLOAD = 90025;
inline constexpr int32_t SAVE_DATA_UPLOAD_DONE = 90026;
inline constexpr int32_t LOAD_DATA_FROM_SERVER = 90027;
inline constexpr int32_t SAVE_DATA_DOWNLOAD_NO_DATA = 90028;
inline constexpr int32_t CONSENT_TEXT = 90029;
inline constexpr int32_t HINT = 90030;
inline constexpr int32_t TUTORIAL_FIND = 90031;
inline constexpr int32_t STAGE_CLEAR = 90032;
// The stage screen's start banner (bound by its label in 03_Ingame).
inline constexpr int32_t START_BANNER = 90033;
inline constexpr int32_t GPGS_CONNECT_FAIL = 90042;
inline constexpr int32_t GPGS_LOAD_FAIL = 90044;

// Menu and screen labels (12001 - 12099). EPISODE_NUMBER takes the episode number as {0}.
inline constexpr int32_t MENU_GALLERY = 12001;
inline constexpr int32_t MENU_MEMORIES = 12002;
inline constexpr int32_t MENU_MUSIC = 12003;
inline constexpr int32_t MENU_WALLPAPERS = 12004;
inline constexpr int32_t MENU_SETTINGS = 12005;
inline constexpr int32_t MENU_MORE = 12006;
inline constexpr int32_t LEVEL_NUMBER = 12007;
inline constexpr int32_t EPISODE_NUMBER = 12008;
inline constexpr int32_t SETTING_LANGUAGE = 12009;
inline constexpr int32_t SETTING_MUSIC_VOLUME = 12010;
inline constexpr int32_t SETTING_EFFECT_VOLUME = 12011;
inline constexpr int32_t SETTING_BGM = 12012;
inline constexpr int32_t SETTING_ACHIEVEMENTS = 12013;
inline constexpr int32_t SETTING_CLOUD_SAVE = 12014;
inline constexpr int32_t CLOUD_SAVE = 12015;
inline constexpr int32_t CLOUD_LOAD = 12016;
inline constexpr int32_t CLOUD_THIS_DEVICE = 12017;
inline constexpr int32_t CLOUD_SERVER = 12018;
inline constexpr int32_t SIGN_IN = 12019;
inline constexpr int32_t PLAY = 12020;
inline constexpr int32_t SAVE_TO_GALLERY = 12021;
inline constexpr int32_t SHARE = 12022;
inline constexpr int32_t MEMORY_LOCKED = 12023;
inline constexpr int32_t SKIP = 12024;
// The achievements screen: an achievement's goal ({0} the episode), its unlock date ({0}) or
// that it is still locked, the count ({0} of {1}), and the date pattern of the language ({0}
// year, {1} month, {2} day, fmt's format specifications allowed).
inline constexpr int32_t ACHIEVEMENT_GOAL = 12060;
inline constexpr int32_t ACHIEVEMENT_UNLOCKED = 12061;
inline constexpr int32_t ACHIEVEMENT_LOCKED = 12062;
inline constexpr int32_t ACHIEVEMENT_COUNT = 12063;
inline constexpr int32_t DATE_PATTERN = 12064;

// Names of the languages in the language list, and the random background-track row.
inline constexpr int32_t LANGUAGE_KOR = 17006;
inline constexpr int32_t LANGUAGE_ENG = 17007;
inline constexpr int32_t LANGUAGE_JP = 17008;
inline constexpr int32_t BGM_RANDOM = 17009;
inline constexpr int32_t LANGUAGE_ZH_HANS = 17500;
inline constexpr int32_t LANGUAGE_ZH_HANT = 17501;
inline constexpr int32_t LANGUAGE_VN = 17502;
inline constexpr int32_t LANGUAGE_PT = 17503;
inline constexpr int32_t LANGUAGE_IDN = 17504;
inline constexpr int32_t LANGUAGE_ES = 17505;
inline constexpr int32_t LANGUAGE_RU = 17506;
inline constexpr int32_t LANGUAGE_TR = 17507;

// The wallpaper popup's get button.
inline constexpr int32_t GET_WALLPAPER = 18002;

// Every id above: the string table must hold each of them.
inline constexpr std::array<int32_t, 77> REQUIRED = {
    90001, 90002, 90003, 90004, 90005, 90006, 90007, 90008, 90009, 90010, 90011, 90012,
    90013, 90014, 90015, 90016, 90017, 90018, 90019, 90020, 90021, 90022, 90023, 90024,
    90025, 90026, 90027, 90028, 90029, 90030, 90031, 90032, 90033, 90042, 90044, 12001, 12002,
    12003, 12004, 12005, 12006, 12007, 12008, 12009, 12010, 12011, 12012, 12013, 12014,
    12015, 12016, 12017, 12018, 12019, 12020, 12021, 12022, 12023, 12024, 12060, 12061,
    12062, 12063, 12064, 17006, 17007,
    17008, 17009, 17500, 17501, 17502, 17503, 17504, 17505, 17506, 17507, 18002};

}  // namespace WenloSoft::WLStringIds
