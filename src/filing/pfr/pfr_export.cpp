/*
 * Writes the pension-fund DBF report for one employer and year in one of several formats.
 * writePfrExport runs a Run. Run checks that the format serves the year, reads the employer codes
 * and, outside format 4, the category. It then reads the employees, their monthly ESN rows and
 * work periods, and opens one writer per table of the format in a dbf::FileSet. Each employee is
 * either left out with a reason or turned into rows by Records: format 4 checks all of an
 * employee's rows fit before appending any, while the other formats abort the whole export on the
 * first unfit value. With at least one employee exported the set is committed and stale report
 * files are deleted; ExportError and fb::DbError become a failed result.
 */
#include "filing/pfr/pfr_export.h"

#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "exports/dbf/file_set.h"
#include "exports/export_error.h"
#include "filing/pfr/pfr_layouts.h"
#include "filing/pfr/pfr_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

namespace pfr {

namespace {

// Every table of every format is written in code page 1251.
constexpr auto kCodePage = dbf::CodePage::Cp1251;

const QString kInitialInfo = QStringLiteral("ИСХД"); // an initial (not corrective) report
const QString kEmployerType = QStringLiteral("EMPLOYER");
const QString kCategoryOfFormat4 = QStringLiteral("НР");

// The parts are trimmed and joined with spaces; the final trim drops the trailing space left by an
// empty patronymic, e.g. "Ivanov", "Ivan", "" → "Ivanov Ivan".
QString fullName(const Employee& e) {
    return QStringList{e.fam.trimmed(), e.ima.trimmed(), e.otch.trimmed()}.join(u' ').trimmed();
}

// An absent number becomes an empty dbf::Value rather than 0.
dbf::Value optionalNumber(const std::optional<int>& v) {
    return v ? dbf::Value(*v) : dbf::Value();
}
// An invalid date becomes an empty value rather than a placeholder date.
dbf::Value optionalDate(const QDate& d) {
    return d.isValid() ? dbf::Value(d) : dbf::Value();
}

// The sums of an employee's months.
struct Sums {
    // Insurance and funded contributions are summed with their kopecks; sick and unpaid days are
    // summed as counts and later split into months and days by splitDays.
    Money insurance, funded;
    int sickDays = 0, unpaidDays = 0;
    Money base;                     // each month's base rounded to whole roubles (formats 4 and 5)
    std::array<Money, 3> quarterly; // by place in the quarter (СЗВ-6-4, 2014)
};

// Rounds half to even at whole roubles: 100.50 → 100, 101.50 → 102, 101.51 → 102.
Money wholeRoubles(Money m) {
    return m.rounded(Money::Step::Rouble, Money::Halves::ToEven);
}

// Month numbers are 1..12 and index the rows at m-1; a month without a row adds nothing. With
// wholeYearToFirst, bases of 1000.40 and 2000.60 put 1000 + 2001 = 3001 in quarterly[0] and
// nothing in slots 1 and 2.
Sums sumMonths(const EsnMonths& months, const QList<int>& which, bool wholeYearToFirst) {
    Sums s;
    for (int m : which) {
        const std::optional<EsnMonth>& row = months[size_t(m - 1)];
        if (!row)
            continue;
        s.insurance += row->insurance;
        s.funded += row->funded;
        s.sickDays += row->sickDays;
        s.unpaidDays += row->unpaidDays;
        s.base += wholeRoubles(row->base);
        // With the whole year the twelve months, in whole roubles, all go to the first months'
        // sum; a period's months keep their kopecks, each in its place of the quarter.
        if (wholeYearToFirst)
            s.quarterly[0] += wholeRoubles(row->base);
        else
            s.quarterly[size_t(placeInQuarter(m))] += row->base;
    }
    return s;
}

// Sums the total pay (vsego) of the listed months that have rows; zero when none do. The result
// decides admission and the pay shown for left-out people.
Money payOf(const EsnMonths& months, const QList<int>& which) {
    Money pay;
    for (int m : which)
        if (months[size_t(m - 1)])
            pay += months[size_t(m - 1)]->vsego;
    return pay;
}

// Built once and shared; callers get a reference to the same list.
const QList<int>& allMonths() {
    static const QList<int> months{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return months;
}

// Whether the employee's number and address let him into the report; the reason when not.
QString admissionProblem(const Employee& e) {
    // Both a number problem and a missing address can be reported, joined by "; "; an empty result
    // means the employee is admitted.
    QStringList reasons;
    switch (numberProblem(e.strNomer)) {
    case NumberProblem::Missing:
        reasons << QStringLiteral("нет страхового номера");
        break;
    case NumberProblem::Malformed:
        reasons << QStringLiteral("страховой номер \"%1\" не по форме 000-000-000 00").arg(e.strNomer);
        break;
    case NumberProblem::None:
        break;
    }
    if (!e.hasAddress)
        reasons << QStringLiteral("нет адреса");
    return reasons.join(QStringLiteral("; "));
}

// The record builders: one per table, with the values the tables' descriptions give.
class Records {
public:
    // Keeps a reference to the request, so Records must not outlive it; the employer codes and
    // category are held by value.
    Records(const PfrExportRequest& r, const EmployerCodes& employer, QString category)
        : m_r(r), m_employer(employer), m_category(std::move(category)) {}

    // The employer prefix that starts the format 4 person, СЗВ-4 and period rows.
    dbf::Record employerHead() const {
        return {{QStringLiteral("CodeRaion"), m_employer.codeRaion},
                {QStringLiteral("Number"), m_employer.number},
                {QStringLiteral("Type"), kEmployerType}};
    }
    static dbf::Record number(const InsuranceNumber& n) {
        return {{QStringLiteral("Insurance"), n.insurance}, {QStringLiteral("Cnumber"), n.check}};
    }
    static dbf::Record names(const Employee& e) {
        return {{QStringLiteral("Famil"), e.fam.trimmed()},
                {QStringLiteral("Imya"), e.ima.trimmed()},
                {QStringLiteral("Otches"), e.otch.trimmed()}};
    }

    // Format 4 rows start with the employer prefix and the employee id, and may carry the
    // postcode, which can throw. The other formats start with the insurance number and names and
    // keep the address as text.
    dbf::Record person(const Employee& e, const InsuranceNumber& n) const {
        if (m_r.format == Format::Old4) {
            dbf::Record r =
                employerHead() + dbf::Record{{QStringLiteral("Tnumber"), e.idn}} + number(n) + names(e);
            r += dbf::Record{{QStringLiteral("Pol"), e.pol.trimmed()},
                             {QStringLiteral("D_RozhdSt"), optionalDate(e.birth)}};
            if (!e.adIndex.trimmed().isEmpty())
                r.append({QStringLiteral("Fakt_Ind"), postcode(e.adIndex)});
            r.append({QStringLiteral("Fakt_Adr"), e.adPfr});
            return r;
        }
        dbf::Record r = number(n) + names(e);
        r += dbf::Record{{QStringLiteral("Pol"), e.pol.trimmed()},
                         {QStringLiteral("DRozhdSt"), optionalDate(e.birth)},
                         {QStringLiteral("InfoAdr"), e.adPfr}};
        return r;
    }

    // The caller passes pay: the rounded base for format 5, the sum of the three quarter places
    // otherwise.
    dbf::Record summary(const Employee& e, const InsuranceNumber& n, Money pay, const Sums& s) const {
        return dbf::Record{{QStringLiteral("Insurance"), n.insurance}, {QStringLiteral("YEAR"), m_r.year}} +
               names(e) +
               dbf::Record{{QStringLiteral("Sty"), pay},
                           {QStringLiteral("SFPFRI"), s.insurance},
                           {QStringLiteral("SFPFRA"), s.funded}};
    }

    // SFPFRAT is always written as zero money; each pair of day counts is split into months and
    // days.
    dbf::Record szv5(const InsuranceNumber& n, const Sums& s) const {
        return {{QStringLiteral("Insurance"), n.insurance},
                {QStringLiteral("YEAR"), m_r.year},
                {QStringLiteral("Quarter"), m_r.period.quarter},
                {QStringLiteral("Category"), m_category},
                {QStringLiteral("TypeForms"), 0},
                {QStringLiteral("TypeInForm"), kInitialInfo},
                {QStringLiteral("Sty"), s.base},
                {QStringLiteral("SFPFRI"), s.insurance},
                {QStringLiteral("SFPFRA"), s.funded},
                {QStringLiteral("SFPFRAT"), Money()},
                {QStringLiteral("HosMon"), splitDays(s.sickDays).months},
                {QStringLiteral("HosDay"), splitDays(s.sickDays).days},
                {QStringLiteral("FurMon"), splitDays(s.unpaidDays).months},
                {QStringLiteral("FurDay"), splitDays(s.unpaidDays).days},
                {QStringLiteral("Datazap"), m_r.today}};
    }

    // Format 4 writes one initial form per employee, with quarter 0 and the fixed category.
    dbf::Record szv4(const Employee& e, const InsuranceNumber& n, const Sums& s) const {
        return employerHead() + number(n) +
               dbf::Record{{QStringLiteral("Fnumber"), 1},
                           {QStringLiteral("Fname"), QString()},
                           {QStringLiteral("TypeForm"), kInitialInfo},
                           {QStringLiteral("TypeAdnt"), QString()},
                           {QStringLiteral("Quarter"), 0},
                           {QStringLiteral("YEAR"), m_r.year},
                           {QStringLiteral("ContNumber"), e.dogNom.trimmed()},
                           {QStringLiteral("KPayment"), e.dogVip.trimmed()},
                           {QStringLiteral("Category"), kCategoryOfFormat4},
                           {QStringLiteral("AddTariff"), 0},
                           {QStringLiteral("HosMon"), splitDays(s.sickDays).months},
                           {QStringLiteral("HosDay"), splitDays(s.sickDays).days},
                           {QStringLiteral("FurMon"), splitDays(s.unpaidDays).months},
                           {QStringLiteral("FurDay"), splitDays(s.unpaidDays).days},
                           {QStringLiteral("SfPFRI"), s.insurance},
                           {QStringLiteral("SFPFRA"), s.funded},
                           {QStringLiteral("SFPFRAT"), Money()},
                           {QStringLiteral("Dzap"), m_r.today},
                           {QStringLiteral("PfrYes"), 0}};
    }

    // For Szv64 each place in the quarter fills two fields with its own sum, so FRSMONT1 and
    // FRSMONT2 both carry quarterly[0]. The other layout fills THRMONT1-2 with the quarter's whole
    // sum and each stem's 1-2 with its place, leaving fields 3 and 4 as zero money.
    dbf::Record szv64(const InsuranceNumber& n, const Sums& s) const {
        const Money whole = s.quarterly[0] + s.quarterly[1] + s.quarterly[2];
        dbf::Record r{{QStringLiteral("Insurance"), n.insurance},
                      {QStringLiteral("YEAR"), m_r.year},
                      {QStringLiteral("Quarter"), m_r.period.quarter},
                      {QStringLiteral("Category"), m_category},
                      {QStringLiteral("TypeInForm"), kInitialInfo}};
        static const char* const stems[] = {"FRSMONT", "SECMONT", "THIMONT"};
        if (m_r.format == Format::Szv64) {
            r.append({QStringLiteral("TypeContrc"), 1});
            for (size_t i = 0; i < 3; ++i)
                for (int k = 1; k <= 2; ++k)
                    r.append({QLatin1String(stems[i]) + QString::number(k), s.quarterly[i]});
            r += dbf::Record{{QStringLiteral("SFPFRI"), s.insurance}, {QStringLiteral("SFPFRA"), s.funded}};
        } else {
            for (int k = 1; k <= 4; ++k)
                r.append({QStringLiteral("THRMONT%1").arg(k), k <= 2 ? whole : Money()});
            for (size_t i = 0; i < 3; ++i)
                for (int k = 1; k <= 4; ++k)
                    r.append(
                        {QLatin1String(stems[i]) + QString::number(k), k <= 2 ? s.quarterly[i] : Money()});
        }
        r.append({QStringLiteral("Datazap"), m_r.today});
        return r;
    }

    dbf::Record monthlyPay(const InsuranceNumber& n, const EsnMonths& months) const {
        dbf::Record r{{QStringLiteral("Insurance"), n.insurance},
                      {QStringLiteral("YEAR"), m_r.year},
                      {QStringLiteral("Category"), m_category},
                      {QStringLiteral("TypeInForm"), kInitialInfo},
                      {QStringLiteral("TYPECNTRCT"), 1}};
        // m is 0-based here: month m's pay goes to monthFieldNames()[m] and its base to the same
        // name with an 'S' suffix.
        for (int m = 0; m < 12; ++m) {
            if (!months[size_t(m)])
                continue; // a month without a row stays empty
            r.append({monthFieldNames()[m], months[size_t(m)]->vsego});
            r.append({monthFieldNames()[m] + u'S', months[size_t(m)]->base});
        }
        r.append({QStringLiteral("Datazap"), m_r.today});
        return r;
    }

    // running numbers the employee's periods from 1. Format 4 rows start with the employer prefix
    // and quarter 0; the others start with the request's quarter and category.
    dbf::Record period(const InsuranceNumber& n, const WorkPeriodRow& p, int running) const {
        dbf::Record r;
        if (m_r.format == Format::Old4)
            r = employerHead() + number(n) +
                dbf::Record{{QStringLiteral("Category"), kCategoryOfFormat4},
                            {QStringLiteral("Quarter"), 0},
                            {QStringLiteral("Year"), m_r.year},
                            {QStringLiteral("FNumber"), 1},
                            {QStringLiteral("RaionKoff"), 0}};
        else
            r = {{QStringLiteral("Insurance"), n.insurance},
                 {QStringLiteral("Year"), m_r.year},
                 {QStringLiteral("Quarter"), m_r.period.quarter},
                 {QStringLiteral("Category"), m_category},
                 {QStringLiteral("TypeForms"), 0},
                 {QStringLiteral("TypeInform"), kInitialInfo}};
        r += dbf::Record{{QStringLiteral("PRnumber"), running},
                         {QStringLiteral("Bperiod"), optionalDate(p.begin)},
                         {QStringLiteral("Eperiod"), optionalDate(p.end)},
                         {QStringLiteral("SCWork"), specialConditionsCode(p.osobUsl)},
                         {QStringLiteral("PositionL"), p.kodSpis},
                         {QStringLiteral("BasisExp"), p.itsOsn},
                         {QStringLiteral("AIExp1"), optionalNumber(p.itsDop1)},
                         {QStringLiteral("AIExp2"), optionalNumber(p.itsDop2)},
                         {QStringLiteral("AIExp3"), p.itsDop3.trimmed()},
                         {QStringLiteral("BasisYear"), p.visOsn.trimmed()},
                         {QStringLiteral("AIYear1"), optionalNumber(p.visDop1)},
                         {QStringLiteral("AIYear2"), optionalNumber(p.visDop2)},
                         {QStringLiteral("AIYear3"), 0},
                         {QStringLiteral("TerrCondit"), p.terrUsl.trimmed()}};
        return r;
    }

private:
    // AD_INDEX as a number; a postcode that is not one stops the row like any value that does not fit.
    static dbf::Value postcode(const QString& index) {
        // A non-numeric postcode throws ExportError: in format 4 writeOld catches it and leaves
        // the employee out, while writeNew would rethrow it with the name.
        bool ok = false;
        const int n = index.trimmed().toInt(&ok);
        if (!ok)
            throw ExportError(QStringLiteral("Индекс \"%1\" не число (поле Fakt_Ind)").arg(index.trimmed()));
        return n;
    }

    const PfrExportRequest& m_r;
    EmployerCodes m_employer;
    QString m_category;
};

// Whether every value of the records fits its table, before any of them is appended: format 4
// leaves out an employee whose rows cannot all be written, rather than writing half of them.
void checkFits(const dbf::Writer& writer, const dbf::Record& record) {
    // The warnings list is only a sink: the outcome is whether a call throws. A field missing from
    // the table throws here, and long texts are checked with LongTexts::Refuse.
    QStringList warnings;
    for (const auto& [name, value] : record) {
        const int i = dbf::indexOfField(writer.fields(), name);
        if (i < 0)
            throw ExportError(QStringLiteral("В таблице нет поля %1").arg(name));
        dbf::formatValue(writer.fields()[i], value, writer.codePage(), dbf::LongTexts::Refuse, warnings);
    }
}

// The files of the report left by a run in another format (or under another case of their
// names), which would be read with the new set as if they belonged to it.
void removeStrangers(const QString& dir, const QStringList& written) {
    // Any file whose lower-cased name is one of the report's files and whose exact name was not
    // written in this run is deleted; files with other names are left alone.
    const QDir folder(dir);
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!allFiles().contains(name.toLower()) || written.contains(name))
            continue;
        QFile::remove(folder.filePath(name));
    }
}

class Run {
public:
    Run(TDM& dm, const PfrExportRequest& r) : m_dm(dm), m_r(r) {}

