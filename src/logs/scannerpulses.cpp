/*
 * Puts a run's scanner pulses in order, checks their spacing against the TR and turns them into
 * sheet texts. interval is the shared measure behind both warnings and sheetRows, and it relies on
 * the order that numbered sets up, so pulses should pass through numbered first.
 */
#include "logs/scannerpulses.h"

#include <algorithm>

namespace scannerpulses {

QVector<ScannerPulse> numbered(QVector<ScannerPulse> pulses)
{
    // Pulses with the same time keep their order of arrival, so their numbers do not depend on the
    // sort.
    std::stable_sort(pulses.begin(), pulses.end(),
                     [](const ScannerPulse& a, const ScannerPulse& b) { return a.time < b.time; });
    for (int i = 0; i < pulses.size(); ++i)
        pulses[i].number = i + 1;
    return pulses;
}

// An index outside the list also gives -1. In sorted pulses a real gap is 0 or more, so -1 cannot
// be mistaken for one.
qint64 interval(const QVector<ScannerPulse>& pulses, int index)
{
    if (index <= 0 || index >= pulses.size())
        return -1;
    return pulses.at(index).time - pulses.at(index - 1).time;
}

QStringList warnings(const QVector<ScannerPulse>& pulses, int trMs)
{
    QStringList texts;
    if (trMs <= 0 || pulses.size() < 2)
        return texts;
    // Compared in whole numbers: an interval is a miss when it is over one and a half TR.
    qint64 sum = 0;
    int counted = 0;
    for (int i = 1; i < pulses.size(); ++i) {
        const qint64 gap = interval(pulses, i);
        // With a TR of 2000 ms, a gap of 3000 gives 6000 > 6000 and passes, while 3001 is a miss.
        // The widening to qint64 keeps the product from overflowing an int.
        if (2 * gap > 3 * qint64(trMs)) {
            texts.append(QStringLiteral("Missed scanner pulse: pulse %1 at %2 ms came %3 ms after pulse %4 (TR %5 ms)")
                             .arg(pulses.at(i).number)
                             .arg(pulses.at(i).time)
                             .arg(gap)
                             .arg(pulses.at(i - 1).number)
                             .arg(trMs));
            continue;
        }
        // A missed pulse would pull the mean away from a TR that is right.
        sum += gap;
        ++counted;
    }
    // When every interval was a miss there is no mean to judge, and the division below would be by
    // zero.
    if (counted == 0)
        return texts;
    const double mean = double(sum) / counted;
    // With a TR of 2000 ms, a mean of 2020 gives 2000 > 2000 and passes; 2021 gives 2100 and
    // warns.
    if (qAbs(mean - trMs) * 100.0 > trMs) {
        texts.append(QStringLiteral("Scanner pulses came every %1 ms on average, but the project TR is %2 ms")
                         .arg(mean, 0, 'f', 1)
                         .arg(trMs));
    }
    return texts;
}

QStringList sheetHeader()
{
    return {QStringLiteral("Pulse"), QStringLiteral("Time"), QStringLiteral("Interval"), QStringLiteral("Source")};
}

QList<QStringList> sheetRows(const QVector<ScannerPulse>& pulses)
{
    QList<QStringList> rows;
    for (int i = 0; i < pulses.size(); ++i) {
        const qint64 gap = interval(pulses, i);
        rows.append({QString::number(pulses.at(i).number), QString::number(pulses.at(i).time),
                     gap < 0 ? QString() : QString::number(gap),
                     source(pulses.at(i))});
    }
    return rows;
}

QString source(const ScannerPulse& pulse)
{
    // Tested first, so an emulated pulse is named so even if its serial flag is set.
    if (pulse.emulated)
        return QStringLiteral("emulated");
    return pulse.serial ? QStringLiteral("serial") : QStringLiteral("scanner");
}

} // namespace scannerpulses
