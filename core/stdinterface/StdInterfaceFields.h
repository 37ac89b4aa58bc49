#pragma once
// What a module section of the standard-interface index says about its data file: the file's
// name ("文件名="), the number of fields of a line ("字段数=") and one "字段=" line per field
// ("name,position,kind"). The check of a section (StdInterfaceIndexCheck.h) reads its lines
// through these and gives the importers the columns of their fields.
//
//   const QString section = GetIniSection(index, QStringLiteral("凭证"));
//   const int count = StdInterfaceFieldCount(index, QStringLiteral("凭证"));      // 18
//   const QStringList names = StdInterfaceFieldNames(section, count);  // by column
//   const QString path = StdInterfaceDataFile(section, folder);   // empty without a name

#include <QString>
#include <QStringList>
#include <vector>

// The value of "字段数" in the description's section `name` read as a number (0 when it is none).
// A value above kMaxDataLineFields asks for lines that no data file holds: it is refused at once
// (StdInterfaceFault naming the index, the line and the value), before any "字段=" line is read.
int StdInterfaceFieldCount(const QString& description, const QString& name);

// The name of each position among the first `fieldCount` "字段=" lines of the section; a position
// no line names is called "第n个字段" (n from 1). The first line naming a position names it.
QStringList StdInterfaceFieldNames(const QString& section, int fieldCount);

// A "字段=name,position,kind" line as written; `position` is -1 unless the position is a whole
// number (decimal digits only) from 0 to the field count less one.
struct StdInterfaceFieldLine {
    QString name;
    QString positionText;
    int position = -1;
};
// The first `fieldCount` "字段=" lines of the section that hold a comma.
std::vector<StdInterfaceFieldLine> StdInterfaceFieldLines(const QString& section, int fieldCount);

// The path of the data file that the section's "文件名" names in the folder, whether or not it is
// there (StdInterfaceFileReader refuses a missing one); empty when the section names none.
// A name that is not a name of the folder itself ("../x.txt", "/tmp/x.txt") is refused
// (StdInterfaceFault naming it): the import reads nothing outside the folder.
QString StdInterfaceDataFile(const QString& section, const QString& folder);
// The same for a name given.
QString StdInterfaceFolderPath(const QString& folder, const QString& name);
