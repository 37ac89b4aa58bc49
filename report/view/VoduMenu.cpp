/*
 * Builds the popups of the report window's menu bar from literal tables. LoadReportMenu hands a
 * title and a list of MenuItem rows to BuildMenu, which turns rows into command actions or
 * separators in table order. The actions are tied to their work by command id alone: no handler is
 * connected here. Recent files and the window list change at run time, so helpers add them instead
 * of table rows.
 */
#include "report/view/VoduMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/RecentFileList.h"
#include "platform/app/WindowMenu.h"
#include "report/ReportCommands.h"
#include "report/view/VoduChildFrm.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// One row of a menu table. The text is UTF-8; & marks the mnemonic letter and the part after \t
// names the key.
struct MenuItem {
    int id;  // 0: a separator
    const char* text;
    bool check = false;  // the item shows a check mark when its command says so
};

// The new menu belongs to the parent; with a null parent the caller has to delete it. setCheckable
// runs for plain items too, with false, so a row without the third value gets no check mark.
QMenu* BuildMenu(QWidget* parent, const QString& title, std::initializer_list<MenuItem> items) {
    auto* menu = new QMenu(title, parent);
    for (const MenuItem& item : items) {
        // The id is tested before the text is touched, so a separator row such as {0, nullptr}
        // never has its null text converted.
        if (item.id == 0)
            menu->addSeparator();
        else
            AddCommand(menu, item.id, QString::fromUtf8(item.text))->setCheckable(item.check);
    }
    return menu;
}

}  // namespace

QList<QMenu*> LoadReportMenu(QWidget* parent) {
    QMenu* file = BuildMenu(parent, QStringLiteral("文件(&F)"),
                            {{ID_FILE_NEW, "新建(&N)\tCtrl+N"},
                             {ID_FILE_OPEN, "打开(&O)...\tCtrl+O"},
                             {ID_FILE_CLOSE, "关闭(&C)\tCtrl+F4"},
                             {ID_FILE_SAVE, "保存(&S)\tCtrl+S"},
                             {ui::ID_FILE_SAVE_AS, "另存为(&A)..."},
                             {report::ID_SAVE_AS_TEXT, "保存成文本文档 ..."},
                             {0, nullptr},
                             {ui::ID_FILE_PAGE_SETUP, "页面设置(&U)..."},
                             {ui::ID_FILE_PRINT, "打印(&P)...\tCtrl+P"},
                             {ui::ID_FILE_PRINT_PREVIEW, "打印预览(&V)"},
                             {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                             {0, nullptr}});
    // The recent files go between the table's closing separator and the exit item. That is why
    // exit is added by hand below: as a table row it would stand above them.
    AddRecentFileItems(file);
    AddCommand(file, ID_APP_EXIT, QStringLiteral("退出(&X)"));

    // The flag true makes an item checkable and no more. No action group ties the four layer
    // items, the two print orders or the two save forms together, so which one is ticked rests on
    // the state of each command.
    QMenu* edit = BuildMenu(parent, QStringLiteral("编辑(&E)"),
                            {{ui::ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"},
                             {ui::ID_EDIT_REDO, "恢复撤消(&R)\tCtrl+Y"},
                             {0, nullptr},
                             {ui::ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
                             {ui::ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
                             {ui::ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
                             {0, nullptr},
                             {report::ID_MOTHER_LAYER, "母表正文编辑状态\tF2", true},
                             {report::ID_SUB_TABLE_LAYER, "子表正文编辑状态\tF3", true},
                             {report::ID_FETCH_LAYER, "取数公式编辑状态\tF4", true},
                             {report::ID_AUDIT_LAYER, "审核公式编辑状态", true},
                             {0, nullptr},
                             {report::ID_PRINT_BY_ROWS, "逐行打印状态(&H)", true},
                             {report::ID_PRINT_BY_COLUMNS, "逐栏打印状态(&L)", true},
                             {0, nullptr},
                             {report::ID_FILE_FORM, "表保存格式：文件", true},
                             {report::ID_DATABASE_FORM, "表保存格式：数据库", true}});

    QMenu* format = BuildMenu(parent, QStringLiteral("格式(&O)"),
                              {{report::ID_FONT, "字体 ..."},
                               {report::ID_LINES, "表线、背景色 ..."},
                               {report::ID_CELL_LAYOUT, "单元格版面 ..."},
                               {report::ID_NUMBER_FORMAT, "单元格数值格式..."},
                               {0, nullptr},
                               {report::ID_INSERT_ROWS_COLUMNS, "增加行、栏 ..."},
                               {report::ID_DELETE_ROWS_COLUMNS, "删除行、栏 ..."},
                               {report::ID_SIZES, "设置行高、栏宽 ..."}});

    // This table mixes ids from shell, report and ui; the id is all a row needs to reach a command
    // of another module.
    QMenu* fill = BuildMenu(parent, QStringLiteral("填制(&R)"),
                            {{shell::ID_VARIABLES, "变量表..."},
                             {0, nullptr},
                             {report::ID_CALCULATE, "报表计算(&R)...\tF5"},
                             {report::ID_AUDIT, "报表审核(&S)...\tF7"},
                             {report::ID_SUM, "报表汇总(&H)...\tF8"},
                             {0, nullptr},
                             {report::ID_PASSWORDS, "报表加密..."},
                             {0, nullptr},
                             {ui::ID_CALCULATOR, "计算器(D)...\tF12"}});

    // All five commands here are checkable, because they switch something on the screen on and
    // off.
    QMenu* view = BuildMenu(parent, QStringLiteral("查看(&V)"),
                            {{ui::ID_VIEW_TOOLBAR, "工具栏(&T)", true},
                             {ui::ID_VIEW_STATUS_BAR, "状态栏(&S)", true},
                             {report::ID_FORMAT_BAR, "对话栏(&D)", true},
                             {0, nullptr},
                             {shell::ID_TEMPLATE_BOX, "模板框(&G)\tAlt+2", true},
                             {shell::ID_OUT_BOX, "信息框(&I)\tAlt+3", true}});

    QMenu* help =
        BuildMenu(parent, QStringLiteral("帮助(&H)"), {{ID_HELP_TOPICS, "帮助主题(&H)\tF1"}});
    // The list order is the menu order from left to right, so a caller that picks a menu by index
    // depends on it: 0 is File, 5 the Window menu, 6 Help.
    return {file, edit, format, fill, view, CreateWindowMenu(parent), help};
}
