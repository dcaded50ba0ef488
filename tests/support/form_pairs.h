#pragma once

// Forms of different content must never share a file: each pair writes two forms that differ in one
// thing (the employer, the person, the month, …); both are written, to different files, and the
// second leaves the first's content as it was.

#include "reports/ods_reader.h"
#include "reports/report_result.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

struct FormPair {
    const char* what;
    std::function<ReportResult()> first, second;
};

// Every filled cell of a saved form, all sheets: what a clerk would see of it.
inline std::map<QString, QString> filledCells(const QString& path) {
    std::map<QString, QString> out;
    const odsread::Document doc = odsread::read(path);
    for (const odsread::Sheet& sheet : doc.sheets)
        for (const auto& [at, c] : sheet.cells)
            if (!c.valueType.isEmpty() || !c.text.isEmpty())
                out[QStringLiteral("%1!%2,%3").arg(sheet.name).arg(at.first).arg(at.second)] =
                    c.value + u'|' + c.text + u'|' + c.dateValue;
    return out;
}

inline void expectFormsKeepTheirOwnFiles(const std::vector<FormPair>& pairs) {
    for (const FormPair& p : pairs) {
        SCOPED_TRACE(p.what);
        const ReportResult first = p.first();
        ASSERT_TRUE(first.ok()) << first.error.toStdString();
        const auto firstCells = filledCells(first.paths.first());
        const ReportResult second = p.second();
        ASSERT_TRUE(second.ok()) << second.error.toStdString();
        EXPECT_NE(first.paths.first(), second.paths.first());
        EXPECT_EQ(filledCells(first.paths.first()), firstCells) << "the first form is still what it was";
        EXPECT_NE(filledCells(second.paths.first()), firstCells);
    }
}
