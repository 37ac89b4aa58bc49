/*
 * Ends each written line with CR LF and turns numbers into texts of six or two fixed decimals.
 */
#include "ledger/stdinterface/StdInterfaceFiles.h"

#include "core/text/DelimitedTokens.h"

void StdInterfaceWriter::WriteLine(const QString& line) {
    WriteDelimitedToken(m_file, line, QStringLiteral("\r\n"));
}

QString SixDecimals(double value) {
    return QString::number(value, 'f', 6);
}

QString TwoDecimals(double value) {
    return QString::number(value, 'f', 2);
}
