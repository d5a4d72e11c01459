// Texts with hexadecimal character entities ("&#x" + hexadecimal digits +
// ";"), the way scripts write characters their files could not hold.
#pragma once

#include <QString>

namespace WideText {

// The text holds "&#x" (what follows is not checked).
bool HasHexEntities(const QString& text);
// Every hexadecimal entity replaced by the 16-bit character of its value's
// low 16 bits, left to right, one per pass from the start (a character that
// forms a new entity with what follows is decoded in a later pass). An
// entity whose digits are not hexadecimal stays as it is, and the decoding
// ends there.
QString DecodeHexEntities(const QString& text);
// Moves the file to the destination, creating its folder and replacing a
// file of that name; false when the folder cannot be made (also when the
// destination names none) or the move fails.
bool MoveFileToWideName(const QString& source, const QString& destination);

} // namespace WideText
