#include "util/sessioncontext.h"

#include <QMutexLocker>

namespace {

std::atomic<SessionContext*> s_current{nullptr};

} // namespace

SessionContext::~SessionContext()
{
    SessionContext* self = this;
    s_current.compare_exchange_strong(self, nullptr);
}

SessionContext* SessionContext::current()
{
    if (SessionContext* context = s_current.load())
        return context;
    static SessionContext empty;
    return &empty;
}

void SessionContext::install(SessionContext* context)
{
    s_current.store(context);
}

SessionFolders SessionContext::folders() const
{
    QMutexLocker locker(&m_lock);
    return m_folders;
}

void SessionContext::setFolders(const SessionFolders& folders)
{
    QMutexLocker locker(&m_lock);
    m_folders = folders;
}

QString SessionContext::slideTemplatesFolder() const
{
    QMutexLocker locker(&m_lock);
    return m_folders.slideTemplates;
}

QRect SessionContext::presentationScreen() const
{
    QMutexLocker locker(&m_lock);
    return m_presentationScreen;
}

void SessionContext::setPresentationScreen(const QRect& screen)
{
    QMutexLocker locker(&m_lock);
    m_presentationScreen = screen;
}
