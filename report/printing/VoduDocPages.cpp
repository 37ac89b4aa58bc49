// The report's page model: the body between the fixed rows and columns, the space one page
// leaves for it, and how the body is cut into pages by that space and by the user's breaks.
// Every page repeats the fixed rows and columns around its part of the body.
//
// Walking the body columns (rows likewise): each adds its width (plus both fixed bands in
// column-by-column printing, where every column prints as a strip of its own); a page ends after
// a column when the next would reach the space, when the space is reached, or when the column
// before it is a break (so a break on column k ends its page after column k + 1). A page end
// after the last body column adds no page. A body without columns walks none: one page across,
// holding the fixed columns alone, as the screen shows them.

#include <algorithm>
#include <vector>

#include "report/document/VoduDoc.h"

namespace {

struct Walk {
    int first = 0;  // first body index
    int end = 0;    // index after the last
    int space = 0;  // the page's room
    int fixed = 0;  // both fixed bands, added per index when strips are printed
    bool strips = false;
};

// The page ends after each index of the walk, in order.
template <class Size, class IsBreak>
std::vector<int> PageEnds(const Walk& w, Size size, IsBreak isBreak) {
    std::vector<int> ends;
    int used = 0;
    const int perIndex = w.strips ? w.fixed : 0;
    for (int i = w.first; i < w.end; ++i) {
        used += size(i) + perIndex;
        const bool last = i == w.end - 1;
        const bool full = (!last && used + size(i + 1) + perIndex >= w.space) || used >= w.space;
        const bool broken = i > 0 && isBreak(i - 1) && !w.strips;
        if (full || broken) {
            if (!last) ends.push_back(i);
            used = 0;
        }
    }
    return ends;
}

}  // namespace

CIntPair CVoduDoc::SumExtents(int col0, int row0, int col1, int row1) const {
    const CVoduData& d = m_data;
    CIntPair sum;
    for (int c = std::max(col0, 0); c < col1 && c < d.nColWidth.size(); ++c)
        sum.x += d.nColWidth[c];
    for (int r = std::max(row0, 0); r < row1 && r < d.nRowHeight.size(); ++r)
        sum.y += d.nRowHeight[r];
    return sum;
}

int CVoduDoc::GetBodyRange(CIntRect& rect) const {
    const CVoduData& d = m_data;
    const auto cut = [](int count, int lead, int trail, int32_t& first, int32_t& end) {
        const int all = std::max(count, 0);
        first = std::clamp(lead, 0, all);
        end = std::clamp(all - trail, int(first), all);
    };
    cut(d.nColNum, d.rectStatic.left, d.rectStatic.right, rect.left, rect.right);
    cut(d.nRowNum, d.rectStatic.top, d.rectStatic.bottom, rect.top, rect.bottom);
    return rect.right > rect.left && rect.bottom > rect.top ? 1 : 0;
}

int CVoduDoc::GetPrintableArea(int scale, CIntPair& area) const {
    const CVoduData& d = m_data;
    if (scale <= 0) return 0;
    int width = d.sizePaper.x - d.rectBound.left - d.rectBound.right;
    int length = d.sizePaper.y - d.rectBound.top - d.rectBound.bottom;
    if (width <= 0 || length <= 0) return 0;
    width = int(qint64(width) * 100 / scale);
    length = int(qint64(length) * 100 / scale);
    CIntRect body;
    GetBodyRange(body);
    width -= SumExtents(0, 0, body.left, 0).x + SumExtents(body.right, 0, d.nColNum, 0).x;
    length -= SumExtents(0, 0, 0, body.top).y + SumExtents(0, body.bottom, 0, d.nRowNum).y;
    area = {width, length};
    const bool across = width > 0 || body.right == body.left;
    const bool down = length > 0 || body.bottom == body.top;
    return across && down ? 1 : 0;
}

CIntPair CVoduDoc::CountPages(int scale) const {
    CIntPair area;
    CIntRect body;
    if (!GetPrintableArea(scale, area)) return {};
    GetBodyRange(body);
    const CVoduData& d = m_data;
    const int fixedWidth =
        SumExtents(0, 0, body.left, 0).x + SumExtents(body.right, 0, d.nColNum, 0).x;
    const int fixedLength =
        SumExtents(0, 0, 0, body.top).y + SumExtents(0, body.bottom, 0, d.nRowNum).y;
    const Walk columns{body.left, body.right, area.x, fixedWidth, bPrintByColumns != 0};
    const Walk rows{body.top, body.bottom, area.y, fixedLength, bPrintByRows != 0};
    const auto width = [&d](int c) { return c < d.nColWidth.size() ? int(d.nColWidth[c]) : 0; };
    const auto height = [&d](int r) { return r < d.nRowHeight.size() ? int(d.nRowHeight[r]) : 0; };
    const auto columnBreak = [this](int i) { return IsColumnBreak(i) != 0; };
    const auto rowBreak = [this](int i) { return IsRowBreak(i) != 0; };
    return {int(PageEnds(columns, width, columnBreak).size()) + 1,
            int(PageEnds(rows, height, rowBreak).size()) + 1};
}

CIntRect CVoduDoc::GetPageRange(int colPage, int rowPage) const {
    CIntPair area;
    CIntRect body;
    if (!GetPrintableArea(m_data.nLpFact, area)) return {};
    GetBodyRange(body);
    const CVoduData& d = m_data;
    const int fixedWidth =
        SumExtents(0, 0, body.left, 0).x + SumExtents(body.right, 0, d.nColNum, 0).x;
    const int fixedLength =
        SumExtents(0, 0, 0, body.top).y + SumExtents(0, body.bottom, 0, d.nRowNum).y;
    const Walk columns{body.left, body.right, area.x, fixedWidth, bPrintByColumns != 0};
    const Walk rows{body.top, body.bottom, area.y, fixedLength, bPrintByRows != 0};
    const auto width = [&d](int c) { return c < d.nColWidth.size() ? int(d.nColWidth[c]) : 0; };
    const auto height = [&d](int r) { return r < d.nRowHeight.size() ? int(d.nRowHeight[r]) : 0; };
    const auto columnBreak = [this](int i) { return IsColumnBreak(i) != 0; };
    const auto rowBreak = [this](int i) { return IsRowBreak(i) != 0; };
    // A page starts after the previous page's end and ends at its own (or at the body's end).
    const auto range = [](const Walk& walk, const std::vector<int>& ends, int page) {
        const int start = page <= 0                     ? walk.first
                          : page - 1 < int(ends.size()) ? ends[page - 1] + 1
                                                        : walk.end;
        const int stop = page < int(ends.size()) ? ends[page] + 1 : walk.end;
        return std::pair<int, int>(start, std::max(start, stop));
    };
    const auto [c0, c1] = range(columns, PageEnds(columns, width, columnBreak), colPage);
    const auto [r0, r1] = range(rows, PageEnds(rows, height, rowBreak), rowPage);
    return {c0, r0, c1, r1};
}

int CVoduDoc::IsColumnBreak(int index) const {
    return m_data.colBreaks.contains(index) ? 1 : 0;
}

int CVoduDoc::IsRowBreak(int index) const {
    return m_data.rowBreaks.contains(index) ? 1 : 0;
}
