#pragma once

class QSettings;

// Writes the default of every preference the store does not hold yet.
void writeDefaultPreferences(QSettings& settings);
