// The help texts of the help window and the reference manual: the resource
// name of a help topic, and the texts made from the command catalogue for a
// directive or a function when no written help file is at hand, plus the
// three texts that are no catalogue name (EDITOR, MACRO, END).
#pragma once

#include <QString>
#include <QStringList>

// The resource of a topic: the name upper-cased, with "X" after "UNIT" and
// "END".
QString HelpResourceName(const QString& topic);
// File name of a resource's written help ("NAME.html").
QString HelpFileName(const QString& resource);
// The HTML help of a resource from the catalogue and the built-in texts;
// empty when the name has none.
QString BuiltInHelpText(const QString& resource);
// Every resource the manual holds, in its order: EDITOR, MACRO, END, then
// the directives and the functions by name.
QStringList HelpResources();
