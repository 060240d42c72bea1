#pragma once

#include <QObject>

// The type codes type() reports, which the slide documents, the project files and the log
// rely on. Media elements and archive items number audio differently (2 and 1), and a slide
// shares its code with a container, so each family has its own names. The interface reads them
// by name too (ObjectType.Container in QML).
namespace ObjectType {
Q_NAMESPACE

enum Code : int {
    // Media elements and containers on a slide.
    Image = 0,
    Audio = 2,
    Text = 3,
    Container = 5,
    // Slides: timeline, editor and run slides, and library entries.
    Slide = 5,
    TemplateSlide = 6,
    // Items of the media archive.
    ArchiveImage = 0,
    ArchiveAudio = 1,
    ArchiveText = 3,
    // Kinds that only the log names: no object of the model carries them.
    Video = 1,
    Input = 4,
};
Q_ENUM_NS(Code)

} // namespace ObjectType
