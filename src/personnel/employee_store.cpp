#include "personnel/employee_store.h"

#include "data/TDM.h"
#include "data/schema.h"

#include <stdexcept>

namespace {

const QString kEveryMonth = QStringLiteral("111111111111");
const QString kNoMonth = QStringLiteral("000000000000");

// An INN or insurance number too short to be one is stored as "N" (not known yet).
QString storedInn(const QString& inn) {
    const QString t = inn.trimmed();
    return t.size() > 1 ? t : QStringLiteral("N");
}

QString storedInsuranceNumber(const QString& number) {
    const QString t = number.trimmed();
    return t.size() > 9 ? t : QStringLiteral("N");
}

// Two flags: a statement still has to be printed for a missing INN (first) or insurance number
// (second).
QString printZaiav(const NewEmployee& p) {
    return QString(p.inn.trimmed().isEmpty() ? u'1' : u'0') +
           QChar(p.strNomer.trimmed().isEmpty() ? u'1' : u'0');
}

void insertPersonal(UnitOfWork& unit, int idn, const NewEmployee& p, int year) {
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
        columns += QStringLiteral(", is_invalid%1, upr_nalog%1").arg(year);
        values.push_back(p.isInvalid);
        // Only 2003 took the simplified-regime months from the card into PERSONAL; from 2004 on
        // they live in PERS_EXT and the column gets no month.
        values.push_back(year == 2003 ? p.uprNalog : kNoMonth);
    }
    columns += QStringLiteral(", dog_nom, dog_date, dog_vip, print_zaiav");
    values.push_back(p.dogNom.trimmed());
    values.push_back(p.dogDate.isValid() ? p.dogDate.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    values.push_back(p.dogVip);
    values.push_back(printZaiav(p));
    if (year <= 2009) {
        columns += QStringLiteral(", y%1").arg(year);
        values.push_back(QStringLiteral("Y"));
    }
    const QString marks = QStringLiteral("?, ").repeated(int(values.size()) - 1) + u'?';
    unit.exec(QStringLiteral("insert into personal(%1) values(%2)").arg(columns, marks), values);
}

QString gniTable(int year, int employer) {
    return QStringLiteral("GNI%1_%2").arg(year).arg(employer);
}

} // namespace

void prepareEmployeeTables(TDM& dm, int year, int employer) {
    if (!schema::ensureEmployerColumns(dm, employer))
        throw std::runtime_error("cannot add the columns of employer " + std::to_string(employer));
    if (year < 2006)
        schema::ensurePeriodTable(dm, QStringLiteral("GNI{YEAR}_{EMPLOYER}"), year, 0, employer);
}

int addEmployee(UnitOfWork& unit, const NewEmployee& p, int year, int employer) {
    if (year < 2002)
        throw std::invalid_argument("employees are added for 2002 and later years");
    if (employer < 1)
        throw std::invalid_argument("employer numbers start at 1");

    const int idn = unit.nextKey(QStringLiteral("PERSONAL"));
    insertPersonal(unit, idn, p, year);
    unit.exec(QStringLiteral("insert into adresses(idn) values(?)"), {idn});
    unit.exec(QStringLiteral("insert into pasp(idn) values(?)"), {idn});
    unit.exec(QStringLiteral("insert into tabel_rab(idn, god, rab%1) values(?, ?, ?)").arg(employer),
              {idn, QString::number(year), kEveryMonth});
    if (year < 2006) {
        // The tax office's list of the year numbers its records in order of adding.
        const QString gni = gniTable(year, employer);
        const int nref = int(unit.scalar(QStringLiteral("select max(nref) from %1").arg(gni)).toInt()) + 1;
        unit.exec(QStringLiteral("insert into %1(idn, nref, famfl) values(?, ?, ?)").arg(gni),
                  {idn, nref, p.fam.trimmed() + u',' + p.ima.trimmed() + u',' + p.otch.trimmed()});
    }
    unit.exec(
        QStringLiteral("insert into pers_ext(idn, god, is_invalid, upr_nalog, ijdiv) values(?, ?, ?, ?, ?)"),
        {idn, year, p.isInvalid, p.uprNalog, p.ijdiv});
    return idn;
}
