/*
 * Wraps a QStringList behind int indexes. GetAt, SetAtGrow, InsertAt and RemoveAt tolerate indexes
 * outside the array, whereas SetAt and both subscript operators rely on the caller to stay inside
 * it.
 */
#include "core/text/TextArray.h"

CTextArray::~CTextArray() = default;

void CTextArray::SetSize(int count) {
    if (count <= 0) {
        m_texts.clear();
        return;
    }
    m_texts.resize(count);
}

int CTextArray::Add(const QString& text) {
    m_texts.append(text);
    return int(m_texts.size()) - 1;
}

void CTextArray::Append(const CTextArray& other) {
    m_texts.append(other.m_texts);
}

QString CTextArray::GetAt(int index) const {
    return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
}

void CTextArray::SetAtGrow(int index, const QString& text) {
    if (index < 0) return;
    if (index >= m_texts.size()) m_texts.resize(index + 1);
    m_texts[index] = text;
}

void CTextArray::SetAt(int index, const QString& text) {
    ElementAt(index) = text;
}

// The reference points into the list, so do not keep it across calls that resize the array.
QString& CTextArray::ElementAt(int index) {
    Q_ASSERT(index >= 0 && index < m_texts.size());
    return m_texts[index];
}

const QString& CTextArray::operator[](int index) const {
    Q_ASSERT(index >= 0 && index < m_texts.size());
    return m_texts[index];
}

void CTextArray::InsertAt(int index, const QString& text, int count) {
    if (index < 0 || count <= 0) return;
    // With 2 elements and index 4, two empty texts come first and the insertion then lands at 4.
    if (index > m_texts.size()) m_texts.resize(index);
    m_texts.insert(index, count, text);
}

void CTextArray::RemoveAt(int index, int count) {
    if (index < 0 || index >= m_texts.size() || count <= 0) return;
    // Clamped to the tail: removing 10 from index 3 of 5 elements takes 2.
    m_texts.remove(index, std::min<qsizetype>(count, m_texts.size() - index));
}

void CTextArray::ClearTexts() {
    for (QString& text : m_texts) text.clear();
}
