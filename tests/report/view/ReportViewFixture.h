#pragma once
// A report window for the view and printing tests: the report saved to a scratch file and opened
// through the report template, its frame shown at a fixed size with the first pane focused.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/app/ScriptedMessages.h"
#include "report/document/VoduDoc.h"
#include "report/document/VoduDocTemplate.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "tests/report/support/ReportTestSupport.h"
#include "tests/support/DialogDriving.h"

// A report of columns × rows new cells (30 mm wide and 7 mm high: 113 × 26 pixels at 100 %).
inline CVoduData ReportGrid(int columns, int rows) {
    CVoduData data;
    data.nColNum = columns;
    data.nRowNum = rows;
    data.SizeArrays();
    return data;
}

class ReportViewFixture : public ::testing::Test {
protected:
    // Opens the report; null when it did not open.
    CVoduDoc* Open(const CVoduData& data, bool readOnly = false, const QString& name = "r.QXR") {
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(data.SaveFile(path));
        doc = reports->OpenReport(path, false, -1, QString(), readOnly);
        if (!doc) return nullptr;
        frame = qobject_cast<CVoduChildFrm*>(doc->GetFrames().front());
        frame->resize(900, 600);
        ShowActive(frame);
        view = Pane(0, 0);
        view->setFocus();
        return doc;
    }
    CVoduView* Pane(int row, int column) const { return frame->GetSplitter()->Pane(row, column); }
    CVoduData& Data() { return doc->GetData(); }
    // Clicks the cell in the first pane with the keys held: Shift extends a block from the
    // current cell, Ctrl adds another block.
    void ClickCell(int column, int row, Qt::KeyboardModifiers keys = {}) {
        const QRect cell = view->GetCellRect(column, row).translated(-view->ScrollPosition());
        QTest::mouseClick(view, Qt::LeftButton, keys, cell.center());
    }
    // Selects the block as a person does: a click on one corner cell, a Shift click on the other.
    void SelectCells(int left, int top, int right, int bottom) {
        ClickCell(left, top);
        ClickCell(right, bottom, Qt::ShiftModifier);
    }

    QTemporaryDir dir{TestScratchBase() + QStringLiteral("/reportview-XXXXXX")};
    platform::app::ScriptedMessages messages;
    std::unique_ptr<CVoduDocTemplate> reports = std::make_unique<CVoduDocTemplate>();
    CVoduDoc* doc = nullptr;
    CVoduChildFrm* frame = nullptr;
    CVoduView* view = nullptr;
};
