/*
 * Builds Qt's own save dialog with Chinese texts and fits its columns and side panel to their
 * contents. A proxy over the dialog's file model rewrites the size and date columns, while the
 * icon provider supplies the type names. Model signals restart a zero-delay timer that ends in
 * FitColumns; showing the dialog fits columns and side panel directly. The inner views are found
 * by searching the dialog's children, so a fit does nothing when its widgets are absent.
 */
#include "platform/print/PdfFileDialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace platform::print {
namespace {

const QLocale& ChineseLocale() {
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

// Qt's file list writes sizes and dates in the system's locale; the dialog shows them in its own.
class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The file model knows only its own indexes, so the proxy's index is mapped before that
        // model is asked.
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
            case kSizeColumn:
                // Folders leave the switch and take the base class's text.
                if (files->isDir(source)) break;
                return ChineseLocale().formattedDataSize(files->size(source), 1,
                                                         QLocale::DataSizeTraditionalFormat);
            case kDateColumn:
                return ChineseLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // These numbers follow QFileSystemModel's column order: name, size, type, date.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

}  // namespace

QString ChineseFileTypes::type(const QFileInfo& info) const {
    // A root is a folder too, so it is tested first.
    if (info.isRoot()) return QStringLiteral("驱动器");
    if (info.isDir()) return QStringLiteral("文件夹");
    // The suffix is the part after the last dot: "a.tar.gz" gives "GZ 文件".
    const QString suffix = info.suffix();
    if (suffix.isEmpty()) return QStringLiteral("文件");
    return QStringLiteral("%1 文件").arg(suffix.toUpper());
}

PdfFileDialog::PdfFileDialog(QWidget* parent, const QString& folder)
    : QFileDialog(parent, QStringLiteral("印出到文件"), folder) {
    // Set first: the proxy model and the child widgets searched for below belong to Qt's own
    // dialog, not to a native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setLocale(ChineseLocale());
    setAcceptMode(QFileDialog::AcceptSave);
    setDefaultSuffix(QStringLiteral("pdf"));
    setNameFilters({QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("所有文件 (*)")});
    // The dialog's own words in the program's language, whatever Qt's translations hold.
    setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    setLabelText(QFileDialog::FileType, QStringLiteral("保存类型："));
    setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    setIconProvider(&m_types);
    auto* list = new ChineseFileList(this);
    setProxyModel(list);
    // The file list fills while the folder is read: fit the columns once the rows are in.
    m_fitColumns.setSingleShot(true);
    connect(&m_fitColumns, &QTimer::timeout, this, &PdfFileDialog::FitColumns);
    // Restarting the pending timer merges a burst of signals into one fit, run once control is
    // back in the event loop.
    const auto fitLater = [this] { m_fitColumns.start(0); };
    connect(list, &QAbstractItemModel::rowsInserted, this, fitLater);
    connect(list, &QAbstractItemModel::layoutChanged, this, fitLater);
    connect(list, &QAbstractItemModel::modelReset, this, fitLater);
    // setProxyModel has made the dialog's file model the proxy's source, so this cast finds it
    // only after that call.
    if (auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel()))
        connect(files, &QFileSystemModel::directoryLoaded, this, fitLater);
    // Wide enough for the file-type texts and a long document title.
    resize(std::max(sizeHint().width(), 720), std::max(sizeHint().height(), 440));
}

void PdfFileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    FitSidebar();
    FitColumns();
}

void PdfFileDialog::FitColumns() {
    auto* tree = findChild<QTreeView*>();
    if (!tree || !tree->model()) return;
    for (int column = 0; column < tree->model()->columnCount(tree->rootIndex()); ++column)
        if (!tree->isColumnHidden(column)) tree->resizeColumnToContents(column);
}

void PdfFileDialog::FitSidebar() {
    // Both are Qt's internal object names, not names set here.
    auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!sidebar || !splitter || splitter->count() < 2) return;
    // Room for the widest entry, both frame edges and a vertical scroll bar.
    const int needed = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                       sidebar->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2 || sizes[0] >= needed) return;
    const int total = sizes[0] + sizes[1];
    // The panel takes at most half: widths 100 and 600 with 180 needed become 180 and 520; with
    // 500 needed, 350 each.
    sizes[0] = std::min(needed, total / 2);
    sizes[1] = total - sizes[0];
    splitter->setSizes(sizes);
}

}  // namespace platform::print
