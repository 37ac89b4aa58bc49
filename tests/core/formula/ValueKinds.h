#pragma once
// Short names for the calculator's value kinds in the formula tests' tables.

#include "core/formula/Caculate.h"

constexpr int N = CCaculate::kNumber;
constexpr int T = CCaculate::kText;
