#pragma once
// CQvLogDoc: the operation log of the open year data file as a form document (template 990,
// form 0 "操作日志"): one row per log line of the task chosen in the query dialog (859). The
// layout is an ordinary user-editable form layout whose defaults show the time, the operator,
// the operation and the note; hidden columns give the date parts and the numeric code.
//
// The query texts (date, computer, operator, operation, task number) are the document's saved
// parameters, so the dialog opens next time where the administrator left it.

#include "forms/document/QvDoc.h"
#include "shell/log/LogEntry.h"

class CQvLogDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 990;

    CQvLogDoc() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override { FillRows(); }
    void FillRows();

    // The dialog the query runs; tests replace it. Gives false when cancelled, else the task
    // number and the four texts.
    using QueryDialog =
        std::function<bool(CQvLogDoc& document, int& task, QString& date, QString& computer,
                           QString& operatorText, QString& operation)>;
    static void SetQueryDialog(QueryDialog dialog);

    CLogEntry m_task;
    QString m_dateCondition;
    QString m_computerCondition;
    QString m_operatorCondition;
    QString m_operationCondition;
};

// Installs the log document and view as the log template's (called once at start-up).
void InstallLogViewer();
