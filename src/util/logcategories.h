#pragma once

#include <QLoggingCategory>

// The program's logging categories. Their debug lines are off unless QT_LOGGING_RULES turns
// them on ("vorelian.*.debug=true", or one category: "vorelian.run.debug=true"); info lines
// and warnings always show.
Q_DECLARE_LOGGING_CATEGORY(logRun)      // vorelian.run: the run engine, its keys and devices, timing records
Q_DECLARE_LOGGING_CATEGORY(logFiles)    // vorelian.files: folders, copies, exports, ciphered files
Q_DECLARE_LOGGING_CATEGORY(logProject)  // vorelian.project: project files and the timeline
Q_DECLARE_LOGGING_CATEGORY(logLibrary)  // vorelian.library: the media archive, slide library and tags
Q_DECLARE_LOGGING_CATEGORY(logSlides)   // vorelian.slides: slide model, documents and their checks
Q_DECLARE_LOGGING_CATEGORY(logUi)       // vorelian.ui: the interface's operations
Q_DECLARE_LOGGING_CATEGORY(logReport)   // vorelian.report: the text report at the end of a run

namespace vorelian {

// The categories above, for listing them (help text, tests).
const QList<const QLoggingCategory*>& logCategories();

} // namespace vorelian
