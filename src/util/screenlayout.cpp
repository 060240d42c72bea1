#include "util/screenlayout.h"

#include <QString>
#include <QStringList>

QRect centredEditingArea(const QRect& screen, const QRect& editingDefaultSize)
{
    const int x = screen.width() / 2 - editingDefaultSize.width() / 2;
    const int y = screen.height() / 2 - editingDefaultSize.height() / 2;
    return QRect(x, y, editingDefaultSize.width(), editingDefaultSize.height());
}

ScreenLayout computeScreenLayout(const QList<QRect>& screens, int primaryIndex,
                                 bool expandSecondScreen, const QRect& editingDefaultSize)
{
    ScreenLayout layout;
    const QRect primary = (primaryIndex >= 0 && primaryIndex < screens.size()) ? screens.at(primaryIndex) : QRect();

    if (!expandSecondScreen || screens.size() <= 1) {
        layout.mainScreenGeometry = primary;
        layout.secondScreenGeoemtry = centredEditingArea(primary, editingDefaultSize);
        layout.screenCount = expandSecondScreen ? screens.size() : 1;
        layout.switchOffSecondScreen = expandSecondScreen;
        return layout;
    }

    layout.screenCount = screens.size();
    for (int i = 0; i < screens.size(); ++i) {
        if (i == primaryIndex)
            layout.mainScreenGeometry = screens.at(i);
        else
            layout.secondScreenGeoemtry = screens.at(i); // the last non-primary screen wins
    }
    return layout;
}

QRect parseEditSize(const QString& stored)
{
    if (!stored.contains(QLatin1Char('x')))
        return QRect(0, 0, 1366, 768);
    const QStringList parts = stored.split(QLatin1Char('x'));
    return QRect(0, 0, parts.value(0).toInt(), parts.value(1).toInt());
}
