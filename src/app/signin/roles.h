#pragma once

#include "app/signin/passwords.h"

#include <QString>
#include <QStringList>

#include <optional>

class Registry;

// The five roles a user signs in as, and what each role keeps of the main window. Pure data;
// the main window applies it once after sign-in (pages not kept are destroyed, not hidden, and
// do not come back during the run).
struct Role {
    int number;                  // session().UserRole
    QString entry;               // entry of the sign-in list `Ho`
    Secret secret;               // its password
    QStringList pagesKept;       // names of the main window's pages the role keeps, in page order
    QString captionEnding;       // appended to the window caption
    bool monthToolBar;           // the layout makes the month tool bar visible (role 1 leaves it as it is)
    QStringList disabledButtons; // on the page "Сдельщики": captions, or the hint of a button without one
    QStringList disabledMenus; // main-menu captions
};

// The eighteen pages of the main window, in their order.
const QStringList& mainWindowPages();

// The roles in the order of the sign-in list.
const QList<Role>& roles();
// The role with this number; null outside 1…5.
const Role* findRole(int number);
// The role whose list entry is exactly `entry` (case and blanks count).
const Role* roleForEntry(const QString& entry);

// Only this employer's accountants may sign in as role 5 (CurrOrgCode).
inline const QString kRole5EmployerCode = QStringLiteral("8");

// Convenience over the table for the main window; empty / false for an unknown role.
QStringList pagesKept(int role);
bool monthToolBarShown(int role);
QStringList disabledButtons(int role);
QStringList disabledMenus(int role);

// "  \"ВЕЛТРОН\" v." + version + the role's ending.
QString windowCaption(int role, const QString& version);

// After every sign-in: CurrentVersion\Value := the version and CurrentVersion\Path := the
// program's folder (without a trailing separator), each in double quotes. Throws
// std::runtime_error when the settings cannot be written.
void writeCurrentVersion(Registry& registry, const QString& version, const QString& programFolder);
