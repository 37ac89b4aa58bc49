#pragma once
// Lists for the tests of the list bases: a list of one kind (clipboard format 0x204 unless told
// otherwise) that records which command hooks ran, pastes what it reads from the clipboard and
// may refuse commands and check-box changes; and a dialog that holds such lists.

#include <QHBoxLayout>
#include <QSet>
#include <QStringList>

#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class RecordingList : public CQvListCtrl {
public:
    explicit RecordingList(QWidget* parent = nullptr) : CQvListCtrl(parent) {}

    unsigned format = 0x204;
    QString database = QStringLiteral("/账套/2024.kvd");
    QSet<int> refused;   // commands IsCommandSupported refuses
    QStringList calls;   // the command hooks that ran
    QStringList pasted;  // what the last paste read
    bool pastedCut = false;
    QSet<int> lockedTicks;     // rows whose check box may not change
    QStringList checkChanges;  // "row:1" for every tick that went through
    bool printTitle = false;   // GetPrintTitle answers 9002 "打印标题"

    unsigned GetClipboardFormat() override { return format; }
    QString GetSettingsDatabase() override { return database; }
    bool IsCommandSupported(int id) override { return !refused.contains(id); }
    bool GetPrintTitle(int& printId, QString& title) override {
        printId = printTitle ? 9002 : 0;
        title = printTitle ? QStringLiteral("打印标题") : QString();
        return printTitle;
    }
    void OnNew() override { calls << QStringLiteral("new"); }
    void OnOpen() override { calls << QStringLiteral("open"); }
    void OnModify() override { calls << QStringLiteral("modify"); }
    void OnDelete() override { calls << QStringLiteral("delete"); }
    void OnUp() override { calls << QStringLiteral("up"); }
    void OnDown() override { calls << QStringLiteral("down"); }
    void OnPaste() override {
        calls << QStringLiteral("paste");
        ReadClipboardRows(pasted, pastedCut);
    }
    bool OnListCheckChanging(int row, bool) override { return !lockedTicks.contains(row); }
    void OnListCheckChanged(int row, bool ticked) override {
        checkChanges << QStringLiteral("%1:%2").arg(row).arg(ticked ? 1 : 0);
    }

    // Columns 代码, 名称 and 备注, one row per code and name.
    void Fill(const QList<QStringList>& rows) {
        InsertColumns({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("备注")},
                      {80, 140, 120});
        for (const QStringList& row : rows) AppendRow(row, -1);
    }
};

// A dialog holding one list (id 1002) and, when asked, a second one (id 1003).
class ListHostDlg : public CQvDlg {
public:
    explicit ListHostDlg(const QString& caption, bool twoLists = false, unsigned templateId = 7201)
        : CQvDlg(templateId) {
        setWindowTitle(caption);
        auto* layout = new QHBoxLayout(this);
        list = ui::WithId(new RecordingList(this), 1002);
        layout->addWidget(list);
        if (twoLists) {
            second = ui::WithId(new RecordingList(this), 1003);
            layout->addWidget(second);
        }
        resize(720, 320);
    }

    RecordingList* list = nullptr;
    RecordingList* second = nullptr;

protected:
    bool OnInitDialog() override {
        CQvDlg::OnInitDialog();
        list->InitList();
        if (second) second->InitList();
        return true;
    }
};
