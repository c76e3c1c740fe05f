// Where each archive family lies in the packaged-data folder, for build, check and list.
#pragma once

#include <string_view>

namespace Pack {

struct FamilyLayout {
  std::string_view family;  // authoring folder and entry-path family ("JsonData", "Resource")
  std::string_view folder;  // below the packaged-data folder
  bool hasTotalInfo;        // writes _manifestTotalInfo.json
};

inline constexpr FamilyLayout kFamilies[] = {
    {"JsonData", "JsonData/Android", false},
    {"Resource", "AssetBundles/Android", true},
};

}  // namespace Pack
