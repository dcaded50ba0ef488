#pragma once

#include <QStringList>

// Command-line switches of the program. "/reestr" counts only as the very first argument, spelled
// exactly so; --help and --version are answered before any window opens.
struct StartArgs {
    bool writeDefaults = false;
    bool help = false;
    bool version = false;
};
StartArgs parseStartArgs(const QStringList& arguments); // arguments without the program name
