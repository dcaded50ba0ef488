#pragma once

#include <QString>

class TDM;

// The statement the administrator types on the page "SQL": run unchanged (any statement the
// database accepts, definitions of tables and views among them) as one unit of work. The scratch
// statements are released first, so that a definition of an object the grids and lookups have
// read (a per-year view) is not refused as in use. On failure the unit is rolled back, the rollback
// message shown and the statement written to the error log (as every unit of work does); either
// way the base log gets the statement with the user's name and the outcome. Returns whether it
// committed.
bool runAdministratorStatement(TDM& dm, const QString& statement, const QString& user);

// The confirmation asked before running it.
QString statementConfirmation(const QString& statement);
