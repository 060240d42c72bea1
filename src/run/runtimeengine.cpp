#include "run/runtimeengine.h"

RunTimeEngine::RunTimeEngine(QObject* parent)
    : QThread(parent)
{
}

RunTimeEngine::~RunTimeEngine()
{
    wait();
}

void RunTimeEngine::run()
{
}

void RunTimeEngine::requestStop()
{
}
