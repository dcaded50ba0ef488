#include "data/year_view.h"

#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"
#include "data/working_period.h"

#include <QStringList>

namespace {

// The first year whose employees are listed through the per-year view.
constexpr int kFirstViewYear = 2006;

// A unit of its own that may fail without stopping anyone: the failure is in the error log.
bool runQuietly(TDM& dm, const QString& sql) {
    try {
        dm.runUnitOrThrow([&](UnitOfWork& u) { u.exec(sql); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString dropSql(int year, int employer) {
    return QStringLiteral("drop view ") + yearViewName(year, employer);
}

// A view can be dropped only when nothing uses it; queries over the view that the caller owns
// must be closed by the caller.
void releaseUsersOfViews(TDM& dm) { dm.releaseScratchStatements(); }

} // namespace

QString yearViewName(int year, int employer) {
    return checkedName(QStringLiteral("personal_%1_%2").arg(year).arg(employer));
}

namespace {

// The view's column names, its two header lines without the closing bracket.
QStringList yearViewColumnLines() {
    return {QStringLiteral("IDN,INN,STR_NOMER,FAM,IMA,OTCH,POL,DATE_ROJ,TYPE_NALOG,IS_INVALID,"),
            QStringLiteral("DOG_NOM,DOG_DATE,DOG_VIP,FAMILY,DAYSBOLN,DAYSADM,KORR_STAJ,MESTO,UPR_NALOG,IJDIV,GNI,brigada,"
                           "bank_lic,gr_buh,kod_1c")};
}

// The view's select, five lines.
QStringList yearViewSelectLines(int year, int employer) {
    const QString y = QString::number(year);
    const QString n = QString::number(employer);
    yearViewName(year, employer); // refuses numbers that would not make a plain name
    return {
        QStringLiteral("select distinct p.idn,p.inn,p.str_nomer,p.fam,p.ima,p.otch,p.pol,p.date_roj,p.type_nalog,"),
        QStringLiteral("e.is_invalid,p.dog_nom,p.dog_date,"),
        QStringLiteral("p.dog_vip, p.family, p.daysboln, p.daysadm, p.korr_staj, p.mesto,"),
        QStringLiteral("e.upr_nalog, e.ijdiv, e.gni, p.brigada") + n +
            QStringLiteral(",p.sberbank,p.gr_buh,p.kod_1c from personal p, tabel_rab t, pers_ext e "),
        QStringLiteral("where p.idn=t.idn and p.idn=e.idn and t.god=\"") + y + QStringLiteral("\" and e.god=") + y +
            QStringLiteral(" and t.rab") + n + QStringLiteral(" like \"%1%\""),
    };
}

} // namespace

QString createYearViewSql(int year, int employer) {
    const QStringList columns = yearViewColumnLines();
    QStringList lines{QStringLiteral("CREATE VIEW PERSONAL_") + QString::number(year) + u'_' +
                          QString::number(employer) + u'(',
                      columns[0], columns[1] + QStringLiteral(") "), QStringLiteral("AS ")};
    lines += yearViewSelectLines(year, employer);
    return lines.join(QStringLiteral("\r\n"));
}

QString yearPersonsSource(int year, int employer, const QString& alias) {
    return u'(' + yearViewSelectLines(year, employer).join(u' ') + QStringLiteral(") ") + checkedName(alias) +
           QStringLiteral(" (") + yearViewColumnLines().join(QString()) + u')';
}

void CreateYearView(TDM& dm, int employer) { CreateYearView(dm, employer, session().year()); }

void CreateYearView(TDM& dm, int employer, int year) {
    const QString name = yearViewName(year, employer);
    if (dm.mainOnServer()) {
        // On a server the views are shared by the workstations: one that exists is another's
        // list too and is kept; a missing one is made without waiting for anyone, and a
        // workstation that made it at the same moment is as good.
        if (schema::tableExists(dm, name))
            return;
        const QString sql = createYearViewSql(year, employer);
        WriteBaseLog(0, QStringLiteral("Admin"), sql);
        const int timeout = dm.lockTimeout();
        dm.setLockTimeout(0);
        runQuietly(dm, sql);
        dm.setLockTimeout(timeout);
        return;
    }
    // The view of this year may be left over from a session that ended without dropping it.
    if (schema::tableExists(dm, name)) {
        releaseUsersOfViews(dm);
        runQuietly(dm, dropSql(year, employer));
    }
    const QString sql = createYearViewSql(year, employer);
    WriteBaseLog(0, QStringLiteral("Admin"), sql);
    runQuietly(dm, sql);
}

void DropYearView(TDM& dm, int employer) { DropYearView(dm, employer, session().year()); }

void DropYearView(TDM& dm, int employer, int year) {
    if (dm.mainOnServer())
        return; // shared with the other workstations, which may be reading it now
    releaseUsersOfViews(dm);
    if (runQuietly(dm, dropSql(year, employer)))
        return;
    try {
        Registry().write(reg::Common, QStringLiteral("Need_Drop_View"), yearViewName(year, employer));
    } catch (const std::exception&) {
        // The marker is a courtesy; an unwritable settings file must not stop the user either.
    }
}

QString chooseWorkingYear(TDM& dm, int year) {
    Session& s = session();
    const bool employerChosen = s.CurrOrg > 0;
    if (employerChosen && s.year() >= kFirstViewYear)
        DropYearView(dm, s.CurrOrg);
    s.CurrYear = QString::number(year);
    if (employerChosen && year >= kFirstViewYear)
        CreateYearView(dm, s.CurrOrg);
    return personalSqlForYear(year, s.CurrOrg);
}
