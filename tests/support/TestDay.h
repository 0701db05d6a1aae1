#pragma once

#include <QDate>

// Today, for checks of values the code takes from the system clock. The day is read when
// the test begins; a run that crosses midnight sees two days, and a value made on either
// of them holds.
class TestDay {
public:
    // What `of` gives for the day `made` was made on: the day of the check when `made` meets
    // that day's expectation, else the day the test began (whose expectation a failure shows).
    template <typename T, typename Of>
    T expected(const T &made, Of of) const
    {
        const T late = of(QDate::currentDate());
        return made == late ? late : of(m_begun);
    }
    QDate expected(const QDate &made) const
    {
        return expected(made, [](QDate day) { return day; });
    }

private:
    QDate m_begun = QDate::currentDate();
};
