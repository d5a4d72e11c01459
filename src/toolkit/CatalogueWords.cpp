// Fixed word lists of the language and the editor: the simple HTML tags,
// the highlight colour pairs, the block words used for colouring and
// indenting, and the hint texts.
#include "toolkit/CatalogueTables.h"

// Each opening tag stands at an even index with its closing tag right after it, as with bold at 0
// and 1. Keep the pairs together when adding a tag, and raise HtmlTagCount by two. The entries are
// lower case and without attributes.
const QStringView HtmlTagTable[HtmlTagCount] = {
    u"<b>", u"</b>", u"<i>", u"</i>", u"<u>", u"</u>", u"<s>", u"</s>", u"<sup>", u"</sup>",
    u"<sub>", u"</sub>",
};

// Pairs of a background colour and a text colour that reads on it.
const QStringView ColorPairTable[2 * ColorPairCount] = {
    /*  1 */ u"#000000", u"#FFFFFF",
    /*  2 */ u"#FF0000", u"#FFFFFF",
    /*  3 */ u"#00FF00", u"#FFFFFF",
    /*  4 */ u"#0000FF", u"#FFFFFF",
    /*  5 */ u"#00FFFF", u"#FFFFFF",
    /*  6 */ u"#FF00FF", u"#FFFFFF",
    /*  7 */ u"#FFFF00", u"#000000",
    /*  8 */ u"#404040", u"#FFFFFF",
    /*  9 */ u"#808080", u"#FFFFFF",
    /* 10 */ u"#C0C0C0", u"#000000",
    /* 11 */ u"#660000", u"#FFFFFF",
    /* 12 */ u"#990000", u"#FFFFFF",
    /* 13 */ u"#CC0000", u"#000000",
    /* 14 */ u"#006600", u"#FFFFFF",
    /* 15 */ u"#009900", u"#FFFFFF",
    /* 16 */ u"#00CC00", u"#000000",
    /* 17 */ u"#000066", u"#FFFFFF",
    /* 18 */ u"#000099", u"#FFFFFF",
    /* 19 */ u"#0000CC", u"#FFFFFF",
    /* 20 */ u"#66FF00", u"#000000",
    /* 21 */ u"#99FF00", u"#000000",
    /* 22 */ u"#CCFF00", u"#000000",
    /* 23 */ u"#0066FF", u"#FFFFFF",
    /* 24 */ u"#0099FF", u"#FFFFFF",
    /* 25 */ u"#00CCFF", u"#000000",
    /* 26 */ u"#FF0066", u"#FFFFFF",
    /* 27 */ u"#FF0099", u"#FFFFFF",
    /* 28 */ u"#FF00CC", u"#FFFFFF",
};

// Bare words, with no equals sign even where the opener list has one. The set is not just the
// openers and closers: LINK is in neither of those lists, while ELSE and CASE belong to the
// middles. Compound closers such as ENDIF have no entry of their own.
const QStringView BlockKeywords[BlockKeywordCount] = {
    u"IF", u"ELSE", u"FOR", u"NEXT", u"MACRO", u"END", u"CASE", u"FRAME", u"LAYER", u"LINK",
    u"SECTION", u"SELECT", u"SEQUENCE", u"VISUAL", u"IMAGEENC",
};

// Runs parallel to BlockClosers: the opener at an index is ended by the closer at the same index,
// so IF= goes with ENDIF, FOR= with NEXT and MACRO= with END. Insert a new block at the same place
// in both. The equals sign is part of the entry; FRAME, LAYER, VISUAL and IMAGEENC stand without
// it.
const QStringView BlockOpeners[BlockOpenerCount] = {
    u"IF=", u"FOR=", u"MACRO=", u"FRAME", u"LAYER", u"SECTION=", u"SELECT=", u"SEQUENCE=",
    u"VISUAL", u"IMAGEENC",
};

