#pragma once
// The game's sounds, made in code from the engine's synthesiser pieces: no sound files to ship, and
// every clip is the same on every run (each has its own fixed random seed). The two engine sounds and
// the music are seamless loops. Each clip is made on first use (the music takes the longest, well
// under a second) and shared after.
#include "engine/audio/AudioClip.h"

namespace kerbside::sounds
{

engine::AudioClipPtr EngineIdleLoop(); ///< a four-cylinder ticking over at about 900 rpm, 2 s loop
engine::AudioClipPtr
EngineDriveLoop(); ///< the same engine pulling at about 2700 rpm, rougher and brighter, 1.5 s loop
engine::AudioClipPtr BrakeSqueal(); ///< pads squealing on the discs with some tyre hiss, about 1.1 s
engine::AudioClipPtr Crash();       ///< a body thump, a burst of crunch and ringing panels, about 1.4 s
engine::AudioClipPtr GearClunk();   ///< the lever's click and the gearbox's clunk, about 0.3 s
engine::AudioClipPtr
EngineStart(); ///< the starter cranking, then the engine catching and settling, about 1.9 s
engine::AudioClipPtr ButtonClick(); ///< a short soft click for UI buttons
engine::AudioClipPtr Sparkle();     ///< a rising chime with glitter, for rewards, about 1.3 s
engine::AudioClipPtr MusicLoop();   ///< eight cheerful bars at 120 beats a minute, stereo, 16 s loop

} // namespace kerbside::sounds
