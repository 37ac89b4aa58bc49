#pragma once
// The fonts of fonts-noto-cjk for one test: the tests that read printed PDFs back print with the
// Chinese fonts most Linux desktops have ("Noto Serif CJK SC", "Noto Sans CJK SC", which the
// program prefers when installed), on top of the fonts every test process is pinned to. The
// fonts are added as application fonts while the object lives.
//
//   NotoCjkFonts noto;
//   ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();

#include <QList>
#include <QString>

class NotoCjkFonts {
public:
    NotoCjkFonts();
    ~NotoCjkFonts();
    NotoCjkFonts(const NotoCjkFonts&) = delete;
    NotoCjkFonts& operator=(const NotoCjkFonts&) = delete;

    // True when every font file was found and added.
    bool Installed() const { return m_missing.isEmpty(); }
    // What is missing, with the command that installs it.
    QString Missing() const;

private:
    QList<int> m_ids;
    QStringList m_missing;
};
