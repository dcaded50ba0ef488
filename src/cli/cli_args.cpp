/*
 * Parses one verb's arguments into a map of option values and a list of plain arguments, all
 * inside the constructor, and rejects every mistake with UsageError. The accessors only read the
 * stored results afterwards. text returns a value or a fallback. The two number overloads turn a
 * value into an int within a closed range: one requires the option, the other falls back to a
 * default when it is absent.
 */
#include "cli/cli_args.h"

// Each argument is classified by its prefix. An argument not starting with "--" is plain; a listed
// switch is stored with an empty value; any other option must be allowed and is followed by a
// value that is consumed with it. For example, with option --year and switch --pdf, "--year 2010
// --pdf" stores --year as "2010" and --pdf as an empty string.
CliArgs::CliArgs(const QStringList& args, const QStringList& allowedOptions, bool takesPlainArguments,
                 const QStringList& switches) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // A single-dash argument such as -h counts as plain here.
        if (!arg.startsWith(QStringLiteral("--"))) {
            if (!takesPlainArguments)
                throw UsageError(QStringLiteral("unexpected argument: %1").arg(arg));
            m_plain << arg;
            continue;
        }
        if (switches.contains(arg)) {
            // A switch given twice is refused just like a repeated option.
            if (m_values.count(arg))
                throw UsageError(QStringLiteral("option %1 is given twice").arg(arg));
            // The empty string only marks presence in the map; text() returns it for a switch.
            m_values[arg] = QString();
            continue;
        }
        if (!allowedOptions.contains(arg))
            throw UsageError(QStringLiteral("unknown option: %1").arg(arg));
        // An empty value would silently mean "not given" to most verbs, and a second value would
        // silently win over the first: both are mistakes of the command line.
        if (i + 1 >= args.size() || args.at(i + 1).trimmed().isEmpty())
            throw UsageError(QStringLiteral("option %1 needs a value").arg(arg));
        if (m_values.count(arg))
            throw UsageError(QStringLiteral("option %1 is given twice").arg(arg));
        // The pre-increment consumes the value so the loop does not read it again as an argument.
        // A non-blank value is taken exactly as it stands, even when it starts with "--".
        m_values[arg] = args.at(++i);
    }
}

// An option that is absent yields the fallback, while a switch that is present yields an empty
// string.
QString CliArgs::text(const QString& name, const QString& fallback) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

// The required form: a missing option throws the given problem text. The fallback 0 passed on is
// never returned, because the option is known to be present.
int CliArgs::number(const QString& name, int low, int high, const QString& problem) const {
    if (!has(name))
        throw UsageError(problem);
    return number(name, low, high, 0, problem);
}

// The range is inclusive at both ends. For example, with low 1 and high 12, "12" passes, while
// "13" or "twelve" throws the problem text. A value that is present but not a number is never
// replaced by the fallback.
int CliArgs::number(const QString& name, int low, int high, int fallback, const QString& problem) const {
    if (!has(name))
        return fallback;
    bool ok = false;
    const int value = text(name).toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(problem);
    return value;
}
