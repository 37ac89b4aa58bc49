#pragma once
// CTextArray: the array of texts that every module uses to pass lists of texts (form rows,
// parameter lists, column formulas).

#include <QString>
#include <QStringList>
#include <initializer_list>

class CTextArray {
public:
    CTextArray() = default;
    CTextArray(std::initializer_list<QString> texts) : m_texts(texts) {}
    CTextArray(const CTextArray& other) = default;
    CTextArray& operator=(const CTextArray& other) = default;
    CTextArray(CTextArray&& other) noexcept = default;
    CTextArray& operator=(CTextArray&& other) noexcept = default;
    virtual ~CTextArray();

    int GetSize() const { return int(m_texts.size()); }
    int GetCount() const { return int(m_texts.size()); }
    int GetUpperBound() const { return int(m_texts.size()) - 1; }
    bool IsEmpty() const { return m_texts.isEmpty(); }

    // New elements are empty texts; a count of 0 or below empties the array.
    void SetSize(int count);
    int Add(const QString& text);
    void Append(const CTextArray& other);
    void Copy(const CTextArray& other) { m_texts = other.m_texts; }
    void RemoveAll() { m_texts.clear(); }

    // A copy of the element; the empty text outside the array.
    QString GetAt(int index) const;
    // Sets the element, growing the array with empty texts when the index lies past the end.
    void SetAtGrow(int index, const QString& text);
    void SetAt(int index, const QString& text);
    QString& ElementAt(int index);
    QString& operator[](int index) { return ElementAt(index); }
    const QString& operator[](int index) const;

    // Inserts `count` copies of the text at the index (past the end: grows to it first).
    void InsertAt(int index, const QString& text, int count = 1);
    // Removes up to `count` elements at the index; indexes outside the array remove nothing.
    void RemoveAt(int index, int count = 1);

    // Same count and equal texts at every index.
    bool IsEqual(const CTextArray& other) const { return m_texts == other.m_texts; }
    // Every element becomes the empty text; the count stays.
    void ClearTexts();

    const QStringList& Texts() const { return m_texts; }

private:
    QStringList m_texts;
};
