/*
 * Moves the settings between TMainSettings and section "main" by way of tables that pair each key
 * with a pointer to a member. readRow and writeRow visit that pointer, and the type of the field
 * picks the integer, bool or string call, so a new setting of these types needs a field and a row
 * but no new branch. Integers are bounded on reading only; the HTML engine number is instead
 * normalised in both directions.
 */
#include "shell/TMainSettings.h"

#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "toolkit/Formatting.h"

#include <QtGlobal>

#include <limits>
#include <type_traits>
#include <variant>

namespace {

const QString kMainSection = QStringLiteral("main");

using TField = std::variant<int TMainSettings::*, bool TMainSettings::*, QString TMainSettings::*>;

// The bounds count for integer fields alone and are ignored for the others. A row that gives none
// accepts the whole int range, and one that gives a single number, as card_count does with 0, sets
// only the minimum.
struct TSettingRow {
    const char* key;
    TField field;
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
};

// The keys of the settings module, in the order they are read and written.
const TSettingRow settingRows[] = {
    {"def_rem", &TMainSettings::DefRem, 0, 2},
    {"cust_rem", &TMainSettings::CustRem},
    {"inline_comment", &TMainSettings::InlineComment},
    {"checkver", &TMainSettings::CheckVer},
    {"writelog", &TMainSettings::WriteLog},
    {"autosave", &TMainSettings::AutoSave},
    {"autosavetabs", &TMainSettings::AutoSaveTabs},
    {"checkmatchpare", &TMainSettings::CheckMatchPare},
    {"pdf_jpeg", &TMainSettings::PdfJpeg},
    {"pdf_compress", &TMainSettings::PdfCompress},
    {"pdf_level", &TMainSettings::PdfLevel, 0, 3},
    {"pdf_open", &TMainSettings::PdfOpen},
    {"pdf_a", &TMainSettings::PdfA},
    {"pdf_author", &TMainSettings::PdfAuthor},
    {"no_show_script", &TMainSettings::NoShowScript},
    {"use_placeholders", &TMainSettings::UsePlaceholders},
    {"use_labelholders", &TMainSettings::UseLabelholders},
    {"stop_errors", &TMainSettings::StopErrors},
    {"fast_rotate", &TMainSettings::FastRotate},
    {"enable_batch", &TMainSettings::EnableBatch, 0, 2},
    {"card_count", &TMainSettings::CardCount, 0},
    {"html_engine", &TMainSettings::HtmlEngine},
    {"html_engine_a", &TMainSettings::HtmlEngineA, 0, 2},
    {"html_shadow_old", &TMainSettings::HtmlShadowOld},
    {"html_imgmar_old", &TMainSettings::HtmlImgmarOld},
    {"cache_img", &TMainSettings::CacheImg},
    {"handle_size_vs", &TMainSettings::HandleSizeVs, 0, 32},
    {"handle_size_tb", &TMainSettings::HandleSizeTb, 0, 32},
    {"img_buttons", &TMainSettings::ImgButtons},
    {"flag_n_png", &TMainSettings::FlagNPng},
    {"flag_n_html", &TMainSettings::FlagNHtml},
    {"baserange_on", &TMainSettings::BaseRangeOn},
    {"random_seed", &TMainSettings::RandomSeed},
    {"reset_htmlx", &TMainSettings::ResetHtmlx},
    {"store_adjust", &TMainSettings::StoreAdjust},
    {"save_intermediate", &TMainSettings::SaveIntermediate},
    {"light_build", &TMainSettings::LightBuild},
    {"html_exp_single", &TMainSettings::HtmlExpSingle},
    {"html_no_2_font", &TMainSettings::HtmlNo2Font},
    {"frame_inception", &TMainSettings::FrameInception, 1, kMaxFrameInception},
    {"font_multi_step", &TMainSettings::FontMultiStep, 1, kMaxFontMultiStep},
    {"factorize_disp", &TMainSettings::FactorizeDisp},
    {"validate_if", &TMainSettings::ValidateIf},
    {"area_card_old", &TMainSettings::AreaCardOld},
    {"icon_rounding_old", &TMainSettings::IconRoundingOld},
    {"cache_img_mb", &TMainSettings::CacheImgMb, 0, 1048576},
};

// Kept apart from settingRows because these keys are read every time but written only when the
// caller asks for it.
const TSettingRow mainWindowRows[] = {
    {"auto_counters", &TMainSettings::AutoCounters},
};

// The field's present value serves as the default, so the struct must hold its defaults, or other
// meaningful values, before the first row is read.
void readRow(const TIniFile& ini, TMainSettings& settings, const TSettingRow& row)
{
    const QString key = QString::fromLatin1(row.key);
    std::visit(
        [&](auto member) {
            auto& value = settings.*member;
            using TValue = std::decay_t<decltype(value)>;
            // A number outside the range moves to the nearer end: for pdf_level, bounded 0 to 3, a
            // stored 7 becomes 3 and -1 becomes 0. The default passes through the same bounds. The
            // choice has to be made with if constexpr, since the lambda is compiled once per field
            // type and the branches for the other types would not fit.
            if constexpr (std::is_same_v<TValue, int>)
                value = qBound(row.minimum, ini.ReadInteger(kMainSection, key, value), row.maximum);
            else if constexpr (std::is_same_v<TValue, bool>)
                value = ini.ReadBool(kMainSection, key, value);
            else
                value = ini.ReadString(kMainSection, key, value);
        },
        row.field);
}

// Writes the field as it stands, without the row's bounds; those are applied when the key is next
// read.
void writeRow(TIniFile& ini, const TMainSettings& settings, const TSettingRow& row)
{
    const QString key = QString::fromLatin1(row.key);
    std::visit(
        [&](auto member) {
            const auto& value = settings.*member;
            using TValue = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<TValue, int>)
                ini.WriteInteger(kMainSection, key, value);
            else if constexpr (std::is_same_v<TValue, bool>)
                ini.WriteBool(kMainSection, key, value);
            else
                ini.WriteString(kMainSection, key, value);
        },
        row.field);
}

} // namespace

void ReadMainSettings(TMainSettings& settings)
{
    // One look at the file gives a consistent set of values.
    const TIniFile ini = OpenSettings();
    for (const TSettingRow& row : settingRows)
        readRow(ini, settings, row);
    // The row of html_engine has no bounds, so the raw number is turned into an engine and back
    // here. This must follow the loop, which would otherwise overwrite the result.
    settings.HtmlEngine = HtmlEngineToInt(HtmlEngineFromInt(settings.HtmlEngine));
    for (const TSettingRow& row : mainWindowRows)
        readRow(ini, settings, row);
}

bool WriteMainSettings(const TMainSettings& settings, bool withMainWindowKeys, QString* error)
{
    // The engine number is normalised in a copy, so saving leaves the caller's settings unchanged.
    TMainSettings stored = settings;
    stored.HtmlEngine = HtmlEngineToInt(HtmlEngineFromInt(settings.HtmlEngine));
    // All keys are replaced in one atomic write, so a process that reads the
    // file meanwhile sees either the old or the new set.
    TIniFile ini = OpenSettings();
    for (const TSettingRow& row : settingRows)
        writeRow(ini, stored, row);
    // Without the flag, auto_counters is not set here and keeps whatever OpenSettings supplied.
    if (withMainWindowKeys) {
        for (const TSettingRow& row : mainWindowRows)
            writeRow(ini, stored, row);
    }
    return SaveSettings(ini, error);
}
