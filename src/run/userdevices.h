#pragma once

#include <QString>

// The device selected while no response box is in use: it heads the stored device table and
// no press is ever logged for it.
inline const QString kNoUserInputDevice = QStringLiteral("No User Input Device");
