#include "data/WLDataRows.h"

#include <charconv>
#include <string_view>

namespace WenloSoft {

void WLData_imgsetHRow::InitData() {
  const int32_t images[] = {image_1, image_2,  image_3,  image_4,  image_5,
                            image_6, image_7,  image_8,  image_9,  image_10,
                            image_11, image_12, image_13, image_14, image_15};
  image_list.clear();
  // A -999 in the middle skips that slot only; later pictures still count.
  for (int32_t image : images)
    if (image != DATA_EMPTY) image_list.push_back(image);
}

namespace {
// A whole, non-negative decimal number filling the whole text.
bool ReadCount(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}
}  // namespace

bool WLData_stageHRow::InitData() {
  StageMode = mission_id;
  diff_list.clear();
  diff_goal_count.clear();
  diff_easyList.clear();
  diff_hardList.clear();
  diff_veryHardList.clear();
  // Only the first mix is used; diff_count_2 .. 15 are kept but never examined.
  if (diff_count_1 == DATA_EMPTY_TEXT) return true;

  const std::string_view text = diff_count_1;
  const size_t split = text.find('_');
  int32_t goal = 0;
  int32_t mix = 0;
  if (split == std::string_view::npos || !ReadCount(text.substr(0, split), goal) ||
      !ReadCount(text.substr(split + 1), mix))
    return false;  // not "goal_mix": the stage has no mix rather than a made-up one

  diff_list.push_back(diff_count_1);
  diff_goal_count.push_back(goal);
  // The mix reads as decimal digits: hundreds easy, tens hard, ones very hard (6_321).
  diff_veryHardList.push_back(mix % 10);
  diff_hardList.push_back((mix / 10) % 10);
  diff_easyList.push_back((mix / 100) % 10);
  return true;
}

const std::string& WLData_stringtableRow::GetLocalString(E_LanguageIndex language) const {
  switch (language) {
    case E_LanguageIndex::KOR: return kor;
    case E_LanguageIndex::JP: return jp;
    case E_LanguageIndex::ZH_HANS: return zh_hans;
    case E_LanguageIndex::ZH_HANT: return zh_hant;
    case E_LanguageIndex::VN: return vi;
    case E_LanguageIndex::PT: return pt;
    case E_LanguageIndex::IDN: return idn;
    case E_LanguageIndex::ES: return es;
    case E_LanguageIndex::RU: return ru;
    case E_LanguageIndex::TR: return tr;
    default: return en;
  }
}

}  // namespace WenloSoft
