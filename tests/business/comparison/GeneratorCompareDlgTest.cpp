// Dialog 946 over a generator catalogue of the test: the saved choices coming back on Enter, no
// generator, a saved generator beyond the list, choosing another generator (its data set reopened,
// its categories listed) and a double click that confirms.

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include "business/comparison/GeneratorCompareDlg.h"
#include "platform/db/Database.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// Gives the dialog a generator list held in memory and notes in opened every index whose data set
// it asks for, so a test can tell whether a choice reopened anything. The fixture below fills that
// list, builds the dialog over it and owns the data set pointer the dialog opens into. The tests
// set the saved choices before showing the dialog, drive it with keys and clicks, and then compare
// the list, opened and the result.
class TestCatalog : public VoucherGeneratorCatalog {
public:
    explicit TestCatalog(QString dataFile) : m_dataFile(std::move(dataFile)) {}
    const std::vector<Generator>& Generators() const override { return generators; }
    int OpenDataSet(int index, std::unique_ptr<platform::db::Database>& dataSet) override {
        opened.push_back(index);
        // Destroys the previous database before the file is opened again. Assigning straight away
        // would run Open first and hold two connections to the same file for a moment, since every
        // index leads to m_dataFile.
        dataSet.reset();
        dataSet = platform::db::Database::Open(m_dataFile);
        return 1;
    }
    std::vector<Generator> generators;
    std::vector<int> opened;

private:
    QString m_dataFile;
};

class GeneratorCompareDlgTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        catalog = std::make_unique<TestCatalog>(YearPath());
        // Five categories against two, so the item count alone tells which generator the list
        // shows.
        catalog->generators = {{"01", "商品进销存", {"客户", "供应商", "仓库", "现金账户", "费用"}},
                               {"02", "费用报销", {"部门", "项目"}}};
    }
    // The month goes in through the constructor and the rest through setters, before the dialog is
    // shown. The dialog works on catalog and dataSet of the fixture, so both must outlive it.
    std::unique_ptr<CGeneratorCompareDlg> Dialog(int generator, int category, int month) {
        auto dialog = std::make_unique<CGeneratorCompareDlg>(*catalog, month);
        dialog->SetGeneratorIndex(generator);
        dialog->SetCategoryIndex(category);
        dialog->SetDataSet(&dataSet);
        return dialog;
    }
    static QComboBox* Combo(QWidget* dialog, int id) {
        return qobject_cast<QComboBox*>(Control(dialog, id));
    }

    std::unique_ptr<TestCatalog> catalog;
    std::unique_ptr<platform::db::Database> dataSet;
};

TEST_F(GeneratorCompareDlgTest, SavedChoicesComeBackOnEnter) {
    auto dialog = Dialog(0, 3, 6);
    ShowActive(dialog.get());
    // An item's text is the generator's code, two blanks and its name.
    EXPECT_EQ(Combo(dialog.get(), 1006)->currentText(), QStringLiteral("01  商品进销存"));
    EXPECT_EQ(Combo(dialog.get(), 1011)->count(), 12);
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 5);
    EXPECT_EQ(dialog->GetList()->GetFirstSelected(), 3);
    // One entry: restoring generator, category and month together opens the data set once.
    EXPECT_EQ(catalog->opened, std::vector<int>{0});
    ASSERT_TRUE(dataSet);
    ExpectScreenshot(dialog.get(), "generator_compare_946");
    PressEnter(dialog.get());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(std::make_tuple(dialog->GetGeneratorIndex(), dialog->GetCategoryIndex(),
                              dialog->GetMonth()),
              std::make_tuple(0, 3, 6));
}

TEST_F(GeneratorCompareDlgTest, NoGeneratorClosesTheDialog) {
    catalog->generators.clear();
    auto dialog = Dialog(0, 0, 1);
    dialog->show();
    // The dialog closes without input, so the check waits for it instead of testing right after
    // show().
    QTRY_VERIFY(!dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{"无凭证生成器！"});
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
}

TEST_F(GeneratorCompareDlgTest, ASavedGeneratorBeyondTheListWaitsForAChoice) {
    // Index 5 with two generators selects nothing: the box stands at -1, no category is listed and
    // no data set is asked for.
    auto dialog = Dialog(5, 0, 12);
    ShowActive(dialog.get());
    EXPECT_EQ(Combo(dialog.get(), 1006)->currentIndex(), -1);
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 0);
    EXPECT_TRUE(catalog->opened.empty());
    ClickButton(dialog.get(), IDOK);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty());

    // The user clicks the second generator in the list: its data set opens, its categories are
    // listed.
    QComboBox* generators = Combo(dialog.get(), 1006);
    // Counts how often the drop-down list closes. Where a choice changes nothing, this is the one
    // sign to wait for that the input was handled; by the Escape step below it has closed four
    // times.
    QSignalSpy closed(generators, SIGNAL(closedUp()));
    ClickListItem(generators, 1);
    QTRY_COMPARE(catalog->opened, std::vector<int>{1});
    ASSERT_EQ(dialog->GetList()->GetItemCount(), 2);
    EXPECT_EQ(dialog->GetList()->GetItemText(1, 0), QStringLiteral("项目"));
    EXPECT_EQ(dialog->GetList()->GetFirstSelected(), 0);
    ChooseListItemByKeys(generators, 1, Qt::Key_F4, Qt::Key_Return);
    QTRY_COMPARE(closed.count(), 2);  // the same choice again: nothing reopens
    EXPECT_EQ(catalog->opened, std::vector<int>{1});
    // The first one chosen with the keys; Escape then leaves it.
    ChooseListItemByKeys(generators, 0, Qt::Key_Down, Qt::Key_Return);
    QTRY_COMPARE(catalog->opened, (std::vector<int>{1, 0}));
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 5);
    ChooseListItemByKeys(generators, 1, Qt::AltModifier | Qt::Key_Down, Qt::Key_Escape);
    QTRY_COMPARE(closed.count(), 4);
    EXPECT_EQ(catalog->opened, (std::vector<int>{1, 0}));
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 5);
    ClickListItem(generators, 1);
    // Generator 1 is opened a second time here because 0 was chosen in between; the earlier repeat
    // of 1 added no entry.
    QTRY_COMPARE(catalog->opened, (std::vector<int>{1, 0, 1}));

    // Double-clicking a category confirms with it; month item "12" gives 12.
    DoubleClickRow(*dialog->GetList(), 1);
    QTRY_VERIFY(!dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    // Row 1 of the list becomes category 1, although choosing the generator had selected row 0.
    EXPECT_EQ(std::make_tuple(dialog->GetGeneratorIndex(), dialog->GetCategoryIndex(),
                              dialog->GetMonth()),
              std::make_tuple(1, 1, 12));
}

}  // namespace
