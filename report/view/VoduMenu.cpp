#include "report/view/VoduMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/RecentFileList.h"
#include "platform/app/WindowMenu.h"
#include "report/view/VoduChildFrm.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvTemplateBox.h"

using namespace platform::app;

namespace {

struct MenuItem {
    int id;  // 0: a separator
    const char* text;
    bool check = false;  // the item shows a check mark when its command says so
};

QMenu* BuildMenu(QWidget* parent, const QString& title, std::initializer_list<MenuItem> items) {
    auto* menu = new QMenu(title, parent);
    for (const MenuItem& item : items) {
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
                             {57604, "另存为(&A)..."},
                             {33358, "保存成文本文档 ..."},
                             {0, nullptr},
                             {57605, "页面设置(&U)..."},
                             {57607, "打印(&P)...\tCtrl+P"},
                             {57609, "打印预览(&V)"},
                             {ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                             {0, nullptr}});
    AddRecentFileItems(file);
    AddCommand(file, ID_APP_EXIT, QStringLiteral("退出(&X)"));

    QMenu* edit = BuildMenu(parent, QStringLiteral("编辑(&E)"),
                            {{57643, "撤消(&U)\tCtrl+Z"},
                             {57644, "恢复撤消(&R)\tCtrl+Y"},
                             {0, nullptr},
                             {57635, "剪切(&T)\tCtrl+X"},
                             {57634, "复制(&C)\tCtrl+C"},
                             {57637, "粘贴(&P)\tCtrl+V"},
                             {0, nullptr},
                             {43313, "母表正文编辑状态\tF2", true},
                             {43314, "子表正文编辑状态\tF3", true},
                             {43316, "取数公式编辑状态\tF4", true},
                             {43315, "审核公式编辑状态", true},
                             {0, nullptr},
                             {43325, "逐行打印状态(&H)", true},
                             {43326, "逐栏打印状态(&L)", true},
                             {0, nullptr},
                             {43349, "表保存格式：文件", true},
                             {32850, "表保存格式：数据库", true}});

    QMenu* format = BuildMenu(parent, QStringLiteral("格式(&O)"),
                              {{43301, "字体 ..."},
                               {43303, "表线、背景色 ..."},
                               {43304, "单元格版面 ..."},
                               {43318, "单元格数值格式..."},
                               {0, nullptr},
                               {43302, "增加行、栏 ..."},
                               {43317, "删除行、栏 ..."},
                               {43305, "设置行高、栏宽 ..."}});

    QMenu* fill = BuildMenu(parent, QStringLiteral("填制(&R)"),
                            {{43119, "变量表..."},
                             {0, nullptr},
                             {43319, "报表计算(&R)...\tF5"},
                             {43320, "报表审核(&S)...\tF7"},
                             {43323, "报表汇总(&H)...\tF8"},
                             {0, nullptr},
                             {43324, "报表加密..."},
                             {0, nullptr},
                             {43002, "计算器(D)...\tF12"}});

    QMenu* view = BuildMenu(parent, QStringLiteral("查看(&V)"),
                            {{CVoduChildFrm::kToolBarCommand, "工具栏(&T)", true},
                             {CVoduChildFrm::kStatusBarCommand, "状态栏(&S)", true},
                             {CVoduChildFrm::kFormatBarCommand, "对话栏(&D)", true},
                             {0, nullptr},
                             {CQvTemplateBox::kBarId, "模板框(&G)\tAlt+2", true},
                             {COutBox::kBarId, "信息框(&I)\tAlt+3", true}});

    QMenu* help =
        BuildMenu(parent, QStringLiteral("帮助(&H)"), {{ID_HELP_TOPICS, "帮助主题(&H)\tF1"}});
    return {file, edit, format, fill, view, CreateWindowMenu(parent), help};
}
