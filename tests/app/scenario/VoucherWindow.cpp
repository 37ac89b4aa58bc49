/*
 * Drives the voucher window as a user would and reads its grid back for comparison. A caller opens
 * a new window, finds its view with ViewOf, types notes and lines cell by cell, and finally saves
 * and closes. Typed text is entered only when the cell is left, so the typing functions end with a
 * click on another cell. GridLines and ExpectedGridLines write the same text form, one from the
 * document and one from the scenario's table, so that the two lists can be compared directly.
 */
#include "tests/app/scenario/VoucherWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/forms/support/FormCells.h"

namespace scenario {

namespace {

// Keys as a user types them: ASCII key by key, other characters through the input method.
void TypeKeys(QWidget* widget, const QString& text) {
    // A key click can carry only a plain character, so a Chinese one is sent as the committed text
    // of an input method, one event per character.
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

QString Number(double value) {
    // The sign is dropped because the debit or credit column expresses it. Two decimals are always
    // written first, so that stripping the zeros stops at the point: 30000 becomes "30000.00" and
    // then "30000", and 7.5 becomes "7.50" and then "7.5".
    return QString::number(std::abs(value), 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

}  // namespace

CQvzwpzDoc* NewVoucherWindow(Scenario& scenario) {
    auto* doc = dynamic_cast<CQvzwpzDoc*>(
        scenario.OpenFromModuleBar(kLedgerModule, kVoucherTemplate, 0, true));
    EXPECT_NE(doc, nullptr) << "no new voucher window";
    return doc;
}

CQvzwpzView* ViewOf(Scenario& scenario, CQvzwpzDoc* doc) {
    // Null when no frame shows the document or its active view is of another type; callers check
    // before use.
    for (auto* frame : scenario.Frame()->GetChildFrames())
        if (frame->GetActiveDocument() == doc)
            return dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
    return nullptr;
}

void TypeNote(CQvzwpzView& view, CQvzwpzDoc& doc, const QString& note, const QString& text) {
    int row = 0, position = 0;
    bool foot = false;
    ASSERT_TRUE(doc.FindNote(note, row, position, foot)) << note.toStdString();
    ASSERT_TRUE(
        ClickFormCell(view, row, position, foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD")));
    (foot ? doc.m_footNoteTexts : doc.m_headNoteTexts)[row].SetAtGrow(position, QString());
    // The note was emptied just above, so the keys replace its former text instead of adding to
    // it.
    TypeKeys(&view, text);
    ASSERT_TRUE(ClickFormCell(view, 0, 0));
}

void ClickCell(CQvzwpzView& view, const CQvzwpzDoc& doc, int row, int field) {
    const int column = doc.GetShownColumnIndex(field);
    ASSERT_GE(column, 0) << "no column for field " << field;
    const QString text = QStringLiteral("TEXT");
    FormDC dc;
    // The row's height position depends on how far the view is scrolled, so the first visible row
    // is passed along. The three pixels added on each axis put the click inside the cell and off
    // its border.
    dc.firstRow = view.GetScrollRow();
    const QPoint inside(view.GetColumnX(column, false, text, row) + 3,
                        view.GetRowY(row, dc, text) + 3);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(view.m_current.region, text);
    EXPECT_EQ(view.m_current.row, row);
    EXPECT_EQ(view.m_current.column, column);
}

void TypeCell(CQvzwpzView& view, CQvzwpzDoc& doc, int row, int field, const QString& text) {
    // Down on the last row adds a new one, so rows are added until the wanted one exists; row 2 in
    // a grid of two rows needs one press. The assertion on growth also keeps the loop from running
    // for ever.
    while (doc.GetRowCount() <= row) {
        ASSERT_TRUE(ClickFormCell(view, doc.GetRowCount() - 1, 0));
        const int rows = doc.GetRowCount();
        QTest::keyClick(&view, Qt::Key_Down);
        ASSERT_GT(doc.GetRowCount(), rows) << "Down added no row";
    }
    const int column = doc.GetShownColumnIndex(field);
    ASSERT_GE(column, 0) << "no column for field " << field;
    ASSERT_TRUE(ClickFormCell(view, row, column));
    TypeKeys(&view, text);
    // Leaving the cell enters what was typed.
    const int memo = doc.GetShownColumnIndex(CQvzwpzDoc::kMemoField);
    // The click must land on a different cell from the one typed in: the memo as a rule, the
    // account when the memo itself was typed.
    ASSERT_TRUE(ClickFormCell(view, row,
                              field == CQvzwpzDoc::kMemoField
                                  ? doc.GetShownColumnIndex(CQvzwpzDoc::kAccountField)
                                  : memo));
}

void TypeLines(CQvzwpzView& view, CQvzwpzDoc& doc, const std::vector<Line>& lines, int row) {
    for (const Line& line : lines) {
        TypeCell(view, doc, row, CQvzwpzDoc::kMemoField, QString::fromUtf16(line.memo));
        TypeCell(view, doc, row, CQvzwpzDoc::kAccountField, QString::fromUtf16(line.account));
        // A quantity of 0 means that the line has none and its cell is left alone. The line of
        // -6000 and -3 is typed as quantity 3 and 6000 in the credit column.
        if (line.quantity)
            TypeCell(view, doc, row, CQvzwpzDoc::kQuantityField, Number(line.quantity));
        TypeCell(view, doc, row,
                 line.amount > 0 ? CQvzwpzDoc::kDebitField : CQvzwpzDoc::kCreditField,
                 Number(line.amount));
        ++row;
    }
}

QStringList GridLines(const CQvzwpzDoc& doc) {
    QStringList rows;
    for (int row = 0; row < doc.GetRowCount(); ++row) {
        const QString memo = doc.Cell(row, CQvzwpzDoc::kMemoField);
        const QString account = doc.Cell(row, CQvzwpzDoc::kAccountField);
        // Rows with neither memo nor account are blank rows of the form and must not count as
        // lines.
        if (memo.isEmpty() && account.isEmpty()) continue;
        rows << memo + u'|' + account + u'|' + doc.Cell(row, CQvzwpzDoc::kDebitField) + u'|' +
                    doc.Cell(row, CQvzwpzDoc::kCreditField);
    }
    return rows;
}

QStringList ExpectedGridLines(const std::vector<Line>& lines) {
    QStringList rows;
    // A credit line leaves the debit part empty: -2000 on 1002-1 gives "提取现金|1002-1||2000".
    // Quantities are not part of the comparison.
    for (const Line& line : lines)
        rows << QString::fromUtf16(line.memo) + u'|' + QString::fromUtf16(line.account) + u'|' +
                    (line.amount > 0 ? Number(line.amount) : QString()) + u'|' +
                    (line.amount < 0 ? Number(line.amount) : QString());
    return rows;
}

QStringList InfoLines(int count) {
    QStringList lines;
    if (QListWidget* box = CForthView::GetInfoListBox())
        for (int i = std::max(0, box->count() - count); i < box->count(); ++i)
            lines << box->item(i)->text();
    return lines;
}

void SaveAndClose(Scenario& scenario, CQvzwpzDoc* doc) {
    EXPECT_TRUE(scenario.Command(platform::app::ID_FILE_SAVE));
    EXPECT_EQ(InfoLines(1), QStringList{QStringLiteral("存盘成功！")});
    for (auto* frame : scenario.Frame()->GetChildFrames())
        if (frame->GetActiveDocument() == doc) {
            // The window is closed without a question, so unsaved changes would go unnoticed
            // unless the document's state is checked first.
            EXPECT_FALSE(doc->IsModified());
            frame->CloseWithoutAsking();
        }
    // The closed window goes, and its document with it, once the event loop deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace scenario
