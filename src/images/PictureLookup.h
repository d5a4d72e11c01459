// Where the picture file a script line names is found: the name as written
// (a relative name taken from the deck's folder), then its bare file name in
// the folder a zipped project was unpacked into, then in the deck's working
// folder; in each place a file whose name differs only in case counts.
#pragma once

#include <QString>

// The existing file, or an empty text when none of the places has it.
QString FindPictureFile(const QString& name, const QString& folder, const QString& zipFolder);

// The name's part after its last "/".
QString BareFileName(const QString& name);
