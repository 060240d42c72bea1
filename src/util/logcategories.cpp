/*
 * Defines the program's logging categories and gathers pointers to them in one list for callers
 * that go through them all.
 */
#include "util/logcategories.h"

// Info and above by default: debug lines only when asked for.
Q_LOGGING_CATEGORY(logRun, "vorelian.run", QtInfoMsg)
Q_LOGGING_CATEGORY(logFiles, "vorelian.files", QtInfoMsg)
Q_LOGGING_CATEGORY(logProject, "vorelian.project", QtInfoMsg)
Q_LOGGING_CATEGORY(logLibrary, "vorelian.library", QtInfoMsg)
Q_LOGGING_CATEGORY(logSlides, "vorelian.slides", QtInfoMsg)
Q_LOGGING_CATEGORY(logUi, "vorelian.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(logReport, "vorelian.report", QtInfoMsg)

namespace vorelian {

const QList<const QLoggingCategory*>& logCategories()
{
    // Built on the first call, then shared. A category added above must be added here too, or the
    // list leaves it out.
    static const QList<const QLoggingCategory*> all{&logRun(),     &logFiles(),  &logProject(), &logLibrary(),
                                                    &logSlides(), &logUi(), &logReport()};
    return all;
}

} // namespace vorelian
