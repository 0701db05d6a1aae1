#pragma once

#include <QDate>

// Today, for checks of values the code takes from the system clock. The day is read when
// the test begins; a run that crosses midnight sees two days, and a value made on either
// of them holds.
class TestDay {
public:
    // The day `made` was made on: the day of the check when `made` meets that day's
    // expectation `of`, else the day the test began (whose expectation a failure shows).
    template <typename T, typename Of>
    QDate dayOf(const T &made, Of of) const
    {
        const QDate today = QDate::currentDate();
        return made == of(today) ? today : m_begun;
    }
    // What `of` gives for that day.
    template <typename T, typename Of>
    T expected(const T &made, Of of) const
    {
        return of(dayOf(made, of));
    }
    QDate expected(const QDate &made) const
    {
        return expected(made, [](QDate day) { return day; });
    }

private:
    QDate m_begun = QDate::currentDate();
};
