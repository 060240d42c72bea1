#pragma once

#include "model/containerlistmodel.h"
#include "model/generictaggableobject.h"
#include "model/objecttype.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>

#include <atomic>

class ContainerElement;
class GenericElement;

// One stimulus page: background plus timed containers. The same class serves the slide
// editor, the timeline and the run copies. During a run the engine thread writes visible,
// running, the progress and the times while the GUI thread reads them, hence the atomics.
class Slide : public GenericTaggableObject
{
    Q_OBJECT
    // The containers as slide documents read them (elements[i]).
    Q_PROPERTY(QQmlListProperty<GenericElement> elements READ elements NOTIFY elementsChanged)
    // The same containers as a list model, changed row by row: what the editor's canvas shows.
    Q_PROPERTY(ContainerListModel* containers READ containers CONSTANT)
    Q_PROPERTY(int slideIndex READ slideIndex WRITE setSlideIndex NOTIFY slideIndexChanged)
    Q_PROPERTY(QString qmlCode READ qmlCode WRITE setQmlCode NOTIFY qmlCodeChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString backGroundColor READ backGroundColor WRITE setBackGroundColor NOTIFY backGroundColorChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int runningProgress READ runningProgress WRITE setRunningProgress NOTIFY runningProgressChanged)
    Q_PROPERTY(QString backgroundImage READ backgroundImage WRITE setBackgroundImage NOTIFY backgroundImageChanged)
    Q_PROPERTY(QString gradientColorFrom READ gradientColorFrom WRITE setGradientColorFrom NOTIFY gradientColorFromChanged)
    Q_PROPERTY(QString gradientColorTo READ gradientColorTo WRITE setGradientColorTo NOTIFY gradientColorToChanged)
    Q_PROPERTY(int backgroundType READ backgroundType WRITE setBackgroundType NOTIFY backgroundTypeChanged)
    Q_PROPERTY(bool useBackgoundImage READ useBackgoundImage WRITE setUseBackgoundImage NOTIFY useBackgoundImageChanged)
    Q_PROPERTY(int backgroundImageFillMode READ backgroundImageFillMode WRITE setBackgroundImageFillMode NOTIFY backgroundImageFillModeChanged)
    Q_PROPERTY(bool templateSlide READ templateSlide WRITE setTemplateSlide NOTIFY templateSlideChanged)
    Q_PROPERTY(bool archiveResource READ archiveResource WRITE setArchiveResource NOTIFY archiveResourceChanged)
    Q_PROPERTY(QString backgroundImageMd5 READ backgroundImageMd5 WRITE setBackgroundImageMd5 NOTIFY backgroundImageMd5Changed)
    Q_PROPERTY(QString backgroundImageOriginalFileName READ backgroundImageOriginalFileName WRITE setBackgroundImageOriginalFileName NOTIFY backgroundImageOriginalFileNameChanged)
    Q_PROPERTY(bool stimulus READ stimulus WRITE setStimulus NOTIFY stimulusChanged)
    Q_PROPERTY(int trCount READ trCount WRITE setTrCount NOTIFY trCountChanged)
    Q_PROPERTY(QObject* selectedElement READ selectedElement WRITE setSelectedElement NOTIFY selectedElementChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(int currentMsec READ currentMsec NOTIFY currentMsecChanged)

public:
    // Defaults from the settings store; tag "All".
    explicit Slide(QObject* parent = nullptr);
    // Copy with the same parent as other: a run copy (runtimeElement true) with timing records
    // for itself and its media, or an editing copy without any. Tags, sourcePath and md5 are
    // not copied.
    Slide(const Slide& other, bool runtimeElement);
    Slide& operator=(const Slide&) = delete;
    // Clears first, so the containers and the record go with it.
    ~Slide() override;

    int type() const override { return ObjectType::Slide; }

    QQmlListProperty<GenericElement> elements();
    // Made on first use, on the slide's thread: most slides (run copies, slides being read)
    // are never shown by a view.
    ContainerListModel* containers();
    // The containers for C++ callers, in order.
    const QList<GenericElement*>& elementList() const { return m_elements; }
    int slideIndex() const { return m_slideIndex; }
    QString qmlCode() const { return m_qmlCode; }
    bool visible() const { return m_visible.load(); }
    QString backGroundColor() const { return m_backGroundColor; }
    bool running() const { return m_running.load(); }
    qint64 runningProgress() const { return m_runningProgress.load(); }
    QString backgroundImage() const { return m_backgroundImage; }
    QString gradientColorFrom() const { return m_gradientColorFrom; }
    QString gradientColorTo() const { return m_gradientColorTo; }
    int backgroundType() const { return m_backgroundType; }
    bool useBackgoundImage() const { return m_useBackgoundImage; }
    int backgroundImageFillMode() const { return m_backgroundImageFillMode; }
    bool templateSlide() const { return m_templateSlide; }
    bool archiveResource() const { return m_archiveResource; }
    QString backgroundImageMd5() const { return m_backgroundImageMd5; }
    QString backgroundImageOriginalFileName() const { return m_backgroundImageOriginalFileName; }
    bool stimulus() const { return m_stimulus; }
    int trCount() const { return m_trCount.load(); }
    QObject* selectedElement() const { return m_selectedElement; }
    // The project's TR duration times trCount, computed on every read.
    int duration() const;
    int currentMsec() const { return int(localTime()); }

    // Turns this slide into an editing copy of other, without timing records; the selection
    // is reset.
    void copyFrom(const Slide& other);
    Q_INVOKABLE void clear();

    // Each returns the container that received the new element; without a container a new
    // 320 x 240 one spanning the whole slide is created at (x, y).
    Q_INVOKABLE QObject* addImage(QString source, QString name, QString originalName, QString md5,
                                  int x, int y, ContainerElement* container = nullptr);
    Q_INVOKABLE QObject* addAudio(QString source, QString name, QString originalName, QString md5,
                                  int x, int y, ContainerElement* container = nullptr);
    Q_INVOKABLE QObject* addText(QString source, QString name, QString originalName, QString md5,
                                 int x, int y, ContainerElement* container = nullptr);
    Q_INVOKABLE void removeElemSlideEditor(int currentElementIndex, int index);
    Q_INVOKABLE void removeElement(int index);
    Q_INVOKABLE void movePosElemnt(int indexContainer, int from, int to);
    // The editor's change of the TR count: what ended with the slide keeps ending with it
    // (ContainerElement::followSlideEnd); everything else keeps its times.
    Q_INVOKABLE void changeTrCount(int trCount);
    Q_INVOKABLE void clearSelections();

    // Appends a container, numbers it and follows its selection.
    void appendContainer(ContainerElement* container);
    // For imported projects: the slide's and its containers' archiveResource.
    void setArchiveResourceForAll(bool archiveResource);

    // One tick of the run engine (slide-local and global run time, ms).
    void updateRuntime(qint64 localTime, qint64 globalTime);

public slots:
    void setSlideIndex(int slideIndex);
    void setQmlCode(QString qmlCode);
    // The run-time visibility rule; stamps the slide's record.
    void setVisible(bool visible);
    void setBackGroundColor(QString backGroundColor);
    void setRunning(bool running);
    void setRunningProgress(qint64 runningProgress);
    void setBackgroundImage(QString backgroundImage);
    void setGradientColorFrom(QString gradientColorFrom);
    void setGradientColorTo(QString gradientColorTo);
    void setBackgroundType(int backgroundType);
    void setUseBackgoundImage(bool useBackgoundImage);
    void setBackgroundImageFillMode(int backgroundImageFillMode);
    void setTemplateSlide(bool templateSlide);
    void setArchiveResource(bool archiveResource);
    void setBackgroundImageMd5(QString backgroundImageMd5);
    void setBackgroundImageOriginalFileName(QString backgroundImageOriginalFileName);
    void setStimulus(bool stimulus);
    void setTrCount(int trCount);
    void setSelectedElement(QObject* selectedElement);
    void onElementSelectionChanged(bool selected);

signals:
    void elementsChanged(QQmlListProperty<GenericElement> elements);
    void slideIndexChanged(int slideIndex);
    void qmlCodeChanged(QString qmlCode);
    void visibleChanged(bool visible);
    void backGroundColorChanged(QString backGroundColor);
    void runningChanged(bool running);
    void runningProgressChanged(qlonglong runningProgress);
    void backgroundImageChanged(QString backgroundImage);
    void gradientColorFromChanged(QString gradientColorFrom);
    void gradientColorToChanged(QString gradientColorTo);
    void backgroundTypeChanged(int backgroundType);
    void useBackgoundImageChanged(bool useBackgoundImage);
    void backgroundImageFillModeChanged(int backgroundImageFillMode);
    void templateSlideChanged(bool templateSlide);
    void archiveResourceChanged(bool archiveResource);
    void backgroundImageMd5Changed(QString backgroundImageMd5);
    void backgroundImageOriginalFileNameChanged(QString backgroundImageOriginalFileName);
    void stimulusChanged(bool stimulus);
    void trCountChanged(int trCount);
    void selectedElementChanged(QObject* selectedElement);
    void durationChanged();
    void currentMsecChanged(int currentMsec);

private:
    void readDefaultSettings();
    // The fields copyFrom and the run-time copy take over from other after the containers.
    void takeOverFrom(const Slide& other);
    void appendContainerCopy(const ContainerElement& source, bool runtimeElement);
    void deleteElements();
    void renumber();
    // Appends to the list and the model's rows, nothing else.
    void appendRow(GenericElement* element);
    // Takes row out of the list and the model's rows; the caller deletes it.
    GenericElement* takeRow(int row);
    static void listAppend(QQmlListProperty<GenericElement>* list, GenericElement* element);
    static int listCount(QQmlListProperty<GenericElement>* list);
    static GenericElement* listAt(QQmlListProperty<GenericElement>* list, int index);
    static void listClear(QQmlListProperty<GenericElement>* list);
    QObject* addMedia(int kind, const QString& source, const QString& name,
                      const QString& originalName, const QString& md5, int x, int y,
                      ContainerElement* container);


    QList<GenericElement*> m_elements;
    ContainerListModel* m_containers = nullptr;
    int m_slideIndex = -1;
    QString m_qmlCode;
    std::atomic<bool> m_visible{false};
    QString m_backGroundColor;
    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_runningProgress{0};
    QString m_backgroundImage;
    QString m_gradientColorFrom;
    QString m_gradientColorTo;
    int m_backgroundType = 0;
    bool m_useBackgoundImage = false;
    int m_backgroundImageFillMode = 0;
    bool m_templateSlide = true;
    bool m_archiveResource = true;
    QString m_backgroundImageMd5;
    QString m_backgroundImageOriginalFileName;
    bool m_stimulus = false;
    std::atomic<int> m_trCount{1};
    QObject* m_selectedElement = nullptr;
};
