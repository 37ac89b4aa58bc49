// Qt's own windows read Chinese once the program has loaded Qt's translations: the standard
// buttons of Qt's dialogs and the context menu of every edit box.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "platform/app/QtTranslations.h"

namespace {

TEST(QtTranslationsTest, StandardButtonsAndEditMenuReadChinese) {
    ASSERT_TRUE(platform::app::LoadQtTranslations()) << "qtbase_zh_CN.qm is not installed";
    ASSERT_TRUE(platform::app::LoadQtTranslations());  // a second call changes nothing

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));

    QLineEdit edit;
    edit.setText(QStringLiteral("文本"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("撤消"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("粘贴")))
        << texts.join(u'|').toStdString();
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("Undo")) ||
                     text.contains(QStringLiteral("Paste")))
            << text.toStdString();
}

}  // namespace
