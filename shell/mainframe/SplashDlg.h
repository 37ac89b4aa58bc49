#pragma once
// CSplashDlg: dialog 805, the picture shown while the program starts. Its only control, static
// 1001, holds the picture; the dialog takes the picture's size and stands in the middle of the
// screen. It is modeless: start-up shows it and destroys it once the main window is shown.

#include <QDialog>

class CSplashDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 805;
    static constexpr int kPictureId = 1001;

    explicit CSplashDlg(QWidget* parent = nullptr);

    // The picture: the product's name and version on the program's colours.
    static QPixmap Picture();
};
