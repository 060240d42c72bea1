/*
 * Keeps the list of live log records and turns it into the run's report, the lists shown in the
 * interface and the exported files. Records are entered and taken out one by one; report() copies
 * their values under the lock, writes its text without it, and stores the results under it again.
 * Fields read or changed by more than one thread are guarded by m_lock, which is not recursive, so
 * signals are emitted after it is released. resetRun() empties the figures, notes and pulses of a
 * run, so what belongs to the next one has to be set after it.
 */
#include "logs/logmanager.h"

#include "logs/bidsevents.h"
#include "logs/xlsxexport.h"
#include "util/filenames.h"
#include "util/handoff.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QThread>

#include <algorithm>

// Set by the first call of instance() and cleared by the destructor, so existingInstance() can
// give null where instance() would create the manager.
LogManager* LogManager::s_instance = nullptr;

namespace {

// What the report says about one record, read while the record is sure to exist.
struct RecordValues
{
    // Once the lock is released this pointer serves as an identity, to be looked up in m_live; the
    // record behind it may be gone by then. What the report prints comes from the copied fields.
    InfoLog* record = nullptr;
    int sourceType = 0;
    QString name;
    qint64 startTime = -1;
    qint64 endTime = -1;
    qint64 deltaTime = -1;
    qint64 effectiveStartTime = -1;
    qint64 effectiveEndTime = -1;
    qint64 effectiveDeltaTime = -1;
    qint64 effectiveStartFrame = -1;
    bool neverShown = false;
};

// Reads the record itself, so the caller has to hold m_lock and take the record from
// m_logElements.
RecordValues valuesOf(InfoLog* record)
{
    RecordValues v;
    v.record = record;
    v.sourceType = record->logSourceType();
    v.name = record->referenceObjectName();
    v.startTime = record->startTime();
    v.endTime = record->endTime();
    v.deltaTime = record->deltaTime();
    v.effectiveStartTime = record->effectiveStartTime();
    v.effectiveEndTime = record->effectiveEndTime();
    v.effectiveDeltaTime = record->effectiveDeltaTime();
    v.effectiveStartFrame = record->effectiveStartFrame();
    v.neverShown = record->neverShown();
    return v;
}

// Compares planned starts. A record that has no start time, with -1, sorts before all that have
// one.
bool startsEarlier(const InfoLog* a, const InfoLog* b)
{
    return a->startTime() < b->startTime();
}

void debugLine(const QString& text)
{
    qCDebug(logReport).noquote() << text;
}

// The report goes to the debug log (vorelian.report) line by line and is kept whole for the run's files.
struct ReportText
{
    QStringList lines;

    void line(const QString& text)
    {
        debugLine(text);
        lines.append(text);
    }
    // Goes through qWarning and not the report's own category, so switching off that category's
    // debug output does not hide it. The line still takes its place in the kept text.
    void warning(const QString& text)
    {
        qWarning().noquote() << text;
        lines.append(text);
    }
};

void writeRecordReport(ReportText& report, const RecordValues& record)
{
    if (record.startTime < 0)
        report.line(QStringLiteral("COME MAI?"));
    report.line(QStringLiteral("Object Name: ") + record.name);
    report.line(QStringLiteral("   Teorically Presentation Time: ") + QString::number(record.startTime));
    report.line(QStringLiteral("   Teorically Stop Time:         ") + QString::number(record.endTime));
    report.line(QStringLiteral("   Teorically Delta Time:        ") + QString::number(record.deltaTime));
    // Responses have no display times to report, so the block of effective times is left out for
    // them. For the rest, "not shown" takes the place of the first frame number.
    if (record.sourceType != 2) {
        report.line(QStringLiteral("*************************************"));
        report.line(QStringLiteral("   Effective Presentation Time:  ") + QString::number(record.effectiveStartTime));
        report.line(QStringLiteral("   Effective Stop Time:          ") + QString::number(record.effectiveEndTime));
        report.line(QStringLiteral("   Effective Delta Time:         ") + QString::number(record.effectiveDeltaTime));
        if (record.neverShown)
            report.line(QStringLiteral("   not shown"));
        else if (record.effectiveStartFrame >= 0)
            report.line(QStringLiteral("   First Frame:                  ") + QString::number(record.effectiveStartFrame));
    }
    report.line(QStringLiteral("###############################################################"));
}

void writePulseReport(ReportText& report, const QVector<ScannerPulse>& pulses, int trMs)
{
    report.line(QStringLiteral("Scanner pulses: ") + QString::number(pulses.size()));
    for (int i = 0; i < pulses.size(); ++i) {
        // A negative interval means that this pulse has none to report, and the text for it is
        // left out of the line.
        const qint64 gap = scannerpulses::interval(pulses, i);
        report.line(QStringLiteral("   Pulse %1 at %2 ms%3%4")
                        .arg(pulses.at(i).number)
                        .arg(pulses.at(i).time)
                        .arg(gap < 0 ? QString() : QStringLiteral(", interval %1 ms").arg(gap))
                        .arg(pulses.at(i).emulated || pulses.at(i).serial
                                 ? QStringLiteral(" (%1)").arg(scannerpulses::source(pulses.at(i)))
                                 : QString()));
    }
    for (const QString& warning : scannerpulses::warnings(pulses, trMs))
        report.warning(warning);
}

} // namespace

