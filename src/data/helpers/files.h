#pragma once

#include <QString>

// Copies the whole file (the target is created or replaced) and gives the copy the source's
// modification time. Throws std::runtime_error with the system's reason when it cannot.
void CopyFileKeepDate(const QString& source, const QString& target);

// Fetches `url` over HTTP(S) and writes the response body to `target`, bypassing any cache and
// using the system's proxy settings. True when the whole body arrived with a success status;
// on any failure (no connection, an HTTP error status, a stalled transfer, an unwritable
// target) it returns false and leaves an existing target as it was. Runs a local event loop
// until the transfer ends.
bool DownloadFile(const QString& url, const QString& target);
