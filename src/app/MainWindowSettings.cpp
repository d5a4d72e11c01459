/*
 * Moves the main window's settings between a TMainWindowSettings and section "main" of the
 * settings file. One table ties each key name to a member of the struct and to a rule for writing
 * it; reading and writing both walk that table, so the two cannot drift apart. The member's type
 * picks the integer, boolean or string access at compile time. The sixteen colours have a name
 * table of their own, matched by index. The command templates also have their defaults here, and
 * ApplyProgramCommands passes on the browser's after a read or a change.
 */
#include "app/MainWindowSettings.h"

#include "platform/ChromiumBrowser.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "toolkit/Formatting.h"

#include <variant>

namespace {

const QString kMain = QStringLiteral("main");

using TField = std::variant<int TMainWindowSettings::*, bool TMainWindowSettings::*, QString TMainWindowSettings::*>;

// How a key is treated on writing. Always is written even without allKeys, Normal only with it,
// LinkStates only with it and SaveLinkStates on, ReadOnly not at all. Escaped is written like
// Normal, but its text passes through EscapeQuotes on the way out and UnescapeQuotes on the way
// in.
enum class TKeep { Always, Normal, LinkStates, ReadOnly, Escaped };

// One setting. A new one needs a member in the struct, whose initial value serves as its default,
// and a row in the table; the read and write loops need no change unless its type is new.
struct TKey {
    const char* Name;
    TField Field;
    TKeep Keep = TKeep::Normal;
};

using S = TMainWindowSettings;

// In the order the window reads them.
const TKey kKeys[] = {
    {"vbbuttons", &S::VbButtons, TKeep::ReadOnly},
    {"symbol_font", &S::SymbolFont},
    {"symbol_type", &S::SymbolType},
    {"testlink", &S::TestLink, TKeep::LinkStates},
    {"testlinkdis", &S::TestLinkDis, TKeep::LinkStates},
    {"editor_rtf", &S::EditorRtf},
    {"inkscape_exe", &S::InkscapeExe},
    {"inkscape_old", &S::InkscapeOld},
    {"pdf_convert_exe", &S::PdfConvertExe},
    {"gscript_cmd", &S::GscriptCmd, TKeep::Escaped},
    {"chrome_exe", &S::ChromeExe},
    {"chrome_cmd", &S::ChromeCmd, TKeep::Escaped},
    {"autobuild", &S::AutoBuild},
    {"partial", &S::Partial, TKeep::ReadOnly},
    {"highlight", &S::Highlight, TKeep::ReadOnly},
    {"show_hint", &S::ShowHint},
    {"show_preview_rect", &S::ShowPreviewRect},
    {"show_card_hint", &S::ShowCardHint},
    {"run_global", &S::RunGlobal},
    {"log_height", &S::LogHeight},
    {"panright_width", &S::PanRightWidth},
    {"show_preview", &S::ShowPreview},
    {"show_canvas", &S::ShowCanvas},
    {"log_visible", &S::LogVisible},
    {"font_size", &S::FontSize},
    {"button_size", &S::ButtonSize},
    {"editor_tab", &S::EditorTab},
    {"spaces_tab", &S::SpacesTab},
    {"new_tab_new_open", &S::NewTabNewOpen},
    {"last_work", &S::LastWork, TKeep::ReadOnly},
    {"auto_complete", &S::AutoComplete},
    {"auto_closing", &S::AutoClosing},
    {"data_preview", &S::DataPreview},
    {"font_autoload", &S::FontAutoload},
    {"paste_mode_alt", &S::PasteModeAlt},
    {"right_click_alt", &S::RightClickAlt},
    {"save_link_states", &S::SaveLinkStates},
    {"beep_build", &S::BeepBuild},
    {"just_one", &S::JustOne},
    {"keep_imagecreate", &S::KeepImageCreate},
    {"hints_enabled", &S::HintsEnabled},
    {"custom_panel", &S::CustomPanel},
    {"tag_panel", &S::TagPanel},
    {"wid_mem_preview", &S::WidMemPreview},
    {"wid_img_preview", &S::WidImgPreview},
    {"wid_clb_preview", &S::WidClbPreview},
    {"hints_log", &S::HintsLog},
    {"panel_custom_width", &S::PanelCustomWidth, TKeep::Always},
    {"panel_tag_width", &S::PanelTagWidth, TKeep::Always},
};

// The position is the link to Colors: name 0 belongs to Colors[0], the text colour. Reordering the
// names would load stored colours into the wrong places.
const char* const kColorKeys[16] = {
    "color_front", "color_back", "color_high", "color_structure", "color_err_front", "color_err_back",
    "color_text", "color_number", "color_keyword", "color_comment", "color_bracket_front", "color_bracket_back",
    "color_gutter_text", "color_gutter_start", "color_gutter_end", "color_copy_bgg"};

} // namespace

