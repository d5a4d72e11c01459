// IMAGE: a picture file drawn into a rectangle of the card, through the
// deck's picture options (IMAGEFILTER, CHROMAKEY, COLOR, TRANSFORM).
#pragma once

#include "images/PictureCache.h"
#include "images/PictureOptions.h"

#include <QImage>

class TCardContext;
class TCardRun;
struct TDirectiveCall;

// Draws the line for the card; false only when the card is outside the
// line's range. A missing or unreadable picture is reported, draws nothing
// and still records the line's rectangle.
bool CmdImage(TCardContext& context, const TDirectiveCall& call);

// The picture file a file parameter names, made ready for the look-up:
// escape codes decoded, quotes and HTML tags removed, a web address
// fetched, unsafe characters dropped.
QString CleanPictureName(TCardContext& context, const TDirectiveCall& call, const QString& value);

// A picture drawn as it was decoded, stretched to a size that lies on the
// card: stretched once and kept in the cache, since the lines of a deck
// draw the same picture at the same size on card after card; source and
// draw then lay the stretched picture as it is (the same pixels). Nothing
// changes when the draw is no plain stretch.
void StretchOnce(TPictureCache& cache, const TDecodedPicture& picture, bool withAlpha, const QImage& card,
                 const TPictureOptions& options, QImage& source, TImageDraw& draw);

// Draws a picture decoded from a file as the picture lines do: DrawImage32
// with its alphas (withAlpha), DrawImage without. A picture drawn as it was
// decoded (asDecoded: no turn, smoothing or grey) is stretched once and
// kept (StretchOnce); one with transparency of its own laid plainly in
// SOLID on the card is drawn from its prepared copy (SolidPicture.h), kept
// in the cache like the stretched picture. The same pixels either way.
// Returns the compositor's error text.
QString DrawDecodedPicture(TPictureCache& cache, const TDecodedPicture& picture, bool withAlpha, bool asDecoded,
                           QImage& card, const TPictureOptions& options, QImage source, TImageDraw draw);

// The picture turned about its centre: the 32-bit copy (withAlpha) grows to
// the turned box and is transparent around it; the 24-bit copy is laid on
// the colour the run's keying would take from it. Null when the turned box
// is too large for a bitmap.
QImage TurnedPicture(const QImage& picture, bool withAlpha, double angle, const TCardRun& run, bool fast);

// The warning of a picture whose first bytes show another type than its
// name; empty when they agree.
QString RealTypeWarning(const TDecodedPicture& picture, const QString& file);

// The message of a picture that could not be loaded; empty when it loaded.
QString PictureFailureMessage(const TDecodedPicture& picture, const QString& file);
