// The two records a picture is drawn with: the draw record (alpha level and
// alpha gradient, read from an alpha parameter and completed with the deck's
// GRADIENTS settings) and the place record (the TRANSFORM corners and light).
#pragma once

// The draw record of a picture or layer.
struct TDrawParams {
    int StartAlpha = 255;  // level 0..255 (a percentage scaled), the solid end of a gradient
    int EndAlpha = 0;      // level at the faded end; negative when the text began with "-"
    // The gradient: 9999 none; 360 radial, 361 elliptic, 362 rectangular,
    // 363 rhombic, 364 conic, 401..500 a star; any other value the angle of
    // a linear gradient.
    double Distance = 9999;
    double CenterX = 0.5;  // centre of shaped gradients, fractions of width and height
    double CenterY = 0.5;
    bool FlagExclamation = false; // "!": the gradient inverted
    bool FlagDollar = false;      // "$": mirrored about its middle
    bool FlagPercent = false;     // "%": both
    int Percent = 100;     // length of the gradient in percent ("&n")
    // Copies of the GRADIENTS settings, read only with a gradient.
    double Rotation = 0;
    double Factor = 0;
    double Twist = 0;
    double Scatter = 0;
};

// The defaults of the alpha fields; the four GRADIENTS copies stay as they are.
void InitDrawParams(TDrawParams& params);

// The place record: the corners of the projected picture in percent of the
// target (top-left, top-right, bottom-right, bottom-left) and the light
// gradient applied after the projection.
struct TPlaceParams {
    double X1 = 0, Y1 = 0;
    double X2 = 100, Y2 = 0;
    double X3 = 100, Y3 = 100;
    double X4 = 0, Y4 = 100;
    bool TransformFlag = false; // apply the light gradient
    double LightAngle = 0;
    double LightLevel = -100;   // percent: negative darkens, positive lightens

    // Whether a corner differs from the plain placement; the light alone
    // does not make a transform.
    bool MovesCorners() const;
};
