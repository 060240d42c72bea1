#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace vorelian_test {

// While it lives, the process may map at most headroomBytes more than it has mapped now. A
// reader that trusts a length out of a file and asks for far more memory than the file holds
// then fails at once instead of passing unnoticed on a machine with memory to spare.
// Linux only (address-space limit); elsewhere it bounds nothing.
class MemoryBound
{
public:
    explicit MemoryBound(qint64 headroomBytes)
    {
#ifdef Q_OS_LINUX
        long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        const bool known = statm && std::fscanf(statm, "%ld", &pages) == 1;
        if (statm)
            std::fclose(statm);
        if (!known || getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        rlimit bound = m_saved;
        const rlim_t wanted = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(headroomBytes);
        if (bound.rlim_max != RLIM_INFINITY && wanted > bound.rlim_max)
            return;
        bound.rlim_cur = wanted;
        m_active = setrlimit(RLIMIT_AS, &bound) == 0;
#else
        Q_UNUSED(headroomBytes)
#endif
    }

    ~MemoryBound()
    {
#ifdef Q_OS_LINUX
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
#endif
    }

    MemoryBound(const MemoryBound&) = delete;
    MemoryBound& operator=(const MemoryBound&) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
#ifdef Q_OS_LINUX
    rlimit m_saved{};
#endif
};

} // namespace vorelian_test
