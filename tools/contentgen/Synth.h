// Synthesis building blocks for the generated sounds: tones with ADSR envelopes, pitch sweeps,
// bells (inharmonic partials), filtered noise bursts, sparkles, drums, and loudness
// normalisation. All add into a stereo buffer at a start time; used by Audio.cpp and Music.cpp.
#pragma once

#include "contentgen/Audio.h"
#include "contentgen/Random.h"

namespace Contentgen::Synth {

enum class Wave { Sine, Triangle, Saw, Square };

struct Envelope {
  double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.1;
};

// pan -1 (left) .. 1 (right); brightness 0..1 low-passes the richer waves.
void Tone(Pcm& pcm, double start, double length, double freq, double gain, Wave wave, Envelope env, double pan,
          double brightness = 1.0);
void Sweep(Pcm& pcm, double start, double length, double f0, double f1, double gain, Wave wave);
void Bell(Pcm& pcm, double start, double freq, double gain, double decay, double pan);
void Noise(Pcm& pcm, Random& rnd, double start, double length, double gain, double brightness, double attack);
void Sparkle(Pcm& pcm, Random& rnd, double start, double length, double gain);
void Kick(Pcm& pcm, double start, double gain);
void Hat(Pcm& pcm, Random& rnd, double start, double gain, double pan);
void Snare(Pcm& pcm, Random& rnd, double start, double gain);
void Normalize(Pcm& pcm, double peak);

}  // namespace Contentgen::Synth
