#include "report/calculator/ReportRef.h"

#include <QDir>
#include <QFileInfo>
#include <climits>

#include "core/files/FileTools.h"
#include "core/session/CurrentLogin.h"
#include "core/system/MessageSink.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "platform/db/Database.h"

namespace {

constexpr char16_t kEscape = 0x1B;

// A formula naming a damaged report file fails with "无此报表！"; the file reader's own messages
// would otherwise pop up once for every cell of a calculation that names the file.
class QuietMessages {
public:
    QuietMessages()
        : previous_(SetMessageHandler(
              [](const QString&, const QString&, int, int) { return platform::io::IDOK; })) {}
    ~QuietMessages() { SetMessageHandler(previous_); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    MessageHandler previous_;
};

bool IsReportFileName(const QString& name) {
    return name.endsWith(QStringLiteral(".QXR"), Qt::CaseInsensitive);
}

}  // namespace

QString ReportFileSystemPath(const QString& text) {
    QString path = text;
    path.replace(u'\\', u'/');
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

int CReportRef::Open(const QString& reference) {
    const QString extension = CFileTools::GetExtension(reference);
    CVoduData block;
    if (extension == u"QXR" || extension == u"BSJ") {
        const QString path = ReportFileSystemPath(reference);
        if (!QFileInfo(path).isFile()) return 0;
        const QuietMessages quiet;
        if (!block.LoadFile(path, false)) return 0;
    } else if (extension.isEmpty()) {
        // A report stored in a year data file: the file the reference names, or the open one
        // for a reference without file. A file that cannot be opened or lacks the report is
        // no report: formulas must not read it as an empty one.
        try {
            // "…\2007.kvd\..\2006.kvd\12" names 2006.kvd: the file system would look for a
            // folder 2007.kvd.
            if (!block.LoadSubTableValues(ReportFileSystemPath(reference), LoggedInDataFile()))
                return 0;
        } catch (const platform::db::DbException&) {
            return 0;
        }
    } else {
        return 0;
    }
    Set(reference, block.nRowNum, block.nColNum, block.cellText);
    return 1;
}

void CReportRef::Set(const QString& name, int rows, int columns, const QList<QString>& cells) {
    m_bOpen = 1;
    m_strName = name;
    m_nColumn = 0;
    m_nRow = 0;
    m_nRows = rows;
    m_nColumns = columns;
    m_cells = cells;
    // The cell array is read at c + r × columns: a shorter array would be read past its end.
    if (m_cells.size() < qsizetype(rows) * columns) m_cells.resize(qsizetype(rows) * columns);
}

void CReportRef::Reset() {
    *this = CReportRef();
}

void CReportRef::AddFrom(const CReportRef& source, const QList<CIntPair>& formats, int scale,
                         int decimals) {
    if (!source.m_bOpen) {
        *this = source;
        return;
    }
    const int rows = qMin(m_nRows, source.m_nRows);
    const int columns = qMin(m_nColumns, source.m_nColumns);
    double factor = 1;
    for (int i = 0; i < qAbs(scale); ++i) factor *= 10;
    if (scale < 0) factor = 1 / factor;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const qsizetype target = column + qsizetype(row) * m_nColumns;
            const qsizetype from = column + qsizetype(row) * source.m_nColumns;
            if (target >= m_cells.size() || from >= source.m_cells.size()) continue;
            // The format of the cell the sum lands in decides: the source's layout may differ.
            if (target >= formats.size() || formats[target].x < 0) continue;
            const QString& value = source.m_cells[from];
            if (!IsNumberText(value) || !IsNumberText(m_cells[target])) continue;
            QString sum = FormatNumber(TextToDouble(m_cells[target]) + TextToDouble(value) / factor,
                                       0, 0, decimals);
            sum.remove(u',');
            m_cells[target] = sum;
        }
}

void CReportRef::CleanCellText(QString& text) const {
    if (!IsReportFileName(m_strName)) return;
    const qsizetype layer = text.indexOf(QChar(CVoduContent::kLayerSeparator));
    if (layer >= 0) text.truncate(layer);
    if (text.contains(QChar(kEscape))) {
        int count = INT_MAX;
        CFileTools::StripEscapeCodes(text, count);
    }
}

QString CReportRef::CellValue(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows) return {};
    const qsizetype index = column + qsizetype(row) * m_nColumns;
    if (index >= m_cells.size()) return {};
    QString text = m_cells[index];
    CleanCellText(text);
    return text;
}
