#pragma once

#include "data/fb/attachment.h"

#include <QString>
#include <QStringList>

class TDM;

namespace schema {

// Statements of a script: each ends with ";" at the end of a line; lines starting with "--" are
// comments.
QStringList splitScript(const QString& text);

QString mainScript();     // tables, keys and indexes of the main database
QString kladrScript();    // tables of the address classifier
QString mainDataScript(); // reference rows of a new main database

// Creates the main database with its tables and initial reference data (schema version 180: the 2014 row that opens the upgrade list is part of it, so the list goes on from there).
// Refuses a file that exists already. Throws fb::DbError or std::runtime_error.
void createMainDatabase(const QString& path, const fb::Credentials& credentials);
void createKladrDatabase(const QString& path, const fb::Credentials& credentials);

// Runs the statements one after another, each committed on its own.
void applyStatements(fb::Attachment& attachment, const QStringList& statements);

// Employer n has its own columns: the month flags TABEL_RAB.RAB<n> and the brigade
// PERSONAL.BRIGADA<n>. They are added when the employer is (or when a database first meets
// its number), in a unit of work of their own since DDL must be committed before use.
// Returns false when the unit failed (already reported).
bool ensureEmployerColumns(TDM& dm, int employer);

// Per-period tables of earlier years (ESN2004_1_1, GNI2005_1, STAJ2003_1, ...) are created when
// first needed. `pattern` is one of the templates, e.g. "ESN{YEAR}_{MONTH}_{EMPLOYER}".
// Returns the table name; creates the table unless it exists. Throws on failure.
QString ensurePeriodTable(TDM& dm, const QString& pattern, int year, int month = 0, int employer = 0);
QStringList periodTemplatePatterns();

bool tableExists(TDM& dm, const QString& table);
bool columnExists(TDM& dm, const QString& table, const QString& column);

} // namespace schema