// The parent counts only in the call that creates the manager; later calls ignore it.
LogManager* LogManager::instance(QObject* parent)
{
    if (!s_instance)
        s_instance = new LogManager(parent);
    return s_instance;
}

LogManager* LogManager::existingInstance()
{
    return s_instance;
}

LogManager::LogManager(QObject* parent)
    : QObject(parent)
{
    // The report notifies from the engine thread; QML takes the list across threads.
    qRegisterMetaType<QList<InfoLog*>>();
    InfoLog::setObserver(this);
}

LogManager::~LogManager()
{
    // Withdrawn first, so that records which outlive the manager do not notify a deleted object.
    InfoLog::setObserver(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

// The copy can be walked while records are added or removed, but it holds plain pointers and does
// not keep the records alive.
QList<InfoLog*> LogManager::logElements() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_logElements;
}

qint64 LogManager::totalDuration() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_totalDuration;
}

QVariantMap LogManager::mediaList() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_mediaList;
}

QVariantList LogManager::slideList() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_slideList;
}

void LogManager::registerInfoLog(InfoLog* record)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        // A null or an already known record is ignored, so each record stands in the list at most
        // once.
        if (!record || m_live.contains(record))
            return;
        m_logElements.append(record);
        m_live.insert(record);
    }
    // Written after the lock is released, so neither the call into the record nor the logging runs
    // with m_lock held.
    qCDebug(logFiles).noquote() << QStringLiteral("REGISTER LOG INFO FOR ") + record->referenceObjectName();
}

void LogManager::unregisterInfoLog(InfoLog* record)
{
    bool announce = false;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_live.remove(record))
            m_logElements.removeOne(record);
        // The lists hand raw pointers to the interface, which reads them whenever they are
        // announced: a record that goes (its run copy deleted) leaves them too.
        const QVariant value = QVariant::fromValue(record);
        bool listed = m_slideList.removeAll(value) > 0;
        // Takes the record out of each row it stands in. A row left empty is erased with its key;
        // erase() returns the next position, so the iterator is advanced by hand in the other
        // branches only.
        for (auto it = m_mediaList.begin(); it != m_mediaList.end();) {
            QVariantList records = it.value().toList();
            if (records.removeAll(value) == 0) {
                ++it;
                continue;
            }
            listed = true;
            if (records.isEmpty()) {
                it = m_mediaList.erase(it);
            } else {
                it.value() = records;
                ++it;
            }
        }
        // Deleting a run's copies removes its records one by one: announce once.
        announce = listed && !m_listsAnnouncePending;
        if (announce)
            m_listsAnnouncePending = true;
    }
    // Handed to the manager's thread and not emitted here, because the caller may be in the middle
    // of deleting a whole run. If 40 listed records go before announceLists() runs, the first sets
    // the pending flag and the other 39 add no further call.
    if (announce)
        postToThreadOf(this, [this] { announceLists(); });
}

// The flag is cleared under the same lock that copies the lists. A removal before that point is
// already in the copies, and one after it finds the flag down and asks for a new announcement.
void LogManager::announceLists()
{
    QVariantMap media;
    QVariantList slides;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_listsAnnouncePending = false;
        media = m_mediaList;
        slides = m_slideList;
    }
    emit mediaListChanged(media);
    emit slideListChanged(slides);
}

