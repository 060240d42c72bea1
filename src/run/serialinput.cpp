/*
 * Reads a serial port on a thread of its own and turns each byte, looked up in the run's code
 * table, into a pulse, press or release signal stamped with the moment of reading. The port, the
 * codes, the clock and the started flag are touched on that thread only, so the public calls hand
 * their work over to it. open() comes first, then start(), which brings the codes and the clock;
 * bytes arriving in between wait in the port. close() drops the port and the clock, so the next
 * open() needs a start() again.
 */
#include "run/serialinput.h"

#include "util/handoff.h"

#include <QSerialPort>
#include <QThread>

QVariantMap SerialPortSettings::toMap() const
{
    return {{QStringLiteral("port"), portName},
            {QStringLiteral("baudRate"), baudRate},
            {QStringLiteral("dataBits"), dataBits},
            {QStringLiteral("parity"), parity},
            {QStringLiteral("stopBits"), stopBits}};
}

// A missing key keeps the struct's default, except the port, which becomes empty and is then
// refused by open(). A number that is there but can't be converted becomes 0, not the default.
SerialPortSettings SerialPortSettings::fromMap(const QVariantMap& map)
{
    SerialPortSettings settings;
    settings.portName = map.value(QStringLiteral("port")).toString();
    settings.baudRate = map.value(QStringLiteral("baudRate"), settings.baudRate).toInt();
    settings.dataBits = map.value(QStringLiteral("dataBits"), settings.dataBits).toInt();
    settings.parity = map.value(QStringLiteral("parity"), settings.parity).toString();
    settings.stopBits = map.value(QStringLiteral("stopBits"), settings.stopBits).toString();
    return settings;
}

namespace serialcodes {

// A single character stands for itself, digits included: "5" is byte 53, while "05" and "0x05" are
// byte 5. Out of range ("256") or malformed ("12a") gives -1.
int parse(const QString& text)
{
    if (text.size() == 1)
        return text.at(0).unicode() <= 0xFF ? int(text.at(0).unicode()) : -1;
    bool ok = false;
    int value = -1;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && text.size() > 2)
        value = text.mid(2).toInt(&ok, 16);
    else if (!text.isEmpty() && text.at(0).isDigit())
        value = text.toInt(&ok, 10);
    return ok && value >= 0 && value <= 0xFF ? value : -1;
}

// parse() reads the result back to the same byte: 65 gives "A", 10 gives "0x0A". Space and control
// bytes are written in hex, as they would be invisible.
QString text(int byte)
{
    if (byte > 0x20 && byte < 0x7F)
        return QString(QChar(byte));
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// The order decides when a byte is listed twice: pulse wins over press, press over release.
SerialEvent map(const SerialCodes& codes, int byte)
{
    if (byte == codes.pulse)
        return {SerialEvent::Pulse, QString()};
    auto press = codes.presses.constFind(byte);
    if (press != codes.presses.constEnd())
        return {SerialEvent::Press, press.value()};
    auto release = codes.releases.constFind(byte);
    if (release != codes.releases.constEnd())
        return {SerialEvent::Release, release.value()};
    return {};
}

} // namespace serialcodes

namespace {

// The match is exact and case-sensitive; any other text means no parity.
QSerialPort::Parity parityOf(const QString& text)
{
    if (text == QLatin1String("even"))
        return QSerialPort::EvenParity;
    if (text == QLatin1String("odd"))
        return QSerialPort::OddParity;
    if (text == QLatin1String("mark"))
        return QSerialPort::MarkParity;
    if (text == QLatin1String("space"))
        return QSerialPort::SpaceParity;
    return QSerialPort::NoParity;
}

QSerialPort::StopBits stopBitsOf(const QString& text)
{
    if (text == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    if (text == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return QSerialPort::OneStop;
}

QString openError(const QSerialPort& port, const QString& name)
{
    QString reason = port.errorString();
    if (port.error() == QSerialPort::PermissionError) {
        // The usual cause on Linux: serial devices belong to the group dialout.
        reason += QStringLiteral(" (on Linux the user must be in the group \"dialout\": "
                                 "sudo adduser $USER dialout, then log in again)");
    }
    return QStringLiteral("Serial port %1 cannot be opened: %2").arg(name, reason);
}

} // namespace

SerialInput::SerialInput(QObject* parent)
    : QObject(parent)
{
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("SerialInput"));
    // No parent here: Qt refuses to move an object that has one to another thread.
    m_anchor = new QObject;
    m_anchor->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_anchor, &QObject::deleteLater);
    m_thread->start(QThread::TimeCriticalPriority);
}

