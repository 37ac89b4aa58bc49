#pragma once
// The calendar section "[会计月历]" of the standard-interface index, said once for the export that
// writes it, the check before the user is asked and the import that writes the business months:
// "期间数=n" and n lines "期间=month,start,end,closed", each a month from 1 to 12, its first and
// last day (yyyymmdd, a real day, the start not after the end) and 1 when the month is closed, 0
// or nothing when it is open.
//
//   index += StdInterfaceCalendarLines(periods);         // the export
//   const std::vector<StdInterfacePeriod> read = ReadStdInterfaceCalendar(index);  // may throw
//   const int closedMonths = StdInterfaceClosedMonths(read);

#include <QString>
#include <vector>

struct StdInterfacePeriod {
    int month = 0;
    QString start;
    QString end;
    bool closed = false;
};

// "[会计月历]", "期间数" and a "期间" line per period, each ended by a line feed.
QString StdInterfaceCalendarLines(const std::vector<StdInterfacePeriod>& periods);

// The periods of the index's calendar, in the order of its lines; none without the section or
// with a "期间数" that reads as no number. Refuses (StdInterfaceFault) a count above 12, a period
// line missing, a month that is no number from 1 to 12 or that an earlier line has, a date that
// is no real day, a start after its end, or a closed flag other than 0 or 1, naming the line:
// "格式文件中的会计月历有误：\n期间=2,xx,20070228,0".
std::vector<StdInterfacePeriod> ReadStdInterfaceCalendar(const QString& index);

// The number of closed months the periods stand for: the month before the first open period
// (12 when every period is closed).
int StdInterfaceClosedMonths(const std::vector<StdInterfacePeriod>& periods);
