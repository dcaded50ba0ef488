#pragma once

#include <QStringList>

#include <map>

// The benchmarks' command lines: "--name N" pairs setting whole numbers. Returns false for an
// unknown name, a missing value or a value that is not a whole number.
inline bool parseIntOptions(const QStringList& args, const std::map<QString, int*>& options) {
    for (int i = 0; i < args.size(); ++i) {
        const auto it = options.find(args[i]);
        if (it == options.end() || i + 1 >= args.size())
            return false;
        bool number = false;
        *it->second = args[++i].toInt(&number);
        if (!number)
            return false;
    }
    return true;
}
