#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli backup [--main PATH | --kladr PATH] [--out DIR]`: backs the main database (or the
// classifier database) up into the backup folder of the settings or DIR, by the code of the menu
// item; the backup is checked by a test restore before it is kept.
int backupCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli restore FILE --to PATH`: restores a backup into a new database file, by the code of
// the menu item, and checks it; never writes over an existing file and changes no setting.
int restoreCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
