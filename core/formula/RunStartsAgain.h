#pragma once
// What a calculation run says (the report calculation, the report audit, a voucher made from an
// entry template, the data-relation check) when it is back at its start and computes everything
// again: when the user lets it go on after it waited and a file it had read changed meanwhile
// (CCaculateChild::ResumeFetchRun), since its results so far belong to a state the file no longer
// holds; and when it failed (its memory refused, the engine refusing a read), since what it
// computed is not whole.
//
//   const QString told = GoOnWithRun([&] { return run.Run(pause); });
//   if (!told.isEmpty()) { run.StartAgain(doc); Message(told, ...); }
//
// A run that fails ends itself first (CRelationCalculator::EndFetchRunOnFailure): it holds no
// read of any file while the user reads the message.

#include <QString>
#include <exception>
#include <functional>

inline QString RunStartsAgainText() {
    return QStringLiteral(
        "计算暂停期间，其他程序修改了数据文件，已算出的结果与文件不再一致。\n"
        "计算已回到开始，请重新开始。");
}

// The message for a run that failed with the exception: what went wrong, in the user's words.
QString RunFailedText(const std::exception& error);

// Computes one stretch of a run between two waits (`stretch` is false when a file changed while
// the run waited). What to tell the user before the run starts again: RunStartsAgainText, or
// RunFailedText when the stretch threw; empty when the run went on.
QString GoOnWithRun(const std::function<bool()>& stretch);
