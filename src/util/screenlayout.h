#pragma once

#include <QList>
#include <QRect>

// Where the presentation goes, computed from the screens present at one moment.
struct ScreenLayout
{
    QRect mainScreenGeometry;
    QRect secondScreenGeoemtry;
    int screenCount = 0;
    // With a single screen a requested second-screen run cannot happen: the caller turns the
    // setting off, which stores it and computes the layout again.
    bool switchOffSecondScreen = false;
};

// screens: geometries in the platform's order; primaryIndex: index of the primary screen.
ScreenLayout computeScreenLayout(const QList<QRect>& screens, int primaryIndex,
                                 bool expandSecondScreen, const QRect& editingDefaultSize);

// A rectangle of the editing size centred on the screen, in the screen's own coordinates.
QRect centredEditingArea(const QRect& screen, const QRect& editingDefaultSize);

// Parses a stored "WxH" size; a value without the separator gives the 1366 x 768 default.
QRect parseEditSize(const QString& stored);
