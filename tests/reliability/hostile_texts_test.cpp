// Texts a user types or a file brings, however hostile, through every store that keeps such a
// text: each is stored verbatim, or refused with a message and nothing of the write kept. Never a
// row that holds something else (a text cut short, characters replaced) or a half-written unit.
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/bank/bank_store.h"
#include "personnel/employee_store.h"
#include "personnel/passport/passport_store.h"
#include "piecework/article_store.h"
#include "piecework/brigade_store.h"
#include "support/qt_printers.h"
#include "support/test_env.h"
#include "warehouse/stock_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The employer and year that SetUp puts into the session and prepares the tables for; every store
// writes under this pair.
constexpr int kEmployer = 1;
constexpr int kYear = 2012;

// One input of the table: a name for the trace and for the printed list of refusals, the text
// itself, and the word a refusal's last message must contain.
struct HostileText {
    const char* name;
    QString text;
    // What a refusal of this text must tell the user beyond "nothing was saved", when the
    // database is what cannot keep it.
    const char* reason = nullptr;
};

// A fresh list for each store, so every store meets the same seven texts in the same order; only
// the 300-character text and the text outside Windows-1251 carry a reason.
std::vector<HostileText> hostileTexts() {
    return {
        {"quotes", QStringLiteral("О'Нил \"Кавычки\" `обратные`")},
        {"statement break", QStringLiteral("Иванов'; delete from personal; --")},
        {"comment", QStringLiteral("Петров -- /* комментарий */")},
        {"keywords", QStringLiteral("select * from rdb$database where 1=1 or idn is not null")},
        {"300 characters", QString(300, QChar(u'Ж')), "длиннее"},
        {"outside Windows-1251", QStringLiteral("Łódź 漢字 😀"), "кодировке"},
        {"NUL inside", QStringLiteral("до") + QChar(u'\0') + QStringLiteral("после")},
    };
}

// What became of one text: read back as stored, or refused.
struct Stored {
    bool refused = false;
    QString readBack;
};

