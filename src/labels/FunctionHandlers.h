// The handlers of the inline functions built so far, one per function, as
// the function table names them. Each computes its result from the call's
// arguments; the dispatcher has split, expanded and counted them.
#pragma once

#include <QString>

struct TFunctionCall;

// Text functions (TextFunctions.cpp).
QString CaseStringFunction(TFunctionCall& call);
QString ConcatFunction(TFunctionCall& call);
QString Concat1Function(TFunctionCall& call);
QString HtmlToAnsiFunction(TFunctionCall& call);
QString IndexFunction(TFunctionCall& call);
QString LengthFunction(TFunctionCall& call);
QString RepeatFunction(TFunctionCall& call);
QString ReplaceFunction(TFunctionCall& call);
QString StringLabelFunction(TFunctionCall& call);
QString StringSubFunction(TFunctionCall& call);
QString TokenizeFunction(TFunctionCall& call);
QString TokenizeSeqFunction(TFunctionCall& call);
QString TrimStringFunction(TFunctionCall& call);

// CALC, number and colour functions (NumberFunctions.cpp).
QString CalcFunction(TFunctionCall& call);
QString RoundFunction(TFunctionCall& call);
QString ColHsbFunction(TFunctionCall& call);
QString ColRgbFunction(TFunctionCall& call);
QString GradientSeqFunction(TFunctionCall& call);

// File and information functions (InfoFunctions.cpp, FileFunctions.cpp).
QString DirFilesFunction(TFunctionCall& call);
QString EnvironmentFunction(TFunctionCall& call);
QString FileReadFunction(TFunctionCall& call);
QString FontNameFunction(TFunctionCall& call);
QString InfoFunction(TFunctionCall& call);
QString InfoFieldsFunction(TFunctionCall& call);
QString InfoFileFunction(TFunctionCall& call);
QString InfoSheetsFunction(TFunctionCall& call);
QString PdfPagesFunction(TFunctionCall& call);

// Functions that write files or record outputs (SaveLabelFunction.cpp,
// ImageCreateFunction.cpp, GameIconsFunction.cpp, PdfFunctions.cpp).
QString SaveLabelFunction(TFunctionCall& call);
QString ImageCreateFunction(TFunctionCall& call);
QString GameIconsFunction(TFunctionCall& call);
QString PdfMergeFunction(TFunctionCall& call);
QString PdfModuleFunction(TFunctionCall& call);

// Range functions (RangeFunctions.cpp).
QString AutoRangeFunction(TFunctionCall& call);
QString LabelRangeFunction(TFunctionCall& call);
QString LabelSubFunction(TFunctionCall& call);
QString RangeAddFunction(TFunctionCall& call);
QString RangeCountFunction(TFunctionCall& call);
QString RangeInsFunction(TFunctionCall& call);
QString RangeIntFunction(TFunctionCall& call);
QString RangeLabelFunction(TFunctionCall& call);
QString RangeMergeFunction(TFunctionCall& call);
QString RangeMulFunction(TFunctionCall& call);
QString RangeRemFunction(TFunctionCall& call);
QString RangeRepFunction(TFunctionCall& call);
QString RangeRevFunction(TFunctionCall& call);
QString RangeSubFunction(TFunctionCall& call);
QString RangeTransFunction(TFunctionCall& call);

// Sequence functions (SequenceFunctions.cpp, FilterFunction.cpp).
QString AutoLabelFunction(TFunctionCall& call);
QString EvalFunction(TFunctionCall& call);
QString ExpandFunction(TFunctionCall& call);
QString FilterFunction(TFunctionCall& call);
QString GroupFunction(TFunctionCall& call);
QString JoinFunction(TFunctionCall& call);
QString JoinIfFunction(TFunctionCall& call);
QString LabelStringFunction(TFunctionCall& call);
QString LookupFunction(TFunctionCall& call);
QString ProductFunction(TFunctionCall& call);
QString SchemaFunction(TFunctionCall& call);
QString TranslateFunction(TFunctionCall& call);

// Frame, icon and measuring functions (FrameIconFunctions.cpp).
QString CooFrameFunction(TFunctionCall& call);
QString CooFramesFunction(TFunctionCall& call);
QString CooIconFunction(TFunctionCall& call);
QString TagFrameFunction(TFunctionCall& call);
QString MapIconsFunction(TFunctionCall& call);
QString MeasureFunction(TFunctionCall& call);
