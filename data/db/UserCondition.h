#pragma once

#include <QString>

// A condition typed by a user that goes into a list's WHERE clause. It is accepted only
// when it can do nothing but narrow that list once put in parentheses: no statement
// separator and no comment outside quoted texts and names, every quoted text and name
// closed, and its parentheses balanced (never closing one it did not open). Returns the
// reason shown to the user, or an empty text when the condition is acceptable.
QString userConditionProblem(const QString &condition);
