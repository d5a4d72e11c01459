// What the directive wizard shows for each parameter template of the
// catalogue: how its row is captioned, how wide its edits are and which
// picker writes into them (a group of options, flag boxes, colour and
// gradient buttons, a font, a list of HTML fonts, a file or folder dialog,
// the range editor, the point or rectangle picker). The edits of a row are
// the template's values in the parameter slot table; this table only adds
// the controls beside them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

enum class TWizCaption : quint8 {
    Whole,        // the description
    FirstWord,    // its first word
    WithoutOnOff, // without its first "ON/OFF" (or "ON/OFF/HOR/VER")
    Parts,        // one part of the comma-separated description per edit
    Lower,        // a fixed caption given in lower case
};

enum class TWizPicker : quint8 {
    None,
    Options,     // a group of options
    Flags,       // the directive's flag boxes
    Color,       // "Pick a color"
    ColorGradient,      // "Pick a color", "Pick a gradient"
    ColorGradientEmpty, // the two and "EMPTY"
    ColorOptions,       // "Pick a color" and a group of corners
    Font,        // "Choose font"
    HtmlFonts,   // a list of the deck's HTML fonts
    Point,       // "Pick point"
    Rectangle,   // "Pick rect." and "Switch %"
    Browse,      // a file or folder dialog
    Range,       // "Set range"
};

enum class TWizBrowse : quint8 { None, Script, Folder, Html, PictureOpen, PictureSave, PdfSave, PdfOpen, Rtf };

struct TWizRowKind {
    TWizCaption Caption = TWizCaption::Whole;
    int CaptionTemplate = 0;   // the template whose description captions the row; 0: its own
    QStringView FixedCaption;  // for TWizCaption::Lower
    int Width = 1;             // edit width in units of 64 pixels
    TWizPicker Picker = TWizPicker::None;
    QStringView Options;       // "LEFT/CENTER/RIGHT"
    int OptionColumns = 0;
    int PickerColumn = 2;      // the 1-based column of the option group or buttons
    TWizBrowse Browse = TWizBrowse::None;
    bool QuoteFile = false;    // the chosen file is written in double quotes
};

// The row kind of a template id (1..415); nothing for any other id.
std::optional<TWizRowKind> WizardRowKind(int templateId);

// The captions of a row's edits, one per value of the template.
QStringList WizardRowCaptions(int templateId);

// The items of an option text.
QStringList WizardOptions(const TWizRowKind& kind);