int LogManager::droppedFrames() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_droppedFrames;
}

qint64 LogManager::largestOnsetLateness() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_largestOnsetLateness;
}

int LogManager::recordsNeverShown() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_recordsNeverShown;
}

double LogManager::frameIntervalMs() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_frameIntervalMs;
}

void LogManager::setFrameFigures(int droppedFrames, double frameIntervalMs)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_droppedFrames = droppedFrames;
        m_frameIntervalMs = frameIntervalMs;
    }
    emitOnOwnThread([this] { emit presentationFiguresChanged(); });
}

// Call it without holding m_lock: on the manager's own thread the emission runs at once, and a
// slot that calls a getter would lock the mutex a second time. From another thread it is handed
// over, so the emission should capture by value what it needs.
void LogManager::emitOnOwnThread(std::function<void()> emission)
{
    if (QThread::currentThread() == thread())
        emission();
    else
        postToThreadOf(this, std::move(emission));
}

// An unchanged value gives no signal. The new value is captured, so the signal carries what was
// set here even if another call changes the field before it is emitted.
void LogManager::setTotalDuration(qint64 totalDuration)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_totalDuration == totalDuration)
            return;
        m_totalDuration = totalDuration;
    }
    emitOnOwnThread([this, totalDuration] { emit totalDurationChanged(totalDuration); });
}

QStringList LogManager::reportLines() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_reportLines;
}

QVector<ScannerPulse> LogManager::pulses() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_pulses;
}

int LogManager::pulseTrMs() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_pulseTrMs;
}

// The pulses are numbered before they are stored, so the report and both exports work from the
// same numbered list.
void LogManager::setPulses(const QVector<ScannerPulse>& pulses, int trMs)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_pulses = scannerpulses::numbered(pulses);
    m_pulseTrMs = trMs;
}

void LogManager::addRunNote(const QString& note)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_runNotes.append(note);
}

QStringList LogManager::runNotes() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_runNotes;
}

// Clears what one run has produced. The registered records stay, since they leave through
// unregisterInfoLog() when they are deleted.
void LogManager::resetRun()
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_runNotes.clear();
        m_mediaList.clear();
        m_slideList.clear();
        m_pulses.clear();
        m_reportLines.clear();
        m_droppedFrames = 0;
        m_largestOnsetLateness = 0;
        m_recordsNeverShown = 0;
        m_frameIntervalMs = 0;
    }
    emitOnOwnThread([this] {
        emit mediaListChanged(QVariantMap());
        emit slideListChanged(QVariantList());
        emit presentationFiguresChanged();
    });
    // Stands outside the block above because setTotalDuration() takes m_lock itself and would
    // deadlock inside it.
    setTotalDuration(0);
}

