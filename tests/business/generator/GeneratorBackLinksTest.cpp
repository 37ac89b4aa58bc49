// The links between generated vouchers and their sources, through the ledger's generator
// interface as the voucher store calls it: the check before a save, the links written after it,
// moved on renumbering and cleared on deletion, in documents, settlements and cost sheet slots.

#include <gtest/gtest.h>

#include <QFile>

#include "business/module/BusinessModule.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "platform/db/DbException.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

// These tests call the ledger's check, write, move and clear functions through an installed
// generator and then read the links back from a real business data file. Check and Write take a
// voucher kind and a text of document numbers or a month. Check also hands back a letter, and Move
// and Clear take that letter with the voucher's month and number. Most tests run in that order,
// because each step starts from the links the one before it left. Refusals are read from the
// recorded messages, which pile up until a test clears them.
class GeneratorBackLinks : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        InstallVoucherGenerator();
    }
    void TearDown() override {
        // The registration is not part of the fixture object, so it is withdrawn here, before the
        // base class takes down the files the generator works on.
        RegisterVoucherGeneratorLink(nullptr);
        BusinessFixture::TearDown();
    }
    bool Check(int kind, const QString& text, QString& letter) {
        return CheckGeneratedVoucherLinks({kind, text}, letter, Db());
    }
    void Write(int kind, const QString& text, const QString& month, const QString& number) {
        WriteGeneratedVoucherLinks({kind, text}, month, number, Db());
    }
    // Reads the voucher slots of one month's cost sheet as a single text. RTrim drops only
    // trailing blanks, so blanks in front still show which slot is filled.
    QString Sheet(int month) {
        return DataText(
            QStringLiteral("Select RTrim(CsNa) From SysCsTab Where Cs=6 And CsN=%1").arg(month));
    }
};

TEST_F(GeneratorBackLinks, APurchaseVoucherLinksItsDocumentsAndTheirLines) {
    // Starts as "0", the value a refusal leaves, so that the "1" below can only come from the
    // check itself.
    QString letter = QStringLiteral("0");
    // Two documents in 13 characters: the last one is ignored. 000002 was never linked (NULL).
    EXPECT_TRUE(Check(0, QStringLiteral("0000010000023"), letter));
    EXPECT_EQ(letter, QStringLiteral("1"));
    Write(0, QStringLiteral("0000010000023"), QStringLiteral("03"), QStringLiteral("0007"));
    // The text splits every six characters into 000001 and 000002, with "3" left over. Those two
    // documents take 03/0007, while the third keeps its earlier link 01/0005.
    EXPECT_EQ(Links("GdDir", "Yw='0'"), (QStringList{"03/0007", "03/0007", "01/0005"}));
    // Lines follow their documents. A row whose two link columns are empty reads "/", so one of
    // the five lines has no link after the write.
    EXPECT_EQ(Links("P3", "YW='0'"),
              (QStringList{"/", "03/0007", "03/0007", "03/0007", "01/0005"}));
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Linked now: a second voucher of these documents is refused, naming the first linked one.
    letter = QStringLiteral("1");
    EXPECT_FALSE(Check(0, QStringLiteral("000002"), letter));
    // A refusal overwrites the letter with "0", even though "1" was passed in.
    EXPECT_EQ(letter, QStringLiteral("0"));
    EXPECT_EQ(messages.Texts(), QStringList{"单据：“000002”已生成凭证！,"});
    messages.Clear();
    EXPECT_FALSE(Check(5, QStringLiteral("000009"), letter));  // no such document
    EXPECT_EQ(messages.Texts(), QStringList{"单据：“000009”不存在！"});
    letter.clear();
    EXPECT_TRUE(Check(7, QString(), letter));  // nothing to test
}

