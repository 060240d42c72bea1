#pragma once

#include "library/mediakind.h"

#include <QByteArray>
#include <QString>

// Whether a file's content is media the archive can show or play, checked before it is
// stored: a file that would show as a blank or grey tile, or stay silent, never enters.
namespace mediacheck {

// Empty when the content is fine for the kind; otherwise why not, in words for the user:
// "not an image", "truncated", "unsupported sound" or "not a text".
QString problem(MediaKind kind, const QByteArray& content);

// The structural checks behind it, on their own.
// A JPEG whose markers lead to its end-of-image marker.
bool jpegComplete(const QByteArray& content);
// A PNG whose chunks lead to its IEND chunk.
bool pngComplete(const QByteArray& content);
// A WAV file ("RIFF"/"WAVE"), and one with its format chunk and all of its sound data.
bool isWave(const QByteArray& content);
bool waveComplete(const QByteArray& content);
// MPEG audio (an MP3, with or without an ID3 tag): two frame headers in a row, or one that
// fills the file.
bool isMpegAudio(const QByteArray& content);

} // namespace mediacheck
