#pragma once
// A failed call that reports its reason through an optional out-parameter.

#include <QString>

// Sets *error when the caller asked for it and returns false.
inline bool FailWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}
