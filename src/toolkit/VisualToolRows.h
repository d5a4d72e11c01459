// The tools of the visual editor as one table: a row per tool in the
// catalogue's order (by caption), holding every fact of the tool, from which
// the catalogue's rows (VisualToolsTable), the editor's defaults, drawing
// states and re-render cascade, its button picture and the row names
// (kToolBrush ...) are all made. A tool is added or changed here only.
#pragma once

#include <QtGlobal>

// What a tool draws with: the settings objects above it that its drawing
// applies first.
enum class TToolStates : quint8 {
    // The tool's own line is enough to draw it. The picture and file tools (IMAGE, VECTOR, QRCODE,
    // RTFFILE, HTMLFILE) carry this value, but so do the settings tools themselves, such as BRUSH,
    // FONT and ICON, so it does not tell whether a tool draws anything. As the first enumerator it
    // is 0, which makes it the value of a zero-initialised field.
    None,
    // Carried by the shape tools, the grids and the tracks, and also by BUTTON and SYMBOL. A row
    // holds one value and not a set of bits, so edge and brush come as a pair: a tool that needs
    // only one of them still asks for both. The matching cascade is Below, on the BRUSH and EDGE
    // rows.
    EdgeBrush, // the EDGE and BRUSH objects above it
    // Only TEXT and TEXTFONT ask for this; RTFTEXT has None. The cascade that answers it is Texts,
    // on the FONT and FONTRANGE rows. The two sides have to agree: a tool that draws with the
    // fonts but is not reached by that cascade would keep its old look after a font change.
    Fonts,     // FONT and FONTRANGE
    // Only HTMLTEXT asks for this; HTMLFILE has None, so the definitions are not applied for it.
    // The definitions come from the rows whose cascade is Html: HTMLBORDER, HTMLFONT, HTMLIMAGE,
    // HTMLKEY and HTMLMARGINS. A further definition tool needs that cascade in its row too, or a
    // change to it would leave the drawn texts as they were.
    Html,      // the HTML definitions
    // Only the ICONS row has this state. ICON, one letter shorter, is the definition: its own
    // state is None and its cascade is Icons. The row names differ in the same way, kToolIcon for
    // the definition and kToolIcons for the drawn object, so they are easily mixed up.
    Icons,     // the ICON definitions
};

// Which drawn objects are drawn again when a settings object changes.
enum class TToolCascade : quint8 {
    // No other object depends on this one. Every row that has a state other than None has this
    // cascade, so in the present table no tool is both a user and a source of settings. LAYER,
    // ENDLAYER and IMAGEFILTER have it as well. The table writes the values of both enums as bare
    // words, and None, Icons and Html exist in both, so whoever expands it must qualify each word
    // by its column. Swapping None and Html in a row would still compile and turn its meaning
    // round.
    None,
    // Used by BRUSH and EDGE. With the objects BRUSH, CIRCLE, EDGE, TEXT, BRUSH, PIE in this
    // order, a change to the first BRUSH draws CIRCLE and TEXT again and stops at the second
    // BRUSH, so PIE is left alone. The EDGE between them does not end the stretch, since it is
    // another tool. TEXT is included although its state is Fonts: this cascade goes by position
    // and not by what an object draws with.
    Below, // every drawn object below it, up to the next object of its tool
    // Used by FONT and FONTRANGE. It selects by tool where Below selects by position alone: with a
    // CIRCLE and a TEXT under a changed FONT, only the TEXT is drawn again. The two tools it
    // reaches are exactly those whose state is Fonts, so a new tool with that state has to be
    // covered here as well.
    Texts, // the TEXT and TEXTFONT objects below it
    // Used by ICON alone. Position does not count here, unlike in Below and Texts: an ICONS object
    // standing above the changed ICON is drawn again too. The ICON row is also marked as forced,
    // so a definition is processed even when the current card is off its range.
    Icons, // every ICONS object
    // Used by the five HTML definition tools, and like Icons it ignores position. The rows differ
    // in the columns that follow: HTMLIMAGE and HTMLKEY start with a range, are forced and name
    // their definition in item 1, while HTMLFONT has no range, so its name is item 0. The item
    // number therefore counts the range as item 0 when there is one. HTMLBORDER and HTMLMARGINS
    // have -1 there.
    Html,  // every HTMLTEXT object
};