    PfrExportResult go() {
        // The format-year check comes before any database read, so a wrong format fails at once.
        if (!formatServesYear(m_r.format, m_r.year))
            return failed(QStringLiteral("Формат \"%1\" служит только для %2 и %3 годов.")
                              .arg(formatCaption(m_r.format))
                              .arg(kFirstYearOfFormat4)
                              .arg(kLastYearOfFormat4));
        const std::optional<EmployerCodes> employer = readEmployerCodes(m_dm, m_r.employer);
        if (!employer)
            return failed(QStringLiteral("Работодатель %1 не найден.").arg(m_r.employer));
        // Format 4 always uses its fixed category; the others need a non-blank code from
        // SPR_UNIVER for the employer's idnEsn, else nothing is exported.
        QString category = kCategoryOfFormat4;
        if (m_r.format != Format::Old4) {
            const std::optional<QString> found = readCategory(m_dm, employer->idnEsn);
            if (!found || found->trimmed().isEmpty())
                return failed(QStringLiteral("В справочнике SPR_UNIVER нет кода категории TYPE_NALOG=%1. "
                                             "Экспорт не выполнен.")
                                  .arg(employer->idnEsn));
            category = found->trimmed();
        }
        Records records(m_r, *employer, category);

        QList<Employee> employees;
        {
            employees = readEmployees(m_dm, m_r.year, m_r.employer);
        }
        const EsnYear esn = readEsnYear(m_dm, m_r.year, m_r.employer);
        // Format 4 takes the year's standard periods; the others read periods within firstDay() to
        // lastDay() of the year or the period.
        const WorkPeriods periods = m_r.format == Format::Old4
                                        ? readStandardPeriods(m_dm, m_r.year, m_r.employer)
                                        : readWorkPeriods(m_dm, m_r.year, m_r.employer, firstDay(), lastDay());

        QDir().mkpath(m_r.exportDir); // the settings' own folder; making it is no partial output
        dbf::FileSet set;
        QHash<QString, dbf::Writer*> tables;
        // The writers belong to the FileSet; tables maps each file name of the format to its
        // writer, so every kXxxFile the code uses must be one of filesOf(format).
        for (const QString& file : filesOf(m_r.format))
            tables[file] = &set.add(dbf::Writer::create(QDir(m_r.exportDir).filePath(file),
                                                        fieldsOf(m_r.format, file), kCodePage));

        // An employee with no ESN row is given all-empty months, so he sums to zero instead of
        // being skipped.
        const EsnMonths none{};
        const int total = int(employees.size());
        for (int i = 0; i < total; ++i) {
            const Employee& e = employees[i];
            // Progress counts from 1, so the last call reports total/total.
            if (m_r.progress)
                m_r.progress(i + 1, total);
            const auto found = esn.constFind(e.idn);
            const EsnMonths& months = found == esn.constEnd() ? none : *found;
            // Missing or malformed numbers and missing addresses are left out with the to-mend
            // flag and the pay of the summed months.
            if (const QString problem = admissionProblem(e); !problem.isEmpty()) {
                m_result.leftOut.append({e.idn, fullName(e), problem, true, payOf(months, summedMonths())});
                continue;
            }
            // This point is reached only when numberProblem found no problem, which the
            // dereference of the parse result relies on.
            const InsuranceNumber n = *parseInsuranceNumber(e.strNomer);
            if (m_r.format == Format::Old4) {
                writeOld(records, tables, e, n, months, periods.value(e.idn));
                continue;
            }
            try {
                writeNew(records, tables, e, n, months, periods.value(e.idn));
            } catch (const ExportError& error) {
                // The clerk has to know whose row it was to mend it.
                throw ExportError(fullName(e) + QStringLiteral(": ") + error.message(), error.detail());
            }
        }
        // A report with no one in it is no report: nothing is written, the previous files stay.
        if (m_result.exported == 0)
            return failed(QStringLiteral("Нет записей для экспорта за %1: файлы не записаны.")
                              .arg(m_r.wholeYear || m_r.format == Format::Old4
                                       ? QStringLiteral("%1 год").arg(m_r.year)
                                       : QStringLiteral("%1 %2 года").arg(m_r.period.text).arg(m_r.year)));
        // The commit happens only after at least one employee was exported; the failure before it
        // leaves the earlier files in place.
        set.commit();
        QStringList written;
        for (const QString& path : set.paths())
            written.append(QFileInfo(path).fileName());
        // Runs after the commit, so a failed run never deletes old files.
        removeStrangers(m_r.exportDir, written);
        m_result.files = {set.paths(), {}};
        return m_result;
    }

private:
    // Keeps the left-out list and totals gathered so far and sets only the failure text.
    PfrExportResult failed(const QString& why) {
        m_result.files = ReportResult::failed(why);
        return m_result;
    }

