#pragma once
// CSaveAsTextSheet: the wizard that saves a form document's rows as a text file for other
// programs: choose the columns (page 847 "选择输出栏"), preview the text (848 "预览"), give the
// file name and write (849 "保存"). The file holds the chosen columns of every row separated by
// TAB, each row ended by CR LF, in GBK. The choice of columns is remembered per form in the year
// data file (SysCsTab 1358) once a file was written completely.
//
//   CSaveAsTextSheet sheet;
//   sheet.SetDocument(&document);
//   sheet.exec();
//
// A file that cannot be written is reported and the wizard stays on its last page.

#include <QWizard>
#include <QWizardPage>

#include "ui/lists/CQvListCtrl.h"

class CQvDoc;
class CMaskedEdit;
class QPlainTextEdit;

// The columns of page 847: one row per shown column of the document, ticked when it is written.
class CSaveColumnList : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CSaveColumnList(QWidget* parent = nullptr);

    void FillList(CQvDoc& document);
    int TickedCount() const;

    void CustomizeContextMenu(QMenu& menu) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    int GetColumnFormat(int column) override;
    void OnNew() override {}
    void OnOpen() override {}
    void OnModify() override {}
    void OnDelete() override {}
    void OnPaste() override {}

    std::function<void()> onTicksChanged;

protected:
    void OnListCheckChanged(int row, bool ticked) override;
};

class CSaveAsTextSheet;

class CSaveAsTextPage1 : public QWizardPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 847;
    explicit CSaveAsTextPage1(CSaveAsTextSheet& sheet);
    void initializePage() override;
    bool isComplete() const override { return m_nextEnabled; }
    CSaveColumnList& List() const { return *m_list; }

private:
    void OnItemChanged();

    CSaveAsTextSheet& m_sheet;
    CSaveColumnList* m_list;
    bool m_nextEnabled = false;
    bool m_filled = false;
};

class CSaveAsTextPage2 : public QWizardPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 848;
    explicit CSaveAsTextPage2(CSaveAsTextSheet& sheet);
    void initializePage() override { BuildText(); }
    void BuildText();

private:
    CSaveAsTextSheet& m_sheet;
    QPlainTextEdit* m_preview;
};

class CSaveAsTextPage3 : public QWizardPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 849;
    explicit CSaveAsTextPage3(CSaveAsTextSheet& sheet);
    void initializePage() override;
    // Finish: writes the file; false keeps the wizard on this page.
    bool validatePage() override { return OnWizardFinish(); }
    bool OnWizardFinish();

private:
    CSaveAsTextSheet& m_sheet;
    CMaskedEdit* m_path;
    QPlainTextEdit* m_hint;
    bool m_pathSet = false;
};

class CSaveAsTextSheet : public QWizard {
    Q_OBJECT

public:
    // Wizard button ids.
    enum : int { kBack = 12323, kNext = 12324, kFinish = 12325, kCancel = 2 };

    explicit CSaveAsTextSheet(QWidget* parent = nullptr);

    void SetDocument(CQvDoc* document) { m_document = document; }
    CQvDoc* GetDocument() const { return m_document; }
    CSaveAsTextPage1& Page1() const { return *m_page1; }
    CSaveAsTextPage2& Page2() const { return *m_page2; }
    CSaveAsTextPage3& Page3() const { return *m_page3; }

    // The text to write: rows ended by a line feed.
    QString m_text;

private:
    CQvDoc* m_document = nullptr;
    CSaveAsTextPage1* m_page1;
    CSaveAsTextPage2* m_page2;
    CSaveAsTextPage3* m_page3;
};

// Makes the wizard the form documents' command 43409 (called once at start-up).
void InstallSaveAsText();
