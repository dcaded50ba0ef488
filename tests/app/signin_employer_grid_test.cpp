// The checks a row of the employer grid passes before it is saved, and the values it is saved as.
#include "app/signin/employer_grid.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// A complete row of employer 2.
QStringList completeRow() {
    // Returns the thirteen texts in the order of employerColumns(), and each passes every check.
    // Indexes 9 and 12 are left empty because those columns are optional and come back as null.
    // Index 0 holds 2, the number a new employer must get when the largest number in use is 1.
    return {QStringLiteral("2"),
            QStringLiteral("Общество с ограниченной ответственностью \"Мирвета\""),
            QStringLiteral("ООО \"Мирвета\""),
            QStringLiteral("4401012345"),
            QStringLiteral("044-013-004276"),
            QStringLiteral("156000, Костромская обл., г. Кострома, ул. Ленина, д. 1"),
            QStringLiteral("1"),
            QStringLiteral("Директор"),
            QStringLiteral("Смирнов Петр Ильич"),
            QString(),
            QStringLiteral("Главный бухгалтер"),
            QStringLiteral("Орлова Анна Сергеевна"),
            QString()};
}

// Wraps a column title in double quotes, the form in which the problem messages name a field.
QString field(const QString& label) {
    return u'"' + label + u'"';
}

} // namespace

// The field order fixes the column index used everywhere else: RowProblems and the value test
// address fields by position, so index 3 is INN, 6 is IDN_ESN and 9 is IDN_RUK.
TEST(EmployerGrid, ColumnsAndTitles) {
    QStringList fields, titles;
    for (const EmployerColumn& c : employerColumns()) {
        fields << c.field;
        titles << c.title;
    }
    EXPECT_EQ(fields.join(u','),
              QStringLiteral("IDN,NAIM_FULL,NAIM_SHORT,INN,PFR,ADRESS,IDN_ESN,DOLG_RUK,FIO_RUK,"
                             "IDN_RUK,DOLG_BUH,FIO_BUH,IDN_BUH"));
    EXPECT_EQ(titles[0], QStringLiteral("уник.№"));
    // Title 5 is checked only by its prefix, since bracketed text follows it.
    EXPECT_TRUE(titles[5].startsWith(QStringLiteral("юр. адрес (")));
    EXPECT_EQ(titles[12], QStringLiteral("его идн."));
}

// Each case changes at most one field of a complete row. It then expects either no problem or
// exactly the one message given.
TEST(EmployerGrid, RowProblems) {
    const QString missing = QStringLiteral("Не заполнено обязательное поле ");
    const struct Case {
        int column;   // the field changed, -1 none
        QString text; // its new text
        // Only a new row has its number compared with largestIdn. An existing row numbered 2
        // passes even with largestIdn 5.
        bool isNew;
        // A new row's number must be largestIdn plus one. With largestIdn 1, both 3 (a gap) and 1
        // (a repeat) get the same message naming 2. With largestIdn 3, " 4 " passes because it is
        // trimmed before the comparison.
        int largestIdn;
        QString problem; // empty: the row may be saved
    } cases[] = {
        {-1, {}, true, 1, {}},
        {-1, {}, false, 5, {}},      // an existing row keeps its number
        {1, QString(), true, 1, {}}, // the full name may stay empty
        {9, QStringLiteral("17"), true, 1, {}},
        {0, QString(), false, 1, missing + field(QStringLiteral("уник.№")) + u'.'},
        {2, QStringLiteral("   "), true, 1,
         missing + field(QStringLiteral("краткое наименование работодателя")) + u'.'},
        {3, QString(), true, 1, missing + field(QStringLiteral("ИНН")) + u'.'},
        {4, QString(), true, 1, missing + field(QStringLiteral("рег. № в ПФР")) + u'.'},
        {5, QString(), true, 1, missing + field(QStringLiteral("юр. адрес")) + u'.'},
        {6, QString(), true, 1, missing + field(QStringLiteral("тип ЕСН")) + u'.'},
        {7, QString(), true, 1, missing + field(QStringLiteral("должность руководителя")) + u'.'},
        {8, QString(), true, 1, missing + field(QStringLiteral("ФИО руководителя")) + u'.'},
        {10, QString(), true, 1, missing + field(QStringLiteral("должность гл. бухгал.")) + u'.'},
        {11, QString(), true, 1, missing + field(QStringLiteral("ФИО гл. бухгал.")) + u'.'},
        {6, QStringLiteral("первый"), true, 1,
         QStringLiteral("В поле ") + field(QStringLiteral("тип ЕСН")) +
             QStringLiteral(" должно быть целое число.")},
        {12, QStringLiteral("1.5"), true, 1,
         QStringLiteral("В поле ") + field(QStringLiteral("его идн.")) +
             QStringLiteral(" должно быть целое число.")},
        {3, QStringLiteral("4401012345678"), true, 1,
         QStringLiteral("Слишком длинное значение в поле ") + field(QStringLiteral("ИНН")) +
             QStringLiteral(": не более 12 знаков.")},
        // A new employer takes the next number: no gap, no number twice.
        {0, QStringLiteral("3"), true, 1,
         QStringLiteral(
             "Номер нового работодателя (\"уник.№\") должен быть 2:\r\nномера работодателей идут 1, 2, "
             "3 … без пропусков.")},
        {0, QStringLiteral("1"), true, 1,
         QStringLiteral(
             "Номер нового работодателя (\"уник.№\") должен быть 2:\r\nномера работодателей идут 1, 2, "
             "3 … без пропусков.")},
        {0, QStringLiteral(" 4 "), true, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        SCOPED_TRACE(c.text.toStdString());
        QStringList row = completeRow();
        // A column of -1 leaves completeRow untouched, which tests the row as it stands.
        if (c.column >= 0)
            row[c.column] = c.text;
        // value_or(QString()) maps "no problem" to an empty string, so every case compares against
        // its problem field directly.
        EXPECT_EQ(employerRowProblem(row, c.isNew, c.largestIdn).value_or(QString()), c.problem);
    }
}

// The three edited fields each exercise one rule: trimming, blank-to-null, and text-to-integer.
TEST(EmployerGrid, ValuesAreTrimmedTypedAndNullWhenEmpty) {
    QStringList row = completeRow();
    row[2] = QStringLiteral("  ООО \"Мирвета\"  ");
    row[1] = QStringLiteral("   ");
    row[9] = QStringLiteral(" 42");
    const fb::Params values = employerRowValues(row);
    // The result holds one value per column, in column order, so index i of the values is field i
    // of employerColumns().
    ASSERT_EQ(values.size(), 13u);
    // Numeric columns such as 0 and 6 come back as integers, not as their texts.
    EXPECT_EQ(values[0], fb::Value(2));
    // A full name of only blanks trims to empty and is stored as null rather than as an empty
    // string.
    EXPECT_TRUE(values[1].isNull());
    EXPECT_EQ(values[2], fb::Value(QStringLiteral("ООО \"Мирвета\"")));
    EXPECT_EQ(values[6], fb::Value(1));
    // " 42" is trimmed before conversion, giving the integer 42.
    EXPECT_EQ(values[9], fb::Value(42));
    // Column 12, empty in completeRow, becomes null.
    EXPECT_TRUE(values[12].isNull());
}
