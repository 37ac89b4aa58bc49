/*
 * Lets the user decide, attribute by attribute, how a font is to change, and marks in a
 * description what was written. The constructor turns the incoming font and markers into one of
 * three states for each style, OnInitDialog fills the boxes, and the tabs and radio buttons then
 * edit the flag arrays, of which exactly one is true for a style. Swatch and preview repaint from
 * the same state. ValidateData captures the box texts on OK and GetFontStyle works from those
 * captured texts, so it must be called after it.
 */
#include "ui/print/CFontStyleDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/print/PrintFonts.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/print/CColorPopupDlg.h"
#include "ui/print/ColorRef.h"

namespace {

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

// The markers of the four styles: when needed, when not needed.
constexpr char kStyleMarkers[CFontStyleDlg::kStyleCount][2] = {
    {'G', 'H'}, {'A', 'B'}, {'C', 'D'}, {'E', 'F'}};

// The faces the system stores; they draw with the installed Chinese fonts.
const QStringList& StoredFaces() {
    static const QStringList faces = {QStringLiteral("宋体"), QStringLiteral("黑体"),
                                      QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋_GB2312")};
    return faces;
}

const QStringList& FontSizes() {
    static const QStringList sizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "26", "28", "36", "48", "72"};
    return sizes;
}

// A frame whose inside the dialog paints.
class PaintedFrame : public QFrame {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    PaintedFrame(QWidget* parent, Painter paint) : QFrame(parent), m_paint(std::move(paint)) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

protected:
    // The base class draws the sunken border first; the callback then gets contentsRect(), the
    // area within it, so that filling the area leaves the border intact.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        m_paint(painter, contentsRect());
    }

private:
    Painter m_paint;
};

}  // namespace

// Searching for and writing markers both go through here, so a plain letter in a description
// without its ESC never counts as a marker.
QString CFontStyleDlg::Marker(char letter) {
    return QString(QChar(kEscape)) + QLatin1Char(letter);
}

CFontStyleDlg::CFontStyleDlg(const LogFont& font, int colour, const QString& description,
                             QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_font(font),
      m_description(description),
      m_colour(colour),
      m_incomingColour(colour) {
    setWindowTitle(QStringLiteral("字体"));
    const auto holds = [&](char letter) { return description.contains(Marker(letter)); };
    // A colour marker on the way in means the colour is mixed: the swatch starts without a colour,
    // while m_incomingColour still serves the preview.
    m_colourSet = !holds('Q');
    // Only a weight of exactly 700 counts as bold here; the other three take any non-zero value as
    // set.
    const bool flags[kStyleCount] = {font.lfWeight == kBoldWeight, font.lfItalic != 0,
                                     font.lfUnderline != 0, font.lfStrikeOut != 0};
    for (int style = 0; style < kStyleCount; ++style) {
        // Either letter of a pair is enough to mark the style as mixed, and it outranks the font's
        // own flag: with ESC "B" in the description, italic starts as kept even if lfItalic is 1.
        if (holds(kStyleMarkers[style][0]) || holds(kStyleMarkers[style][1])) {
            m_keep[style] = true;
        } else if (flags[style]) {
            m_need[style] = true;
        } else {
            m_notNeeded[style] = true;
        }
    }

    auto* faceLabel = new QLabel(QStringLiteral("字体(&F)"), this);
    m_faceBox = ui::WithId(new QComboBox(this), kFaceBox);
    auto* sizeLabel = new QLabel(QStringLiteral("字号(&S)"), this);
    m_sizeBox = ui::WithId(new QComboBox(this), kSizeBox);

    auto* effects = new QGroupBox(QStringLiteral("特殊效果"), this);
    m_tabs = ui::WithId(new QTabBar(effects), kStyleTab);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setDrawBase(false);
    m_states = new QButtonGroup(this);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_tabs);
    const QString stateTexts[3] = {QStringLiteral("需要"), QStringLiteral("不需要"),
                                   QStringLiteral("保持原状")};
    for (int state = kNeed; state <= kKeep; ++state) {
        // The state number is both the button's id in the group and its offset from kNeedRadio, so
        // states 0, 1 and 2 get the control ids 1007, 1008 and 1009. ShowStyleTab finds the button
        // again by that state.
        auto* radio = ui::WithId(new QRadioButton(stateTexts[state], effects), kNeedRadio + state);
        m_states->addButton(radio, state);
        effectsLayout->addWidget(radio);
    }

    auto* colourGroup = new QGroupBox(QStringLiteral("颜色(&C)"), this);
    m_swatch = ui::WithId(
        new PaintedFrame(colourGroup, [this](QPainter& painter,
                                             const QRect& area) { PaintSwatch(painter, area); }),
        kColourSwatch);
    m_swatch->setMinimumSize(90, 24);
    auto* colourButton = ui::WithId(new QToolButton(colourGroup), kColourButton);
    colourButton->setArrowType(Qt::DownArrow);
    auto* colourLayout = new QHBoxLayout(colourGroup);
    colourLayout->addWidget(m_swatch, 1);
    colourLayout->addWidget(colourButton);

    auto* previewGroup = new QGroupBox(QStringLiteral("预  览"), this);
    m_preview = ui::WithId(
        new PaintedFrame(previewGroup, [this](QPainter& painter,
                                              const QRect& area) { PaintPreview(painter, area); }),
        kPreviewFrame);
    m_preview->setMinimumSize(260, 90);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(m_preview);

    auto* ok = ui::WithId(new QPushButton(QStringLiteral("确定"), this), platform::app::IDOK);
    auto* cancel =
        ui::WithId(new QPushButton(QStringLiteral("取消"), this), platform::app::IDCANCEL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(m_faceBox, 1, 0);
    grid->addWidget(m_sizeBox, 1, 1);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(colourGroup, 2, 1, Qt::AlignTop);
    grid->addWidget(previewGroup, 3, 0, 1, 2);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { ShowStyleTab(tab); });
    // idClicked comes from a user's click and not from setChecked, so ShowStyleTab can check a
    // button without SetStyleState running in return.
    connect(m_states, &QButtonGroup::idClicked, this, [this](int state) { SetStyleState(state); });
    // activated fires only for a choice by the user, even of the entry already shown, whereas
    // filling the box from code leaves the flag false. ValidateData relies on this to tell a
    // decision from an initial value.
    connect(m_faceBox, &QComboBox::activated, this, [this] { m_faceChanged = true; });
    connect(m_sizeBox, &QComboBox::activated, this, [this] {
        m_sizeChanged = true;
        m_colourChanged = true;
    });
    connect(m_faceBox, &QComboBox::currentIndexChanged, m_preview, [this] { m_preview->update(); });
    connect(m_sizeBox, &QComboBox::currentIndexChanged, m_preview, [this] { m_preview->update(); });
    connect(colourButton, &QToolButton::clicked, this, [this] { OnColourButton(); });
}

