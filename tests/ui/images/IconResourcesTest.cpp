// Which picture an icon resource id gets: the program icon for 128, a module's registration
// before the program's own drawing of the id, nothing for an id no one draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "ui/dialogs/ProgramIcon.h"
#include "ui/images/IconResources.h"

namespace {

QImage Picture(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconResources, AModuleRegistrationComesBeforeTheProgramsOwnPicture) {
    // Ids no one draws stay without a picture.
    for (unsigned id : {0u, 1u, 599u, 999u}) {
        EXPECT_TRUE(ui::BuiltInIcon(id).isNull()) << id;
        EXPECT_TRUE(ui::IconOfResource(id).isNull()) << id;
    }
    EXPECT_EQ(Picture(ui::IconOfResource(ui::kProgramIconId)), Picture(ui::ProgramIcon()));

    const QList<unsigned> ids = ui::BuiltInIconIds();
    ASSERT_GE(ids.size(), 30);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (unsigned id : ids)
        EXPECT_EQ(Picture(ui::IconOfResource(id)), Picture(ui::BuiltInIcon(id))) << id;

    // A module's own picture of a drawn id replaces it; the other ids keep theirs.
    const QIcon own = ui::DrawnIcon([](QPainter& p, qreal s) { p.fillRect(0, 0, s, s, Qt::red); });
    ui::RegisterResourceIcon(686, [own] { return own; });
    EXPECT_EQ(Picture(ui::IconOfResource(686)), Picture(own));
    EXPECT_NE(Picture(ui::IconOfResource(686)), Picture(ui::BuiltInIcon(686)));
    EXPECT_EQ(Picture(ui::IconOfResource(628)), Picture(ui::BuiltInIcon(628)));
    ui::RegisterResourceIcon(686, [] { return ui::BuiltInIcon(686); });
}

}  // namespace
