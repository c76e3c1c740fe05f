/*
 * Ties the class names of the menu components to their C++ types in the engine's shared component
 * registry. The work sits in the initializer of a function-local static, so the first call
 * registers the whole list and later calls find it done.
 */
#include "menus/MenuComponents.h"

#include "menus/AbstractMoreMenu.h"
#include "menus/GalleryDetailView.h"
#include "menus/GalleryScrollItem.h"
#include "menus/MemoryInfo.h"
#include "menus/MemoryScrollItem.h"
#include "menus/MoreGallery.h"
#include "menus/MoreMemory.h"
#include "menus/MoreMusic.h"
#include "menus/MoreSetting.h"
#include "menus/MoreUI.h"
#include "menus/MoreWallpaper.h"
#include "menus/SettingScrollLists.h"
#include "menus/SettingsContents.h"
#include "menus/SettingsReset.h"
#include "menus/WallpaperDetailView.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {

void RegisterMenuComponents() {
  // C++ runs this initializer once, even if several threads make the first call together. The
  // flag's value carries no result; it exists to give the lambda something to initialize.
  static const bool done = [] {
    // Taken by reference, so the entries land in the shared registry and not in a copy.
    auto& r = Engine::ComponentRegistry::Instance();
    // The string is the lookup key and the template argument the type behind it. The compiler does
    // not check that they match, so renaming a class means looking at both.
    r.Register<MoreUI>("MoreUI");
    r.Register<MoreStory>("MoreStory");
    r.Register<MoreGallery>("MoreGallery");
    r.Register<GalleryScrollItem>("GalleryScrollItem");
    r.Register<GalleryPageItem>("GalleryPageItem");
    r.Register<GalleryDetailView>("GalleryDetailView");
    r.Register<LobbySwipeArea>("LobbySwipeArea");
    r.Register<MoreMusic>("MoreMusic");
    r.Register<MusicScrollItem>("MusicScrollItem");
    r.Register<MoreWallpaper>("MoreWallpaper");
    r.Register<WallpaperScrollItem>("WallpaperScrollItem");
    r.Register<WallpaperPageItem>("WallpaperPageItem");
    r.Register<WallpaperDetailView>("WallpaperDetailView");
    r.Register<MoreMemory>("MoreMemory");
    r.Register<MemoryScrollView>("MemoryScrollView");
    r.Register<MemoryScrollItem>("MemoryScrollItem");
    r.Register<MemoryInfo>("MemoryInfo");
    r.Register<MoreSetting>("MoreSetting");
    r.Register<SettingsLanguage>("SettingsLanguage");
    r.Register<SettingsAudio>("SettingsAudio");
    r.Register<SettingsBGM>("SettingsBGM");
    r.Register<SettingsAchievements>("SettingsAchievements");
    r.Register<SettingsReset>("SettingsReset");
    r.Register<SettingLanguageScrollView>("SettingLanguageScrollView");
    r.Register<SettingLanguageScrollItem>("SettingLanguageScrollItem");
    r.Register<SettingBGMScrollView>("SettingBGMScrollView");
    r.Register<SettingBGMScrollItem>("SettingBGMScrollItem");
    return true;
  }();
  (void)done;
}

}  // namespace WenloSoft
