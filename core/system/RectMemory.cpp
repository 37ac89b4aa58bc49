/*
 * Keeps rectangles in two parallel lists, a key and its rectangle at the same index, and carries
 * them to and from parameter rows as text. Load fills the lists, Remember and MoveToRemembered
 * work on them in memory, and Save merges them into the stored rows within a transaction. Code
 * that adds or removes an entry must do so in both lists. PlaceRect uses neither list and is pure
 * arithmetic.
 */
#include "core/system/RectMemory.h"

#include "core/data/ParamRow.h"
#include "core/text/ScanInt.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace {

bool IsOpen(const platform::db::Database* database) {
    return database && database->IsOpen();
}

}  // namespace

int CRectMemory::Load(platform::db::Database* database) {
    if (!IsOpen(database)) return 0;
    CParamRowArray rows;
    const int count = CParamRow().ReadParams(kParamGroup, rows, database);
    m_keys.clear();
    m_rects.clear();
    for (int i = 0; i < rows.GetSize(); ++i) {
        m_keys.append(rows[i].CsN);
        m_rects.append(TextToRect(rows[i].CsVal));
    }
    return count;
}

void CRectMemory::Save(platform::db::Database* database) {
    if (!IsOpen(database)) return;
    // Copied first because the Load below overwrites both lists with the stored rows; without the
    // copies the remembered positions would be gone before they are compared.
    const QList<int> keys = m_keys;
    const QList<QRect> rects = m_rects;
    platform::db::Transaction transaction(*database);
    Load(database);
    CParamRow store;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString text = RectToText(rects[i]);
        const qsizetype stored = m_keys.indexOf(keys[i]);
        if (stored < 0) {
            CParamRow row;
            row.Set(kParamGroup, keys[i], QString(), text);
            store.InsertParam(row, database, 0);
            continue;
        }
        if (m_rects[stored].topLeft() != rects[i].topLeft())
            store.UpdateParamValue(kParamGroup, keys[i], text, database);
        // A matched entry leaves the lists; rows whose keys were not in memory are neither updated
        // nor deleted.
        m_keys.removeAt(stored);
        m_rects.removeAt(stored);
    }
    transaction.Commit();
    // Reads the rows again, since the loop has used up the lists; a rectangle whose size alone
    // changed gets its stored size back.
    Load(database);
}

int CRectMemory::Find(int key, QRect& rect) const {
    const qsizetype index = m_keys.indexOf(key);
    if (index >= 0) rect = m_rects[index];
    return int(index);
}

void CRectMemory::Remember(int key, const QRect& rect) {
    const qsizetype index = m_keys.indexOf(key);
    if (index >= 0) {
        m_rects[index] = rect;
    } else {
        m_keys.append(key);
        m_rects.append(rect);
    }
}

bool CRectMemory::MoveToRemembered(int key, QRect& window) const {
    QRect remembered;
    if (Find(key, remembered) < 0) return false;
    window.moveTopLeft(remembered.topLeft());
    return true;
}

QRect CRectMemory::PlaceRect(int mode, const QRect& window, const QRect& reference,
                             const Metrics& metrics) {
    const int width = window.width();
    const int height = window.height();
    // Added up by hand because QRect::right() and bottom() lie one below left + width and top +
    // height.
    const int referenceRight = reference.x() + reference.width();
    const int referenceBottom = reference.y() + reference.height();
    switch (mode) {
        case kBottomRightInside: {
            const int right = referenceRight - metrics.dialogFrameWidth;
            const int bottom = referenceBottom - metrics.dialogFrameHeight;
            return QRect(right - width, bottom - height, width, height);
        }
        case kCentredBelow: {
            const int left = reference.x() + (reference.width() - width) / 2;
            // With a reference bottom of 350, frame height 4 and caption 20 the top is 378; a
            // window 200 high would then reach 578 on a screen of 480, so its top becomes 280.
            int top = referenceBottom + 2 * metrics.dialogFrameHeight + metrics.captionHeight;
            if (top + height > metrics.screenHeight) top = metrics.screenHeight - height;
            return QRect(left, top, width, height);
        }
        default:
            return window;
    }
}

QString CRectMemory::RectToText(const QRect& rect) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.x() + rect.width())
        .arg(rect.y() + rect.height());
}

QRect CRectMemory::TextToRect(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    int values[4] = {0, 0, 0, 0};
    std::size_t pos = 0;
    for (int& value : values)
        if (!ScanInt(view, pos, 0, value)) break;
    // The text holds edges, not sizes: "10 20 110 70" gives the corner 10, 20 with width 100 and
    // height 50.
    return QRect(values[0], values[1], values[2] - values[0], values[3] - values[1]);
}
