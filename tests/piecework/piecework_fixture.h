#pragma once

// A created database with one bonus group and article group, and helpers to add articles and
// output the way the windows do.
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/card/piecework_card_rules.h"
#include "payroll/card/salary_card.h"
#include "piecework/article_store.h"
#include "piecework/output_store.h"
#include "piecework/recalc_store.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

inline Money rub(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// The salary card's own rules, as the program hands them to the bonus recalculation.
inline piecework::CardRules cardRules() { return salaryCardRules(); }

class PieceworkDb : public ::testing::Test {
protected:
    static constexpr int kGroup = 550;
    static constexpr int kBonus = 3;

    void SetUp() override {
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(?, ?, 1)"),
             {kGroup, QStringLiteral("Швейное производство")});
        exec(QStringLiteral("insert into spr_artikul_operacia(idn, naim, rab) values(1, ?, 1)"),
             {QStringLiteral("пошив")});
        exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end)"
                            " values(?, ?, 20, ?, ?)"),
             {kBonus, QStringLiteral("Пошив"), QDate(2010, 1, 1), QDate(2030, 12, 31)});
        exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end)"
                            " values(9, ?, 10, ?, ?)"),
             {QStringLiteral("б/л премия"), QDate(2010, 1, 1), QDate(2030, 12, 31)});
    }
    void TearDown() override { session() = Session(); }

    void exec(const QString& sql, const fb::Params& params = {}) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); }));
    }
    fb::Value scalar(const QString& sql, const fb::Params& params = {}) { return db.dm().Temp.scalar(sql, params); }

    // A new article of the group valid from `start`, through the article store.
    int article(const QString& name, const char* rate, const char* norm = "60", QDate start = QDate(2012, 1, 1)) {
        piecework::Article a;
        a.naim = name;
        a.rasc = rub(rate);
        a.norma = rub(norm);
        a.start = start;
        a.end = QDate(2030, 12, 31);
        a.parent = kGroup;
        a.tp = kBonus;
        a.operacia = 1;
        const piecework::ArticleSave s = piecework::saveArticle(db.dm(), piecework::EditMode::New, a, 0);
        EXPECT_TRUE(s.saved) << s.refusal.toStdString();
        return s.idn;
    }

    // Saves the output as the production card does: days priced at the article's rate.
    piecework::OutputCard save(const piecework::OutputKey& key, std::initializer_list<const char*> days) {
        piecework::DayPieces d{};
        size_t i = 0;
        for (const char* v : days)
            d[i++] = *piecework::parsePieces(QString::fromUtf8(v));
        const piecework::OutputCard c = piecework::pricedCard(d, piecework::readArticle(db.dm(), key.article)->rasc);
        EXPECT_EQ(piecework::saveOutput(db.dm(), key, c, QStringLiteral("ws1"), QDateTime::currentDateTime()),
                  MonthWrite::Written);
        return c;
    }

    TestDb db;
};
