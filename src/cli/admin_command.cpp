/*
 * Two administration verbs of the command line. updateDownloadCommand fetches the update files
 * through the same download code as the update window, counts failures and keeps going after one.
 * workstationsCommand opens the main database and prints each workstation's name and address.
 */
#include "cli/admin_command.h"

#include "admin/messages/active_users_store.h"
#include "admin/update/download.h"
#include "admin/update/update_files.h"
#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "data/TDM.h"

int updateDownloadCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    // Neither switch means both. --list alone fetches only the version list, and --archives alone
    // fetches only the two archives.
    const bool list = args.has(QStringLiteral("--list")) || !args.has(QStringLiteral("--archives"));
    const bool archives = args.has(QStringLiteral("--archives")) || !args.has(QStringLiteral("--list"));
    const Registry registry;
    const QString host = updateHost(registry);
    const QString folder = downloadsFolder(registry);
    int failures = 0;
    // A failed file is counted and reported, and the remaining files are still fetched. Only the
    // archives must be zip files.
    const auto fetch = [&](const UpdateFile& file, bool zip) {
        DownloadRequest request;
        request.url = updateUrl(host, file);
        request.target = downloadedPath(folder, file);
        request.mustBeZip = zip;
        const QString failure = downloadFile(request);
        if (failure.isEmpty()) {
            out << "update-download: saved " << request.target << "\n";
        } else {
            ++failures;
            err << "veltron-cli: update-download: " << request.url.toString() << ": " << failure << "\n";
        }
    };
    if (list)
        fetch(kVersionList, false);
    if (archives) {
        fetch(kProgramArchive, true);
        fetch(kTemplateArchive, true);
    }
    return failures == 0 ? 0 : 1;
}

int workstationsCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    try {
        TDM dm;
        dm.openMain(args.text(QStringLiteral("--main"), configuredMainPath()), dbCredentials());
        for (const QString& name : workstationNames(dm))
            out << name << '\t' << workstationAddress(dm, name) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "veltron-cli: workstations failed: " << e.what() << "\n";
        // A database failure exits with 2 here.
        return 2;
    }
}
