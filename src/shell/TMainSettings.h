// The program settings of section "main" of the settings file that the
// settings module keeps in memory: read once at start, written back at exit.
// Each field starts with its default.
#pragma once

#include <QString>

// The most label passes a validation runs (frame_inception, FRAMEREC).
inline constexpr int kMaxFrameInception = 100;
// The largest first decrement of an HTMLFONTSTEP font size
// (font_multi_step): as large as the largest font drawn, in pixels.
inline constexpr int kMaxFontMultiStep = 4096;

struct TMainSettings {
    int DefRem = 1;                 // def_rem: comment mark 0 "'", 1 ";", 2 cust_rem
    QString CustRem;                // cust_rem
    bool InlineComment = true;      // inline_comment
    bool CheckVer = false;          // checkver
    bool WriteLog = false;          // writelog
    bool AutoSave = true;           // autosave
    bool AutoSaveTabs = false;      // autosavetabs
    bool CheckMatchPare = true;     // checkmatchpare
    bool PdfJpeg = true;            // pdf_jpeg
    bool PdfCompress = false;       // pdf_compress
    int PdfLevel = 2;               // pdf_level: 0 none .. 3 maximum
    bool PdfOpen = true;            // pdf_open
    bool PdfA = false;              // pdf_a
    QString PdfAuthor;              // pdf_author
    bool NoShowScript = true;       // no_show_script
    bool UsePlaceholders = true;    // use_placeholders
    bool UseLabelholders = true;    // use_labelholders
    bool StopErrors = false;        // stop_errors
    bool FastRotate = true;         // fast_rotate (default: not under Wine)
    int EnableBatch = 0;            // enable_batch: 0 off, 1 ask, 2 on
    int CardCount = 0;              // card_count: cards built since the file was made
    int HtmlEngine = 0;             // html_engine: 0 I, 1 A, 2 E, 3 K (default: DefaultHtmlEngine)
    int HtmlEngineA = 0;            // html_engine_a
    bool HtmlShadowOld = false;     // html_shadow_old
    bool HtmlImgmarOld = false;     // html_imgmar_old
    bool CacheImg = false;          // cache_img
    int HandleSizeVs = 3;           // handle_size_vs: 0..32
    int HandleSizeTb = 3;           // handle_size_tb: 0..32
    bool ImgButtons = true;         // img_buttons
    bool FlagNPng = true;           // flag_n_png
    bool FlagNHtml = true;          // flag_n_html
    bool BaseRangeOn = true;        // baserange_on
    int RandomSeed = 0;             // random_seed: 0 for a new seed at each validation
    bool ResetHtmlx = false;        // reset_htmlx
    bool StoreAdjust = false;       // store_adjust
    bool SaveIntermediate = false;  // save_intermediate
    bool LightBuild = false;        // light_build
    bool HtmlExpSingle = true;      // html_exp_single
    bool HtmlNo2Font = true;        // html_no_2_font
    int FrameInception = 2;         // frame_inception: 1..kMaxFrameInception
    int FontMultiStep = 1;          // font_multi_step: 1..kMaxFontMultiStep
    bool FactorizeDisp = false;     // factorize_disp
    bool ValidateIf = true;         // validate_if
    bool AreaCardOld = true;        // area_card_old
    bool IconRoundingOld = true;    // icon_rounding_old
    int CacheImgMb = 1024;          // cache_img_mb: MBytes the decoded pictures of the builds may hold

    // A setting of the main window that the build reads; kept here until the
    // main window exists, and written back only without /NOINISAVE.
    bool AutoCounters = false;      // auto_counters

    bool operator==(const TMainSettings&) const = default;
};


// Reads the keys from section "main", each with the field's current value as
// default, and keeps those with bounds within them.
void ReadMainSettings(TMainSettings& settings);
// Writes the keys back, in the order of the fields; auto_counters only when
// asked. True when the file was written.
bool WriteMainSettings(const TMainSettings& settings, bool withMainWindowKeys, QString* error = nullptr);
