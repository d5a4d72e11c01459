// The one conversion between the editor control's positions (byte offsets in
// the UTF-8 form of a text) and the program's character positions (0-based
// QString indices, one per UTF-16 unit, as every other text operation counts
// them). A position inside a character's bytes, or between the two halves of
// a surrogate pair, stands for the start of that character.
#pragma once

#include <QStringView>

// Byte offset in the UTF-8 form of text of the character index (clamped to
// 0..text.size()).
int Utf8OffsetOfIndex(QStringView text, int index);

// Character index of the UTF-8 byte offset (clamped to 0..the byte length).
int IndexOfUtf8Offset(QStringView text, int offset);

// Bytes the UTF-8 form of text takes.
int Utf8Length(QStringView text);
