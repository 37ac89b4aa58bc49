#pragma once
// A year data file with the forms a module offers for the special print settings: "12 转账支票"
// and "15 进账单". Asked for a form's defaults, the module writes the system fields 1 "金额" and
// 12 "收款人" for form 12 (in place of its fields) and nothing for the others.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "tests/ui/print/PrintSettingsFixture.h"
#include "ui/print/PrintFieldItem.h"
#include "ui/print/SpecialPrintForms.h"

struct SpecialPrintFixture : PrintSettingsFixture {
    SpecialPrintFixture() {
        previous = ui::SetSpecialPrintFormsHook([this](int, int form, CLongArray& numbers,
                                                       CTextArray& names,
                                                       platform::db::Database& database) {
            if (form == -1) {
                if (!offerForms) return;
                numbers.Add(12);
                names.Add(QStringLiteral("转账支票"));
                numbers.Add(15);
                names.Add(QStringLiteral("进账单"));
                return;
            }
            defaultsAsked.push_back(form);
            if (form == 12) {
                database.Execute(QStringLiteral("Delete From SysCsTab Where Cs=12 And CsN>0"));
                AddField(database, 12, 1, QStringLiteral("金额"), 1500, 300);
                AddField(database, 12, 12, QStringLiteral("收款人"), 300, 450);
            }
        });
    }
    ~SpecialPrintFixture() { ui::SetSpecialPrintFormsHook(previous); }

    static void AddField(platform::db::Database& database, int form, int number,
                         const QString& name, int x, int y, const QString& face = "宋体") {
        PrintFieldItem field;
        field.number = number;
        field.name = name;
        field.x = x;
        field.y = y;
        field.faceName = face;
        field.Write(form, &database);
    }

    // The stored value of a field, empty when there is no row.
    QString Stored(int form, int number) {
        return QuerySingleText(
            *db, QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=%1 And CsN=%2")
                     .arg(form)
                     .arg(number));
    }

    bool offerForms = true;
    std::vector<int> defaultsAsked;
    ui::SpecialPrintFormsHook previous;
};
