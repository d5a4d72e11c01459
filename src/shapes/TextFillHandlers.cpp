// Text whose colour is a fill style: the text layer draws the letters in a
// key colour and asks for the fill through the painter installed here, at
// start-up, when the shape layer's families register.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "shapes/FillStyle.h"
#include "text/TextFills.h"

namespace {

void PaintTextFill(TCardContext& context, QImage& picture, const TRect& area, const QString& fill, TColor key)
{
    TCardRun& run = context.Run();
    const TFillReader reader{[&context](const QString& text) { return context.Run().ParseColor(text); },
                             [&context](const QString& text) { return context.Evaluate(text); }};
    PaintFillStyle(picture, area, fill, run, key, true, reader, run.Random);
}

} // namespace

void RegisterTextFillHandlers(THandlerTable&)
{
    InstallFillStylePainter(&PaintTextFill);
}
