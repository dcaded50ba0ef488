/*
 * Holds the table of the five sign-in roles and answers per-role questions from it. The answers
 * cover which main-window pages stay, whether the month toolbar shows, which buttons and menus are
 * disabled, and the ending of the window caption. The page names are shared constants, so a role's
 * page list and mainWindowPages() use the same texts. The per-number queries go through findRole
 * and give an empty or false answer for an unknown role. writeCurrentVersion records the version
 * and the program folder in the registry.
 */
#include "app/signin/roles.h"

#include "core/registry.h"

namespace {

// These page names are used both in mainWindowPages() and in the roles' page lists. The lists are
// compared as texts, so a change here applies to both.
const QString kPayroll = QStringLiteral("З/п персонала");
const QString kSocialTax = QStringLiteral("Суммы ЕСН");
const QString kPersonnel = QStringLiteral("Отдел кадров");
const QString kPiecework = QStringLiteral("Сдельщики");
const QString kArticles = QStringLiteral("Артикулы-Тарифы");
const QString kBank = QStringLiteral("СберБанк");
const QString kPensionFund = QStringLiteral("Отчет в ПФР");
const QString kTaxInspection = QStringLiteral("Отчет в ГНИ");
const QString kForm1Ndfl = QStringLiteral("Форма 1-НДФЛ");
const QString kTransfers = QStringLiteral("\"переводы\"");
const QString kViolators = QStringLiteral("Нарушители труд. дисц.");
const QString kServiceBefore2002 = QStringLiteral("ПФР - стаж до 2002 г.");
const QString kConversion = QStringLiteral("\"Конвертация\"-стаж");
const QString kAdministrator = QStringLiteral("Администратор");
const QString kReferences = QStringLiteral("Справочники");
const QString kReports = QStringLiteral("Отчеты и статистика");
const QString kWarehouse = QStringLiteral("Склад");
const QString kProductionLog = QStringLiteral("Лог введения выработки");

} // namespace

// The full list of pages, in order; role 1 keeps all of them.
const QStringList& mainWindowPages() {
    static const QStringList pages{
        kPayroll,     kSocialTax,     kPersonnel,  kPiecework, kArticles,  kBank,
        kPensionFund, kTaxInspection, kForm1Ndfl,  kTransfers, kViolators, kServiceBefore2002,
        kConversion,  kAdministrator, kReferences, kReports,   kWarehouse, kProductionLog};
    return pages;
}

// Each entry gives the number, the entry text matched by roleForEntry, its Secret, the pages kept,
// the caption ending, whether the month toolbar shows, the disabled buttons and the disabled
// menus. Roles 2 to 5 show the month toolbar; role 1 does not.
const QList<Role>& roles() {
    static const QList<Role> table{
        {1,
         QStringLiteral("Администратор"),
         Secret::Role1,
         mainWindowPages(),
         QStringLiteral(", интерфейс: Администратор"),
         false,
         {},
         {}},
        {2,
         QStringLiteral("Расчетный отдел"),
         Secret::Role2,
         {kPayroll, kSocialTax, kProductionLog},
         QStringLiteral(", интерфейс: Расчетный отдел"),
         true,
         {},
         {}},
        {3,
         QStringLiteral("Отдел кадров"),
         Secret::Role3,
         {kPersonnel, kTransfers, kConversion, kReports},
         QStringLiteral(", интерфейс: Отдел кадров"),
         true,
         {},
         {}},
        {4,
         QStringLiteral("Склад готовой продукции"),
         Secret::Role4,
         {kBank, kForm1Ndfl, kTransfers, kWarehouse, kProductionLog},
         QStringLiteral(", интерфейс: Склад готовой продукции"),
         true,
         {},
         {}},
        // The customer firm's accountants see the piece-work results but print nothing and change
        // no reference data or settings.
        {5,
         QStringLiteral("Бухгалтерия \"Мирвета\""),
         Secret::Role5,
         {kPiecework},
         QStringLiteral(", интерфейс: Бухгалтерия \"Мирвета\""),
         true,
         {QStringLiteral("Ведомость 3"), QStringLiteral("Расчетн. листки"), QStringLiteral("Общая ведомость"),
          QStringLiteral("Рабочий календарь"), QStringLiteral("Вызов таблицы Премирования")},
         {QStringLiteral("Справочники"), QStringLiteral("Настройка"), QStringLiteral("Сервис"),
          QStringLiteral("Эл. обмен")}},
    };
    return table;
}

const Role* findRole(int number) {
    for (const Role& r : roles())
        if (r.number == number)
            return &r;
    return nullptr;
}

// Compares exactly, case included; gives nothing for a text that matches no role.
const Role* roleForEntry(const QString& entry) {
    for (const Role& r : roles())
        if (r.entry == entry)
            return &r;
    return nullptr;
}

// An unknown role keeps no pages.
QStringList pagesKept(int role) {
    const Role* r = findRole(role);
    return r ? r->pagesKept : QStringList();
}

// False for an unknown role.
bool monthToolBarShown(int role) {
    const Role* r = findRole(role);
    return r && r->monthToolBar;
}

// An unknown role has nothing disabled; only role 5 lists buttons and menus to disable.
QStringList disabledButtons(int role) {
    const Role* r = findRole(role);
    return r ? r->disabledButtons : QStringList();
}

QStringList disabledMenus(int role) {
    const Role* r = findRole(role);
    return r ? r->disabledMenus : QStringList();
}

QString windowCaption(int role, const QString& version) {
    const Role* r = findRole(role);
    // For role 2 the caption ends with ", интерфейс: Расчетный отдел" after the version. An
    // unknown role gets only the fixed prefix and the version.
    return QStringLiteral("  \"ВЕЛТРОН\" v.") + version + (r ? r->captionEnding : QString());
}

void writeCurrentVersion(Registry& registry, const QString& version, const QString& programFolder) {
    QString folder = programFolder;
    // Trailing slashes and backslashes are removed: "/opt/app//" becomes "/opt/app". A lone "/" is
    // kept because the loop stops at size 1.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    // Both the version and the folder are written inside double quotes.
    const auto quoted = [](const QString& text) { return u'"' + text + u'"'; };
    registry.write(reg::CurrentVersion, QStringLiteral("Value"), quoted(version));
    registry.write(reg::CurrentVersion, QStringLiteral("Path"), quoted(folder));
}
