// TableLint: the content checks of a loaded set of tables, answering one readable fault per
// problem (empty when the tables are sound). Used by the data tests on the demo tables and by
// `tuffle-pack check` on a packaged-data folder.
//
// Checks: every string id the tables or the code name exists with all eleven cells filled;
// the playable episodes cover levels 1.. without gaps or overlaps and the last (coming-soon) row
// starts right after them; every level has a stage row and every stage's image set exists with
// pictures (indexes >= 1, each used by one image set only); every difficulty mix is goal_mix with
// at most 8 easy, 8 hard and 2 very hard pieces adding up to the goal; the music rows are
// numbered 1..M with a clip name; every playable episode has a wallpaper, an intro video and
// timed subtitle lines; common row 1 holds a positive hint cooldown; a share row exists.
#pragma once

#include <string>
#include <vector>

namespace WenloSoft {

class WLDataManager;

std::vector<std::string> TableLint(const WLDataManager& data);

}  // namespace WenloSoft
