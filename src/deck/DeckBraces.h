// The script's SPECIAL characters and comment rules, which the brace
// expansion and the line helpers read.
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

inline constexpr QChar kDefaultCardNumberChar = QChar(0x00A7); // §
inline constexpr QChar kDefaultFrameNumberChar = QChar(0x00B0); // °
inline constexpr QChar kDefaultFrameNameChar = QChar(0x00B5); // µ
inline constexpr QChar kDefaultNewLineChar = QChar(0x00B6); // ¶

// BASERANGE modes.
enum TBaseRangeMode : quint8 { kBaseRangeAuto, kBaseRangeOn, kBaseRangeOff };

struct TDeckBraceState {
    QChar SpecialCardNumber = kDefaultCardNumberChar;
    QChar SpecialFrameNumber = kDefaultFrameNumberChar;
    QChar SpecialFrameName = kDefaultFrameNameChar;
    QChar SpecialNewLine = kDefaultNewLineChar;
    int CommentMode = 1;      // 0 "'", 1 ";", 2 CustomComment
    QString CustomComment;
    bool InlineComments = true;
};
