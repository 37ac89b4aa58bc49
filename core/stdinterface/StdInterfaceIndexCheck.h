#pragma once
// The check of one module section of the standard-interface index, run on the whole exchange
// folder before the user is asked to replace the year data file. An importer passes over a
// section it cannot follow, and the import would then rebuild the year without that section's
// data and call it a success: a voucher section whose field count is no number, whose "字段=期间"
// line another program calls "会计期间", or whose data file is missing would empty the year of
// its vouchers. The check refuses such a section instead, with a message naming the index's path,
// the section and what it lacks:
//
//   格式文件“/home/a/导出/Format.int”中[凭证]部分的字段数“十八”不是数字，不能导入！
//
// A section the index does not have is passed over by its import, which is right only when the
// folder holds none of its data either: an index cut short, or a section whose name line was
// lost, beside a voucher file of thousands of lines would rebuild the year without a voucher.
//
//   const StdInterfaceSectionCheck check(index, folder, layout.Section());
//   check.RequireNoDataWithout({layout.DataFile()});
//   if (!check.Exists()) return;
//   const StdInterfaceColumnsOf<VoucherField> at = check.Columns(layout);  // StdInterfaceLayout.h
//   const QString path = check.RequireDataFile();
//
// A data file is opened as StdInterfaceOpen.h opens one: a name holding "/", a link, a pipe or a
// device is refused, and while StdInterfaceCheckedFiles holds the files checked before the
// question, so is a file that is not the one checked. The importers run the same check again
// after the question, so that they refuse what it refuses instead of passing a section over.
//
// Every refusal throws StdInterfaceFault. The importers take the columns of their fields from
// Columns, so what passes here is what they follow.

#include <QString>
#include <QStringList>

#include "core/stdinterface/StdInterfaceLayout.h"

class StdInterfaceSectionCheck {
public:
    // `index` the whole index text as the module's importer reads it, `folder` the exchange
    // folder that holds the index and the data files, `name` the section's name without brackets.
    StdInterfaceSectionCheck(const QString& index, const QString& folder, const QString& name);

    // Whether the index has the section's line.
    bool Exists() const { return m_exists; }
    // The section's body (GetIniSection).
    const QString& Section() const { return m_section; }

    // The value of "字段数": decimal digits, at least `minimum`; a count above what a data line
    // holds is refused as StdInterfaceFieldCount refuses it.
    int FieldCount(int minimum) const;
    // The columns of the layout's fields as the section gives them: "字段数" as FieldCount gives
    // it, at least the layout's least count; every line of a field the import reads with a whole
    // number inside the count; every needed field with a line among the first 字段数 ones; no
    // column named by two fields when the import reads one of them.
    template <typename Field, typename Written>
    StdInterfaceColumnsOf<Field> Columns(const StdInterfaceLayoutOf<Field, Written>& layout) const {
        return StdInterfaceColumnsOf<Field>(ResolveColumns(layout));
    }
    StdInterfaceColumns ResolveColumns(const StdInterfaceLayout& layout) const;
    // The section's "文件名" must name a regular file of the folder itself; its path.
    QString RequireDataFile() const;
    // The named file must be a regular file of the folder itself.
    void RequireFile(const QString& name) const;
    // Without the section, the folder must hold none of the files named (of any kind).
    void RequireNoDataWithout(const QStringList& dataFiles) const;
    // The refusal of the section: "格式文件“<index path>”中[<name>]部分" + lack + "，不能导入！".
    [[noreturn]] void Refuse(const QString& lack) const;

private:
    QString IndexPath() const;

    QString m_index;
    QString m_folder;
    QString m_name;
    QString m_section;
    bool m_exists = false;
};
