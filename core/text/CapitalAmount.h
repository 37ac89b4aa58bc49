#pragma once
// Amounts in Chinese capital numerals (the formula function money) and integers written with
// Chinese digit characters (the formula function num).

#include <QString>

// The amount rounded to the fen and written in capital numerals: 1001 gives "壹仟零壹元整", 10.05
// gives "壹拾元零伍分", -12.3 gives "负壹拾贰元叁角整". An amount that rounds to zero gives the
// empty text. Amounts of 10^12 and more go on in the same style ("壹万亿元整", "壹亿亿元整"), so
// that no digit is lost.
QString ChineseCapitalAmount(double amount);

// One digit with the unit of its decimal position (-2 fen, -1 jiao, 0 yuan, 1 拾, ... 4 万, 8 亿,
// 12 万, 16 亿, ...): the numeral of a digit 1 to 9 followed by its unit; a 0 digit takes only
// the units 元, 万 and 亿. A position below -2 or a digit outside 0 to 9 gives the empty text.
QString DigitWithUnit(int digit, int position);

// The integer with every digit replaced by "○一二三四五六七八九"; a minus sign stays "-".
QString IntToChineseDigits(int value);
