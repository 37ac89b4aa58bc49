#include "shell/mainframe/OutBox.h"

#include <QListWidget>

#include "ui/dialogs/ControlId.h"

COutBox::COutBox(QWidget* parent) : CQvBar(parent) {}

bool COutBox::Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                     bool visible) {
    if (!CQvBar::Create(frame, id, caption, cx, cy, visible)) return false;
    m_list = ui::WithId(new QListWidget(this), kListId);
    // Entries run down a column and continue in the next one to the right.
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setGridSize(QSize(kColumnWidth, m_list->fontMetrics().height() + 4));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_list);
    return true;
}
