// The payroll self-audit of a year for N employees (default 5 000) × 12 months: every month with
// its salary card, ESN row, income and deduction registers, card log row and timesheet hours. Times
// the engine of `veltron-cli audit` and of the window (read set-based, then checked), and, as the
// lower bound, the same selects run by `isql-fb` from a script, output thrown away. Prints both
// times, the ratio and the engine's round trips; the best of three runs of each.

#include "bench_database.h"
#include "bench_options.h"

#include "audit/audit_store.h"
#include "data/fb/request_count.h"
#include "data/year_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// The year used for every row fill writes, for the per-year view, for the audit request and for
// the inlined selects.
constexpr int kYear = 2012;

// Writes all the data in one unit of work. Each employee gets one PERSONAL, TABEL_RAB and PERS_EXT
// row, plus one row in each of six month tables for each of the 12 months. That is 75 rows per
// employee, so 5 000 employees give 375 000 rows.
void fill(TDM& dm, int employees) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (int i = 1; i <= employees; ++i) {
            // The values vary with i. Sex alternates with parity, birth years cycle through 1950 …
            // 1989, months through 1 … 12 and days through 1 … 28, so every date is valid.
            u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, POL, DATE_ROJ) values (?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Фамилия%1").arg(i), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                    i % 2 ? QStringLiteral("Ж") : QStringLiteral("М"), QDate(1950 + i % 40, 1 + i % 12, 1 + i % 28)});
            u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
                   {i, QString::number(kYear), QStringLiteral("111111111111")});
            u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {i, kYear});
            for (int m = 1; m <= 12; ++m) {
                // Pay depends on (i + m) modulo 500, giving 500 distinct amounts from 20 000 to 20
                // 000 + 13.37 × 499 = 26 671.63. The other amounts are fixed fractions of pay, and
                // PODOH is truncated to whole units by int().
                const double pay = 20000.0 + 13.37 * ((i + m) % 500);
                u.exec(QStringLiteral("insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, BOLN, BOLN2DAY, PODOH, S12, "
                                      "N2, FCC, OBLAG_PFR2011) values (?, ?, ?, 1, ?, 0, 0, ?, ?, ?, ?, ?)"),
                       {i, kYear, m, pay, double(int(pay * 0.13)), pay * 0.16, pay * 0.06, pay * 0.029, pay});
                u.exec(QStringLiteral("insert into ZP_KARTA (IDN, GOD, MES, RABOTODAT, VSEGO_DOH, OSTPROSHMES, ISP_AUTO, "
                                      "BL_SOC, BL_PR, HOURS, SDELNO) values (?, ?, ?, 1, ?, 0, 0, 0, 0, 8, 0)"),
                       {i, kYear, m, pay});
                u.exec(QStringLiteral("insert into ZP_KARTA_LOG (IDN, GOD, MES, RABOTODAT, VSEGO_DOH, DATA) "
                                      "values (?, ?, ?, 1, ?, ?)"),
                       {i, kYear, m, pay, QDateTime(QDate(kYear, m, 28), QTime(12, 0))});
                u.exec(QStringLiteral("insert into ND_DOXN (IDN, GOD, MES, KODNAC, SUMNAC, NALUD, RABOTODAT) "
                                      "values (?, ?, ?, ?, ?, ?, 1)"),
                       {i, kYear, m, QStringLiteral("ОПЛ"), pay, double(int(pay * 0.13))});
                u.exec(QStringLiteral("insert into ND_LGOT (IDN, GOD, MES, RABOTODAT, VICNP) values (?, ?, ?, 1, 0)"),
                       {i, kYear, m});
                u.exec(QStringLiteral("insert into TABEL (IDN, GOD, MES, DEN, KOD, HOURS) values (?, ?, ?, 1, 6, 8)"),
                       {i, kYear, m});
            }
        }
    });
}

