// VideoCaption: the timed subtitles under an episode's video, used by the episode popup before
// an episode's first stage (PopupEpisode) and by the memories viewer (MemoryDetailView). Its
// element holds the caption label txtSubtitle (a WLText), which is shown only while a line is due.
// Contract:
//  - SetData(episode): the episode's subtitle rows in table order become listSubtitles and the
//    caption hides. Before SetData, SetText does nothing.
//  - SetText(time), time in seconds from the start of the video: the first row (table order)
//    whose start and end, computed in single precision from tenths of a second
//    (start = appear x 0.1, end = (appear + remain) x 0.1), hold start <= time <= end (both ends
//    included, compared in double precision) gives the caption its string-table text in the
//    current language; no such row hides the caption. Overlapping rows go by table order; a gap
//    between rows hides the caption.
//  - A row naming a string the table lacks shows an empty caption; the lookup's error line is
//    written once per row and language, not once per frame.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/E_LanguageIndex.h"
#include "data/WLDataRows.h"
#include "platform/scene/Component.h"

namespace WenloSoft {

class WLText;

class VideoCaption : public Engine::Component {
 public:
  WLText* txtSubtitle = nullptr;
  // The episode's rows (copies: the caption never points into a table); none before SetData.
  std::optional<std::vector<WLData_subtitleRow>> listSubtitles;

  void SetData(int32_t episode);
  void SetText(double time);

  // The row shown now (its place in listSubtitles), or -1 while the caption is hidden.
  int shownIndex() const { return _shownIndex; }
  bool isCaptionShown() const;

 protected:
  void Awake() override;

 private:
  void ShowCaption(bool show);
  int _shownIndex = -1;
  E_LanguageIndex _shownLanguage = E_LanguageIndex::NONE;
};

// Registers "VideoCaption" by class name (once; the screens that hold one call it).
void RegisterVideoCaptionComponents();

}  // namespace WenloSoft