// Gives every store one employee (idn) who already has a bank account, plus the catalogue rows a
// piece-work article points at. passportNumber and paymentDay advance with each write, so no two
// writes collide on a key.
class HostileTexts : public ::testing::Test {
public: // the table of stores drives the fixture from lambdas
    void SetUp() override {
        // Reset first, because the stores read the current year and employer from the session.
        session() = Session();
        session().CurrYear = QString::number(kYear);
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QString::number(kEmployer);
        prepareEmployeeTables(dm(), kYear, kEmployer);
        // ASSERT_TRUE here ends SetUp early if the employee cannot be added, so no store runs
        // without the idn the passport and bank stores write under.
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, person(QStringLiteral("Орлова")), kYear, kEmployer); }));
        // The piece-work catalogue an article needs: its group, operation and bonus group.
        exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(550, ?, 1)"), {QStringLiteral("Группа")});
        exec(QStringLiteral("insert into spr_artikul_operacia(idn, naim, rab) values(1, ?, 1)"), {QStringLiteral("пошив")});
        exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end) values(3, ?, 20, ?, ?)"),
             {QStringLiteral("Пошив"), QDate(2010, 1, 1), QDate(2030, 12, 31)});
        ASSERT_TRUE(bank::setAccount(dm(), idn, QStringLiteral("40817810300000000001")));
        // Cleared last, so dialogs raised during setup are never taken for a refusal's message.
        db.dialogs().messages.clear();
    }
    // Keeps a later test from inheriting this test's year and employer.
    void TearDown() override { session() = Session(); }

    TDM& dm() { return db.dm(); }
    // Runs one statement as its own unit and fails the test when that unit does not commit.
    void exec(const QString& sql, const fb::Params& params = {}) {
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); }));
    }
    qint64 count(const QString& sql, const fb::Params& params = {}) {
        // Reads through the shared Temp query and closes it afterwards, so the next count or
        // read-back starts on a closed query.
        const qint64 n = dm().Temp.scalar(sql, params).toInt();
        dm().Temp.close();
        return n;
    }
    // Every field but the surname is fixed, so two employee writes differ only in the hostile
    // text.
    static NewEmployee person(const QString& fam) {
        NewEmployee p;
        p.fam = fam;
        p.ima = QStringLiteral("Вера");
        p.otch = QStringLiteral("Павловна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1970, 4, 2);
        p.typeNalog = QStringLiteral("1");
        return p;
    }

    // A store: writes the text, says what it read back (nothing when refused), and counts the
    // rows the write may add or change, so that a refusal is seen to keep nothing.
    struct Store {
        const char* name;
        // Returns nullopt exactly when the store refused; anything else is the text as read back
        // from the database.
        std::function<std::optional<QString>(HostileTexts&, const QString&)> write;
        // Taken before and after a refused write, and compared element by element.
        std::function<std::vector<qint64>(HostileTexts&)> rows;
    };
    // Each write maps its store's own refusal signal (a unit that did not commit, an empty
    // optional, saved == false) to nullopt, so the test handles all six stores the same way.
    static std::vector<Store> stores() {
        return {
            {"employee card: surname",
             [](HostileTexts& t, const QString& text) -> std::optional<QString> {
                 int added = 0;
                 if (!t.dm().runUnit([&](UnitOfWork& u) { added = addEmployee(u, person(text), kYear, kEmployer); }))
                     return std::nullopt;
                 // A card that cannot be loaded reads back as an empty surname; no hostile text is
                 // empty, so this fails the verbatim check rather than passing silently.
                 return loadEmployee(t.dm(), added, kYear).value_or(NewEmployee{}).fam;
             },
             [](HostileTexts& t) {
                 return std::vector<qint64>{t.count(QStringLiteral("select count(*) from personal")),
                                            t.count(QStringLiteral("select count(*) from pasp")),
                                            t.count(QStringLiteral("select count(*) from adresses")),
                                            t.count(QStringLiteral("select count(*) from pers_ext")),
                                            t.count(QStringLiteral("select count(*) from tabel_rab"))};
             }},
            {"passport: issued by",
             [](HostileTexts& t, const QString& text) -> std::optional<QString> {
                 passport::PassportData p = passport::readPassport(t.dm(), t.idn);
                 // Zero-padded to six digits, for example 100001 gives "100001". Each write uses a
                 // new number, so the row check sees whether a refused write's number was kept
                 // without its issuer.
                 p.number = QStringLiteral("%1").arg(t.passportNumber++, 6, 10, QChar(u'0'));
                 p.issuer = text;
                 if (!t.dm().runUnit([&](UnitOfWork& u) { passport::savePassport(u, t.idn, p); }))
                     return std::nullopt;
                 return passport::readPassport(t.dm(), t.idn).issuer;
             },
             [](HostileTexts& t) {
                 // The number written with the text must not be kept without it.
                 return std::vector<qint64>{passport::readPassport(t.dm(), t.idn).number.toLongLong()};
             }},
            {"brigade name",
             [](HostileTexts& t, const QString& text) -> std::optional<QString> {
                 // An empty result is the brigade store's refusal.
                 const std::optional<int> brigade = piecework::addBrigade(t.dm(), kEmployer, text);
                 if (!brigade)
                     return std::nullopt;
                 return piecework::brigadeName(t.dm(), kEmployer, *brigade);
             },
             [](HostileTexts& t) { return std::vector<qint64>{t.count(QStringLiteral("select count(*) from spr_brig"))}; }},
            {"piece-work article name",
             [](HostileTexts& t, const QString& text) -> std::optional<QString> {
                 piecework::Article a;
                 a.naim = text;
                 a.rasc = Money::fromDouble(2);
                 a.norma = Money::fromDouble(60);
                 a.start = QDate(2012, 1, 1);
                 a.end = QDate(2030, 12, 31);
                 // Parent 550, type 3 and operation 1 are the catalogue rows SetUp inserted;
                 // without them the article has nothing to refer to.
                 a.parent = 550;
                 a.tp = 3;
                 a.operacia = 1;
                 // Saved as a new article, with 0 as the idn; the idn the save returns is the one
                 // read back.
                 const piecework::ArticleSave s = piecework::saveArticle(t.dm(), piecework::EditMode::New, a, 0);
                 if (!s.saved)
                     return std::nullopt;
                 return piecework::readArticle(t.dm(), s.idn).value_or(piecework::Article{}).naim;
             },
             [](HostileTexts& t) {
                 return std::vector<qint64>{t.count(QStringLiteral("select count(*) from spr_artikul")),
                                            t.count(QStringLiteral("select count(*) from spr_artikul_naim"))};
             }},
            {"warehouse article name",
             [](HostileTexts& t, const QString& text) -> std::optional<QString> {
                 const std::optional<int> article = warehouse::addArticle(t.dm(), text, kEmployer);
                 if (!article)
                     return std::nullopt;
                 return warehouse::readArticle(t.dm(), *article).value_or(warehouse::StockArticle{}).naim;
             },
             [](HostileTexts& t) {
                 return std::vector<qint64>{t.count(QStringLiteral("select count(*) from spr_art_sklad"))};
             }},
            {"bank document description",
             [](HostileTexts& t, const QString& text) -> std::optional<QString> {
                 // Each text gets its own March day, starting from the 1st, so the read by
                 // employee and day finds only this write.
                 const QDate day(2012, 3, t.paymentDay++);
                 if (!bank::savePayment(t.dm(), kEmployer, t.idn, day, text, Money::fromDouble(1000)))
                     return std::nullopt;
                 const fb::Table read = t.dm().Temp.fetchAll(
                     QStringLiteral("select opisanie from sberbank where idn=? and data=?"), {t.idn, day});
                 t.dm().Temp.close();
                 // Anything but exactly one row comes back as "<n rows>", which never equals a
                 // hostile text, so a missing or doubled payment fails the verbatim check.
                 return read.rows.size() == 1 ? read.rows[0][0].toString() : QStringLiteral("<%1 rows>").arg(read.rows.size());
             },
             [](HostileTexts& t) { return std::vector<qint64>{t.count(QStringLiteral("select count(*) from sberbank"))}; }},
        };
    }

    TestDb db;
    int idn = 0;
    // Starts at six digits, so the padding in the passport write never has to add zeros.
    int passportNumber = 100001;
    int paymentDay = 1;
};

} // namespace

