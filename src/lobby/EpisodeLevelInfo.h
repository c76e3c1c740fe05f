// EpisodeLevelInfo: the lobby's level panel under the episode in focus: the episode's number
// line (string 12008 with the episode number), title and description in the display language,
// and a row of level numbers (EpisodeLevelNumber), one per level of the episode. The selected
// number is the level the enter button plays (selectedLevel, -1 for none).
//
// Selection rule of Refresh, from the record's selectLevel: beyond the episode's last level the
// last number (selectedLevel = end_level); inside the episode that level's number; before the
// episode none (-1). Numbers are reused: a refresh parks every number in use and the next takes
// from the parked ones before making new ones from the lobby frame's template, so the count of
// number objects only grows to the longest episode. The row is centred under the panel.
//
// Elements, named after the fields: "_txtEpisode", "_txtEpisodeTitle", "_txtEpisodeDesc" (Text
// or WLText), "_transLevelParent" (the numbers' parent). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace WenloSoft {

class EpisodeLevelNumber;

class EpisodeLevelInfo : public Engine::Component {
 public:
  Engine::Text* _txtEpisode = nullptr;
  Engine::Text* _txtEpisodeTitle = nullptr;
  Engine::Text* _txtEpisodeDesc = nullptr;
  Engine::GameObject* _transLevelParent = nullptr;
  std::vector<EpisodeLevelNumber*> _listPool;
  std::vector<EpisodeLevelNumber*> _listUse;
  int32_t _selectedLevel = -1;
  int32_t _episode = 0;

  // Rebuilds the panel for the episode (hidden for the coming-soon one).
  void Refresh(int32_t episode);
  void RefreshLanguage();
  // Shows the numbers in use one after another (0.2 s apart); answers their count.
  int ShowNumberBySequence();
  // Selects and opens the number of `level`.
  void SetNumber(int32_t level);
  // Hides every number in use.
  void Initialize();
  int32_t selectedLevel() const { return _selectedLevel; }
  const std::vector<EpisodeLevelNumber*>& numbers() const { return _listUse; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  void DelegateClick(int32_t realLevel) { _selectedLevel = realLevel; }
  EpisodeLevelNumber* TakeNumber();
  bool _bound = false;
};

}  // namespace WenloSoft
