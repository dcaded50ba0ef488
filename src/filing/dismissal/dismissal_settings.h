#pragma once

#include <QDate>

// What the closing certificate takes from the employer: its period of activity and the last
// month of the working year the certificate covers. They belong to the employer, so the
// settings keep them per employer number (key "Dismissal": ActivityBegin<n>, ActivityEnd<n> as
// dd.mm.yyyy, LastMonth<n>); a value that is missing or unreadable takes its default.
namespace dismissal {

struct ClosingSettings {
    QDate activityBegin;
    QDate activityEnd;
    int lastMonth = 10;
};

ClosingSettings defaultClosingSettings();
ClosingSettings closingSettings(int employer);
void writeClosingSettings(int employer, const ClosingSettings& settings);

} // namespace dismissal
