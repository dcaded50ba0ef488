/*
 * Writes and reads people across PERSONAL, ADRESSES, PASP, TABEL_RAB, PERS_EXT and, for years
 * before 2006, the GNI<year>_<employer> tables. Every write runs inside a UnitOfWork supplied by
 * the caller, so a thrown error leaves the rollback to that unit. prepareEmployeeTables works
 * through TDM outside any unit and is meant to run before addEmployee, which writes the employer's
 * TABEL_RAB column and the GNI table. Reads go either through dm.Temp, which is closed after use,
 * or through a unit, so that the values checked are the ones being written. Statements sent
 * through run are also handed to an optional StatementLog with a step number.
 */
#include "personnel/employee_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "personnel/statement_text.h"

#include <functional>
#include <stdexcept>

namespace {

// Month flags are twelve characters, January first. "All ones" marks work in every month of the
// year.
const QString kEveryMonth = QStringLiteral("111111111111");
const QString kNoMonth = QStringLiteral("000000000000");

// An INN or insurance number too short to be one is stored as "N" (not known yet).
QString storedInn(const QString& inn) {
    const QString t = inn.trimmed();
    // Empty or one-character text is stored as "N"; for example, "7" gives "N".
    return t.size() > 1 ? t : QStringLiteral("N");
}

QString storedInsuranceNumber(const QString& number) {
    const QString t = number.trimmed();
    // Needs at least ten characters; for example, "123456789" (nine) gives "N".
    return t.size() > 9 ? t : QStringLiteral("N");
}

QString storedContractDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Two flags: a statement still has to be printed for a missing INN (first) or insurance number
// (second).
QString printZaiav(const NewEmployee& p) {
    // Tests the raw card text, not the stored "N". For example, an empty INN with an insurance
    // number present gives "10".
    return QString(p.inn.trimmed().isEmpty() ? u'1' : u'0') +
           QChar(p.strNomer.trimmed().isEmpty() ? u'1' : u'0');
}

// Runs a statement of the unit and hands its text to the log.
void run(UnitOfWork& unit, const StatementLog& log, int step, const QString& sql, const fb::Params& values) {
    // The statement runs first, so a statement that throws never reaches the log. An empty log
    // function is skipped.
    unit.exec(sql, values);
    if (log)
        log(step, statementText(sql, values));
}

void insertPersonal(UnitOfWork& unit, int idn, const NewEmployee& p, int year, const StatementLog& log) {
    // Columns and values are appended in parallel below. Their order must stay the same, because
    // the placeholders are counted from the values.
    QString columns = QStringLiteral("idn, inn, str_nomer, fam, ima, otch, pol, date_roj, type_nalog");
    fb::Params values{idn,
                      storedInn(p.inn),
                      storedInsuranceNumber(p.strNomer),
                      p.fam.trimmed(),
                      p.ima.trimmed(),
                      p.otch.trimmed(),
                      p.pol,
                      p.dateRoj,
                      p.typeNalog};
    // Up to 2009 the year's flags were columns of PERSONAL. The 2002 disability column has no
    // year in its name, and that year had no simplified regime to record.
    if (year == 2002) {
        columns += QStringLiteral(", is_invalid");
        values.push_back(p.isInvalid);
    } else if (year <= 2009) {
        // For example, 2005 gives "is_invalid2005, upr_nalog2005".
        columns += QStringLiteral(", is_invalid%1, upr_nalog%1").arg(year);
        values.push_back(p.isInvalid);
        // Only 2003 took the simplified-regime months from the card into PERSONAL; from 2004 on
        // they live in PERS_EXT and the column gets no month.
        values.push_back(year == 2003 ? p.uprNalog : kNoMonth);
    }
    columns += QStringLiteral(", dog_nom, dog_date, dog_vip, print_zaiav");
    values.push_back(p.dogNom.trimmed());
    values.push_back(storedContractDate(p.dogDate));
    values.push_back(p.dogVip);
    values.push_back(printZaiav(p));
    if (year <= 2009) {
        // This column gets "Y", the flag that the duplicate checks read back as y2002…y2005.
        columns += QStringLiteral(", y%1").arg(year);
        values.push_back(QStringLiteral("Y"));
    }
    // For 2010 there are 9 + 4 = 13 values, giving twelve "?, " and a final "?". For 2002 there
    // are 9 + 1 + 4 + 1 = 15.
    const QString marks = QStringLiteral("?, ").repeated(int(values.size()) - 1) + u'?';
    run(unit, log, 1, QStringLiteral("insert into personal(%1) values(%2)").arg(columns, marks), values);
}

QString gniTable(int year, int employer) {
    // For example, year 2004 and employer 3 give "GNI2004_3".
    return QStringLiteral("GNI%1_%2").arg(year).arg(employer);
}

void checkYearAndEmployer(int year, int employer) {
    // Called before a key is taken, so a bad argument writes nothing.
    if (year < 2002)
        throw std::invalid_argument("employees are kept for 2002 and later years");
    if (employer < 1)
        throw std::invalid_argument("employer numbers start at 1");
}

const QString kPersExtInsert =
    QStringLiteral("insert into pers_ext(idn, god, is_invalid, upr_nalog, ijdiv) values(?, ?, ?, ?, ?)");

bool hasYearRow(UnitOfWork& unit, int idn, int year) {
    return !unit.select(QStringLiteral("select idn from pers_ext where idn=? and god=?"), {idn, year})
                .rows.empty();
}

QString textOf(const fb::Row& row, int column) {
    return row[size_t(column)].toString().trimmed();
}

std::optional<FoundPerson> foundPerson(const fb::Table& t) {
    if (t.rows.empty())
        return std::nullopt;
    // When several rows match, only the first is reported.
    const fb::Row& r = t.rows.front();
    FoundPerson p;
    // Both finders select IDN. Any other column missing from the select comes back empty; for
    // example, findByNameAndBirth leaves fam, ima, otch and strNomer empty.
    p.idn = int(r[size_t(t.column(QStringLiteral("IDN")))].toInt());
    const auto text = [&](const char* column) {
        const int c = t.column(QString::fromLatin1(column));
        return c < 0 ? QString() : textOf(r, c);
    };
    p.fam = text("FAM");
    p.ima = text("IMA");
    p.otch = text("OTCH");
    p.strNomer = text("STR_NOMER");
    p.y2002 = text("Y2002");
    p.y2003 = text("Y2003");
    p.y2004 = text("Y2004");
    p.y2005 = text("Y2005");
    return p;
}

} // namespace

