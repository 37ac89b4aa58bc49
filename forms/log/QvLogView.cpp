/*
 * Replaces the texts of the notes that describe the chosen task, picking each by its name and
 * reading the values from the log document's m_task.
 */
#include "forms/log/QvLogView.h"

#include "forms/log/QvLogDoc.h"

CQvLogDoc* CQvLogView::LogDocument() const {
    return dynamic_cast<CQvLogDoc*>(GetDocument());
}

void CQvLogView::FillNoteText(FormHeadNoteRecord& note) {
    CQvLogDoc* document = LogDocument();
    if (!document) return;
    const CLogEntry& task = document->m_task;
    const QString& name = note.sNote;
    if (name == u"操作时间") {
        const QString& s = task.sT1;
        const QString& e = task.sT2;
        // A task from 20240305083000 to 20240305171500 reads 2024年03月05日08:30:00至17:15:00. The end
        // shows no date, and comparing the stamps as text works because equally long digit strings
        // sort by time.
        note.sWords = QStringLiteral("%1年%2月%3日%4:%5:%6至")
                          .arg(s.mid(0, 4), s.mid(4, 2), s.mid(6, 2), s.mid(8, 2), s.mid(10, 2),
                               s.mid(12, 2));
        // A task that was never closed has no end later than its start.
        note.sWords += e > s
                           ? QStringLiteral("%1:%2:%3").arg(e.mid(8, 2), e.mid(10, 2), e.mid(12, 2))
                           : QStringLiteral(" ?");
    } else if (name == u"任务号") {
        note.sWords = QString::number(task.nTask);
    } else if (name == u"线程号") {
        note.sWords = QString::number(-task.nThreadID);
    } else if (name == u"机器名") {
        note.sWords = task.sComputer;
    } else if (name == u"用户名") {
        note.sWords = task.sUser;
    }
}
