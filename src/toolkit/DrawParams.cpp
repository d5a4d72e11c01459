/*
 * Resets the alpha fields of a draw record and tells whether a place record moves the picture's
 * corners.
 */
#include "toolkit/DrawParams.h"

void InitDrawParams(TDrawParams& params)
{
    params.StartAlpha = 255;
    params.EndAlpha = 0;
    params.Distance = 9999;
    params.CenterX = 0.5;
    params.CenterY = 0.5;
    params.FlagExclamation = false;
    params.FlagDollar = false;
    params.FlagPercent = false;
    params.Percent = 100;
}

bool TPlaceParams::MovesCorners() const
{
    // A default-built record supplies the plain corners, keeping them defined in the struct alone.
    const TPlaceParams plain;
    return X1 != plain.X1 || Y1 != plain.Y1 || X2 != plain.X2 || Y2 != plain.Y2 || X3 != plain.X3
        || Y3 != plain.Y3 || X4 != plain.X4 || Y4 != plain.Y4;
}
