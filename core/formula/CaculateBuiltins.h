#pragma once
// The functions the base calculator serves itself: conditions and rate tables (iif, caseif,
// caseone), text work (strrepl, formatcode, len, val, str, left, right, trim, triml, trimr),
// round, date, money, num and fifteen mathematical functions. Every other name goes to the
// calculator's CallFunction hook.

#include <QStringView>

#include "core/formula/CaculateArguments.h"
#include "core/formula/CaculateValue.h"

class CCaculate;

namespace caculate {

// Evaluates a call with its split, unevaluated arguments into the value (the empty number before
// the function runs); FALSE with the calculator's error code set.
using BuiltinFunction = bool (*)(CCaculate& calculator, const ArgumentList& arguments,
                                 Value& result);

// The built-in function of that name (compared case-sensitively), or nullptr.
BuiltinFunction FindBuiltin(QStringView name);

}  // namespace caculate
