#pragma once

#include <mutex>
#include <QStringList>
#include <QtGlobal>

namespace vorelian_test {

// Collects the messages written, from any thread, while it lives: for checks that a line is
// written, or that none is (QTest::ignoreMessage can only expect a line). One at a time.
class MessageCapture
{
public:
    MessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(collect);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The messages that contain text; with warningsOnly, warnings and worse only.
    QStringList containing(const QString& text, bool warningsOnly = false) const
    {
        const std::lock_guard lock(m_lock);
        QStringList found;
        for (const Message& m : m_messages)
            if (m.text.contains(text) && (!warningsOnly || (m.type != QtDebugMsg && m.type != QtInfoMsg)))
                found.append(m.text);
        return found;
    }

private:
    struct Message
    {
        QtMsgType type;
        QString text;
    };

    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (MessageCapture* capture = s_current) {
            const std::lock_guard lock(capture->m_lock);
            capture->m_messages.append({type, text});
        }
    }

    inline static MessageCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_lock;
    QList<Message> m_messages;
};

} // namespace vorelian_test
