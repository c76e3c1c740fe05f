/*
 * Checks what single data rows compute from their own cells, without a manager or assets. Image
 * set and stage rows are filled by hand and then given InitData, which builds their derived lists;
 * the stage index and the localized string are worked out when asked for. The string test also
 * depends on the current language, which is shared state outside the row and has to be put back
 * afterwards.
 */
#include "data/WLDataRows.h"

#include <gtest/gtest.h>

namespace WenloSoft {
namespace {

TEST(WLDataImageSet, ImageListSkipsEveryEmptySlotAndKeepsOrder) {
  struct Case {
    std::vector<int32_t> images;  // image_1 .. image_n, the rest -999
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {{5, -999, 7}, {5, 7}},
      {{-999, -999}, {}},
      {{3, 1, 2}, {3, 1, 2}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {{-999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, 42}, {42}},
  };
  for (const auto& c : cases) {
    WLData_imgsetHRow row;
    // Pointers to the fifteen separate members let the loop fill them by number. With {5, -999,
    // 7}, slots 4 to 15 also become empty and the list must be {5, 7}.
    int32_t* slots[] = {&row.image_1,  &row.image_2,  &row.image_3,  &row.image_4,  &row.image_5,
                        &row.image_6,  &row.image_7,  &row.image_8,  &row.image_9,  &row.image_10,
                        &row.image_11, &row.image_12, &row.image_13, &row.image_14, &row.image_15};
    for (size_t i = 0; i < 15; ++i) *slots[i] = i < c.images.size() ? c.images[i] : DATA_EMPTY;
    row.image_list = {99};  // rebuilt, not appended to
    row.InitData();
    EXPECT_EQ(row.image_list, c.expected);
  }
}

// The part after the underscore is read as hundreds, tens and units for easy, hard and very hard.
// So "8_080" gives 0, 8, 0, and the short "2_2" gives 0, 0, 2.
TEST(WLDataStage, DifficultyMixReadsGoalAndDigitsOfTheFirstMixOnly) {
  struct Case {
    const char* text;
    bool valid;
    int goal, easy, hard, veryHard;  // -1: lists empty
  };
  // "-999" is valid and means no mix, while an empty text is an error; both leave the lists empty.
  // A missing part, a missing underscore, a stray letter or a minus sign on either side is
  // refused.
  const Case cases[] = {
      {"6_321", true, 6, 3, 2, 1},
      {"4_400", true, 4, 4, 0, 0},
      {"8_080", true, 8, 0, 8, 0},
      {"2_2", true, 2, 0, 0, 2},
      {"18_882", true, 18, 8, 8, 2},
      {"-999", true, -1, -1, -1, -1},
      {"", false, -1, -1, -1, -1},
      {"6321", false, -1, -1, -1, -1},
      {"6_", false, -1, -1, -1, -1},
      {"_321", false, -1, -1, -1, -1},
      {"6_3x1", false, -1, -1, -1, -1},
      {"-6_321", false, -1, -1, -1, -1},
      {"6_-321", false, -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    WLData_stageHRow row;
    row.mission_id = 7;
    row.diff_count_1 = c.text;
    // A well-formed second mix would add a second entry to each list if it were read.
    row.diff_count_2 = "5_500";  // never examined
    EXPECT_EQ(row.InitData(), c.valid) << c.text;
    // Checked before the branch on the goal, because StageMode takes mission_id even when the mix
    // is refused.
    EXPECT_EQ(row.StageMode, 7);
    if (c.goal < 0) {
      EXPECT_TRUE(row.diff_list.empty() && row.diff_goal_count.empty() && row.diff_easyList.empty() &&
                  row.diff_hardList.empty() && row.diff_veryHardList.empty())
          << c.text;
      continue;
    }
    EXPECT_EQ(row.diff_list, std::vector<std::string>{c.text});
    EXPECT_EQ(row.diff_goal_count, std::vector<int32_t>{c.goal}) << c.text;
    EXPECT_EQ(row.diff_easyList, std::vector<int32_t>{c.easy}) << c.text;
    EXPECT_EQ(row.diff_hardList, std::vector<int32_t>{c.hard}) << c.text;
    EXPECT_EQ(row.diff_veryHardList, std::vector<int32_t>{c.veryHard}) << c.text;
  }
}

TEST(WLDataStage, IndexDropsTheTenThousandOffset) {
  // The offset goes only above 10000: 10001 becomes 1, but 10000 itself and negative ids stay as
  // they are.
  const std::pair<int32_t, int32_t> cases[] = {{12, 12}, {10000, 10000}, {10001, 1}, {10012, 12}, {-5, -5}};
  for (auto [id, index] : cases) {
    WLData_stageHRow row;
    row.id = id;
    EXPECT_EQ(row.index(), index) << id;
  }
}

TEST(WLDataStringTable, LocalStringFollowsTheCurrentLanguageWithoutFallBack) {
  // Each cell holds the name of its own column, so a string taken from the wrong column shows at
  // once.
  WLData_stringtableRow row{0, "kor", "en", "jp", "zh_hans", "zh_hant", "vi", "pt", "idn", "es", "ru", "tr"};
  const E_LanguageIndex saved = CurrentLanguage();
  for (E_LanguageIndex language : ALL_LANGUAGES) {
    SetCurrentLanguage(language);
    EXPECT_EQ(row.GetLocalString(), LanguageColumnName(language));
  }
  // NONE and a value outside the enumeration both select the English column.
  for (E_LanguageIndex language : {E_LanguageIndex::NONE, static_cast<E_LanguageIndex>(42)}) {
    SetCurrentLanguage(language);
    EXPECT_EQ(row.GetLocalString(), "en");
  }
  // An empty cell for a known language stays empty; English does not step in for it.
  row.kor.clear();
  SetCurrentLanguage(E_LanguageIndex::KOR);
  EXPECT_EQ(row.GetLocalString(), "");
  SetCurrentLanguage(saved);
}

}  // namespace
}  // namespace WenloSoft
