#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QSerialPort;
class QThread;

// How a serial port is opened: the settings a trigger box or a button box documents.
struct SerialPortSettings
{
    QString portName;
    qint32 baudRate = 9600;
    int dataBits = 8;
    // "none", "even", "odd", "mark" or "space".
    QString parity = QStringLiteral("none");
    // "1", "1.5" or "2".
    QString stopBits = QStringLiteral("1");

    // The stored form: keys "port", "baudRate", "dataBits", "parity", "stopBits".
    QVariantMap toMap() const;
    static SerialPortSettings fromMap(const QVariantMap& map);
};

// What each byte a port sends means: the scanner's pulse, or a button going down or up.
struct SerialCodes
{
    int pulse = -1; // -1: no trigger on this port
    QMap<int, QString> presses; // byte -> button text
    QMap<int, QString> releases; // byte -> button text
};

struct SerialEvent
{
    enum Kind { None, Pulse, Press, Release };
    Kind kind = None;
    QString button;
};

namespace serialcodes {

// A button's byte as the user enters it: one character is that character ("a", "1"); more
// are a number, decimal ("97") or hexadecimal ("0x61"). -1 for anything else or over 255.
int parse(const QString& text);
// The text a byte is shown and logged by: the character when it is printable ASCII (not a
// space), else "0x" and two hexadecimal digits. parse(text(b)) == b.
QString text(int byte);
// The event a byte stands for; the pulse wins over a button that shares its byte.
SerialEvent map(const SerialCodes& codes, int byte);

} // namespace serialcodes

// Reads a serial port on a thread of its own and stamps every byte with the clock as it is
// read, so that a busy GUI thread cannot delay a pulse or a press. Lives in the GUI thread;
// its signals come from the reader thread (connect them queued, or direct to thread-safe code).
class SerialInput : public QObject
{
    Q_OBJECT

public:
    // Milliseconds, callable from the reader thread.
    using Clock = std::function<qint64()>;

    explicit SerialInput(QObject* parent = nullptr);
    ~SerialInput() override;

    // Opens the port; false with the reason, for the user, in *error. Bytes are dropped until
    // start().
    bool open(const SerialPortSettings& settings, QString* error);
    // From now on every byte is read, stamped with clock and mapped with codes.
    void start(const SerialCodes& codes, Clock clock);
    void close();
    bool isOpen() const;
    // Sends bytes on the port from its own thread; returns at once, from any thread.
    void write(const QByteArray& bytes);
    QString portName() const { return m_portName; }

signals:
    void pulse(qint64 time);
    void pressed(QString button, qint64 time);
    void released(QString button, qint64 time);
    // The port went away while open (an adapter unplugged, the line hung up): why, and when
    // on the clock; the port is closed.
    void lost(QString reason, qint64 time);

private:
    void readBytes();

    QThread* m_thread = nullptr;
    // Lives in the reader thread, like everything below it.
    QObject* m_anchor = nullptr;
    QSerialPort* m_port = nullptr;
    QString m_portName;
    SerialCodes m_codes;
    Clock m_clock;
    bool m_started = false;
};
