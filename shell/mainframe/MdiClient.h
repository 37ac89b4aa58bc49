#pragma once
// CMdiClient: the background picture of the main frame's MDI area, tiled from the top-left
// corner. The picture is the ".bmp" file "<program>_MainFrm.bmp" in the picture folders.

#include <QBrush>
#include <QString>
#include <memory>

class CDib;
class QMdiArea;

class CMdiClient {
public:
    explicit CMdiClient(QMdiArea* area);
    ~CMdiClient();

    // Replaces the picture by the file's; a file that cannot be read leaves the area with its
    // default background (after CDib's message). True when the picture was loaded.
    bool SetBackgroundFile(const QString& path);
    bool HasPicture() const { return m_picture != nullptr; }

    // The picture's file name and where it is found (empty when none exists) or kept.
    static QString PictureFileName();
    static QString FindPicture();
    static QString PictureTarget();

private:
    QMdiArea* m_area;
    std::unique_ptr<CDib> m_picture;
    QBrush m_defaultBackground;
};