    // The months whose sums the report carries: the whole year "в целом", else the period's.
    const QList<int>& summedMonths() const {
        // Format 4 always sums the whole year, whatever period the request names.
        return m_r.wholeYear || m_r.format == Format::Old4 ? allMonths() : m_r.period.months;
    }
    // The whole year's or the period's bounds; work periods are read and clipped with them.
    QDate firstDay() const { return m_r.wholeYear ? QDate(m_r.year, 1, 1) : m_r.period.firstDay(m_r.year); }
    QDate lastDay() const { return m_r.wholeYear ? QDate(m_r.year, 12, 31) : m_r.period.lastDay(m_r.year); }

    void writeNew(const Records& records, QHash<QString, dbf::Writer*>& tables, const Employee& e,
                  const InsuranceNumber& n, const EsnMonths& months, const QList<WorkPeriodRow>& periods) {
        // Every listed employee has his pay by month, with or without pay in the period.
        tables[kMonthlyPayFile]->append(records.monthlyPay(n, months));
        // "В целом" the year's pay lets him in, else the period's.
        if (payOf(months, summedMonths()) <= Money()) {
            m_result.leftOut.append(
                {e.idn, fullName(e),
                 QStringLiteral("нет выплат за период (только в %1)").arg(kMonthlyPayFile), false, Money()});
            return;
        }
        const Sums s = sumMonths(months, summedMonths(), m_r.wholeYear);
        tables[kPeopleFile]->append(records.person(e, n));
        // Format 5 shows the sum of rounded monthly bases; the Szv64 formats show the sum of the
        // three quarter places.
        Money pay = s.base;
        if (m_r.format == Format::New5) {
            tables[kSzvFile]->append(records.szv5(n, s));
        } else {
            tables[kSzv64File]->append(records.szv64(n, s));
            pay = s.quarterly[0] + s.quarterly[1] + s.quarterly[2];
        }
        tables[kSummaryFile]->append(records.summary(e, n, pay, s));
        m_result.insuranceTotal += s.insurance;
        m_result.fundedTotal += s.funded;
        // Each period cut to the report's bounds: one that crosses them or has no end yet is the
        // employee's work within the period, not a reason to leave it out.
        int running = 0;
        // Each period is copied, then clipped to the report's bounds; a period with no overlap is
        // skipped and takes no running number.
        for (WorkPeriodRow p : periods) {
            const std::optional<DateRange> within = clipToBounds(p.begin, p.end, firstDay(), lastDay());
            if (!within)
                continue;
            p.begin = within->begin;
            p.end = within->end;
            tables[kPeriodsFile]->append(records.period(n, p, ++running));
        }
        ++m_result.exported;
    }

