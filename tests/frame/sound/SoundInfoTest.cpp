// "SoundInfo" and the players it makes: the placeholder before parsing, the entries' checks,
// effect groups, and the boot step through the configuration loader.
#include "data/DataFixture.h"
#include "frame/sound/SoundFixture.h"
#include "player/MyInfo.h"

namespace WenloSoft::Testing {
namespace {

TEST_F(SoundTest, BeforeParsingBothChannelsAreThePlaceholderWhichOnlyLogs) {
  Engine::LogCapture log;
  WLSound* sound = WLSound::Instance();
  // The music player exists from creation; the effect channel waits for SoundInfo.
  EXPECT_NE(sound->bgmPlayer(), nullptr);
  sound->effect().Play("tf_collect");
  sound->effect().Stop();
  EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
            (std::vector<std::string>{"tf_collect 사운드는 _dummy에서 플레이했습니다.",
                                      "Stop()을 _dummy에서 호출했습니다."}));
  EXPECT_EQ(Voices(), 0);
  EXPECT_TRUE(source.requests.empty());
}

TEST_F(SoundTest, EntriesWithoutPathOrIndexListAreSkippedWithTheirErrorLines) {
  Engine::LogCapture log;
  WLSound* sound = WLSound::Instance();
  ASSERT_TRUE(sound->ParseJson(R"({"arrSoundInfo":[
    {"type":"BGM","path":"","indexList":["bgm_01"]},
    {"type":"Effect","path":"Sound/Effect","indexList":[]},
    {"type":"Voice","path":"Sound/Voice","indexList":["{\"Name\":\"hello\",\"Index\":[\"voice_hello\"]}", "not json"]},
    {"type":"Jingle","path":"Sound/Jingle","indexList":["{\"Name\":\"tf_collect\",\"Index\":[\"sfx_tf_collect\"]}"]}]})"));
  sound->ParseSoundInfo();
  const auto errors = log.Texts(Engine::LogLevel::Error);
  ASSERT_GE(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Path가 없습니다.");
  EXPECT_EQ(errors[1], "IndexList가 없습니다.");
  EXPECT_NE(errors[2].find("not json"), std::string::npos);
  EXPECT_TRUE(sound->bgmPlayer()->dicBGMItem.empty());
  // Every non-music type is a group; the first one made is the effect channel, even when its
  // entry was refused.
  ASSERT_EQ(sound->effectGroups().size(), 3u);
  EXPECT_EQ(&sound->effect(), sound->effectGroups().at("Effect"));
  EXPECT_EQ(sound->effectGroups().at("Voice")->dicEffectItem.size(), 1u);
  sound->effectGroups().at("Jingle")->Play("tf_collect");
  EXPECT_EQ(Voices(), 1);
}

TEST_F(SoundTest, TheBootStepReadsSoundInfoAppliesTheOptionsAndStartsTheChosenTrack) {
  SetFades(0.5f, 0.5f, 0.1f);
  TableTexts texts;
  texts["SoundInfo"] = TestSoundInfo();
  ScopedTextAssets assets(texts);
  Engine::Settings().SetFloat("bgmVolume", 0.5f);
  Engine::Settings().SetFloat("effectVolume", 0.25f);
  Engine::Settings().SetInt("selectedBGMIndex", 2);
  MyInfo::Instance().option().LoadData();
  bool ready = false;
  WLSound::StartAtBoot([&ready] { ready = true; });
  WLSound::StartAtBoot();  // a second call waits for the same load
  EXPECT_FALSE(ready);
  Frames(120);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(WLSound::isReady());
  EXPECT_EQ(assets.Asked(), std::vector<std::string>{"SoundInfo"});
  WLSound* sound = WLSound::Instance();
  EXPECT_EQ(sound->bgmPlayer()->nowBGMName, "bgm_02");  // music row 2
  EXPECT_FLOAT_EQ(sound->bgm().volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound->effect().volume(), 0.25f);
  EXPECT_TRUE(sound->bgmPlayer()->audioSource->isPlaying());
  bool again = false;
  WLSound::StartAtBoot([&again] { again = true; });
  EXPECT_TRUE(again);
  EXPECT_EQ(assets.Asked().size(), 1u);
}

TEST_F(SoundTest, AMissingSoundInfoLeavesThePlaceholderAndNamesTheAsset) {
  ScopedTextAssets assets({});
  Engine::LogCapture log;
  bool ready = false;
  WLSound::StartAtBoot([&ready] { ready = true; });
  Frames(60);
  EXPECT_FALSE(ready);
  EXPECT_TRUE(log.Contains("SoundInfo"));
  Engine::LogCapture later;
  WLSound::Instance()->effect().Play("tf_collect");
  EXPECT_TRUE(later.Contains("tf_collect 사운드는 _dummy에서 플레이했습니다."));
}

}  // namespace
}  // namespace WenloSoft::Testing
