// The temporary folder and the temporary files the program writes there.
// The files belong to their callers, which delete them.
#pragma once

#include <QString>

// The system's temporary folder with a trailing "/"; empty when there is none.
QString TempFolder();

// TempFolder + name; the program folder + name when there is no temporary folder.
QString TempPath(const QString& name);

// TempPath of prefix + middle + "_" + a random number 0..999999 + extension.
QString RandomTempPath(const QString& prefix, const QString& extension, const QString& middle);

// Writes an RTF text to folder + "temp" + tag + ".rtf", or to a random
// temporary name when forced or when the folder is empty. Lines end in CR LF.
// Returns the path, or an empty text when the file could not be written.
QString SaveRtfTemp(const QString& text, const QString& folder, const QString& tag, bool forceTemp);

// Writes an HTML text under prefix + tag + "_" + TimeStampText + "_" +
// number (6 digits) + ".html", the prefix "tmpa" or "temp", into the folder,
// or the temporary folder when forced or when the folder is empty.
QString SaveHtmlTemp(const QString& text, const QString& folder, const QString& tag, bool forceTemp,
    bool alternativePrefix, int number);
