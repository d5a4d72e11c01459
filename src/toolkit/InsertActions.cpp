#include "toolkit/InsertActions.h"

#include <array>

namespace {

constexpr QKeyCombination kNone = QKeyCombination::fromCombined(0);
constexpr QKeyCombination Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
constexpr QKeyCombination ShiftCtrl(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}

using K = TInsertKind;

// Ctrl+P stays the search's Previous, so the frame-name character has no key.
constexpr std::array<TInsertAction, 29> kActions{{
    {"actPickLabel", "Label", QKeyCombination(Qt::Key_F8), nullptr, K::VisualEditor},
    {"actPickFrame", "Frame", Ctrl(Qt::Key_F8), nullptr, K::VisualEditor},
    {"actPickColor", "Color", QKeyCombination(Qt::Key_F9), nullptr, K::Dialog},
    {"actPickGradient", "Gradient", Ctrl(Qt::Key_F9), nullptr, K::VisualEditor},
    {"actPickExpression", "Expression", kNone, nullptr, K::OtherWindow},
    {"actPickImage", "Image", kNone, nullptr, K::Dialog},
    {"actPickFont", "FONT", kNone, "Font", K::Dialog},
    {"actPickHTMLfont", "HTMLFONT", kNone, "Font", K::Dialog},
    {"actPickSymbol", "Symbol", kNone, nullptr, K::VisualEditor},
    {"actGameIcons", "GameIcons", Ctrl(Qt::Key_F5), nullptr, K::Dialog},
    {"actPickLink", "Link", kNone, nullptr, K::Dialog},
    {"actPickFolder", "Folder", kNone, nullptr, K::Dialog},
    {"actPickInclude", "Include script", kNone, "Include", K::Dialog},
    {"actAutoLayoutMono", "Black/white", Ctrl(Qt::Key_F1), "Auto layout", K::VisualEditor},
    {"actAutoLayoutColor", "Color", Ctrl(Qt::Key_F2), "Auto layout", K::VisualEditor},
    {"actAutoLayoutMonoInv", "White/black", Ctrl(Qt::Key_F3), "Auto layout", K::VisualEditor},
    {"actAutoLayoutMonoRandom", "Black/white (random)", ShiftCtrl(Qt::Key_F1), "Auto layout", K::VisualEditor},
    {"actAutoLayoutColorRandom", "Color (random)", ShiftCtrl(Qt::Key_F2), "Auto layout", K::VisualEditor},
    {"actAutoLayoutMonoInvRandom", "White/black (random)", ShiftCtrl(Qt::Key_F3), "Auto layout", K::VisualEditor},
    {"actConvertTEXT", "Convert TEXT in HTMLTEXT", kNone, nullptr, K::Text},
    {"actTodoLine", "To-do line", QKeyCombination(Qt::AltModifier, Qt::Key_T), nullptr, K::Text},
    {"actImageEnc", "Image as encoding", kNone, nullptr, K::Dialog},
    {"actLoremIpsum", "\"Lorem ipsum\" text", Ctrl(Qt::Key_F6), nullptr, K::Text},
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
    return kActions;
}

const TInsertAction* FindInsertAction(const QString& name)
{
    for (const TInsertAction& action : InsertActionTable())
        if (name == QLatin1String(action.Name))
            return &action;
    return nullptr;
}

QString InsertUnavailableMessage(const TInsertAction& action)
{
    const QString caption = QString::fromUtf8(action.Caption);
    if (action.Kind == TInsertKind::VisualEditor)
        return caption + QStringLiteral(": this picker comes with the visual editor, which is not available yet.");
    return caption + QStringLiteral(": this dialog is not available yet.");
}
