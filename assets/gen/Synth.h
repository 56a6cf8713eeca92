#pragma once
// The game's sounds, synthesised from code with a fixed seed: the music loop, the button
// click and the explosion.
#include "assets/gen/ArtOutput.h"
#include "assets/gen/Audio.h"

namespace tess::artgen {

/// A calm 36-second stereo loop of pads and a soft pulse. Everything is written into a
/// circular buffer, so the last sample leads into the first without a click.
Audio musicLoop();
/// A short soft tick, about 40 ms, mono.
Audio clickSound();
/// A low boom with a noise burst that decays over about a second, mono.
Audio explosionSound();
/// Writes music.wav, click.wav and explosion.wav.
void writeSounds(ArtOutput& out);

}  // namespace tess::artgen
