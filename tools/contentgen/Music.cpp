// Music tracks: seven moods, each a key, tempo, metre, chord progression and instrument set.
#include <algorithm>
#include <array>
#include <cmath>

#include "contentgen/Audio.h"
#include "contentgen/Random.h"
#include "contentgen/Synth.h"

namespace Contentgen {
namespace {

using Synth::Wave;

struct Mood {
  int root;              // MIDI note of the tonic
  std::array<int, 7> scale;
  double bpm;
  int beats;             // per bar
  std::array<int, 4> chords;  // scale degrees, 0-based
  Wave pad, arp;
  int arpPerBeat;        // notes per beat
  double drums;          // 0 = none
  double bright;         // pad brightness
};

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};

const std::array<Mood, kMusicMoods> kMoods = {{
    {60, kMajor, 100, 4, {0, 4, 5, 3}, Wave::Saw, Wave::Triangle, 2, 0.8, 0.08},   // bright meadow
    {65, kMajor, 80, 4, {0, 3, 5, 4}, Wave::Triangle, Wave::Sine, 2, 0.4, 0.2},    // calm harbour
    {57, kMinor, 132, 3, {0, 5, 3, 4}, Wave::Saw, Wave::Triangle, 2, 0.6, 0.06},   // autumn waltz
    {62, kDorian, 88, 4, {0, 3, 6, 4}, Wave::Saw, Wave::Sine, 4, 0.5, 0.05},       // sunset
    {64, kMajor, 72, 4, {0, 5, 3, 4}, Wave::Sine, Wave::Sine, 2, 0.0, 0.3},        // snow music box
    {57, kMinor, 70, 4, {0, 5, 2, 6}, Wave::Triangle, Wave::Sine, 1, 0.2, 0.15},   // night
    {67, kMajor, 124, 4, {0, 3, 4, 0}, Wave::Square, Wave::Triangle, 2, 1.0, 0.05},// playful
}};

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

int Note(const Mood& m, int degree, int octave) {
  int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - oct * 7;
  return m.root + m.scale[static_cast<size_t>(d)] + 12 * (oct + octave);
}

}  // namespace

Pcm SynthMusic(int mood, double seconds, uint64_t seed) {
  const Mood& m = kMoods[static_cast<size_t>(((mood % kMusicMoods) + kMusicMoods) % kMusicMoods)];
  Random rnd = Random::For(seed, "music", mood);
  const double beat = 60.0 / m.bpm, bar = beat * m.beats;
  int bars = std::max(1, static_cast<int>(std::lround(seconds / bar)));
  // Whole progressions (at least as long as asked), so the loop point falls on the tonic.
  if (bars >= 8) bars = static_cast<int>(std::ceil(seconds / bar / 4)) * 4;
  const double total = bars * bar, tail = 3.0;
  Pcm pcm;
  pcm.Resize(static_cast<size_t>((total + tail) * pcm.rate));
  // A melody of two phrases (A and B) in A A B A order, drawn once from the seed.
  std::array<std::array<int, 8>, 2> phrase{};
  for (auto& p : phrase)
    for (auto& n : p) n = rnd.Chance(0.2) ? -99 : rnd.Int(0, 7);
  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    const int deg = m.chords[static_cast<size_t>(b % 4)];
    // Pad: the triad, held for the bar.
    for (int k = 0; k < 3; ++k)
      Synth::Tone(pcm, t0, bar, Hz(Note(m, deg + 2 * k, 0)), 0.05, m.pad, {0.35, 0.4, 0.7, 0.9}, -0.5 + 0.5 * k, m.bright);
    // Bass on the strong beats.
    for (int q = 0; q < m.beats; q += (m.beats == 3 ? 3 : 2))
      Synth::Tone(pcm, t0 + q * beat, beat * 1.6, Hz(Note(m, deg, -2)), 0.2, Wave::Triangle, {0.01, 0.3, 0.5, 0.2}, 0, 0.5);
    // Arpeggio up and down the chord.
    const int steps = m.beats * m.arpPerBeat;
    const int shape[] = {0, 2, 4, 7, 4, 2};
    for (int s = 0; s < steps; ++s) {
      int d = deg + shape[s % 6];
      Synth::Tone(pcm, t0 + s * beat / m.arpPerBeat, beat / m.arpPerBeat * 0.9, Hz(Note(m, d, 1)), 0.06, m.arp,
                  {0.004, 0.18, 0.0, 0.08}, s % 2 ? 0.4 : -0.4, 0.6);
    }
    // Melody: bells on chord-friendly degrees, the phrase picked by the bar's place in the form.
    const int section = (b / 4) % 4 == 2 ? 1 : 0;
    const auto& mel = phrase[static_cast<size_t>(section)];
    for (int n = 0; n < 2; ++n) {
      int idx = (b % 4) * 2 + n;
      if (mel[static_cast<size_t>(idx)] < 0) continue;
      Synth::Bell(pcm, t0 + n * bar / 2, Hz(Note(m, deg + mel[static_cast<size_t>(idx)] % 5, 1)), 0.11, 0.5, 0.1);
    }
    // Soft drums.
    if (m.drums > 0) {
      for (int q = 0; q < m.beats; ++q) {
        double t = t0 + q * beat;
        if (q == 0 || (m.beats == 4 && q == 2)) Synth::Kick(pcm, t, 0.35 * m.drums);
        if (m.beats == 4 && (q == 1 || q == 3)) Synth::Snare(pcm, rnd, t, 0.12 * m.drums);
        Synth::Hat(pcm, rnd, t, 0.05 * m.drums, 0.3);
        Synth::Hat(pcm, rnd, t + beat / 2, 0.035 * m.drums, -0.3);
      }
    }
  }
  // Wrap the tail onto the start: the loop point has no gap and no click.
  const size_t n = static_cast<size_t>(total * pcm.rate);
  for (size_t i = n; i < pcm.Frames(); ++i) {
    pcm.left[(i - n) % n] += pcm.left[i];
    pcm.right[(i - n) % n] += pcm.right[i];
  }
  pcm.left.resize(n);
  pcm.right.resize(n);
  Synth::Normalize(pcm, 0.7);
  return pcm;
}

}  // namespace Contentgen
