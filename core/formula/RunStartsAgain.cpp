/*
 * Turns the outcome of one stretch of a run into the text for the user, where an empty text means
 * the run may go on.
 */
#include "core/formula/RunStartsAgain.h"

#include <new>

#include "platform/io/DescribedError.h"

QString RunFailedText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral(
            "内存不足，计算没有完成。\n"
            "计算已回到开始，请关闭其他程序后重新开始。");
    // UserText is used as it is, while what() is read as text in the system's local 8-bit
    // encoding.
    const auto* described = dynamic_cast<const platform::io::DescribedError*>(&error);
    return QStringLiteral("计算没有完成：\n") +
           (described ? described->UserText() : QString::fromLocal8Bit(error.what())) +
           QStringLiteral("\n计算已回到开始，请重新开始。");
}

QString GoOnWithRun(const std::function<bool()>& stretch) {
    try {
        return stretch() ? QString() : RunStartsAgainText();
    } catch (const std::exception& error) {
        return RunFailedText(error);
    }
}
