#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli export-bank --employer N --document D --order NUM --date DD.MM.YYYY [--out DIR]
// [--main PATH]`: the bank's salary register of payment document D (its description), through
// the same engine as the tab's " Экспорт в Банк". Prints the file, the total and the employees
// left out for want of an account; exit 0 written, 1 refused (the reason on standard error: no
// bank number, nothing to export, a full disk) or a database failure, 2 wrong command line.
int exportBankCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli bank-register --employer N --document D --order NUM --date DD.MM.YYYY [--forms DIR]
// [--pdf] [--main PATH]`: the register form of payment document D ("Реестр - … .ods" in the forms
// folder's "Прочие"), as the tab's "Печать в файл" saves it; --pdf also converts it to PDF.
int bankRegisterCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli export-accounts --employer N --year Y [--out DIR] [--main PATH]`: the account-list
// file for the bank, as the tab's "Экспорт л/с" writes it.
int exportAccountsCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli export-accounting --employer N --year Y --month M [--out DIR] [--main PATH]`: the
// month's totals and the accounting system's exchange file with its filled header, as the window
// "Экспорт данных в систему 1С:Предприятие 8.2" prepares them.
int exportAccountingCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
