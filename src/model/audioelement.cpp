/*
 * Builds sound elements for editing and for runs, leaving window and visibility to GenericElement;
 * the timing record is made last, once the fields are in place.
 */
#include "model/audioelement.h"

#include "model/objecttype.h"

AudioElement::AudioElement(QObject* parent, bool runtimeElement)
    : GenericElement(parent, runtimeElement)
{
    setType(ObjectType::Audio);
    // The id takes the random number as it is now; a later setRandomId does not change it.
    setId(QStringLiteral("audioElement_%1").arg(randomId()));
    if (runtimeElement)
        createInfoLog();
}

AudioElement::AudioElement(const AudioElement& other, bool runtimeElement)
    : GenericElement(other, runtimeElement)
    , m_name(other.m_name)
    , m_audio(other.m_audio)
{
    // Only what a run presents is logged.
    if (runtimeElement)
        createInfoLog();
}

AudioElement::~AudioElement() = default;

// containerStart has no effect here. The duration goes through setDuration, which stays silent
// when the value is unchanged.
void AudioElement::addAudio(QString source, int slideDuration, int containerStart)
{
    Q_UNUSED(containerStart)
    m_audio = source;
    setDuration(slideDuration);
    emit audioChanged(m_audio);
}

void AudioElement::setVisible(bool visible)
{
    setMediaVisible(visible);
}

void AudioElement::setName(QString name)
{
    m_name = name;
    emit nameChanged(m_name);
}

void AudioElement::setAudio(QString audio)
{
    m_audio = audio;
    emit audioChanged(m_audio);
}

void AudioElement::setAudioState(int audioState)
{
    m_audioState = audioState;
    emit audioStateChanged(m_audioState);
}
