// Stand-in pictures for image files a script names but that do not exist.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Writes a 300 x 300 picture at 96 DPI filled with the fill colour; with
// text, the file name without its folder and extension, repeated until the
// text has at least 500 characters, is drawn word-wrapped in Arial 16 in the
// text colour. Colours are colour values (red in the low byte). The format
// follows the extension: .bmp, .jpg/.jpeg, .png or .gif. A missing folder
// is made only when it lies inside allowedFolder (none when that is empty),
// so a placeholder never lands outside the deck's folders; madeFolders,
// when given, gets the folders made (outermost first), for whoever removes
// the placeholder to take them back. False when the extension is none of
// these, the folder is missing or writing fails (nothing made stays).
bool CreatePlaceholderImage(const QString& fileName, bool withText, quint32 textColor, quint32 fillColor,
    const QString& allowedFolder = QString(), QStringList* madeFolders = nullptr);
