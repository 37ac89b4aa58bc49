#pragma once
// Fonts by the face names the system stores ("宋体", "黑体", "楷体_GB2312", "仿宋_GB2312", or any
// other family name): the stored face is asked for first and installed families that draw
// Chinese follow, so that Chinese text never comes out as boxes where the stored face is not
// installed. Heights are the system's: a positive height is the whole character cell (ascent
// plus descent), a negative one the character height without the internal leading, both in
// pixels of the device drawn on.

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace platform::print {

// The installed families that draw Chinese, those that resemble the face first.
QStringList ChineseFallbackFamilies(const QString& faceName);

// A font of the face with weight (100 to 900, 400 normal, 700 bold), italic, underline and
// strike-out, with the height in pixels of the device (null: the screen).
QFont FaceFont(const QString& faceName, int height, int weight, bool italic, bool underline,
               bool strikeOut, const QPaintDevice* device = nullptr);

// The Qt weight of a font weight from 100 to 900.
QFont::Weight FontWeight(int weight);

}  // namespace platform::print
