/*
 * Describes the thirteen columns of the employer grid over RABOTODAT and turns a row of typed
 * texts into either a message for the user or the values to store. employerRowProblem walks the
 * columns in the order of employerColumns(), so callers must pass the texts in that order.
 * employerRowValues converts the same texts once the check has passed. The static column list also
 * feeds the field lists of the SQL, so a change there changes the check, the conversion and the
 * stored fields together.
 */
#include "app/signin/employer_grid.h"

namespace {

// The column title without the sample of the expected contents.
QString fieldLabel(const EmployerColumn& column) {
    // section(" (", 0, 0) keeps what comes before the first " (". For the address column, "юр.
    // адрес (156000, …)" gives "юр. адрес"; a title without " (" is returned whole.
    return column.title.section(QStringLiteral(" ("), 0, 0);
}

} // namespace

const QList<EmployerColumn>& employerColumns() {
    // Built once on the first call and then shared. Each entry gives field, title, required,
    // integer and maxLength. Integer columns carry maxLength 0 because only text columns get the
    // length check.
    static const QList<EmployerColumn> columns{
        {QStringLiteral("IDN"), QStringLiteral("уник.№"), true, true, 0},
        {QStringLiteral("NAIM_FULL"), QStringLiteral("полное наименование работодателя"), false, false, 200},
        {QStringLiteral("NAIM_SHORT"), QStringLiteral("краткое наименование работодателя"), true, false, 50},
        {QStringLiteral("INN"), QStringLiteral("ИНН"), true, false, 12},
        {QStringLiteral("PFR"), QStringLiteral("рег. № в ПФР"), true, false, 14},
        {QStringLiteral("ADRESS"),
         QStringLiteral("юр. адрес (156000, Костромская обл., г. Кострома, ул. Ленина, д. 1)"), true, false,
         200},
        {QStringLiteral("IDN_ESN"), QStringLiteral("тип ЕСН"), true, true, 0},
        {QStringLiteral("DOLG_RUK"), QStringLiteral("должность руководителя"), true, false, 50},
        {QStringLiteral("FIO_RUK"), QStringLiteral("ФИО руководителя"), true, false, 60},
        {QStringLiteral("IDN_RUK"), QStringLiteral("его идн."), false, true, 0},
        {QStringLiteral("DOLG_BUH"), QStringLiteral("должность гл. бухгал."), true, false, 50},
        {QStringLiteral("FIO_BUH"), QStringLiteral("ФИО гл. бухгал."), true, false, 60},
        {QStringLiteral("IDN_BUH"), QStringLiteral("его идн."), false, true, 0},
    };
    return columns;
}

std::optional<QString> employerRowProblem(const QStringList& texts, bool isNew, int largestIdn) {
    const QList<EmployerColumn>& columns = employerColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const EmployerColumn& c = columns[i];
        // A row shorter than the column list counts its missing cells as empty. A required column
        // past the end then gives the "not filled" message rather than an index error.
        const QString text = i < texts.size() ? texts[i].trimmed() : QString();
        const QString label = u'"' + fieldLabel(c) + u'"';
        // A cell that is empty after trimming stops the check if the column is required. Otherwise
        // the cell is skipped, so NAIM_FULL, IDN_RUK and IDN_BUH may stay blank.
        if (text.isEmpty()) {
            if (c.required)
                return QStringLiteral("Не заполнено обязательное поле ") + label + u'.';
            continue;
        }
        // Texts such as "12a" or "1.5" fail toInt. Only the first problem in column order is
        // reported.
        if (c.integer) {
            bool ok = false;
            text.toInt(&ok);
            if (!ok)
                return QStringLiteral("В поле ") + label + QStringLiteral(" должно быть целое число.");
        } else if (text.size() > c.maxLength) {
            return QStringLiteral("Слишком длинное значение в поле ") + label +
                   QStringLiteral(": не более ") + QString::number(c.maxLength) + QStringLiteral(" знаков.");
        }
    }
    // Reached only when every column passed, so IDN is known to be an integer here. Example: with
    // largestIdn 4, a new row must carry 5, and 6 is refused. Rows being edited keep their IDN
    // without this check.
    const int next = largestIdn + 1;
    if (isNew && texts.value(0).trimmed().toInt() != next)
        return QStringLiteral("Номер нового работодателя (\"уник.№\") должен быть ") + QString::number(next) +
               QStringLiteral(":\r\nномера работодателей идут 1, 2, 3 … без пропусков.");
    return std::nullopt;
}

fb::Params employerRowValues(const QStringList& texts) {
    const QList<EmployerColumn>& columns = employerColumns();
    fb::Params values;
    for (int i = 0; i < columns.size(); ++i) {
        // value(i) gives an empty string past the end, which becomes NULL like any blank cell. The
        // result therefore always has one value per column, even for a short row.
        const QString text = texts.value(i).trimmed();
        if (text.isEmpty())
            values.emplace_back();
        else if (columns[i].integer)
            values.emplace_back(text.toInt());
        else
            values.emplace_back(text);
    }
    return values;
}
