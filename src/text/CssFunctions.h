// The CSS and HTML fragments the HTML directives write, and the vertical
// form of a text: gradients and rgba colours, the text-shadow outline,
// vertical text, UTF-8 bytes as character entities, secondary font tags,
// list items and the property names that differ between the engines that
// render HTML (forms numbered like the engines: 0 rich text, 1 the HTML
// library, 2 the embedded browser, 3 the external browser).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Colours "#RRGGBB" one after another, then optionally "@" and an angle and
// "@" and a second number: a linear gradient at the angle (0..359), a
// circular (360) or elliptic (361) radial one, a conic one from an angle
// (364); for any other angle the first colour alone.
QString CssGradient(const QString& spec, bool useAlpha, int alpha);
// "rgba(r, g, b, alpha / 100)".
QString RgbaCss(const QString& colour, int alpha);
// One ring of 8 shadows (16 when refined) per "|" colour, ring i at i times
// the offsets; the list for "text-shadow: ".
QString CssOutlineShadows(const QString& colours, bool refined, double x, double y);
// Every character but the last followed by a break: CR, or "<br>" outside
// tags and character entities for HTML.
QString VerticalText(const QString& text, bool html);
// Each line's UTF-8 sequences as "&#code;" (a byte order mark before the
// first line dropped); a byte that starts no complete sequence is kept as
// it is.
QStringList Utf8ToEntities(const QList<QByteArray>& lines);
// The text cut at every separator, piece n wrapped in the tag of font n of
// the "|" list (cycling) + "_secondary_font".
QString SecondaryFontTags(const QString& text, const QString& fonts, const QString& separator);
// In the innermost lists of that name ("ul" or "ol") every "<br>" becomes
// "</li><li>".
QString JoinListItems(const QString& text, const QString& name);

QString CssHyphensName(int form);
QString CssTransformName(int form);
QString CssTransformOriginName(int form);
QString CssNoSmoothing(int form);
// What the display size of an HTML text's background picture is multiplied by.
double EngineSizeFactor(int engine);
