// The messages every output shows when a file cannot be written.
#pragma once

#include <QString>

// "Unable to create <file>: " and the reason (the system's words); without
// a reason, a line break and the hint that a PDF viewer may hold the file
// open.
QString UnableToCreateMessage(const QString& file, const QString& reason = QString());

// "Unable to print: " + why (the card is larger than the page).
QString UnableToPrintMessage(const QString& why);

// A file output that cannot place its cards: "Unable to create <file>: "
// + why.
QString UnableToFitMessage(const QString& file, const QString& why);
