/*
 * Shows one stage's picture with paged text and, on demand, rings over the places where its pieces
 * were found. SetImage looks up the picture and asks for it through RequestPicture; the answer
 * reaches OnPicture, which shows the texture, builds the pages and refreshes the rings. _stageMap
 * names the stage's own picture and _shownMap the one on screen; SetFoundMap and RefreshFoundMap
 * compare the found entry's map with _shownMap to decide whether another picture must be loaded
 * before rings can be placed. Stepping to a neighbour runs SetData again on the same viewer.
 */
#include "menus/GalleryDetailView.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/GlobalManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/AnimationWidgets.h"
#include "menus/MoreGallery.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "stage/MapDataFile.h"
#include "stage/StageObjectLoader.h"
#include "stage/StageServices.h"

namespace WenloSoft {

namespace {

void PlayEffect(const char* name) {
  WLSound::Instance()->effect().Play(name);
}

// A missing row gives an empty string, so a page built from it is blank but still counts as a
// page.
std::string LocalString(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString() : std::string();
}

// The picture set row of a stage, or none (logged by the tables).
const WLData_imgsetHRow* PictureSetOf(int stage) {
  const WLData_stageHRow* row = WLDataManager::Instance().GetstageHRow(stage);
  if (!row) return nullptr;
  // The row's resolved reference is preferred; the lookup by id is the fallback while that
  // reference is null.
  return row->imgset_id_ref ? row->imgset_id_ref : WLDataManager::Instance().GetimgsetHRow(row->imgset_id);
}

void SetInteractable(Engine::Button* button, bool value) {
  if (button) button->SetInteractable(value);
}

}  // namespace

void LobbySwipeArea::OnPointerDown(Engine::PointerEventData& event) {
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->OnBackgroundDown(event.position);
}

void LobbySwipeArea::OnPointerUp(Engine::PointerEventData& event) {
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->OnBackgroundUp(event.position);
}

void GalleryDetailView::WenloAwake() {
  DetailViewBase::WenloAwake();
  Engine::GameObject& root = *gameObject();
  imgImage = FindComponent<Engine::RawImage>(root, "imgImage");
  imgImageForCapture = FindComponent<Engine::RawImage>(root, "imgImageForCapture");
  if (imgImageForCapture)
    _captureGroup = imgImageForCapture->gameObject()->GetComponent<Engine::CanvasGroup>();
  textDesc = FindComponent<Engine::Text>(root, "textDesc");
  btnNextDesc = FindComponent<Engine::Button>(root, "btnNextDesc");
  btnPrevImage = FindComponent<Engine::Button>(root, "btnPrevImage");
  btnNextImage = FindComponent<Engine::Button>(root, "btnNextImage");
  aniUnderbar = FindElement(root, "aniUnderbar");
  if (aniUnderbar) _underbarAnimator = aniUnderbar->GetComponent<Engine::Animator>();
  btnFoundMap = FindComponent<Engine::Button>(root, "btnFoundMap");
  foundMapRings = FindElement(root, "foundMapRings");
  if (foundMapRings) _ringTemplate = FindElement(*foundMapRings, "ringTemplate");
  // The template itself stays hidden; PlaceRings clones it and activates the clones.
  if (_ringTemplate) _ringTemplate->SetActive(false);
  if (btnNextDesc) btnNextDesc->onClick.AddListener([this] { OnClickNextDesc(); });
  if (btnPrevImage)
    btnPrevImage->onClick.AddListener([this] {
      PlayEffect("menu_select");
      PrevImage();
    });
  if (btnNextImage)
    btnNextImage->onClick.AddListener([this] {
      PlayEffect("menu_select");
      NextImage();
    });
  if (btnFoundMap) btnFoundMap->onClick.AddListener([this] { OnClickFoundMap(); });
  // Just these four are reported when absent. The other elements are optional, and the code that
  // uses them checks for null.
  for (const char* name : {"imgImage", "textDesc", "btnPrevImage", "btnNextImage"})
    if (!FindElement(root, name))
      WLDebug::LogError(fmt::format("GalleryDetailView: the viewer has no element {}", name));
}

// The stage buttons go off before the base class starts to open the viewer; OnCompleteSafety turns
// them on again according to the menu's position.
void GalleryDetailView::SetData(int index_, std::function<void()> onHide_) {
  SetInteractable(btnPrevImage, false);
  SetInteractable(btnNextImage, false);
  DetailViewBase::SetData(index_, std::move(onHide_));
}

void GalleryDetailView::SetImage(int index_) {
  const WLData_imgsetHRow* set = PictureSetOf(index_);
  if (!set || set->image_1 == WLDataManager::EMPTY) {
    WLDebug::LogError(fmt::format("GalleryDetailView: stage {} has no picture; the viewer closes", index_));
    Hide();
    return;
  }
  // Both fields must be set before the request: OnPicture ends in RefreshFoundMap, which reads the
  // found entry of the new stage.
  _stageMap = set->image_1;
  _foundEntry = StageFoundMap::Read(index_);
  RequestPicture(_stageMap, false);
}

void GalleryDetailView::RequestPicture(int32_t map, bool forFoundMap) {
  // The answer carries the number of its request and is dropped when a newer one exists: if
  // request 4 is still loading when the user steps on, _request becomes 5 and answer 4 no longer
  // matches. The Ref is tested first, so an answer arriving after the viewer is gone does nothing.
  const int request = ++_request;
  Engine::Ref<GalleryDetailView> self = this;
  auto answer = [self, request, map, forFoundMap](std::shared_ptr<const StageDataBundle> bundle) {
    if (!self || self->_request != request) return;
    self->OnPicture(map, forFoundMap, std::move(bundle));
  };
  // A loader set in the stage services takes precedence; without one the archives are read
  // directly.
  auto& service = GetStageServices().loadStageObject;
  if (service)
    service(MapDataFile::StageObjectName(map), answer);
  else
    LoadStageObjectFromArchives(MapDataFile::StageObjectName(map), answer);
}

void GalleryDetailView::OnPicture(int32_t map, bool forFoundMap,
                                  std::shared_ptr<const StageDataBundle> bundle) {
  // A failed found-map picture just turns the toggle off and leaves the stage's picture in place,
  // while a failed stage picture closes the viewer.
  if (!bundle || !bundle->textureColor) {
    WLDebug::LogError(fmt::format("GalleryDetailView: the picture {} cannot be loaded", map));
    if (forFoundMap) return SetFoundMap(false);
    return Hide();
  }
  if (forFoundMap) {
    // _bundle is kept beside the found picture, so turning the toggle off can restore the stage's
    // picture without loading it.
    _foundBundle = std::move(bundle);
    ShowTexture(_foundBundle->textureColor);
    // This must precede RefreshFoundMap, which would otherwise see a different map on screen and
    // request the same picture again.
    _shownMap = map;
    RefreshFoundMap();
    return;
  }
  _bundle = std::move(bundle);
  // A found picture held here belongs to what was shown earlier. The toggle's state is kept across
  // stages, so the refresh below may at once request this stage's found picture.
  _foundBundle.reset();
  ShowTexture(_bundle->textureColor);
  _shownMap = map;
  isLoadComplete = true;
  const WLData_imgsetHRow* set = PictureSetOf(index);
  descriptions = set ? BuildPages(set->after_text_title, set->after_text) : std::vector<std::string>{""};
  totalIndex = static_cast<int>(descriptions.size());
  SetDescription(0);
  RefreshFoundMap();
}

void GalleryDetailView::ShowTexture(const std::shared_ptr<const Engine::TextureAsset>& texture) {
  for (Engine::RawImage* image : {imgImage, imgImageForCapture})
    if (image) image->SetTexture(texture->DrawTexture(), texture->width, texture->height);
}

// A title "A" with the text "x\n\ny" gives four pages: "A", "x", an empty one and "y". An empty
// text still adds one empty page, so the result is never empty.
std::vector<std::string> GalleryDetailView::BuildPages(int32_t titleId, int32_t textId) {
  std::vector<std::string> pages;
  if (titleId != NO_TITLE) pages.push_back(LocalString(titleId));
  const std::string text = LocalString(textId);
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // When the text ends in a line feed, start equals its size here; substr accepts that and gives
    // an empty last page.
    pages.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pages;
}

void GalleryDetailView::SetDescription(int page) {
  // Without pages the upper bound below would be -1, under the lower bound, which std::clamp does
  // not allow.
  if (descriptions.empty()) return;
  page = std::clamp(page, 0, static_cast<int>(descriptions.size()) - 1);
  currentIndex = page;
  if (textDesc) textDesc->SetText(descriptions[static_cast<size_t>(page)]);
  const bool more = page < static_cast<int>(descriptions.size()) - 1;
  if (aniUnderbar) {
    // The marker is switched on before its looping state is played, and switched off after the
    // hiding state has been set.
    if (more) aniUnderbar->SetActive(true);
    if (_underbarAnimator)
      AnimationPlayer::PlayAnimatorState(_underbarAnimator, more ? "underbar_loop" : "underbar_hide");
    if (!more) aniUnderbar->SetActive(false);
  }
}

void GalleryDetailView::OnClickNextDesc() {
  PlayEffect("menu_select");
  if (descriptions.empty()) return;
  // The remainder wraps around: on page 2 of three, (2 + 1) % 3 gives page 0.
  SetDescription((currentIndex + 1) % static_cast<int>(descriptions.size()));
}

void GalleryDetailView::SetActiveForCapture(bool isShow) {
  if (!imgImageForCapture) return;
  if (isShow) {
    imgImageForCapture->gameObject()->SetActive(true);
    // The alpha returns to full here because the hiding path hands this same group to
    // DisappearImage.
    if (_captureGroup) _captureGroup->alpha = 1;
    return;
  }
  if (_captureGroup)
    DisappearImage(_captureGroup);
  else
    imgImageForCapture->gameObject()->SetActive(false);
}

// The menu's index counts from 0. With five pictures, index 0 enables just the next button and
// index 4 just the previous one.
void GalleryDetailView::OnCompleteSafety() {
  if (!moreGallery) return;
  SetInteractable(btnPrevImage, moreGallery->currentIndex > 0);
  SetInteractable(btnNextImage, moreGallery->currentIndex < moreGallery->totalIndex - 1);
}

// The menu moves first, because its new currentIndex selects the stage: going back from index 3
// gives index 2, which is stage 3. isOpening is tested here as well as through the buttons, since
// swipes reach this method without a button.
void GalleryDetailView::PrevImage() {
  if (!moreGallery || moreGallery->currentIndex <= 0 || isOpening()) return;
  moreGallery->ChangeImage(false);
  SetData(moreGallery->currentIndex + 1, onHide);
}

void GalleryDetailView::NextImage() {
  if (!moreGallery || moreGallery->currentIndex >= moreGallery->totalIndex - 1 || isOpening()) return;
  moreGallery->ChangeImage(true);
  SetData(moreGallery->currentIndex + 1, onHide);
}

// ---------------------------------------------------------------- found-map

void GalleryDetailView::OnClickFoundMap() {
  PlayEffect("menu_select");
  SetFoundMap(!_foundMapOn);
}

// Three outcomes: switching off restores the stage's picture from _bundle, switching on with the
// found map on another picture starts a load and leaves the rings to OnPicture, and otherwise the
// rings are refreshed at once.
void GalleryDetailView::SetFoundMap(bool isOn) {
  _foundMapOn = isOn;
  if (btnFoundMap)
    if (auto* image = btnFoundMap->gameObject()->GetComponent<Engine::Image>())
      image->SetSpriteRef({Engine::AssetRef::Kind::Sprite, isOn ? "toggle_on" : "toggle_off"});
  if (!isOn && _bundle && _shownMap != _stageMap) {
    // Back to the stage's own picture.
    ++_request;
    _foundBundle.reset();
    ShowTexture(_bundle->textureColor);
    _shownMap = _stageMap;
  }
  if (isOn && _foundEntry && _foundEntry->map != _shownMap) {
    // Rings placed for the current picture would be wrong on the next one, so they go before the
    // load starts.
    ClearRings();
    RequestPicture(_foundEntry->map, true);
    return;
  }
  RefreshFoundMap();
}

// When the found map lies on another picture, this stops after requesting it. OnPicture then calls
// here again with the maps equal, and the rings are placed.
void GalleryDetailView::RefreshFoundMap() {
  if (btnFoundMap) btnFoundMap->gameObject()->SetActive(_foundEntry.has_value());
  ClearRings();
  if (!_foundMapOn || !_foundEntry) return;
  if (_foundEntry->map != _shownMap) {
    // The last clear was on another picture of the set: show that one while the map is on.
    RequestPicture(_foundEntry->map, true);
    return;
  }
  PlaceRings(*_foundEntry);
}

void GalleryDetailView::ClearRings() {
  // Rings are hidden, not destroyed, so PlaceRings can use them again.
  for (Engine::GameObject* ring : _rings) ring->SetActive(false);
}

// Expects ClearRings to have run: with five pooled rings and three rects, the last two are not
// touched here and must already be hidden.
void GalleryDetailView::PlaceRings(const StageFoundMapEntry& entry) {
  if (!foundMapRings || !_ringTemplate) return;
  const Engine::Vector2 area = foundMapRings->rectTransform().size();
  // Factors from the picture's pixels to the ring layer. A 1000 by 1000 picture on a 500 by 500
  // layer gives 0.5 for both.
  const float sx = area.x / entry.width, sy = area.y / entry.height;
  for (size_t i = 0; i < entry.rects.size(); ++i) {
    if (i >= _rings.size()) {
      Engine::GameObject* ring = Engine::GameObject::Instantiate(*_ringTemplate, foundMapRings);
      if (!ring) return;
      ring->SetName(fmt::format("ring_{}", i));
      _rings.push_back(ring);
    }
    Engine::GameObject* ring = _rings[i];
    const FoundRect& r = entry.rects[i];
    Engine::RectTransform& rect = ring->rectTransform();
    // Anchored at the layer's top left corner, with y growing upwards, hence the negated y below.
    // At scale 0.5, a rect at (100, 200) of 40 by 20 gets a ring of side 20 * 1.35 = 27 centred at
    // (60, -105).
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0.5f, 0.5f});
    const float side = std::max(r.w * sx, r.h * sy) * RING_SCALE;
    rect.SetSize({side, side});
    rect.SetAnchoredPosition({(r.x + r.w / 2) * sx, -(r.y + r.h / 2) * sy});
    ring->SetActive(true);
  }
}

int GalleryDetailView::shownRingCount() const {
  return static_cast<int>(
      std::count_if(_rings.begin(), _rings.end(), [](Engine::GameObject* r) { return r->activeSelf(); }));
}

}  // namespace WenloSoft
