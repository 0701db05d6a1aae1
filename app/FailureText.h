#pragma once

#include <QString>
#include <exception>

// The text a failure carries for the user and the logs.
QString failureText(const std::exception &e);
