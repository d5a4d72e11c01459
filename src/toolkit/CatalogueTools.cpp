// The tools of the visual editor and the anchor codes of frames.
#include "toolkit/CatalogueTables.h"

// Each tool row expands to one initialiser matched to TVisualTools by position, so the order in
// the macro body must follow the order of the fields. The empty u"" in front joins with the row's
// literal and makes it UTF-16. The name argument is not stored.
const TVisualTools VisualToolsTable[VisualToolCount] = {
#define QUILLOR_TOOL_ROW(name, caption, directive, preview, rerender, geometry, range, image, mainText, width,      \
                         height, data, trailing, states, cascade, forced, fromBox, placeholder, definition, picture) \
    {u"" caption, u"" directive, preview, rerender, geometry, range, image, u"" mainText, width, height, data,       \
     trailing, TToolStates::states, TToolCascade::cascade, forced, fromBox, placeholder, definition, picture},
    QUILLOR_VISUAL_TOOLS(QUILLOR_TOOL_ROW)
#undef QUILLOR_TOOL_ROW
};

// Position gives the row number (TL is row 1, TW row 10) and the order of AnchorCodeList, so
// moving an entry changes both. A new code needs a higher FrameInfoCount; a count above the number
// of entries would leave empty rows at the end.
const TFrameInfo FrameInfoTable[FrameInfoCount] = {
    {u"TL", 1}, {u"TC", 1}, {u"TR", 1}, {u"CL", 1}, {u"CC", 1}, {u"CR", 1}, {u"BL", 1}, {u"BC", 1},
    {u"BR", 1},
    {u"TW", 3}, {u"CW", 3}, {u"BW", 3}, {u"TS", 3}, {u"BS", 3},
    {u"HL", 2}, {u"HC", 2}, {u"HR", 2}, {u"SL", 2}, {u"SR", 2},
    {u"PTL", 4}, {u"PTC", 4}, {u"PTR", 4}, {u"PCL", 4}, {u"PCC", 4}, {u"PCR", 4}, {u"PBL", 4},
    {u"PBC", 4}, {u"PBR", 4}, {u"THR", 4}, {u"BHR", 4}, {u"BHL", 4}, {u"THL", 4}, {u"HRT", 4},
    {u"HRB", 4}, {u"HLB", 4}, {u"HLT", 4}, {u"HF1", 4}, {u"HF2", 4}, {u"HF3", 4}, {u"HF4", 4},
    {u"HF5", 4}, {u"HF6", 4}, {u"HP1", 4}, {u"HP2", 4}, {u"HP3", 4}, {u"HP4", 4}, {u"HP5", 4},
    {u"HP6", 4},
    {u"HTL", 5}, {u"HTR", 5}, {u"HBL", 5}, {u"HBR", 5}, {u"TTL", 5}, {u"TTC", 5}, {u"TTR", 5},
    {u"TCL", 5}, {u"TCR", 5}, {u"TBL", 5}, {u"TBC", 5}, {u"TBR", 5},
    {u"ET", 6}, {u"EB", 6}, {u"EL", 6}, {u"ER", 6}, {u"ED", 6}, {u"EG", 6},
};