void prepareEmployeeTables(TDM& dm, int year, int employer) {
    if (!schema::ensureEmployerColumns(dm, employer))
        throw std::runtime_error("cannot add the columns of employer " + std::to_string(employer));
    // The year limit matches the GNI branch in addEmployee.
    if (year < 2006)
        schema::ensurePeriodTable(dm, QStringLiteral("GNI{YEAR}_{EMPLOYER}"), year, 0, employer);
}

int addEmployee(UnitOfWork& unit, const NewEmployee& p, int year, int employer, const StatementLog& log) {
    checkYearAndEmployer(year, employer);
    // The key is read inside the unit, so the rollback also covers it.
    const int idn = unit.nextKey(QStringLiteral("PERSONAL"));
    insertPersonal(unit, idn, p, year, log);
    run(unit, log, 2, QStringLiteral("insert into adresses(idn) values(?)"), {idn});
    run(unit, log, 3, QStringLiteral("insert into pasp(idn) values(?)"), {idn});
    run(unit, log, 4, QStringLiteral("insert into tabel_rab(idn, god, rab%1) values(?, ?, ?)").arg(employer),
        {idn, QString::number(year), kEveryMonth});
    if (year < 2006) {
        // The tax office's list of the year numbers its records in order of adding.
        const QString gni = gniTable(year, employer);
        // Next number = the current maximum + 1; for example, 41 gives 42. This insert uses
        // unit.exec, not run, so the log keeps steps 1 to 5.
        const int nref = int(unit.scalar(QStringLiteral("select max(nref) from %1").arg(gni)).toInt()) + 1;
        unit.exec(QStringLiteral("insert into %1(idn, nref, famfl) values(?, ?, ?)").arg(gni),
                  {idn, nref, p.fam.trimmed() + u',' + p.ima.trimmed() + u',' + p.otch.trimmed()});
    }
    run(unit, log, 5, kPersExtInsert, {idn, year, p.isInvalid, p.uprNalog, p.ijdiv});
    return idn;
}

namespace {

using TableRead = std::function<fb::Table(const QString& sql, const fb::Params& params)>;

// The card's values as `read` sees them: the scratch statement of browsing when the card opens,
// the writing unit when its save checks them again.
std::optional<NewEmployee> readEmployee(const TableRead& read, int idn, int year) {
    // Columns are read back by position below, so this select list and the indices 0..10 must stay
    // in the same order.
    const fb::Table t = read(
        QStringLiteral(
            "select fam, ima, otch, pol, date_roj, type_nalog, inn, str_nomer, dog_nom, dog_date, dog_vip "
            "from personal where idn=?"),
        {idn});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows.front();
    NewEmployee p;
    p.fam = textOf(r, 0);
    p.ima = textOf(r, 1);
    p.otch = textOf(r, 2);
    p.pol = textOf(r, 3);
    p.dateRoj = r[4].toDate();
    p.typeNalog = textOf(r, 5);
    p.inn = textOf(r, 6);
    p.strNomer = textOf(r, 7);
    p.dogNom = textOf(r, 8);
    // Reads back the dd.MM.yyyy text written by storedContractDate. An empty text gives an invalid
    // date, which is the same as "no date".
    p.dogDate = QDate::fromString(textOf(r, 9), QStringLiteral("dd.MM.yyyy"));
    p.dogVip = textOf(r, 10);
    const fb::Table ext =
        read(QStringLiteral("select is_invalid, upr_nalog, ijdiv from pers_ext where idn=? and god=?"), {idn, year});
    if (!ext.rows.empty()) {
        const auto flags = [&](int column) {
            const QString v = textOf(ext.rows.front(), column);
            // An empty column gives twelve zeros. With no row at all, the NewEmployee defaults are
            // twelve zeros too.
            return v.isEmpty() ? kNoMonth : v;
        };
        p.isInvalid = flags(0);
        p.uprNalog = flags(1);
        p.ijdiv = flags(2);
    }
    return p;
}

} // namespace