    void writeOld(const Records& records, QHash<QString, dbf::Writer*>& tables, const Employee& e,
                  const InsuranceNumber& n, const EsnMonths& months, const QList<WorkPeriodRow>& periods) {
        // Format 4 always sums all twelve months, keeping kopecks in each place of the quarter.
        const Sums s = sumMonths(months, allMonths(), false);
        // All of the employee's rows are built and checked before any is appended, so a row that
        // fails leaves none of his rows in any table.
        QList<std::pair<dbf::Writer*, dbf::Record>> rows;
        try {
            rows.append({tables[kPeopleFile], records.person(e, n)});
            rows.append({tables[kSzvFile], records.szv4(e, n, s)});
            int running = 0;
            for (const WorkPeriodRow& p : periods)
                rows.append({tables[kPeriodsFile], records.period(n, p, ++running)});
            for (const auto& [table, record] : rows)
                checkFits(*table, record);
        } catch (const ExportError& error) {
            // The reason is the ExportError's message, and the pay shown is the whole year's.
            m_result.leftOut.append({e.idn, fullName(e), error.message(), true, payOf(months, allMonths())});
            return;
        }
        for (const auto& [table, record] : rows)
            table->append(record);
        m_result.insuranceTotal += s.insurance;
        m_result.fundedTotal += s.funded;
        ++m_result.exported;
    }

