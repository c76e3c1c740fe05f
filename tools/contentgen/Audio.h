// Sound of the demo content: the effects the game plays by name and the music tracks, made by
// simple synthesis (oscillators, envelopes, filtered noise) and encoded as OGG Vorbis with
// libvorbisenc. Music is rendered with its tail wrapped onto its start so it loops without a
// seam. Everything is a pure function of its inputs (fixed stream serial numbers), so the files
// come out byte-identical for a seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Contentgen {

struct Pcm {
  int rate = 44100;
  std::vector<float> left, right;
  size_t Frames() const { return left.size(); }
  void Resize(size_t frames) { left.assign(frames, 0.f); right.assign(frames, 0.f); }
};

// The effect names the game plays (menu_select, tf_collect, ...), in a fixed order.
const std::vector<std::string>& EffectNames();
// Answers false for a name that is not one of EffectNames().
bool SynthEffect(const std::string& name, Pcm* out);

constexpr int kMusicMoods = 7;
// One music track: mood picks key, tempo and instruments; its length is a whole number of
// bars close to `seconds`.
Pcm SynthMusic(int mood, double seconds, uint64_t seed);

// Encodes to OGG Vorbis (quality -0.1 .. 1). Answers false and logs when it cannot.
bool EncodeOgg(const Pcm& pcm, const std::string& path, int serial, float quality);

}  // namespace Contentgen
