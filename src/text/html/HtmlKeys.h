// The HTMLKEY store of the deck and its application to an HTML text: plain
// keys, regular expressions (replaced literally, or with the found text put
// in place of a replace character after its from/to substitutions), each
// optionally wrapped in a font tag and kept on one line.
#pragma once

#include <QString>

class TCardRun;
class TStringListD;

struct THtmlKeyDefinition {
    QString Key;
    QString Text;
    QString ReplaceChar;
    QString FontTag;
    QString From;
    QString To;
    bool CaseSensitive = false;
    bool Regex = false;
    bool NoBreak = false;
    bool FontOnFound = false;
};

// Created or updated in place (its use record stays). The key is
// upper-cased unless case-sensitive or a regular expression.
void DefineHtmlKey(TStringListD& keys, const THtmlKeyDefinition& definition);
void DeleteHtmlKey(TStringListD& keys, const QString& key, bool caseSensitive);

// "<tag>" + text + "</tag>", or text without a tag.
QString WrapInFontTag(const QString& text, const QString& tag);

// Every key of the run applied to text in list order, each use recorded for
// the card. A regular expression that does not compile changes nothing (its
// HTMLKEY line reported it).
QString ApplyHtmlKeys(TCardRun& run, const QString& text, int card);