// For each store in turn, every hostile text is written once; the result must be either a verbatim
// read-back or a whole refusal.
TEST_F(HostileTexts, EveryStoreKeepsTheTextVerbatimOrRefusesItWhole) {
    for (const Store& s : stores()) {
        QStringList refused;
        for (const HostileText& h : hostileTexts()) {
            SCOPED_TRACE(std::string(s.name) + ", " + h.name);
            // Cleared per text, so a message must come from this write to count as this refusal's
            // message.
            db.dialogs().messages.clear();
            // Counted before the write, but compared only when the write is refused.
            const std::vector<qint64> before = s.rows(*this);
            const std::optional<QString> stored = s.write(*this, h.text);
            if (stored) {
                // A text stored cut short or with characters replaced (for example the 300
                // characters kept as their first part) fails here.
                EXPECT_EQ(*stored, h.text) << "stored, but not as given";
            } else {
                refused.append(QString::fromLatin1(h.name));
                // The row counts must match those taken before the write; any change means part of
                // a refused write was kept.
                EXPECT_EQ(s.rows(*this), before) << "refused, but something of it was kept";
                EXPECT_FALSE(db.dialogs().messages.isEmpty()) << "refused without a word";
                // The reason is checked only against the last message, and only when a message
                // exists; the missing-message case is already reported above.
                if (h.reason && !db.dialogs().messages.isEmpty()) {
                    EXPECT_TRUE(db.dialogs().messages.last().contains(QString::fromUtf8(h.reason)))
                        << "refused without its reason: " << db.dialogs().messages.last().toStdString();
                }
            }
        }
        // Which texts a store cannot keep is worth knowing, not asserting.
        std::printf("%s: refused %s\n", s.name, refused.isEmpty() ? "none" : qPrintable(refused.join(QStringLiteral(", "))));
    }
}
