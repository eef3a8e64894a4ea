/*
 * Describes the effects and the music as lists of notes on a Synth and wraps them as mono Sounds.
 * Effects are rendered to samples at once, while the music gets a function that opens a stream.
 * Register hands Resources a maker for each name, and those makers come back through Make.
 */
#include "app/audio/SoundCatalog.h"

#include <cmath>
#include <string>

#include "app/audio/Synth.h"
#include "runtime/Resources.h"

namespace ludo {

namespace {
using Wave = Synth::Wave;

// Equal temperament around note 69 = 440 Hz; 12 notes up doubles it, so 81 gives 880 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Note fields run wave, start, duration, frequency, end frequency, volume, attack. An end
// frequency of 0 holds the pitch, and noise ignores the frequency, hence the bare 1.
Synth Effect(std::string_view name) {
  if (name == "Click") {
    Synth s(0.06);
    s.Add({Wave::Sine, 0, 0.05, 1800, 900, 0.6, 0.001});
    return s;
  }
  if (name == "TokenMove") {
    Synth s(0.12);
    s.Add({Wave::Triangle, 0, 0.1, 520, 780, 0.6, 0.002});
    return s;
  }
  if (name == "TokenSafeArea") {
    Synth s(0.45);
    s.Add({Wave::Sine, 0, 0.2, Midi(76), 0, 0.5});
    s.Add({Wave::Sine, 0.1, 0.3, Midi(83), 0, 0.5});
    return s;
  }
  if (name == "TokenPass") {
    Synth s(0.8);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) s.Add({Wave::Triangle, i * 0.1, i == 3 ? 0.45 : 0.15, Midi(notes[i]), 0, 0.5});
    return s;
  }
  if (name == "TokenKill") {
    Synth s(0.5);
    s.Add({Wave::Square, 0, 0.4, 440, 110, 0.45, 0.002});
    s.Add({Wave::Noise, 0, 0.25, 1, 0, 0.35, 0.001});
    return s;
  }
  if (name == "Dice") {
    Synth s(0.6);
    // Odd hits come 0.02 s late, so the rattle is uneven: 0, 0.10, 0.16, 0.26, 0.32, 0.42. The
    // last ends at 0.48, where the low thud starts.
    for (int i = 0; i < 6; ++i) s.Add({Wave::Noise, i * 0.08 + (i % 2) * 0.02, 0.06, 1, 0, 0.5, 0.001});
    s.Add({Wave::Sine, 0.48, 0.1, 200, 120, 0.4, 0.001});
    return s;
  }
  if (name == "Turn") {
    Synth s(0.35);
    s.Add({Wave::Sine, 0, 0.15, Midi(81), 0, 0.5});
    s.Add({Wave::Sine, 0.12, 0.22, Midi(88), 0, 0.45});
    return s;
  }
  // Reached when an effect has no branch above: a name added only to EFFECTS yields an empty clip,
  // not an error.
  return Synth(0);
}

// A calm loop in C major: a bass line, a chord pad and a plucked melody, eight bars of 2 seconds.
Synth Music() {
  constexpr double BAR = 2.0;
  Synth s(8 * BAR);
  const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43};
  const int melody[] = {76, 79, 81, 79, 76, 74, 72, 74, 76, 79, 84, 83, 81, 79, 77, 79};
  for (int bar = 0; bar < 8; ++bar) {
    const double t = bar * BAR;
    s.Add({Wave::Triangle, t, BAR, Midi(roots[bar]), 0, 0.35, 0.02});
    // A major triad an octave above the bass: root 48 gives 60, 64 and 67. The slow 0.3 s attack
    // makes it swell.
    for (int third : {0, 4, 7}) s.Add({Wave::Sine, t, BAR, Midi(roots[bar] + 12 + third), 0, 0.12, 0.3});
    // Two melody notes a bar, one second each: bar 3, beat 1 takes melody[7] at 7 s.
    for (int beat = 0; beat < 2; ++beat)
      s.Add({Wave::Sine, t + beat * BAR / 2, BAR / 2, Midi(melody[bar * 2 + beat]), 0, 0.25, 0.01});
  }
  return s;
}

std::shared_ptr<Sound> Clip(std::string name) {
  auto sound = std::make_shared<Sound>();
  sound->name = std::move(name);
  sound->sampleRate = Synth::SAMPLE_RATE;
  sound->channels = 1;
  return sound;
}

SoundPtr ToSound(std::string name, const Synth& synth) {
  auto sound = Clip(std::move(name));
  sound->samples = synth.Render();
  return sound;
}

// The music is made as it plays: held whole it would take 1.4 MB (and three times that while it
// was being made) for sixteen seconds of a few notes.
SoundPtr ToStream(std::string name, const Synth& synth) {
  auto sound = Clip(std::move(name));
  // The synth is captured by copy because the caller's is a temporary. The gain, a pass over the
  // whole clip, is worked out once here and reused by each stream.
  sound->stream = [synth, gain = synth.Gain()] { return synth.Stream(gain); };
  sound->streamLength = synth.Length();
  return sound;
}
}  // namespace

SoundPtr SoundCatalog::Make(std::string_view name) {
  if (name == MUSIC) return ToStream(std::string(MUSIC_RESOURCE), Music());
  for (std::string_view effect : EFFECTS)
    if (effect == name) return ToSound("Sounds/" + std::string(name), Effect(name));
  return nullptr;
}

void SoundCatalog::Register(Resources& resources) {
  // Capturing the view is enough: it points at a string literal, which outlives the maker.
  for (std::string_view effect : EFFECTS)
    resources.AddSound("Sounds/" + std::string(effect), [effect] { return Make(effect); });
  resources.AddSound(std::string(MUSIC_RESOURCE), [] { return Make(MUSIC); });
}

}  // namespace ludo