// ELSE is also the beginning of ELSEIF=, so the longer entry comes first: a prefix test that takes
// the list in order then meets ELSEIF= before ELSE. Keep that order when adding words.
const QStringView BlockMiddles[BlockMiddleCount] = {
    u"ELSEIF=", u"ELSE", u"CASE=",
};

// The order follows BlockOpeners. END, which stands at the place of MACRO=, is also the beginning
// of every other entry except NEXT, so a prefix test for END alone would accept ENDIF or ENDFRAME
// too. Code that needs to know which block is ending has to compare the whole word.
const QStringView BlockClosers[BlockCloserCount] = {
    u"ENDIF", u"NEXT", u"END", u"ENDFRAME", u"ENDLAYER", u"ENDSECTION", u"ENDSELECT",
    u"ENDSEQUENCE", u"ENDVISUAL", u"ENDIMAGEENC",
};

// The numbers in the comments are one more than the index, so hint 5 is TipTexts[4]. Inserting a
// hint in the middle renumbers all that follow; appending keeps the numbers. TipTextCount has to
// change with the list: too many entries do not compile, and too few leave empty hints at the end.
// Some texts hold bold tags, which a plain text display would show as they are.
const QStringView TipTexts[TipTextCount] = {
    /*  1 */ u"as a start, you can enter all card data into a spreadsheet (one row for each card, one column for each data), save it, and drag that file here.",
    /*  2 */ u"in Windows it is better to add the <b>E</b> flag to <b>HTMLTEXT</b>, so the Explorer engine is used, which has more features than the internal one.",
    /*  3 */ u"in <b>HTMLTEXT</b>, with the Explorer engine, is better to use <b>B</b> flag for the transparency, instead of <b>T</b>.",
    /*  4 */ u"in <b>HTMLTEXT</b>, instead of the flags <b>2</b>/<b>4</b>/<b>8</b> is better to use an <b>OVERSAMPLE</b> line.",
    /*  5 */ u"if key strings longer than one character are used in <b>ICON</b>, the length must be specified as the 14th parameter of the <b>ICONS</b> command.",
    /*  6 */ u"if you use a spreadsheet, it is better to link directly the .xlsx/.xls/.ods file.",
    /*  7 */ u"if you specify <b>1</b> as the range, the <b>ICON</b> line is applied only to the first card.",
    /*  8 */ u"in Linux it is better to add the <b>A</b> flag to <b>HTMLTEXT</b>, so the alternative internal engine is used, which has more features than the old internal one.",
    /*  9 */ u"the path for the Chrome executable in the Config is not valid.",
    /* 10 */ u"you have used more than one <b>BORDER</b> line, only the last is considered.",
    /* 11 */ u"remember that <b>LINKMULTI</b> makes copies of all duplicate cards. If you want to actually create them, you need to add a line <b>LINKMULCOPY=OFF</b> before it.",
    /* 12 */ u"you can get the same results as the \"Save images\" button using the command SAVE in the script.",
    /* 13 */ u"you can get the same results as the \"PDF\" button using the command SAVEPDF in the script.",
    /* 14 */ u"you can get the same results as the \"GIFa\" button using the command SAVEGIFA in the script.",
    /* 15 */ u"remember that vertical alignments in HTMLMARGINS do not work with the internal HTMLTEXT engine, better to indicate another engine (E, A, or K).",
    /* 16 */ u"it is best to remove special characters from column names in your spreadsheet.",
    /* 17 */ u"THREADS is not used when RENDER or a manual range render is present.",
    /* 18 */ u"if you use the N flag to read transparency from .png files, you do not need to use the T flag as well.",
    /* 19 */ u"if you save a script with the name \"newScriptTemplate.txt\" in the same folder as the program, it will be displayed every time you press the \"New\" button, instead of an empty script.",
    /* 20 */ u"in the PAGE directive it is better to specify the HV flags so the result is always centered on the page.",
};
