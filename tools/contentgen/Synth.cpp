/*
 * Makes sounds sample by sample and mixes them into a stereo buffer. Every generator ends in Put,
 * which adds to what is there, so sounds may overlap freely. The sum is not limited along the way,
 * so Normalize belongs after the last sound. The noisy generators draw from the caller's Random,
 * so adding or moving one changes what later ones draw.
 */
#include "contentgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace Contentgen::Synth {
namespace {

constexpr double kTau = 6.283185307179586;

// Only the fraction of the phase counts, so it may grow without limit. Triangle starts at its
// peak: 1 at phase 0, -1 at 0.5.
double Osc(Wave w, double phase) {  // phase in cycles
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Square: return p < 0.5 ? 1 : -1;
  }
  return 0;
}

// Linear attack to 1, decay to the sustain level, then a fade after length. With attack 0.1, decay
// 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75. A zero attack or decay skips its
// branch and is never divided by.
double Env(const Envelope& e, double t, double length) {
  if (t < 0) return 0;
  double v;
  if (t < e.attack) v = t / e.attack;
  else if (t < e.attack + e.decay) v = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else v = e.sustain;
  if (t > length) v *= std::max(0.0, 1 - (t - length) / std::max(1e-4, e.release));
  return v;
}

// Samples past the end are dropped, so a tail may outlast the buffer. Pan -1 to 1 becomes an angle
// of 0 to 90 degrees, which keeps the power even; the factor 1.4142 makes the centre exactly as
// loud as v on both sides.
void Put(Pcm& pcm, size_t i, double v, double pan) {
  if (i >= pcm.Frames()) return;
  double l = std::cos((pan + 1) * kTau / 8), r = std::sin((pan + 1) * kTau / 8);
  pcm.left[i] += static_cast<float>(v * l * 1.4142);
  pcm.right[i] += static_cast<float>(v * r * 1.4142);
}

}  // namespace

void Tone(Pcm& pcm, double start, double length, double freq, double gain, Wave wave, Envelope env, double pan, double brightness) {
  const double sr = pcm.rate;
  size_t s0 = static_cast<size_t>(std::max(0.0, start) * sr);
  // The release comes on top of length, so the note sounds longer than asked.
  size_t n = static_cast<size_t>((length + env.release) * sr);
  double lp = 0, k = std::clamp(brightness, 0.02, 1.0);
  for (size_t i = 0; i < n; ++i) {
    double t = i / sr;
    double v = Osc(wave, freq * t) * Env(env, t, length);
    lp += k * (v - lp);  // one-pole low-pass softens saw and square
    Put(pcm, s0 + i, lp * gain, pan);
  }
}

void Sweep(Pcm& pcm, double start, double length, double f0, double f1, double gain, Wave wave) {
  const double sr = pcm.rate;
  size_t s0 = static_cast<size_t>(start * sr), n = static_cast<size_t>(length * sr);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(n);
    // The phase is summed step by step because the frequency changes; multiplying the current
    // frequency by the time would bend the pitch too far.
    phase += (f0 + (f1 - f0) * t) / sr;
    double env = std::min(1.0, t * 40) * (1 - t);
    Put(pcm, s0 + i, Osc(wave, phase) * env * gain, 0);
  }
}

void Bell(Pcm& pcm, double start, double freq, double gain, double decay, double pan) {
  // The upper two ratios are not whole numbers, which gives the metallic ring.
  const double ratios[] = {1, 2.0, 2.76, 5.4};
  const double amps[] = {1, 0.35, 0.2, 0.08};
  const double sr = pcm.rate;
  // After four decay times the lowest partial is down to e^-4, about 2%, so the cut is hardly
  // heard.
  size_t s0 = static_cast<size_t>(start * sr), n = static_cast<size_t>(decay * 4 * sr);
  for (size_t i = 0; i < n; ++i) {
    double t = i / sr, v = 0;
    for (int p = 0; p < 4; ++p) v += amps[p] * std::sin(kTau * freq * ratios[p] * t) * std::exp(-t * (1 + p) / decay);
    // A fade-in of 2.5 ms avoids a click at the start.
    v *= std::min(1.0, t * 400);
    Put(pcm, s0 + i, v * gain * 0.6, pan);
  }
}