std::optional<NewEmployee> loadEmployee(TDM& dm, int idn, int year) {
    std::optional<NewEmployee> p =
        readEmployee([&](const QString& sql, const fb::Params& params) { return dm.Temp.fetchAll(sql, params); }, idn, year);
    dm.Temp.close();
    return p;
}

std::optional<NewEmployee> loadEmployee(UnitOfWork& unit, int idn, int year) {
    // Reads through the unit, so it sees that unit's transaction.
    return readEmployee([&](const QString& sql, const fb::Params& params) { return unit.select(sql, params); }, idn,
                        year);
}

void correctEmployee(UnitOfWork& unit, int idn, const NewEmployee& p, int year) {
    // Unlike the insert, the correction leaves the simplified-regime and Y columns of PERSONAL
    // untouched.
    QString sql =
        QStringLiteral("update personal set fam=?, ima=?, otch=?, inn=?, str_nomer=?, pol=?, date_roj=?, "
                       "type_nalog=?, ");
    fb::Params values{p.fam.trimmed(),
                      p.ima.trimmed(),
                      p.otch.trimmed(),
                      storedInn(p.inn),
                      storedInsuranceNumber(p.strNomer),
                      p.pol,
                      p.dateRoj,
                      p.typeNalog};
    // The years that kept the disability months in PERSONAL get them corrected there too.
    if (year >= 2002 && year <= 2004) {
        sql += year == 2002 ? QStringLiteral("is_invalid=?, ") : QStringLiteral("is_invalid%1=?, ").arg(year);
        values.push_back(p.isInvalid);
    }
    sql += QStringLiteral("dog_nom=?, dog_date=?, dog_vip=? where idn=?");
    values.push_back(p.dogNom.trimmed());
    values.push_back(storedContractDate(p.dogDate));
    values.push_back(p.dogVip);
    // The idn goes last, for the where clause.
    values.push_back(idn);
    unit.exec(sql, values);
    // The lists of years before 2006 came from per-employer tables, so a person of such a year
    // may have no PERS_EXT row: the flags then get one instead of being dropped.
    if (hasYearRow(unit, idn, year))
        unit.exec(
            QStringLiteral("update pers_ext set is_invalid=?, upr_nalog=?, ijdiv=? where idn=? and god=?"),
            {p.isInvalid, p.uprNalog, p.ijdiv, idn, year});
    else
        unit.exec(kPersExtInsert, {idn, year, p.isInvalid, p.uprNalog, p.ijdiv});
}

std::optional<FoundPerson> findByNameAndBirth(TDM& dm, const QString& fam, const QString& ima,
                                              const QString& otch, const QDate& dateRoj) {
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select idn, y2003, y2004, y2002, y2005 from personal "
                                        "where fam=? and ima=? and otch=? and date_roj=?"),
                         {fam.trimmed(), ima.trimmed(), otch.trimmed(), dateRoj});
    return foundPerson(t);
}

std::optional<FoundPerson> findByInsuranceNumber(TDM& dm, const QString& strNomer) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select idn, fam, ima, otch, str_nomer, y2002, y2003, y2004 from personal where str_nomer=?"),
        {strNomer.trimmed()});
    return foundPerson(t);
}

void carryIntoYear(UnitOfWork& unit, int idn, int year, int employer, const YearFlags& flags,
                   const StatementLog& log) {
    checkYearAndEmployer(year, employer);
    const QString god = QString::number(year);
    // TABEL_RAB takes the year as text here, as in addEmployee; PERS_EXT takes it as a number.
    const bool hasMonths =
        !unit.select(QStringLiteral("select idn from tabel_rab where idn=? and god=?"), {idn, god})
             .rows.empty();
    // Only this employer's rab column is set, so the months of other employers in the same row
    // stay as they are.
    if (hasMonths)
        run(unit, log, 1, QStringLiteral("update tabel_rab set rab%1=? where idn=? and god=?").arg(employer),
            {kEveryMonth, idn, god});
    else
        run(unit, log, 1,
            QStringLiteral("insert into tabel_rab(idn, god, rab%1) values(?, ?, ?)").arg(employer),
            {idn, god, kEveryMonth});
    // An existing PERS_EXT row keeps its values, and `flags` is ignored.
    if (!hasYearRow(unit, idn, year))
        run(unit, log, 2,
            QStringLiteral(
                "insert into pers_ext(idn, god, is_invalid, upr_nalog, ijdiv, gni) values(?, ?, ?, ?, ?, ?)"),
            {idn, year, flags.isInvalid, flags.uprNalog, flags.ijdiv, flags.gni});
}
