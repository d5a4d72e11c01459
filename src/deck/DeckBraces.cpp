#include "deck/TDeck.h"

#include "shell/TDMBase.h"

void TDeck::ResetSpecialChars()
{
    SpecialCardNumber = kDefaultCardNumberChar;
    SpecialFrameNumber = kDefaultFrameNumberChar;
    SpecialFrameName = kDefaultFrameNameChar;
    SpecialNewLine = kDefaultNewLineChar;
}

void TDeck::LoadCommentSettings()
{
    CommentMode = DMBase().Main.DefRem;
    CustomComment = DMBase().Main.CustRem;
    InlineComments = DMBase().Main.InlineComment;
}

QString TDeck::GetSpecialChars() const
{
    const QChar chars[] = {SpecialCardNumber, SpecialFrameNumber, SpecialFrameName, SpecialNewLine};
    return QString(chars, 4);
}

bool TDeck::IsCommentLine(const QString& line) const
{
    if (line.isEmpty())
        return CommentMode == 2 && CustomComment.isEmpty();
    const QString prefix = GetCommentPrefix();
    return prefix.size() == 1 && line[0] == prefix[0];
}

QString TDeck::GetCommentPrefix() const
{
    switch (CommentMode) {
    case 0: return QStringLiteral("'");
    case 2: return CustomComment;
    default: return QStringLiteral(";");
    }
}

QString TDeck::GetDoubleCommentPrefix() const
{
    return GetCommentPrefix().repeated(2);
}

QString TDeck::GetSourceLineNumber(int index) const
{
    return index >= 0 && index < SourceLineNumbers.Count() ? SourceLineNumbers[index] : QStringLiteral("0");
}
