#pragma once
// What a module section of the standard-interface index says about its data file: the file's
// name ("文件名="), the number of fields of a line ("字段数=") and one "字段=" line per field
// ("name,position,kind"). Every importer and the check of the index before an import read a
// section through these, so that the check passes exactly what the importers can follow.
//
//   const QString section = GetIniSection(index, QStringLiteral("凭证"));
//   const int count = StdInterfaceFieldCount(index, QStringLiteral("凭证"));      // 18
//   const std::vector<int> at = StdInterfaceFieldPositions(section, count, {"期间", "凭证号"});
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

// For each name the position its "字段=" line gives among the first `fieldCount` such lines; -1
// for a name without one or with a position that is no whole number from 0 to fieldCount - 1. A
// later line of a name replaces an earlier one.
std::vector<int> StdInterfaceFieldPositions(const QString& section, int fieldCount,
                                            const QStringList& names);

// The path of the data file that the section's "文件名" names in the folder, whether or not it is
// there (StdInterfaceFileReader refuses a missing one); empty when the section names none.
// A name that is not a name of the folder itself ("../x.txt", "/tmp/x.txt") is refused
// (StdInterfaceFault naming it): the import reads nothing outside the folder.
QString StdInterfaceDataFile(const QString& section, const QString& folder);
// The same for a name given.
QString StdInterfaceFolderPath(const QString& folder, const QString& name);
