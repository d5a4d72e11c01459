// Where the picture file a script line names is found: the name as written
// (a relative name taken from the deck's folder), then its bare file name in
// the folder a zipped project was unpacked into, then in the deck's working
// folder; in each place a file whose name differs only in case counts.
#pragma once

#include <QString>
#include <QStringList>

// The existing file, or an empty text when none of the places has it.
QString FindPictureFile(const QString& name, const QString& folder, const QString& zipFolder);

// The name's part after its last "/".
QString BareFileName(const QString& name);

// A web address (http or https) becomes a local copy in the folder (the
// temporary folder when it is empty), named after the address's last path
// element: one already there is used again, otherwise it is downloaded.
// messages receives the log lines ("Using downloaded image <...>",
// "Downloading image <...>" and why a download failed). Any other name is
// returned as it is.
QString FetchPictureAddress(const QString& name, const QString& folder, QStringList& messages);
