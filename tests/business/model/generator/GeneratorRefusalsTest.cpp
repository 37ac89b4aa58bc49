// The voucher generator without an application: the session's year names the business data file,
// and a refusal is handed back as texts in the order they are to be said, never shown.

#include <gtest/gtest.h>

#include "tests/business/model/support/BusinessYearFile.h"

namespace {

using GeneratorRefusals = BusinessYearFile;

TEST_F(GeneratorRefusals, TheSessionsYearNamesTheDataFile) {
    std::unique_ptr<platform::db::Database> opened;
    EXPECT_EQ(Generator(2007)->OpenDataSet(0, &opened), 1);
    EXPECT_TRUE(opened);
    auto otherYear = Generator(2006);
    EXPECT_EQ(otherYear->OpenDataSet(0, &opened), 0);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(otherYear->m_dataSets[0].file.isEmpty());
    EXPECT_TRUE(otherYear->Refusals().isEmpty());  // not found is no refusal of its own
}

TEST_F(GeneratorRefusals, TheKindInUseAndTheRelationRows) {
    auto generator = Generator();
    std::unique_ptr<platform::db::Database> opened;
    EXPECT_EQ(generator->CheckInUse(opened), 0);
    EXPECT_EQ(generator->Refusals(), QStringList{"未选择在使用凭证生成器"});
    ChooseKind(0);
    EXPECT_EQ(generator->CheckInUse(opened), 1);
    EXPECT_TRUE(generator->Refusals().isEmpty());

    const CRelationRow row{"1001", "01", "1-1", "", "", ""};
    EXPECT_EQ(generator->InsertRelation(0, 0, row), 1);
    EXPECT_EQ(generator->InsertRelation(0, 0, {"2001", "01", "1-1", "", "", ""}), 0);
    EXPECT_EQ(generator->Refusals(), QStringList{"对应关联项重复！"});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From PzMakerKno")), 1);
    EXPECT_EQ(generator->InsertRelation(0, 0, {"2001", "02", "", "", "", ""}), 1);
    EXPECT_TRUE(generator->Refusals().isEmpty());
}

TEST_F(GeneratorRefusals, AMissingTableIsNamedBeforeTheFailureItCauses) {
    Data().Execute(QStringLiteral("DROP TABLE P3"));
    auto generator = Generator();
    EXPECT_EQ(generator->BeginLinkChanges(), 0);
    EXPECT_EQ(generator->Refusals(),
              QStringList({QStringLiteral("关联数据文件“%1”中缺少数据表：P3").arg(DataFilePath()),
                           QStringLiteral("打开关联数据文件失败！")}));
    // The refused file is not looked for again by this descriptor: each operation then has the
    // one refusal of its own.
    QString letter;
    EXPECT_EQ(generator->CheckVoucherLinks(0, QStringLiteral("000001"), letter), 0);
    EXPECT_EQ(generator->Refusals(), QStringList{"打开关联数据文件失败！"});
    generator->WriteVoucherLinks(0, QStringLiteral("000001"), QStringLiteral("03"),
                                 QStringLiteral("0007"));
    EXPECT_EQ(generator->Refusals(), QStringList{"打开关联数据文件失败,请删除此凭证后重新生成！"});
}

TEST_F(GeneratorRefusals, LinkedDocumentsAreRefusedByName) {
    auto generator = Generator();
    QString letter;
    ASSERT_EQ(generator->BeginLinkChanges(), 1);
    EXPECT_EQ(generator->CheckVoucherLinks(0, QStringLiteral("000001"), letter), 1);
    EXPECT_TRUE(generator->Refusals().isEmpty());
    generator->WriteVoucherLinks(0, QStringLiteral("000001"), QStringLiteral("03"),
                                 QStringLiteral("0007"));
    EXPECT_EQ(generator->CheckVoucherLinks(0, QStringLiteral("000001"), letter), 0);
    EXPECT_EQ(generator->Refusals(), QStringList{"单据：“000001”已生成凭证！,"});
    EXPECT_EQ(generator->CheckVoucherLinks(0, QStringLiteral("000009"), letter), 0);
    EXPECT_EQ(generator->Refusals(), QStringList{"单据：“000009”不存在！"});
    generator->EndLinkChanges(true);
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From GdDir Where GNo='000001' And "
                                       "TT='03' And CER='0007'")),
              1);
}

}  // namespace