QString TMainWindowSettings::DefaultGhostscriptCommand()
{
    // The file names stand in quotes so that blanks in a path do not split them. These inner
    // quotes are the reason for marking gscript_cmd as Escaped. The two profile options stand
    // together in braces, and both output streams are redirected to files.
    return QStringLiteral("\"#GSCRIPT#\" -dSAFER -dBATCH -dNOPAUSE -dNOCACHE -sDEVICE=pdfwrite -dPDFSETTINGS=/printer "
                          "-dEncodeColorImages=false -dEncodeGrayImages=false -dEncodeMonoImages=false "
                          "-sColorConversionStrategy=CMYK -dProcessColorModel=/DeviceCMYK "
                          "{-I#ICC_PATH# -sProofProfile=\"#ICC_PROFILE#\"} -sOutputFile=\"#PDF_CMYK#\" "
                          "\"#PDF_RGB#\" > \"#STDOUT#\" 2> \"#STDERR#\"");
}

QString TMainWindowSettings::DefaultChromeCommand()
{
    // The picture's size in pixels is the window size times the scale factor: 400 by 300 at a
    // scale of 2 gives 800 by 600.
    return QStringLiteral("\"#CHROME#\" --headless=old --disable-gpu --new-window --no-margins "
                          "--screenshot=\"#RESULT#\" --window-size=#WID#,#HEI# --force-device-scale-factor=#SCALE# "
                          "\"file:///#HTML#\"");
}

// Only the browser's template is handed over here; the Ghostscript one travels as an argument with
// each conversion.
void ApplyProgramCommands(const TMainWindowSettings& settings)
{
    SetChromiumCommand(settings.ChromeCmd);
}

// A key absent from the file keeps the value the struct came in with, so a freshly made struct
// ends up with its defaults.
void ReadMainWindowSettings(TMainWindowSettings& settings)
{
    const TIniFile ini = OpenSettings();
    for (const TKey& key : kKeys) {
        const QString name = QLatin1String(key.Name);
        std::visit(
            [&](auto field) {
                auto& value = settings.*field;
                using T = std::decay_t<decltype(value)>;
                // Each branch is compiled only for its own type. In the string branch the default
                // is escaped before the read, so that unescaping the result is right for a stored
                // text and for the default alike.
                if constexpr (std::is_same_v<T, int>)
                    value = ini.ReadInteger(kMain, name, value);
                else if constexpr (std::is_same_v<T, bool>)
                    value = ini.ReadBool(kMain, name, value);
                else
                    value = key.Keep == TKeep::Escaped ? UnescapeQuotes(ini.ReadString(kMain, name, EscapeQuotes(value)))
                                                       : ini.ReadString(kMain, name, value);
            },
            key.Field);
    }
    for (int i = 0; i < 16; ++i)
        settings.Colors[i] = ini.ReadInteger(kMain, QLatin1String(kColorKeys[i]), settings.Colors[i]);
    // Text in the colour of its background could not be seen. If both are 255, for example, they
    // become 0 (black) and 16777215 (white).
    if (settings.Colors[0] == settings.Colors[1]) {
        settings.Colors[0] = 0;
        settings.Colors[1] = 16777215;
    }
}

bool WriteMainWindowSettings(const TMainWindowSettings& settings, bool allKeys, QString* error)
{
    TIniFile ini = OpenSettings();
    for (const TKey& key : kKeys) {
        // Without allKeys only the two panel widths pass. With it, testlink still needs
        // SaveLinkStates, while save_link_states itself is a Normal key, so switching it off is
        // stored too.
        const bool write = key.Keep == TKeep::Always
            || (allKeys && key.Keep != TKeep::ReadOnly && (key.Keep != TKeep::LinkStates || settings.SaveLinkStates));
        if (!write)
            continue;
        const QString name = QLatin1String(key.Name);
        std::visit(
            [&](auto field) {
                const auto& value = settings.*field;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int>)
                    ini.WriteInteger(kMain, name, value);
                else if constexpr (std::is_same_v<T, bool>)
                    ini.WriteBool(kMain, name, value);
                else
                    ini.WriteString(kMain, name, key.Keep == TKeep::Escaped ? EscapeQuotes(value) : value);
            },
            key.Field);
    }
    // Colours have no rule of their own and count as normal keys: written with allKeys, otherwise
    // left as they are in the file.
    if (allKeys) {
        for (int i = 0; i < 16; ++i)
            ini.WriteInteger(kMain, QLatin1String(kColorKeys[i]), settings.Colors[i]);
    }
    return SaveSettings(ini, error);
}
