#pragma once
// What a calculation run says (the report calculation, the report audit, a voucher made from an
// entry template) when the user lets it go on after it waited and a file it had read changed
// meanwhile (CCaculateChild::ResumeFetchRun): its results so far belong to a state the file no
// longer holds, so it is back at its start and computes everything again from the file as it is.

#include <QString>

inline QString RunStartsAgainText() {
    return QStringLiteral(
        "计算暂停期间，其他程序修改了数据文件，已算出的结果与文件不再一致。\n"
        "计算已回到开始，请重新开始。");
}