void Noise(Pcm& pcm, Random& rnd, double start, double length, double gain, double brightness, double attack) {
  const double sr = pcm.rate;
  size_t s0 = static_cast<size_t>(start * sr), n = static_cast<size_t>(length * sr);
  double lp = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / sr, u = t / length;
    double env = (attack > 0 ? std::min(1.0, t / attack) : 1.0) * std::pow(1 - u, 2);
    // The filter opens and closes over the burst: a whoosh.
    double k = brightness * (0.3 + 0.7 * std::sin(3.14159 * u));
    lp += k * (rnd.Range(-1, 1) - lp);
    // The burst swings to the right in its first half and to the left in its second.
    Put(pcm, s0 + i, lp * env * gain, std::sin(u * 3.14159 * 2) * 0.4);
  }
}

void Sparkle(Pcm& pcm, Random& rnd, double start, double length, double gain) {
  // About 18 bells a second: 0.5 s gives 9, and less than 1/18 s gives none. A bell that starts
  // late rings on past length.
  int count = static_cast<int>(length * 18);
  for (int i = 0; i < count; ++i)
    Bell(pcm, start + rnd.Range(0, length), rnd.Range(2500, 5200), gain * rnd.Range(0.3, 1.0), 0.06, rnd.Range(-0.8, 0.8));
}

void Kick(Pcm& pcm, double start, double gain) {
  const double sr = pcm.rate;
  size_t s0 = static_cast<size_t>(start * sr), n = static_cast<size_t>(0.25 * sr);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / sr;
    // The pitch drops from 135 Hz towards 45 Hz and is near 50 Hz after 0.1 s; this fall makes the
    // thump.
    phase += (45 + 90 * std::exp(-t * 30)) / sr;
    Put(pcm, s0 + i, std::sin(kTau * phase) * std::exp(-t * 14) * gain, 0);
  }
}

void Hat(Pcm& pcm, Random& rnd, double start, double gain, double pan) {
  const double sr = pcm.rate;
  size_t s0 = static_cast<size_t>(start * sr), n = static_cast<size_t>(0.06 * sr);
  double prev = 0;
  for (size_t i = 0; i < n; ++i) {
    double x = rnd.Range(-1, 1), hp = x - prev;  // first difference: a bright, thin noise
    prev = x;
    Put(pcm, s0 + i, hp * std::exp(-(i / sr) * 60) * gain, pan);
  }
}

void Snare(Pcm& pcm, Random& rnd, double start, double gain) {
  const double sr = pcm.rate;
  size_t s0 = static_cast<size_t>(start * sr), n = static_cast<size_t>(0.18 * sr);
  double lp = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / sr;
    lp += 0.5 * (rnd.Range(-1, 1) - lp);
    // A short 190 Hz tone gives the drum its body; it dies sooner than the noise because both
    // decays act on it.
    double body = std::sin(kTau * 190 * t) * std::exp(-t * 30);
    Put(pcm, s0 + i, (lp * 0.8 + body * 0.5) * std::exp(-t * 22) * gain, 0);
  }
}

void Normalize(Pcm& pcm, double peak) {
  // The tiny floor keeps a silent buffer from dividing by zero; it stays silent.
  float m = 1e-6f;
  for (size_t i = 0; i < pcm.Frames(); ++i) m = std::max({m, std::abs(pcm.left[i]), std::abs(pcm.right[i])});
  // One factor for both channels keeps the stereo balance. A loudest sample of 1.8 with peak 0.9
  // gives 0.5; a quiet buffer is raised in the same way.
  float k = static_cast<float>(peak) / m;
  for (size_t i = 0; i < pcm.Frames(); ++i) {
    pcm.left[i] *= k;
    pcm.right[i] *= k;
  }
}

}  // namespace Contentgen::Synth