// A goods document can carry two links at once: TT/CER for one voucher and STT/SCER for its sales
// income voucher. The check passes although TT/CER already holds 02/0003, because this kind looks
// only at its own pair.
TEST_F(GeneratorBackLinks, SalesIncomeLinksOnlyItsOwnColumns) {
    QString letter;
    EXPECT_TRUE(Check(6, QStringLiteral("000012"), letter));
    EXPECT_EQ(letter, QStringLiteral("6"));
    Write(6, QStringLiteral("000012"), QStringLiteral("03"), QStringLiteral("0011"));
    const QString both = QStringLiteral("TT+'/'+CER+'|'+STT+'/'+SCER");
    EXPECT_EQ(Links("GdDir", "GNo='000012'", both), QStringList{"02/0003|03/0011"});

    // The first argument is the letter, not the kind. Both happen to be 6 here, but kind 1, for
    // example, has the letter 2. Only STT/SCER is emptied, and 02/0003 stays in the document and
    // its line.
    ClearGeneratedVoucherLinks(QStringLiteral("6"), QStringLiteral("03"), QStringLiteral("0011"),
                               Db());
    EXPECT_EQ(Links("GdDir", "GNo='000012'", both), QStringList{"02/0003|/"});
    EXPECT_EQ(Links("P3", "GNO='000012'"), QStringList{"02/0003"});
}

// Cost kinds take a month as their text instead of document numbers. Each slot is seven
// characters, month, underscore and number, and kind k starts at offset (k-1)*7: kind 1 at 0, kind
// 2 at 7, kind 3 at 14.
TEST_F(GeneratorBackLinks, CostVouchersFillTheirSlotsOfTheMonthsSheet) {
    QString letter;
    EXPECT_TRUE(Check(1, QStringLiteral("01"), letter));
    EXPECT_EQ(letter, QStringLiteral("2"));
    Write(1, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("0002"));
    EXPECT_EQ(Sheet(1), QStringLiteral("01_0002"));
    EXPECT_TRUE(Check(3, QStringLiteral("01"), letter));
    Write(3, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("0003"));
    // Slot 2 is still empty, so its seven blanks stand between the two vouchers. Without that
    // padding the third voucher would be read as the second.
    EXPECT_EQ(Sheet(1), QStringLiteral("01_0002       01_0003"));
    // The write was given only the month, yet document 000041 and its line are linked too.
    EXPECT_EQ(Links("GdDir", "GNo='000041'"), QStringList{"01/0003"});
    EXPECT_EQ(Links("P3", "GNO='000041'"), QStringList{"01/0003"});

    const struct {
        int kind;
        const char* month;
        // The first case meets a slot already filled in the test data, the second the slot this
        // test has just written, and the third a month that has no sheet.
        const char* message;
    } refusals[] = {{1, "02", "02月份的此类凭证已生成！"},
                    {3, "01", "01月份的此类凭证已生成！"},
                    {2, "05", "在存货数据文件中找不到05月份的成本计算表！"}};
    for (const auto& r : refusals) {
        messages.Clear();
        EXPECT_FALSE(Check(r.kind, QString::fromUtf8(r.month), letter)) << r.message;
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(r.message)});
    }
}

// Kind 2 has the letter 3, which is what Move and Clear receive here.
TEST_F(GeneratorBackLinks, RenumberingACostVoucherMovesEveryLinkAndItsSlot) {
    Write(2, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("0004"));
    EXPECT_EQ(Sheet(1), QStringLiteral("       01_0004"));
    // The sheet is rewritten in place: a sheet row that could not be deleted does not matter.
    Data().Execute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON SysCsTab BEGIN "
                       "SELECT RAISE(ABORT,'kept'); END"));
    MoveGeneratedVoucherLinks(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("0004"),
                              QStringLiteral("02"), QStringLiteral("0001"), Db());
    EXPECT_EQ(Links("GdDir", "GNo='000031'"), QStringList{"02/0001"});
    EXPECT_EQ(Links("P3", "GNO='000031'"), QStringList{"02/0001"});
    // The voucher moved to month 02, but its slot stays in the sheet of month 1, still behind
    // seven blanks. A slot is therefore found by the voucher it holds, not by the voucher's month;
    // the clearing below depends on this as well.
    EXPECT_EQ(Sheet(1), QStringLiteral("       02_0001"));
    EXPECT_TRUE(messages.Texts().isEmpty());

    ClearGeneratedVoucherLinks(QStringLiteral("3"), QStringLiteral("02"), QStringLiteral("0001"),
                               Db());
    EXPECT_EQ(Links("GdDir", "GNo='000031'"), QStringList{"/"});
    EXPECT_TRUE(Sheet(1).isEmpty());
    // No sheet holds the voucher any more: said, the documents are freed anyway.
    Write(2, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("0004"));
    Data().Execute(QStringLiteral("Update SysCsTab Set CsNa='' Where Cs=6"));
    ClearGeneratedVoucherLinks(QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("0004"),
                               Db());
    EXPECT_EQ(messages.Texts(), QStringList{"在存货数据文件中找不到成本凭证记录！"});
    EXPECT_EQ(Links("GdDir", "GNo='000031'"), QStringList{"/"});
}

