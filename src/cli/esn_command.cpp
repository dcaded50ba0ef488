#include "cli/esn_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "taxes/esn_recalc/esn_recalc.h"

#include <QFileInfo>

int recalcEsnCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    esnrecalc::Request request;
    request.year = args.number(QStringLiteral("--year"), 2006, 2100, QStringLiteral("recalc-esn needs --year Y (2006 or later)"));
    request.month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("recalc-esn needs --month from 1 to 12"));
    request.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("recalc-esn needs --employer N (the employer's number, from 1)"));
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: recalc-esn: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const esnrecalc::Result r = esnrecalc::recalculateMonth(dm, request);
        switch (r.status) {
        case esnrecalc::Result::Status::Done:
            out << "recalc-esn: " << esnrecalc::summary(request, r) << "\n";
            return 0;
        case esnrecalc::Result::Status::MonthClosed:
            err << "veltron-cli: recalc-esn: the month " << request.month << "." << request.year
                << " is closed; nothing was recalculated\n";
            return 1;
        case esnrecalc::Result::Status::MissingRates:
            err << "veltron-cli: recalc-esn: nothing was recalculated: " << r.message << "\n";
            return 1;
        case esnrecalc::Result::Status::Failed:
            err << "veltron-cli: recalc-esn failed, nothing was changed: " << r.message << "\n";
            return 2;
        }
    } catch (const fb::DbError& e) {
        err << "veltron-cli: recalc-esn failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: recalc-esn failed: " << e.what() << "\n";
    }
    return 2;
}
