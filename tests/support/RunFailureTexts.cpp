/*
 * Spells the messages out literally, so that a changed wording in the program fails the tests
 * comparing against them.
 */
#include "tests/support/RunFailureTexts.h"

#include "platform/db/EngineErrorText.h"

QString MemoryRefusedTold() {
    return QStringLiteral(
        "内存不足，计算没有完成。\n"
        "计算已回到开始，请关闭其他程序后重新开始。");
}

QString EngineFaultTold(const platform::db::DbException& fault) {
    return QStringLiteral("计算没有完成：\n") + platform::db::EngineErrorText(fault) +
           QStringLiteral("\n计算已回到开始，请重新开始。");
}
