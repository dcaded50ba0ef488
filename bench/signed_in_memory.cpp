// bench_signed_in_memory: the program's peak memory when signed in on a database of many
// employees (default 10 000, each with a year's monthly salary cards) with the payroll page open
// and drawn. The database is built first; the measuring runs are fresh processes of this program
// so that building does not count:
//   --measure PATH   connect as the menu does, open "З/п персонала", draw it, page to the end of
//                    the list and back, and print the peak resident memory (VmHWM);
//   --baseline       the same main window shown but not connected: the lower bound.
//
//   ninja -C build bench_signed_in_memory
//   build/bench/bench_signed_in_memory [--employees N]
#include "bench_database.h"
#include "bench_options.h"
#include "app/TF_Main.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/year_view.h"
#include "demo/people.h"
#include "personnel/employee_store.h"
#include "program/subsystems.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kYear = 2012;
constexpr int kEmployer = 1;

// Peak resident set of this process, in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void buildDatabase(TDM& dm, int employees, QTextStream& out) {
    prepareEmployeeTables(dm, kYear, kEmployer);
    const std::vector<NewEmployee> people = synth::makePeople(3, employees, kYear);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (const NewEmployee& p : people)
            addEmployee(u, p, kYear, kEmployer);
    });
    // A year of cards for everybody: the payroll page reads the cards of the employee in view.
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        for (int idn = 1; idn <= employees; ++idn)
            for (int month = 1; month <= 12; ++month)
                u.exec(QStringLiteral("insert into zp_karta (idn, god, mes, rabotodat, vsego_doh, podoh, vsego_vich) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"),
                       {idn, kYear, month, kEmployer, 20000 + idn % 900, 2600, 2600});
    });
    out << "built " << employees << " employees with a year of cards\n";
    out.flush();
}

int measure(int argc, char* argv[], const QString& mainPath) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installSubsystems();
    Registry registry;
    registry.write(reg::Common, QStringLiteral("CurrentYear"), QString::number(kYear));
    if (!mainPath.isEmpty())
        registry.write(reg::Common, QStringLiteral("PathBase"), mainPath);
    TF_Main window;
    window.chooseEmployer = [&window] {
        Session& s = session();
        s.CurrOrg = kEmployer;
        s.CurrOrgCode = QString::number(kEmployer);
        s.Org.typeNalog = 1;
        s.Org.idnEsn = 1;
        CreateYearView(*window.dm(), kEmployer);
        return true;
    };
    window.signIn = [] {
        session().UserRole = 2; // the payroll office
        return true;
    };
    window.show();
    QApplication::processEvents();
    if (!mainPath.isEmpty()) {
        if (!window.connectToServer())
            return 1;
        QWidget* page = window.page(QStringLiteral("З/п персонала"));
        if (!page)
            return 1;
        window.pages()->setCurrentWidget(page);
        QApplication::processEvents();
        if (auto* grid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"))) {
            grid->scrollToBottom();
            QApplication::processEvents();
            grid->scrollToTop();
        }
        window.Personal().setCurrentRow(window.Personal().rowCount() - 1);
        QApplication::processEvents();
    }
    std::printf("%.1f\n", peakMegabytes());
    return 0;
}

double runMeasure(const QStringList& args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 2 && args[0] == u"--measure")
        return measure(argc, argv, args[1]);
    if (args.size() == 1 && args[0] == u"--baseline")
        return measure(argc, argv, {});

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int employees = 10000;
    if (!parseIntOptions(args, {{QStringLiteral("--employees"), &employees}}) || employees < 1) {
        out << "usage: bench_signed_in_memory [--employees N]\n";
        return 2;
    }
    BenchDatabase db; // also the settings folder the measuring runs inherit
    buildDatabase(db.dm, employees, out);
    const QString path = db.dir.filePath(QStringLiteral("main.fdb"));
    db.dm.closeMain();
    const double baseline = runMeasure({QStringLiteral("--baseline")});
    const double signedIn = runMeasure({QStringLiteral("--measure"), path});
    if (baseline < 0 || signedIn < 0) {
        out << "a measuring run failed\n";
        return 1;
    }
    out << "peak memory, main window not connected: " << QString::number(baseline, 'f', 1) << " MB\n";
    out << "peak memory, signed in, payroll page of " << employees
        << " employees open: " << QString::number(signedIn, 'f', 1) << " MB ("
        << QString::number(signedIn / baseline, 'f', 2) << "x)\n";
    return 0;
}
