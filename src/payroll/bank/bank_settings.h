#pragma once

#include <QString>

// Where the bank and accounting files go and the constants of the one bank branch served, from
// the settings (key Common) with their defaults.
namespace bank {

QString registerFolder();        // ExportDBF: the register's folder (the data folder's "1/")
QString accountListFolder();     // Bank_XML_Dir: the account-list file's folder (the data folder)
QString bankBranch();            // Bank_Branch: four digits, "8640"
QString bankBik();               // Bank_BIK
QString accountListDocumentId(); // Bank_Doc_Id: the fixed identifier of the account-list file
QString exchangeTemplate();      // Exchange_Template: "Шаблоны/XML/сшо шапка.xml" of the forms folder
QString exchangeFolder();        // Exchange_Dir: "Database/Отчеты"
QString exchangeHeaderFile();    // Exchange_Header: "шапка.xml" in the data folder
// The register counter of the workstation ("Nom_File_Sberbank"), set after each export.
void rememberRegisterNumber(int next);

} // namespace bank