// The picture of a tool's button and command rows: SVG elements on a 24 x
// 24 grid, drawn black on transparent, 1.5 wide, unfilled unless they say.
#define QUILLOR_TOOL_FILL "fill=\"#9FC5E8\""
// Letters drawn as strokes: a picture needs no font.
#define QUILLOR_TOOL_LETTERS(path) "<path d=\"" path "\" stroke-width=\"2.5\" stroke-linecap=\"square\"/>"
// The sheet shared by HTMLFILE and RTFFILE, 13 wide and 18 high with a folded corner of 4 units at
// the top right. It is a complete element, and the row's own marks follow as a neighbouring string
// literal, which the compiler joins to it. It has to come first: SVG paints in document order, so
// the white fill would otherwise cover the marks. The table names this macro and is expanded where
// it is used, so the macro must stay defined for as long as the table is.
#define QUILLOR_TOOL_PAGE "<path d=\"M6 3 H15 L19 7 V21 H6 Z M15 3 V7 H19\" fill=\"white\"/>"

// X(name, caption, directive, preview mode, rerender, geometry, range first,
//   image index, main text, default width %, default height %, default data
//   (nullptr: none), default trailing parameters, states, cascade, forced
//   (drawn even off its range), draws from its box, drawn as a placeholder
//   without data, item naming its HTML definition (-1: none), picture)
#define QUILLOR_VISUAL_TOOLS(X)                                                                                      \
    X(Comment0, "", "COMMENT", 0, 0, 1, 0, -1, "", 0, 0, nullptr, "", None, None, false, false, false, -1, "")       \
    X(Comment, "", "COMMENT", 0, 0, 1, 0, -1, "", 0, 0, nullptr, "", None, None, false, false, false, -1, "")        \
    X(Brush, "Brush", "BRUSH", 0, 0, 0, 1, 15, "", 0, 0, nullptr, "SOLID", None, Below, false, false, false, -1,     \
      "<path d=\"M3 21 C3 17 5 15 8 15 L10 17 C10 20 7 21 3 21 Z\" fill=\"#9FC5E8\"/>"                               \
      "<path d=\"M9 15 L19 4 L21 6 L11 17\"/>")                                                                      \
    X(Button, "Button", "BUTTON", 1, 0, 1, 1, 14, "", 20, 20, nullptr, "5%,I", EdgeBrush, None, false, false,        \
      false, -1, "<rect x=\"3\" y=\"6\" width=\"18\" height=\"12\" rx=\"2\" fill=\"#E0E0E0\"/>"                      \
      "<path d=\"M5 16.5 H19.5 V8\" stroke=\"#707070\"/>")                                                           \
    X(Circle, "Circle", "CIRCLE", 1, 0, 1, 1, 2, "", 20, 20, nullptr, "#000000", EdgeBrush, None, false, true,       \
      false, -1, "<circle cx=\"12\" cy=\"12\" r=\"8.5\" " QUILLOR_TOOL_FILL "/>")                                    \
    X(Edge, "Edge", "EDGE", 0, 0, 0, 1, 16, "", 0, 0, nullptr, "SOLID", None, Below, false, false, false, -1,        \
      "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" stroke-width=\"3\" stroke-dasharray=\"4 2\"/>")              \
    X(Ellipse, "Ellipse", "ELLIPSE", 1, 0, 1, 1, 3, "", 20, 20, nullptr, "#000000", EdgeBrush, None, false, true,    \
      false, -1, "<ellipse cx=\"12\" cy=\"12\" rx=\"9.5\" ry=\"6\" " QUILLOR_TOOL_FILL "/>")                         \
    X(EndLayer, "EndLayer", "ENDLAYER", 0, 0, 0, 0, 38, "", 0, 0, nullptr, "", None, None, false, false, false,      \
      -1, "<path d=\"M3 10 L12 5 L21 10 L12 15 Z\" fill=\"#E0E0E0\"/><path d=\"M4 20 H20\" stroke-width=\"2.5\"/>")  \
    X(Font, "Font", "FONT", 0, 0, 0, 0, 9, "", 0, 0, nullptr, "Arial,32,,#000000", None, Texts, false, false,        \
      false, -1, QUILLOR_TOOL_LETTERS("M8 5 V19 M8 5 H17 M8 12 H15"))                                                \
    X(FontRange, "FontRange", "FONTRANGE", 0, 0, 0, 1, 17, "", 0, 0, nullptr, "Arial,32,,#000000", None, Texts,      \
      false, false, false, -1, QUILLOR_TOOL_LETTERS("M4 6 V18 M4 6 H11 M4 12 H9 M15 18 V11 M15 13 C16 11 18 11 20 11")) \
    X(Grid, "Grid", "GRID", 1, 0, 1, 1, 18, "", 100, 20, nullptr, "#000000,1%,4,4", EdgeBrush, None, false,          \
      false, false, -1, "<path d=\"M4 4 H20 V20 H4 Z M4 9.3 H20 M4 14.7 H20 M9.3 4 V20 M14.7 4 V20\"/>")             \
    X(HexGrid, "Hexgrid", "HEXGRID", 1, 1, 1, 1, 19, "", 100, 20, nullptr, "5%,,#000000", EdgeBrush, None, false,    \
      false, false, -1,                                                                                              \
      "<path d=\"M7 4 L11 6 V10.5 L7 12.5 L3 10.5 V6 Z M15 4 L19 6 V10.5 L15 12.5 L11 10.5 M11 13.5 L15 11.5 "       \
      "L19 13.5 V18 L15 20 L11 18 Z M3 13.5 L7 11.5 M7 19.5 L3 17.5\"/>")                                            \
    X(HtmlBorder, "HTMLBorder", "HTMLBORDER", 0, 0, 0, 0, 27, "", 0, 0, nullptr, "FontName,RECTANGLE", None,         \
      Html, false, false, false, -1,                                                                                 \
      "<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" stroke-width=\"2.5\"/>" QUILLOR_TOOL_LETTERS("M9 8 V16 M15 8 V16 M9 12 H15")) \
    X(HtmlFile, "HTMLFile", "HTMLFILE", 0, 1, 1, 1, 26, "File", 100, 20, "", "", None, None, false, false, true,     \
      -1, QUILLOR_TOOL_PAGE "<path d=\"M10 12 L8 14.5 L10 17 M15 12 L17 14.5 L15 17\"/>")                            \
    X(HtmlFont, "HTMLFont", "HTMLFONT", 0, 0, 0, 0, 23, "", 0, 0, nullptr, "FontName,Arial,32,,#000000", None,       \
      Html, false, false, false, 0, QUILLOR_TOOL_LETTERS("M3 6 V18 M10 6 V18 M3 12 H10 M14 6 V18 M14 6 H21 M14 12 H19")) \
    X(HtmlImage, "HTMLImage", "HTMLIMAGE", 0, 0, 0, 1, 33, "", 0, 0, nullptr, ",", None, Html, true, false,          \
      false, 1,                                                                                                      \
      "<rect x=\"3\" y=\"5\" width=\"18\" height=\"14\" fill=\"white\"/>"                                            \
      "<path d=\"M4 18 L10 11 L14 15 L16 13 L20 18 Z\" " QUILLOR_TOOL_FILL "/><circle cx=\"16\" cy=\"9\" r=\"1.5\"/>") \
    X(HtmlKey, "HTMLKey", "HTMLKEY", 0, 0, 0, 1, 28, "", 0, 0, nullptr, ",", None, Html, true, false, false, 1,      \
      "<circle cx=\"7.5\" cy=\"12\" r=\"4\" " QUILLOR_TOOL_FILL "/><path d=\"M11.5 12 H21 M18 12 V15.5 M15 12 V14.5\"/>") \
    X(HtmlMargins, "HTMLMargins", "HTMLMARGINS", 0, 0, 0, 0, 29, "", 0, 0, nullptr, "FontName,0,0,0,0", None,        \
      Html, false, false, false, -1,                                                                                 \
      "<rect x=\"2.5\" y=\"2.5\" width=\"19\" height=\"19\"/>"                                                       \
      "<rect x=\"7\" y=\"7\" width=\"10\" height=\"10\" stroke-dasharray=\"2 1.5\"/>")                               \
    X(HtmlText, "HTMLText", "HTMLTEXT", 3, 1, 1, 1, 22, "Text", 100, 20, "HTMLTEXT", "", Html, None, false,          \
      false, false, -1, "<path d=\"M7 7 L3 12 L7 17 M17 7 L21 12 L17 17 M14 5 L10 19\"/>")                           \
    X(Icon, "Icon", "ICON", 0, 0, 0, 1, 30, "", 0, 0, nullptr, ",", None, Icons, true, false, false, -1,             \
      "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/>"                                                  \
      "<path d=\"M12 7 L13.5 11 L17 11 L14 13.5 L15 17 L12 15 L9 17 L10 13.5 L7 11 L10.5 11 Z\" " QUILLOR_TOOL_FILL "/>") \
    X(Icons, "Icons", "ICONS", 1, 1, 1, 1, 31, "Keys", 100, 20, "", "5%,5%", Icons, None, false, false, true,        \
      -1,                                                                                                            \
      "<rect x=\"2\" y=\"8\" width=\"6\" height=\"6\" " QUILLOR_TOOL_FILL "/>"                                       \
      "<rect x=\"9\" y=\"8\" width=\"6\" height=\"6\" " QUILLOR_TOOL_FILL "/>"                                       \
      "<rect x=\"16\" y=\"8\" width=\"6\" height=\"6\" " QUILLOR_TOOL_FILL "/>")                                     \
    X(Image, "Image", "IMAGE", 1, 1, 1, 1, 32, "Image", 100, 20, "", "", None, None, false, false, true, -1,         \
      "<rect x=\"2.5\" y=\"4.5\" width=\"19\" height=\"15\"/>"                                                       \
      "<path d=\"M3.5 18.5 L9 11 L13 15.5 L15.5 13 L20.5 18.5 Z\" " QUILLOR_TOOL_FILL "/>"                           \
      "<circle cx=\"16.5\" cy=\"8.5\" r=\"1.8\"/>")                                                                  \
    X(ImageFilter, "ImageFilter", "IMAGEFILTER", 0, 0, 0, 0, 39, "", 0, 0, nullptr, "LINEAR", None, None, false,     \
      false, false, -1, "<path d=\"M3 4 H21 L14 12 V19 L10 21 V12 Z\" " QUILLOR_TOOL_FILL "/>")                      \
    X(Layer, "Layer", "LAYER", 0, 0, 0, 0, 37, "", 0, 0, nullptr, "100", None, None, false, false, false, -1,        \
      "<path d=\"M3 14 L12 19 L21 14\"/><path d=\"M3 9 L12 4 L21 9 L12 14 Z\" " QUILLOR_TOOL_FILL "/>")              \
    X(Line, "Line", "LINE", 1, 0, 2, 1, 12, "", 100, 100, nullptr, "#000000", EdgeBrush, None, false, true,          \
      false, -1, "<path d=\"M4 20 L20 4\" stroke-width=\"2\"/>")                                                     \
    X(LineRect, "Linerect", "LINERECT", 1, 0, 3, 1, 13, "", 20, 20, nullptr, "#000000", EdgeBrush, None, false,      \
      true, false, -1,                                                                                               \
      "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" stroke=\"#909090\" stroke-width=\"1\" "                      \
      "stroke-dasharray=\"2 2\"/><path d=\"M4 20 L20 4\" stroke-width=\"2\"/>")                                      \
    X(Pie, "Pie", "PIE", 1, 0, 1, 1, 20, "", 20, 20, nullptr, "0,90,#000000", EdgeBrush, None, false, true,          \
      false, -1, "<path d=\"M12 12 L20.5 12 A8.5 8.5 0 1 1 12 3.5 Z\" " QUILLOR_TOOL_FILL "/>")                      \
    X(Polygon, "Polygon", "POLYGON", 1, 1, 1, 1, 8, "", 20, 20, nullptr, "6,0,#000000", EdgeBrush, None, false,      \
      true, false, -1, "<path d=\"M7 4 H17 L21.5 12 L17 20 H7 L2.5 12 Z\" " QUILLOR_TOOL_FILL "/>")                  \
    X(QrCode, "QRCode", "QRCODE", 0, 1, 1, 1, 21, "QRCode", 20, 20, "", "", None, None, false, false, true, -1,      \
      "<path d=\"M3 3 H10 V10 H3 Z M14 3 H21 V10 H14 Z M3 14 H10 V21 H3 Z\"/>"                                       \
      "<path d=\"M5.5 5.5 H7.5 V7.5 H5.5 Z M16.5 5.5 H18.5 V7.5 H16.5 Z M5.5 16.5 H7.5 V18.5 H5.5 Z "                \
      "M14 14 H17 V17 H14 Z M18 18 H21 V21 H18 Z\" fill=\"black\"/>")                                                \
    X(Rectangle, "Rectangle", "RECTANGLE", 1, 0, 1, 1, 4, "", 20, 20, nullptr, "#000000", EdgeBrush, None,           \
      false, true, false, -1, "<rect x=\"3\" y=\"6\" width=\"18\" height=\"12\" " QUILLOR_TOOL_FILL "/>")            \
    X(Rhombus, "Rhombus", "RHOMBUS", 1, 0, 1, 1, 6, "", 20, 20, nullptr, "#000000", EdgeBrush, None, false,          \
      true, false, -1, "<path d=\"M12 3 L21 12 L12 21 L3 12 Z\" " QUILLOR_TOOL_FILL "/>")                            \
    X(RoundRect, "Roundrect", "ROUNDRECT", 1, 0, 1, 1, 5, "", 20, 20, nullptr, "#000000", EdgeBrush, None,           \
      false, true, false, -1,                                                                                        \
      "<rect x=\"3\" y=\"6\" width=\"18\" height=\"12\" rx=\"4\" " QUILLOR_TOOL_FILL "/>")                           \
    X(RtfFile, "RTFFile", "RTFFILE", 0, 1, 1, 1, 25, "File", 100, 20, "", "", None, None, false, false, true,        \
      -1, QUILLOR_TOOL_PAGE "<path d=\"M9 11 H16 M9 14 H16 M9 17 H14\"/>")                                           \
    X(RtfText, "RTFText", "RTFTEXT", 0, 1, 1, 1, 24, "Text", 100, 20, "RTFTEXT", "", None, None, false, false,       \
      false, -1, "<path d=\"M3 6 H21 M3 10 H17 M3 14 H21 M3 18 H13\"/>")                                             \
    X(Star, "Star", "STAR", 1, 1, 1, 1, 7, "", 20, 20, nullptr, "5,0,50,#000000", EdgeBrush, None, false, true,      \
      false, -1,                                                                                                     \
      "<path d=\"M12 2.5 L14.6 9 L21.5 9.3 L16.1 13.6 L18 20.5 L12 16.5 L6 20.5 L7.9 13.6 L2.5 9.3 L9.4 9 Z\" "      \
      QUILLOR_TOOL_FILL "/>")                                                                                        \
    X(Symbol, "Symbol", "SYMBOL", 0, 1, 1, 1, 34, "Symbol", 20, 20, "INF", "#000000", EdgeBrush, None, false,        \
      false, true, -1, "<path d=\"M12 12 C9 7 3 7 3 12 C3 17 9 17 12 12 C15 7 21 7 21 12 C21 17 15 17 12 12 Z\"/>")  \
    X(Text, "Text", "TEXT", 2, 1, 1, 1, 10, "Text", 100, 20, "TEXT", "", Fonts, None, false, false, false, -1,       \
      QUILLOR_TOOL_LETTERS("M5 5 H19 M12 5 V19"))                                                                    \
    X(TextFont, "TextFont", "TEXTFONT", 2, 1, 1, 1, 11, "Text", 100, 20, "TEXT", "", Fonts, None, false, false,      \
      false, -1, QUILLOR_TOOL_LETTERS("M3 6 H12 M7.5 6 V18 M16 18 V9 C16 7 17 6 19 6 M14 11 H19"))                   \
    X(Track, "Track", "TRACK", 1, 1, 2, 1, 35, "", 100, 100, nullptr, "5%,#000000", EdgeBrush, None, false,          \
      false, false, -1, "<path d=\"M3 20 C8 20 6 6 12 6 C17 6 16 14 21 14\" stroke=\"#9FC5E8\" stroke-width=\"5\"/>" \
      "<path d=\"M3 20 C8 20 6 6 12 6 C17 6 16 14 21 14\" stroke-width=\"1\"/>")                                     \
    X(TrackRect, "Trackrect", "TRACKRECT", 1, 1, 3, 1, 35, "", 20, 20, nullptr, "5%,#000000", EdgeBrush, None,       \
      false, false, false, -1,                                                                                       \
      "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" stroke=\"#909090\" stroke-width=\"1\" "                      \
      "stroke-dasharray=\"2 2\"/><path d=\"M5 19 L19 5\" stroke=\"#9FC5E8\" stroke-width=\"5\"/>"                    \
      "<path d=\"M5 19 L19 5\" stroke-width=\"1\"/>")                                                                \
    X(Vector, "Vector", "VECTOR", 1, 0, 1, 1, 36, "Image", 20, 20, "", "", None, None, false, false, true, -1,       \
      "<path d=\"M3 19 C6 4 18 4 21 19\"/><rect x=\"1.5\" y=\"17.5\" width=\"3\" height=\"3\" fill=\"black\"/>"      \
      "<rect x=\"19.5\" y=\"17.5\" width=\"3\" height=\"3\" fill=\"black\"/><circle cx=\"12\" cy=\"8\" r=\"1.5\" fill=\"black\"/>")

// The rows by name: kToolBrush is the row of BRUSH.
enum TVisualToolRow : int {
// Takes the first column and drops the rest through the variadic part, so a new column needs no
// change here. The name is pasted as it stands and the caption plays no part: HexGrid gives
// kToolHexGrid although its caption is "Hexgrid". Names must therefore be unique, while directives
// need not be, as the two COMMENT rows Comment0 and Comment show. The comma at the end separates
// the enumerators and lets kVisualToolRows follow the last one.
#define QUILLOR_TOOL_ENUM(name, ...) kTool##name,
    // No enumerator has a value of its own, so they count from 0 in table order: kToolComment0 is
    // 0, kToolComment 1, kToolBrush 2, and kVisualToolRows after the last row equals the number of
    // rows. Inserting a row moves up the number of each row after it, so these numbers suit
    // indexing within one build and not storage. They are also unrelated to the image index
    // column: BRUSH is row 2 with image 15, and TRACK and TRACKRECT share image 35.
    QUILLOR_VISUAL_TOOLS(QUILLOR_TOOL_ENUM)
#undef QUILLOR_TOOL_ENUM
    kVisualToolRows
};
