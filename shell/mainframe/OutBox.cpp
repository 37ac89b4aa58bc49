#include "shell/mainframe/OutBox.h"

#include <QListWidget>
#include <QStyledItemDelegate>

#include "ui/dialogs/ControlId.h"

namespace {

// An entry of several lines (a refusal with "不能存盘！" under it) takes as many lines of its
// column as it holds, so that the next entry begins below it instead of over it.
class EntryLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int lines = int(index.data(Qt::DisplayRole).toString().count(u'\n')) + 1;
        return QSize(COutBox::kColumnWidth, lines * option.fontMetrics.height() + 4);
    }
};

}  // namespace

COutBox::COutBox(QWidget* parent) : CQvBar(parent) {}

bool COutBox::Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                     bool visible) {
    if (!CQvBar::Create(frame, id, caption, cx, cy, visible)) return false;
    m_list = ui::WithId(new QListWidget(this), kListId);
    // Entries run down a column and continue in the next one to the right.
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setItemDelegate(new EntryLines(m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_list);
    return true;
}
