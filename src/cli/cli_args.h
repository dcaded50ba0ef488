#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>

// A wrong command line: the message names what is wrong; the tool prints it with the verb's usage
// and exits with 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& problem) : std::runtime_error(problem.toStdString()) {}
    QString problem() const { return QString::fromStdString(what()); }
};

// The arguments of one verb: options "--name VALUE" of the verb's own, switches "--name" that
// take no value (`has` tells whether one was given), and, for verbs that take them, plain
// arguments (files). Anything else is a UsageError.
class CliArgs {
public:
    CliArgs(const QStringList& args, const QStringList& allowedOptions, bool takesPlainArguments,
            const QStringList& switches = {});

    bool has(const QString& name) const { return m_values.count(name) > 0; }
    QString text(const QString& name, const QString& fallback = {}) const;
    // The option's whole number; a UsageError with `problem` when it is missing (and required),
    // not a number or outside low…high.
    int number(const QString& name, int low, int high, const QString& problem) const;
    int number(const QString& name, int low, int high, int fallback, const QString& problem) const;
    const QStringList& plain() const { return m_plain; }

private:
    std::map<QString, QString> m_values;
    QStringList m_plain;
};
