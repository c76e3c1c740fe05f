/*
 * Runs the title screen step by step, from the opening card through loading to the touch face.
 * SetStep is the hub: it stores the step, shows the matching elements and starts that step's work.
 * CountCondition leaves the card once both the content chain and the card timer have reported.
 * PreloadLobbyItems then fills the object pool and moves on to the touch screen, where
 * OnClickTouchScreen asks for the lobby scene. Update handles the back key throughout.
 */
#include "lobby/InitScreen.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "data/WLDataManager.h"
#include "frame/Loading.h"
#include "frame/ObjectPoolManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "frame/popups/AbstractPopup.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/Popupend.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/AnimationWidgets.h"
#include "frame/ui/ImageTextManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "player/LocalizationProperties.h"

namespace WenloSoft {

namespace {

constexpr const char* kTouchState = "Touch";
constexpr const char* kEnterEffect = "tf_btn_title_enter";

// The steps are tested as bits, so one step value decides for each face whether it shows.
bool Has(InitScreen::E_Step step, InitScreen::E_Step bit) {
  return (static_cast<int32_t>(step) & static_cast<int32_t>(bit)) != 0;
}

void ShowFace(Engine::GameObject* face, bool show) {
  if (face && face->activeSelf() != show) face->SetActive(show);
}

// The touch button's press: the balloon at the touch point. Added to the button by the title
// when it wakes.
class TouchScreenPress final : public Engine::Component, public Engine::IPointerDownHandler {
 public:
  // Goes through Current() and not a stored pointer, so a press after the title is destroyed does
  // nothing.
  void OnPointerDown(Engine::PointerEventData&) override {
    if (InitScreen* title = InitScreen::Current()) title->ShowBalloonWithTouch();
  }
};

}  // namespace

// A language without a case of its own falls back to the English animation, here and in
// TouchAnimationName.
const char* InitScreen::LoadingAnimationName(E_LanguageIndex language) {
  switch (language) {
    case E_LanguageIndex::KOR: return "show_KR";
    case E_LanguageIndex::JP: return "show_JP";
    case E_LanguageIndex::ZH_HANS: return "show_Cn_1";
    case E_LanguageIndex::ZH_HANT: return "show_Cn_2";
    default: return "showEN";
  }
}

const char* InitScreen::TouchAnimationName(E_LanguageIndex language) {
  switch (language) {
    case E_LanguageIndex::KOR: return "show2_KR";
    case E_LanguageIndex::JP: return "show2_JP";
    case E_LanguageIndex::ZH_HANS: return "show2_Cn_1";
    case E_LanguageIndex::ZH_HANT: return "show2_Cn_2";
    default: return "show2_EN";
  }
}

// Hands back the handler that was set before, so a caller can put it back later; SetContentChain
// works the same way.
InitScreen::FailureHandler InitScreen::SetBootFailureHandler(FailureHandler handler) {
  return std::exchange(_failureHandler, std::move(handler));
}

InitScreen::ChainRunner InitScreen::SetContentChain(ChainRunner runner) {
  return std::exchange(_chainRunner, std::move(runner));
}

void InitScreen::Bind() {
  const Engine::GameObject& root = *gameObject();
  _objAppleCI = FindElement(root, "_objAppleCI");
  _objLoadingScreen = FindElement(root, "_objLoadingScreen");
  _objTouchScreen = FindElement(root, "_objTouchScreen");
  _objDesc = FindElement(root, "_objDesc");
  _imgDesc = FindComponent<Engine::Image>(root, "_imgDesc");
  _imgLogo = FindComponent<Engine::Image>(root, "_imgLogo");
  _imgTapToStart = FindComponent<Engine::Image>(root, "_imgTapToStart");
  _sliderProgress = FindComponent<Engine::Slider>(root, "_sliderProgress");
  // The two animators play on the elements they animate: the description and the touch face.
  _aniDesc = _objDesc ? _objDesc->GetComponent<Engine::Animator>() : nullptr;
  _aniTouchScreen = _objTouchScreen ? _objTouchScreen->GetComponent<Engine::Animator>() : nullptr;
  _aniTouchBalloon = FindComponent<Engine::Animator>(root, "_aniTouchBalloon");
  _btnTouchScreen = FindComponent<Engine::Button>(root, "_btnTouchScreen");
  _rectDescTarget = FindElement(root, "_rectDescTarget");
  // Just these four are reported when missing. The other elements are optional: their pointers
  // stay null and are checked where they are used.
  for (const char* name : {"_objAppleCI", "_objLoadingScreen", "_objTouchScreen", "_btnTouchScreen"})
    if (!FindElement(root, name)) WLDebug::LogError(fmt::format("InitScreen: the title has no element {}", name));
}

void InitScreen::WenloAwake() {
  _current = this;
  Bind();
  if (_btnTouchScreen) {
    _btnTouchScreen->onClick.AddListener([this] { OnClickTouchScreen(); });
    // The check keeps a second press component off the button, which would start the balloon twice
    // for one touch.
    if (!_btnTouchScreen->gameObject()->GetComponent<TouchScreenPress>())
      _btnTouchScreen->gameObject()->AddComponent<TouchScreenPress>();
  }
  if (_aniTouchBalloon) _aniTouchBalloon->gameObject()->SetActive(false);
  // Comes last because it shows the bound elements and starts the content chain, which may answer
  // at once.
  SetStep(E_Step::APPLE_CI);
}

void InitScreen::WenloOnDestroy() {
  // A newer title may already have taken over _current, and its pointer must survive the end of
  // this one.
  if (_current == this) _current = nullptr;
}

void InitScreen::SetStep(E_Step step) {
  eStep = step;
  ShowFace(_objAppleCI, Has(step, E_Step::APPLE_CI));
  ShowFace(_objLoadingScreen, Has(step, E_Step::LOADING_SCREEN));
  ShowFace(_objTouchScreen, Has(step, E_Step::TOUCH_SCREEN));
  // The description belongs to the loading screen and moves on into the touch screen.
  ShowFace(_objDesc, Has(step, E_Step::LOADING_SCREEN) || Has(step, E_Step::TOUCH_SCREEN));
  WLDebug::Log(fmt::format("InitScreen: step {}", static_cast<int32_t>(step)));
  switch (step) {
    case E_Step::APPLE_CI: {
      // The chain can answer after the title is gone. The callback therefore holds a reference to
      // the element and looks the component up again instead of capturing `this`.
      Engine::Ref<Engine::GameObject> self = gameObject();
      auto done = [self](bool ok, const std::string& reason) {
        InitScreen* title = self ? self->GetComponent<InitScreen>() : nullptr;
        if (ok) {
          if (title) title->CountCondition();
          return;
        }
        // The title would wait here for ever: the player is told why, and the game ends.
        WLDebug::LogError("InitScreen: the game cannot start: " + reason);
        if (_failureHandler) _failureHandler(reason);
      };
      // A runner set through SetContentChain replaces the built-in chain. Either one gets the same
      // callback and must call it with success or a reason.
      if (_chainRunner)
        _chainRunner(std::move(done));
      else
        ContentChain::Run(std::move(done));
      WLUtility::SetStartTask(CompanyCardTimer(), gameObject());
      break;
    }
    case E_Step::LOADING_SCREEN:
      SetUpLoadingScreen();
      break;
    case E_Step::TOUCH_SCREEN:
      SetUpTouchScreen();
      break;
    default:
      break;
  }
}

Engine::Routine InitScreen::CompanyCardTimer() {
  co_await Engine::WaitSeconds(APPLE_CI_SECONDS);
  CountCondition();
}

// Two reports are needed, in either order: the chain's success and the end of the card's time. The
// card thus stays up for at least APPLE_CI_SECONDS, and longer when the chain is slower. A failed
// chain does not count, so the title stays on this step. The test for exactly 2 keeps the loading
// step from starting more than once.
void InitScreen::CountCondition() {
  ++_appleWaitCount;
  if (_appleWaitCount == 2) SetStep(E_Step::LOADING_SCREEN);
}

void InitScreen::SetProgress(float value) {
  if (_sliderProgress) _sliderProgress->SetValue(value);
}

void InitScreen::SetUpLoadingScreen() {
  ImageTextManager* pictures = ImageTextManager::Instance();
  if (_imgDesc) _imgDesc->SetSprite(pictures->GetTitleDesc());
  if (_imgLogo) _imgLogo->SetSprite(pictures->GetTitleBI());
  // The bar starts at _CLOUD_DATA_PER, not at 0; preloading fills the rest.
  SetProgress(_CLOUD_DATA_PER);
  WLDebug::Log("유저 정보 가져오기");
  AnimationPlayer::PlayAnimatorState(_aniDesc, LoadingAnimationName(LocalizationProperties::currentLanguage()));
  WLUtility::SetStartTask(PreloadLobbyItems(), gameObject());
}

// Loads one lobby item per episode row, one after another, and puts each into the pool under its
// LobbyItem name. A missing item is logged and still moves the bar, so a failed load does not hold
// the title back. The touch screen opens after the last one.
Engine::Routine InitScreen::PreloadLobbyItems() {
  co_await Engine::WaitSeconds(PRELOAD_DELAY);
  const auto& rows = WLDataManager::Instance().GetepisodeDatabase().listepisodeRow();
  const size_t count = rows.size();
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  AssetBundleLoaderResource* loader = manager ? manager->assetBundleLoaderResource.get() : nullptr;
  // Counts from 1 because the asset and pool names do: three rows ask for LobbyEpisodeScrollItem_1
  // to LobbyEpisodeScrollItem_3.
  for (size_t n = 1; n <= count; ++n) {
    const std::string assetName = fmt::format("LobbyEpisodeScrollItem_{0}", n);
    const std::string itemName = fmt::format("LobbyItem_{0}", n);
    // The loader answers through either action, perhaps in this frame: the first answer counts.
    auto answered = std::make_shared<bool>(false);
    // The flag and the prefab are held by shared pointers, so an answer that comes late still
    // writes to live memory even if this routine has ended.
    auto prefab = std::make_shared<std::shared_ptr<PrefabAsset>>();
    if (loader) {
      auto answer = [answered, prefab](std::shared_ptr<PrefabAsset> asset) {
        if (*answered) return;
        *answered = true;
        *prefab = std::move(asset);
      };
      // Failure goes through the same lambda with null, so either outcome ends the wait below.
      loader->GetAssetFromAssetBundleAsync<PrefabAsset>(assetName, true, answer, [answer] { answer(nullptr); });
      auto arrived = [answered] { return *answered; };
      // An answer already given in the call needs no wait, so the routine goes straight on.
      if (!*answered) co_await Engine::WaitUntil(arrived);
    }
    ObjectPoolManager* pool = ObjectPoolManager::Instance();
    // The prefab is null both when loading failed and when there is no loader, and both cases end
    // in the error branch.
    Engine::GameObject* item = *prefab ? (*prefab)->Instantiate(pool->parent()) : nullptr;
    if (item) {
      item->SetName(itemName);
      pool->AddObject(itemName, item);
    } else {
      // The lobby shows what it has; one line says which item is missing.
      WLDebug::LogError(fmt::format("InitScreen: the lobby item \"{}\" cannot be loaded from the resource archives; "
                                    "the lobby goes on without it",
                                    assetName));
    }
    // Spreads the items evenly over the rest of the bar: with 4 rows, n = 2 lands halfway between
    // _CLOUD_DATA_PER and 1, and n = 4 gives 1. With no rows the loop is skipped, so nothing is
    // divided by zero.
    SetProgress(_CLOUD_DATA_PER + (1.0f - _CLOUD_DATA_PER) * static_cast<float>(n) / static_cast<float>(count));
  }
  // The step changes before the tweens start, so the description shrinks or grows and moves while
  // the touch face is already showing.
  SetStep(E_Step::TOUCH_SCREEN);
  if (_objDesc) {
    Engine::Tweens::Scale(*_objDesc, {DESC_TOUCH_SCALE, DESC_TOUCH_SCALE, 1}, DURATION).SetEase(Engine::Ease::OutQuart);
    if (_rectDescTarget)
      Engine::Tweens::Move(*_objDesc, _rectDescTarget->rectTransform().position(), DURATION)
          .SetEase(Engine::Ease::OutQuart);
  }
}

void InitScreen::SetUpTouchScreen() {
  if (_imgTapToStart) _imgTapToStart->SetSprite(ImageTextManager::Instance()->GetTitleTapToStart());
  _playTouchScreenAniName = TouchAnimationName(LocalizationProperties::currentLanguage());
  // Cleared before the animation starts; its end callback or the first touch sets it, and until
  // then a touch does not leave the title.
  _isPlayTouchScreenAni = false;
  Engine::Ref<Engine::GameObject> self = gameObject();
  WLUtility::SetStartTask(AnimationPlayer::PlayAnimatorState(_aniTouchScreen, _playTouchScreenAniName,
                                                             [self] {
                                                               // As with the content chain, the component is looked
                                                               // up again because the title may be gone when the
                                                               // animation ends.
                                                               InitScreen* title =
                                                                   self ? self->GetComponent<InitScreen>() : nullptr;
                                                               if (title) title->_isPlayTouchScreenAni = true;
                                                             }),
                          gameObject());
}

void InitScreen::OnClickTouchScreen() {
  if (eStep != E_Step::TOUCH_SCREEN) return;
  WLSound::Instance()->effect().Play(kEnterEffect);
  if (!_isPlayTouchScreenAni) {
    // The first touch while the animation runs only takes it to its end.
    if (_aniTouchScreen) _aniTouchScreen->Play(_playTouchScreenAniName, -1, 0.99f);
    _isPlayTouchScreenAni = true;
    return;
  }
  // The scene change is asked for once; further touches stop here, and HandleBackKey reads the
  // same flag to keep the exit question away.
  if (_isWaitStartAD) return;
  _isWaitStartAD = true;
  SceneChangeManager::ChangeScene(E_Scene::Lobby);
}

void InitScreen::ShowBalloonWithTouch() {
  if (!_aniTouchBalloon) return;
  Engine::GameObject* balloon = _aniTouchBalloon->gameObject();
  Engine::GameObject* parent = balloon ? balloon->parent() : nullptr;
  if (!parent) return;
  // The touch point is converted into the parent's space because the balloon's local position is
  // measured there. If the conversion fails, the balloon stays as it was.
  Engine::Vector2 local;
  if (!Engine::Canvas::ScreenToLocal(parent->rectTransform(), Engine::App().GetInput().mousePosition(), &local))
    return;
  balloon->rectTransform().SetLocalPosition({local.x, local.y, 0});
  balloon->SetActive(true);
  // Playing from time 0 restarts the animation when a new touch comes before the last one has
  // finished.
  _aniTouchBalloon->Play(kTouchState, -1, 0);
}

void InitScreen::Update() { HandleBackKey(); }

// The order of the checks sets who gets the key: a press already consumed, a loading display or a
// touch block ends it here, then the popups are offered it, and the title comes last. The title
// answers just on the touch screen and before the lobby has been asked for.
void InitScreen::HandleBackKey() {
  Engine::Input& input = Engine::App().GetInput();
  if (!input.backKeyDown() || AbstractPopup::isBackButtonConsumed()) return;
  PopupSingleton* popups = PopupSingleton::InstanceIfAny();
  if (Loading::isShow() || (popups && popups->isTouchBlockShow())) return;
  // A showing popup on top takes the key first: the exit question closes, an OK popup closes.
  if (popups && popups->OfferBackButton()) return;
  if (eStep != E_Step::TOUCH_SCREEN || _isWaitStartAD) return;
  // Marks the press as used, so another handler that checks isBackButtonConsumed does not act on
  // it as well.
  AbstractPopup::ConsumeBackButton();
  PopupSingleton::Instance()->Show<Popupend>();
}

void RegisterTitleComponents() {
  // A static local is initialized once, so repeated calls register the component a single time.
  static const bool registered = [] {
    Engine::ComponentRegistry::Instance().Register<InitScreen>("InitScreen");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
