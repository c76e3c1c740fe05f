/*
 * Turns effect names into short stereo sounds and writes sample buffers to disk as OGG Vorbis.
 * SynthEffect clears and sizes the caller's Pcm, layers tones, bells, sweeps and noise onto it by
 * start time and normalises the mix; EncodeOgg then takes such a buffer, or other stereo samples,
 * through libvorbis and libogg to a file. The two share no state, so the Pcm is all that passes
 * between them.
 */
#include "contentgen/Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "contentgen/Random.h"
#include "contentgen/Synth.h"
#include "platform/core/Log.h"

namespace Contentgen {

// These names must match the branches of SynthEffect: a name added here without a branch there
// makes SynthEffect answer false.
const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> names = {"menu_select", "tf_clear", "tf_get_wallpaper", "tf_btn_enter",
                                                 "tf_btn_lock", "tf_menu_slide", "tf_move_theme", "tf_btn_title_enter",
                                                 "tf_collect", "tf_error", "tf_hint"};
  return names;
}

// The name picks a recipe. An unknown name returns before anything touches *out, so the caller's
// buffer keeps its contents.
bool SynthEffect(const std::string& name, Pcm* out) {
  using namespace Synth;
  // The generator is seeded from a constant and the name, so a sound does not depend on which
  // effects were made before it. Within a recipe the order of the Noise and Sparkle calls matters,
  // as they draw from the same generator.
  Random rnd = Random::For(7, name);
  // Has to run before the layers, because Resize overwrites the whole buffer with silence. The
  // rate comes from *out: 0.5 s at 44100 Hz gives 22050 frames.
  auto len = [&](double s) { out->Resize(static_cast<size_t>(s * out->rate)); };
  if (name == "menu_select") {
    len(0.12);
    Tone(*out, 0, 0.09, 1046.5, 0.45, Wave::Sine, {0.002, 0.08, 0, 0.01}, 0, 0.6);
    Tone(*out, 0, 0.05, 2093, 0.15, Wave::Sine, {0.001, 0.04, 0, 0.01}, 0);
  } else if (name == "tf_collect") {
    len(0.7);
    Bell(*out, 0.0, 1318.5, 0.4, 0.5, -0.2);
    Bell(*out, 0.08, 1975.5, 0.35, 0.55, 0.2);
    Sparkle(*out, rnd, 0.05, 0.4, 0.1);
  } else if (name == "tf_error") {
    len(0.35);
    Sweep(*out, 0, 0.28, 260, 150, 0.4, Wave::Triangle);
    // Runs 2 Hz above the triangle sweep from start to end, so the two drift against each other
    // and sound rough.
    Sweep(*out, 0, 0.28, 262, 152, 0.2, Wave::Square);
  } else if (name == "tf_hint") {
    len(0.9);
    const double notes[] = {783.99, 987.77, 1174.66, 1567.98};
    for (int i = 0; i < 4; ++i) Bell(*out, i * 0.08, notes[i], 0.28, 0.5, -0.3 + 0.2 * i);
    Sparkle(*out, rnd, 0.1, 0.7, 0.08);
  } else if (name == "tf_clear") {
    len(1.8);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) Bell(*out, i * 0.11, notes[i], 0.3, 1.2, -0.3 + 0.2 * i);
    // The chord enters at 0.45 s, after the last of the four bells has been struck at 0.33 s.
    for (double f : {523.25, 659.25, 783.99}) Tone(*out, 0.45, 1.2, f, 0.12, Wave::Saw, {0.05, 0.3, 0.6, 0.5}, 0, 0.35);
    Sparkle(*out, rnd, 0.45, 1.2, 0.1);
  } else if (name == "tf_btn_enter") {
    len(0.6);
    Noise(*out, rnd, 0, 0.3, 0.2, 0.15, 0.02);
    Bell(*out, 0.12, 1567.98, 0.35, 0.45, 0);
  } else if (name == "tf_btn_lock") {
    len(0.35);
    Sweep(*out, 0, 0.12, 180, 90, 0.5, Wave::Sine);
    Noise(*out, rnd, 0.02, 0.15, 0.25, 0.5, 0.0);
    Tone(*out, 0.1, 0.1, 440, 0.1, Wave::Square, {0.002, 0.05, 0, 0.02}, 0.2, 0.3);
  } else if (name == "tf_menu_slide") {
    len(0.4);
    Noise(*out, rnd, 0, 0.35, 0.3, 0.08, 0.03);
  } else if (name == "tf_move_theme") {
    len(0.5);
    Noise(*out, rnd, 0, 0.3, 0.22, 0.1, 0.03);
    Tone(*out, 0.05, 0.35, 659.25, 0.2, Wave::Sine, {0.02, 0.2, 0.2, 0.1}, 0, 0.5);
  } else if (name == "tf_btn_title_enter") {
    len(1.0);
    for (double f : {523.25, 783.99, 1046.5, 1318.5}) Bell(*out, 0.0, f, 0.18, 0.8, 0);
    Sparkle(*out, rnd, 0.0, 0.8, 0.12);
  } else if (name == "tf_get_wallpaper") {
    len(1.4);
    const double notes[] = {659.25, 783.99, 987.77, 1318.5, 987.77, 1318.5};
    for (int i = 0; i < 6; ++i) Bell(*out, i * 0.09, notes[i], 0.3, 0.7, i % 2 ? 0.3 : -0.3);
    Sparkle(*out, rnd, 0.3, 1.0, 0.1);
  } else {
    return false;
  }
  // Comes after all layers, since overlapping ones add up; the gains in a recipe therefore set the
  // balance between its layers.
  Normalize(*out, 0.8);
  return true;
}

// Both channels must hold the same number of samples: the length is taken from the left one and
// the right one is read just as far.
bool EncodeOgg(const Pcm& pcm, const std::string& path, int serial, float quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Engine::Log::Error(fmt::format("contentgen: cannot write {}", path));
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, pcm.rate, quality) != 0) {
    Engine::Log::Error(fmt::format("contentgen: the Vorbis encoder refused {} Hz stereo", pcm.rate));
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "tuffle-contentgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comm, code;
  // A Vorbis stream opens with these three packets in this order. They are flushed to pages of
  // their own below, because the format wants audio to begin on a fresh page.
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  bool ok = true;
  // Once a write fails, ok stays false and later writes are skipped, but encoding runs on to the
  // end so that the cleanup below is still reached.
  auto writePage = [&](const ogg_page& pg) {
    ok = ok && std::fwrite(pg.header, 1, static_cast<size_t>(pg.header_len), f) == static_cast<size_t>(pg.header_len);
    ok = ok && std::fwrite(pg.body, 1, static_cast<size_t>(pg.body_len), f) == static_cast<size_t>(pg.body_len);
  };
  while (ogg_stream_flush(&os, &og)) writePage(og);
  const size_t chunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min(chunk, pcm.Frames() - pos);
    // Zero frames tells the encoder that the input is over; it then marks the last packet, whose
    // page ends the loop. 10000 frames go in as 4096, 4096, 1808 and then 0.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::memcpy(buf[0], pcm.left.data() + pos, n * sizeof(float));
      std::memcpy(buf[1], pcm.right.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // One chunk may yield no block or several, so blocks are drained until none is ready. Packets
    // come out of the bitrate manager, which is why vorbis_analysis gets no packet to fill.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The vorbis_info goes last because the block and the encoder state still refer to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose stands first so that the file is closed even after a failed write; it can also fail
  // itself when it flushes the last buffered bytes.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) Engine::Log::Error(fmt::format("contentgen: writing {} failed", path));
  return ok;
}

}  // namespace Contentgen