bool CFontStyleDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The blockers hold back the change signals while boxes and tabs are emptied and refilled. For
    // that reason the style tab and the preview are brought up to date by explicit calls at the
    // end.
    const QSignalBlocker blockFaces(m_faceBox);
    const QSignalBlocker blockSizes(m_sizeBox);
    const QSignalBlocker blockTabs(m_tabs);
    m_faceBox->clear();
    QStringList faces = QFontDatabase::families();
    // A stored face that the system does not list is put at the top, so that a font using it can
    // still be found by findText. Each one goes in front of the one before, so they end up in
    // reverse order.
    for (const QString& face : StoredFaces())
        if (!faces.contains(face)) faces.prepend(face);
    faces.removeDuplicates();
    m_faceBox->addItems(faces);
    m_sizeBox->clear();
    m_sizeBox->addItems(FontSizes());
    // Index -1 leaves the box without a choice, either because the face is mixed or because
    // findText has no exact match; the preview then falls back on the font's own face.
    m_faceBox->setCurrentIndex(m_description.contains(Marker('O'))
                                   ? -1
                                   : m_faceBox->findText(m_font.lfFaceName, Qt::MatchExactly));
    // The height is looked up as plain decimal text: 12 selects "12", while 15 is not in the list
    // and leaves the box empty.
    m_sizeBox->setCurrentIndex(
        m_description.contains(Marker('P'))
            ? -1
            : m_sizeBox->findText(QString::number(m_font.lfHeight), Qt::MatchExactly));
    while (m_tabs->count() > 0) m_tabs->removeTab(0);
    for (const QString& tab : {QStringLiteral("加粗"), QStringLiteral("斜体"),
                               QStringLiteral("下划线"), QStringLiteral("删除线")})
        m_tabs->addTab(tab);
    m_tabs->setCurrentIndex(m_styleTab);
    ShowStyleTab(m_styleTab);
    m_preview->update();
    return true;
}

void CFontStyleDlg::ShowStyleTab(int tab) {
    // A tab bar reports -1 when it has no current tab, which must not reach the arrays.
    if (tab < 0 || tab >= kStyleCount) return;
    m_styleTab = tab;
    const int state = m_need[tab] ? kNeed : m_notNeeded[tab] ? kNotNeeded : kKeep;
    m_states->button(state)->setChecked(true);
}

// Writes all three flags of the current tab's style, which keeps exactly one of them true.
// ShowStyleTab must have set m_styleTab to the visible tab before.
void CFontStyleDlg::SetStyleState(int state) {
    m_need[m_styleTab] = state == kNeed;
    m_notNeeded[m_styleTab] = state == kNotNeeded;
    m_keep[m_styleTab] = state == kKeep;
    m_preview->update();
}

