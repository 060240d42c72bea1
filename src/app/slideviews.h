#pragma once

#include <QObject>
#include <QVariantList>

class QQuickItem;
class RunControl;
class SlideCreator;

// The run copies as the preview panel and the run window show them ("appCore.views"): their
// items made through the checked gate for slide documents, and drawn once before the trigger.
class SlideViews : public QObject
{
    Q_OBJECT

public:
    SlideViews(SlideCreator* creator, RunControl* run, QObject* parent = nullptr);

    // The item of a run copy's document, placed in container, which owns it; null, with a
    // warning naming the slide, when the document is refused or does not instantiate. The
    // run window's items (runWindow) are watched by its frame stamps.
    Q_INVOKABLE QObject* instantiateRuntimeSlide(QObject* slide, QQuickItem* container, bool runWindow = false);
    // Draws the given slide items once, whole, into their window's back buffer without
    // presenting it: shaders, textures and glyphs are made before the trigger, so that a
    // slide's first real frame costs what later frames cost. The participant sees nothing.
    Q_INVOKABLE void prerenderRuntimeSlides(const QVariantList& items);

private:
    SlideCreator* m_creator;
    RunControl* m_run;
};
