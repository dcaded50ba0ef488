/*
 * Exports the income-tax certificates to DBF tables in one of several layouts. Run::go checks the
 * request and reads the employer and income. It sets aside people without a passport or address
 * into leftOut, then opens one writer per layout file in a FileSet. Each remaining person is
 * written through writeOld or write2012, and the set is committed at the end. The result gathers
 * the count exported, the income rows and their total, people left out, deductions not carried and
 * texts cut to width. writeNdflExport turns export and database errors into a failed result.
 */
#include "filing/ndfl/ndfl_export.h"

#include "core/registry.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "exports/dbf/file_set.h"
#include "exports/export_error.h"
#include "filing/ndfl/ndfl_rules.h"
#include "filing/ndfl/ndfl_store.h"

#include <QDir>
#include <QRegularExpression>

namespace ndfl {

namespace {

// Every table of every layout is written in the DOS Cyrillic code page 866.
constexpr auto kCodePage = dbf::CodePage::Cp866;

// Only the outer spaces are trimmed, so an empty first name leaves two spaces between the surname
// and the patronymic.
QString fullName(const Person& p) {
    return QStringList{p.fam.trimmed(), p.ima.trimmed(), p.otch.trimmed()}.join(u' ').trimmed();
}

// The kNoInn marker becomes an empty text, so the INN field is blank rather than holding the
// marker.
QString innOf(const Person& p) {
    return p.inn == kNoInn ? QString() : p.inn;
}

// Not trimmed: an empty series leaves a leading space, and the R8 width check counts it.
QString passport(const Person& p) {
    return p.pSeria + u' ' + p.pNomer;
}

// An invalid date becomes an empty Value instead of a date field.
dbf::Value optionalDate(const QDate& d) {
    return d.isValid() ? dbf::Value(d) : dbf::Value();
}

// Why a person's certificate cannot be made: the tables need his passport and his address.
QString papersProblem(const Person& p) {
    QStringList reasons;
    if (!p.hasPassport)
        reasons << QStringLiteral("нет паспорта");
    if (!p.hasAddress)
        reasons << QStringLiteral("нет адреса");
    return reasons.join(QStringLiteral("; "));
}

QString dotted(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// An identifier is never cut: a value longer than its field is an error the clerk must mend.
QString identifier(const QString& value, int width, const char* field) {
    if (value.size() > width)
        throw ExportError(QStringLiteral("Значение \"%1\" длиннее поля %2 (%3 знаков)")
                              .arg(value, QLatin1String(field))
                              .arg(width));
    return value;
}

class Run {
public:
    Run(TDM& dm, const NdflExportRequest& r) : m_dm(dm), m_r(r) {}

    NdflExportResult go() {
        // The inspection code matters only for the 2012 layout; the other layouts accept any text.
        if (m_r.layout == Layout::Y2012 && !validInspectionCode(m_r.inspection))
            return failed(QStringLiteral("Код налоговой инспекции \"%1\" - не четыре цифры.").arg(m_r.inspection));
        if (const QString refusal = layoutRefusal(m_r.layout, m_r.year); !refusal.isEmpty())
            return failed(refusal);
        const std::optional<Employer> employer = readEmployer(m_dm, m_r.employer);
        if (!employer)
            return failed(QStringLiteral("Работодатель %1 не найден.").arg(m_r.employer));
        const IncomeRows income = readIncome(m_dm, m_r.year, m_r.employer);
        // Everyone with income is read; whom the certificates cannot carry is listed, not lost.
        QList<Person> people;
        for (const Person& p : readPeople(m_dm, m_r.year, m_r.employer, {false, std::nullopt})) {
            // People set aside still appear in the closing message, with their year income from
            // yearSums.
            if (const QString problem = papersProblem(p); !problem.isEmpty())
                m_result.leftOut.append({p.idn, fullName(p), problem, true, yearSums(income.value(p.idn)).income});
            else
                people.append(p);
        }
        // When everyone lacks papers, the result fails, but the leftOut list already gathered
        // stays in it.
        if (people.isEmpty())
            return failed(QStringLiteral("Нет записей для экспорта!"));
        // The count is announced before deductions are read or any file is opened.
        if (m_r.announce)
            m_r.announce(int(people.size()));
        const DeductionRows deductions =
            readDeductions(m_dm, m_r.year, m_r.employer, std::nullopt, m_r.layout == Layout::Y2012);
        const QHash<int, Money> values =
            m_r.layout == Layout::Y2012 ? readDeductionValues(m_dm, m_r.year) : QHash<int, Money>();

        m_result.folder = QDir(m_r.exportDir).filePath(folderOf(m_r.layout));
        QDir().mkpath(m_result.folder);
        dbf::FileSet set;
        QList<dbf::Writer*> tables;
        // The writers are kept in the order of filesOf. writeOld and write2012 address them as
        // t[0] to t[3], so that order must match the tables each writer fills.
        for (const QString& file : filesOf(m_r.layout)) {
            dbf::Writer& w = set.add(dbf::Writer::rewrite(QDir(m_r.exportDir).filePath(file),
                                                          fieldsOf(m_r.layout, file), kCodePage));
            // Long texts are cut and noted, and set.warnings collects the notes at the end;
            // identifiers were already checked, so they are never cut.
            w.setLongTexts(dbf::LongTexts::CutWithWarning);
            w.setHeaderDate(m_r.today);
            tables.append(&w);
        }
        const int total = int(people.size());
        // docId is i + 1, counted over the people kept, so people set aside leave no gaps in DOCID
        // and SN.
        for (int i = 0; i < total; ++i) {
            const Person& p = people[i];
            if (m_r.progress)
                m_r.progress(i + 1, total);
            try {
                const QList<IncomeRow> rows = income.value(p.idn);
                listNotCarried(p, deductions.value(p.idn));
                if (m_r.layout == Layout::Y2012)
                    write2012(tables, *employer, p, i + 1, rows, deductions.value(p.idn), values);
                else
                    writeOld(tables, p, rows, deductions.value(p.idn));
            } catch (const ExportError& error) {
                // The clerk has to know whose row it was to mend it.
                throw ExportError(fullName(p) + QStringLiteral(": ") + error.message(), error.detail());
            }
            ++m_result.exported;
        }
        // The files are committed only after every person has been written.
        set.commit();
        m_result.files = {set.paths(), {}};
        m_result.warnings = set.warnings();
        return m_result;
    }

private:
    // The leftOut and other lists gathered so far stay in the result along with the failure text.
    NdflExportResult failed(const QString& why) {
        m_result.files = ReportResult::failed(why);
        return m_result;
    }

    // Deductions of codes the layout has no field or row for (codes of another year's law).
    void listNotCarried(const Person& p, const QList<DeductionRow>& rows) {
        QStringList codes;
        for (const auto& [column, code] : countColumns()) {
            if (deductionCodesOf(m_r.layout).contains(code))
                continue;
            int count = 0;
            for (const DeductionRow& d : rows)
                count += d.count(code);
            if (count > 0)
                codes << QString::number(code);
        }
        if (!codes.isEmpty())
            m_result.notCarried << QStringLiteral("%1: вычеты с кодами %2 не предусмотрены форматом %3 и не выгружены")
                                       .arg(fullName(p), codes.join(QStringLiteral(", ")), layoutKey(m_r.layout));
    }

    // Both writers call this once per income row, so incomeRows and the income total match the
    // rows written.
    void countIncome(const IncomeRow& row) {
        ++m_result.incomeRows;
        m_result.income += row.sumnac;
    }

    void writeOld(const QList<dbf::Writer*>& t, const Person& p, const QList<IncomeRow>& rows,
                  const QList<DeductionRow>& deductions) {
        // The 2005 layout takes the operation date from the row and shortens the address through
        // address2005. Other old layouts use the last day of the row's month and the full address.
        const bool y2005 = m_r.layout == Layout::Y2005;
        const QString adres = p.adPfr.toUpper().trimmed();
        // Person record in t[0], one income record per row in t[1], one deduction record per
        // deduction row in t[2].
        t[0]->append({{QStringLiteral("TABNOM"), p.idn},
                      {QStringLiteral("FAM"), p.fam.trimmed()},
                      {QStringLiteral("NAME"), p.ima.trimmed()},
                      {QStringLiteral("OTC"), p.otch.trimmed()},
                      {QStringLiteral("DATEROG"), optionalDate(p.birth)},
                      {QStringLiteral("ADRES"), y2005 ? address2005(adres, m_r.ownTown) : adres},
                      {QStringLiteral("DOK"), QStringLiteral("ПАСПОРТ РФ,") + passport(p)},
                      {QStringLiteral("DVID"), optionalDate(p.pDate)},
                      {QStringLiteral("KVID"), p.pKem},
                      {QStringLiteral("INNFL"), identifier(innOf(p), 12, "INNFL")},
                      {QStringLiteral("STRAX"), identifier(p.strNomer, 14, "STRAX")},
                      {QStringLiteral("POL"), p.pol},
                      {QStringLiteral("GRAG"), QStringLiteral("643")}});
        for (const IncomeRow& row : rows) {
            t[1]->append({{QStringLiteral("TABNOM"), p.idn},
                          {QStringLiteral("DATEOPER"),
                           y2005 ? optionalDate(row.dateoper) : dbf::Value(lastDayOfMonth(m_r.year, row.month))},
                          {QStringLiteral("KODNAC"), row.kodnac},
                          {QStringLiteral("GOD"), m_r.year},
                          {QStringLiteral("SUMNAC"), row.sumnac},
                          {QStringLiteral("KODVIC"), row.kodvic},
                          {QStringLiteral("SUMVIC"), row.sumvic},
                          {QStringLiteral("NALUD"), row.udReal}});
            countIncome(row);
        }
        // Only the counts of codes 108 to 111 have columns in this table.
        for (const DeductionRow& d : deductions)
            t[2]->append({{QStringLiteral("TABNOM"), p.idn},
                          {QStringLiteral("MES"), d.month},
                          {QStringLiteral("VICNP"), d.vicnp},
                          {QStringLiteral("KOL108"), d.count(108)},
                          {QStringLiteral("KOL109"), d.count(109)},
                          {QStringLiteral("KOL110"), d.count(110)},
                          {QStringLiteral("KOL111"), d.count(111)}});
    }

    // docId serves as both DOCID and SN of the person's record; the income, deduction and
    // income-deduction tables link back to it.
    void write2012(const QList<dbf::Writer*>& t, const Employer& employer, const Person& p, int docId,
                   const QList<IncomeRow>& rows, const QList<DeductionRow>& deductions,
                   const QHash<int, Money>& values) {
        const YearSums sums = yearSums(rows);
        t[0]->append({{QStringLiteral("DOCID"), docId},
                      {QStringLiteral("YEAR"), m_r.year},
                      {QStringLiteral("SN"), docId},
                      {QStringLiteral("INN"), identifier(innOf(p), 12, "INN")},
                      {QStringLiteral("FAM"), p.fam.trimmed()},
                      {QStringLiteral("IM"), p.ima.trimmed()},
                      {QStringLiteral("OT"), p.otch.trimmed()},
                      {QStringLiteral("N1"), dotted(m_r.today)},
                      {QStringLiteral("N2"), m_r.inspection.trimmed()},
                      {QStringLiteral("R1"), employer.naimFull},
                      {QStringLiteral("R2"), identifier(employer.inn, 12, "R2")},
                      {QStringLiteral("R3"), identifier(employer.kpp, 9, "R3")},
                      {QStringLiteral("R4"), employer.telefon},
                      {QStringLiteral("N3"), identifier(employer.okato, 11, "N3")},
                      {QStringLiteral("N4"), QStringLiteral("1")},
                      {QStringLiteral("R5"), QStringLiteral("1")},
                      {QStringLiteral("R6"), p.pol.trimmed() == u"М" ? QStringLiteral("1") : QStringLiteral("2")},
                      {QStringLiteral("R7"), QStringLiteral("21")},
                      {QStringLiteral("R8"), identifier(passport(p), 25, "R8")},
                      {QStringLiteral("R9"), dotted(p.birth)},
                      {QStringLiteral("R10"), QStringLiteral("643")},
                      {QStringLiteral("R11"), p.adPfr.trimmed()},
                      {QStringLiteral("R14"), QStringLiteral("13")},
                      {QStringLiteral("R20"), sums.income.toString(2)},
                      {QStringLiteral("R22"), sums.computed.toString(2)},
                      {QStringLiteral("R23"), sums.withheld.toString(2)},
                      {QStringLiteral("N6"), QStringLiteral("Главный бухгалтер")}});
        for (const IncomeRow& row : rows) {
            // The counter is raised before each row, so IDs start at 1 and stay unique across all
            // people; the t[3] row refers to it as DOXID.
            ++m_rowId;
            t[1]->append({{QStringLiteral("DOCID"), docId},
                          {QStringLiteral("ID"), m_rowId},
                          {QStringLiteral("NOMMES"), QString::number(row.month)},
                          {QStringLiteral("KODDOX"), incomeCode(row.kodnac)},
                          {QStringLiteral("SUMDOX"), row.sumnac.toString(2)}});
            // A row without a deduction code writes nothing to t[3].
            if (!row.kodvic.isEmpty())
                t[3]->append({{QStringLiteral("DOXID"), m_rowId},
                              {QStringLiteral("KODVICH"), row.kodvic},
                              {QStringLiteral("SUMVICH"), row.sumvic.toString(2)}});
            countIncome(row);
        }
        // The children's deductions by code; the taxpayer's own and the old codes have fields of
        // their own elsewhere.
        for (const Deduction& d : yearDeductions(deductions, values, m_r.year)) {
            if (!childDeductionCodes().contains(d.code))
                continue;
            // Amounts are rounded to whole roubles with halves away from zero, so 1400.50 is
            // written as "1401".
            t[2]->append({{QStringLiteral("DOCID"), docId},
                          {QStringLiteral("KODVICH"), QString::number(d.code)},
                          {QStringLiteral("SUMVICH"),
                           d.amount.rounded(Money::Step::Rouble, Money::Halves::AwayFromZero).toString(0)}});
        }
    }

    TDM& m_dm;
    const NdflExportRequest& m_r;
    NdflExportResult m_result;
    int m_rowId = 0; // the income rows' running number over the whole export
};

} // namespace

bool validInspectionCode(const QString& code) {
    // The code is trimmed first and must then be exactly four ASCII digits: " 3702 " passes, while
    // "370" and "37a2" fail.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(code.trimmed()).hasMatch();
}

// Only export and database errors are caught here, unlike writeCertificates; any other exception
// reaches the caller.
NdflExportResult writeNdflExport(TDM& dm, const NdflExportRequest& request) {
    try {
        return Run(dm, request).go();
    } catch (const ExportError& e) {
        NdflExportResult r;
        r.files = ReportResult::failed(e.message());
        return r;
    } catch (const fb::DbError& e) {
        NdflExportResult r;
        r.files = ReportResult::failed(e.message());
        return r;
    }
}

QString ownTownSetting() {
    // The town is read from the common registry key NdflOwnTown; the value in the code is used
    // when the key is unset.
    return Registry().readString(reg::Common, QStringLiteral("NdflOwnTown"), QStringLiteral("ИВАНОВО"));
}

QString countMessage(int count) {
    return QStringLiteral("Записей для выгрузки - %1").arg(count);
}

QString closingMessage(const NdflExportResult& result) {
    // Each further section is added only when it is non-empty, after a blank line.
    QString text = QStringLiteral("Выгружено справок: %1 в %2").arg(result.exported).arg(QDir::toNativeSeparators(result.folder));
    const auto section = [&](const QString& part) {
        if (!part.isEmpty())
            text += QStringLiteral("\r\n\r\n") + part;
    };
    section(filing::leftOutText(result.leftOut));
    if (!result.notCarried.isEmpty())
        section(QStringLiteral("Не выгружены вычеты:\r\n") + result.notCarried.join(QStringLiteral("\r\n")));
    if (!result.warnings.isEmpty())
        section(QStringLiteral("Сокращены до ширины поля:\r\n") + result.warnings.join(QStringLiteral("\r\n")));
    return text;
}

QString address2005(const QString& adPfr, const QString& town) {
    // The address is returned unchanged when the town is blank or does not appear in it, ignoring
    // case.
    if (town.trimmed().isEmpty() || !adPfr.contains(town.trimmed(), Qt::CaseInsensitive))
        return adPfr;
    QStringList parts = adPfr.split(u',');
    if (parts.size() < 5) // no fourth comma: nothing after the element to join
        return adPfr;
    // The fourth element (index 3) is dropped: "a,b,c,d,e" becomes "a,b,c,e". Spaces inside the
    // elements stay; only the ends of the joined text are trimmed.
    parts.removeAt(3);
    return parts.join(u',').trimmed();
}

} // namespace ndfl