void LogManager::report()
{
    // A record leaves the list, under this lock, before it is freed: while the lock is held
    // every listed record can be read. The interface may delete run copies at any moment.
    QList<RecordValues> records;
    QVector<ScannerPulse> pulses;
    QStringList notes;
    int trMs = 0;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        notes = m_runNotes;
        // The old lists are emptied in the same step that copies the records; until the new ones
        // are stored below, readers get empty lists.
        m_mediaList.clear();
        m_slideList.clear();
        // Sorts the member itself and not a copy, so logElements() and the exports also follow the
        // start times after a report. Records with equal starts keep the order they had.
        std::stable_sort(m_logElements.begin(), m_logElements.end(), startsEarlier);
        records.reserve(m_logElements.size());
        for (InfoLog* record : qAsConst(m_logElements))
            records.append(valuesOf(record));
        pulses = m_pulses;
        trMs = m_pulseTrMs;
    }
    ReportText report;
    report.line(QStringLiteral("******************************* REPORT ****************************"));
    for (const QString& note : qAsConst(notes))
        report.line(note);

    // Records arrive by start time, so every row's list is already in order.
    QMap<QString, QList<InfoLog*>> rows;
    QList<InfoLog*> slides;
    // Slides go into one flat list; everything else, responses included, is grouped by object
    // name, so records with the same name share a row.
    for (const RecordValues& record : qAsConst(records)) {
        if (record.sourceType == 1) {
            if (!slides.contains(record.record))
                slides.append(record.record);
        } else {
            rows[record.name].append(record.record);
        }
        writeRecordReport(report, record);
    }
    if (!pulses.isEmpty())
        writePulseReport(report, pulses, trMs);

    // The participant's side of the run, from the records as they stand.
    qint64 lateness = 0;
    int neverShown = 0;
    for (const RecordValues& record : qAsConst(records)) {
        if (record.neverShown)
            ++neverShown;
        // Responses and records without a reported start do not count. A start planned for 1000
        // and shown at 1016 is 16 ms late; one shown ahead of its plan gives a negative
        // difference, which the maximum with 0 discards.
        if (record.sourceType != 2 && record.startTime >= 0 && record.effectiveStartTime >= 0)
            lateness = std::max(lateness, record.effectiveStartTime - record.startTime);
    }
    int dropped = 0;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_largestOnsetLateness = lateness;
        m_recordsNeverShown = neverShown;
        // The dropped frames are not worked out here: they are the figure last given to
        // setFrameFigures().
        dropped = m_droppedFrames;
    }
    report.line(QStringLiteral("Dropped frames: ") + QString::number(dropped));
    report.line(QStringLiteral("Largest onset lateness: %1 ms").arg(lateness));
    report.line(QStringLiteral("Records never shown: ") + QString::number(neverShown));

    QList<InfoLog*> live;
    QVariantMap media;
    QVariantList slideList;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        // Records deleted while the report was written left too early to be taken out of the
        // lists: they are never put in.
        for (InfoLog* record : qAsConst(slides)) {
            if (m_live.contains(record))
                slideList.append(QVariant::fromValue(record));
        }
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            QVariantList list;
            for (InfoLog* record : row.value()) {
                if (m_live.contains(record))
                    list.append(QVariant::fromValue(record));
            }
            // A name whose records were all deleted in the meantime gets no row, just as
            // unregisterInfoLog() erases rows that become empty.
            if (!list.isEmpty())
                media.insert(row.key(), list);
        }
        m_mediaList = media;
        m_slideList = slideList;
        m_reportLines = report.lines;
        // Taken from the member again and not from the copied values, so it includes records
        // registered since and lacks those that have gone.
        live = m_logElements;
    }
    emitOnOwnThread([this, live, media, slideList] {
        emit logElementsChanged(live);
        emit mediaListChanged(media);
        emit slideListChanged(slideList);
        emit presentationFiguresChanged();
    });
}

// Writes the timing log as a spreadsheet, with the pulses and run notes beside the records, and
// tells the outcome both by the result and by a signal.
bool LogManager::exportText(QString path)
{
    qCDebug(logFiles).noquote() << QStringLiteral("Exporting to ") + path;
    const QList<InfoLog*> records = logElements();
    QList<QStringList> rows;
    for (int i = 0; i < records.size(); ++i) {
        // Slides get no row, but the index goes on counting them: for a slide, an image, a slide
        // and a response, rowTexts() receives 1 and 3.
        if (records.at(i)->logSourceType() == 1)
            continue;
        rows.append(xlsxexport::rowTexts(*records.at(i), i));
    }
    const QString file = localPathOf(path);
    QString error;
    if (xlsxexport::writeLogSheet(file, rows, &error, scannerpulses::sheetRows(pulses()), runNotes())) {
        qCDebug(logFiles).noquote() << QStringLiteral("XLSX SAVED!!");
        emit exported({file});
        return true;
    }
    qCDebug(logFiles).noquote() << QStringLiteral("Error saving XLSX");
    emit exportFailed(QStringLiteral("The timing log could not be exported to %1: %2.").arg(file, error));
    return false;
}

bool LogManager::exportBidsEvents(QString path)
{
    qCDebug(logFiles).noquote() << QStringLiteral("Exporting BIDS events to ") + path;
    QString error;
    // Needed for the names in the signal; write() derives the same base from the path by itself.
    const QString base = bidsevents::basePath(path);
    if (bidsevents::write(path, logElements(), pulses(), &error)) {
        emit exported({base + QStringLiteral("_events.tsv"), base + QStringLiteral("_events.json")});
        return true;
    }
    emit exportFailed(QStringLiteral("The BIDS events could not be exported (neither file was changed): %1.").arg(error));
    return false;
}
