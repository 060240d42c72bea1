#include "util/sessioncontext.h"

#include <mutex>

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
    const std::lock_guard locker(m_lock);
    return m_folders;
}

void SessionContext::setFolders(const SessionFolders& folders)
{
    const std::lock_guard locker(m_lock);
    m_folders = folders;
}

QString SessionContext::slideTemplatesFolder() const
{
    const std::lock_guard locker(m_lock);
    return m_folders.slideTemplates;
}

QRect SessionContext::presentationScreen() const
{
    const std::lock_guard locker(m_lock);
    return m_presentationScreen;
}

void SessionContext::setPresentationScreen(const QRect& screen)
{
    const std::lock_guard locker(m_lock);
    m_presentationScreen = screen;
}
