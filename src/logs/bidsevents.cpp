/*
 * Turns the log records of a run into a BIDS events table and the JSON sidecar that describes its
 * columns. rows() makes one list of ten cells per event, tsv() puts the titles from columns()
 * above them, and write() saves the table and the sidecar as a pair. Times are whole milliseconds
 * until seconds() formats them, and they are shifted so that the earliest scanner pulse is zero.
 * The cell order in rows(), the titles in columns() and the keys in sidecar() have to agree, as
 * nothing checks one against the other.
 */
#include "logs/bidsevents.h"

#include "io/savefile.h"
#include "model/genericobject.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "util/filenames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace bidsevents {

namespace {

const QString kNotAvailable = QStringLiteral("n/a");

// Element type codes that are media shown or played (container excluded).
bool isMedium(int type)
{
    return type >= 0 && type <= 3;
}

// Fixed notation with three decimals keeps the full millisecond: 1234 gives "1.234" and -250 gives
// "-0.250". QString::number ignores the system locale, so the decimal separator is always a point.
QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

// A text cell: no tab or line break may split the row; empty is "n/a".
QString cell(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    // Trimming comes after the replacement, so a text made up of tabs and line breaks alone also
    // ends as "n/a".
    text = text.trimmed();
    return text.isEmpty() ? kNotAvailable : text;
}

// A stretch of time in milliseconds on the run's clock, before the shift to the first pulse.
struct Span
{
    qint64 onset = -1;
    qint64 duration = -1; // -1: unknown
};

// What was shown: the display's own times where it reported them, else the plan.
Span shownSpan(const InfoLog& record)
{
    // Reported and planned times are not mixed within one span. With a planned 1000 to 3000, a
    // reported start of 1016 and no reported end, the onset is 1016 and the duration stays
    // unknown, instead of being worked out from the planned end.
    Span span;
    const qint64 effectiveStart = record.effectiveStartTime();
    const qint64 effectiveEnd = record.effectiveEndTime();
    if (effectiveStart >= 0) {
        span.onset = effectiveStart;
        if (effectiveEnd >= effectiveStart)
            span.duration = effectiveEnd - effectiveStart;
        return span;
    }
    span.onset = record.startTime();
    if (record.endTime() >= span.onset)
        span.duration = record.endTime() - span.onset;
    return span;
}

// One row waiting to be sorted: onset and kind are the sort keys, and cells holds the finished
// texts in the order of columns().
struct Event
{
    qint64 onset = 0;
    int kind = 0; // slides before their elements before responses at the same onset
    QStringList cells;
};

// Whether the participant saw or heard it; n/a where nothing measured it (a preview).
QString shownCell(const InfoLog& record)
{
    if (record.neverShown())
        return QStringLiteral("not shown");
    return record.effectiveStartTime() >= 0 ? QStringLiteral("yes") : kNotAvailable;
}

// A medium without a reference slide arrives here as null and gets "n/a".
QString trialType(const Slide* slide)
{
    if (!slide)
        return kNotAvailable;
    return slide->stimulus() ? QStringLiteral("stimulus") : QStringLiteral("rest");
}

} // namespace

// Changing this order means changing the three cell lists in rows() in the same way, since cells
// are matched to titles by position.
QStringList columns()
{
    return {QStringLiteral("onset"),         QStringLiteral("duration"),      QStringLiteral("trial_type"),
            QStringLiteral("slide_name"),    QStringLiteral("stim_file"),     QStringLiteral("planned_onset"),
            QStringLiteral("response_time"), QStringLiteral("device"),        QStringLiteral("button"),
            QStringLiteral("shown")};
}

