#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli update-download [--list] [--archives]`: what "Проверить обновление" and "Скачать и
// обновить" of the update window fetch, through the same code, into the downloads folder of the
// settings (both when neither switch is given). Exit 0 when every file was saved, 1 otherwise.
int updateDownloadCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli workstations [--main PATH]`: the workstations on line (ACTIVE_USER) as the
// administrator page lists them, one "name<TAB>address" line each.
int workstationsCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
