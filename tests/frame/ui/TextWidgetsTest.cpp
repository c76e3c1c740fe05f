// The show/hide base, the localized label across language changes, the title pictures' slots,
// the animated dots and the picture-and-text centring.
#include <gtest/gtest.h>

#include "frame/ui/DisplayBehaviour.h"
#include "frame/ui/ImageTextManager.h"
#include "frame/ui/UIDotDotDotText.h"
#include "frame/ui/UIHorizontalAligner.h"
#include "frame/ui/WLText.h"
#include "frame/ui/WidgetFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "player/FontManager.h"
#include "player/MyInfo.h"

namespace WenloSoft::Testing {
namespace {

// Two answers are compared: the element's own switch, and whether it and its parents are all on.
TEST_F(WidgetTest, ShowAndHideFollowTheElementAndItsParents) {
  Engine::GameObject* parent = Box("Menu", 0, 0, 100, 100);
  Engine::GameObject* child = Box("Page", 0, 0, 50, 50, parent);
  auto* page = child->AddComponent<DisplayBehaviour>();
  page->Hide();
  EXPECT_FALSE(page->IsShowSelf());
  EXPECT_FALSE(page->IsShowInHierachy());
  page->Show();
  EXPECT_TRUE(page->IsShowSelf());
  EXPECT_TRUE(page->IsShowInHierachy());
  parent->SetActive(false);
  EXPECT_TRUE(page->IsShowSelf());
  EXPECT_FALSE(page->IsShowInHierachy());
  // Gone: both false, and Show does nothing.
  parent->SetActive(true);
  // The page pointer is still called after this, so the test leans on the component's memory
  // outliving the Destroy call.
  Engine::GameObject::Destroy(child);
  EXPECT_FALSE(page->IsShowSelf());
  EXPECT_FALSE(page->IsShowInHierachy());
  page->Show();
  Frame();
}

// Three labels cover three reactions to a language change: one that is shown, one hidden at that
// moment, and one with a designated font. Their ids pick string rows 101 to 103, which read one,
// two and three in English.
TEST_F(WidgetTest, LabelsShowTheirRowInTheCurrentLanguageAndFollowLanguageChanges) {
  FontManager::Instance().Reset();
  Engine::GameObject* shown = Box("Shown", 0, 0, 100, 20, nullptr, false);
  auto* normal = shown->AddComponent<WLText>();
  normal->stringTableId = 101;
  Engine::GameObject* hiddenObject = Box("Hidden", 0, 30, 100, 20, nullptr, false);
  auto* hidden = hiddenObject->AddComponent<WLText>();
  hidden->stringTableId = 103;
  Engine::GameObject* designObject = Box("Designed", 0, 60, 100, 20, nullptr, false);
  auto* designed = designObject->AddComponent<WLText>();
  designed->stringTableId = 102;
  designed->fontType = E_FontType::DESIGNATE;
  designed->font = "Logo";
  // Components added to live objects are enabled at once: re-enable to read the ids set above.
  for (Engine::GameObject* object : {shown, hiddenObject, designObject}) {
    object->SetActive(false);
    object->SetActive(true);
  }
  EXPECT_EQ(normal->GetText(), "one");
  EXPECT_EQ(hidden->GetText(), "three");
  EXPECT_EQ(designed->GetText(), "two");
  EXPECT_EQ(designed->font, "Logo");

  // Hidden first so that it misses the language change and keeps its old text until it is enabled
  // again.
  hiddenObject->SetActive(false);
  // No frame runs between this call and the checks, so the shown label has to take its new text
  // and font inside the call itself.
  MyInfo::Instance().localization().SetLanguage(E_LanguageIndex::ZH_HANT);
  EXPECT_EQ(normal->GetText(), "壹");
  EXPECT_EQ(normal->font, FontManager::Instance().chinaFont);
  // The designed label keeps its font and is not refreshed by the change.
  EXPECT_EQ(designed->GetText(), "two");
  EXPECT_EQ(designed->font, "Logo");
  // The label hidden during the change shows the new language when it is shown again.
  EXPECT_EQ(hidden->GetText(), "three");
  hiddenObject->SetActive(true);
  EXPECT_EQ(hidden->GetText(), "參");
  EXPECT_EQ(hidden->font, FontManager::Instance().chinaFont);
}

TEST_F(WidgetTest, SettingTheTextOfALabelWithAnIdKeepsTheLocalizedTextAndLogsOnce) {
  Engine::GameObject* object = Box("Title", 0, 0, 100, 20, nullptr, false);
  auto* label = object->AddComponent<WLText>();
  label->stringTableId = 101;
  object->SetActive(false);
  object->SetActive(true);
  Engine::LogCapture log;
  // A label with an id refuses SetText: the localized text stays, and the error starts with the
  // element's name, here Title.
  label->SetText("typed");
  EXPECT_EQ(label->GetText(), "one");
  EXPECT_EQ(log.Texts(Engine::LogLevel::Error), std::vector<std::string>{"Title set stringTableId"});
  // ChangeText replaces the text in spite of the id and logs no error, as the count of one at the
  // end shows.
  label->ChangeText("computed 3/5");
  EXPECT_EQ(label->GetText(), "computed 3/5");
  auto* plain = Box("Plain", 0, 30, 100, 20, nullptr, false)->AddComponent<WLText>();
  plain->SetText("free text");
  EXPECT_EQ(plain->GetText(), "free text");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(WidgetTest, TitlePicturesTakeTheSlotOfTheirLanguage) {
  auto* manager = ImageTextManager::Instance();
  // Each sprite goes into all three lists, so one expected name per language checks all three
  // getters.
  for (int slot = 0; slot < 5; ++slot) {
    auto sprite = std::make_shared<Engine::SpriteAsset>();
    sprite->name = "desc_" + std::to_string(slot);
    manager->_titleDescs.push_back(sprite);
    manager->_titleBI.push_back(sprite);
    manager->_titleTapToStarts.push_back(sprite);
  }
  // Korean, Japanese and the two Chinese scripts have slots 1 to 4; the listed languages without a
  // slot of their own, such as Russian, fall back to slot 0, the English picture.
  const std::pair<E_LanguageIndex, int> cases[] = {
      {E_LanguageIndex::ENG, 0},     {E_LanguageIndex::KOR, 1},     {E_LanguageIndex::JP, 2},
      {E_LanguageIndex::ZH_HANS, 3}, {E_LanguageIndex::ZH_HANT, 4}, {E_LanguageIndex::VN, 0},
      {E_LanguageIndex::RU, 0},      {E_LanguageIndex::TR, 0},
  };
  for (auto [language, slot] : cases) {
    LocalizationProperties::SetcurrentLanguage(language);
    EXPECT_EQ(manager->GetLanImageNum(), slot) << static_cast<int>(language);
    const std::string expected = "desc_" + std::to_string(slot);
    EXPECT_EQ(manager->GetTitleDesc()->name, expected);
    EXPECT_EQ(manager->GetTitleBI()->name, expected);
    EXPECT_EQ(manager->GetTitleTapToStart()->name, expected);
  }
  // The lists were filled on a shared instance, which is released so that a later test does not
  // append to these sprites.
  ImageTextManager::Release();
}

TEST_F(WidgetTest, DotsCycleFromTheMinimumToTheMaximumAndBack) {
  Engine::GameObject* parent = Box("Loading", 0, 0, 200, 40, nullptr, false);
  auto* parentText = parent->AddComponent<Engine::Text>();
  parentText->resizeTextForBestFit = true;
  auto* fitter = parent->AddComponent<Engine::ContentSizeFitter>();
  Engine::GameObject* dotsObject = Box("Dots", 0, 0, 40, 40, parent, false);
  auto* label = dotsObject->AddComponent<Engine::Text>();
  auto* dots = dotsObject->AddComponent<UIDotDotDotText>();
  ASSERT_TRUE(dots->initialized());
  // The dots hang with their left edge on the middle of the parent's right edge, and this is in
  // place before a frame has run.
  EXPECT_EQ(dotsObject->rectTransform().anchorMin(), (Engine::Vector2{1, 0.5f}));
  EXPECT_EQ(dotsObject->rectTransform().pivot(), (Engine::Vector2{0, 0.5f}));
  Frame();  // Start
  // With overflow and a preferred-size fit the parent becomes as wide as its text, so its right
  // edge, where the dots are anchored, follows the end of the words.
  EXPECT_FALSE(parentText->resizeTextForBestFit);
  EXPECT_EQ(parentText->horizontalOverflow, Engine::HorizontalWrapMode::Overflow);
  EXPECT_EQ(fitter->horizontalFit, Engine::FitMode::PreferredSize);
  EXPECT_EQ(label->text, "");
  Frame();
  EXPECT_EQ(label->alignment, Engine::TextAnchor::MiddleLeft);
  // 0.33 s is 20 frames at 60 fps (19.8 rounded up to the first frame at or past it).
  const char* expected[] = {".", "..", "...", "", "."};
  // The frame run just above already counts towards the first step, so the first wait is 20 - 1 =
  // 19 frames and the later ones are 20 each.
  int frames = 1;
  for (const char* text : expected) {
    Frame(20 - frames);
    frames = 0;
    EXPECT_EQ(label->text, text);
  }
  dots->DoReset();
  EXPECT_EQ(label->text, "");
}

TEST_F(WidgetTest, ALabellessDotsElementStaysUninitialized) {
  Engine::LogCapture log;
  auto* dots = Box("Dots", 0, 0, 40, 40, nullptr, false)->AddComponent<UIDotDotDotText>();
  EXPECT_FALSE(dots->initialized());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  // No check follows: the 60 frames cover about three steps of 0.33 s, which must pass without a
  // label to write to.
  Frame(60);
}

TEST_F(WidgetTest, PictureAndTextAreCentredTogetherTwoFramesAfterEnabling) {
  Engine::GameObject* holder = Box("Price", 0, 0, 300, 60, nullptr, false);
  // The holder is built switched off, so the two frames are counted from the SetActive(true) below
  // and not from the moment the aligner is added.
  holder->SetActive(false);
  Engine::GameObject* imageObject = Box("image", 5, 7, 40, 40, holder);
  Engine::GameObject* textObject = Box("text", 0, 7, 200, 40, holder, false);
  auto* text = textObject->AddComponent<Engine::Text>();
  text->text = "x 25";
  text->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  auto* aligner = holder->AddComponent<UIHorizontalAligner>();
  aligner->space = 10;
  EXPECT_EQ(aligner->image(), imageObject->GetComponent<Engine::Image>());
  // Picture and text are parked far to the left until their widths have been measured, so they are
  // not seen in the wrong place.
  EXPECT_FLOAT_EQ(imageObject->rectTransform().localPosition().x, -10000);
  EXPECT_FLOAT_EQ(textObject->rectTransform().localPosition().x, -10000);
  EXPECT_EQ(textObject->rectTransform().pivot(), (Engine::Vector2{0.5f, 0.5f}));
  holder->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(imageObject->rectTransform().localPosition().x, -10000);
  Frame();
  const float w = 40, s = text->CharacterWidthSum();
  // Both positions are centres, measured from the holder's middle. With a text 30 wide the whole
  // is 40 + 10 + 30 = 80, so the picture sits at 20 - 40 = -20 and the text at -20 + 20 + 10 + 15
  // = 25; together they reach from -40 to 40. The text's width is the sum of its characters, not
  // its 200 wide box.
  const float imageX = w / 2 - (w + s + 10) / 2;
  EXPECT_FLOAT_EQ(imageObject->rectTransform().localPosition().x, imageX);
  EXPECT_FLOAT_EQ(textObject->rectTransform().localPosition().x, imageX + w / 2 + 10 + s / 2);
  EXPECT_FLOAT_EQ(imageObject->rectTransform().localPosition().y, 7);
}

}  // namespace
}  // namespace WenloSoft::Testing
