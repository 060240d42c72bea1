#include "app/preferences.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QVariant>

void writeDefaultPreferences(QSettings& settings)
{
    const QList<QPair<QString, QVariant>> defaults = {
        {QStringLiteral("defaultSlideBackgroundColor"), QStringLiteral("darkgrey")},
        {QStringLiteral("defaultSliderGradientFrom"), QStringLiteral("red")},
        {QStringLiteral("defaultSliderGradientTo"), QStringLiteral("yellow")},
        {QStringLiteral("defaultSliderBackGroundType"), 0},
        {QStringLiteral("defaultSlideBackgroundImage"), QStringLiteral("qrc:/images/red_cross.png")},
        {QStringLiteral("defaultSlideUseBackgroundImage"), false},
        {QStringLiteral("defaultSlideBackgroundImageFillMode"), 1},
        {QStringLiteral("defaultDuration"), 4000},
        {QStringLiteral("defaultWaitKey"), 32},
        {QStringLiteral("defaultDummyScanCount"), 0},
        {QStringLiteral("emulateScannerPulses"), false},
        {QStringLiteral("keepSlidesInStep"), false},
        {QStringLiteral("useSecondScreen"), true},
        {QStringLiteral("defaultEditSize"), QStringLiteral("1366x768")},
        {QStringLiteral("lastUsedPath"), QDir::homePath()},
    };
    for (const auto& d : defaults) {
        if (!settings.contains(d.first))
            settings.setValue(d.first, d.second);
    }
}