// Goes over the records twice: first for slides and media, which also collects the slide onsets,
// then for responses, which are timed against those onsets. Rows are put in order at the end, so
// the order of the records matters only between events that tie.
QList<QStringList> rows(const QList<InfoLog*>& records, const QVector<ScannerPulse>& pulses)
{
    // The smallest pulse time is searched for, so the pulses need not be sorted. With pulses at
    // 2000 and 4000 the origin is 2000, and a slide shown at 1500 gets the onset "-0.500". Without
    // pulses the origin stays 0 and the run's own times are used.
    qint64 origin = 0;
    if (!pulses.isEmpty()) {
        origin = std::min_element(pulses.begin(), pulses.end(), [](const ScannerPulse& a, const ScannerPulse& b) {
                     return a.time < b.time;
                 })->time;
    }
    auto at = [origin](qint64 ms) { return seconds(ms - origin); };
    // A negative length is the mark for unknown, and must not reach the table as a number.
    auto length = [](qint64 ms) { return ms < 0 ? kNotAvailable : seconds(ms); };

    QList<Event> events;
    struct ShownSlide
    {
        qint64 onset;
        QString name;
    };
    QList<ShownSlide> slides;
    for (const InfoLog* record : records) {
        if (record->startTime() < 0)
            continue; // never presented
        const int kind = record->logSourceType();
        if (kind == 2)
            continue; // responses need the slides first
        const GenericObject* source = record->sourceElement();
        if (!source)
            continue;
        const Span span = shownSpan(*record);
        if (kind == 1) {
            const auto* slide = qobject_cast<const Slide*>(source);
            if (!slide)
                continue;
            // Kept apart from the events so that a response can look up the slide it fell on, with
            // its unshifted onset.
            slides.append({span.onset, slide->originalFileName()});
            events.append({span.onset, 0,
                           {at(span.onset), length(span.duration), trialType(slide), cell(slide->originalFileName()),
                            kNotAvailable, at(record->startTime()), kNotAvailable, kNotAvailable, kNotAvailable,
                            shownCell(*record)}});
        } else if (isMedium(source->type())) {
            // The medium takes its trial type and slide name from the slide it refers to; both
            // cells are "n/a" when there is none.
            const Slide* slide = source->referenceSlide();
            events.append({span.onset, 1,
                           {at(span.onset), length(span.duration), trialType(slide),
                            cell(slide ? slide->originalFileName() : QString()), cell(source->originalFileName()),
                            at(record->startTime()), kNotAvailable, kNotAvailable, kNotAvailable, shownCell(*record)}});
        }
    }
    // The lookup below stops at the first slide that starts after the press, so it needs the
    // slides in order of onset. Slides with equal onsets keep their record order, and the last of
    // them wins the lookup.
    std::stable_sort(slides.begin(), slides.end(),
                     [](const ShownSlide& a, const ShownSlide& b) { return a.onset < b.onset; });

    for (const InfoLog* record : records) {
        if (record->logSourceType() != 2 || record->startTime() < 0)
            continue;
        // On the run's clock, as slides and pulses are; the record's own times leave pauses out.
        const QVariantMap extra = record->extraData();
        const qint64 press = extra.value(QStringLiteral("runPressMsec"), record->startTime()).toLongLong();
        const qint64 release = extra.value(QStringLiteral("runReleaseMsec"), record->endTime()).toLongLong();
        // A release before the press, such as the -1 of a missing end time, makes the length
        // unknown. A press at 5200 and a release at 5350 give "0.150".
        const qint64 held = release >= press ? release - press : -1;
        // Timed from the slide on screen when the button went down.
        const ShownSlide* during = nullptr;
        // Ends on the last slide with an onset at or before the press. With slides at 1000, 4000
        // and 7000, a press at 5200 belongs to the one at 4000 and gets the response time "1.200".
        // A press before the first slide leaves the pointer null, and both the slide name and the
        // response time become "n/a". The pointer stays valid because the list is not changed any
        // more.
        for (const ShownSlide& slide : slides) {
            if (slide.onset > press)
                break;
            during = &slide;
        }
        // The friendly name is preferred; without one the record's own object name stands in.
        QString button = extra.value(QStringLiteral("friendlyName")).toString();
        if (button.isEmpty())
            button = record->referenceObjectName();
        events.append({press, 2,
                       {at(press), length(held), QStringLiteral("response"), cell(during ? during->name : QString()),
                        kNotAvailable, kNotAvailable, during ? seconds(press - during->onset) : kNotAvailable,
                        cell(extra.value(QStringLiteral("device")).toString()), cell(button), kNotAvailable}});
    }

    // At equal onsets the kind decides, so a slide comes before its media and a response comes
    // last. Events that tie on both keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.onset != b.onset ? a.onset < b.onset : a.kind < b.kind;
    });
    QList<QStringList> result;
    for (const Event& event : qAsConst(events))
        result.append(event.cells);
    return result;
}

// Every line ends with a line break, the last one too, and an empty list still gives the title
// line. Cells are joined as they are, so tabs and line breaks must have been taken out before, as
// cell() does.
QByteArray tsv(const QList<QStringList>& rows)
{
    QByteArray text = columns().join(QLatin1Char('\t')).toUtf8() + '\n';
    for (const QStringList& row : rows)
        text += row.join(QLatin1Char('\t')).toUtf8() + '\n';
    return text;
}

