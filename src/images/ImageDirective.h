// IMAGE: a picture file drawn into a rectangle of the card, through the
// deck's picture options (IMAGEFILTER, CHROMAKEY, COLOR, TRANSFORM).
#pragma once

#include "images/PictureCache.h"

class TCardContext;
struct TDirectiveCall;

// Draws the line for the card; false only when the card is outside the
// line's range. A missing or unreadable picture is reported, draws nothing
// and still records the line's rectangle.
bool CmdImage(TCardContext& context, const TDirectiveCall& call);

// The picture file a file parameter names, made ready for the look-up:
// escape codes decoded, quotes and HTML tags removed, a web address
// fetched, unsafe characters dropped.
QString CleanPictureName(TCardContext& context, const TDirectiveCall& call, const QString& value);

// The message of a picture that could not be loaded; empty when it loaded.
QString PictureFailureMessage(const TDecodedPicture& picture, const QString& file);
