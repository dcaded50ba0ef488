/*
 * Gives each warehouse test a fresh TestDb and a session set to working year 2012 and employer 1,
 * which is reset to a default Session after the test. The helpers add an article, write a receipt
 * or an issue, and count the rows of sklad. A failed call is recorded through gtest and the test
 * goes on, with article giving 0 when no idn came back.
 */
#pragma once

// A created database with warehouse articles of two employers, and the movements the page writes.
#include "core/session.h"
#include "data/TDM.h"
#include "support/test_env.h"
#include "warehouse/stock_store.h"

#include <gtest/gtest.h>

class StockDb : public ::testing::Test {
protected:
    void SetUp() override {
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
    }
    void TearDown() override { session() = Session(); }

    int article(const QString& name, int employer = 1) {
        const std::optional<int> idn = warehouse::addArticle(db.dm(), name, employer);
        EXPECT_TRUE(idn.has_value());
        return idn.value_or(0);
    }
    void receive(int article, QDate day, int pieces) {
        EXPECT_EQ(warehouse::recordReceipt(db.dm(), article, day, pieces).status,
                  warehouse::MoveStatus::Written);
    }
    void issue(int article, QDate day, int pieces) {
        EXPECT_EQ(warehouse::recordIssue(db.dm(), article, day, pieces).status,
                  warehouse::MoveStatus::Written);
    }
    int movements() { return int(db.dm().Temp.scalar(QStringLiteral("select count(*) from sklad")).toInt()); }

    TestDb db;
};
