#pragma once

#include <QString>

// The desktop's menu entry of the program: `veltron.desktop` in the user's applications folder
// ($XDG_DATA_HOME/applications, else ~/.local/share/applications) and its icon beside the
// program's data. Written again on every call, so a moved build is found again.
struct DesktopEntryResult {
    QString entryPath;
    QString iconPath;
    QString error; // empty when both were written
};

DesktopEntryResult installDesktopEntry(const QString& programPath);

// The text of the entry: Russian name and comment, the program started with the settings folder
// this installation uses.
QString desktopEntryText(const QString& programPath, const QString& iconPath, const QString& veltronHome);
