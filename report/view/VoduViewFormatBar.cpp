// The report view's side of the format toolbar: filling its three combos when the first pane
// of a window is shown, and finding them from any pane.

#include <QComboBox>
#include <QFontDatabase>
#include <algorithm>

#include "report/document/VoduDoc.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduView.h"

namespace {

// Built once per run and shared by every window.
const QStringList& SizeTexts() {
    static const QStringList sizes = {
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    return sizes;
}

// The combo steps by 25 from 25%, so 100 gives item 3 and 200 gives item 7. A value between steps
// takes the lower one, 110 also giving 3, and one past the list, such as 300 with item 11, clears
// the choice.
void SelectZoom(QComboBox* zoom, int percent) {
    if (!zoom) return;
    const int item = (percent - 25) / 25;
    zoom->setCurrentIndex(item >= 0 && item < zoom->count() ? item : -1);
}

}  // namespace

// Returned by reference so that a caller can put another source in place; the one static object
// serves all views.
std::function<QStringList()>& CVoduView::FontFamilySource() {
    static std::function<QStringList()> source = [] { return QFontDatabase::families(); };
    return source;
}

QComboBox* CVoduView::GetFontCombo() const {
    const CVoduChildFrm* frame = GetFrame();
    return frame && frame->GetFormatBar() ? frame->GetFormatBar()->pFontCombo : nullptr;
}

QComboBox* CVoduView::GetSizeCombo() const {
    const CVoduChildFrm* frame = GetFrame();
    return frame && frame->GetFormatBar() ? frame->GetFormatBar()->pSizeCombo : nullptr;
}

QComboBox* CVoduView::GetZoomCombo() const {
    const CVoduChildFrm* frame = GetFrame();
    return frame && frame->GetFormatBar() ? frame->GetFormatBar()->pZoomCombo : nullptr;
}

// The font combo's count tells whether the bar is filled already. If it is, the pane just shows
// its own document's zoom and leaves the lists and connections alone.
void CVoduView::FillFormatBar() {
    bComboChoicePending = 0;
    QComboBox* font = GetFontCombo();
    const CVoduDoc* doc = GetDoc();
    const int zoom = doc ? doc->GetData().nScrFact : 100;
    if (!font) return;
    if (font->count() > 0) {
        // A pane added by splitting finds the bar filled.
        SelectZoom(GetZoomCombo(), zoom);
        return;
    }
    QStringList names;
    for (const QString& family : FontFamilySource()()) {
        // Sorted, each face once.
        const auto at = std::lower_bound(names.begin(), names.end(), family,
                                         [](const QString& a, const QString& b) {
                                             // Search and equality test must both ignore case, or
                                             // the order would not hold. Of "Arial" and "arial"
                                             // the one met first stays.
                                             return a.compare(b, Qt::CaseInsensitive) < 0;
                                         });
        if (at != names.end() && at->compare(family, Qt::CaseInsensitive) == 0) continue;
        names.insert(at, family);
    }
    font->addItems(names);
    // Qt selects the first item when an empty combo is filled, so the choice is cleared again.
    font->setCurrentIndex(-1);
    FillSizeAndZoomCombos();
    if (QComboBox* size = GetSizeCombo()) size->setCurrentIndex(-1);
    SelectZoom(GetZoomCombo(), zoom);
    // Connected last, so the index changes made while filling come before these connections.
    ConnectFormatCombos();
}

int CVoduView::FillSizeAndZoomCombos() {
    QComboBox* size = GetSizeCombo();
    QComboBox* zoom = GetZoomCombo();
    // Without a size combo the zoom combo stays unfilled too.
    if (!size) return 0;
    if (size->count() > 0) return size->count();
    size->clear();
    size->addItems(SizeTexts());
    // Item 5 is "14"; FillFormatBar clears this choice afterwards.
    size->setCurrentIndex(5);
    if (zoom) {
        // SelectZoom computes its item from this order and step, so the two must change together.
        zoom->addItems({QStringLiteral(" 25%"), QStringLiteral(" 50%"), QStringLiteral(" 75%"),
                        QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"),
                        QStringLiteral("175%"), QStringLiteral("200%")});
        zoom->setCurrentIndex(3);
    }
    return size->count();
}