QByteArray sidecar()
{
    // A column without a unit gets no "Units" key at all, rather than an empty one.
    auto column = [](const QString& longName, const QString& description, const QString& units = QString()) {
        QJsonObject object{{QStringLiteral("LongName"), longName}, {QStringLiteral("Description"), description}};
        if (!units.isEmpty())
            object.insert(QStringLiteral("Units"), units);
        return object;
    };
    QJsonObject trialType = column(QStringLiteral("Event type"),
                                   QStringLiteral("What the row records: a slide or one of its media, by the kind of slide, or a response."));
    trialType.insert(QStringLiteral("Levels"),
                     QJsonObject{{QStringLiteral("stimulus"), QStringLiteral("A stimulus slide, or a medium shown on one")},
                                 {QStringLiteral("rest"), QStringLiteral("A rest slide, or a medium shown on one")},
                                 {QStringLiteral("response"), QStringLiteral("A press of a response button")}});
    QJsonObject shown = column(QStringLiteral("Shown"),
                               QStringLiteral("Whether the participant could see or hear it: the run window showed the slide or "
                                              "medium (the sound output played the sound), or it was due and never did."));
    shown.insert(QStringLiteral("Levels"),
                 QJsonObject{{QStringLiteral("yes"), QStringLiteral("Shown or played; the onset is when")},
                             {QStringLiteral("not shown"),
                              QStringLiteral("Due but never on screen or at the speakers; the onset is the planned one")}});
    const QJsonObject root{
        {QStringLiteral("onset"),
         column(QStringLiteral("Onset"),
                QStringLiteral("When the event began, from the run's first scanner pulse (from the first slide when no pulse "
                               "was logged): when the display showed it where the display reported it, else when the run "
                               "scheduled it; for a response, when the button went down."),
                QStringLiteral("s"))},
        {QStringLiteral("duration"),
         column(QStringLiteral("Duration"),
                QStringLiteral("How long the slide or medium was shown, measured as the onset is; for a response, how long "
                               "the button was held."),
                QStringLiteral("s"))},
        {QStringLiteral("trial_type"), trialType},
        {QStringLiteral("slide_name"),
         column(QStringLiteral("Slide"),
                QStringLiteral("The library name of the slide shown; for a response, of the slide on screen at the press."))},
        {QStringLiteral("stim_file"),
         column(QStringLiteral("Stimulus file"),
                QStringLiteral("The original file name of the medium shown or played, as it lies in the dataset's stimuli folder."))},
        {QStringLiteral("planned_onset"),
         column(QStringLiteral("Planned onset"),
                QStringLiteral("When the run's plan put the event, from the same origin as the onset."), QStringLiteral("s"))},
        {QStringLiteral("response_time"),
         column(QStringLiteral("Response time"),
                QStringLiteral("From the onset of the slide on screen to the press of the button."), QStringLiteral("s"))},
        {QStringLiteral("device"),
         column(QStringLiteral("Response device"), QStringLiteral("The response device the button belongs to."))},
        {QStringLiteral("button"),
         column(QStringLiteral("Response button"),
                QStringLiteral("The button pressed: its name where it has one, else the text it types."))},
        {QStringLiteral("shown"), shown},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The longer suffixes are tried first and the loop stops at the first match. Were ".tsv" tried
// first, "run1_events.tsv" would become "run1_events" and the file would be saved as
// "run1_events_events.tsv".
QString basePath(const QString& address)
{
    QString path = localPathOf(address);
    for (const QString& suffix : {QStringLiteral("_events.tsv"), QStringLiteral("_events.json"), QStringLiteral(".tsv"),
                                  QStringLiteral(".json")}) {
        if (path.endsWith(suffix, Qt::CaseInsensitive)) {
            path.chop(suffix.size());
            break;
        }
    }
    return path;
}

bool write(const QString& address, const QList<InfoLog*>& records, const QVector<ScannerPulse>& pulses, QString* error)
{
    const QString base = basePath(address);
    // An address that is empty, or nothing but a suffix such as "_events.tsv", leaves no base to
    // build the two names from.
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    // A table without its sidecar is half a result: both files are written, or neither changes.
    return writeWholeFiles({{base + QStringLiteral("_events.tsv"), tsv(rows(records, pulses))},
                            {base + QStringLiteral("_events.json"), sidecar()}},
                           error);
}

} // namespace bidsevents
