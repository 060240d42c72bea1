#pragma once

#include <functional>

class QObject;

// Runs f on the thread owner lives in and waits for it; runs it directly when already there.
// Workers (project open and import, archive and library loads) change a part's state this way,
// so that the interface never reads a member while a worker writes it.
void runOnThreadOf(QObject* owner, const std::function<void()>& f);
