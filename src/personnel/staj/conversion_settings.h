#pragma once

#include <QDate>
#include <QString>

// Where the conversion files go and the requisites that the employer's row does not hold, as the
// settings keep them (key "Common": ExportDBF, the export folder of every DBF export; key
// "Staj": the conversion program's base folder, the conversion's own export folder when it is
// not the default one, and the officers' documents). Missing values take their defaults: folders
// under the data folder, texts empty.
//
// The conversion writes its people and periods into a sub-folder of its own under the export
// folder ("KONVERT"): other exports write tables of the same names there (the income-tax
// export's pers0001.dbf has another field list), and each export's set must stand apart from the
// others'. The name is short and Latin for the conversion program, a DOS program.
namespace staj {

// The officers' requisites of UPI.DBF beside the employer's own (name, INN, KPP, address, the
// director's and chief accountant's posts and names, which come from RABOTODAT).
struct UpiRequisites {
    QString taxOffice; // KODGNI, and GNIA of every employee
    QString directorInn, directorDocument, directorAddress;
    QDate directorDocumentDate;
    QString accountantInn, accountantDocument, accountantAddress;
    QDate accountantDocumentDate;
};

inline const QString kConversionSubfolder = QStringLiteral("KONVERT");

struct ConversionSettings {
    QString exportDir; // pers0001.dbf and TRSTA.DBF: Staj/ConversionExport, else ExportDBF + "/KONVERT"
    QString baseDir;   // UPI.DBF, in the conversion program's own folder
    UpiRequisites requisites;
};

// The settings' key of this subsystem and the names of its values.
inline const QString kStajKey = QStringLiteral("Staj");

QString defaultConversionBaseDir(); // <data folder>/NP2003/BASE2003/
ConversionSettings conversionSettings();

} // namespace staj
