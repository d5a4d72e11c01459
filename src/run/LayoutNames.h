// The one rule by which a label name or a data header enters the lines an
// automatic layout writes: as a label reference "[" name "]", a card count
// "{(" name ")}", a caption between double quotes and a comment line, and as
// the frame name made of it. A name holding a line break would split its
// line in the saved script; quotes, brackets, "|" and ":" would change what
// the line means; a control character or the mark of undecodable text is
// no name a user can read or type.
#pragma once

#include <QString>

// Empty when the name can stand in a layout's lines; otherwise why not,
// naming it.
QString LayoutNameRefusal(const QString& name);

// The part of a frame name made of a name: letters, digits, "_", "-" and
// "." kept, every other character (a blank among them) "_".
QString LayoutFrameName(const QString& name);
