/*
 * Keeps the insert actions in one constant array and offers it either whole or by looking up a
 * single name. Rows are compile-time constants, with small helpers composing their key
 * combinations. Callers receive a view or a pointer into static storage, so nothing is copied, the
 * result stays valid for the whole run, and it must not be freed or altered. Row order matters,
 * because the Insert menu follows it.
 */
#include "toolkit/InsertActions.h"

#include <array>

namespace {

// Stands for "no key" in a row; code that assigns shortcuts has to test for the combined value 0.
constexpr QKeyCombination kNone = QKeyCombination::fromCombined(0);
// Being constexpr, this and ShiftCtrl can be used inside the constant table: Ctrl(Qt::Key_F8) is
// Control together with F8.
constexpr QKeyCombination Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
constexpr QKeyCombination ShiftCtrl(Qt::Key key)
{
    // The two modifiers are joined into one set first, because the constructor takes a single
    // modifiers argument and a key.
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}

using K = TInsertKind;

// Ctrl+P stays the search's Previous, so the frame-name character has no key.
constexpr std::array<TInsertAction, 39> kActions{{
    {"actPickLabel", "Label", QKeyCombination(Qt::Key_F8), nullptr, K::VisualEditor},
    {"actPickFrame", "Frame", Ctrl(Qt::Key_F8), nullptr, K::VisualEditor},
    {"actPickColor", "Color", QKeyCombination(Qt::Key_F9), nullptr, K::Dialog},
    {"actPickGradient", "Gradient", Ctrl(Qt::Key_F9), nullptr, K::VisualEditor},
    {"actPickExpression", "Expression", kNone, nullptr, K::OtherWindow},
    {"actPickImage", "Image", kNone, nullptr, K::Dialog},
    {"actPickFont", "FONT", kNone, "Font", K::Dialog},
    {"actPickHTMLfont", "HTMLFONT", kNone, "Font", K::Dialog},
    {"actPickSymbol", "Symbol", kNone, nullptr, K::Dialog},
    {"actGameIcons", "GameIcons", Ctrl(Qt::Key_F5), nullptr, K::Dialog},
    {"actPickLink", "Link", kNone, nullptr, K::Dialog},
    {"actPickFolder", "Folder", kNone, nullptr, K::Dialog},
    {"actPickInclude", "Include script", kNone, "Include", K::Dialog},
    {"actIncludeCreate", "Create script", kNone, "Include", K::Elsewhere},
    {"actIncludeOpen", "Open current", kNone, "Include", K::Elsewhere},
    {"actIncludeOpenAll", "Open all", kNone, "Include", K::Elsewhere},
    {"actAutoLayoutMono", "Black/white", Ctrl(Qt::Key_F1), "Auto layout", K::AutoLayout},
    {"actAutoLayoutColor", "Color", Ctrl(Qt::Key_F2), "Auto layout", K::AutoLayout},
    {"actAutoLayoutMonoInv", "White/black", Ctrl(Qt::Key_F3), "Auto layout", K::AutoLayout},
    {"actAutoLayoutMonoRandom", "Black/white (random)", ShiftCtrl(Qt::Key_F1), "Auto layout", K::AutoLayout},
    {"actAutoLayoutColorRandom", "Color (random)", ShiftCtrl(Qt::Key_F2), "Auto layout", K::AutoLayout},
    {"actAutoLayoutMonoInvRandom", "White/black (random)", ShiftCtrl(Qt::Key_F3), "Auto layout", K::AutoLayout},
    {"actConvertTEXT", "Convert TEXT in HTMLTEXT", kNone, nullptr, K::Text},
    {"actTodoLine", "To-do line", QKeyCombination(Qt::AltModifier, Qt::Key_T), nullptr, K::Text},
    {"actObjectFrames", "List of object frames", kNone, nullptr, K::Elsewhere},
    {"actImageEnc", "Image as encoding", kNone, nullptr, K::Dialog},
    {"actReadPDFModN", "Without names in text", kNone, "PDF module as script", K::Elsewhere},
    {"actReadPDFModY", "With names in text", kNone, "PDF module as script", K::Elsewhere},
    {"actLoremIpsum", "\"Lorem ipsum\" text", Ctrl(Qt::Key_F6), nullptr, K::Text},
    {"actBatchStd", "Batch", kNone, "Create batch", K::Elsewhere},
    {"actBatchStdAsync", "Batch (async.)", kNone, "Create batch", K::Elsewhere},
    {"actBatchPDF", "Batch PDF", kNone, "Create batch", K::Elsewhere},
    {"actBatchPDFAsync", "Batch PDF (async.)", kNone, "Create batch", K::Elsewhere},
    {"actMissingLabels", "Missing labels", kNone, "Validation check", K::Text},
    {"actMissingFonts", "Missing fonts", kNone, "Validation check", K::Text},
    // The hint panel's buttons; their captions become the deck's characters.
    {"actInsertNumCard", "\u00A7", Ctrl(Qt::Key_I), "", K::Character},
    {"actInsertNumFrame", "\u00B0", Ctrl(Qt::Key_O), "", K::Character},
    {"actInsertNameFrame", "\u00B5", kNone, "", K::Character},
    {"actInsertLineSplit", "\u00B6", kNone, "", K::Character},
}};

} // namespace

std::span<const TInsertAction> InsertActionTable()
{
    // The array converts to a span over all its rows, so the length travels with the view and
    // adding a row needs no change here, only in the array's declared size.
    return kActions;
}

const TInsertAction* FindInsertAction(const QString& name)
{
    // A linear, case-sensitive search over the internal names. Captions would not do as a key,
    // since "Color" is the caption of both actPickColor and actAutoLayoutColor.
    for (const TInsertAction& action : InsertActionTable())
        if (name == QLatin1String(action.Name))
            return &action;
    // An unknown name gives a null pointer, which callers must check before reading the row.
    return nullptr;
}
