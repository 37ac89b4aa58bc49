// The ledger's helpers around the voucher generator: with none registered they do nothing and let
// every save pass; with one registered they call it only for generated vouchers and changed keys.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "ledger/generator/VoucherGeneratorLink.h"
#include "platform/db/Database.h"

namespace {

// The tests see what the helpers do through the strings this fake appends to a list: checking,
// writing, moving and clearing links add one entry with their arguments in order, while the other
// overrides add nothing. The list belongs to the fixture, so the entries outlast the generator
// object that made them.
struct FakeGenerator : VoucherGeneratorLink {
    // Not owned, and used without a null check: it has to be set before a recording method is
    // called.
    QStringList* calls = nullptr;
    bool allow = true;
    bool BeginLinkChanges(bool) override { return true; }
    void EndLinkChanges(bool) override {}
    bool CheckVoucherLinks(int kind, const QString& text, QString& letter) override {
        *calls << QStringLiteral("check %1 %2").arg(kind).arg(text);
        // The letter is set even when the answer is a refusal, so that a test can tell whether the
        // helper passes on a refused letter.
        letter = QStringLiteral("1");
        return allow;
    }
    void WriteVoucherLinks(int kind, const QString& text, const QString& month,
                           const QString& number) override {
        *calls << QStringLiteral("write %1 %2 %3 %4").arg(kind).arg(text, month, number);
    }
    void UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                            const QString& oldNumber, const QString& newMonth,
                            const QString& newNumber) override {
        *calls << QStringLiteral("move %1 %2 %3 %4 %5")
                      .arg(letter, oldMonth, oldNumber, newMonth, newNumber);
    }
    void ClearVoucherLinks(const QString& letter, const QString& month,
                           const QString& number) override {
        *calls << QStringLiteral("clear %1 %2 %3").arg(letter, month, number);
    }
    bool BuildVoucherLines(int&, QString&, CVoucherLineArray&) override { return false; }
};

class VoucherGeneratorLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = platform::db::Database::Create(dir.filePath(QStringLiteral("year.db")));
        ASSERT_TRUE(db);
    }
    // The registered factory holds a pointer to this fixture, so an empty one replaces it before
    // the fixture goes. The next test then also starts with no generator registered.
    void TearDown() override { RegisterVoucherGeneratorLink({}); }
    void Register(bool allow) {
        // Each call of the factory makes a new generator. The answer is captured by value because
        // the parameter is gone by the time the factory runs.
        RegisterVoucherGeneratorLink([this, allow](platform::db::Database&) {
            auto generator = std::make_unique<FakeGenerator>();
            generator->calls = &calls;
            generator->allow = allow;
            return generator;
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
    QStringList calls;
};

TEST_F(VoucherGeneratorLinkTest, WithoutGeneratorNothingIsCheckedOrCleared) {
    EXPECT_EQ(LoadVoucherGeneratorLink(*db), nullptr);
    QString letter = QStringLiteral("0");
    EXPECT_TRUE(CheckGeneratedVoucherLinks({0, QStringLiteral("000123")}, letter, *db));
    EXPECT_EQ(letter, "0");
    WriteGeneratedVoucherLinks({0, QStringLiteral("000123")}, "03", "0001", *db);
    MoveGeneratedVoucherLinks("1", "03", "0001", "03", "0002", *db);
    ClearGeneratedVoucherLinks("1", "03", "0001", *db);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(VoucherGeneratorLinkTest, CallsTheGeneratorOnlyForGeneratedVouchers) {
    Register(true);
    QString letter = QStringLiteral("0");
    // An empty key passes without reaching the generator: the expected list below has no entry for
    // it.
    EXPECT_TRUE(CheckGeneratedVoucherLinks({}, letter, *db));  // an ordinary voucher
    EXPECT_TRUE(CheckGeneratedVoucherLinks({5, QStringLiteral("000123")}, letter, *db));
    EXPECT_EQ(letter, "1");
    WriteGeneratedVoucherLinks({}, "03", "0001", *db);
    WriteGeneratedVoucherLinks({5, QStringLiteral("000123")}, "03", "0001", *db);
    MoveGeneratedVoucherLinks("1", "03", "0001", "03", "0001", *db);  // key unchanged
    // The month changes here, from 03 to 04, but the letter 0 alone keeps the generator from being
    // called.
    MoveGeneratedVoucherLinks("0", "03", "0001", "04", "0001", *db);  // ordinary voucher
    MoveGeneratedVoucherLinks("1", "03", "0001", "04", "0002", *db);
    ClearGeneratedVoucherLinks("0", "04", "0002", *db);
    ClearGeneratedVoucherLinks("", "04", "0002", *db);
    ClearGeneratedVoucherLinks("1", "04", "0002", *db);
    // Ten helper calls leave four entries. Comparing the whole list also catches a surplus call or
    // a changed order.
    EXPECT_EQ(calls, QStringList({"check 5 000123", "write 5 000123 03 0001",
                                  "move 1 03 0001 04 0002", "clear 1 04 0002"}));
}

TEST_F(VoucherGeneratorLinkTest, ARefusedCheckLeavesTheOrdinaryMark) {
    Register(false);
    QString letter = QStringLiteral("0");
    // The fake has set its letter to 1 before refusing, yet the caller's letter must still be 0
    // afterwards.
    EXPECT_FALSE(CheckGeneratedVoucherLinks({2, QStringLiteral("03")}, letter, *db));
    EXPECT_EQ(letter, "0");
}

}  // namespace
