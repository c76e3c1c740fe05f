#include "contentgen/Generator.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>

#include <fmt/format.h>

#include "contentgen/Audio.h"
#include "contentgen/ClipArt.h"
#include "contentgen/ContactSheet.h"
#include "contentgen/Files.h"
#include "contentgen/LobbyArt.h"
#include "contentgen/LookAlikes.h"
#include "contentgen/Parallel.h"
#include "contentgen/PopupArt.h"
#include "contentgen/ServiceArt.h"
#include "contentgen/Scene.h"
#include "contentgen/Screens.h"
#include "contentgen/StageScreen.h"
#include "contentgen/Sheet.h"
#include "contentgen/StageWriter.h"
#include "contentgen/Tables.h"
#include "contentgen/TitleArt.h"
#include "contentgen/Text.h"
#include "contentgen/UiSkin.h"
#include "contentgen/Video.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Contentgen {
namespace {

using Engine::Json::Value;

bool BuildTables(const GenerateOptions& o, TableSet* out, std::string* error) {
  TableSet base;
  std::error_code ec;
  if (!o.tablesDir.empty() && std::filesystem::is_directory(o.tablesDir, ec)) {
    auto loaded = LoadTables(o.tablesDir, error);
    if (!loaded) return false;
    base = std::move(*loaded);
  } else {
    if (!o.tablesDir.empty())
      Engine::Log::Warning(fmt::format("contentgen: no table folder {}: making the demo tables from patterns", o.tablesDir));
    base = SynthesizeTables(4, 6, kMusicMoods);
  }
  switch (o.size) {
    case PackSize::Tiny: *out = DeriveTiny(base); break;
    case PackSize::Demo: *out = std::move(base); break;
    case PackSize::Full: *out = DeriveFull(base); break;
  }
  if (!WriteTables(*out, o.out + "/JsonData/tables")) {
    *error = "cannot write the tables";
    return false;
  }
  return true;
}

// Music clip names from the table; the game plays tracks by these names.
std::vector<std::string> MusicNames(const ContentPlan& plan) {
  std::vector<std::string> names;
  for (size_t i = 0; i < plan.music.size(); ++i) {
    // A row without a usable name still gets a track, under a name of our own.
    std::string n = plan.music[i].empty() ? fmt::format("bgm_{:02}", i + 1) : plan.music[i];
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
  if (names.empty())
    for (int i = 1; i <= kMusicMoods; ++i) names.push_back(fmt::format("bgm_{:02}", i));
  return names;
}

bool WriteSounds(const GenerateOptions& o, const std::vector<std::string>& music, GenerateReport* report) {
  const bool tiny = o.size == PackSize::Tiny;
  const std::string sfxDir = o.out + "/Resource/sound";
  if (!MakeDirs(sfxDir)) return false;
  const auto& effects = EffectNames();
  const int count = static_cast<int>(effects.size() + music.size());
  bool ok = ParallelFor(count, o.jobs, [&](int i) {
    if (i < static_cast<int>(effects.size())) {
      Pcm pcm;
      if (!SynthEffect(effects[static_cast<size_t>(i)], &pcm)) return false;
      return EncodeOgg(pcm, sfxDir + "/sfx_" + effects[static_cast<size_t>(i)] + ".ogg", 1000 + i, 0.4f);
    }
    const int t = i - static_cast<int>(effects.size());
    // 62 to 104 seconds asked (whole progressions make it at most 117) in the demo, distinct
    // moods in table order; a few seconds in tiny.
    const double seconds = tiny ? 3.0 : 62.0 + 7.0 * (t % 7);
    Pcm pcm = SynthMusic(t, seconds, o.seed);
    const std::string dir = fmt::format("{}/Resource/bgm_{}", o.out, t + 1);
    return MakeDirs(dir) && EncodeOgg(pcm, dir + "/" + music[static_cast<size_t>(t)] + ".ogg", 2000 + t, tiny ? 0.0f : 0.2f);
  });
  if (!ok) return false;
  // SoundInfo: the music list and one effect group; each effect entry is itself a JSON text.
  Value bgm{{"type", "BGM"}, {"path", "Sound/BGM"}, {"indexList", Value(music)}};
  Value list = Value::array();
  for (const auto& e : effects) list.push_back(Engine::Json::Write(Value{{"Name", e}, {"Index", Value::array({"sfx_" + e})}}));
  Value fx{{"type", "Effect"}, {"path", "Sound/Effect"}, {"indexList", list}};
  Value info{{"arrSoundInfo", Value::array({bgm, fx})}};
  report->effects = static_cast<int>(effects.size());
  report->tracks = static_cast<int>(music.size());
  return MakeDirs(o.out + "/JsonData/sound") && WriteText(o.out + "/JsonData/sound/SoundInfo.json", Engine::Json::Write(info));
}

bool WriteSkin(const GenerateOptions& o) {
  Fonts fonts;
  const std::string ui = o.out + "/Resource/ui", reveal = o.out + "/Resource/colorreveal", touch = o.out + "/Packaged/TouchFeedback";
  return MakeDirs(ui) && MakeDirs(reveal) && MakeDirs(touch) && WriteSheet(ui, "ui_skin", DrawUiSkin(fonts), 1024) &&
         WriteSheet(reveal, "splash_masks", DrawSplashMasks(), 1024) && WritePng(DrawTouchRing(), touch + "/touch.png") &&
         WritePopupArt(o.out) && WriteServiceArt(o.out);
}

bool WriteVideos(const GenerateOptions& o, const ContentPlan& plan, const std::vector<std::string>& music, GenerateReport* report) {
  const bool tiny = o.size == PackSize::Tiny;
  const std::string dir = o.out + "/Memory";
  if (!MakeDirs(dir)) return false;
  std::vector<const EpisodePlan*> eps;
  for (const auto& e : plan.episodes)
    if (!e.comingSoon && !e.introMovie.empty()) eps.push_back(&e);
  report->videos = static_cast<int>(eps.size());
  return ParallelFor(static_cast<int>(eps.size()), o.jobs, [&](int i) {
    const EpisodePlan& ep = *eps[static_cast<size_t>(i)];
    VideoRequest req;
    for (size_t p = 0; p < ep.pictures.size() && p < 4; ++p) req.pictures.push_back(LoadStageColour(o.out, ep.pictures[p]));
    req.pictures.erase(std::remove_if(req.pictures.begin(), req.pictures.end(), [](const Image& im) { return im.Empty(); }),
                       req.pictures.end());
    const size_t track = static_cast<size_t>(ep.id - 1) % music.size();
    req.musicPath = fmt::format("{}/Resource/bgm_{}/{}.ogg", o.out, track + 1, music[track]);
    req.outPath = dir + "/" + ep.introMovie + ".mp4";
    req.ffmpeg = o.ffmpeg;
    if (tiny) {
      req.width = 320;
      req.height = 180;
      req.fps = 12;
      req.seconds = 2.5;
    } else {
      // Long enough for every subtitle line of the episode, within 20 to 40 seconds.
      req.seconds = std::clamp(ep.subtitleEnd + 2.0, 24.0, 40.0);
    }
    return EncodeIntroVideo(req);
  });
}

}  // namespace

bool Generate(const GenerateOptions& o, GenerateReport* report, std::string* error) {
  const auto start = std::chrono::steady_clock::now();
  Progress progress(o.progress);
  if (!MakeDirs(o.out)) {
    *error = "cannot create " + o.out;
    return false;
  }
  TableSet tables;
  if (!BuildTables(o, &tables, error)) return false;
  ContentPlan plan = PlanFrom(tables);
  const bool tiny = o.size == PackSize::Tiny;

  ClipLoadOptions co;
  co.artRoot = o.artRoot;
  co.seed = o.seed;
  co.perRole = tiny ? 14 : o.size == PackSize::Demo ? 40 : 60;
  co.jobs = o.jobs;
  ClipLibrary clips;
  progress.Begin("clip-art", 1);
  if (!clips.Load(co, error)) return false;
  progress.Tick();

  // Stage pictures, the heart of the pack. Pieces keep to what the stage screen leaves free.
  StageScreenLayout screen = FallbackStageScreenLayout(kStageWidth, kStageHeight);
  if (!o.stageScreen.empty()) {
    std::string why = "cannot be read";
    auto text = ReadText(o.stageScreen);
    auto layout = text ? ReadStageScreenLayout(*text, kStageWidth, kStageHeight, &why) : std::nullopt;
    if (layout)
      screen = std::move(*layout);
    else
      Engine::Log::Warning(fmt::format("contentgen: stage screen {}: {}; pieces keep to a fallback area", o.stageScreen, why));
  }
  const std::string resource = o.out + "/Resource";
  std::mutex keepMutex;
  std::vector<StageArt> kept(std::min<size_t>(4, plan.pictures.size()));
  auto writePictures = [&] {
    return ParallelFor(static_cast<int>(plan.pictures.size()), o.jobs, [&](int i) {
      const int map = plan.pictures[static_cast<size_t>(i)];
      SceneRequest req;
      req.mapIndex = map;
      req.theme = plan.pictureTheme.count(map) ? plan.pictureTheme.at(map) : 0;
      req.seed = o.seed;
      req.screen = &screen;
      StageArt art;
      // A scene whose pieces found no fair places is composed again from another stream (the
      // pieces keep to the middle of the picture, clear of the screen's buttons and bar, so a
      // crowded scene now and then leaves a small piece no room).
      constexpr int kCompositions = 8;
      bool done = false;
      for (int attempt = 0; attempt < kCompositions && !done; ++attempt) {
        req.seed = o.seed + static_cast<uint64_t>(attempt) * 1000003u;
        done = ComposeStage(clips, req, &art);
        if (!done) continue;
        // The look-alike search of tuffle-pack check: a picture in which some other place looks
        // like a piece (a decoy the composing rules did not foresee) is composed again.
        const auto alike = LookAlikesIn(art);
        for (const auto& line : alike) Engine::Log::Info(fmt::format("contentgen: picture {}: {}", map, line));
        done = alike.empty();
      }
      if (!done) Engine::Log::Error(fmt::format("contentgen: picture {} found no fair composition in {} attempts", map, kCompositions));
      done = done && WriteStage(resource, map, art);
      // The contact sheet shows pictures spread over the whole game, one from each stretch.
      const size_t n = plan.pictures.size(), k = kept.size();
      for (size_t slot = 0; done && !o.contactSheet.empty() && slot < k; ++slot) {
        if (static_cast<size_t>(i) != (k > 1 ? slot * (n - 1) / (k - 1) : 0)) continue;
        std::lock_guard<std::mutex> lock(keepMutex);
        kept[slot] = std::move(art);
        break;
      }
      progress.Tick();
      return done;
    });
  };

  ScreenArtOptions so{o.out, o.seed, tiny, o.jobs};
  const auto music = MusicNames(plan);
  // The music covers name each row's clip; a row without a usable name plays ours.
  for (size_t i = 0; i < plan.music.size(); ++i)
    if (plan.music[i].empty()) plan.music[i] = fmt::format("bgm_{:02}", i + 1);

  // Every step shares one pool of --jobs threads, so that no core waits while a step with few
  // items finishes: first the stage pictures side by side with the sounds and the screens that
  // do not show them, then what shows the pictures (lobby art, picture sets, intro videos).
  WorkPool pool(o.jobs);
  std::mutex errorMutex;
  std::string stepError;
  struct Step {
    std::function<bool()> run;
    const char* failure;
  };
  auto runSteps = [&](const std::vector<Step>& steps) {
    return ParallelFor(static_cast<int>(steps.size()), o.jobs, [&](int i) {
      const Step& step = steps[static_cast<size_t>(i)];
      if (step.run()) return true;
      std::lock_guard<std::mutex> lock(errorMutex);
      if (stepError.empty()) stepError = step.failure;
      return false;
    });
  };
  auto ticked = [&](std::function<bool()> run) {
    return [&progress, run = std::move(run)] {
      bool ok = run();
      progress.Tick();
      return ok;
    };
  };
  const char* screenFault = "a screen, skin or sound file could not be made (see the log above)";
  progress.Begin("stage pictures, skin, sounds", static_cast<int>(plan.pictures.size()) + 5);
  bool ok = runSteps({{writePictures, "a stage picture could not be made (see the log above)"},
                      {ticked([&] { return WriteSkin(o); }), screenFault},
                      {ticked([&] { return WriteTitlePictures(clips, so) && WriteCompanyCard(so); }), screenFault},
                      {ticked([&] { return WriteLobbyItems(plan, o.out, tiny); }), screenFault},
                      {ticked([&] { return WriteWallpapers(clips, plan, so); }), screenFault},
                      {ticked([&] { return WriteSounds(o, music, report); }), screenFault}});
  if (ok) {
    report->pictures = static_cast<int>(plan.pictures.size());
    report->episodes = static_cast<int>(plan.episodes.size());
    progress.Begin("lobby, picture sets, intro videos", o.videos ? 3 : 2);
    std::vector<Step> second = {{ticked([&] { return WriteLobbyArt(clips, plan, so); }), screenFault},
                                {ticked([&] { return WritePictureSets(plan, so); }), screenFault}};
    if (o.videos)
      second.push_back({ticked([&] { return WriteVideos(o, plan, music, report); }),
                        "an intro video could not be made (see the log above)"});
    ok = runSteps(second);
  }
  if (!ok) {
    progress.End();
    *error = stepError.empty() ? "a step of the generation failed (see the log above)" : stepError;
    return false;
  }
  progress.End();
  if (!o.contactSheet.empty()) {
    std::vector<const StageArt*> ptrs;
    for (const auto& k : kept)
      if (!k.plain.Empty()) ptrs.push_back(&k);
    if (!WritePng(BuildContactSheet(ptrs), o.contactSheet)) {
      *error = "cannot write the contact sheet " + o.contactSheet;
      return false;
    }
  }
  report->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

}  // namespace Contentgen
