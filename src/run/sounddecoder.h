#pragma once

#include "run/soundmixer.h"

#include <QString>

// Reads a sound file (WAV, MP3 and whatever else libsndfile reads) whole into interleaved
// stereo at sampleRate: mono is doubled, further channels are dropped, another rate is
// converted linearly. Null, with the reason in error, when the file cannot be read.
SoundSamples decodeSound(const QString& path, int sampleRate, QString* error = nullptr);
