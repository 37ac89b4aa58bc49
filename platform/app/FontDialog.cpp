/*
 * Builds a font dialog in code and turns its controls back into a Choice. The constructor fills
 * the controls from the given choice and keeps that choice in m_initial; GetChoice starts from it
 * and overrides what the controls say differently. Changes in the controls run UpdateSample, which
 * draws the sample from GetChoice, so the preview and the result follow the same rules. The
 * position of entries matters: the style index encodes bold and italic, and the colour box keeps
 * its one custom entry right after the standard ones.
 */
#include "platform/app/FontDialog.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace platform::app {

namespace {

QIcon ColorIcon(QRgb rgb) {
    QPixmap pixmap(24, 12);
    pixmap.fill(QColor(rgb));
    return QIcon(pixmap);
}

// qRgb sets alpha to 255, so 0x00FF0000 and 0xFFFF0000 both become the red of the standard list.
// Without this, colours stored with another alpha would not compare equal.
QRgb Opaque(QRgb rgb) {
    return qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// These values are the positions of the items in the style box, and GetChoice relies on both bold
// styles being at kBold or above. Reordering either side breaks the mapping.
constexpr int kRegular = 0;
constexpr int kItalic = 1;
constexpr int kBold = 2;
constexpr int kBoldItalic = 3;

int StyleOf(int weight, bool italic) {
    // A weight of 600 counts as bold and 599 does not, so 600 without italic gives kBold.
    const bool bold = weight >= 600;
    return bold ? (italic ? kBoldItalic : kBold) : (italic ? kItalic : kRegular);
}

QString SizeText(double points) {
    return QString::number(points, 'g', 4);
}

}  // namespace

const QList<NamedColor>& StandardTextColors() {
    // Built once, on the first call. SetColor uses the length of this list as the index of the
    // custom entry, so the colour box must hold these entries first.
    static const QList<NamedColor> colors = {
        {qRgb(0, 0, 0), QStringLiteral("黑色")},
        {qRgb(128, 0, 0), QStringLiteral("深红色")},
        {qRgb(255, 0, 0), QStringLiteral("红色")},
        {qRgb(0, 128, 0), QStringLiteral("绿色")},
        {qRgb(128, 128, 0), QStringLiteral("橄榄色")},
        {qRgb(0, 255, 0), QStringLiteral("浅绿色")},
        {qRgb(255, 255, 0), QStringLiteral("黄色")},
        {qRgb(0, 0, 128), QStringLiteral("藏青色")},
        {qRgb(128, 0, 128), QStringLiteral("紫色")},
        {qRgb(0, 128, 128), QStringLiteral("深青色")},
        {qRgb(128, 128, 128), QStringLiteral("灰色")},
        {qRgb(192, 192, 192), QStringLiteral("银色")},
        {qRgb(0, 0, 255), QStringLiteral("蓝色")},
        {qRgb(255, 0, 255), QStringLiteral("紫红色")},
        {qRgb(0, 255, 255), QStringLiteral("浅青色")},
        {qRgb(255, 255, 255), QStringLiteral("白色")},
    };
    return colors;
}

QString TextColorName(QRgb rgb) {
    for (const NamedColor& color : StandardTextColors())
        if (Opaque(rgb) == color.rgb) return color.name;
    return QStringLiteral("自定义色");
}

FontDialog::FontDialog(const Choice& choice, QWidget* parent) : QDialog(parent), m_initial(choice) {
    setWindowTitle(QStringLiteral("字体"));
    m_faces = new QComboBox(this);
    m_faces->setObjectName(QString::number(kFaceBox));
    m_faces->setEditable(true);
    m_faces->addItems(QFontDatabase::families());
    // Without this entry, a stored face that is missing on this machine could not be picked again
    // after the user had tried another.
    if (m_faces->findText(choice.face) < 0) m_faces->insertItem(0, choice.face);
    m_faces->setCurrentText(choice.face);

    m_styles = new QComboBox(this);
    m_styles->setObjectName(QString::number(kStyleBox));
    m_styles->addItems({QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"),
                        QStringLiteral("粗斜体")});
    // Several weights share one entry here; GetChoice uses the same StyleOf to tell whether the
    // user moved away from it.
    m_styles->setCurrentIndex(StyleOf(choice.weight, choice.italic));

    m_sizes = new QComboBox(this);
    m_sizes->setObjectName(QString::number(kSizeBox));
    m_sizes->setEditable(true);
    // Points as the size box shows them ("10.5", "9.75"): what the box takes is a number field's,
    // so the program's entry watch gives it the ASCII forms and refuses the rest with the beep.
    auto* sizes = new QDoubleValidator(1, 1638, 2, m_sizes);
    // Standard notation refuses exponents such as "1e2".
    sizes->setNotation(QDoubleValidator::StandardNotation);
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    sizes->setLocale(plain);
    m_sizes->setValidator(sizes);
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_sizes->addItem(QString::number(points));
    // The box is editable, so a size missing from the list, such as 10.5, still shows as text.
    m_sizes->setCurrentText(SizeText(choice.pointSize));

    m_strikeOut = new QCheckBox(QStringLiteral("删除线(&K)"), this);
    m_strikeOut->setObjectName(QString::number(kStrikeOutCheck));
    m_strikeOut->setChecked(choice.strikeOut);
    m_underline = new QCheckBox(QStringLiteral("下划线(&U)"), this);
    m_underline->setObjectName(QString::number(kUnderlineCheck));
    m_underline->setChecked(choice.underline);
    m_colors = new QComboBox(this);
    m_colors->setObjectName(QString::number(kColorBox));
    // The item data is stored as a QRgb; findData in SetColor and value<QRgb> in GetChoice depend
    // on that type.
    for (const NamedColor& standard : StandardTextColors())
        m_colors->addItem(ColorIcon(standard.rgb), standard.name,
                          QVariant::fromValue(standard.rgb));
    // Must stay ahead of the connections below: m_sample does not exist yet, and UpdateSample
    // would use it.
    SetColor(choice.color);

    m_sample = new QLabel(QStringLiteral("AaBbYyZz 微软中文"), this);
    m_sample->setObjectName(QString::number(kSample));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(60);

    auto* grid = new QGridLayout;
    // Captions and boxes are paired by index. The buddy makes the caption's mnemonic, Alt+F for
    // the first, move the focus to its box.
    const char16_t* captions[] = {u"字体(&F)：", u"字形(&Y)：", u"大小(&S)："};
    QComboBox* boxes[] = {m_faces, m_styles, m_sizes};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf16(captions[i]), this);
        label->setBuddy(boxes[i]);
        grid->addWidget(label, 0, i);
        grid->addWidget(boxes[i], 1, i);
    }
    auto* effects = new QGroupBox(QStringLiteral("效果"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    auto* colorLabel = new QLabel(QStringLiteral("颜色(&C)："), effects);
    colorLabel->setBuddy(m_colors);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(m_colors);
    auto* sampleBox = new QGroupBox(QStringLiteral("示例"), this);
    (new QVBoxLayout(sampleBox))->addWidget(m_sample);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(sampleBox, 2, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // currentTextChanged covers both typing in the editable boxes and picking an entry, so the
    // sample follows half-typed input too.
    for (QComboBox* box : {m_faces, m_styles, m_sizes, m_colors})
        connect(box, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    for (QCheckBox* box : {m_strikeOut, m_underline})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    // The controls were filled before the signals were connected, so the first sample has to be
    // drawn explicitly.
    UpdateSample();
}

FontDialog::Choice FontDialog::GetChoice() const {
    // Starting from the initial choice means that a value the controls cannot show exactly
    // survives unless the user changes it.
    Choice choice = m_initial;
    choice.face = m_faces->currentText();
    bool isNumber = false;
    const double points = m_sizes->currentText().toDouble(&isNumber);
    // Compares the displayed texts, not the numbers: an initial 10.4567 shows as "10.46" and, left
    // alone, returns as 10.4567. Empty or unreadable text, which occurs while the user types, also
    // keeps the initial size.
    if (isNumber && points > 0 && SizeText(points) != SizeText(m_initial.pointSize))
        choice.pointSize = points;
    const int style = m_styles->currentIndex();
    // An initial weight of 600 shows as bold and is kept while that entry is selected. Choosing
    // bold italic instead gives 700 with italic; going back to bold gives 600 again.
    if (style != StyleOf(m_initial.weight, m_initial.italic)) {
        choice.weight = style >= kBold ? 700 : 400;
        choice.italic = style == kItalic || style == kBoldItalic;
    }
    choice.strikeOut = m_strikeOut->isChecked();
    choice.underline = m_underline->isChecked();
    choice.color = m_colors->currentData().value<QRgb>();
    return choice;
}

void FontDialog::SetStyle(int style) {
    m_styles->setCurrentIndex(style);
}

void FontDialog::SetColor(QRgb color) {
    // The entries hold opaque values, so the colour must be made opaque before the search.
    const QRgb opaque = Opaque(color);
    int index = m_colors->findData(QVariant::fromValue(opaque));
    if (index < 0) {
        // One entry for a colour that is not standard, replaced by the next such colour.
        const int custom = int(StandardTextColors().size());
        if (m_colors->count() > custom) m_colors->removeItem(custom);
        m_colors->addItem(ColorIcon(opaque), TextColorName(opaque), QVariant::fromValue(opaque));
        index = custom;
    }
    // Selected last, because removing a selected custom entry makes the box move to another one in
    // between.
    m_colors->setCurrentIndex(index);
}

void FontDialog::UpdateSample() {
    const Choice choice = GetChoice();
    QFont font(choice.face);
    // QFont needs a size above zero, and the initial size, which GetChoice can hand back, is not
    // checked. A size of 0 is drawn at 1 point; the clamp below likewise draws a weight of 0 as
    // 100. Both affect the sample, not the result of GetChoice.
    font.setPointSizeF(std::max(1.0, choice.pointSize));
    font.setWeight(QFont::Weight(std::clamp(choice.weight, 100, 900)));
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    m_sample->setFont(font);
    // Works on a copy of the label's palette so that its other colours stay as they are.
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, QColor(choice.color));
    m_sample->setPalette(palette);
}

}  // namespace platform::app
