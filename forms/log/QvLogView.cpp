#include "forms/log/QvLogView.h"

#include <QPainter>
#include <algorithm>

#include "forms/log/QvLogDoc.h"
#include "shell/app/SystemApp.h"

namespace {

const QString kHead = QStringLiteral("HEAD");
const QString kFoot = QStringLiteral("FOOT");
const QString kText = QStringLiteral("TEXT");
const QString kFormHead = QStringLiteral("FORMHEAD");

int NotePercent(const FormHeadNoteRecord& note) {
    return note.nColPecent % 100;
}

}  // namespace

CQvLogDoc* CQvLogView::LogDocument() const {
    return dynamic_cast<CQvLogDoc*>(GetDocument());
}

QList<FormHeadNoteRecord> CQvLogView::NotesAt(bool foot, int row) const {
    QList<FormHeadNoteRecord> notes;
    CQvLogDoc* document = LogDocument();
    if (!document) return notes;
    const CFormHeadNoteArray& all = document->m_structure.m_notes;
    for (int i = 0; i < all.GetSize(); ++i)
        if ((all[i].bIsTail != 0) == foot && all[i].nRow == row) notes << all[i];
    std::stable_sort(notes.begin(), notes.end(),
                     [](const FormHeadNoteRecord& a, const FormHeadNoteRecord& b) {
                         return NotePercent(a) < NotePercent(b);
                     });
    return notes;
}

void CQvLogView::FillNoteText(FormHeadNoteRecord& note, int page) {
    CQvLogDoc* document = LogDocument();
    if (!document) return;
    const CLogEntry& task = document->m_task;
    const QString& name = note.sNote;
    if (name == u"操作时间") {
        const QString& s = task.sT1;
        const QString& e = task.sT2;
        note.sWords = QStringLiteral("%1年%2月%3日%4:%5:%6至")
                          .arg(s.mid(0, 4), s.mid(4, 2), s.mid(6, 2), s.mid(8, 2), s.mid(10, 2),
                               s.mid(12, 2));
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
    } else if (name == u"主体名") {
        CSystemApp* app = AfxGetApp();
        note.sWords = app ? app->GetSession().GetUnitName() : QString();
    } else if (note.sWords == u"系统生成") {
        note.sWords.clear();
    } else {
        note.sWords.replace(QStringLiteral("#pp"), QString::number(page));
    }
}

void CQvLogView::SetupLayout() {
    CQvLogDoc* document = LogDocument();
    if (!document) return CQvFormView::SetupLayout();
    const int headRows = document->m_structure.GetNoteRowCount(0, true);
    const int footRows = document->m_structure.GetNoteRowCount(1, true);
    ResetLayout(std::max(document->GetRowCount(), 1), std::max(document->m_structure.m_nTopNum, 1),
                0, headRows, footRows);
    std::vector<int> widths;
    for (int p = 0; p < document->m_nShownColumns; ++p)
        widths.push_back(
            std::max(document->m_structure.m_columns[document->m_shownColumns[p]].nFact / 100, 1));
    SetColumnWidths(widths);
    for (int side = 0; side < 2; ++side) {
        for (int r = 0; r < (side ? footRows : headRows); ++r) {
            std::vector<NoteCell> cells;
            for (FormHeadNoteRecord note : NotesAt(side == 1, r)) {
                FillNoteText(note);
                const int width = std::max<int>(note.nColPecent / 100, note.sWords.size() * 2);
                cells.push_back({NotePercent(note) * 10, std::max(width, 1)});
            }
            SetNoteCells(side ? kFoot : kHead, r, cells);
        }
    }
}

void CQvLogView::GetCellText(int row, int column, const QString& region, QString& text,
                             QString& type, int& editWidth, int& decimals, int forEditing) {
    text.clear();
    type = QStringLiteral("STRING");
    editWidth = 0;
    decimals = 0;
    CQvLogDoc* document = LogDocument();
    if (!document) return;
    if (region == kText) {
        document->GetCellText(row, column, region, text, type, editWidth, decimals, forEditing);
        return;
    }
    if (region == kFormHead) {
        if (column >= 0 && column < document->m_nShownColumns)
            text = document->m_structure.m_columns[document->m_shownColumns[column]].GetTitle();
        return;
    }
    if (region == kHead || region == kFoot) {
        QList<FormHeadNoteRecord> notes = NotesAt(region == kFoot, row);
        if (column < 0 || column >= notes.size()) return;
        FillNoteText(notes[column]);
        text = notes[column].sWords;
    }
}

void CQvLogView::DrawNote(FormDC& dc, int row, int column, const QString& region) {
    QString text, type;
    int width = 0, decimals = 0;
    GetCellText(row, column, region, text, type, width, decimals, 0);
    if (text.isEmpty()) return;
    QPainter& p = *dc.painter;
    p.setFont(GetRegionFont(region, dc.printing));
    p.setPen(QColor(Qt::black));
    const QRect box = GetCellRect(row, column, region, dc);
    const int x = GetColumnX(column, dc.printing, region, row);
    const bool centred = region == kText && column < LogDocument()->m_aligns.GetSize() &&
                         LogDocument()->m_aligns.GetAt(LogDocument()->m_shownColumns[column]) ==
                             QLatin1String("MID");
    const QRect area(x, box.top(), std::max(box.right() - x, 1) + (region == kText ? 0 : 400),
                     box.height());
    p.drawText(region == kText ? box.adjusted(2, 0, -2, 0) : area,
               (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
               text);
}

void CQvLogView::DrawLowerParts(FormDC& dc) {
    CQvLogDoc* document = LogDocument();
    if (!document) return;
    DrawCellText(0, dc, document->m_structure.m_sTitle, QStringLiteral("MID"),
                 QStringLiteral("TOPIC"));
    QPainter& p = *dc.painter;
    p.setFont(GetRegionFont(kFormHead, dc.printing));
    p.setPen(QColor(Qt::black));
    for (int c = 0; c < document->m_nShownColumns; ++c) {
        QString text, type;
        int width = 0, decimals = 0;
        GetCellText(0, c, kFormHead, text, type, width, decimals, 0);
        p.drawText(GetCellRect(0, c, kFormHead, dc), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}
