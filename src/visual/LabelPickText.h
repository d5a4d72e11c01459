// The label and frame picker's texts: a value as the memo shows it (whole,
// cut after 8,192 characters, or one item a line), the caption with the
// number of items, and the SEQUENCE block made of the values of the chosen
// labels.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Longer values are shown cut, with "(...)".
inline constexpr int kLabelMemoLimit = 8192;

// The memo's text of a value: with asList one "|" item a line, else the
// value cut to the limit.
QString LabelMemoText(const QString& value, bool asList);

// The caption up to an existing " (", then " (" + the number of items + ")".
QString LabelCaptionWithCount(const QString& caption, const QString& value);

// The SEQUENCE block of the names (with or without their brackets) and
// values, lines ended by a carriage return and line feed; empty for no
// name.
QString LabelSequenceBlock(const QList<QPair<QString, QString>>& labels);

// The ICON lines of a label's value: its "|" items cut from their start
// into keys of keyLength characters (1 when the text is no whole number
// above 0), trimmed, empty ones and repetitions (any case) left out, sorted
// without regard to case; one "ICON=,key,key.png" line each.
QString IconLinesOfValue(const QString& value, const QString& keyLength);

// The HTMLIMAGE lines of a label's value: each text between an opening and
// the next closing delimiter, in order of first appearance and once (any
// case); one "HTMLIMAGE=,<open>key<close>,key.png,width,height,flags" line
// each.
QString HtmlImageLinesOfValue(const QString& value, const QString& open, const QString& close, const QString& width,
                              const QString& height, const QString& flags);
