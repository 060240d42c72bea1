#pragma once

#include "model/genericobject.h"

#include <QList>
#include <QString>

#include <atomic>

// Something placed on a slide and shown for a time. visible, the window and the times are
// written by the run engine thread and read by the GUI thread, hence the atomics.
class GenericElement : public GenericObject
{
    Q_OBJECT
    Q_PROPERTY(bool archiveResource READ archiveResource WRITE setArchiveResource NOTIFY archiveResourceChanged)
    Q_PROPERTY(bool runtimeElement READ runtimeElement WRITE setRuntimeElement NOTIFY runtimeElementChanged)
    Q_PROPERTY(QString md5 READ md5 WRITE setMd5 NOTIFY md5Changed)
    Q_PROPERTY(int randomId READ randomId WRITE setRandomId NOTIFY randomIdChanged)
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(int startPresentationTime READ startPresentationTime WRITE setStartPresentationTime NOTIFY startPresentationTimeChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)

public:
    // Editing constructor: fresh randomId from qrand(), isMedia true, no timing record.
    GenericElement(QObject* parent, bool runtimeElement);
    // Copy with no parent and no record; runtimeElement says whether it is a run copy (the
    // kinds decide which run copies get a record of their own).
    GenericElement(const GenericElement& other, bool runtimeElement);
    GenericElement& operator=(const GenericElement&) = delete;
    ~GenericElement() override;

    int type() const override { return storedType(); }

    // One selection per container and per slide: every element but keep is deselected.
    static void deselectAllBut(const QList<GenericElement*>& elements, const GenericElement* keep);

    bool archiveResource() const { return m_archiveResource.load(); }
    bool runtimeElement() const { return m_runtimeElement.load(); }
    QString md5() const { return m_md5; }
    int randomId() const { return m_randomId; }
    QString id() const { return m_id; }
    int startPresentationTime() const { return m_startPresentationTime.load(); }
    int index() const { return m_index.load(); }
    int duration() const { return m_duration.load(); }
    bool selected() const { return m_selected.load(); }
    bool visible() const { return m_visible.load(); }

public slots:
    void setArchiveResource(bool archiveResource);
    void setRuntimeElement(bool runtimeElement);
    void setMd5(QString md5);
    void setRandomId(int randomId);
    void setId(QString id);
    void setStartPresentationTime(int startPresentationTime);
    void setIndex(int index);
    void setDuration(int duration);
    void setSelected(bool selected);
    virtual void setVisible(bool visible) = 0;

signals:
    void archiveResourceChanged(bool archiveResource);
    void runtimeElementChanged(bool runtimeElement);
    void md5Changed(QString md5);
    void randomIdChanged(int randomId);
    void idChanged(QString id);
    void startPresentationTimeChanged(int startPresentationTime);
    void indexChanged(int index);
    void durationChanged(int duration);
    void selectedChanged(bool selected);
    void visibleChanged(bool visible);

protected:
    // Media elements' visibility: assign, stamp the record, notify.
    void setMediaVisible(bool visible);
    // Assigns without stamping or notifying (the container stamps on its own terms).
    void storeVisible(bool visible) { m_visible.store(visible); }

private:
    std::atomic<bool> m_archiveResource{true};
    std::atomic<bool> m_runtimeElement{false};
    QString m_md5;
    int m_randomId = 0;
    QString m_id;
    std::atomic<int> m_startPresentationTime{0};
    std::atomic<int> m_index{-1};
    std::atomic<int> m_duration{0};
    std::atomic<bool> m_selected{false};
    std::atomic<bool> m_visible{false};
};
