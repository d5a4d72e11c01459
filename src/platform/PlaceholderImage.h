// Stand-in pictures for image files a script names but that do not exist.
#pragma once

#include <QString>
#include <QtGlobal>

// Writes a 300 x 300 picture filled with the fill colour; with text, the
// file name without folder and extension, repeated until the text has at
// least 500 characters, is drawn word-wrapped in Arial 16 in the text
// colour. Colours are colour values (red in the low byte). The format
// follows the extension: .bmp, .jpg/.jpeg, .png or .gif. False when the
// folder does not exist, the extension is none of these or writing fails.
bool CreatePlaceholderImage(const QString& fileName, bool withText, quint32 textColor, quint32 fillColor);
