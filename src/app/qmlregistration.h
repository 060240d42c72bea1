#pragma once

// Makes the model types known to QML under "VorelianCore" 1.0 (uncreatable) and registers
// the pointer meta-types that queued connections and QVariant carry.
void registerQmlTypes();
