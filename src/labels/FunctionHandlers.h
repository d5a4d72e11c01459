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

// Functions that write files (SaveLabelFunction.cpp).
QString SaveLabelFunction(TFunctionCall& call);
