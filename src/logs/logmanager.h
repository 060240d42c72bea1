#pragma once

#include "logs/scannerpulses.h"
#include "model/infolog.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <mutex>

// Collects the live timing records of a run, arranges them for review when a run ends and
// exports them as a spreadsheet. The run engine resets and reports from its own thread
// while the interface reads from the GUI thread, so the collections sit behind one lock.
class LogManager : public QObject, public InfoLogObserver
{
    Q_OBJECT
    Q_PROPERTY(QList<InfoLog*> logElements READ logElements NOTIFY logElementsChanged)
    Q_PROPERTY(qint64 totalDuration READ totalDuration WRITE setTotalDuration NOTIFY totalDurationChanged)
    Q_PROPERTY(QVariantMap mediaList READ mediaList NOTIFY mediaListChanged)
    Q_PROPERTY(QVariantList slideList READ slideList NOTIFY slideListChanged)
    // What the last run's report says of the participant's side: frames the run window came
    // late by, the largest lateness of an onset (effective minus planned, ms), the records
    // that were due and never shown, and the refresh interval the frames were held to (0 when
    // the run measured no screen: a preview).
    Q_PROPERTY(int droppedFrames READ droppedFrames NOTIFY presentationFiguresChanged)
    Q_PROPERTY(qint64 largestOnsetLateness READ largestOnsetLateness NOTIFY presentationFiguresChanged)
    Q_PROPERTY(int recordsNeverShown READ recordsNeverShown NOTIFY presentationFiguresChanged)
    Q_PROPERTY(double frameIntervalMs READ frameIntervalMs NOTIFY presentationFiguresChanged)

public:
    // The process-wide instance, created on first use.
    static LogManager* instance(QObject* parent = nullptr);
    // The instance if one exists; never creates it.
    static LogManager* existingInstance();
    ~LogManager() override;

    // Every live record, in registration order until a report sorts them; not owned.
    QList<InfoLog*> logElements() const;
    qint64 totalDuration() const;
    // Per media element or response button: its records by ascending start time.
    QVariantMap mediaList() const;
    // The slide records by ascending start time.
    QVariantList slideList() const;

    int droppedFrames() const;
    qint64 largestOnsetLateness() const;
    int recordsNeverShown() const;
    double frameIntervalMs() const;
    // Called at the end of a run, before the report, with what the run window's frames told.
    void setFrameFigures(int droppedFrames, double frameIntervalMs);

    // Told by every record as it is made and as it goes.
    void registerInfoLog(InfoLog* record);
    void unregisterInfoLog(InfoLog* record);
    void infoLogCreated(InfoLog* record) override { registerInfoLog(record); }
    void infoLogDestroyed(InfoLog* record) override { unregisterInfoLog(record); }

    // The text report of the last run, as written to the debug log.
    QStringList reportLines() const;
    // The scanner pulses of the last run, numbered in time order, and the TR they are held to.
    QVector<ScannerPulse> pulses() const;
    int pulseTrMs() const;
    // Called by the run engine at the end of a run, before the report.
    void setPulses(const QVector<ScannerPulse>& pulses, int trMs);

    // What the run's report and spreadsheet must say about how it was run (emulated pulses,
    // a serial port that failed or went away, with its time); any thread, kept until the next run.
    void addRunNote(const QString& note);
    QStringList runNotes() const;
    // Start of a run: empties the media and slide lists, the pulses and the total duration.
    void resetRun();
    // End of a run: sorts the records, rebuilds the lists and writes the text report to
    // the debug log, from the values the records held when it began, then the scanner pulses
    // and what they tell.
    void report();

    // Writes the media and response records as the "Log" sheet of an .xlsx workbook, and
    // the scanner pulses as the sheet "Pulses" when there were any; false
    // (and exportFailed) when the workbook could not be written, an existing one kept.
    Q_INVOKABLE bool exportText(QString path);
    // Writes the last run as a BIDS events file pair, "<name>_events.tsv" and
    // "<name>_events.json", for the name chosen in path; false (and exportFailed) when
    // either could not be written.
    Q_INVOKABLE bool exportBidsEvents(QString path);

public slots:
    void setTotalDuration(qint64 totalDuration);

signals:
    void logElementsChanged(QList<InfoLog*> logElements);
    void totalDurationChanged(qint64 totalDuration);
    void mediaListChanged(QVariantMap mediaList);
    void slideListChanged(QVariantList slideList);
    void presentationFiguresChanged();
    // A readable sentence naming the file, for the user.
    void exportFailed(QString message);
    // An export wrote these files (local paths), for the user to find them.
    void exported(QStringList files);

private:
    explicit LogManager(QObject* parent = nullptr);
    // Announces the media and slide lists after records left them.
    void announceLists();
    // Emits on the log's own thread: the run engine's thread reports here, and a notifier that
    // QML hears, emitted from another thread, leaves a proxy behind when the event loop ends
    // before it is delivered.
    void emitOnOwnThread(std::function<void()> emission);

    static LogManager* s_instance;

    mutable std::mutex m_lock;
    QList<InfoLog*> m_logElements;
    // The same records, for quick lookup.
    QSet<const InfoLog*> m_live;
    qint64 m_totalDuration = 0;
    QVariantMap m_mediaList;
    QVariantList m_slideList;
    QVector<ScannerPulse> m_pulses;
    int m_pulseTrMs = 0;
    QStringList m_reportLines;
    QStringList m_runNotes;
    bool m_listsAnnouncePending = false;
    int m_droppedFrames = 0;
    qint64 m_largestOnsetLateness = 0;
    int m_recordsNeverShown = 0;
    double m_frameIntervalMs = 0;
};