SerialInput::~SerialInput()
{
    // Must come before quit(), since close() needs the thread still running to delete the port
    // there.
    close();
    m_thread->quit();
    m_thread->wait();
}

bool SerialInput::open(const SerialPortSettings& settings, QString* error)
{
    close();
    bool opened = false;
    QString why;
    runOnThreadOf(m_anchor, [&] {
        // Created inside the call so that the port belongs to the serial thread, like its parent.
        auto* port = new QSerialPort(m_anchor);
        port->setPortName(settings.portName);
        // The chain stops at the first step that fails, so openError() reports that step's error.
        const bool ok = !settings.portName.isEmpty() && port->open(QIODevice::ReadWrite)
            && port->setBaudRate(settings.baudRate) && port->setDataBits(QSerialPort::DataBits(settings.dataBits))
            && port->setParity(parityOf(settings.parity)) && port->setStopBits(stopBitsOf(settings.stopBits))
            && port->setFlowControl(QSerialPort::NoFlowControl);
        if (!ok) {
            why = settings.portName.isEmpty() ? QStringLiteral("Serial port: no port chosen")
                                              : openError(*port, settings.portName);
            delete port;
            return;
        }
        // Whatever waited in the line is from before this run.
        port->clear(QSerialPort::Input);
        m_port = port;
        connect(port, &QSerialPort::readyRead, port, [this] { readBytes(); });
        connect(port, &QSerialPort::errorOccurred, port, [this, name = settings.portName](QSerialPort::SerialPortError code) {
            // An adapter unplugged is a resource error; a line whose other end hung up (a
            // pseudo-terminal, some drivers) reads nothing for ever: both end the port.
            if ((code != QSerialPort::ResourceError && code != QSerialPort::ReadError) || !m_port)
                return;
            // -1 when the port is lost before start() has set a clock.
            const qint64 time = m_clock ? m_clock() : -1;
            const QString reason = m_port->errorString();
            // Closed later: this is a call from inside the port.
            m_port->deleteLater();
            // Further errors from the same port now stop at the check above, so its loss is told
            // once.
            m_port = nullptr;
            emit lost(QStringLiteral("Serial port %1 was lost: %2").arg(name, reason), time);
        });
        opened = true;
    });
    if (!opened && error)
        *error = why;
    if (opened)
        m_portName = settings.portName;
    return opened;
}

void SerialInput::start(const SerialCodes& codes, Clock clock)
{
    runOnThreadOf(m_anchor, [&] {
        m_codes = codes;
        // The clock is called on the serial thread, so it must be usable from there.
        m_clock = std::move(clock);
        m_started = true;
        // Bytes that came since the port opened belong to this run (the run may have
        // been released meanwhile).
        if (m_port && m_port->bytesAvailable() > 0)
            readBytes();
    });
}

void SerialInput::close()
{
    // Once the thread has ended, nothing could carry out the call below.
    if (!m_thread->isRunning())
        return;
    runOnThreadOf(m_anchor, [this] {
        m_started = false;
        m_clock = nullptr;
        delete m_port;
        m_port = nullptr;
    });
}

bool SerialInput::isOpen() const
{
    bool open = false;
    // Asked on the serial thread, because a lost port clears the pointer there.
    runOnThreadOf(m_anchor, [&] { open = m_port != nullptr; });
    return open;
}

void SerialInput::write(const QByteArray& bytes)
{
    // The bytes are captured by value, as the call may run after the caller has gone on; they are
    // dropped if the port is closed by then.
    postToThreadOf(m_anchor, [this, bytes] {
        if (!m_port)
            return;
        m_port->write(bytes);
        m_port->flush();
    });
}

void SerialInput::readBytes()
{
    // Left waiting until start(), which reads them.
    if (!m_started || !m_port)
        return;
    // Stamped before reading: bytes that came together share the moment they were seen.
    const qint64 time = m_clock();
    const QByteArray bytes = m_port->readAll();
    for (char c : bytes) {
        // Without the cast, a signed char would turn byte 200 into -56, which matches no code from
        // 0 to 255.
        const SerialEvent event = serialcodes::map(m_codes, quint8(c));
        switch (event.kind) {
        case SerialEvent::Pulse:
            emit pulse(time);
            break;
        case SerialEvent::Press:
            emit pressed(event.button, time);
            break;
        case SerialEvent::Release:
            emit released(event.button, time);
            break;
        case SerialEvent::None:
            break;
        }
    }
}
