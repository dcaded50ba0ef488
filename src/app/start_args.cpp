/*
 * Sets writeDefaults only when the first argument is exactly /reestr, and flags --help, -h or
 * --version wherever they appear.
 */
#include "app/start_args.h"

StartArgs parseStartArgs(const QStringList& arguments) {
    StartArgs result;
    result.writeDefaults = !arguments.isEmpty() && arguments.first() == u"/reestr";
    for (const QString& arg : arguments) {
        result.help = result.help || arg == u"--help" || arg == u"-h";
        result.version = result.version || arg == u"--version";
    }
    return result;
}
