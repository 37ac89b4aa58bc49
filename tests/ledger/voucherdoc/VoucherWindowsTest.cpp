// The voucher windows side by side: opening again from a voucher window shows each chosen voucher
// in one window only, and a window that becomes active again shows its voucher as it is stored
// now (reviewed, rewritten or deleted in another window meanwhile).

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include "tests/ledger/voucherdoc/VoucherDocFixture.h"
#include "tests/support/DialogDriving.h"

using namespace platform::app;

namespace {

class VoucherWindowsTest : public VoucherDocFixture {
protected:
    // The keys ("03_0001") of the vouchers the open windows show.
    QStringList ShownKeys() {
        QStringList keys;
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (auto* doc = dynamic_cast<Doc*>(frame->GetActiveDocument()))
                keys << doc->m_header.TT + u'_' + doc->m_header.CER;
        keys.sort();
        return keys;
    }
    ChildFrame* FrameOf(Doc* doc) {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (frame->GetActiveDocument() == doc) return frame;
        return nullptr;
    }
    void Activate(Doc* doc) {
        ChildFrame* frame = FrameOf(doc);
        ASSERT_NE(frame, nullptr);
        app.GetQvMainFrm()->GetMdiArea()->setActiveSubWindow(frame);
        QTRY_COMPARE(app.GetQvMainFrm()->GetActiveChildFrame(), frame);
    }
};

TEST_F(VoucherWindowsTest, OpeningAgainFromAVoucherWindowShowsEachVoucherOnce) {
    for (const char* number : {"0001", "0002", "0003"})
        Store(QString::fromLatin1(number), {{"付款", "1001", 1, 100, 0, ""}});
    const QString all = QStringLiteral("03_000103_000203_0003");
    Doc* doc = OpenChosen(all, false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ShownKeys(), QStringList({"03_0001", "03_0002", "03_0003"}));

    // Ctrl+O in the window of 0001, the same three chosen again, 打开.
    ShowActive(app.GetQvMainFrm());
    Activate(doc);
    CQvzwpzView* view = View(doc);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    WithModalDialog([&] { QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier); },
                    [&](QWidget* window) {
                        auto* browser = dynamic_cast<CVoucherBrowserDlg*>(window);
                        ASSERT_NE(browser, nullptr);
                        browser->GetList().DeselectAllItems();
                        browser->GetList().SelectKeys(all);
                        ClickButton(window, 1);
                    });
    QTRY_COMPARE(ShownKeys(), QStringList({"03_0001", "03_0002", "03_0003"}));

    // Opening one that a window shows brings that window forward.
    Doc* third = nullptr;
    for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
        if (auto* shown = dynamic_cast<Doc*>(frame->GetActiveDocument()))
            if (shown->m_header.CER == QLatin1String("0003")) third = shown;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(OpenChosen(QStringLiteral("03_0003"), false), nullptr);
    EXPECT_EQ(ShownKeys(), QStringList({"03_0001", "03_0002", "03_0003"}));
    QTRY_COMPARE(app.GetQvMainFrm()->GetActiveChildFrame(), FrameOf(third));
}

TEST_F(VoucherWindowsTest, AWindowMadeActiveShowsItsVoucherAsStoredNow) {
    for (const char* number : {"0001", "0002", "0003"})
        Store(QString::fromLatin1(number), {{"付款", "1001", 1, 100, 0, ""}}, "102");
    Doc* first = OpenVoucher(QStringLiteral("03_0001"));
    Doc* second = OpenVoucher(QStringLiteral("03_0002"));
    Doc* third = OpenVoucher(QStringLiteral("03_0003"));
    ASSERT_TRUE(first && second && third);
    ShowActive(app.GetQvMainFrm());
    Activate(third);
    EXPECT_TRUE(first->m_header.OPN.isEmpty());

    // Reviewed meanwhile: the window shows its reviewer.
    Db().Execute(QStringLiteral("Update CerDir Set MK='4',OPN='101' Where TT='03' And CER='0001'"));
    Activate(first);
    EXPECT_EQ(first->m_header.OPN, "101");
    EXPECT_FALSE(first->m_reviewerText.isEmpty());
    EXPECT_TRUE(first->m_bReadOnly);

    // Rewritten meanwhile: the window shows the new amount.
    Db().Execute(QStringLiteral("Update P0 Set MY=250 Where TT='03' And CER='0002'"));
    Activate(second);
    EXPECT_EQ(second->Cell(0, Doc::kDebitField), "250");

    // Deleted meanwhile: the window says so and closes.
    Db().Execute(QStringLiteral("Delete From P0 Where TT='03' And CER='0003'"));
    Db().Execute(QStringLiteral("Delete From CerDir Where TT='03' And CER='0003'"));
    messages.Clear();
    QPointer<ChildFrame> gone = FrameOf(third);
    Activate(third);
    QTRY_VERIFY(gone.isNull());
    EXPECT_EQ(messages.Texts(), QStringList{"凭证：03_0003\n\t不存在！"});
    EXPECT_EQ(ShownKeys(), QStringList({"03_0001", "03_0002"}));
}

}  // namespace
