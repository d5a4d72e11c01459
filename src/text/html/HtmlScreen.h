// The scale of HTML sizes: texts are laid out as on a 300-dpi card, on a
// screen of a fixed 96 pixels per inch (in the GUI and headless alike), so
// CSS pixels are card pixels divided by 300 / 96.
#pragma once

inline constexpr double kHtmlScreenPpi = 96;
inline constexpr double kHtmlScreenFactor = 300 / kHtmlScreenPpi;
