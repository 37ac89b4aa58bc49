// The document choosers on a business data file of another layout (a column the program reads is
// missing): each says what the engine refused and stays open with an empty list, rather than
// letting the error unwind through the event loop.

#include "business/choosers/CostSheetListDlg.h"
#include "business/choosers/GoodsDocListDlg.h"
#include "business/choosers/SettlementListDlg.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/DialogDriving.h"

namespace {

class ForeignLayoutTest : public CatalogFixture {};

TEST_F(ForeignLayoutTest, EveryChooserShowsTheEngineErrorAndAnEmptyList) {
    struct Case {
        const char* alter;
        std::function<std::unique_ptr<CQvDlg>(platform::db::Database*)> make;
    };
    const Case cases[] = {
        {"Alter Table GdDir Rename Column PT To PT2",
         [](platform::db::Database* db) {
             return std::make_unique<CGoodsDocListDlg>(0, QStringList(), QStringLiteral("购货单"),
                                                       653, db);
         }},
        {"Alter Table MoneySheetDir Rename Column JT To JT2",
         [](platform::db::Database* db) {
             return std::make_unique<CSettlementListDlg>(1, QStringList(),
                                                         QStringLiteral("应收账款结算单"), 643, db);
         }},
        {"Alter Table SysCsTab Rename Column CsNa To CsNa2",
         [](platform::db::Database* db) {
             return std::make_unique<CCostSheetListDlg>(3, QStringLiteral("出库成本计算表"), 659,
                                                        db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alter);
        Data().Execute(QString::fromLatin1(c.alter));
        messages.Clear();
        std::unique_ptr<CQvDlg> dialog = c.make(&Data());
        ShowActive(dialog.get());
        ASSERT_FALSE(messages.Texts().isEmpty());
        EXPECT_TRUE(messages.Texts().front().startsWith(QStringLiteral("SQL语句中的字段不存在。")))
            << messages.Texts().front().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        auto* list = dialog->findChild<ui::ListControl*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 0);
    }
}

}  // namespace
