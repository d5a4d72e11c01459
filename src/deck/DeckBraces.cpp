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