// The selects the audit's store sends, with the values written in.
QString selects() {
    // The values are written into the text because the script passes no parameters. TABEL_RAB.GOD
    // is compared as a quoted string, matching fill, which writes it as a QString.
    const QString y = QString::number(kYear);
    QString s;
    QTextStream out(&s);
    out << "select idn, fam, ima, otch from personal;\n"
        << "select t.idn from tabel_rab t where t.god='" << y
        << "' and t.rab1 like '%1%' and not exists (select 1 from pers_ext e where e.idn=t.idn and e.god=" << y
        << ") order by t.idn;\n"
        << "select type_nalog, idn_esn from rabotodat where idn=1;\n"
        << "select p.idn, p.is_invalid, p.upr_nalog, t.* from personal_" << y
        << "_1 p left join type_strah t on p.date_roj between t.date_start and t.date_end and t.pol = case when "
           "p.pol = 'Ж' then '2' else '1' end and t.god = "
        << y << " order by p.idn;\n"
        << "select idn, mes, vsego,dogovor,boln,boln2day,pos15,pos3,rod,srok,komp,dopvih,vihod,mat,death,pens,travm,"
           "c103,c108,c109,c110,c111,c114,c115,c116,c117,c118,c119,c120,c121,c122,c123,c124,c125,podoh,s14,s12,n2,"
           "s11,n3,fed_b,ffomc,tfomc,fcc,fcc_np,oblag_pfr2011 from esn where god="
        << y << " and rabotodat=1 and mes between 1 and 12;\n"
        << "select idn, mes, vsego_doh, ostproshmes, isp_auto, bl_soc, bl_pr, hours, sdelno from zp_karta where god="
        << y << " and rabotodat=1 and mes between 1 and 12;\n"
        << "select distinct idn, mes from zp_karta_log where god=" << y << " and rabotodat=1 and mes between 1 and 12;\n"
        << "select idn, mes, kodnac, sumnac, nalud from nd_doxn where god=" << y
        << " and rabotodat=1 and mes between 1 and 12;\n"
        << "select idn, mes, vicnp, kol101, kol102, kol106, kol107, kol114, kol115, kol116, kol117, kol118, kol119, "
           "kol120, kol121, kol122, kol123, kol124, kol125 from nd_lgot where god="
        << y << " and rabotodat=1 and mes between 1 and 12;\n"
        << "select vid, val from spr_nalog where god=" << y << ";\n"
        << "select idn, mes, sum(hours) from tabel where god=" << y
        << " and mes between 1 and 12 and kod in (6,7,11) group by idn, mes;\n"
        << "select idn, mes, sum(zp_rasch) from sdelno where god=" << y
        << " and rab=1 and mes between 1 and 12 group by idn, mes;\n"
        << "select mes from obj_revoke where tabl='zp_karta' and god=" << y
        << " and rab=1 and is_revoke=1 and mes between 1 and 12;\n";
    return s;
}

// The script is rewritten with Truncate on each of the three calls. The timer starts only after
// the file is closed, so writing the script is not counted, but starting the process is.
double throughIsql(const QString& database, const QString& scriptPath) {
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the isql-fb script");
    QTextStream out(&script);
    out << "SET SQL DIALECT 1;\nSET NAMES UTF8;\nSET BAIL ON;\nCONNECT '" << database << "' USER 'SYSDBA';\n"
        << selects();
    out.flush();
    script.close();
    QElapsedTimer timer;
    timer.start();
    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), scriptPath});
    if (!isql.waitForFinished(-1))
        throw std::runtime_error("isql-fb did not run: " + isql.errorString().toStdString());
    // The time is taken before the error check, so the check does not add to it.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const QByteArray errors = isql.readAllStandardError().trimmed();
    // A nonzero exit code or any trimmed text on standard error throws, and the message carries
    // that text.
    if (isql.exitCode() != 0 || !errors.isEmpty())
        throw std::runtime_error("isql-fb failed: " + errors.toStdString());
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int employees = 5000;
    // Besides an unknown or malformed option, a count below one also gets the usage message.
    if (!parseIntOptions(app.arguments().mid(1), {{QStringLiteral("--employees"), &employees}}) || employees < 1) {
        std::fprintf(stderr, "usage: bench_audit [--employees N]\n");
        return 2;
    }
    try {
        BenchDatabase db;
        QElapsedTimer timer;
        timer.start();
        // The fill time is printed but is not part of any measured audit run.
        fill(db.dm, employees);
        std::printf("filled %d employees x 12 months in %.1f s\n", employees, double(timer.elapsed()) / 1000.0);

        // The year's view, as the program has it when the year is the working one.
        CreateYearView(db.dm, 1, kYear);
        double best = 1e9;
        audit::AuditResult result;
        quint64 requests = 0;
        // Three runs; best keeps the fastest. requests and result are overwritten on each run, so
        // the printed count and summary come from the last run.
        for (int run = 0; run < 3; ++run) {
            const quint64 before = fb::requestCount();
            timer.restart();
            result = audit::runAudit(db.dm, {kYear, 1, 12, 1});
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
            requests = fb::requestCount() - before;
        }
        // The path is read before closeMain, because the data module no longer has it afterwards.
        // The module's connection is closed before the isql-fb runs.
        const QString path = db.dm.Database.path();
        db.dm.closeMain();
        double lowerBound = 1e9;
        // Each run writes audit.sql into the benchmark's temporary directory; the minimum of the
        // three runs is kept.
        for (int run = 0; run < 3; ++run)
            lowerBound = std::min(lowerBound, throughIsql(path, db.dir.filePath(QStringLiteral("audit.sql"))));

        std::printf("%s\n", audit::summaryLine(result).toUtf8().constData());
        std::printf("audit (read + check):      %7.3f s, %llu requests\n", best, (unsigned long long)requests);
        std::printf("isql-fb, the same selects: %7.3f s (lower bound)\n", lowerBound);
        // A ratio above 1 means the audit is slower than isql-fb; for example, 3.0 s against 1.5 s
        // prints 2.00.
        std::printf("ratio:                     %7.2f\n", best / lowerBound);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_audit failed: %s\n", e.what());
        return 1;
    }
}
