#pragma once

#include "model/genericelement.h"

#include <QString>

// A sound presented by a container. Its setters always emit.
class AudioElement : public GenericElement
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString audio READ audio WRITE setAudio NOTIFY audioChanged)
    Q_PROPERTY(int audioState READ audioState WRITE setAudioState NOTIFY audioStateChanged)

public:
    // Editing constructor; a run-time element (runtimeElement true) gets its own record.
    explicit AudioElement(QObject* parent = nullptr, bool runtimeElement = false);
    // A run copy (the default) has a timing record of its own; an editing copy has none.
    // audioState restarts at 1.
    AudioElement(const AudioElement& other, bool runtimeElement = true);
    ~AudioElement() override;

    QString name() const { return m_name; }
    QString audio() const { return m_audio; }
    int audioState() const { return m_audioState; }

    // Loads the source (always emits audioChanged) and sets the duration.
    Q_INVOKABLE void addAudio(QString source, int slideDuration, int containerStart = 0);

public slots:
    void setVisible(bool visible) override;
    void setName(QString name);
    void setAudio(QString audio);
    void setAudioState(int audioState);

signals:
    void nameChanged(QString name);
    void audioChanged(QString audio);
    void audioStateChanged(int audioState);

private:
    QString m_name;
    QString m_audio;
    int m_audioState = 1;
};