void CFontStyleDlg::OnColourButton() {
    // The popup wants screen coordinates, here the swatch's lower left corner; the swatch's height
    // lets it open above instead when there is no room below.
    const QPoint below = m_swatch->mapToGlobal(QPoint(0, m_swatch->height()));
    CColorPopupDlg popup(m_colourSet ? m_colour : -1, below.x(), below.y(), m_swatch->height(),
                         this);
    if (popup.DoModal() != platform::app::IDOK) return;
    // OK without a chosen cell means keep the colour. m_colour then retains its old value, but
    // m_colourSet being false keeps it out of the swatch, the preview and GetFontStyle.
    m_colourSet = popup.IsChosen();
    if (m_colourSet) {
        m_colour = popup.GetColor();
        m_colourChanged = true;
    }
    m_swatch->update();
    m_preview->update();
}

void CFontStyleDlg::PaintSwatch(QPainter& painter, const QRect& area) const {
    const QRect inside = area.adjusted(2, 2, -2, -2);
    if (m_colourSet) {
        painter.fillRect(inside, ColorOfColorRef(m_colour));
        return;
    }
    painter.fillRect(inside, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, QStringLiteral("保持原状"));
}

void CFontStyleDlg::PaintPreview(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, palette().color(QPalette::Base));
    // An empty box falls back on the incoming font, so the preview still has a face and a size to
    // draw with when these are mixed or not listed.
    const QString face =
        m_faceBox->currentIndex() >= 0 ? m_faceBox->currentText() : m_font.lfFaceName;
    const int height =
        m_sizeBox->currentIndex() >= 0 ? TextToInt(m_sizeBox->currentText()) : m_font.lfHeight;
    // A kept style shows the incoming font's value, a decided one shows the decision.
    const auto styled = [&](int style, bool incoming) {
        return IsKept(style) ? incoming : m_need[style];
    };
    // A kept weight passes through unchanged, so an incoming 600 is previewed as 600 and not
    // forced to 400 or 700.
    const int weight =
        IsKept(kBold) ? m_font.lfWeight : (m_need[kBold] ? kBoldWeight : kNormalWeight);
    const QFont font = platform::print::FaceFont(
        face, height, weight, styled(kItalic, m_font.lfItalic != 0),
        styled(kUnderline, m_font.lfUnderline != 0), styled(kStrikeOut, m_font.lfStrikeOut != 0));
    const QRect text = area.adjusted(4, 4, -4, -4);
    painter.save();
    painter.setClipRect(text);
    painter.setFont(font);
    painter.setPen(ColorOfColorRef(m_colourSet ? m_colour : m_incomingColour));
    // The baseline lies one descent above the lower edge, so that letters such as "Q" and "g" keep
    // their lower parts; a sample too large for the area is cut off by the clip rectangle.
    painter.drawText(QPoint(text.left(), text.bottom() - painter.fontMetrics().descent()),
                     PreviewSample());
    painter.restore();
}

// Captures the texts for GetFontStyle. An empty text stands for "not decided", either because the
// user never picked an entry or because the box has no current one.
bool CFontStyleDlg::ValidateData() {
    m_faceText =
        m_faceChanged && m_faceBox->currentIndex() >= 0 ? m_faceBox->currentText() : QString();
    m_sizeText =
        m_sizeChanged && m_sizeBox->currentIndex() >= 0 ? m_sizeBox->currentText() : QString();
    return true;
}

// Touches only what was decided: an attribute left out of the description keeps the value the
// caller passed in.
void CFontStyleDlg::GetFontStyle(LogFont& font, int& colour, QString& description) const {
    description.clear();
    if (!m_faceText.isEmpty()) {
        font.lfFaceName = m_faceText;
        description += Marker('O');
    }
    if (!m_sizeText.isEmpty()) {
        font.lfHeight = TextToInt(m_sizeText);
        description += Marker('P');
    }
    // Both flags are needed: after a colour was picked and then "保持原状" chosen, m_colourChanged is
    // still true but there is no colour to hand back.
    if (m_colourChanged && m_colourSet) {
        colour = m_colour;
        description += Marker('Q');
    }
    // Bold has no flag field, as it lives in lfWeight; its null entry is never dereferenced
    // because the loop handles kBold in its own branch.
    int* const flags[kStyleCount] = {nullptr, &font.lfItalic, &font.lfUnderline, &font.lfStrikeOut};
    for (int style = 0; style < kStyleCount; ++style) {
        if (m_keep[style]) continue;
        const bool need = m_need[style];
        if (style == kBold) {
            font.lfWeight = need ? kBoldWeight : kNormalWeight;
        } else {
            *flags[style] = need ? 1 : 0;
        }
        // The first letter of the pair means needed, the second not needed: italic switched off
        // sets lfItalic to 0 and adds ESC "B". A style that was never mixed is written and marked
        // even if the user did not touch it.
        description += Marker(kStyleMarkers[style][need ? 0 : 1]);
    }
}
