#pragma once
// The common font dialog with effects: face, style (常规, 斜体, 粗体, 粗斜体), size in points,
// strike-out and underline, and a text colour chosen from the sixteen standard colours under the
// names the system gives them. The size box takes a number of points (at most two decimals). A
// face that is not installed is offered as it is, so that a stored face survives the dialog; a
// colour outside the sixteen is offered as "自定义色". What the user leaves alone comes back
// unchanged (a weight of 600 stays 600 unless another style is chosen).
//
//   FontDialog dialog(choice, parent);
//   if (dialog.exec() == QDialog::Accepted) choice = dialog.GetChoice();

#include <QDialog>
#include <QList>
#include <QRgb>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;

namespace platform::app {

struct NamedColor {
    QRgb rgb;
    QString name;
};

// The sixteen standard text colours in the order the colour box lists them.
const QList<NamedColor>& StandardTextColors();
// The standard name of the colour; "自定义色" for any other colour.
QString TextColorName(QRgb rgb);

class FontDialog : public QDialog {
    Q_OBJECT

public:
    struct Choice {
        QString face;
        double pointSize = 10.5;
        int weight = 400;  // 100 to 900; 700 bold
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        QRgb color = qRgb(0, 0, 0);
    };

    // Control ids.
    static constexpr int kFaceBox = 1136;
    static constexpr int kStyleBox = 1137;
    static constexpr int kSizeBox = 1138;
    static constexpr int kStrikeOutCheck = 1040;
    static constexpr int kUnderlineCheck = 1041;
    static constexpr int kColorBox = 1139;
    static constexpr int kSample = 1092;

    explicit FontDialog(const Choice& choice, QWidget* parent = nullptr);

    Choice GetChoice() const;
    // The style entries: 0 常规, 1 斜体, 2 粗体, 3 粗斜体.
    void SetStyle(int style);
    void SetColor(QRgb color);

private:
    void UpdateSample();

    Choice m_initial;
    QComboBox* m_faces;
    QComboBox* m_styles;
    QComboBox* m_sizes;
    QCheckBox* m_strikeOut;
    QCheckBox* m_underline;
    QComboBox* m_colors;
    QLabel* m_sample;
};

}  // namespace platform::app