    TDM& m_dm;
    const PfrExportRequest& m_r;
    PfrExportResult m_result;
};

} // namespace

// Only ExportError and fb::DbError are turned into a failed result; any other exception reaches
// the caller.
PfrExportResult writePfrExport(TDM& dm, const PfrExportRequest& request) {
    try {
        return Run(dm, request).go();
    } catch (const ExportError& e) {
        PfrExportResult r;
        r.files = ReportResult::failed(e.message());
        return r;
    } catch (const fb::DbError& e) {
        PfrExportResult r;
        r.files = ReportResult::failed(e.message());
        return r;
    }
}

bool PfrExportResult::hasDataToMend() const {
    return filing::anyToMend(leftOut);
}

// For format 4 only the left-out list is shown, so it returns an empty text when no one was left
// out.
QString closingMessage(Format format, const PfrExportResult& result) {
    QString text;
    if (format != Format::Old4) {
        // The two formats have always said it differently.
        text =
            (format == Format::New5 ? QStringLiteral("Выполнен экпорт данных со следующими результатами:")
                                    : QStringLiteral("Выполнен экспорт данных со следующими результатами:")) +
            QStringLiteral("\r\n\r\n      страховая часть = ") + result.insuranceTotal.toString(2) +
            QStringLiteral("\r\nнакопительная часть = ") + result.fundedTotal.toString(2);
    }
    if (!result.leftOut.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n\r\n");
        text += filing::leftOutText(result.leftOut);
    }
    return text;
}

} // namespace pfr
