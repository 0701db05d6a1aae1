#pragma once

#include <exception>

// The silent abort: ends the current user action without a further message. Thrown by
// the error box, by a confirmation cancelled through its Cancel button and by a dataset
// whose post-error handler abandoned the post; caught at the event-dispatch boundary
// (CorvanaApplication::notify) and by loops that must go on.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};