// Settlements keep their links in MoneySheetDir and their lines in MoneySheet. Kinds 7 and 8 share
// the letter 7, so after the save the voucher's month and number decide which rows change.
TEST_F(GeneratorBackLinks, SettlementsAndTheirLinesFollowTheVoucher) {
    QString letter;
    EXPECT_TRUE(Check(8, QStringLiteral("000201"), letter));
    EXPECT_EQ(letter, QStringLiteral("7"));
    Write(8, QStringLiteral("000201"), QStringLiteral("03"), QStringLiteral("0012"));
    EXPECT_EQ(Links("MoneySheetDir", "JNo='000201'"), QStringList{"03/0012"});
    EXPECT_EQ(Links("MoneySheet", "JNo='000201'"), (QStringList{"03/0012", "03/0012", "03/0012"}));
    EXPECT_FALSE(Check(7, QStringLiteral("000201"), letter));  // a payment: Yw 0 has no 000201
    MoveGeneratedVoucherLinks(QStringLiteral("7"), QStringLiteral("03"), QStringLiteral("0012"),
                              QStringLiteral("03"), QStringLiteral("0013"), Db());
    // Only the settlement that held 03/0012 moves to 03/0013; its neighbour keeps 03/0009.
    EXPECT_EQ(Links("MoneySheetDir", "Yw='1'"), (QStringList{"03/0013", "03/0009"}));
}

// The trigger makes the update of the lines fail. The document must then still read "/", so both
// tables change together or not at all, and the exception reaches the caller.
TEST_F(GeneratorBackLinks, AWriteThatFailsPartWayLeavesTheDataFileAsItWas) {
    Data().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON P3 BEGIN "
                       "SELECT RAISE(ABORT,'refused'); END"));
    EXPECT_THROW(Write(0, QStringLiteral("000001"), QStringLiteral("03"), QStringLiteral("0007")),
                 platform::db::DbException);
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});
}

TEST_F(GeneratorBackLinks, AnUnopenableDataFileRefusesTheSave) {
    // The fixture's own connection is closed first, so that the file is not held open when it is
    // removed.
    data.reset();
    ASSERT_TRUE(QFile::remove(DataFilePath()));
    QString letter = QStringLiteral("1");
    EXPECT_FALSE(Check(0, QStringLiteral("000001"), letter));
    EXPECT_EQ(letter, QStringLiteral("0"));
    EXPECT_EQ(messages.Texts(), QStringList{"打开关联数据文件失败！"});
    EXPECT_EQ(messages.Shown().front().icon, platform::app::MB_ICONSTOP);
    messages.Clear();
    // Links are written after the voucher is saved, so this failure can no longer stop the save.
    // It is reported without an exception, and the message asks the user to delete the voucher and
    // generate it again.
    Write(0, QStringLiteral("000001"), QStringLiteral("03"), QStringLiteral("0007"));
    EXPECT_EQ(messages.Texts(), QStringList{"打开关联数据文件失败,请删除此凭证后重新生成！"});
    messages.Clear();
    ClearGeneratedVoucherLinks(QStringLiteral("1"), QStringLiteral("03"), QStringLiteral("0007"),
                               Db());
    EXPECT_EQ(messages.Texts(), QStringList{"打开关联数据文件失败！"});
}

// Kinds run from 0 to 8, so 9 and -1 lie just outside both ends. The descriptor is called
// directly, and a write with such a kind changes nothing.
TEST_F(GeneratorBackLinks, AnUnknownKindIsRefused) {
    auto generator = Generator();
    QString letter;
    EXPECT_EQ(generator->CheckVoucherLinks(9, QStringLiteral("000001"), letter), 0);
    EXPECT_EQ(generator->CheckVoucherLinks(-1, QStringLiteral("000001"), letter), 0);
    generator->WriteVoucherLinks(9, QStringLiteral("000001"), QStringLiteral("03"),
                                 QStringLiteral("0007"));
    EXPECT_EQ(Links("GdDir", "GNo='000001'"), QStringList{"/"});
}

}  // namespace
