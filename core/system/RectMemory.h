#pragma once
// CRectMemory: the remembered screen rectangles of dialogs, keyed by dialog template id (any
// 32-bit number serves), so that dialogs reopen where the user left them. The application loads
// it from the parameter database at start-up and saves it back once at exit; it is kept as group
// 9001 of SysCsTab, one row per key with the rectangle as "left top right bottom".
//
// This is the stored half: the memory, its storage and the placement arithmetic on rectangles.
// Only the top-left corner of a remembered rectangle places a window; the window keeps its size.
// A QRect stands for the rectangle, its right and bottom being left + width and top + height.

#include <QList>
#include <QRect>
#include <QString>

namespace platform::db {
class Database;
}

class CRectMemory {
public:
    // The group of SysCsTab that holds the rectangles.
    static constexpr int kParamGroup = 9001;

    // Placement modes for a window without a remembered position.
    enum PlacementMode {
        kStayInPlace = 0,
        kBottomRightInside = 10,  // bottom right inside the reference window
        kCentredBelow = 11,       // centred below the reference window, kept on the screen
    };

    // The system sizes the placement uses.
    struct Metrics {
        int dialogFrameWidth = 0;
        int dialogFrameHeight = 0;
        int captionHeight = 0;
        int screenHeight = 0;
    };

    // Replaces the memory by the stored rows in key order; the number of rows. A database that
    // is missing or not open gives 0 and changes nothing.
    int Load(platform::db::Database* database);
    // Writes the memory back, all or nothing: a new key gets a row, a known key is updated only
    // when its left or top changed (a new size alone is not written). Afterwards the memory
    // holds what the database holds.
    void Save(platform::db::Database* database);

    // The index of the key and its rectangle, or -1.
    int Find(int key, QRect& rect) const;
    // Stores the rectangle under the key, replacing the rectangle of a known key.
    void Remember(int key, const QRect& rect);
    // Moves the rectangle so that its top-left corner is the one remembered under the key,
    // keeping its size; FALSE, and the rectangle unchanged, when the key is not remembered.
    bool MoveToRemembered(int key, QRect& window) const;
    int GetCount() const { return int(m_keys.size()); }

    // Where a window whose current rectangle is `window` goes in a placement mode relative to the
    // reference rectangle. Modes other than 10 and 11 keep the window's rectangle.
    static QRect PlaceRect(int mode, const QRect& window, const QRect& reference,
                           const Metrics& metrics);

    // The stored form "%d %d %d %d" of a rectangle and its reading; numbers missing from the text
    // read as 0.
    static QString RectToText(const QRect& rect);
    static QRect TextToRect(const QString& text);

private:
    QList<int> m_keys;
    QList<QRect> m_rects;
};
