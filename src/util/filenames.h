#pragma once

#include <QString>

// Rules for the paths and names that reach the program from the interface, from stored files
// and from other installations.

// A local path from a plain path or a "file:///" URL as the interface hands them over: every
// "file:///" is removed, and where that leaves a relative path on a system whose absolute paths
// begin with "/", the slash that went with the scheme is put back ("file:///home/a" gives
// "/home/a", "file:///C:/a" gives "C:/a" on Windows). Anything else is returned unchanged.
QString localPathOf(const QString& pathOrUrl);

// Whether name can only ever name a file inside the folder it is joined to: not blank, not
// ".", no "..", no folder separator, no ':' (a drive, or a stream of another file on Windows)
// and no control character.
bool isPlainFileName(const QString& name);
