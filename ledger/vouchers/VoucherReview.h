#pragma once
// Review posts a voucher: a second operator checks an entered voucher and marks it and its lines
// reviewed, after which the books count it. Cancelling returns it to entered, only by its reviewer
// and only while its month is open. Both refuse with a message and change nothing; when they
// change, header, lines and the references of other modules change together in one transaction.
//
//   QString why;
//   if (!ReviewVoucher(why, "03", "0001", Session{db, 2007, "103"})) Message(why);
//
// Only a voucher that balances within 0.001 and in whole cents (amounts beyond 13 integer digits
// never balance), has debit and credit lines, memos on every line, lowest-level accounts of the
// chart and obeys the entry types is posted.
//
// Other programs may have the year file open: the checks and the marking run in one transaction
// that takes the file's write lock before the first check, so what was checked is what is marked.
// A file another program keeps busy beyond the busy timeout is a refusal whose message says so.
// A full disk or an I/O error may strike after the commit went through: the file is read again,
// and the message holds the error and whether the file holds the change; a change it holds is
// returned as made (1, with that message), so that the caller shows it and goes on as after a
// success. Other engine errors reach the caller as platform::db::DbException after the
// roll-back.

#include <QString>

#include "core/session/Session.h"

// 1 reviewed by the session's operator (`message` empty unless a disk fault came after the
// commit); 0 refused with the reason in `message`.
int ReviewVoucher(QString& message, const QString& month, const QString& number,
                  const Session& session);
// 1 returned to entered by the session's operator, its reviewer (`message` as for the review);
// 0 refused with the reason in `message`.
int CancelVoucherReview(QString& message, const QString& month, const QString& number,
                        const Session& session);
